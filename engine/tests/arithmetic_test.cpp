// The arithmetic of one operation: results, the general format and its cut, errors, and locale independence.
#include "arithmetic.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>
#include <variant>

#include "messages.h"
#include "reference.h"
#include "test_text.h"

namespace sorn {
namespace {

struct StepCase {
  const char* name;
  std::u16string_view first;
  char16_t operation;
  std::u16string_view second;
  char16_t sign;
  std::u16string_view number;
};

// The multiplication operator in the normal-form notation is the middle dot U+00B7, not "*"; the
// tables use this constant wherever a product is meant.
constexpr char16_t Times = u'\u00B7';

// The table of results of single steps.
const StepCase kSingleSteps[] = {
    {"subtract", u"+7", u'-', u"+3", u'+', u"4"},
    {"two thirds cut", u"+2", u':', u"+3", u'+', u"0.666"},
    {"hundred thirds", u"+100", u':', u"+3", u'+', u"33.333"},
    {"negative quotient", u"-1", u':', u"+3", u'-', u"0.333"},
    {"decimals", u"+1.5", u'+', u"+2.25", u'+', u"3.75"},
    {"small plain cut to zero", u"+0.0001", Times, u"+1", u'+', u"0.000"},
    {"zero difference", u"+5", u'-', u"+5", u'+', u"0"},
    {"eighth root keeps zero", u"+2", u'\\', u"+8", u'+', u"1.090"},
    {"square root", u"+9", u'\\', u"+2", u'+', u"3"},
    {"root of half index", u"+27", u'\\', u"+0.5", u'+', u"729"},
    {"half power", u"+2", u'/', u"+0.5", u'+', u"1.414"},
    {"negative base whole power", u"-8", u'/', u"+3", u'-', u"512"},
    {"negative exponent", u"+4", u'/', u"-1", u'+', u"0.25"},
    {"largest plain", u"+10", u'/', u"+14", u'+', u"100000000000000"},
    {"exponent form large", u"+10", u'/', u"+15", u'+', u"1E15"},
    {"exponent form small", u"+1", u':', u"+100000", u'+', u"1E-5"},
};

// These cases sit on the borders of the general format. 1E14 is still written plainly, but 1E15
// takes the exponent form, and 1:10000 is written plainly, cut to "0.000", while 1:100000 becomes
// "1E-5". The mantissa is cut, not rounded: 123456789·1E9 gives 1.23456789E17, which is written
// 1.234E17. A mantissa that needs fewer decimals keeps only those, so 3:200000 is written 1.5E-5.
const StepCase kEdgeSteps[] = {
    {"eighth", u"+1", u':', u"+8", u'+', u"0.125"},
    {"whole result has no point", u"+2.5", Times, u"+2", u'+', u"5"},
    {"root of zero", u"+0", u'\\', u"+2", u'+', u"0"},
    {"exponent zero with base zero", u"+0", u'/', u"+0", u'+', u"1"},
    {"negative zero is plain zero", u"-2", Times, u"+0", u'+', u"0"},
    {"smallest plain", u"+1", u':', u"+10000", u'+', u"0.000"},
    {"mantissa without decimals keeps exponent", u"+3", u':', u"+200000", u'+', u"1.5E-5"},
    {"mantissa cut to three decimals", u"+123456789", Times, u"+1000000000", u'+', u"1.234E17"},
    {"negative exponent form", u"-2", u':', u"+3000000", u'-', u"6.666E-7"},
    {"exponent form is read back", u"+1.5E-5", Times, u"+2", u'+', u"3E-5"},
    {"large exponent form is read back", u"+1.234E17", u'-', u"+1.234E17", u'+', u"0"},
    {"sixteen digits round to fifteen", u"+1000000000000000", u'+', u"+1", u'+', u"1E15"},
    {"binary fraction sum", u"+0.1", u'+', u"+0.2", u'+', u"0.3"},
    {"beyond double range", u"+1E300", Times, u"+1E300", u'+', u"1E600"},
    {"huge whole exponent of one", u"+1", u'/', u"+3000000000", u'+', u"1"},
    {"huge exponent of zero", u"+0", u'/', u"+3000000000", u'+', u"0"},
    {"zero to a positive power that is not whole", u"+0", u'/', u"+0.5", u'+', u"0"},
    {"negative whole power", u"+10", u'/', u"-3", u'+', u"0.001"},
    {"largest value", u"+1.189E4932", Times, u"+1", u'+', u"1.189E4932"},
    {"small normal value", u"+1E-4931", u':', u"+2", u'+', u"5E-4932"},
    // Subnormal values are held by the extended format: written and read back, never written 0.
    {"below the normal range", u"+1E-4000", Times, u"+1E-932", u'+', u"1E-4932"},
    {"cut below the normal range", u"+3.36215E-4932", Times, u"+1", u'+', u"3.362E-4932"},
    {"smallest normal value", u"+0.5", u'/', u"+16382", u'+', u"3.362E-4932"},
    {"subnormal operand, with the few digits a subnormal value keeps", u"-1E-4946", Times, u"+2", u'-', u"1.999E-4946"},
    {"below the subnormal range writes zero", u"+1E-4940", Times, u"+1E-20", u'+', u"0"},
    {"negative tiny writes zero", u"-1E-4000", Times, u"+1E-4000", u'+', u"0"},
};

// Every case goes through both the engine's Operate and reference::Operate. Both are held to the
// same expected sign and number, so each is checked against the table rather than only against the
// other. The sign characters are wrapped in one-character strings and passed through Utf8, so a
// mismatch prints readable text instead of a char16_t code.
void ExpectSteps(const StepCase* begin, const StepCase* end) {
  for (const StepCase* c = begin; c != end; ++c) {
    // Many cases run in one test, so the case name is attached to any failure the loop reports.
    SCOPED_TRACE(c->name);
    const OperationResult result = Operate(c->operation, c->first, c->second);
    EXPECT_EQ(Utf8(std::u16string(1, result.Sign)), Utf8(std::u16string(1, c->sign)));
    EXPECT_EQ(Utf8(result.Number), Utf8(c->number));
    const OperationResult reference = reference::Operate(c->operation, c->first, c->second);
    EXPECT_EQ(Utf8(std::u16string(1, reference.Sign)), Utf8(std::u16string(1, c->sign)));
    EXPECT_EQ(Utf8(reference.Number), Utf8(c->number));
  }
}

// As a worked example, "root of half index" takes 27 to the 1/0.5 = 2nd power and gets 729.
// "negative base whole power" gives -512, split into sign '-' and number "512".
TEST(Operate, SingleSteps) { ExpectSteps(std::begin(kSingleSteps), std::end(kSingleSteps)); }

TEST(Operate, EdgeSteps) { ExpectSteps(std::begin(kEdgeSteps), std::end(kEdgeSteps)); }

// When the outcome holds a Rule, Operate must throw a Refusal with that rule. When it holds text,
// Operate must throw a Failure with exactly that text.
struct ErrorCase {
  const char* name;
  std::u16string_view first;
  char16_t operation;
  std::u16string_view second;
  std::variant<Rule, std::u16string> outcome;  // a refusal, or the text of the failure
};

// This is "+1" followed by 5000 zeros, far above the largest value in kEdgeSteps (1.189E4932).
// Reading the operand therefore fails with the not-a-valid-float text, before any operation is
// tried.
const std::u16string kFiveThousandDigits = u"+1" + std::u16string(5000, u'0');

// In the not-a-valid-float cases, the expected text shows the operand with each "." turned into
// ",", so "+1..2" is reported as "+1,,2". Operands are read in order: with "+x" and "+y", only
// "+x" is reported. The sign check comes before the index check, so -0.001 with root index 0 is
// refused as RootOfNegative, whereas +2 with root index 0 is a division by zero.
const ErrorCase kErrors[] = {
    {"divide by zero", u"+1", u':', u"+0", std::u16string(DivisionByZeroText)},
    {"zero to a negative whole power", u"+0", u'/', u"-1", std::u16string(DivisionByZeroText)},
    // 0 to any negative power is a division by zero, not only to a whole one (it once gave 0).
    {"zero to a negative power that is not whole", u"+0", u'/', u"-0.5", std::u16string(DivisionByZeroText)},
    {"root of zero with a negative index", u"+0", u'\\', u"-2", std::u16string(DivisionByZeroText)},
    {"root of index zero", u"+2", u'\\', u"+0", std::u16string(DivisionByZeroText)},
    {"zero by zero", u"+0", u':', u"+0", std::u16string(InvalidOperationText)},
    {"negative base, fraction exponent", u"-8", u'/', u"+0.5", std::u16string(InvalidOperationText)},
    {"negative base, huge whole exponent", u"-2", u'/', u"+3000000000", std::u16string(InvalidOperationText)},
    {"power beyond range", u"+10", u'/', u"+5000", std::u16string(OverflowText)},
    {"product beyond range", u"+1E4000", Times, u"+1E4000", std::u16string(OverflowText)},
    {"sum beyond range", u"+1.1E4932", u'+', u"+1.1E4932", std::u16string(OverflowText)},
    {"quotient beyond range", u"+1E4000", u':', u"+1E-4000", std::u16string(OverflowText)},
    {"negative power of a small base", u"+0.5", u'/', u"-20000", std::u16string(OverflowText)},
    {"huge exponent by logarithm", u"+2", u'/', u"+2147483648.5", std::u16string(OverflowText)},
    {"root of a negative", u"-8", u'\\', u"+3", Rule::RootOfNegative},
    {"root of a small negative before index zero", u"-0.001", u'\\', u"+0", Rule::RootOfNegative},
    {"two points", u"+1..2", u'+', u"+1", NotAValidFloatText(u"+1,,2")},
    {"letters", u"+1", u'+', u"+abc", NotAValidFloatText(u"+abc")},
    {"no digits before the point", u"+.5", u'+', u"+1", NotAValidFloatText(u"+,5")},
    {"no digits after the point", u"+5.", u'+', u"+1", NotAValidFloatText(u"+5,")},
    {"infinity text", u"+inf", u'+', u"+1", NotAValidFloatText(u"+inf")},
    {"empty exponent", u"+1E", u'+', u"+1", NotAValidFloatText(u"+1E")},
    {"empty", u"", u'+', u"+1", NotAValidFloatText(u"")},
    {"first operand is read first", u"+x", u'+', u"+y", NotAValidFloatText(u"+x")},
    {"number beyond range", kFiveThousandDigits, u'+', u"+1", NotAValidFloatText(kFiveThousandDigits)},
    {"number below range", u"+1E-5000", u'+', u"+1", NotAValidFloatText(u"+1E-5000")},
};

// If Operate returns at all, that is a failure. ASSERT_TRUE returns from the whole test, so an
// error of the wrong kind leaves the remaining cases unchecked.
TEST(Operate, Errors) {
  for (const ErrorCase& c : kErrors) {
    SCOPED_TRACE(c.name);
    try {
      const OperationResult result = Operate(c.operation, c.first, c.second);
      ADD_FAILURE() << "no error; got " << Utf8(std::u16string(1, result.Sign) + result.Number);
    } catch (const Refusal& refusal) {
      ASSERT_TRUE(std::holds_alternative<Rule>(c.outcome)) << "refused: " << Utf8(refusal.Message());
      EXPECT_EQ(refusal.rule, std::get<Rule>(c.outcome));
    } catch (const Failure& failure) {
      ASSERT_TRUE(std::holds_alternative<std::u16string>(c.outcome)) << "failed: " << Utf8(failure.Text);
      EXPECT_EQ(Utf8(failure.Text), Utf8(std::get<std::u16string>(c.outcome)));
    }
  }
}

// Under a locale that writes decimals with ",", every result stays the same.
TEST(Operate, ResultsDoNotFollowTheLocale) {
  // setlocale returns null when the locale is not installed, and the test is then skipped instead
  // of failed.
  if (std::setlocale(LC_ALL, "nb_NO.UTF-8") == nullptr) {
    GTEST_SKIP() << "the nb_NO.UTF-8 locale is not installed (tools/setup.sh generates it)";
  }
  // Both the C locale and the C++ global locale are switched. Whichever of the two the reading and
  // writing of numbers goes through then sees "," as the decimal point.
  const std::locale previous = std::locale::global(std::locale("nb_NO.UTF-8"));
  // This confirms that the switch took effect; without a "," decimal point the steps below would
  // prove nothing about locale independence.
  EXPECT_STREQ(std::localeconv()->decimal_point, ",");
  ExpectSteps(std::begin(kSingleSteps), std::end(kSingleSteps));
  ExpectSteps(std::begin(kEdgeSteps), std::end(kEdgeSteps));
  // ExpectSteps only uses EXPECT, so these restoring lines are always reached. They put the C++
  // global locale back and set the C locale to "C", so later tests in the process run without the
  // "," decimal point.
  std::locale::global(previous);
  std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace sorn
