// Every fixed text the engine returns: the rule messages (Refused) and the error texts (Failed).
// Numbers and texts: the Rule table in docs/design.md.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace sorn {

enum class Rule {
  OneEquals,                // rule 1
  OneUnknown,               // rule 2
  NumberPresent,            // rule 3
  AllowedChars,             // rule 4
  ParensBalance,            // rule 5
  ParensBalanceEachSide,    // rule 6
  OperationsAlone,          // rule 7
  NoLeadingPoint,           // rule 8
  NoTrailingPoint,          // rule 9
  OnePoint,                 // rule 10
  SideFirst,                // rule 11
  SideLast,                 // rule 12
  OneSignBetweenOpenings,   // rule 13
  OneSignBeforeFirstTerm,   // rule 14
  OpenBeforeClose,          // rule 15
  ParenLeftOfNumber,        // rule 16a
  ParenRightOfNumber,       // rule 16b
  ParenLeftOfOperation,     // rule 17a
  ParenRightOfOperation,    // rule 17b
  ParenLeftOfOpening,       // rule 18a
  ParenRightOfOpening,      // rule 18b
  ParenLeftOfClosing,       // rule 19a
  ParenRightOfClosing,      // rule 19b
  NoParensAroundNumber,     // rule 20a
  UnknownNotADigit,         // rule 20b
  NoParensAroundLoneTerm,   // rule 21
  DoubleParentheses,        // layers, step 1
  MixAddition,              // mixing rule 1
  MixMultiplication,        // mixing rule 2
  MixDivision,              // mixing rule 3
  MixPower,                 // mixing rule 4
  UnknownAsExponent,        // forming, step 3
  UnknownAsRootIndex,       // forming, step 3
  RootOfNegative,           // arithmetic, step 3 (and forming, step 3)
  Count
};

inline constexpr std::array<std::u16string_view, static_cast<std::size_t>(Rule::Count)> RuleMessages = {
    u"Sornet skal ha eitt likheitsteikn.",
    u"Sornet skal ha \u00E9i nufe som x.",
    u"Sornet skal minst ha eitt innfallig kest.",
    u"Bruk kun teikna; x0123456789.+-\u00B7:/\\=().",
    u"Det skal vere like mange `(` som `)` i sornet.",
    u"Det skal vere like mange `(` som `)` i kvart halvsorn.",
    u"Kvar gjerning skal st\u00E5 for seg sj\u00F8lv, men kan ha eit ejomteikn p\u00E5 h\u00F8gresida.",
    u"Stikket skal ikkje st\u00E5 fyrst i tal.",
    u"Stikket skal ikkje st\u00E5 sist i tal.",
    u"Det skal kun vere eitt stikk i tal.",
    u"Ejom, tal eller byrjingsparentes skal st\u00E5 fyrst i halvsorn.",
    u"Tal eller endingsparentes skal st\u00E5 sist i halvsorn.",
    u"Kun eitt ejom mellom byrjingsparentesar.",
    u"Kun eitt ejom framfor fyrste kest i lag.",
    u"Alltid skal `(` st\u00E5 f\u00F8r `)` i halvsorn.",
    u"Alltid `(` dersom parentes st\u00E5r til venstre for tal.",
    u"Alltid `)` dersom parentes st\u00E5r til h\u00F8gre for tal.",
    u"Alltid `)` dersom parentes st\u00E5r til venstre for gjerning.",
    u"Alltid `(` dersom parentes st\u00E5r til h\u00F8gre for gjerning.",
    u"Alltid `(` dersom parentes st\u00E5r til venstre for `(`.",
    u"Alltid `(` dersom parentes st\u00E5r til h\u00F8gre for `(`.",
    u"Alltid `)` dersom parentes st\u00E5r til venstre for `)`.",
    u"Alltid `)` dersom parentes st\u00E5r til h\u00F8gre for `)`.",
    u"Det skal ikkje vere parentes kring tal.",
    u"Virkarar kan ikkje brukast som enkelttal i tal.",
    u"Det skal ikkje vere parentes kring halvsorn med kun eitt kest.",
    u"Sornet kan ikkje innehalde tvifalde parentesar.",
    u"Tilleggjing ogell fr\u00E5trekkjing kan ikkje st\u00E5 saman med andre gjerningar enn seg sj\u00F8lv innbyrdes det same laget.",
    u"Gonging kan ikkje st\u00E5 saman med andre gjerningar enn seg sj\u00F8lv innbyrdes det same laget.",
    u"Deling kan ikkje st\u00E5 saman med andre gjerningar innbyrdes det same laget.",
    u"Opph\u00F8gjing kan ikkje st\u00E5 saman med andre gjerningar innbyrdes det same laget.",
    u"I denne utg\u00E5va av sornforskrifta kan ikkje nufa vere ein opph\u00F8gjar.",
    u"I denne utg\u00E5va av sornforskrifta kan ikkje nufa vere ein nedh\u00F8gjar.",
    u"I denne utg\u00E5va av sornforskrifta er det ikkje mogleg \u00E5 nedh\u00F8gja mottal.",
};

constexpr std::u16string_view MessageOf(Rule rule) { return RuleMessages[static_cast<std::size_t>(rule)]; }

// The texts of the arithmetic errors that end a run as Failed.
inline constexpr std::u16string_view DivisionByZeroText = u"Floating point division by zero";
inline constexpr std::u16string_view InvalidOperationText = u"Invalid floating point operation";
inline constexpr std::u16string_view OverflowText = u"Floating point overflow";
// "'%s' is not a valid floating point value", with the unreadable text in place of %s.
std::u16string NotAValidFloatText(std::u16string_view text);

// A broken rule ends the run as Refused; an arithmetic or number-conversion error ends it as Failed.
// The stages throw these; Solve turns them into the outcome.
struct Refusal {
  Rule rule;
  std::u16string_view Message() const { return MessageOf(rule); }
};

struct Failure {
  std::u16string Text;
};

}  // namespace sorn
