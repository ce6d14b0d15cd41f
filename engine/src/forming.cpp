// The forming steps. Each pass peels the outermost layer of the x side: the operands that do not hold x move to
// the number side with the inverse operation, then the sign runs are tidied one pair per step. Step numbers below
// are those of forming in docs/design.md.
//
// An operand is the whole run of sign characters directly before its "(" together with its group, and its
// operation is the character directly before that run: a sign the user wrote in front of a parenthesised signed
// term (x=-(-5)+1 gives +(x)=+(--(5)++(1))) moves with its operand and is reduced by the tidying steps.
//
// Quotient, power and root layers of three or more operands, and power and root layers under a minus, are formed
// as docs/design.md (Choices) says: so that the equation stays equivalent, evaluating every layer from the left as
// the calculation steps do:
// - a quotient layer of three or more operands: x first, a:b:c… = N gives x = N·a·b…; x later,
//   a:b:x:c… = N gives x = (a:b):(N·c…);
// - a power layer of three or more operands, x first: x/a/b = N gives x = (N\b)\a;
// - a root layer of three or more operands, x first: x\a\b = N gives x = ((N\1)/b)/a;
// - a power layer under a minus sign: -(x/a) = N gives x = (-N)\a, so that a negative -N ends the run with the
//   root-of-a-negative message;
// - a root layer under a minus sign: -(x\a) = N gives x = ((-N)\1)/a.
// A root of an even index is never negative, so where the root layers above meet a number side of the wrong sign
// the equation has no solution; the root of index 1, (M)\1 = M, ends such a run with the root-of-a-negative
// message instead of forming a wrong x. The plain two-operand root layer x\a = N keeps its one step,
// +(x)=+(N/a); a number side that works out negative ends the run with the same message when the index works
// out an even whole number (x\2=-3 would give x = 9), and forms as usual for an odd one (x\3=-2 gives x = -8)
// or one that is not whole (the calculation then ends with the invalid operation of a negative base).
// A layer that would form a wrong x through a zero ends the run as the division by zero itself ends: a root
// index that works out 0 (x\0=5), a divisor after x that works out 0 (x:0=5), and a dividend before x that works
// out 0 under a number side that does not (0:x=5). See "Mended faults" in docs/design.md.
#include "forming.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <vector>

#include "arithmetic.h"
#include "calculation.h"
#include "chars.h"
#include "messages.h"
#include "signed_groups.h"
#include "step_recorder.h"
#include "text_lists.h"

namespace sorn {

namespace {

enum class LayerKind { Sum, Product, Quotient, Power, Root };

LayerKind KindOf(const std::vector<Operand>& operands) {
  const auto all = [&](std::u16string_view set) {
    for (std::size_t i = 1; i < operands.size(); ++i) {
      if (!IsIn(set, operands[i].Operation)) return false;
    }
    return true;
  };
  if (all(u"+-")) return LayerKind::Sum;
  if (all(u"\u00B7")) return LayerKind::Product;
  if (all(u":")) return LayerKind::Quotient;
  if (all(u"/")) return LayerKind::Power;
  if (all(u"\\")) return LayerKind::Root;
  throw std::logic_error("a layer mixes operations");
}

// A signed group whose group holds two or more operands joined only by operations of `set`.
bool IsJoinedBy(std::u16string_view signedGroup, std::u16string_view set) {
  const std::vector<Operand> operands = OperandsOf(SplitSignedGroup(signedGroup).Group);
  if (operands.size() < 2) return false;
  for (std::size_t i = 1; i < operands.size(); ++i) {
    if (!IsIn(set, operands[i].Operation)) return false;
  }
  return true;
}

bool IsSum(std::u16string_view signedGroup) { return IsJoinedBy(signedGroup, u"+-"); }
bool IsProduct(std::u16string_view signedGroup) { return IsJoinedBy(signedGroup, u"\u00B7"); }

std::u16string Wrap(std::u16string_view first, char16_t operation, std::u16string_view second) {
  std::u16string text = u"+(";
  text += first;
  text += operation;
  text += second;
  text += u')';
  return text;
}

// The operand texts joined by one operation, as one signed group, or the operand itself when there is one.
std::u16string Joined(const std::vector<std::u16string_view>& operands, char16_t operation) {
  if (operands.size() == 1) return std::u16string(operands.front());
  std::u16string text = u"+(";
  for (std::size_t i = 0; i < operands.size(); ++i) {
    if (i > 0) text += operation;
    text += operands[i];
  }
  text += u')';
  return text;
}

// N multiplied by the factors, left to right: inside N when N is a product, otherwise in a new group.
std::u16string TimesFactors(std::u16string_view n, const std::vector<std::u16string_view>& factors) {
  if (factors.empty()) return std::u16string(n);
  std::u16string text;
  if (IsProduct(n)) {
    text = n.substr(0, n.size() - 1);
  } else {
    text = u"+(";
    text += n;
  }
  for (const std::u16string_view factor : factors) {
    text += MiddleDot;
    text += factor;
  }
  text += u')';
  return text;
}

// The value that the calculation steps work out for a signed group (after their cuts), or nothing when they end
// with an error or a refusal: such an outcome is left to the calculation steps, which meet it in their own order.
std::optional<long double> WorkedOut(std::u16string_view signedGroup, FormingList& list) {
  try {
    const SignedGroup split = SplitSignedGroup(signedGroup);
    if (split.Group.find(u'(', 1) == std::u16string_view::npos) {
      // A signed number: read as the calculation reads it.
      std::u16string number(1, ReduceSigns(split.Signs));
      number += split.Group.substr(1, split.Group.size() - 2);
      return ValueOf(number);
    }
    std::u16string equation = u"+(x)=";
    equation += signedGroup;
    const Calculation value = list.Calculate(equation);
    // UtfallText is +(x)= and one signed number.
    std::u16string number = value.UtfallText.substr(5, 1);
    number += std::u16string_view(value.UtfallText).substr(7, value.UtfallText.size() - 8);
    return ValueOf(number);
  } catch (const Refusal&) {
  } catch (const Failure&) {
  }
  return std::nullopt;
}

bool WorksOutZero(std::u16string_view signedGroup, FormingList& list) {
  const std::optional<long double> value = WorkedOut(signedGroup, list);
  return value && *value == 0;
}

[[noreturn]] void FailDivisionByZero() { throw Failure{std::u16string(DivisionByZeroText)}; }

// Whether a root of this index takes no negative number: an even whole index (0 is refused on its own).
bool IsEvenWhole(long double index) { return index == std::trunc(index) && std::fmod(index, 2.0L) == 0; }

struct Formed {
  std::u16string XTerm;
  std::u16string NumberSide;
  StepNote Note;  // what the step did: the kind of layer undone and the operands moved
};

// Forming, step 3 in docs/design.md, for an x side S + X whose X holds operands.
Formed FormLayer(std::u16string_view s, std::u16string_view x, std::u16string_view n, FormingList& list, bool noting) {
  const std::vector<Operand> operands = OperandsOf(x);
  std::size_t xAt = operands.size();
  for (std::size_t i = 0; i < operands.size(); ++i) {
    if (operands[i].Text(x).find(u'x') != std::u16string_view::npos) xAt = i;
  }
  if (xAt == operands.size()) throw std::logic_error("the x side holds no x");
  const std::u16string_view xOperand = operands[xAt].Text(x);
  // The other operands before and after the x operand, for the kinds that need them.
  const auto others = [&](std::size_t from, std::size_t to) {
    std::vector<std::u16string_view> texts;
    for (std::size_t i = from; i < to; ++i) {
      if (i != xAt) texts.push_back(operands[i].Text(x));
    }
    return texts;
  };
  const bool minus = ReduceSigns(s) == u'-';

  Formed formed;
  switch (KindOf(operands)) {
    case LayerKind::Sum: {
      formed.XTerm = xAt == 0 ? u'+' : operands[xAt].Operation;
      formed.XTerm += s;
      formed.XTerm += xOperand;
      const bool sum = IsSum(n);
      const std::u16string_view nSign = SplitSignedGroup(n).Signs;
      std::u16string moved;
      formed.Note.Kind = StepKind::Sum;
      for (std::size_t i = 0; i < operands.size(); ++i) {
        if (i == xAt) continue;
        const char16_t operation = i == 0 ? u'+' : operands[i].Operation;
        if (noting) formed.Note.Operands.push_back(operation + std::u16string(operands[i].Text(x)));
        moved += operation == u'+' ? u'-' : u'+';
        moved += s;
        if (sum) moved += nSign;
        moved += operands[i].Text(x);
      }
      if (sum) {
        formed.NumberSide = n.substr(0, n.size() - 1);
        formed.NumberSide += moved;
        formed.NumberSide += u')';
      } else {
        formed.NumberSide = u"+(";
        formed.NumberSide += n;
        formed.NumberSide += moved;
        formed.NumberSide += u')';
      }
      break;
    }
    case LayerKind::Product: {
      formed.Note.Kind = StepKind::Product;
      if (noting) {
        for (const std::u16string_view factor : others(0, operands.size())) {
          formed.Note.Operands.push_back(MiddleDot + std::u16string(factor));
        }
      }
      formed.XTerm = std::u16string(s) + std::u16string(xOperand);
      formed.NumberSide = Wrap(n, u':', Joined(others(0, operands.size()), MiddleDot));
      break;
    }
    case LayerKind::Quotient: {
      // x in the dividend of a divisor that works out 0, or x as the divisor of a dividend that works out 0 under
      // a number side that does not, has no x: the run ends as that division ends.
      for (std::size_t i = xAt + 1; i < operands.size(); ++i) {
        if (WorksOutZero(operands[i].Text(x), list)) FailDivisionByZero();
      }
      if (xAt > 0 && WorksOutZero(Joined(others(0, xAt), u':'), list)) {
        const std::optional<long double> number = WorkedOut(n, list);
        if (number && *number != 0) FailDivisionByZero();
      }
      formed.XTerm = std::u16string(s) + std::u16string(xOperand);
      formed.Note.Kind = xAt == 0 ? StepKind::Quotient : StepKind::Divisor;
      if (noting) {
        if (xAt > 0) formed.Note.Operands.push_back(Joined(others(0, xAt), u':'));
        for (const std::u16string_view divisor : others(xAt + 1, operands.size())) {
          formed.Note.Operands.push_back(u':' + std::u16string(divisor));
        }
      }
      const std::u16string times = TimesFactors(n, others(xAt + 1, operands.size()));
      formed.NumberSide = xAt == 0 ? times : Wrap(Joined(others(0, xAt), u':'), u':', times);
      break;
    }
    case LayerKind::Power:
    case LayerKind::Root: {
      const bool power = KindOf(operands) == LayerKind::Power;
      if (xAt != 0) throw Refusal{power ? Rule::UnknownAsExponent : Rule::UnknownAsRootIndex};
      formed.XTerm = u'+';
      formed.XTerm += xOperand;
      const std::vector<std::u16string_view> after = others(1, operands.size());
      formed.Note.Kind = power ? StepKind::Power : StepKind::Root;
      if (noting) {
        for (const std::u16string_view operand : after) {
          formed.Note.Operands.push_back((power ? u'/' : u'\\') + std::u16string(operand));
        }
      }
      // A root layer of three or more operands, or under a minus, guards the sign of what its root must equal.
      const bool guarded = !power && (minus || after.size() > 1);
      if (!power) {
        // A root of index 0 is a division by zero (1 ÷ 0), whatever the number side.
        for (const std::u16string_view index : after) {
          if (WorksOutZero(index, list)) FailDivisionByZero();
        }
        // Only a root of an even index is never negative: x\2 = -3 has no x, x\3 = -2 has x = -8.
        if (!guarded) {
          const std::optional<long double> number = WorkedOut(n, list);
          if (number && *number < 0) {
            const std::optional<long double> index = WorkedOut(after.front(), list);
            if (index && IsEvenWhole(*index)) throw Refusal{Rule::RootOfNegative};
          }
        }
      }
      // M, then each operand from the last to the first wrapped around it with the inverse operation:
      // +(+(M inverse a_k) inverse a_k-1)... written out in one pass.
      const char16_t inverse = power ? u'\\' : u'/';
      std::u16string& m = formed.NumberSide;
      for (std::size_t k = 0; k < after.size() + (guarded ? 1U : 0U); ++k) m += u"+(";
      if (minus) m += u'-';
      m += n;
      if (guarded) m += u"\\+(1))";
      for (auto it = after.rbegin(); it != after.rend(); ++it) {
        m += inverse;
        m += *it;
        m += u')';
      }
      break;
    }
  }
  return formed;
}

// Keeps the equation being written and counts the items; the list itself is kept by a FormingList.
class Steps {
 public:
  Steps(std::u16string_view normalForm, FormingList& list)
      : equation_(normalForm), list_(list), noting_(list.Noting()) {
    list_.Start(equation_, StepNote{StepKind::FirstLine, {}, 0, {}});
  }

  std::u16string& Equation() { return equation_; }
  bool Noting() const { return noting_; }

  // What the next item appended does; kept only when the steps are noted.
  void Next(StepKind kind) {
    if (noting_) next_ = StepNote{kind, {}, 0, {}};
  }
  void Next(StepNote&& note) {
    if (noting_) next_ = std::move(note);
  }

  // Step 5: appended unless the list already contains it. `previous` is the equation before this one.
  void WriteUnlessContained(std::u16string_view previous) {
    if (!list_.Contains(equation_, previous)) Append();
  }

  void Append() {
    list_.Append(equation_, std::move(next_));
    ++count_;
  }

  // Step 4: the one equation that replaces the whole list.
  void ReplaceAll(std::u16string equation, StepKind kind) {
    equation_ = std::move(equation);
    list_.Start(equation_, StepNote{kind, {}, 0, {}});
    count_ = 0;
  }

  // Replaces the two sign characters at 0-based position i by the sign pair rule and appends the result.
  void PairAt(std::size_t i) {
    const char16_t sign = SignPairAt(equation_, i);
    if (noting_) {
      next_ = StepNote{StepKind::SignRemoval,
                       {std::u16string(1, equation_[i]), std::u16string(1, equation_[i + 1])},
                       0,
                       std::u16string(1, sign)};
    }
    equation_.replace(i, 2, 1, sign);
    Append();
  }

  Forming Finish() {
    list_.Finish();
    return {count_, std::move(equation_)};
  }

 private:
  std::u16string equation_;
  FormingList& list_;
  bool noting_;
  StepNote next_;  // the note of the next item, when the steps are noted
  std::size_t count_ = 0;
};

// Steps 6 to 8.
void Tidy(Steps& steps) {
  std::u16string& eq = steps.Equation();
  // Step 6: leading signs.
  while (eq.size() >= 2 && IsSign(eq[0]) && IsSign(eq[1])) steps.PairAt(0);
  // Step 7: inner sign runs, from position 5 (1-based) on; the same "(" is examined again after each step.
  for (long long p = 5; p <= static_cast<long long>(eq.size()); ++p) {
    while (At(eq, p) == u'(' && IsSign(At(eq, p - 1)) && IsSign(At(eq, p - 2)) && At(eq, p - 3) != u')') {
      steps.PairAt(static_cast<std::size_t>(p - 3));
      --p;
    }
  }
  // Step 8: minus x.
  if (eq.starts_with(u"-(x)")) {
    eq[0] = u'+';
    const std::size_t equals = eq.find(u'=');
    eq.insert(equals + 1, 1, u'-');
    steps.Next(StepKind::MinusMoved);
    steps.Append();
    steps.PairAt(equals + 1);
  }
}

// The distance from the one "x" of an equation to its one "=" when the "x" stands before it; npos otherwise.
[[maybe_unused]] std::size_t XTail(std::u16string_view equation) {
  const std::size_t x = equation.find(u'x');
  const std::size_t equals = equation.find(u'=');
  return x < equals ? equals - x : std::u16string_view::npos;
}

// The list of FormSteps: each item goes to the sink as it is written, but the first, which waits because step 4
// may replace it.
//
// Step 5 without the list text. Every normal form of a checked equation has one "=" and one "x" and no "#", and so
// has every item. Such an equation can only lie inside an item with its "=" on the item's "=", and so its "x" on
// the item's "x": the two "x" stand at the same distance before the "=" (an item whose "x" stands after its "="
// cannot hold it). Each pass writes the x term of an operand inside the x group it starts from, which is shorter
// behind its "x" by at least that group's ")"; step 4 writes the equation it starts from again, when "x" stands
// first; steps 6 to 8 delete characters or insert behind the "=". So the distances never grow from item to item,
// and the equation of step 5 is either the one the pass started from (the last item) or has "x" closer to "=" than
// every item before it: the list contains it exactly when it is that equation. Any other text (FormSteps accepts
// any normal form) is searched for in the list text, which the list then keeps.
class StreamedList final : public FormingList {
 public:
  StreamedList(std::u16string_view normalForm, ItemSink& sink, StepRecorder* recorder)
      : sink_(sink), recorder_(recorder) {
    std::size_t equals = 0;
    std::size_t xs = 0;
    std::size_t hashes = 0;
    for (const char16_t c : normalForm) {
      equals += c == u'=' ? 1U : 0U;
      xs += c == u'x' ? 1U : 0U;
      hashes += c == u'#' ? 1U : 0U;
    }
    keepText_ = equals != 1 || xs != 1 || hashes != 0;
  }

  void Start(std::u16string_view equation, StepNote&& note) override {
    assert(!handedOver_);  // step 4 comes only in the first pass, before any step is written
    first_.assign(equation);
    firstNote_ = std::move(note);
    waiting_ = true;
    if (keepText_) {
      text_.assign(equation);
      text_ += u'#';
    }
#ifndef NDEBUG
    smallestTail_ = XTail(equation);
#endif
  }

  void Append(std::u16string_view equation, StepNote&& note) override {
    HandFirst();
    if (recorder_ != nullptr) recorder_->Note(std::move(note));
    sink_.Add(equation);
    handedOver_ = true;
    if (keepText_) {
      text_ += equation;
      text_ += u'#';
    }
#ifndef NDEBUG
    smallestTail_ = std::min(smallestTail_, XTail(equation));
#endif
  }

  bool Contains(std::u16string_view equation, std::u16string_view previous) override {
    if (keepText_) return text_.find(equation) != std::u16string::npos;
    assert(equation == previous || XTail(equation) < smallestTail_);
    return equation == previous;
  }

  Calculation Calculate(std::u16string_view finalEquation) override {
    NoSink lines;
    return CalculateSteps(finalEquation, lines);
  }

  void Finish() override { HandFirst(); }

  bool Noting() const override { return recorder_ != nullptr; }

 private:
  void HandFirst() {
    if (!waiting_) return;
    waiting_ = false;
    if (recorder_ != nullptr) recorder_->Note(std::move(firstNote_));
    sink_.Add(first_);
  }

  ItemSink& sink_;
  StepRecorder* recorder_;
  StepNote firstNote_;
  bool keepText_ = false;  // the items are kept as a list text, each followed by "#"
  std::u16string text_;
  std::u16string first_;
  bool waiting_ = false;
  bool handedOver_ = false;
#ifndef NDEBUG
  std::size_t smallestTail_ = std::u16string_view::npos;
#endif
};

}  // namespace

Forming FormStepsWith(std::u16string_view normalForm, FormingList& list) {
  Steps steps(normalForm, list);
  std::u16string current;  // the equation the pass starts from; the buffer serves every pass
  for (;;) {
    // Step 2: split.
    current = steps.Equation();
    const std::size_t equals = current.find(u'=');
    if (equals == std::u16string::npos || current.find(u'x') == std::u16string::npos) {
      throw std::logic_error("not an equation in x");
    }
    const std::u16string_view left = std::u16string_view(current).substr(0, equals);
    const std::u16string_view right = std::u16string_view(current).substr(equals + 1);
    const bool xLeft = left.find(u'x') != std::u16string_view::npos;
    const std::u16string_view xSide = xLeft ? left : right;
    const std::u16string_view numberSide = xLeft ? right : left;
    const SignedGroup split = SplitSignedGroup(xSide);
    const std::u16string_view s = split.Signs;
    const std::u16string_view x = split.Group;

    Formed formed;
    if (x == u"(x)") {
      // Step 4: nothing to form.
      if (s == u"+") {
        std::u16string only = u"+(x)=";
        only += numberSide;
        steps.ReplaceAll(std::move(only), xLeft ? StepKind::FirstLine : StepKind::SidesSwapped);
        return steps.Finish();
      }
      formed.XTerm = s;
      formed.XTerm += u"(x)";
      formed.NumberSide = numberSide;
      formed.Note.Kind = StepKind::SidesSwapped;
    } else {
      formed = FormLayer(s, x, numberSide, list, steps.Noting());  // step 3
    }
    // Step 5: write.
    std::u16string& written = steps.Equation();
    written.clear();
    written.reserve(formed.XTerm.size() + 1 + formed.NumberSide.size());
    written += formed.XTerm;
    written += u'=';
    written += formed.NumberSide;
    steps.Next(std::move(formed.Note));
    steps.WriteUnlessContained(current);
    Tidy(steps);
    // Step 9: end test.
    if (steps.Equation().starts_with(u"+(x)")) return steps.Finish();
  }
}

Forming FormSteps(std::u16string_view normalForm, ItemSink& items, StepRecorder* recorder) {
  StreamedList list(normalForm, items, recorder);
  return FormStepsWith(normalForm, list);
}

}  // namespace sorn
