// The forming steps: the list of forming equations, its count and the final equation for every layer kind, the tidying
// phases, signs written in front of parenthesised signed terms, and the two refusals.
#include "forming.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "messages.h"
#include "reference.h"
#include "test_text.h"

namespace sorn {
namespace {

// One expected forming sequence. The equation text is only a trace label and is never parsed, so a
// few labels carry a remark in parentheses.
struct FormingCase {
  // Only shown in failure traces; the routines receive items.front(), not this text.
  const char* equation;                    // as typed; the first item is its normal form
  // In order: the normal form handed in, then each equation the routine writes to its sink, ending
  // with the final equation.
  std::vector<std::u16string_view> items;  // the list of forming equations
  // The expected Skapingar of both routines. In every table here it is one less than the number of
  // items: "x+3=7" has five items and a count of 4, "x=5" has one and 0.
  std::size_t count;
};

// Joins the expected items, each followed by "#", into the list both sinks must hold. Runs the
// engine's and the reference forming on the first item, each with its own sink. Then checks, for
// both, the count, the final equation (the last item) and the whole list. The case must have at
// least one item, since the first is read as the input.
void ExpectForming(const FormingCase& c) {
  // Names the case in every failure raised inside this call, since all tables share this one
  // checker.
  SCOPED_TRACE(c.equation);
  std::u16string list;
  for (const std::u16string_view item : c.items) {
    // For {"+(x)=+(5)"} this builds "+(x)=+(5)#", with a trailing "#" after the last item too,
    // matching the sink's list text.
    list += item;
    list += u'#';
  }
  // The normal form is the first item, except where x stands alone under "+" and the list is replaced.
  const std::u16string_view normalForm = c.items.front();
  // Separate sinks, so that a difference in the lists shows which routine wrote it.
  reference::HashListSink items;
  reference::HashListSink referenceItems;
  // Both routines run while the braced list is built, before the loop body, so both sinks are full
  // before the lists are compared below. A Refusal or Failure thrown here is not caught and ends
  // the test with an error.
  for (const Forming& forming :
       {sorn::FormSteps(normalForm, items), reference::FormSteps(normalForm, referenceItems)}) {
    EXPECT_EQ(forming.Skapingar, c.count);
    // For "x+3=7" both must end at "+(x)=+(+(7)-+(3))", the last item.
    EXPECT_EQ(Utf8(forming.FinalEquation), Utf8(c.items.back()));
  }
  // Compared against the same expected text rather than against each other, so a shared difference
  // from the table still fails.
  EXPECT_EQ(Utf8(items.List()), Utf8(list));
  EXPECT_EQ(Utf8(referenceItems.List()), Utf8(list));
}

// The forming sequences of docs/design.md (Forming) and more.
const FormingCase kDocumented[] = {
    {"x+3=7",
     {u"+(+(x)++(3))=+(7)", u"+++(x)=+(+(7)-++(3))", u"++(x)=+(+(7)-++(3))", u"+(x)=+(+(7)-++(3))",
      u"+(x)=+(+(7)-+(3))"},
     4},
    {"3\u00B7x=12", {u"+(+(3)\u00B7+(x))=+(12)", u"++(x)=+(+(12):+(3))", u"+(x)=+(+(12):+(3))"}, 2},
    {"x\u00B72\u00B73=12",
     {u"+(+(x)\u00B7+(2)\u00B7+(3))=+(12)", u"++(x)=+(+(12):+(+(2)\u00B7+(3)))", u"+(x)=+(+(12):+(+(2)\u00B7+(3)))"},
     2},
    {"12:x=4", {u"+(+(12):+(x))=+(4)", u"++(x)=+(+(12):+(4))", u"+(x)=+(+(12):+(4))"}, 2},
    {"x:2=-(8\u00B72)",
     {u"+(+(x):+(2))=-(+(8)\u00B7+(2))", u"++(x)=-(+(8)\u00B7+(2)\u00B7+(2))", u"+(x)=-(+(8)\u00B7+(2)\u00B7+(2))"},
     2},
    {"3-x=7",
     {u"+(+(3)-+(x))=+(7)", u"-++(x)=+(+(7)-++(3))", u"-+(x)=+(+(7)-++(3))", u"-(x)=+(+(7)-++(3))",
      u"-(x)=+(+(7)-+(3))", u"+(x)=-+(+(7)-+(3))", u"+(x)=-(+(7)-+(3))"},
     6},
    {"x+3=-7+1",
     {u"+(+(x)++(3))=+(-(7)++(1))", u"+++(x)=+(-(7)++(1)-+++(3))", u"++(x)=+(-(7)++(1)-+++(3))",
      u"+(x)=+(-(7)++(1)-+++(3))", u"+(x)=+(-(7)++(1)-++(3))", u"+(x)=+(-(7)++(1)-+(3))"},
     5},
    {"(x+1)\u00B72=8",
     {u"+(+(+(x)++(1))\u00B7+(2))=+(8)", u"++(+(x)++(1))=+(+(8):+(2))", u"+(+(x)++(1))=+(+(8):+(2))",
      u"+++(x)=+(+(+(8):+(2))-++(1))", u"++(x)=+(+(+(8):+(2))-++(1))", u"+(x)=+(+(+(8):+(2))-++(1))",
      u"+(x)=+(+(+(8):+(2))-+(1))"},
     6},
    {"10-(2\u00B7x)=4",
     {u"+(+(10)-+(+(2)\u00B7+(x)))=+(4)", u"-++(+(2)\u00B7+(x))=+(+(4)-++(10))", u"-+(+(2)\u00B7+(x))=+(+(4)-++(10))",
      u"-(+(2)\u00B7+(x))=+(+(4)-++(10))", u"-(+(2)\u00B7+(x))=+(+(4)-+(10))", u"-+(x)=+(+(+(4)-+(10)):+(2))",
      u"-(x)=+(+(+(4)-+(10)):+(2))", u"+(x)=-+(+(+(4)-+(10)):+(2))", u"+(x)=-(+(+(4)-+(10)):+(2))"},
     8},
    {"-x=5 (the normal form is not written again)", {u"-(x)=+(5)", u"+(x)=-+(5)", u"+(x)=-(5)"}, 2},
    {"5=-x", {u"+(5)=-(x)", u"-(x)=+(5)", u"+(x)=-+(5)", u"+(x)=-(5)"}, 3},
    {"x=5", {u"+(x)=+(5)"}, 0},
    {"7=x+3",
     {u"+(7)=+(+(x)++(3))", u"+++(x)=+(+(7)-++(3))", u"++(x)=+(+(7)-++(3))", u"+(x)=+(+(7)-++(3))",
      u"+(x)=+(+(7)-+(3))"},
     4},
    {"2=x:2", {u"+(2)=+(+(x):+(2))", u"++(x)=+(+(2)\u00B7+(2))", u"+(x)=+(+(2)\u00B7+(2))"}, 2},
    {"2=x/2", {u"+(2)=+(+(x)/+(2))", u"++(x)=+(+(2)\\+(2))", u"+(x)=+(+(2)\\+(2))"}, 2},
    {"x/2=9", {u"+(+(x)/+(2))=+(9)", u"++(x)=+(+(9)\\+(2))", u"+(x)=+(+(9)\\+(2))"}, 2},
    {"x\\2=3", {u"+(+(x)\\+(2))=+(3)", u"++(x)=+(+(3)/+(2))", u"+(x)=+(+(3)/+(2))"}, 2},
    {"x-2-3=1",
     {u"+(+(x)-+(2)-+(3))=+(1)", u"+++(x)=+(+(1)+++(2)+++(3))", u"++(x)=+(+(1)+++(2)+++(3))",
      u"+(x)=+(+(1)+++(2)+++(3))", u"+(x)=+(+(1)++(2)+++(3))", u"+(x)=+(+(1)++(2)++(3))"},
     5},
};

TEST(FormSteps, DocumentedSequences) {
  for (const FormingCase& c : kDocumented) ExpectForming(c);
}

// With x alone under "+" on the right, the list holds only the swapped equation "+(x)=+(5)", not
// the normal form handed in, and the count stays 0. Compare "5=-x" above, where the normal form is
// listed and the swap counts as a step.
TEST(FormSteps, XAloneOnTheRightIsSwappedWithoutAStep) {
  reference::HashListSink items;
  const Forming forming = sorn::FormSteps(u"+(5)=+(x)", items);
  EXPECT_EQ(Utf8(items.List()), "+(x)=+(5)#");
  EXPECT_EQ(forming.Skapingar, 0u);
  EXPECT_EQ(Utf8(forming.FinalEquation), "+(x)=+(5)");
}

// A sign written in front of a parenthesised signed term: the operand keeps its whole sign run.
const FormingCase kDoubleSigns[] = {
    {"3\u00B7+(-x)=6",
     {u"+(+(3)\u00B7+-(x))=+(6)", u"++-(x)=+(+(6):+(3))", u"+-(x)=+(+(6):+(3))", u"-(x)=+(+(6):+(3))",
      u"+(x)=-+(+(6):+(3))", u"+(x)=-(+(6):+(3))"},
     5},
    {"x+-(-3)=5",
     {u"+(+(x)+--(3))=+(5)", u"+++(x)=+(+(5)-+--(3))", u"++(x)=+(+(5)-+--(3))", u"+(x)=+(+(5)-+--(3))",
      u"+(x)=+(+(5)-++(3))", u"+(x)=+(+(5)-+(3))"},
     5},
    {"x=-(-5)+1", {u"+(x)=+(--(5)++(1))"}, 0},
    {"-(-x)=5", {u"--(x)=+(5)", u"+(x)=+(5)"}, 1},
    {"+(+55)-95.8=x+65",
     {u"+(++(55)-+(95.8))=+(+(x)++(65))", u"+++(x)=+(++(55)-+(95.8)-+++(65))", u"++(x)=+(++(55)-+(95.8)-+++(65))",
      u"+(x)=+(++(55)-+(95.8)-+++(65))", u"+(x)=+(+(55)-+(95.8)-+++(65))", u"+(x)=+(+(55)-+(95.8)-++(65))",
      u"+(x)=+(+(55)-+(95.8)-+(65))"},
     6},
};

// Cases such as "+(+55)" where a sign stands before a parenthesised signed term; the sign run
// shrinks one step at a time, each counted.
TEST(FormSteps, OperandsKeepTheirWholeSignRun) {
  for (const FormingCase& c : kDoubleSigns) ExpectForming(c);
}

// Layers of three or more operands and power or root layers under a minus sign.
const FormingCase kLongAndNegatedLayers[] = {
    {"x:2:3=1",
     {u"+(+(x):+(2):+(3))=+(1)", u"++(x)=+(+(1)\u00B7+(2)\u00B7+(3))", u"+(x)=+(+(1)\u00B7+(2)\u00B7+(3))"},
     2},
    {"12:x:3=1",
     {u"+(+(12):+(x):+(3))=+(1)", u"++(x)=+(+(12):+(+(1)\u00B7+(3)))", u"+(x)=+(+(12):+(+(1)\u00B7+(3)))"},
     2},
    {"12:2:x=3", {u"+(+(12):+(2):+(x))=+(3)", u"++(x)=+(+(+(12):+(2)):+(3))", u"+(x)=+(+(+(12):+(2)):+(3))"}, 2},
    {"x:2:3=2\u00B74 (a product number side takes the divisors inside)",
     {u"+(+(x):+(2):+(3))=+(+(2)\u00B7+(4))", u"++(x)=+(+(2)\u00B7+(4)\u00B7+(2)\u00B7+(3))",
      u"+(x)=+(+(2)\u00B7+(4)\u00B7+(2)\u00B7+(3))"},
     2},
    {"x/2/3=64", {u"+(+(x)/+(2)/+(3))=+(64)", u"++(x)=+(+(+(64)\\+(3))\\+(2))", u"+(x)=+(+(+(64)\\+(3))\\+(2))"}, 2},
    {"x\\2\\2=3",
     {u"+(+(x)\\+(2)\\+(2))=+(3)", u"++(x)=+(+(+(+(3)\\+(1))/+(2))/+(2))", u"+(x)=+(+(+(+(3)\\+(1))/+(2))/+(2))"},
     2},
    {"-(x/2)=9", {u"-(+(x)/+(2))=+(9)", u"++(x)=+(-+(9)\\+(2))", u"+(x)=+(-+(9)\\+(2))", u"+(x)=+(-(9)\\+(2))"}, 3},
    {"-(x\\2)=-3",
     {u"-(+(x)\\+(2))=-(3)", u"++(x)=+(+(--(3)\\+(1))/+(2))", u"+(x)=+(+(--(3)\\+(1))/+(2))",
      u"+(x)=+(+(+(3)\\+(1))/+(2))"},
     3},
    {"-(12:x)=4",
     {u"-(+(12):+(x))=+(4)", u"-+(x)=+(+(12):+(4))", u"-(x)=+(+(12):+(4))", u"+(x)=-+(+(12):+(4))",
      u"+(x)=-(+(12):+(4))"},
     4},
};

// Layers of three or more operands, and powers or roots under a leading minus. Here the forming
// rebuilds the number side in nested order, as the expected items show.
TEST(FormSteps, LongAndNegatedLayers) {
  for (const FormingCase& c : kLongAndNegatedLayers) ExpectForming(c);
}

// The normal forms are given directly, so the input checks and the normal-form step play no part;
// only FormSteps decides the refusal.
TEST(FormSteps, UnknownAsExponentOrRootIndexIsRefused) {
  const struct {
    const char* equation;
    std::u16string_view normalForm;
    Rule rule;
  } cases[] = {
      {"2/x=8", u"+(+(2)/+(x))=+(8)", Rule::UnknownAsExponent},
      {"3\\x=2", u"+(+(3)\\+(x))=+(2)", Rule::UnknownAsRootIndex},
      {"2/3/x=8", u"+(+(2)/+(3)/+(x))=+(8)", Rule::UnknownAsExponent},
      {"8=2\\(x+1) (a group as root index)", u"+(8)=+(+(2)\\+(+(x)++(1)))", Rule::UnknownAsRootIndex},
      {"(2/x)+1=9 (after a sum pass)", u"+(+(+(2)/+(x))++(1))=+(9)", Rule::UnknownAsExponent},
      // A root is never negative: x\2=-3 has no solution and must not form x = 9.
      {"x\\2=-3", u"+(+(x)\\+(2))=-(3)", Rule::RootOfNegative},
      {"(x\\2)+5=1 (after a sum pass)", u"+(+(+(x)\\+(2))++(5))=+(1)", Rule::RootOfNegative},
  };
  // Each case must throw a Refusal with exactly the expected rule; returning normally is reported
  // as a failure.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.equation);
    try {
      // The items written before the refusal are not inspected here.
      NoSink items;
      FormSteps(c.normalForm, items);
      ADD_FAILURE() << "formed without a refusal";
    } catch (const Refusal& refusal) {
      // A refusal for a different rule still fails: "x\\2=-3" must give RootOfNegative, not some
      // other rule.
      EXPECT_EQ(refusal.rule, c.rule);
    }
  }
}

}  // namespace
}  // namespace sorn
