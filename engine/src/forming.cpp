// The forming steps. Each pass peels the outermost layer of the x side: the operands that do not hold x move to
// the number side with the inverse operation, then the sign runs are tidied one pair per step.
//
// An operand is the whole run of sign characters directly before its "(" together with its group, and its
// operation is the character directly before that run: a sign the user wrote in front of a parenthesised signed
// term (x=-(-5)+1 gives +(x)=+(--(5)++(1))) moves with its operand and is reduced by the tidying steps.
//
// Layers the table of layer kinds leaves open are formed so that the equation stays equivalent, evaluating
// every layer from the left as the calculation steps do:
// - a quotient layer of three or more operands: x first, a:b:c… = N gives x = N·a·b…; x later,
//   a:b:x:c… = N gives x = (a:b):(N·c…);
// - a power layer of three or more operands, x first: x/a/b = N gives x = (N\b)\a;
// - a root layer of three or more operands, x first: x\a\b = N gives x = ((N\1)/b)/a;
// - a power layer under a minus sign: -(x/a) = N gives x = (-N)\a, so that a negative -N ends the run with the
//   root-of-a-negative message;
// - a root layer under a minus sign: -(x\a) = N gives x = ((-N)\1)/a.
// A root is never negative, so where the root layers above meet a number side of the wrong sign the equation
// has no solution; the root of index 1, (M)\1 = M, ends such a run with the root-of-a-negative message instead
// of forming a wrong x. The plain two-operand root layer x\a = N keeps its one step, +(x)=+(N/a); a number side
// that works out negative (x\2=-3 would give x = 9) ends the run with the same message.
#include "forming.h"

#include <stdexcept>
#include <vector>

#include "calculation.h"
#include "chars.h"
#include "messages.h"
#include "signed_groups.h"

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

// Whether the number side N works out to a negative value. An error on the way is left to the calculation
// steps, which meet it in their own order.
bool WorksOutNegative(std::u16string_view n) {
  try {
    const Calculation value = CalculateSteps(u"+(x)=" + std::u16string(n));
    return value.UtfallText.size() > 5 && value.UtfallText[5] == u'-';
  } catch (const Refusal&) {
  } catch (const Failure&) {
  }
  return false;
}

struct Formed {
  std::u16string XTerm;
  std::u16string NumberSide;
};

// Step 3 for an x side S + X whose X holds operands.
Formed FormLayer(std::u16string_view s, std::u16string_view x, std::u16string_view n) {
  const std::vector<Operand> operands = OperandsOf(x);
  std::size_t xAt = operands.size();
  for (std::size_t i = 0; i < operands.size(); ++i) {
    if (operands[i].Text(x).find(u'x') != std::u16string_view::npos) xAt = i;
  }
  if (xAt == operands.size()) throw std::logic_error("the x side holds no x");
  const std::u16string_view xOperand = operands[xAt].Text(x);
  std::vector<std::u16string_view> before;
  std::vector<std::u16string_view> after;
  for (std::size_t i = 0; i < operands.size(); ++i) {
    if (i < xAt) before.push_back(operands[i].Text(x));
    if (i > xAt) after.push_back(operands[i].Text(x));
  }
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
      for (std::size_t i = 0; i < operands.size(); ++i) {
        if (i == xAt) continue;
        const char16_t operation = i == 0 ? u'+' : operands[i].Operation;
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
      formed.XTerm = std::u16string(s) + std::u16string(xOperand);
      std::vector<std::u16string_view> others = before;
      others.insert(others.end(), after.begin(), after.end());
      formed.NumberSide = Wrap(n, u':', Joined(others, MiddleDot));
      break;
    }
    case LayerKind::Quotient: {
      formed.XTerm = std::u16string(s) + std::u16string(xOperand);
      const std::u16string times = TimesFactors(n, after);
      formed.NumberSide = before.empty() ? times : Wrap(Joined(before, u':'), u':', times);
      break;
    }
    case LayerKind::Power:
    case LayerKind::Root: {
      const bool power = KindOf(operands) == LayerKind::Power;
      if (xAt != 0) throw Refusal{power ? Rule::UnknownAsExponent : Rule::UnknownAsRootIndex};
      formed.XTerm = u'+';
      formed.XTerm += xOperand;
      std::u16string m = minus ? u'-' + std::u16string(n) : std::u16string(n);
      // A root layer of three or more operands, or under a minus, guards the sign of what its root must equal.
      if (!power && (minus || after.size() > 1)) {
        m = Wrap(m, u'\\', u"+(1)");
      } else if (!power && WorksOutNegative(n)) {
        throw Refusal{Rule::RootOfNegative};
      }
      const char16_t inverse = power ? u'\\' : u'/';
      for (auto it = after.rbegin(); it != after.rend(); ++it) m = Wrap(m, inverse, *it);
      formed.NumberSide = std::move(m);
      break;
    }
  }
  return formed;
}

// Builds SkapingList and its count from the current equation on.
class Steps {
 public:
  explicit Steps(std::u16string_view normalForm) : equation_(normalForm), list_(normalForm) { list_ += u'#'; }

  std::u16string& Equation() { return equation_; }

  // Step 5: appended unless the list text already contains it.
  void WriteUnlessContained() {
    if (list_.find(equation_) == std::u16string::npos) Append();
  }

  void Append() {
    list_ += equation_;
    list_ += u'#';
    ++count_;
  }

  // Step 4: the one equation that replaces the whole list.
  void ReplaceAll(std::u16string equation) {
    equation_ = std::move(equation);
    list_ = equation_ + u'#';
    count_ = 0;
  }

  // Replaces the two sign characters at 0-based position i by the sign pair rule and appends the result.
  void PairAt(std::size_t i) {
    equation_.replace(i, 2, 1, SignPair(equation_[i], equation_[i + 1]));
    Append();
  }

  Forming Finish() { return {std::move(list_), count_, std::move(equation_)}; }

 private:
  std::u16string equation_;
  std::u16string list_;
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
    steps.Append();
    steps.PairAt(equals + 1);
  }
}

}  // namespace

Forming FormSteps(std::u16string_view normalForm) {
  Steps steps(normalForm);
  for (;;) {
    // Step 2: split.
    const std::u16string current = steps.Equation();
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
        steps.ReplaceAll(u"+(x)=" + std::u16string(numberSide));
        return steps.Finish();
      }
      formed.XTerm = std::u16string(s) + u"(x)";
      formed.NumberSide = numberSide;
    } else {
      formed = FormLayer(s, x, numberSide);  // step 3
    }
    // Step 5: write.
    steps.Equation() = formed.XTerm + u'=' + formed.NumberSide;
    steps.WriteUnlessContained();
    Tidy(steps);
    // Step 9: end test.
    if (steps.Equation().starts_with(u"+(x)")) return steps.Finish();
  }
}

}  // namespace sorn
