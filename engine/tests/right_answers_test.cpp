// Only right answers: the outcomes of the layers that once formed a wrong x, beside the neighbours that keep
// theirs, and the property that every reported x, put back into its equation, satisfies it.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "arithmetic.h"
#include "chars.h"
#include "equation_generator.h"
#include "input_rules.h"
#include "messages.h"
#include "normal_form.h"
#include "signed_groups.h"
#include "sorn/solve.h"
#include "test_text.h"

namespace sorn {
namespace {

std::u16string LineAfter(const std::vector<std::u16string>& lines, std::u16string_view heading) {
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i] == heading) return lines[i + 1];
  }
  return u"(no " + std::u16string(heading) + u")";
}

struct OutcomeCase {
  const char* name;
  std::u16string_view equation;
  OutcomeKind kind;
  std::u16string_view text;  // Reported: the result line under "Utfall:"; otherwise the outcome's text
};

const std::u16string_view kDivisionByZero = DivisionByZeroText;
const std::u16string_view kInvalid = InvalidOperationText;
const std::u16string_view kRootOfNegative = MessageOf(Rule::RootOfNegative);

const OutcomeCase kOutcomes[] = {
    // A root of an odd whole index takes a negative number: the result is right.
    {"odd index", u"x\\3=-2", OutcomeKind::Reported, u"x=-8"},
    {"index one", u"x\\1=-72", OutcomeKind::Reported, u"x=-72"},
    {"odd index, x on the right", u"-2=x\\7", OutcomeKind::Reported, u"x=-128"},
    {"odd index worked out", u"x\\(1+2)=-2", OutcomeKind::Reported, u"x=-8"},
    // An even whole index never gives a negative number: still refused.
    {"even index", u"x\\2=-3", OutcomeKind::Refused, kRootOfNegative},
    {"negative even index", u"x\\-2=-3", OutcomeKind::Refused, kRootOfNegative},
    {"even index worked out", u"x\\(1+1)=-3", OutcomeKind::Refused, kRootOfNegative},
    // An index that is not whole: the negative base of the power ends the calculation.
    {"index not whole", u"x\\0.2=-1", OutcomeKind::Failed, kInvalid},
    {"index two and a half", u"x\\2.5=-3", OutcomeKind::Failed, kInvalid},
    // "-0" is zero, not negative.
    {"minus zero under an even root", u"x\\4=-0", OutcomeKind::Reported, u"x=0"},
    {"minus zero worked out", u"x\\2=-(0.0001\u00B71)", OutcomeKind::Reported, u"x=0"},
    // Zeros that once formed a wrong x end as the division by zero itself ends.
    {"root of index zero", u"x\\0=5", OutcomeKind::Failed, kDivisionByZero},
    {"root of index zero, negative side", u"x\\0=-5", OutcomeKind::Failed, kDivisionByZero},
    {"second root index zero", u"x\\2\\0=5", OutcomeKind::Failed, kDivisionByZero},
    {"divisor zero", u"x:0=5", OutcomeKind::Failed, kDivisionByZero},
    {"divisor works out zero", u"x:(2-2)=5", OutcomeKind::Failed, kDivisionByZero},
    {"later divisor zero", u"x:2:0=5", OutcomeKind::Failed, kDivisionByZero},
    {"divisor zero after x in the middle", u"6:x:0=5", OutcomeKind::Failed, kDivisionByZero},
    {"dividend zero", u"0:x=5", OutcomeKind::Failed, kDivisionByZero},
    {"dividend works out zero", u"(3-3):x=5", OutcomeKind::Failed, kDivisionByZero},
    {"zero to a negative power, x alone", u"x=0\\-2", OutcomeKind::Failed, kDivisionByZero},
    {"zero to a negative power, formed", u"x/-2=0", OutcomeKind::Failed, kDivisionByZero},
    {"zero to a negative power under a sign", u"(-x)/-(1:3)=0", OutcomeKind::Failed, kDivisionByZero},
    // A sign run that reduces onto zero leaves "0".
    {"minus x is zero", u"-x=0", OutcomeKind::Reported, u"x=0"},
    {"minus a difference of zero", u"x=-(5-5)", OutcomeKind::Reported, u"x=0"},
    {"zero on the left", u"0=-x", OutcomeKind::Reported, u"x=0"},
    // Neighbours that keep their outcome.
    {"square root", u"x\\2=3", OutcomeKind::Reported, u"x=9"},
    {"cube root", u"x\\3=8", OutcomeKind::Reported, u"x=512"},
    {"zero squared", u"x=0/2", OutcomeKind::Reported, u"x=0"},
    {"zero to a whole negative power", u"x=0/-2", OutcomeKind::Failed, kDivisionByZero},
    {"quotient", u"x:4=2", OutcomeKind::Reported, u"x=8"},
    {"zero by zero", u"0:x=0", OutcomeKind::Failed, kInvalid},
    {"zero divided by x is zero only for a zero side", u"x:5=0", OutcomeKind::Reported, u"x=0"},
    {"minus zero as typed", u"x=-0", OutcomeKind::Reported, u"x=-0"},
    {"root under a minus keeps its guard", u"-(x\\2)=3", OutcomeKind::Refused, kRootOfNegative},
};

TEST(RightAnswers, MendedOutcomesAndTheirNeighbours) {
  for (const OutcomeCase& c : kOutcomes) {
    SCOPED_TRACE(c.name);
    const SolveOutcome outcome = Solve({std::u16string(c.equation), false});
    ASSERT_EQ(outcome.Kind, c.kind) << Utf8(outcome.Text);
    if (c.kind == OutcomeKind::Reported) {
      EXPECT_EQ(Utf8(LineAfter(outcome.ReportLines, u"Utfall:")), Utf8(c.text));
    } else {
      EXPECT_EQ(Utf8(outcome.Text), Utf8(c.text));
    }
  }
}

// ---- The property: put back, every reported x satisfies its equation.

// A value worked out without cuts, and a bound on how far the cuts of the calculation steps can move it.
struct Bounded {
  long double Value = 0;
  long double Cut = 0;
  long double Scale = 0;  // the largest size of the value and every value it was worked out from
};

// How far the three-decimal cut can move a result: less than one unit of its last kept decimal, 0.001 in plain
// notation and a thousandth of the value in exponent notation (results from 1E15 up or below 0.0001 in size).
long double CutOf(long double value) {
  const long double size = std::fabs(value);
  return size >= 1e15L || (size < 1e-4L && size != 0) ? size * 1e-3L : 1e-3L;
}

// The operation as the equation means it. A root of a negative number by an odd whole index is the negative of
// the root of its size (the system refuses to take it, but x\3=-2 means x = -8).
long double Exact(char16_t operation, long double a, long double b) {
  if (operation == u'\\' && a < 0 && b == std::trunc(b) && std::fmod(b, 2.0L) != 0) {
    return -ComputeValue(u'\\', -a, b);
  }
  return ComputeValue(operation, a, b);
}

// How far the operation's result can move when its operands move by up to a.Cut and b.Cut: the largest move
// at the corners of that range (each operation is monotone in each operand where it is defined); infinite when
// a corner cannot be worked out (the cuts may have moved an operand across a zero).
long double Propagated(char16_t operation, const Bounded& a, const Bounded& b, long double result) {
  // Across a zero a quotient, a power or a root is not monotone (or not defined): no bound.
  const bool aCrossesZero = a.Cut != 0 && std::fabs(a.Value) <= a.Cut;
  const bool bCrossesZero = b.Cut != 0 && std::fabs(b.Value) <= b.Cut;
  if ((operation == u':' && bCrossesZero) ||
      ((operation == u'/' || operation == u'\\') && (aCrossesZero || bCrossesZero))) {
    return INFINITY;
  }
  long double largest = 0;
  for (const long double da : {-a.Cut, a.Cut}) {
    for (const long double db : {-b.Cut, b.Cut}) {
      try {
        largest = std::max(largest, std::fabs(Exact(operation, a.Value + da, b.Value + db) - result));
      } catch (const Failure&) {
        return INFINITY;
      } catch (const Refusal&) {
        return INFINITY;
      }
    }
  }
  return largest;
}

// How far one step can move its result: the three-decimal cut, or the rounding of the extended format (generously,
// a hundred units of its last place).
enum class StepError { None, Cut, Rounding };

long double StepErrorOf(StepError error, long double result) {
  switch (error) {
    case StepError::Cut:
      return CutOf(result);
    case StepError::Rounding:
      return std::fabs(result) * 1e-17L;
    case StepError::None:
      break;
  }
  return 0;
}

// Evaluates the signed group at `at` of a text in the normal-form notation, with x standing for `x`, carrying
// along the bound of how far the steps' errors can move each value.
Bounded Evaluate(std::u16string_view text, std::size_t& at, const Bounded& x, StepError error) {
  const std::size_t signs = at;
  while (IsSign(text[at])) ++at;
  const bool minus = ReduceSigns(text.substr(signs, at - signs)) == u'-';
  ++at;  // "("
  Bounded value;
  if (text[at] == u'x') {
    value = x;
    at += 2;
  } else if (!IsSign(text[at])) {
    const std::size_t close = text.find(u')', at);
    value.Value = ValueOf(u"+" + std::u16string(text.substr(at, close - at)));
    at = close + 1;
  } else {
    value = Evaluate(text, at, x, error);
    while (text[at] != u')') {
      const char16_t operation = text[at++];
      const Bounded right = Evaluate(text, at, x, error);
      const long double result = Exact(operation, value.Value, right.Value);
      value.Cut =
          error == StepError::None ? 0 : Propagated(operation, value, right, result) + StepErrorOf(error, result);
      // A product, quotient, power or root of numbers that are not 0 that comes out 0 lies below the extended
      // range: the value is not held, so no bound is either.
      const bool underflow = result == 0 && value.Value != 0 && operation != u'+' && operation != u'-' &&
                             (operation != MiddleDot || right.Value != 0);
      if (underflow && error != StepError::None) value.Cut = INFINITY;
      value.Value = result;
      value.Scale = std::max({value.Scale, right.Scale, std::fabs(result)});
    }
    ++at;
  }
  if (minus) value.Value = -value.Value;
  value.Scale = std::max(value.Scale, std::fabs(value.Value));
  return value;
}

Bounded EvaluateSide(std::u16string_view side, const Bounded& x, StepError error) {
  std::size_t at = 0;
  return Evaluate(side, at, x, error);
}

// Whether two sides agree to a relative `tolerance` of the largest value either was worked out from: where large
// terms cancel, the rounding of the large terms is what remains.
bool Near(const Bounded& a, const Bounded& b, long double tolerance) {
  return std::fabs(a.Value - b.Value) <= 2 * (a.Cut + b.Cut) + tolerance * std::max({1.0L, a.Scale, b.Scale});
}

// Every reported x of generated equations, checked twice:
// - the final forming equation's number side worked out without cuts gives x0, and x0 put back satisfies the
//   equation within twice the bound that the rounding of the extended format explains (carried from each step to
//   the sides as the cuts are below), plus a relative 1e-9 of the largest value met on the way; a wrongly formed
//   x misses by far more;
// - the reported x lies within twice the bound of what the cuts of its calculation steps can move x0 (each step's
//   cut is less than one unit of its last kept decimal; the bound carries each step's range to its result),
//   plus the same 1e-9.
// The value the steps show without the cuts agrees with x0.
// Cases that the extended range cannot work out without cuts (overflow, or a result that only the cuts keep in
// range) are skipped; they are counted so that the test cannot pass by skipping everything.
TEST(RightAnswers, EveryReportedXSatisfiesItsEquation) {
  testing_support::EquationGenerator generator(0x0A11D00Du);
  int reported = 0, checked = 0;
  for (int k = 0; k < 6000; ++k) {
    const std::u16string typed = generator.Next(3, 3);
    const SolveOutcome outcome = Solve({typed, true});
    if (outcome.Kind != OutcomeKind::Reported) continue;
    ++reported;
    SCOPED_TRACE(Utf8(typed));
    const std::u16string normalForm = MakeNormalForm(RemoveBlanks(typed));
    std::u16string finalEquation;
    for (std::size_t i = 0; i < outcome.ReportLines.size() && outcome.ReportLines[i] != u"Rekning:"; ++i) {
      if (!outcome.ReportLines[i].empty()) finalEquation = outcome.ReportLines[i];
    }
    const std::u16string utfall = LineAfter(outcome.ReportLines, u"Utfall:");
    const long double reportedX = EvaluateSide(utfall.substr(5), {}, StepError::None).Value;
    std::optional<Bounded> x0;
    std::optional<Bounded> left, right;
    try {
      x0 = EvaluateSide(finalEquation.substr(5), {}, StepError::Cut);
      Bounded rounded = EvaluateSide(finalEquation.substr(5), {}, StepError::Rounding);
      rounded.Scale = 0;
      const std::size_t equals = normalForm.find(u'=');
      left = EvaluateSide(normalForm.substr(0, equals), rounded, StepError::Rounding);
      right = EvaluateSide(normalForm.substr(equals + 1), rounded, StepError::Rounding);
    } catch (const Failure&) {
      continue;
    } catch (const Refusal&) {
      continue;
    }
    if (!std::isfinite(x0->Cut) || !std::isfinite(x0->Value) || !std::isfinite(left->Cut + right->Cut)) continue;
    ++checked;
    EXPECT_TRUE(Near(*left, *right, 1e-9L))
        << "x0 = " << static_cast<double>(x0->Value) << " gives " << static_cast<double>(left->Value) << " and "
        << static_cast<double>(right->Value) << "; final equation " << Utf8(finalEquation);
    EXPECT_LE(std::fabs(reportedX - x0->Value), 2 * x0->Cut + 1e-9L * std::max(1.0L, std::fabs(x0->Value)))
        << "reported " << Utf8(utfall) << ", uncut " << static_cast<double>(x0->Value);
    // The steps' own uncut value, where they show one, is x0 to its 15 digits.
    SolveRequest withSteps{typed, true};
    withSteps.Steps = true;
    const UncutNote note = Solve(withSteps).Steps.Utfall.Uncut;
    if (!note.Value.empty()) {
      EXPECT_LE(std::fabs(ValueOf(note.Value) - x0->Value), 1e-14L * std::fabs(x0->Value))
          << "uncut " << Utf8(note.Value) << ", x0 " << static_cast<double>(x0->Value);
    }
  }
  EXPECT_GT(reported, 1000);
  EXPECT_GT(checked, reported * 9 / 10);
}

}  // namespace
}  // namespace sorn
