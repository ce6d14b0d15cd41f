// Solve: blank removal and the refusals of the input checks, through the engine's one entry.
#include "sorn/solve.h"

#include <gtest/gtest.h>

#include <utf8.h>
#include <string>
#include <vector>

#include "messages.h"

namespace sorn {
namespace {

// Wraps typed text in a request whose second field is false. The size test below labels that
// setting "plain", so every case through this helper runs in the plain notation with no size limit
// given.
SolveOutcome SolveText(std::u16string_view text) { return Solve(SolveRequest{std::u16string(text), false}); }

// A refusal is checked on three points: its kind, the exact message text, and an empty report. A
// refusal that still carried report lines would fail here.
void ExpectRefused(const SolveOutcome& outcome, std::u16string_view message) {
  EXPECT_EQ(outcome.Kind, OutcomeKind::Refused);
  EXPECT_EQ(outcome.Text, std::u16string(message));
  EXPECT_TRUE(outcome.ReportLines.empty());
}

// These cases pin the literal message texts instead of going through MessageOf, so any change to a
// message's wording shows here. Both "empty" and "only blanks" give the same message because
// blanks are removed before the equals-sign check. A tab is not removed, so it reaches the
// allowed-characters rule instead. Backquotes in a message are kept as they stand.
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
  // Every case runs in one loop, so the trace names the case that failed.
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
  // The expected text comes from MessageOf, so these cases follow the message table and only check
  // which rule was chosen.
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
// Each rule points at the characters that break it, counted in the text as typed (blanks included); a rule about the
// whole equation or about a value points nowhere. Rule 19b cannot be reached: a ")(" inside the equation breaks
// 18a first, and at its end rule 12.
TEST(Solve, ARefusalPointsAtWhatBreaksTheRule) {
  // SIZE_MAX marks a case whose refusal must carry no position. Other positions are indexes into
  // the typed text in UTF-16 units, with the end excluded. In "x = 1 = 2" the second "=" sits at
  // index 6, so the span is 6 to 7. The emoji takes two units, so its span is 3 to 5.
  constexpr std::size_t none = SIZE_MAX;
  const struct {
    const char* rule;
    std::u16string_view typed;
    Rule expected;
    std::size_t start;
    std::size_t end;
  } cases[] = {
      {"1: no =", u"x+1", Rule::OneEquals, none, none},
      {"1: the first = too many", u"x = 1 = 2", Rule::OneEquals, 6, 7},
      {"2: no x", u"y=1", Rule::OneUnknown, none, none},
      {"2: the first x too many", u"x+x=2", Rule::OneUnknown, 2, 3},
      {"3", u"x=a", Rule::NumberPresent, none, none},
      {"4: the first character not allowed", u"x=1 y\t", Rule::AllowedChars, 4, 5},
      {"4: a character beyond the 16-bit units is one", u"x=1\U0001F600", Rule::AllowedChars, 3, 5},
      {"5: a ( too many", u"x=((1)", Rule::ParensBalance, 2, 3},
      {"5: a ) too many", u"x=(1))", Rule::ParensBalance, 5, 6},
      {"6: in the left side", u"(x=1)", Rule::ParensBalanceEachSide, 0, 1},
      {"6: a ) of the left side", u"x)=(1", Rule::ParensBalanceEachSide, 1, 2},
      {"7: the whole run", u"x=1+--2", Rule::OperationsAlone, 3, 6},
      {"8: the number", u"x=.5", Rule::NoLeadingPoint, 2, 4},
      {"9", u"x=5.", Rule::NoTrailingPoint, 2, 4},
      {"10", u"x=1.2.3+4", Rule::OnePoint, 2, 7},
      {"10: blanks inside the span", u"x = 1 . 2 . 3", Rule::OnePoint, 4, 13},
      {"11: the side's first character", u"x=\u00B72", Rule::SideFirst, 2, 3},
      {"11: an empty side is the =", u"2\u00B7x=", Rule::SideFirst, 3, 4},
      {"12", u"x=1+", Rule::SideLast, 3, 4},
      {"13: the two signs", u"x=(--(1+2))", Rule::OneSignBetweenOpenings, 3, 5},
      {"14: the operation and the sign", u"x=+-1", Rule::OneSignBeforeFirstTerm, 2, 4},
      {"15: the )", u"x=1)+(2", Rule::OpenBeforeClose, 3, 4},
      {"16a: the ) and the number", u"(x+1)23=5", Rule::ParenLeftOfNumber, 4, 7},
      {"16b: the number and the (", u"12(x+1)=5", Rule::ParenRightOfNumber, 0, 3},
      {"17a", u"x=(\u00B72)", Rule::ParenLeftOfOperation, 2, 4},
      {"17b", u"x=(2+)", Rule::ParenRightOfOperation, 4, 6},
      {"18a", u"x=(1)(2)", Rule::ParenLeftOfOpening, 4, 6},
      {"18b", u"x=(()+1)", Rule::ParenRightOfOpening, 3, 5},
      {"19a", u"()+x=1", Rule::ParenLeftOfClosing, 0, 2},
      {"20a: the number and its parentheses", u"x=(5)+1", Rule::NoParensAroundNumber, 2, 5},
      {"20b: the number", u"2x=4", Rule::UnknownNotADigit, 0, 2},
      {"21: the parentheses and the term", u"-(+x)=2", Rule::NoParensAroundLoneTerm, 1, 5},
      {"double parentheses: the outer pair", u"x=((1+2))", Rule::DoubleParentheses, 2, 9},
      {"mixing 1: the side without parentheses", u"x+1\u00B72=3", Rule::MixAddition, 0, 5},
      {"mixing 1: the layer's group", u"x=(1+2\u00B73)+4", Rule::MixAddition, 2, 9},
      {"mixing 2", u"x=2\u00B73:4", Rule::MixMultiplication, 2, 7},
      {"mixing 3", u"x = 4 - (2:3/4)", Rule::MixDivision, 8, 15},
      {"mixing 4", u"x=(2/3\\4)", Rule::MixPower, 2, 9},
      {"x as an exponent: the x", u"2 / x=8", Rule::UnknownAsExponent, 4, 5},
      {"x as a root index", u"2\\x=8", Rule::UnknownAsRootIndex, 2, 3},
      {"a root of a negative number is about a value", u"x\\2=-3", Rule::RootOfNegative, none, none},
  };
  // The expected message is checked first. The ASSERT then stops the case before At is
  // dereferenced when it holds no value.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    const SolveOutcome outcome = SolveText(c.typed);
    ExpectRefused(outcome, MessageOf(c.expected));
    if (c.start == none) {
      EXPECT_FALSE(outcome.At.has_value());
    } else {
      ASSERT_TRUE(outcome.At.has_value());
      EXPECT_EQ(outcome.At->Start, c.start);
      EXPECT_EQ(outcome.At->End, c.end);
    }
  }
}

// Builds "x=1" followed by 299 "+1" terms, then uses the full report's own byte count as the
// limit. At exactly that limit the same lines come back. One byte less gives a failure whose text
// names the limit passed in, with no lines. Both notations are checked because their reports
// differ in size.
TEST(Solve, ReportsUpToTheSizeLimitAndFailsBeyondIt) {
  std::u16string sum = u"x=1";
  for (int i = 1; i < 300; ++i) sum += u"+1";
  for (const bool signs : {false, true}) {
    SCOPED_TRACE(signs ? "signed" : "plain");
    const SolveOutcome whole = Solve({sum, signs});
    ASSERT_EQ(whole.Kind, OutcomeKind::Reported);
    const std::size_t size = ReportSize(whole.ReportLines);
    // The third request field is the byte limit for the report.
    const SolveOutcome atLimit = Solve({sum, signs, size});
    EXPECT_EQ(atLimit.Kind, OutcomeKind::Reported);
    EXPECT_EQ(atLimit.ReportLines, whole.ReportLines);
    const SolveOutcome beyond = Solve({sum, signs, size - 1});
    EXPECT_EQ(beyond.Kind, OutcomeKind::Failed);
    EXPECT_EQ(beyond.Text, ReportTooLargeText(size - 1));
    EXPECT_TRUE(beyond.ReportLines.empty());
  }
}

// Shows how the limit is written: 64 shifted left by 20 (67108864) is written as 64 MB, 4096 as 4
// kB, and 1000 stays in bytes.
TEST(Solve, TheSizeTextNamesTheLimit) {
  EXPECT_EQ(ReportTooLargeText(std::size_t{64} << 20U),
            u"Rapporten vert st\u00F8rre enn 64 MB. Pr\u00F8v eit kortare sorn.");
  EXPECT_EQ(ReportTooLargeText(4096), u"Rapporten vert st\u00F8rre enn 4 kB. Pr\u00F8v eit kortare sorn.");
  EXPECT_EQ(ReportTooLargeText(1000), u"Rapporten vert st\u00F8rre enn 1000 byte. Pr\u00F8v eit kortare sorn.");
}

// "x = 1 ." loses its blanks and becomes "x=1.", which is refused for its trailing point. Two
// calls give the same kind and text. The request's text still holds its blanks afterwards, so
// solving leaves the request as given.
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
