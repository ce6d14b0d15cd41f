// Solve: blank removal and the refusals of the input checks, through the engine's one entry.
#include "sorn/solve.h"

#include <gtest/gtest.h>

#include <utf8.h>
#include <string>
#include <vector>

#include "messages.h"

namespace sorn {
namespace {

SolveOutcome SolveText(std::u16string_view text) { return Solve(SolveRequest{std::u16string(text), false}); }

void ExpectRefused(const SolveOutcome& outcome, std::u16string_view message) {
  EXPECT_EQ(outcome.Kind, OutcomeKind::Refused);
  EXPECT_EQ(outcome.Text, std::u16string(message));
  EXPECT_TRUE(outcome.ReportLines.empty());
}

TEST(Solve, RefusesWithTheMessageText) {
  const struct {
    const char* name;
    std::u16string_view typed;
    std::u16string_view message;
  } cases[] = {
      {"empty", u"", u"Sornet skal ha eitt likheitsteikn."},
      {"only blanks", u"    ", u"Sornet skal ha eitt likheitsteikn."},
      {"a tab is no blank", u"x=1\t", u"Bruk kun teikna; x0123456789.+-\u00B7:/\\=()."},
      {"capital X", u"X=1", u"Sornet skal ha \u00E9i nufe som x."},
      {"two points", u"x=1.2.3", u"Det skal kun vere eitt stikk i tal."},
      {"backquotes kept", u"x=1)+(2", u"Alltid skal `(` st\u00E5 f\u00F8r `)` i halvsorn."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRefused(SolveText(c.typed), c.message);
  }
}

TEST(Solve, RefusesByTheFirstBrokenInputRule) {
  const struct {
    const char* name;
    std::u16string_view typed;
    Rule rule;
  } cases[] = {
      {"1", u"x=1=2", Rule::OneEquals},
      {"2", u"y=1", Rule::OneUnknown},
      {"3", u"x=a", Rule::NumberPresent},
      {"4: no-break space", u"x=1\u00A0", Rule::AllowedChars},
      {"4: line break", u"x\n=1", Rule::AllowedChars},
      {"5", u"x=(1", Rule::ParensBalance},
      {"6", u"(x=1)", Rule::ParensBalanceEachSide},
      {"7", u"x=1+\u00B72", Rule::OperationsAlone},
      {"8", u"x=.5", Rule::NoLeadingPoint},
      {"9", u"x=5.", Rule::NoTrailingPoint},
      {"10: blanks inside a number are joined", u"x = 1 . 2 . 3", Rule::OnePoint},
      {"11", u"2\u00B7x=", Rule::SideFirst},
      {"12", u"x=1+", Rule::SideLast},
      {"13", u"x=(+-(1))", Rule::OneSignBetweenOpenings},
      {"14", u"x=+-1", Rule::OneSignBeforeFirstTerm},
      {"15: misnested parentheses", u"(1+x))+((2+3)=5", Rule::OpenBeforeClose},
      {"16a", u"x=(1+2)3", Rule::ParenLeftOfNumber},
      {"16b", u"x=3(1+2)", Rule::ParenRightOfNumber},
      {"17a", u"x=(\u00B71)", Rule::ParenLeftOfOperation},
      {"17b", u"x=(1\u00B7)", Rule::ParenRightOfOperation},
      {"17b: plus before )", u"x=(0+):86.3", Rule::ParenRightOfOperation},
      {"17b: lone sign in parentheses", u"x=(+)\u00B72", Rule::ParenRightOfOperation},
      {"18a", u"x=(1+2)(3+4)", Rule::ParenLeftOfOpening},
      {"18b", u"x=1+()+2", Rule::ParenRightOfOpening},
      {"19a", u"()+x=1", Rule::ParenLeftOfClosing},
      {"20a", u"x=(1)", Rule::NoParensAroundNumber},
      {"20b: blanks between digit and x are removed", u"2 x = 5", Rule::UnknownNotADigit},
      {"21", u"1=(-x)", Rule::NoParensAroundLoneTerm},
      {"whole-equation rule before side rule", u"\u00B7x=1.2.3", Rule::OnePoint},
      {"allowed characters before side rule", u"x=1+\t", Rule::AllowedChars},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRefused(SolveText(c.typed), MessageOf(c.rule));
  }
}

std::size_t ReportSize(const std::vector<std::u16string>& lines) {
  std::size_t bytes = 0;
  for (const std::u16string& line : lines) bytes += utf8::utf16to8(line).size() + 1;
  return bytes;
}

// A report fits its limit to the byte, counted as UTF-8 text with one line end a line, in both notations.
TEST(Solve, ReportsUpToTheSizeLimitAndFailsBeyondIt) {
  std::u16string sum = u"x=1";
  for (int i = 1; i < 300; ++i) sum += u"+1";
  for (const bool signs : {false, true}) {
    SCOPED_TRACE(signs ? "signed" : "plain");
    const SolveOutcome whole = Solve({sum, signs});
    ASSERT_EQ(whole.Kind, OutcomeKind::Reported);
    const std::size_t size = ReportSize(whole.ReportLines);
    const SolveOutcome atLimit = Solve({sum, signs, size});
    EXPECT_EQ(atLimit.Kind, OutcomeKind::Reported);
    EXPECT_EQ(atLimit.ReportLines, whole.ReportLines);
    const SolveOutcome beyond = Solve({sum, signs, size - 1});
    EXPECT_EQ(beyond.Kind, OutcomeKind::Failed);
    EXPECT_EQ(beyond.Text, ReportTooLargeText(size - 1));
    EXPECT_TRUE(beyond.ReportLines.empty());
  }
}

TEST(Solve, TheSizeTextNamesTheLimit) {
  EXPECT_EQ(ReportTooLargeText(std::size_t{64} << 20U),
            u"Rapporten vert st\u00F8rre enn 64 MB. Pr\u00F8v eit kortare sorn.");
  EXPECT_EQ(ReportTooLargeText(4096), u"Rapporten vert st\u00F8rre enn 4 kB. Pr\u00F8v eit kortare sorn.");
  EXPECT_EQ(ReportTooLargeText(1000), u"Rapporten vert st\u00F8rre enn 1000 byte. Pr\u00F8v eit kortare sorn.");
}

TEST(Solve, SameRequestSameOutcome) {
  const SolveRequest request{u"x = 1 .", true};
  const SolveOutcome first = Solve(request);
  const SolveOutcome second = Solve(request);
  ExpectRefused(first, MessageOf(Rule::NoTrailingPoint));
  EXPECT_EQ(second.Kind, first.Kind);
  EXPECT_EQ(second.Text, first.Text);
  EXPECT_EQ(request.Text, u"x = 1 .");
}

}  // namespace
}  // namespace sorn
