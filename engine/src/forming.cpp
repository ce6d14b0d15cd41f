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
// `reference` takes the literal calculation steps.
std::optional<long double> WorkedOut(std::u16string_view signedGroup, bool reference) {
  try {
    const SignedGroup split = SplitSignedGroup(signedGroup);
    if (split.Group.find(u'(', 1) == std::u16string_view::npos) {
      // A signed number: read as the calculation reads it.
      std::u16string number(1, ReduceSigns(split.Signs));
      number += split.Group.substr(1, split.Group.size() - 2);
      return ValueOf(number);
    }
    const std::u16string equation = u"+(x)=" + std::u16string(signedGroup);
    NoSink lines;
    const Calculation value = reference ? literal::CalculateSteps(equation) : CalculateSteps(equation, lines);
    // UtfallText is +(x)= and one signed number.
    std::u16string number = value.UtfallText.substr(5, 1);
    number += std::u16string_view(value.UtfallText).substr(7, value.UtfallText.size() - 8);
    return ValueOf(number);
  } catch (const Refusal&) {
  } catch (const Failure&) {
  }
  return std::nullopt;
}

bool WorksOutZero(std::u16string_view signedGroup, bool reference) {
  const std::optional<long double> value = WorkedOut(signedGroup, reference);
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
Formed FormLayer(std::u16string_view s, std::u16string_view x, std::u16string_view n, bool reference, bool noting) {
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
        if (WorksOutZero(operands[i].Text(x), reference)) FailDivisionByZero();
      }
      if (xAt > 0 && WorksOutZero(Joined(others(0, xAt), u':'), reference)) {
        const std::optional<long double> number = WorkedOut(n, reference);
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
          if (WorksOutZero(index, reference)) FailDivisionByZero();
        }
        // Only a root of an even index is never negative: x\2 = -3 has no x, x\3 = -2 has x = -8.
        if (!guarded) {
          const std::optional<long double> number = WorkedOut(n, reference);
          if (number && *number < 0) {
            const std::optional<long double> index = WorkedOut(after.front(), reference);
            if (index && IsEvenWhole(*index)) throw Refusal{Rule::RootOfNegative};
          }
        }
      }
      // M, then each operand from the last to the first wrapped around it with the inverse operation:
      // +(+(M inverse a_k) inverse a_k-1)... written out in one pass.
      const char16_t inverse = power ? u'\\' : u'/';
      std::u16string& m = formed.NumberSide;
      for (std::size_t k = 0; k < after.size() + (guarded ? 1 : 0); ++k) m += u"+(";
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

// An equation without "#" can only occur inside one item. An item with one "=" holds an equation with one "="
// only with the two "=" aligned; if the equation's one "x" stands before its "=" and the item's one "x" before
// its own, the two "x" must align as well, so they stand at the same distance before the "=". An item whose one
// "x" stands after its "=" cannot hold such an equation. Any other item or equation is searched in full.
struct Shape {
  std::size_t Equals = 0, EqualsCount = 0, X = 0, XCount = 0, HashCount = 0;
  bool Regular() const { return EqualsCount == 1 && XCount == 1; }
  bool XBeforeEquals() const { return Regular() && X < Equals; }
};

Shape ShapeOf(std::u16string_view text) {
  Shape shape;
  for (std::size_t i = 0; i < text.size(); ++i) {
    switch (text[i]) {
      case u'=':
        shape.Equals = i;
        ++shape.EqualsCount;
        break;
      case u'x':
        shape.X = i;
        ++shape.XCount;
        break;
      case u'#':
        ++shape.HashCount;
        break;
      default:
        break;
    }
  }
  return shape;
}


// How step 5 finds out whether the list text already contains the equation it writes.
enum class ListCheck {
  WholeText,  // a search of the whole list text: the reference
  Index,      // the list text with a StepIndex of its items
  Streamed,   // no list text: the items go to a sink as they are written (see Steps::Contains)
};

// Step 5 could not tell, without the list text, whether the list contains the equation.
struct ListTextNeeded {
  std::size_t Handed;  // the items already handed to the sink
};

// Builds SkapingList and its count from the current equation on.
class Steps {
 public:
  Steps(std::u16string_view normalForm, ListCheck check, ItemSink* sink, StepRecorder* recorder)
      : equation_(normalForm), check_(check), sink_(sink), recorder_(recorder) {
    Next(StepKind::FirstLine);
    AddItem();
    if (firstHeld_) first_ = normalForm;  // equation_ changes; the caller's normal form does not
  }

  std::u16string& Equation() { return equation_; }

  // What the next item appended does; kept only when the steps are recorded.
  void Next(StepKind kind) {
    if (recorder_ != nullptr) next_ = StepNote{kind, {}, 0, {}};
  }
  void Next(StepNote&& note) {
    if (recorder_ != nullptr) next_ = std::move(note);
  }

  // Step 5: appended unless the list text already contains it. `previous` is the equation before this one.
  void WriteUnlessContained(std::u16string_view previous) {
    if (!Contains(previous)) Append();
  }

  void Append() {
    AddItem();
    ++count_;
  }

  // Step 4: the one equation that replaces the whole list.
  void ReplaceAll(std::u16string equation, StepKind kind) {
    Next(kind);
    equation_ = std::move(equation);
    list_.clear();
    index_.Clear();
    firstHeld_ = false;
    irregularItems_ = 0;
    tails_.clear();
    AddItem();
    count_ = 0;
  }

  // Replaces the two sign characters at 0-based position i by the sign pair rule and appends the result.
  void PairAt(std::size_t i) {
    const char16_t sign = SignPairAt(equation_, i);
    if (recorder_ != nullptr) {
      next_ = StepNote{StepKind::SignRemoval, {std::u16string(1, equation_[i]), std::u16string(1, equation_[i + 1])}, 0,
                       std::u16string(1, sign)};
    }
    equation_.replace(i, 2, 1, sign);
    Append();
  }

  // The items handed to the sink so far.
  std::size_t Handed() const { return handed_; }

  Forming Finish() {
    HandFirst();
    return {std::move(list_), count_, std::move(equation_)};
  }

 private:
  bool Contains(std::u16string_view previous) const {
    switch (check_) {
      case ListCheck::WholeText:
        return list_.find(equation_) != std::u16string::npos;
      case ListCheck::Index:
        return index_.Contains(list_, equation_);
      case ListCheck::Streamed:
        break;
    }
    // The equation before this one is always in the list: it was written, or found there, or is the first item.
    if (equation_ == previous) return true;
    // Otherwise, as StepIndex answers it, with the items' shapes only: an equation with one "=" and one "x" before
    // it can only lie in an item whose one "x" stands at the same distance before its "=", and there it must be
    // compared with the item's text. Each pass peels a layer from around x and every other step only deletes, so
    // no earlier item has that distance; should one have it, the list text is needed after all.
    const Shape shape = ShapeOf(equation_);
    if (shape.HashCount != 0 || !shape.XBeforeEquals() || irregularItems_ != 0 ||
        std::binary_search(tails_.begin(), tails_.end(), shape.Equals - shape.X)) {
      throw ListTextNeeded{handed_};
    }
    return false;
  }

  void AddItem() {
    switch (check_) {
      case ListCheck::WholeText:
        break;
      case ListCheck::Index:
        index_.Add(equation_, list_.size());
        break;
      case ListCheck::Streamed: {
        const Shape shape = ShapeOf(equation_);
        if (!shape.Regular()) ++irregularItems_;
        if (shape.XBeforeEquals()) {
          // Kept sorted; the distances mostly shrink from item to item, so they mostly go at the front.
          const std::size_t tail = shape.Equals - shape.X;
          const auto at = std::lower_bound(tails_.begin(), tails_.end(), tail);
          if (at == tails_.end() || *at != tail) tails_.insert(at, tail);
        }
        // The first item waits: step 4 may replace it.
        if (!firstHeld_ && handed_ == 0) {
          firstHeld_ = true;
          first_ = equation_;  // after step 4 the final equation, which stays until Finish hands it over
          if (recorder_ != nullptr) firstNote_ = std::move(next_);
          return;
        }
        HandFirst();
        if (recorder_ != nullptr) recorder_->Note(std::move(next_));
        sink_->Add(equation_);
        ++handed_;
        return;
      }
    }
    list_ += equation_;
    list_ += u'#';
  }

  void HandFirst() {
    if (!firstHeld_) return;
    firstHeld_ = false;
    if (recorder_ != nullptr) recorder_->Note(std::move(firstNote_));
    sink_->Add(first_);
    ++handed_;
  }

  std::u16string equation_;
  std::u16string list_;
  std::size_t count_ = 0;
  ListCheck check_;
  StepIndex index_;
  // The streamed list.
  ItemSink* sink_;
  std::size_t handed_ = 0;
  bool firstHeld_ = false;
  std::u16string_view first_;
  std::size_t irregularItems_ = 0;
  std::vector<std::size_t> tails_;  // the distances from "x" to "=" of the items, sorted
  // The steps as data, when they are recorded: the note of the next item, and of the first item while it waits.
  StepRecorder* recorder_;
  StepNote next_;
  StepNote firstNote_;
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

Forming FormStepsWith(std::u16string_view normalForm, ListCheck check, ItemSink* sink, StepRecorder* recorder) {
  Steps steps(normalForm, check, sink, recorder);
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
        steps.ReplaceAll(u"+(x)=" + std::u16string(numberSide), xLeft ? StepKind::FirstLine : StepKind::SidesSwapped);
        return steps.Finish();
      }
      formed.XTerm = std::u16string(s) + u"(x)";
      formed.NumberSide = numberSide;
      formed.Note.Kind = StepKind::SidesSwapped;
    } else {
      formed = FormLayer(s, x, numberSide, check == ListCheck::WholeText, recorder != nullptr);  // step 3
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

}  // namespace

Forming FormSteps(std::u16string_view normalForm) {
  return FormStepsWith(normalForm, ListCheck::Index, nullptr, nullptr);
}

Forming FormSteps(std::u16string_view normalForm, ItemSink& items, StepRecorder* recorder) {
  try {
    return FormStepsWith(normalForm, ListCheck::Streamed, &items, recorder);
  } catch (const ListTextNeeded& needed) {
    // The same steps made again with the list text: their first items are those already handed over.
    Forming forming = FormStepsWith(normalForm, ListCheck::Index, nullptr, nullptr);
    const std::vector<std::u16string_view> all = HashListItems(forming.SkapingList);
    for (std::size_t k = needed.Handed; k < all.size(); ++k) items.Add(all[k]);
    forming.SkapingList.clear();
    return forming;
  }
}

Forming literal::FormSteps(std::u16string_view normalForm) {
  return FormStepsWith(normalForm, ListCheck::WholeText, nullptr, nullptr);
}

void StepIndex::Clear() {
  irregular_.clear();
  byTail_.clear();
}

void StepIndex::Add(std::u16string_view item, std::size_t begin) {
  const std::size_t length = item.size();
  const Shape shape = ShapeOf(item);
  if (!shape.Regular()) {
    irregular_.push_back({begin, length, 0});
  } else if (shape.XBeforeEquals()) {
    byTail_[shape.Equals - shape.X].push_back({begin, length, shape.Equals});
  }
}

bool StepIndex::Contains(std::u16string_view list, std::u16string_view equation) const {
  const Shape shape = ShapeOf(equation);
  if (shape.HashCount != 0 || !shape.XBeforeEquals()) return list.find(equation) != std::u16string_view::npos;
  for (const Item& item : irregular_) {
    if (list.substr(item.Begin, item.Length).find(equation) != std::u16string_view::npos) return true;
  }
  const auto candidates = byTail_.find(shape.Equals - shape.X);
  if (candidates == byTail_.end()) return false;
  const std::size_t after = equation.size() - shape.Equals;  // the "=" and what follows it
  for (const Item& item : candidates->second) {
    if (item.Equals < shape.Equals || item.Length - item.Equals < after) continue;
    if (list.substr(item.Begin + item.Equals - shape.Equals, equation.size()) == equation) return true;
  }
  return false;
}

}  // namespace sorn
