// The result without the cuts: worked out beside the steps, shown where the cuts moved x or made the run fail.
#include "uncut.h"

#include <gtest/gtest.h>

#include <string>

#include "forming.h"
#include "messages.h"
#include "normal_form.h"
#include "reference.h"
#include "sorn/solve.h"
#include "test_text.h"

namespace sorn {
namespace {

SolveOutcome SolveWithSteps(std::u16string_view typed) {
  SolveRequest request{std::u16string(typed), false};
  request.Steps = true;
  return Solve(request);
}

TEST(Uncut, ReportedResultsCarryTheValueWhereTheCutsMovedIt) {
  const struct {
    const char* name;
    std::u16string_view typed;
    std::u16string_view reported;
    std::u16string_view uncut;    // empty: no value
    std::u16string_view caption;  // empty: no note
  } cases[] = {
      {"2:7 is cut to 0.285 before it is multiplied back", u"2:7=x:7", u"1.995", u"2", u"Utan avkorting: x = 2"},
      {"a cut root under a root", u"x/3/3=2", u"1.079", u"1.08005973889231", u"Utan avkorting: x = 1.08005973889231"},
      {"a negative result", u"x=-(2:3)\u00B72", u"-1.332", u"-1.33333333333333",
       u"Utan avkorting: x = -1.33333333333333"},
      {"only the uncut power overflows", u"x=(1.9999\u00B71)/16390", u"2.097E4930", u"",
       u"Utan avkorting: ikkje noko utfall (Floating point overflow)"},
      {"moved by less than the last kept decimal", u"x=2:3", u"0.666", u"", u""},
      {"exact results", u"x=(1+2)\u00B74", u"12", u"", u""},
      {"no operation, nothing cut", u"x=-5", u"-5", u"", u""},
      {"an exponent form moved by less than its last kept decimal", u"x=123456789\u00B71000000000", u"1.234E17", u"",
       u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SolveOutcome outcome = SolveWithSteps(c.typed);
    ASSERT_EQ(outcome.Kind, OutcomeKind::Reported) << Utf8(outcome.Text);
    EXPECT_EQ(Utf8(outcome.Steps.Utfall.Result), Utf8(c.reported));
    EXPECT_EQ(Utf8(outcome.Steps.Utfall.Uncut.Value), Utf8(c.uncut));
    EXPECT_EQ(Utf8(outcome.Steps.Utfall.Uncut.Caption), Utf8(c.caption));
    EXPECT_TRUE(outcome.Uncut.Empty());
  }
}

TEST(Uncut, ARunThatOnlyTheCutsEndedCarriesTheValue) {
  const struct {
    const char* name;
    std::u16string_view typed;
    OutcomeKind kind;
    std::u16string_view text;
    std::u16string_view uncut;  // empty: no value
  } cases[] = {
      {"a product cut to zero, then divided by", u"x=1:(0.0001\u00B71)", OutcomeKind::Failed, DivisionByZeroText,
       u"10000"},
      {"only the cut power overflows", u"x=(1:(0.0019\u00B71))/1650", OutcomeKind::Failed, OverflowText,
       u"1.13909101924104E4490"},
      {"a difference that the cuts make negative, under a root", u"x=(((2:3)\u00B71000)-666.6)\\2",
       OutcomeKind::Refused, MessageOf(Rule::RootOfNegative), u"0.258198889747161"},
      {"failing either way", u"x=1:(2-2)", OutcomeKind::Failed, DivisionByZeroText, u""},
      {"ended before the calculation", u"x:0=5", OutcomeKind::Failed, DivisionByZeroText, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SolveOutcome outcome = SolveWithSteps(c.typed);
    EXPECT_EQ(outcome.Kind, c.kind);
    EXPECT_EQ(Utf8(outcome.Text), Utf8(c.text));
    EXPECT_EQ(Utf8(outcome.Uncut.Value), Utf8(c.uncut));
    EXPECT_EQ(outcome.Uncut.Empty(), c.uncut.empty());
    // Without the steps asked, the outcome is as it always was.
    SolveRequest plain{std::u16string(c.typed), false};
    const SolveOutcome without = Solve(plain);
    EXPECT_EQ(without.Kind, c.kind);
    EXPECT_EQ(without.Text, outcome.Text);
    EXPECT_TRUE(without.Uncut.Empty());
  }
}

// The calculation works the deepest groups out first, wherever they stand: here the root of -1 on the right before
// the division by zero on the left. The uncut calculation meets the same error first.
TEST(Uncut, MeetsTheErrorsInTheCalculationsOrder) {
  const std::u16string typed = u"x=(1:0)+(2+((0-1)\\2))";
  const SolveOutcome outcome = Solve(SolveRequest{typed, false});
  ASSERT_EQ(outcome.Kind, OutcomeKind::Refused);
  reference::HashListSink items;
  const std::u16string finalEquation = sorn::FormSteps(MakeNormalForm(typed), items).FinalEquation;
  const UncutValue uncut = WorkOutUncut(std::u16string_view(finalEquation).substr(finalEquation.find(u'=') + 1));
  EXPECT_FALSE(uncut.Worked);
  EXPECT_EQ(Utf8(uncut.Failure), Utf8(outcome.Text));
}

}  // namespace
}  // namespace sorn
