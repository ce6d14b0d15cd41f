// The input checks: blank removal, the whole-equation rules 1 to 10 and the side rules 11 to 21, each in its order.
#include "input_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <ostream>
#include <string>

namespace sorn {

// Failures name the rule as the rule table numbers it.
void PrintTo(Rule rule, std::ostream* os) {
  // The Rule value indexes this table, so the enumerators must keep the table's order. Rules 16 to
  // 20 each have an a and a b entry, which gives 26 names.
  static constexpr std::array<const char*, 26> numbers = {"1",   "2",   "3",   "4",   "5",   "6",   "7",   "8",   "9",
                                                          "10",  "11",  "12",  "13",  "14",  "15",  "16a", "16b", "17a",
                                                          "17b", "18a", "18b", "19a", "19b", "20a", "20b", "21"};
  // Any value of 26 or more prints "beyond 21" instead of reading past the array.
  const auto index = static_cast<std::size_t>(rule);
  *os << "rule " << (index < numbers.size() ? numbers[index] : "beyond 21");
}

namespace {

// The rule alone, for the tables of this file; where a rule points is tested through Solve (solve_test).
std::optional<Rule> RuleOf(const std::optional<BrokenRule>& broken) {
  // Only the Code is kept, so these tables compare which rule broke and not where. nullopt stays
  // nullopt when every rule passed.
  return broken ? std::optional<Rule>(broken->Code) : std::nullopt;
}

// One table row. An expected of nullopt means every rule of the checked range passes.
struct Case {
  const char* name;
  std::u16string_view equation;
  std::optional<Rule> expected;
};

// Only U+0020 is removed. Tab, no-break space, LF, CR and the ideographic space all stay and are
// left to the later rules.
TEST(RemoveBlanks, RemovesOnlyTheBlank) {
  const struct {
    const char* name;
    std::u16string_view typed;
    std::u16string_view expected;
  } cases[] = {
      {"empty", u"", u""},
      {"only blanks", u"     ", u""},
      {"before, between digits and after", u"  x = 1 2  ", u"x=12"},
      {"tab, no-break space and line break stay", u"x\t=\u00A01\n2\r", u"x\t=\u00A01\n2\r"},
      {"ideographic space stays", u"x=\u30001", u"x=\u30001"},
      {"no blank", u"2\u00B7x=8", u"2\u00B7x=8"},
  };
  // SCOPED_TRACE tags each failure with the row's name. EXPECT lets the loop go on to the
  // remaining rows.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RemoveBlanks(c.typed), std::u16string(c.expected));
  }
}

TEST(CheckWholeEquation, FirstBrokenRuleInOrder) {
  // Rows named "before N" break two rules to fix their order: "y+1" breaks rules 1 and 2 and must
  // report 1. "x=." shows that a lone point counts as a number for rule 3, so it passes that rule
  // and breaks rule 8 instead. ")x(=1" has equal counts on each side, so it passes rules 5 and 6
  // and is left to rule 11.
  const Case cases[] = {
      {"passes", u"3+x=5", std::nullopt},
      {"passes: operation and sign", u"x=1\u00B7-2", std::nullopt},
      {"passes: double minus", u"x=1--2", std::nullopt},
      {"passes: x=+-1 is left to rule 14", u"x=+-1", std::nullopt},
      {"passes: x=\u00B71 is left to rule 11", u"x=\u00B71", std::nullopt},
      {"passes: )x(=1, each side balanced in count", u")x(=1", std::nullopt},
      {"passes: 2x.5 is one run with one point", u"2x.5=1", std::nullopt},

      {"1: empty", u"", Rule::OneEquals},
      {"1: x alone", u"x", Rule::OneEquals},
      {"1: two equals", u"x=1=2", Rule::OneEquals},
      {"1: before 2", u"y+1", Rule::OneEquals},

      {"2: no x", u"1=1", Rule::OneUnknown},
      {"2: two x", u"x=x", Rule::OneUnknown},
      {"2: capital X does not count", u"X=1", Rule::OneUnknown},
      {"2: before 4", u"y=1", Rule::OneUnknown},

      {"3: no digit", u"x=", Rule::NumberPresent},
      {"3: before 4", u"x=a", Rule::NumberPresent},
      {"3: a point alone counts", u"x=.", Rule::NoLeadingPoint},

      {"4: tab", u"x=1\t", Rule::AllowedChars},
      {"4: letter", u"x=1a", Rule::AllowedChars},
      {"4: asterisk", u"x=1*2", Rule::AllowedChars},
      {"4: multiplication sign U+00D7", u"x=1\u00D72", Rule::AllowedChars},
      {"4: the letters A to G of the number characters", u"x=A1", Rule::AllowedChars},
      {"4: decimal comma", u"x=1,5", Rule::AllowedChars},
      {"4: before 5", u"x=(1\t", Rule::AllowedChars},

      {"5: open missing", u"x=1)", Rule::ParensBalance},
      {"5: close missing", u"x=(1", Rule::ParensBalance},
      {"5: before 6", u"(x=1", Rule::ParensBalance},

      {"6: pair across the equals", u"(x=1)", Rule::ParensBalanceEachSide},
      {"6: before 7", u"(x=1+\u00B72)", Rule::ParensBalanceEachSide},

      {"7: sign then operation", u"x=1+\u00B72", Rule::OperationsAlone},
      {"7: two operations", u"x=1\u00B7\u00B72", Rule::OperationsAlone},
      {"7: three signs", u"x=1+-+2", Rule::OperationsAlone},
      {"7: operation and two signs", u"x=1\u00B7+-2", Rule::OperationsAlone},
      {"7: operation, sign, operation", u"x=1\u00B7+\u00B72", Rule::OperationsAlone},
      {"7: at the very start", u"+\u00B7x=1", Rule::OperationsAlone},
      {"7: at the very end", u"x=1+\u00B7", Rule::OperationsAlone},
      {"7: root then power", u"x=2\\/2", Rule::OperationsAlone},
      {"7: before 8", u"x=.5+\u00B71", Rule::OperationsAlone},

      {"8: leading point", u"x=.5", Rule::NoLeadingPoint},
      {"8: leading point before x", u".x=1", Rule::NoLeadingPoint},
      {"8: second number only after the first passed", u"x=1.5+.5", Rule::NoLeadingPoint},
      {"8: before 9 in the same run", u"x=.5.", Rule::NoLeadingPoint},

      {"9: trailing point", u"x=5.", Rule::NoTrailingPoint},
      {"9: trailing point after x", u"x.=1", Rule::NoTrailingPoint},
      {"9: before 10 in the same run", u"x=1.2.3.", Rule::NoTrailingPoint},
      {"9: the first run decides", u"x=5.+1.2.3", Rule::NoTrailingPoint},

      {"10: two points", u"x=1.2.3", Rule::OnePoint},
      {"10: adjacent points", u"x=1..2", Rule::OnePoint},
      {"10: the first run decides", u"x=1.2.3+.5", Rule::OnePoint},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // CheckWholeEquation is expected to return the first broken rule in the order 1 to 10, or
    // nullopt when all of them hold.
    EXPECT_EQ(RuleOf(CheckWholeEquation(c.equation)), c.expected);
  }
}

TEST(CheckSideRules, FirstBrokenRuleInOrder) {
  // Paired rules are decided by position first: the earliest place that breaks either test wins.
  // In "x=3(1+2)4", 16b at the 3 comes before 16a at the 4. At a single place the a test goes
  // first: in "x=(1+2)3(4+5)" the 3 breaks both 16a and 16b, and 16a is reported. Rows named
  // "before N" again pin the order of rules 11 to 21.
  const Case cases[] = {
      {"passes: sum", u"3+x=5", std::nullopt},
      {"passes: operation and plus", u"x=1\u00B7+2", std::nullopt},
      {"passes: operation and minus", u"x=1\u00B7-2", std::nullopt},
      {"passes: double minus", u"x=1--2", std::nullopt},
      {"passes: x\u00B7-2=4", u"x\u00B7-2=4", std::nullopt},
      {"passes: 2=+(-2)-x", u"2=+(-2)-x", std::nullopt},
      {"passes: (-x)-(-12)+1=2", u"(-x)-(-12)+1=2", std::nullopt},
      {"passes: signed group, two terms", u"x=(-1)\u00B72", std::nullopt},
      {"passes: signed group last, two terms", u"x=2\u00B7(-1)", std::nullopt},
      {"passes: nested groups", u"(x+1)\u00B7(2+(3-4))=5", std::nullopt},
      {"passes: power", u"x/2=9", std::nullopt},
      {"passes: root", u"x\\2=3", std::nullopt},
      {"passes: double signs", u"22=65\\+(-x)\\56", std::nullopt},
      {"passes: sign after the opening", u"+(+55)-95.8=x+65", std::nullopt},
      {"passes: sign pair inside a group", u"x=(1--2)", std::nullopt},

      {"11: empty number side on the right", u"2\u00B7x=", Rule::SideFirst},
      {"11: empty number side on the left", u"=2\u00B7x", Rule::SideFirst},
      {"11: x side begins with )", u")x(=1", Rule::SideFirst},
      {"11: number side begins with an operation", u"x=\u00B71", Rule::SideFirst},
      {"11: x side on the right begins badly", u"1=:x", Rule::SideFirst},
      {"11: x side before number side", u"\u00B7x=1+", Rule::SideFirst},
      {"11: number side on the left", u"\u00B71=x", Rule::SideFirst},

      {"12: number side ends with an operation", u"x=1+", Rule::SideLast},
      {"12: x side before number side", u"\u00B71=x+", Rule::SideLast},
      {"12: x side on the left before number side", u"x+=\u00B71", Rule::SideLast},

      {"13: two signs between openings", u"x=(+-(1))", Rule::OneSignBetweenOpenings},
      {"13: before 14", u"x=+-(+-(1))", Rule::OneSignBetweenOpenings},

      {"14: left side begins with two signs", u"+-x=1", Rule::OneSignBeforeFirstTerm},
      {"14: right side begins with two signs", u"x=+-1", Rule::OneSignBeforeFirstTerm},
      {"14: operation and sign after (", u"(\u00B7-x)=1", Rule::OneSignBeforeFirstTerm},
      {"14: at the second (", u"(2+x)\u00B7(+-3)=1", Rule::OneSignBeforeFirstTerm},
      {"14: at the second ( of a double", u"x=((+-1))", Rule::OneSignBeforeFirstTerm},
      {"14: before 15", u"x)+(+-1=2", Rule::OneSignBeforeFirstTerm},

      {"15: left side", u"x)+(1=2", Rule::OpenBeforeClose},
      {"15: right side", u"x=1)+(2", Rule::OpenBeforeClose},
      {"15: counts match but do not nest", u"(1+x))+((2+3)=5", Rule::OpenBeforeClose},
      {"15: do not nest, right side", u"x=(1+2))+((3+4)", Rule::OpenBeforeClose},
      {"15: do not nest, x on the right", u"5=(1+2))+((3+x)", Rule::OpenBeforeClose},
      {"15: before 16a", u"x=2)3+(4", Rule::OpenBeforeClose},
      {"15: holds, then 20a", u"(1)\u00B7x=2", Rule::NoParensAroundNumber},

      {"16b: number before (", u"x=3(1+2)", Rule::ParenRightOfNumber},
      {"16b: number before ( on the x side", u"2(x+1)=5", Rule::ParenRightOfNumber},
      {"16b: before a lone number", u"2(3)=x", Rule::ParenRightOfNumber},
      {"16a: number after )", u"x=(1+2)3", Rule::ParenLeftOfNumber},
      {"16a: number after ), again", u"x=(1+2)5", Rule::ParenLeftOfNumber},
      {"16a: the a test first at one number", u"x=(1+2)3(4+5)", Rule::ParenLeftOfNumber},
      {"16b: at an earlier number than a 16a", u"x=3(1+2)4", Rule::ParenRightOfNumber},
      {"16a: before 17a", u"x=(\u00B71)3", Rule::ParenLeftOfNumber},

      {"17a: ( before an operation", u"x=(\u00B71)", Rule::ParenLeftOfOperation},
      {"17b: ) after an operation", u"x=(1\u00B7)", Rule::ParenRightOfOperation},
      {"17a: the a test first at one operation", u"1+(\u00B7)=x", Rule::ParenLeftOfOperation},
      {"17b: at an earlier operation than a 17a", u"x=(1:)+(:2)", Rule::ParenRightOfOperation},
      {"17b: plus before )", u"x=(0+):86.3", Rule::ParenRightOfOperation},
      {"17b: a lone plus in parentheses", u"x=(+)\u00B72", Rule::ParenRightOfOperation},
      {"17b: minus before )", u"1+(2-)=x", Rule::ParenRightOfOperation},
      {"17b: sign after an operation before )", u"x=(2\u00B7-)+1", Rule::ParenRightOfOperation},
      {"17b: sign before ) earlier than a 17a", u"x=(1-)+(:2)", Rule::ParenRightOfOperation},
      {"17a: earlier than a sign before )", u"x=(:2)+(1-)", Rule::ParenLeftOfOperation},
      {"17b: before 18a", u"x=(1/)(2+3)", Rule::ParenRightOfOperation},

      {"18a: ) before (", u"x=(1+2)(3+4)", Rule::ParenLeftOfOpening},
      {"18b: empty pair inside", u"x=1+()+2", Rule::ParenRightOfOpening},
      {"18a: the a test first at one (", u"x=(1+2)()", Rule::ParenLeftOfOpening},
      {"19a: empty pair at the very start", u"()+x=1", Rule::ParenLeftOfClosing},
      {"18a: before 20a", u"x=(1)(2)", Rule::ParenLeftOfOpening},

      {"20a: lone number", u"x=(1)", Rule::NoParensAroundNumber},
      {"20a: signed group of a lone number", u"x=-(1)", Rule::NoParensAroundNumber},
      {"20a: on the x side", u"x\u00B7(2)=1", Rule::NoParensAroundNumber},
      {"20a: nested", u"x=((1)+2)", Rule::NoParensAroundNumber},
      {"20a: lone x", u"(x)+1=2", Rule::NoParensAroundNumber},
      {"20a: the a test first at one run", u"(2x)=1", Rule::NoParensAroundNumber},
      {"20b: x before digit", u"x2=5", Rule::UnknownNotADigit},
      {"20b: digit before x", u"2x=5", Rule::UnknownNotADigit},
      {"20b: digits before x", u"12x=5", Rule::UnknownNotADigit},
      {"20b: on the right", u"1=2x", Rule::UnknownNotADigit},
      {"20b: with a point", u"2x.5=1", Rule::UnknownNotADigit},
      {"20b: at an earlier run than a 20a", u"2x+(1)=5", Rule::UnknownNotADigit},
      {"20a: before 21", u"(-5)=(x)", Rule::NoParensAroundNumber},

      {"21: signed number on the left", u"(-5)=x", Rule::NoParensAroundLoneTerm},
      {"21: signed number on the right", u"x=(-5)", Rule::NoParensAroundLoneTerm},
      {"21: plus sign", u"x=(+5)", Rule::NoParensAroundLoneTerm},
      {"21: x side has two terms, number side one", u"x+1=(-5)", Rule::NoParensAroundLoneTerm},
      {"21: longer number", u"(-12)=x", Rule::NoParensAroundLoneTerm},
      {"21: double parentheses", u"x=((-1))", Rule::NoParensAroundLoneTerm},
      {"21: signed group", u"-(-5)=x", Rule::NoParensAroundLoneTerm},
      {"21: the unknown", u"1=(-x)", Rule::NoParensAroundLoneTerm},
      {"21: the unknown with two signs", u"-(+x)=1", Rule::NoParensAroundLoneTerm},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row must first pass rules 1 to 10, so it tests only the side rules. ASSERT ends the
    // whole test at the first row that does not.
    ASSERT_EQ(RuleOf(CheckWholeEquation(c.equation)), std::nullopt) << "the case must pass rules 1 to 10";
    EXPECT_EQ(RuleOf(CheckSideRules(c.equation)), c.expected);
  }
}

// A megabyte of input is checked in one pass; a quadratic check would not finish within the test's time limit.
TEST(InputRules, CheckLongInput) {
  // 1 << 20 is 1,048,576 UTF-16 units. Each input below is at least that long.
  constexpr std::size_t size = 1 << 20;
  std::u16string blanks(size, u' ');
  // A million blanks on each side of "x = 1" must shrink to the three characters "x=1".
  EXPECT_EQ(RemoveBlanks(blanks + u"x = 1" + blanks), u"x=1");

  // "x=" plus pairs of "1+" reaches exactly size units because size is even. The final "1" keeps
  // the side from ending on an operation (rule 12), so the sum passes every rule.
  std::u16string sum = u"x=";
  while (sum.size() < size) sum += u"1+";
  sum += u"1";
  EXPECT_EQ(RuleOf(CheckWholeEquation(sum)), std::nullopt);
  EXPECT_EQ(RuleOf(CheckSideRules(sum)), std::nullopt);

  // size / 4 gives 262,144 openings, then "1". Each "+1)" closes one of them, so both counts
  // balance and the groups nest 262,144 deep.
  std::u16string nested = u"x=";
  nested.append(size / 4, u'(');
  nested += u"1";
  for (std::size_t i = 0; i < size / 4; ++i) nested += u"+1)";
  EXPECT_EQ(RuleOf(CheckWholeEquation(nested)), std::nullopt);
  EXPECT_EQ(RuleOf(CheckSideRules(nested)), std::nullopt);

  // Well-formed "(1+2)+" groups fill about a megabyte. Then "(1+2))+((3+4)" keeps the counts equal
  // but closes before it opens. Rules 1 to 10 pass, and rule 15 breaks only near the very end.
  std::u16string misnested = u"x=";
  while (misnested.size() < size) misnested += u"(1+2)+";
  misnested += u"(1+2))+((3+4)";
  EXPECT_EQ(RuleOf(CheckWholeEquation(misnested)), std::nullopt);
  EXPECT_EQ(RuleOf(CheckSideRules(misnested)), Rule::OpenBeforeClose);

  // One run of a million 7s, a point, a million more 7s and a trailing point. Rule 9 comes before
  // rule 10 in the same run, so the trailing point is reported even though the run holds two
  // points.
  std::u16string number = u"x=" + std::u16string(size, u'7') + u"." + std::u16string(size, u'7') + u".";
  EXPECT_EQ(RuleOf(CheckWholeEquation(number)), Rule::NoTrailingPoint);
}

}  // namespace
}  // namespace sorn
