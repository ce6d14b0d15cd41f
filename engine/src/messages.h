// Every fixed text the engine returns: the rule messages (Refused) and the error texts (Failed).
// Numbers and texts: the Rule table in docs/design.md.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

namespace sorn {

enum class Rule {
  OneEquals,
  OneUnknown,
  NumberPresent,
  AllowedChars,
  ParensBalance,
  ParensBalanceEachSide,
  OperationsAlone,
  NoLeadingPoint,
  NoTrailingPoint,
  OnePoint,
  SideFirst,
  SideLast,
  OneSignBetweenOpenings,
  OneSignBeforeFirstTerm,
  OpenBeforeClose,
  ParenLeftOfNumber,
  ParenRightOfNumber,
  ParenLeftOfOperation,
  ParenRightOfOperation,
  ParenLeftOfOpening,
  ParenRightOfOpening,
  ParenLeftOfClosing,
  ParenRightOfClosing,
  NoParensAroundNumber,
  UnknownNotADigit,
  NoParensAroundLoneTerm,
  DoubleParentheses,
  MixAddition,
  MixMultiplication,
  MixDivision,
  MixPower,
  UnknownAsExponent,
  UnknownAsRootIndex,
  RootOfNegative,
  Count
};

// One row per rule, in the order of Rule: its number in the Rule table of docs/design.md and its message.
struct RuleRow {
  Rule Code;
  std::string_view Number;
  std::u16string_view Message;
};

inline constexpr RuleRow RuleTable[] = {
    {Rule::OneEquals, "1", u"Sornet skal ha eitt likheitsteikn."},
    {Rule::OneUnknown, "2", u"Sornet skal ha \u00E9i nufe som x."},
    {Rule::NumberPresent, "3", u"Sornet skal minst ha eitt innfallig kest."},
    {Rule::AllowedChars, "4", u"Bruk kun teikna; x0123456789.+-\u00B7:/\\=()."},
    {Rule::ParensBalance, "5", u"Det skal vere like mange `(` som `)` i sornet."},
    {Rule::ParensBalanceEachSide, "6", u"Det skal vere like mange `(` som `)` i kvart halvsorn."},
    {Rule::OperationsAlone, "7",
     u"Kvar gjerning skal st\u00E5 for seg sj\u00F8lv, men kan ha eit ejomteikn p\u00E5 h\u00F8gresida."},
    {Rule::NoLeadingPoint, "8", u"Stikket skal ikkje st\u00E5 fyrst i tal."},
    {Rule::NoTrailingPoint, "9", u"Stikket skal ikkje st\u00E5 sist i tal."},
    {Rule::OnePoint, "10", u"Det skal kun vere eitt stikk i tal."},
    {Rule::SideFirst, "11", u"Ejom, tal eller byrjingsparentes skal st\u00E5 fyrst i halvsorn."},
    {Rule::SideLast, "12", u"Tal eller endingsparentes skal st\u00E5 sist i halvsorn."},
    {Rule::OneSignBetweenOpenings, "13", u"Kun eitt ejom mellom byrjingsparentesar."},
    {Rule::OneSignBeforeFirstTerm, "14", u"Kun eitt ejom framfor fyrste kest i lag."},
    {Rule::OpenBeforeClose, "15", u"Alltid skal `(` st\u00E5 f\u00F8r `)` i halvsorn."},
    {Rule::ParenLeftOfNumber, "16a", u"Alltid `(` dersom parentes st\u00E5r til venstre for tal."},
    {Rule::ParenRightOfNumber, "16b", u"Alltid `)` dersom parentes st\u00E5r til h\u00F8gre for tal."},
    {Rule::ParenLeftOfOperation, "17a", u"Alltid `)` dersom parentes st\u00E5r til venstre for gjerning."},
    {Rule::ParenRightOfOperation, "17b", u"Alltid `(` dersom parentes st\u00E5r til h\u00F8gre for gjerning."},
    {Rule::ParenLeftOfOpening, "18a", u"Alltid `(` dersom parentes st\u00E5r til venstre for `(`."},
    {Rule::ParenRightOfOpening, "18b", u"Alltid `(` dersom parentes st\u00E5r til h\u00F8gre for `(`."},
    {Rule::ParenLeftOfClosing, "19a", u"Alltid `)` dersom parentes st\u00E5r til venstre for `)`."},
    {Rule::ParenRightOfClosing, "19b", u"Alltid `)` dersom parentes st\u00E5r til h\u00F8gre for `)`."},
    {Rule::NoParensAroundNumber, "20a", u"Det skal ikkje vere parentes kring tal."},
    {Rule::UnknownNotADigit, "20b", u"Virkarar kan ikkje brukast som enkelttal i tal."},
    {Rule::NoParensAroundLoneTerm, "21", u"Det skal ikkje vere parentes kring halvsorn med kun eitt kest."},
    {Rule::DoubleParentheses, "layers, step 1", u"Sornet kan ikkje innehalde tvifalde parentesar."},
    {Rule::MixAddition, "mixing 1",
     u"Tilleggjing ogell fr\u00E5trekkjing kan ikkje st\u00E5 saman med andre gjerningar enn seg sj\u00F8lv innbyrdes "
     u"det same laget."},
    {Rule::MixMultiplication, "mixing 2",
     u"Gonging kan ikkje st\u00E5 saman med andre gjerningar enn seg sj\u00F8lv innbyrdes det same laget."},
    {Rule::MixDivision, "mixing 3", u"Deling kan ikkje st\u00E5 saman med andre gjerningar innbyrdes det same laget."},
    {Rule::MixPower, "mixing 4",
     u"Opph\u00F8gjing kan ikkje st\u00E5 saman med andre gjerningar innbyrdes det same laget."},
    {Rule::UnknownAsExponent, "forming, step 3",
     u"I denne utg\u00E5va av sornforskrifta kan ikkje nufa vere ein opph\u00F8gjar."},
    {Rule::UnknownAsRootIndex, "forming, step 3",
     u"I denne utg\u00E5va av sornforskrifta kan ikkje nufa vere ein nedh\u00F8gjar."},
    {Rule::RootOfNegative, "arithmetic, step 3 (and forming, step 3)",
     u"I denne utg\u00E5va av sornforskrifta er det ikkje mogleg \u00E5 nedh\u00F8gja mottal."},
};

// Every rule has its row, in its place, with a message.
constexpr bool RuleTableIsWhole() {
  if (std::size(RuleTable) != static_cast<std::size_t>(Rule::Count)) return false;
  for (std::size_t i = 0; i < std::size(RuleTable); ++i) {
    const RuleRow& row = RuleTable[i];
    if (static_cast<std::size_t>(row.Code) != i || row.Number.empty() || row.Message.empty()) return false;
  }
  return true;
}
static_assert(RuleTableIsWhole(), "RuleTable needs one row per Rule, in order, each with a number and a message");

constexpr std::u16string_view MessageOf(Rule rule) { return RuleTable[static_cast<std::size_t>(rule)].Message; }

// A broken rule and the characters that break it: the 0-based positions Start up to, not including, End of the
// equation the check read. Start == End for a rule about the whole equation (the Rule table of docs/design.md says
// which characters each rule points at).
struct BrokenRule {
  Rule Code = Rule::OneEquals;
  std::size_t Start = 0;
  std::size_t End = 0;

  friend bool operator==(const BrokenRule&, const BrokenRule&) = default;
};

// The texts of the arithmetic errors that end a run as Failed.
inline constexpr std::u16string_view DivisionByZeroText = u"Floating point division by zero";
inline constexpr std::u16string_view InvalidOperationText = u"Invalid floating point operation";
inline constexpr std::u16string_view OverflowText = u"Floating point overflow";
// "'%s' is not a valid floating point value", with the unreadable text in place of %s.
std::u16string NotAValidFloatText(std::u16string_view text);
// A run that needs more memory than it can have.
inline constexpr std::u16string_view OutOfMemoryText = u"Out of memory";
// A broken promise of the engine itself: "Internal error: " and what went wrong.
std::u16string InternalErrorText(std::string_view what);

// A broken rule ends the run as Refused; an arithmetic or number-conversion error ends it as Failed.
// The stages throw these; Solve turns them into the outcome.
struct Refusal {
  Rule rule;
  std::u16string_view Message() const { return MessageOf(rule); }
};

struct Failure {
  std::u16string Text;
};

// The report outgrew SolveRequest::MaxReportBytes: the run ends Failed with ReportTooLargeText(Limit). Not an
// arithmetic error, so it has a type of its own.
struct ReportTooLarge {
  std::size_t Limit;
};

}  // namespace sorn
