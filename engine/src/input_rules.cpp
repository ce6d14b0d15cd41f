#include "input_rules.h"

#include <array>
#include <cstddef>
#include <vector>

#include "chars.h"

// Every rule reads the equation s with 1-based positions through At(s, i), which gives 0 ("no character") outside
// the text, so a neighbour test at either end of s simply fails. Each rule is one pass over s: linear in its length.
// A broken rule comes with the characters that break it (the Rule table of docs/design.md says which, rule by
// rule, and numbers the rules).

namespace sorn {

namespace {

using Text = std::u16string_view;
using Pos = long long;  // a 1-based position in s

// Membership in a character set as a table, so that a test costs one look-up whatever the size of the set.
// Every set of the checks lies below U+0100.
class CharSet {
 public:
  constexpr explicit CharSet(Text set) {
    for (char16_t c : set) members_[c] = true;
  }
  constexpr bool Holds(char16_t c) const { return c != 0 && c < members_.size() && members_[c]; }

 private:
  std::array<bool, 256> members_{};
};

constexpr CharSet Digits{u"0123456789."};                   // rule 3: a point alone counts
constexpr CharSet Allowed{u"x0123456789.+-\u00B7:/\\=()"};  // rule 4
constexpr CharSet SideFirst{u"+-(0123456789x"};             // rule 11
constexpr CharSet SideLast{u")0123456789x"};                // rule 12
constexpr CharSet Operations{OperationChars};
constexpr CharSet NonSignOperations{u"\u00B7:/\\"};  // the operations that are not signs
constexpr CharSet Numbers{NumberChars};

Pos Length(Text s) { return static_cast<Pos>(s.size()); }

bool IsOperation(char16_t c) { return Operations.Holds(c); }
bool IsNonSignOperation(char16_t c) { return NonSignOperations.Holds(c); }
bool IsNumberChar(char16_t c) { return Numbers.Holds(c); }

std::size_t Occurrences(Text s, char16_t c) {
  std::size_t count = 0;
  for (char16_t d : s) count += (d == c) ? 1U : 0U;
  return count;
}

bool HoldsAnyOf(Text s, const CharSet& set) {
  for (char16_t c : s) {
    if (set.Holds(c)) return true;
  }
  return false;
}

bool HoldsOnly(Text s, const CharSet& set) {
  for (char16_t c : s) {
    if (!set.Holds(c)) return false;
  }
  return true;
}

bool ParenthesesBalance(Text s) { return Occurrences(s, u'(') == Occurrences(s, u')'); }

// The rule broken by the characters s[first] to s[last] (1-based), in the 0-based positions of s shifted by offset.
BrokenRule Broken(Rule rule, Pos first, Pos last, std::size_t offset = 0) {
  return {rule, offset + static_cast<std::size_t>(first - 1), offset + static_cast<std::size_t>(last)};
}
// A rule about the whole equation: no span.
BrokenRule BrokenWhole(Rule rule) { return {rule, 0, 0}; }

// The 1-based position of the second c in s, which holds c more than once.
Pos SecondOccurrence(Text s, char16_t c) { return static_cast<Pos>(s.find(c, s.find(c) + 1)) + 1; }

// Rules 1 and 2: no c at all is about the whole equation; more than one c points at the first one too many.
BrokenRule BrokenCount(Text s, char16_t c, Rule rule) {
  if (Occurrences(s, c) == 0) return BrokenWhole(rule);
  const Pos second = SecondOccurrence(s, c);
  return Broken(rule, second, second);
}

// Rule 4: the first character not allowed; a surrogate pair is one character.
BrokenRule BrokenAllowed(Text s) {
  Pos i = 1;
  while (Allowed.Holds(At(s, i))) ++i;
  const bool pair = At(s, i) >= 0xD800 && At(s, i) <= 0xDBFF && At(s, i + 1) >= 0xDC00 && At(s, i + 1) <= 0xDFFF;
  return Broken(Rule::AllowedChars, i, pair ? i + 1 : i);
}

// Rules 5 and 6 on a text whose counts of "(" and ")" differ: a parenthesis of the kind there are too many of that
// has no partner; for ")" the first such, for "(" the last.
BrokenRule BrokenBalance(Text s, Rule rule, std::size_t offset) {
  const bool tooManyOpenings = Occurrences(s, u'(') > Occurrences(s, u')');
  std::vector<Pos> open;
  const Pos n = Length(s);
  for (Pos i = 1; i <= n; ++i) {
    if (At(s, i) == u'(') {
      open.push_back(i);
    } else if (At(s, i) == u')') {
      if (!open.empty()) {
        open.pop_back();
      } else if (!tooManyOpenings) {
        return Broken(rule, i, i, offset);
      }
    }
  }
  return Broken(rule, open.back(), open.back(), offset);
}

// A maximal run of NumberChars characters, s[First] to s[Last], as SplitRuns (NumberChars, s) lists them.
struct NumberRun {
  Pos First;
  Pos Last;
};

// Walks the number runs of s from left to right, calling check(run) on each; the first broken rule it returns ends
// the walk.
template <typename Check>
std::optional<BrokenRule> CheckNumberRuns(Text s, Check check) {
  const Pos n = Length(s);
  for (Pos i = 1; i <= n; ++i) {
    if (!IsNumberChar(At(s, i))) continue;
    const Pos first = i;
    while (IsNumberChar(At(s, i + 1))) ++i;
    if (std::optional<BrokenRule> broken = check(NumberRun{first, i})) return broken;
  }
  return std::nullopt;
}

// The number run that holds position i.
NumberRun RunAt(Text s, Pos i) {
  NumberRun run{i, i};
  while (IsNumberChar(At(s, run.First - 1))) --run.First;
  while (IsNumberChar(At(s, run.Last + 1))) ++run.Last;
  return run;
}

// The 1-based position of the one "=" of s (rule 1 holds).
Pos EqualsPosition(Text s) { return static_cast<Pos>(s.find(u'=')) + 1; }

// ---- Rules 1 to 10: the equation as a whole ----

// Rule 7: every maximal run of operations is one operation, or one operation followed by one sign. The span is the
// whole run.
std::optional<BrokenRule> CheckOperationsAlone(Text s) {
  const Pos n = Length(s);
  for (Pos i = 1; i <= n; ++i) {
    if (!IsOperation(At(s, i)) || IsOperation(At(s, i - 1))) continue;
    if (IsNonSignOperation(At(s, i + 1)) || (IsOperation(At(s, i + 1)) && IsOperation(At(s, i + 2)))) {
      Pos last = i + 1;
      while (IsOperation(At(s, last + 1))) ++last;
      return Broken(Rule::OperationsAlone, i, last);
    }
  }
  return std::nullopt;
}

// Rules 8 to 10, all three on each number run before the next. The span is the number.
std::optional<BrokenRule> CheckPoints(Text s) {
  return CheckNumberRuns(s, [s](NumberRun run) -> std::optional<BrokenRule> {
    const auto broken = [run](Rule rule) { return Broken(rule, run.First, run.Last); };
    if (At(s, run.First) == u'.') return broken(Rule::NoLeadingPoint);
    if (At(s, run.Last) == u'.') return broken(Rule::NoTrailingPoint);
    std::size_t points = 0;
    for (Pos i = run.First; i <= run.Last; ++i) points += (At(s, i) == u'.') ? 1U : 0U;
    if (points >= 2) return broken(Rule::OnePoint);
    return std::nullopt;
  });
}

// ---- Rules 11 to 21: sides, signs and parentheses ----

// Rules 11 and 12 on one side, which begins at 0-based position offset of the equation and whose "=" stands at
// equals. The span is the side's first or last character; for an empty side, the "=".
std::optional<BrokenRule> CheckSideEnds(Text side, std::size_t offset, std::size_t equals) {
  if (side.empty()) return BrokenRule{Rule::SideFirst, equals, equals + 1};
  if (!SideFirst.Holds(side.front())) return Broken(Rule::SideFirst, 1, 1, offset);
  if (!SideLast.Holds(side.back())) return Broken(Rule::SideLast, Length(side), Length(side), offset);
  return std::nullopt;
}

// Rule 13: "(", a sign, a sign, "(" anywhere. The span is the two signs.
std::optional<BrokenRule> CheckOneSignBetweenOpenings(Text s) {
  const Pos n = Length(s);
  for (Pos i = 1; i + 3 <= n; ++i) {
    if (At(s, i) == u'(' && IsSign(At(s, i + 1)) && IsSign(At(s, i + 2)) && At(s, i + 3) == u'(') {
      return Broken(Rule::OneSignBetweenOpenings, i + 1, i + 2);
    }
  }
  return std::nullopt;
}

// Rule 14: an operation and a sign at the start of the left side, of the right side, or after any "(". The span is
// the operation and the sign.
std::optional<BrokenRule> CheckOneSignBeforeFirstTerm(Text s) {
  const auto twoSignsAfter = [s](Pos k) { return IsOperation(At(s, k + 1)) && IsSign(At(s, k + 2)); };
  const auto broken = [](Pos k) { return Broken(Rule::OneSignBeforeFirstTerm, k + 1, k + 2); };
  if (twoSignsAfter(0)) return broken(0);
  if (twoSignsAfter(EqualsPosition(s))) return broken(EqualsPosition(s));
  const Pos n = Length(s);
  for (Pos k = 1; k <= n; ++k) {
    if (At(s, k) == u'(' && twoSignsAfter(k)) return broken(k);
  }
  return std::nullopt;
}

// Rule 15 on one side, which begins at 0-based position offset of the equation: reading from the left, a ")" comes
// while no "(" is open. This covers a first ")" before the first "(", and also sides such as (1+x))+((2+3) whose
// counts match but whose parentheses do not nest. The span is that ")".
std::optional<BrokenRule> CheckOpenBeforeClose(Text side, std::size_t offset) {
  std::size_t open = 0;
  for (std::size_t i = 0; i < side.size(); ++i) {
    if (side[i] == u'(') {
      ++open;
    } else if (side[i] == u')') {
      if (open == 0) return BrokenRule{Rule::OpenBeforeClose, offset + i, offset + i + 1};
      --open;
    }
  }
  return std::nullopt;
}

// Rule 16: at each number character, a ")" directly before it (a) or a "(" directly after it (b). The span is the
// parenthesis and the number.
std::optional<BrokenRule> CheckParenNextToNumber(Text s) {
  const Pos n = Length(s);
  for (Pos i = 1; i <= n; ++i) {
    if (!IsNumberChar(At(s, i))) continue;
    if (At(s, i - 1) == u')') return Broken(Rule::ParenLeftOfNumber, i - 1, RunAt(s, i).Last);
    if (At(s, i + 1) == u'(') return Broken(Rule::ParenRightOfNumber, RunAt(s, i).First, i + 1);
  }
  return std::nullopt;
}

// Rule 17, positions 2 to n-1: at "·", ":", "/" or "\", a "(" directly before it (a) or a ")" directly after it (b);
// at "+" or "-" only the "b" test, since "(" before a sign is allowed. The span is the parenthesis and the operation.
std::optional<BrokenRule> CheckParenNextToOperation(Text s) {
  const Pos n = Length(s);
  for (Pos i = 2; i <= n - 1; ++i) {
    const char16_t c = At(s, i);
    if (IsNonSignOperation(c) && At(s, i - 1) == u'(') return Broken(Rule::ParenLeftOfOperation, i - 1, i);
    if ((IsNonSignOperation(c) || IsSign(c)) && At(s, i + 1) == u')') {
      return Broken(Rule::ParenRightOfOperation, i, i + 1);
    }
  }
  return std::nullopt;
}

// Rules 18 and 19, positions 2 to n-1: at each `paren`, `badBefore` directly before it breaks the "a" test and
// `badAfter` directly after it the "b" test. The span is the two parentheses.
std::optional<BrokenRule> CheckParenNextToParen(Text s, char16_t paren, char16_t badBefore, char16_t badAfter, Rule a,
                                                Rule b) {
  const Pos n = Length(s);
  for (Pos i = 2; i <= n - 1; ++i) {
    if (At(s, i) != paren) continue;
    if (At(s, i - 1) == badBefore) return Broken(a, i - 1, i);
    if (At(s, i + 1) == badAfter) return Broken(b, i, i + 1);
  }
  return std::nullopt;
}

// Rule 20, on each number run before the next: (a) it stands alone between "(" and ")"; (b) "x" inside a longer run.
// The span is the number, with its parentheses for (a).
std::optional<BrokenRule> CheckLoneNumbers(Text s) {
  return CheckNumberRuns(s, [s](NumberRun run) -> std::optional<BrokenRule> {
    if (At(s, run.First - 1) == u'(' && At(s, run.Last + 1) == u')') {
      return Broken(Rule::NoParensAroundNumber, run.First - 1, run.Last + 1);
    }
    if (run.Last > run.First) {
      for (Pos i = run.First; i <= run.Last; ++i) {
        if (At(s, i) == u'x') return Broken(Rule::UnknownNotADigit, run.First, run.Last);
      }
    }
    return std::nullopt;
  });
}

// Rule 21 on one side, which begins at 0-based position offset of the equation: its only term stands with its sign
// inside parentheses, as in (-5) or -(+x). The span is those parentheses and what they hold.
std::optional<BrokenRule> CheckNoParensAroundLoneTerm(Text side, std::size_t offset) {
  std::size_t runs = 0;
  NumberRun only{0, 0};
  CheckNumberRuns(side, [&](NumberRun run) -> std::optional<BrokenRule> {
    ++runs;
    only = run;
    return std::nullopt;
  });
  if (runs != 1) return std::nullopt;
  if (IsSign(At(side, only.First - 1)) && At(side, only.First - 2) == u'(' && At(side, only.Last + 1) == u')') {
    return Broken(Rule::NoParensAroundLoneTerm, only.First - 2, only.Last + 1, offset);
  }
  return std::nullopt;
}

}  // namespace

std::u16string RemoveBlanks(std::u16string_view typed) {
  std::u16string equation;
  equation.reserve(typed.size());
  for (char16_t c : typed) {
    if (c != u' ') equation += c;
  }
  return equation;
}

std::optional<BrokenRule> CheckWholeEquation(std::u16string_view s) {
  if (Occurrences(s, u'=') != 1) return BrokenCount(s, u'=', Rule::OneEquals);
  if (Occurrences(s, u'x') != 1) return BrokenCount(s, u'x', Rule::OneUnknown);
  if (!HoldsAnyOf(s, Digits)) return BrokenWhole(Rule::NumberPresent);
  if (!HoldsOnly(s, Allowed)) return BrokenAllowed(s);
  if (!ParenthesesBalance(s)) return BrokenBalance(s, Rule::ParensBalance, 0);
  const std::size_t equals = s.find(u'=');
  if (!ParenthesesBalance(s.substr(0, equals))) {
    return BrokenBalance(s.substr(0, equals), Rule::ParensBalanceEachSide, 0);
  }
  if (!ParenthesesBalance(s.substr(equals + 1))) {
    return BrokenBalance(s.substr(equals + 1), Rule::ParensBalanceEachSide, equals + 1);
  }
  if (auto broken = CheckOperationsAlone(s)) return broken;
  return CheckPoints(s);
}

std::optional<BrokenRule> CheckSideRules(std::u16string_view s) {
  const std::size_t equals = s.find(u'=');
  const Text left = s.substr(0, equals);
  const Text right = s.substr(equals + 1);
  const std::size_t rightOffset = equals + 1;
  const bool unknownOnLeft = left.find(u'x') != Text::npos;

  if (auto broken = unknownOnLeft ? CheckSideEnds(left, 0, equals) : CheckSideEnds(right, rightOffset, equals)) {
    return broken;
  }
  if (auto broken = unknownOnLeft ? CheckSideEnds(right, rightOffset, equals) : CheckSideEnds(left, 0, equals)) {
    return broken;
  }
  if (auto broken = CheckOneSignBetweenOpenings(s)) return broken;
  if (auto broken = CheckOneSignBeforeFirstTerm(s)) return broken;
  if (auto broken = CheckOpenBeforeClose(left, 0)) return broken;
  if (auto broken = CheckOpenBeforeClose(right, rightOffset)) return broken;
  if (auto broken = CheckParenNextToNumber(s)) return broken;
  if (auto broken = CheckParenNextToOperation(s)) return broken;
  if (auto broken = CheckParenNextToParen(s, u'(', u')', u')', Rule::ParenLeftOfOpening, Rule::ParenRightOfOpening)) {
    return broken;
  }
  if (auto broken = CheckParenNextToParen(s, u')', u'(', u'(', Rule::ParenLeftOfClosing, Rule::ParenRightOfClosing)) {
    return broken;
  }
  if (auto broken = CheckLoneNumbers(s)) return broken;
  if (auto broken = CheckNoParensAroundLoneTerm(left, 0)) return broken;
  return CheckNoParensAroundLoneTerm(right, rightOffset);
}

}  // namespace sorn
