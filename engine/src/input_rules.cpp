#include "input_rules.h"

#include <array>
#include <cstddef>

#include "chars.h"

// Every rule reads the equation s with 1-based positions through At(s, i), which gives 0 ("no character") outside
// the text, so a neighbour test at either end of s simply fails. Each rule is one pass over s: linear in its length.
// Rule numbers as in the Rule table of docs/design.md.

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

// A maximal run of NumberChars characters, s[First] to s[Last], as SplitRuns (NumberChars, s) lists them.
struct NumberRun {
  Pos First;
  Pos Last;
};

// Walks the number runs of s from left to right, calling check(run) on each; the first rule it returns ends the walk.
template <typename Check>
std::optional<Rule> CheckNumberRuns(Text s, Check check) {
  const Pos n = Length(s);
  for (Pos i = 1; i <= n; ++i) {
    if (!IsNumberChar(At(s, i))) continue;
    const Pos first = i;
    while (IsNumberChar(At(s, i + 1))) ++i;
    if (std::optional<Rule> broken = check(NumberRun{first, i})) return broken;
  }
  return std::nullopt;
}

// The 1-based position of the one "=" of s (rule 1 holds).
Pos EqualsPosition(Text s) { return static_cast<Pos>(s.find(u'=')) + 1; }

// ---- Rules 1 to 10: the equation as a whole ----

// Rule 7: every maximal run of operations is one operation, or one operation followed by one sign.
bool BreaksOperationsAlone(Text s) {
  const Pos n = Length(s);
  for (Pos i = 1; i <= n; ++i) {
    if (!IsOperation(At(s, i)) || IsOperation(At(s, i - 1))) continue;
    if (IsNonSignOperation(At(s, i + 1))) return true;
    if (IsOperation(At(s, i + 1)) && IsOperation(At(s, i + 2))) return true;
  }
  return false;
}

// Rules 8 to 10, all three on each number run before the next.
std::optional<Rule> CheckPoints(Text s) {
  return CheckNumberRuns(s, [s](NumberRun run) -> std::optional<Rule> {
    if (At(s, run.First) == u'.') return Rule::NoLeadingPoint;
    if (At(s, run.Last) == u'.') return Rule::NoTrailingPoint;
    std::size_t points = 0;
    for (Pos i = run.First; i <= run.Last; ++i) points += (At(s, i) == u'.') ? 1U : 0U;
    if (points >= 2) return Rule::OnePoint;
    return std::nullopt;
  });
}

// ---- Rules 11 to 21: sides, signs and parentheses ----

// Rules 11 and 12 on one side.
std::optional<Rule> CheckSideEnds(Text side) {
  if (side.empty()) return Rule::SideFirst;
  if (!SideFirst.Holds(side.front())) return Rule::SideFirst;
  if (!SideLast.Holds(side.back())) return Rule::SideLast;
  return std::nullopt;
}

// Rule 13: "(", a sign, a sign, "(" anywhere.
bool BreaksOneSignBetweenOpenings(Text s) {
  const Pos n = Length(s);
  for (Pos i = 1; i + 3 <= n; ++i) {
    if (At(s, i) == u'(' && IsSign(At(s, i + 1)) && IsSign(At(s, i + 2)) && At(s, i + 3) == u'(') return true;
  }
  return false;
}

// Rule 14: an operation and a sign at the start of the left side, of the right side, or after any "(".
bool BreaksOneSignBeforeFirstTerm(Text s) {
  const auto twoSignsAfter = [s](Pos k) { return IsOperation(At(s, k + 1)) && IsSign(At(s, k + 2)); };
  if (twoSignsAfter(0)) return true;
  if (twoSignsAfter(EqualsPosition(s))) return true;
  const Pos n = Length(s);
  for (Pos k = 1; k <= n; ++k) {
    if (At(s, k) == u'(' && twoSignsAfter(k)) return true;
  }
  return false;
}

// Rule 15 on one side: reading from the left, a ")" comes while no "(" is open. This covers a first ")" before the
// first "(", and also sides such as (1+x))+((2+3) whose counts match but whose parentheses do not nest.
bool BreaksOpenBeforeClose(Text side) {
  std::size_t open = 0;
  for (char16_t c : side) {
    if (c == u'(') {
      ++open;
    } else if (c == u')') {
      if (open == 0) return true;
      --open;
    }
  }
  return false;
}

// Rule 16: at each number character, a ")" directly before it (a) or a "(" directly after it (b).
std::optional<Rule> CheckParenNextToNumber(Text s) {
  const Pos n = Length(s);
  for (Pos i = 1; i <= n; ++i) {
    if (!IsNumberChar(At(s, i))) continue;
    if (At(s, i - 1) == u')') return Rule::ParenLeftOfNumber;
    if (At(s, i + 1) == u'(') return Rule::ParenRightOfNumber;
  }
  return std::nullopt;
}

// Rule 17, positions 2 to n-1: at "·", ":", "/" or "\", a "(" directly before it (a) or a ")" directly after it (b);
// at "+" or "-" only the "b" test, since "(" before a sign is allowed.
std::optional<Rule> CheckParenNextToOperation(Text s) {
  const Pos n = Length(s);
  for (Pos i = 2; i <= n - 1; ++i) {
    const char16_t c = At(s, i);
    if (IsNonSignOperation(c)) {
      if (At(s, i - 1) == u'(') return Rule::ParenLeftOfOperation;
      if (At(s, i + 1) == u')') return Rule::ParenRightOfOperation;
    } else if (IsSign(c)) {
      if (At(s, i + 1) == u')') return Rule::ParenRightOfOperation;
    }
  }
  return std::nullopt;
}

// Rules 18 and 19, positions 2 to n-1: at each `paren`, `badBefore` directly before it breaks the "a" test and
// `badAfter` directly after it the "b" test.
std::optional<Rule> CheckParenNextToParen(Text s, char16_t paren, char16_t badBefore, char16_t badAfter, Rule a,
                                          Rule b) {
  const Pos n = Length(s);
  for (Pos i = 2; i <= n - 1; ++i) {
    if (At(s, i) != paren) continue;
    if (At(s, i - 1) == badBefore) return a;
    if (At(s, i + 1) == badAfter) return b;
  }
  return std::nullopt;
}

// Rule 20, on each number run before the next: (a) it stands alone between "(" and ")"; (b) "x" inside a longer run.
std::optional<Rule> CheckLoneNumbers(Text s) {
  return CheckNumberRuns(s, [s](NumberRun run) -> std::optional<Rule> {
    if (At(s, run.First - 1) == u'(' && At(s, run.Last + 1) == u')') return Rule::NoParensAroundNumber;
    if (run.Last > run.First) {
      for (Pos i = run.First; i <= run.Last; ++i) {
        if (At(s, i) == u'x') return Rule::UnknownNotADigit;
      }
    }
    return std::nullopt;
  });
}

// Rule 21 on one side: its only term stands with its sign inside parentheses, as in (-5) or -(+x).
bool BreaksNoParensAroundLoneTerm(Text side) {
  std::size_t runs = 0;
  NumberRun only{0, 0};
  CheckNumberRuns(side, [&](NumberRun run) -> std::optional<Rule> {
    ++runs;
    only = run;
    return std::nullopt;
  });
  if (runs != 1) return false;
  return IsSign(At(side, only.First - 1)) && At(side, only.First - 2) == u'(' && At(side, only.Last + 1) == u')';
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

std::optional<Rule> CheckWholeEquation(std::u16string_view s) {
  if (Occurrences(s, u'=') != 1) return Rule::OneEquals;
  if (Occurrences(s, u'x') != 1) return Rule::OneUnknown;
  if (!HoldsAnyOf(s, Digits)) return Rule::NumberPresent;
  if (!HoldsOnly(s, Allowed)) return Rule::AllowedChars;
  if (!ParenthesesBalance(s)) return Rule::ParensBalance;
  const std::size_t equals = s.find(u'=');
  if (!ParenthesesBalance(s.substr(0, equals)) || !ParenthesesBalance(s.substr(equals + 1))) {
    return Rule::ParensBalanceEachSide;
  }
  if (BreaksOperationsAlone(s)) return Rule::OperationsAlone;
  return CheckPoints(s);
}

std::optional<Rule> CheckSideRules(std::u16string_view s) {
  const std::size_t equals = s.find(u'=');
  const Text left = s.substr(0, equals);
  const Text right = s.substr(equals + 1);
  const bool unknownOnLeft = left.find(u'x') != Text::npos;
  const Text xSide = unknownOnLeft ? left : right;
  const Text numberSide = unknownOnLeft ? right : left;

  if (auto broken = CheckSideEnds(xSide)) return broken;
  if (auto broken = CheckSideEnds(numberSide)) return broken;
  if (BreaksOneSignBetweenOpenings(s)) return Rule::OneSignBetweenOpenings;
  if (BreaksOneSignBeforeFirstTerm(s)) return Rule::OneSignBeforeFirstTerm;
  if (BreaksOpenBeforeClose(left) || BreaksOpenBeforeClose(right)) return Rule::OpenBeforeClose;
  if (auto broken = CheckParenNextToNumber(s)) return broken;
  if (auto broken = CheckParenNextToOperation(s)) return broken;
  if (auto broken = CheckParenNextToParen(s, u'(', u')', u')', Rule::ParenLeftOfOpening, Rule::ParenRightOfOpening)) {
    return broken;
  }
  if (auto broken = CheckParenNextToParen(s, u')', u'(', u'(', Rule::ParenLeftOfClosing, Rule::ParenRightOfClosing)) {
    return broken;
  }
  if (auto broken = CheckLoneNumbers(s)) return broken;
  if (BreaksNoParensAroundLoneTerm(left) || BreaksNoParensAroundLoneTerm(right)) return Rule::NoParensAroundLoneTerm;
  return std::nullopt;
}

}  // namespace sorn
