#include "uncut.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "arithmetic.h"
#include "messages.h"
#include "paren_match.h"
#include "signed_groups.h"

namespace sorn {

namespace {

// An operand met on the walk: a number of the side, kept as its signed text until an operation reads it (as the
// calculation reads its operands), or a worked-out value.
struct OperandValue {
  bool Read = false;
  long double Value = 0;
  char16_t Sign = u'+';
  std::u16string_view Number;

  long double ReadValue() const {
    if (Read) return Value;
    std::u16string text(1, Sign);
    text += Number;
    return ValueOf(text);
  }
  OperandValue Signed(char16_t sign) const {
    if (sign == u'+') return *this;
    OperandValue negated = *this;
    negated.Value = -Value;
    negated.Sign = SignPair(u'-', Sign);
    return negated;
  }
};

bool IsLeaf(const std::vector<Paren>& parens, std::size_t open) { return parens[open].Partner == open + 1; }

// Works out the group whose "(" has table index g, its groups being worked out already (values[child]).
OperandValue WorkOutGroup(std::u16string_view n, const std::vector<Paren>& parens,
                          const std::vector<OperandValue>& values, std::size_t g, std::size_t& operations) {
  const std::size_t close = parens[parens[g].Partner].Pos;
  std::size_t signsFrom = parens[g].Pos + 1;
  char16_t operation = 0;
  OperandValue result;
  for (std::size_t c = g + 1; parens[c].Pos < close; c = parens[c].Partner + 1) {
    const char16_t sign = ReduceSigns(n.substr(signsFrom, parens[c].Pos - signsFrom));
    OperandValue operand;
    if (IsLeaf(parens, c)) {
      operand.Number = n.substr(parens[c].Pos + 1, parens[c + 1].Pos - parens[c].Pos - 1);
      operand.Sign = sign;
    } else {
      operand = values[c].Signed(sign);
    }
    if (operation == 0) {
      result = operand;
    } else {
      const long double first = result.ReadValue();  // read before the second, as Operate reads them
      result = OperandValue{true, ComputeValue(operation, first, operand.ReadValue()), u'+', {}};
      ++operations;
    }
    const std::size_t after = parens[parens[c].Partner].Pos + 1;
    operation = after < close ? n[after] : 0;
    signsFrom = after + 1;
  }
  return result;
}

}  // namespace

UncutValue WorkOutUncut(std::u16string_view n) {
  UncutValue uncut;
  try {
    const std::vector<Paren> parens = MatchParentheses(n);
    if (parens.empty() || parens[0].Partner != parens.size() - 1 || parens.back().Pos + 1 != n.size()) {
      throw std::logic_error("the number side is not one signed group");
    }
    std::vector<OperandValue> values(parens.size());
    for (const std::size_t g : GroupsDeepestFirst(parens)) {
      if (!IsLeaf(parens, g)) values[g] = WorkOutGroup(n, parens, values, g, uncut.Operations);
    }
    if (uncut.Operations != 0) {
      uncut.Value = values[0].Signed(ReduceSigns(n.substr(0, parens[0].Pos))).ReadValue();
      uncut.Worked = true;
    }
  } catch (const Failure& failure) {
    uncut.Failure = failure.Text;
  } catch (const Refusal& refusal) {
    uncut.Failure = refusal.Message();
  }
  return uncut;
}

namespace {

// The place value of the last decimal that the cut keeps in a result text: 0.001, or 0.001 of the power of ten of
// an exponent form; never below the last of the 15 significant digits a result is written with.
long double LastKeptDecimal(std::u16string_view text) {
  const std::size_t mark = text.find(u'E');
  if (mark != std::u16string_view::npos) {
    const long double exponent = ValueOf(text.substr(mark + 1));
    return std::pow(10.0L, exponent - 3);
  }
  std::size_t wholeDigits = 0;  // the digits before the point, leading zeros aside
  for (const char16_t c : text) {
    if (c == u'.') break;
    if (c >= u'1' && c <= u'9') ++wholeDigits;
    if (c == u'0' && wholeDigits != 0) ++wholeDigits;
  }
  return wholeDigits > 12 ? std::pow(10.0L, static_cast<long double>(wholeDigits) - 15) : 0.001L;
}

UncutNote ValueNote(long double value) {
  UncutNote note;
  note.Value = WriteGenerally(value);
  note.Caption = u"Utan avkorting: x = " + note.Value;
  return note;
}

}  // namespace

UncutNote NoteForReported(const UncutValue& uncut, std::u16string_view reported) {
  if (!uncut.Worked) {
    if (uncut.Failure.empty()) return {};  // no operation at all: nothing was cut
    return {{}, u"Utan avkorting: ikkje noko utfall (" + uncut.Failure + u")"};
  }
  const long double shown = ValueOf(reported);
  if (std::fabs(uncut.Value - shown) <= LastKeptDecimal(reported)) return {};
  return ValueNote(uncut.Value);
}

UncutNote NoteForNotReported(const UncutValue& uncut) { return uncut.Worked ? ValueNote(uncut.Value) : UncutNote{}; }

}  // namespace sorn
