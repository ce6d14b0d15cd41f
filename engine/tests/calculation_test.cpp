// The calculation steps: the list of calculation lines, its count and UtfallText; and, with the forming steps, that
// every result put back into its equation satisfies it as far as the three-decimal cut allows.
#include "calculation.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "forming.h"
#include "messages.h"
#include "reference.h"
#include "signed_groups.h"
#include "test_text.h"

namespace sorn {
namespace {

// The first two calculation lines are the unknown's side and the final number side; the test
// builds those itself. The count is the expected Rekningar.
struct CalculationCase {
  const char* name;
  std::u16string_view finalEquation;
  std::vector<std::u16string_view> items;  // the calculation lines from the third on, "=" included
  std::size_t count;
  std::u16string_view utfall;
};

// Tracing the first case: of the two sibling groups, 1+2 is worked first. The first line writes
// its result "+(3)" with the group's sign still in front ("++(3)"), and the next line reduces the
// doubled sign. Then 3+4 follows the same way. In every case of this table, the count equals the
// number of lines listed. In "negative result under minus", "--(3)" reduces to "+(3)".
const CalculationCase kCalculations[] = {
    {"siblings before their parent (x=(1+2)\u00B7(3+4))",
     u"+(x)=+(+(+(1)++(2))\u00B7+(+(3)++(4)))",
     {u"+(++(3)\u00B7+(+(3)++(4)))=", u"+(+(3)\u00B7+(+(3)++(4)))=", u"+(+(3)\u00B7++(7))=", u"+(+(3)\u00B7+(7))=",
      u"++(21)=", u"+(21)"},
     6,
     u"+(x)=+(21)"},
    {"one operation", u"+(x)=+(+(7)-+(3))", {u"++(4)=", u"+(4)"}, 2, u"+(x)=+(4)"},
    {"three operands keep the third",
     u"+(x)=+(+(1)++(2)++(3))",
     {u"+(+(3)++(3))=", u"++(6)=", u"+(6)"},
     3,
     u"+(x)=+(6)"},
    {"negative result under plus",
     u"+(x)=+(+(4)-+(+(2)\u00B7+(3)))",
     {u"+(+(4)-++(6))=", u"+(+(4)-+(6))=", u"+-(2)=", u"-(2)"},
     4,
     u"+(x)=-(2)"},
    {"negative result under minus",
     u"+(x)=-(+(+(4)-+(10)):+(2))",
     {u"-(+-(6):+(2))=", u"-(-(6):+(2))=", u"--(3)=", u"+(3)"},
     4,
     u"+(x)=+(3)"},
    {"leaf groups at the working depth are passed over",
     u"+(x)=+(+(4)\u00B7+(+(1)++(2)))",
     {u"+(+(4)\u00B7++(3))=", u"+(+(4)\u00B7+(3))=", u"++(12)=", u"+(12)"},
     4,
     u"+(x)=+(12)"},
    {"exponent-form results are read back",
     u"+(x)=+(+(+(3):+(200000))\u00B7+(2))",
     {u"+(++(1.5E-5)\u00B7+(2))=", u"+(+(1.5E-5)\u00B7+(2))=", u"++(3E-5)=", u"+(3E-5)"},
     4,
     u"+(x)=+(3E-5)"},
    {"cut results are read back as cut",
     u"+(x)=+(+(+(2):+(3))\u00B7+(3))",
     {u"+(++(0.666)\u00B7+(3))=", u"+(+(0.666)\u00B7+(3))=", u"++(1.998)=", u"+(1.998)"},
     4,
     u"+(x)=+(1.998)"},
    // A sign written in front of a parenthesised signed term: the whole run is the operand's sign.
    {"double sign of an operand (x=-(-5)+1)", u"+(x)=+(--(5)++(1))", {u"++(6)=", u"+(6)"}, 2, u"+(x)=+(6)"},
    {"mixed double sign of an operand", u"+(x)=+(+-(2)\u00B7+(3))", {u"+-(6)=", u"-(6)"}, 2, u"+(x)=-(6)"},
    {"double sign of a group",
     u"+(x)=+(+(1)+--(+(2)\u00B7+(3)))",
     {u"+(+(1)+--+(6))=", u"+(+(1)+--(6))=", u"+(+(1)++(6))=", u"++(7)=", u"+(7)"},
     5,
     u"+(x)=+(7)"},
    {"double sign of the number side (x=-(-5))", u"+(x)=--(5)", {u"+(5)"}, 1, u"+(x)=+(5)"},
};

// Both implementations write their lines into a HashListSink. Their lists, results and counts are
// compared with each other and then with the list built from the table.
TEST(CalculateSteps, LinesCountAndUtfall) {
  for (const CalculationCase& c : kCalculations) {
    SCOPED_TRACE(c.name);
    reference::HashListSink items;
    const Calculation calculation = sorn::CalculateSteps(c.finalEquation, items);
    reference::HashListSink referenceItems;
    const Calculation reference = reference::CalculateSteps(c.finalEquation, referenceItems);
    EXPECT_EQ(Utf8(referenceItems.List()), Utf8(items.List()));
    EXPECT_EQ(Utf8(reference.UtfallText), Utf8(calculation.UtfallText));
    EXPECT_EQ(reference.Rekningar, calculation.Rekningar);
    std::u16string list = u"+(x)=#";
    // substr(5) skips the five characters "+(x)=", leaving the number side as the second line.
    // Every final equation in the table starts with them.
    list += c.finalEquation.substr(5);
    list += u"=#";
    for (const std::u16string_view item : c.items) {
      list += item;
      list += u'#';
    }
    EXPECT_EQ(Utf8(items.List()), Utf8(list));
    EXPECT_EQ(calculation.Rekningar, c.count);
    EXPECT_EQ(Utf8(calculation.UtfallText), Utf8(c.utfall));
  }
}

// With a single number there is nothing to work out. The list holds only the two first lines,
// Rekningar is 0, and the result is the equation itself.
TEST(CalculateSteps, OneNumberIsTheResult) {
  reference::HashListSink items;
  const Calculation calculation = sorn::CalculateSteps(u"+(x)=+(5)", items);
  EXPECT_EQ(Utf8(items.List()), "+(x)=#+(5)#");
  EXPECT_EQ(calculation.Rekningar, 0u);
  EXPECT_EQ(Utf8(calculation.UtfallText), "+(x)=+(5)");
}

// NoSink discards the lines. A root of -9 inside the group is refused. The division 1:0 ends the
// run with a Failure carrying the division-by-zero text, before the outer product is worked.
TEST(CalculateSteps, ArithmeticErrorsEndTheRun) {
  NoSink items;
  EXPECT_THROW(CalculateSteps(u"+(x)=+(+(1)++(-(9)\\+(2)))", items), Refusal);
  try {
    CalculateSteps(u"+(x)=+(+(2)\u00B7+(+(1):+(0)))", items);
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(Utf8(failure.Text), "Floating point division by zero");
  }
}

// The value of a signed group in the normal-form notation, with `x` for the unknown; layers from the left.
long double Evaluate(std::u16string_view signedGroup, long double x) {
  const SignedGroup split = SplitSignedGroup(signedGroup);
  const long double sign = ReduceSigns(split.Signs) == u'-' ? -1.0L : 1.0L;
  const std::u16string_view group = split.Group;
  const std::vector<Operand> operands = OperandsOf(group);
  if (operands.empty()) {
    const std::u16string_view content = group.substr(1, group.size() - 2);
    if (content == u"x") return sign * x;
    std::string ascii(content.begin(), content.end());
    long double value = 0;
    std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    return sign * value;
  }
  long double value = Evaluate(operands[0].Text(group), x);
  for (std::size_t i = 1; i < operands.size(); ++i) {
    const long double b = Evaluate(operands[i].Text(group), x);
    switch (operands[i].Operation) {
      case u'+':
        value += b;
        break;
      case u'-':
        value -= b;
        break;
      case u'\u00B7':
        value *= b;
        break;
      case u':':
        value /= b;
        break;
      case u'/':
        value = std::pow(value, b);
        break;
      default:
        value = std::pow(value, 1.0L / b);
        break;
    }
  }
  return sign * value;
}

// This is the left side minus the right side at a given x; it is zero where x solves the equation.
// The split is made at the first "=".
long double Difference(std::u16string_view equation, long double x) {
  const std::size_t equals = equation.find(u'=');
  return Evaluate(equation.substr(0, equals), x) - Evaluate(equation.substr(equals + 1), x);
}

// The forming steps give the final equation, and the calculation gives UtfallText "+(x)=..."; both
// write to NoSink. substr(5) keeps the number side, which has no x, so it is evaluated with x = 0.
long double Solution(std::u16string_view normalForm) {
  NoSink items;
  const Calculation calculation = CalculateSteps(FormSteps(normalForm, items).FinalEquation, items);
  return Evaluate(std::u16string_view(calculation.UtfallText).substr(5), 0);
}

// Equations of every layer kind, written in the normal form: the result satisfies each one up to the change
// that a shift of x by its cut (one unit in the third decimal) makes.
TEST(SolveSteps, ResultsSatisfyTheirEquations) {
  const struct {
    const char* equation;
    std::u16string_view normalForm;
    long double x;
  } cases[] = {
      {"x+3=7", u"+(+(x)++(3))=+(7)", 4},
      {"3-x=7", u"+(+(3)-+(x))=+(7)", -4},
      {"x+3=-7+1", u"+(+(x)++(3))=+(-(7)++(1))", -9},
      {"x-2-3=1", u"+(+(x)-+(2)-+(3))=+(1)", 6},
      {"-(x-2-3)=1", u"-(+(x)-+(2)-+(3))=+(1)", 4},
      {"7=x+3", u"+(7)=+(+(x)++(3))", 4},
      {"(x+1)\u00B72=8", u"+(+(+(x)++(1))\u00B7+(2))=+(8)", 3},
      {"2\u00B7(x-1)=4", u"+(+(2)\u00B7+(+(x)-+(1)))=+(4)", 3},
      {"10-(2\u00B7x)=4", u"+(+(10)-+(+(2)\u00B7+(x)))=+(4)", 3},
      {"x\u00B72\u00B73=12", u"+(+(x)\u00B7+(2)\u00B7+(3))=+(12)", 2},
      {"-(3\u00B7x)=12", u"-(+(3)\u00B7+(x))=+(12)", -4},
      {"-x=5", u"-(x)=+(5)", -5},
      {"5=-x", u"+(5)=-(x)", -5},
      {"2=x:2", u"+(2)=+(+(x):+(2))", 4},
      {"-(x:4)=2", u"-(+(x):+(4))=+(2)", -8},
      {"-(12:x)=4", u"-(+(12):+(x))=+(4)", -3},
      {"2:x=3", u"+(+(2):+(x))=+(3)", 0.666L},
      {"x:2:3=1", u"+(+(x):+(2):+(3))=+(1)", 6},
      {"12:x:3=1", u"+(+(12):+(x):+(3))=+(1)", 4},
      {"12:2:x=3", u"+(+(12):+(2):+(x))=+(3)", 2},
      {"x/2=9", u"+(+(x)/+(2))=+(9)", 3},
      {"x\\2=3", u"+(+(x)\\+(2))=+(3)", 9},
      {"x/2/3=64", u"+(+(x)/+(2)/+(3))=+(64)", 2},
      {"x\\2\\2=3", u"+(+(x)\\+(2)\\+(2))=+(3)", 81},
      {"-(x/2)=-9", u"-(+(x)/+(2))=-(9)", 3},
      {"-(x\\2)=-3", u"-(+(x)\\+(2))=-(3)", 9},
      {"3\u00B7+(-x)=6", u"+(+(3)\u00B7+-(x))=+(6)", -2},
      {"x+-(-3)=5", u"+(+(x)+--(3))=+(5)", 2},
      {"x=-(-5)+1", u"+(x)=+(--(5)++(1))", 6},
      {"-(-x)=5", u"--(x)=+(5)", 5},
      {"+(+55)-95.8=x+65", u"+(++(55)-+(95.8))=+(+(x)++(65))", -105.8L},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.equation);
    const long double x = Solution(c.normalForm);
    // The expected x is the cut value itself, 0.666 for 2:x=3, so the result must match it to
    // 1e-9.
    EXPECT_NEAR(static_cast<double>(x), static_cast<double>(c.x), 1e-9);
    const long double step = 0.001L;
    const long double f = Difference(c.normalForm, x);
    const long double allowed =
        std::fabs(Difference(c.normalForm, x + step) - f) + std::fabs(Difference(c.normalForm, x - step) - f);
    EXPECT_LE(static_cast<double>(std::fabs(f)), static_cast<double>(allowed + 1e-12L));
  }
}

// Where a power or root layer meets a number side it cannot reach, the run is refused, never given a wrong x.
TEST(SolveSteps, UnreachableLayersAreRefused) {
  const struct {
    const char* equation;
    std::u16string_view normalForm;
  } cases[] = {
      {"-(x/2)=9", u"-(+(x)/+(2))=+(9)"},
      {"-(x\\2)=3", u"-(+(x)\\+(2))=+(3)"},
      {"x\\2\\2=-3", u"+(+(x)\\+(2)\\+(2))=-(3)"},
      {"-(x/2/2)=16", u"-(+(x)/+(2)/+(2))=+(16)"},
      {"x/2=-9", u"+(+(x)/+(2))=-(9)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.equation);
    try {
      Solution(c.normalForm);
      ADD_FAILURE() << "solved";
    } catch (const Refusal& refusal) {
      EXPECT_EQ(refusal.rule, Rule::RootOfNegative);
    }
  }
}

}  // namespace
}  // namespace sorn
