// The calculation steps. The level d is the greatest depth of the number side N minus 1; the operand group G is
// the leftmost group at depth d that holds groups of its own. G is evaluated from the left, one operation per
// line, and its result takes G's place; then the level is worked out again.
//
// An operand is the whole run of sign characters directly before its "(" together with its group; its signed
// number text is that run reduced by the sign pair rule, then the text between its parentheses (--(5) reads
// +5). After G's last operation the result sign and G's sign run are reduced one pair per line, so that a
// result always stands under one sign; for a single-sign G this is the one sign-pair line. A number side that
// is one number under a run of several signs (x=-(-5) gives +(x)=--(5)) is reduced the same way.
#include "calculation.h"

#include <stdexcept>

#include "arithmetic.h"
#include "chars.h"
#include "paren_match.h"
#include "signed_groups.h"

namespace sorn {

namespace {

class Lines {
 public:
  explicit Lines(std::u16string_view numberSide) : n_(numberSide) {
    list_ = u"+(x)=#";
    Append();
    count_ = 0;
  }

  std::u16string& N() { return n_; }

  // N + "=" as the next item.
  void Append() {
    list_ += n_;
    list_ += u"=#";
    ++count_;
  }

  // Replaces the signs at 0-based positions i and i + 1 of N by the sign pair rule and appends N.
  void PairAt(std::size_t i) {
    n_.replace(i, 2, 1, SignPair(n_[i], n_[i + 1]));
    Append();
  }

  Calculation Finish() {
    list_.erase(list_.size() - 2, 1);  // the "=" of the last item
    return {std::move(list_), count_, u"+(x)=" + n_};
  }

 private:
  std::u16string n_;
  std::u16string list_;
  std::size_t count_ = 0;
};

std::u16string SignedNumber(std::u16string_view group, const Operand& operand) {
  std::u16string text(1, ReduceSigns(operand.Signs(group)));
  text += operand.Content(group);
  return text;
}

// Step 5: evaluates the group of length `length` whose "(" stands at 0-based position p of N.
void EvaluateGroup(Lines& lines, std::size_t p, std::size_t length) {
  std::u16string& n = lines.N();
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

Calculation CalculateSteps(std::u16string_view finalEquation) {
  const std::size_t equals = finalEquation.find(u'=');
  if (equals == std::u16string_view::npos) throw std::logic_error("not an equation");
  Lines lines(finalEquation.substr(equals + 1));
  std::u16string& n = lines.N();
  for (;;) {
    const std::vector<Paren> parens = MatchParentheses(n);
    long long maxDepth = 0;
    for (const Paren& paren : parens) {
      if (paren.Opening && paren.Depth > maxDepth) maxDepth = paren.Depth;
    }
    const long long d = maxDepth - 1;
    if (d <= 0) {
      while (n.size() >= 2 && IsSign(n[0]) && IsSign(n[1])) lines.PairAt(0);
      break;
    }
    std::size_t g = parens.size();
    for (std::size_t i = 0; i + 1 < parens.size(); ++i) {
      if (parens[i].Opening && parens[i].Depth == d && parens[i + 1].Opening) {
        g = i;
        break;
      }
    }
    if (g == parens.size() || parens[g].Partner == std::u16string::npos) {
      throw std::logic_error("no operand group at the working depth");
    }
    const std::size_t p = parens[g].Pos;
    EvaluateGroup(lines, p, parens[parens[g].Partner].Pos - p + 1);
    if (d == 1) break;
  }
  return lines.Finish();
}

}  // namespace sorn
