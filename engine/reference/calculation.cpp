// The calculation steps done literally: the list as one text, the operand group read again for every line.
#include <stdexcept>
#include <vector>

#include "chars.h"
#include "paren_match.h"
#include "reference.h"
#include "signed_groups.h"

namespace sorn::reference {

namespace {

// The list of calculation lines as a HashList text, and the number side N it writes.
class Lines {
 public:
  explicit Lines(std::u16string_view numberSide) : n(numberSide) {
    list_ = u"+(x)=#";
    Append();
    count_ = 0;
  }

  // N + "=" as the next item.
  void Append() {
    list_ += n;
    list_ += u"=#";
    ++count_;
  }

  // Replaces the signs at 0-based positions i and i + 1 of N by the sign pair rule and appends N.
  void PairAt(std::size_t i) {
    n.replace(i, 2, 1, SignPairAt(n, i));
    Append();
  }

  Calculation Finish(ItemSink& items) {
    list_.erase(list_.size() - 2, 1);  // the "=" of the last item
    for (const std::u16string_view item : HashListItems(list_)) items.Add(item);
    return {count_, u"+(x)=" + n};
  }

  std::u16string n;

 private:
  std::u16string list_;
  std::size_t count_ = 0;
};

std::u16string SignedNumber(std::u16string_view group, const Operand& operand) {
  std::u16string text(1, ReduceSigns(operand.Signs(group)));
  text += operand.Content(group);
  return text;
}

// Calculation, step 5 in docs/design.md: the group of length `length` whose "(" stands at 0-based position p of N
// is read again for every line.
void EvaluateGroup(Lines& lines, std::size_t p, std::size_t length) {
  std::u16string& n = lines.n;
  for (;;) {
    const std::u16string group = n.substr(p, length);
    const std::vector<Operand> operands = OperandsOf(group);
    if (operands.empty()) throw std::logic_error("the operand group is a leaf");
    std::u16string result;
    if (operands.size() == 1) {
      // A group around one signed number stands for that number.
      result = SignedNumber(group, operands[0]);
    } else {
      const OperationResult r =
          Operate(operands[1].Operation, SignedNumber(group, operands[0]), SignedNumber(group, operands[1]));
      result = r.Sign;
      result += r.Number;
    }
    std::u16string replacement(1, result.front());
    replacement += u'(';
    replacement.append(result, 1);
    replacement += u')';
    const bool last = operands.size() <= 2;
    if (!last) {
      replacement.insert(0, 1, u'(');
      replacement.append(group, operands[1].End);
    }
    n.replace(p, length, replacement);
    length = replacement.size();
    lines.Append();
    if (last) {
      // The sign pair lines: never across the operation that stands directly after ")".
      for (std::size_t q = p; q >= 1 && IsSign(n[q - 1]) && IsSign(n[q]) && !(q >= 2 && n[q - 2] == u')'); --q) {
        lines.PairAt(q - 1);
      }
      return;
    }
  }
}

}  // namespace

Calculation CalculateSteps(std::u16string_view finalEquation, ItemSink& items) {
  const std::size_t equals = finalEquation.find(u'=');
  if (equals == std::u16string_view::npos) throw std::logic_error("not an equation");
  Lines lines(finalEquation.substr(equals + 1));
  const std::u16string& n = lines.n;
  for (;;) {
    const std::vector<Paren> parens = MatchParentheses(n);
    const long long d = GreatestOpeningDepth(parens) - 1;
    if (d <= 0) {
      while (n.size() >= 2 && IsSign(n[0]) && IsSign(n[1])) lines.PairAt(0);
      break;
    }
    const std::size_t g = OperandGroupAt(parens, d);
    const std::size_t p = parens[g].Pos;
    EvaluateGroup(lines, p, parens[parens[g].Partner].Pos - p + 1);
    if (d == 1) break;
  }
  return lines.Finish(items);
}

}  // namespace sorn::reference
