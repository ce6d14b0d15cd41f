/*
 * Reads the sign runs and operands of the normal-form notation. It reduces a run of signs to one
 * sign, with a special case for a pair before a zero number. It measures a leading sign run and
 * splits a signed group into its signs and its group. OperandsOf walks a group's content left to
 * right, counting parenthesis depth to find where each operand's group closes, and throws
 * std::logic_error at the first character that breaks the notation.
 */
#include "signed_groups.h"

#include <stdexcept>

#include "chars.h"

namespace sorn {

char16_t ReduceSigns(std::u16string_view run) noexcept {
  // Folds left from "+", so the empty run gives "+"; for "--+": "+" with "-" gives "-", "-" with
  // "-" gives "+", "+" with "+" gives "+".
  char16_t sign = u'+';
  for (const char16_t c : run) sign = SignPair(sign, c);
  return sign;
}

char16_t SignPairAt(std::u16string_view text, std::size_t i) noexcept {
  // The pair occupies i and i+1, so both must be inside `text`; k is the first character after the
  // pair.
  std::size_t k = i + 2;
  if (k < text.size() && text[k] == u'(') {
    bool zero = false;
    // Only "0" and "." may follow the "(" and at least one "0" must be among them, so "(0.00)"
    // counts as zero but "(.)" and "(0.5)" do not.
    for (++k; k < text.size() && (text[k] == u'0' || text[k] == u'.'); ++k) zero = zero || text[k] == u'0';
    if (zero && k < text.size() && text[k] == u')') return u'+';
  }
  return SignPair(text[i], text[i + 1]);
}

std::size_t SignRunLength(std::u16string_view text) noexcept {
  std::size_t n = 0;
  while (n < text.size() && IsSign(text[n])) ++n;
  return n;
}

namespace {

[[noreturn]] void NotInNotation() { throw std::logic_error("text is not in the normal-form notation"); }

}  // namespace

std::vector<Operand> OperandsOf(std::u16string_view group) {
  std::vector<Operand> operands;
  operands.reserve(4);
  OperandsOf(group, operands);
  return operands;
}

void OperandsOf(std::u16string_view group, std::vector<Operand>& operands) {
  operands.clear();
  if (group.size() < 2 || group.front() != u'(' || group.back() != u')') NotInNotation();
  const std::size_t last = group.size() - 1;                                      // the closing ")"
  // No "(" between the outer parentheses means a leaf, which has no operands, so the list stays
  // empty.
  if (group.substr(1, last - 1).find(u'(') == std::u16string_view::npos) return;  // a leaf
  std::size_t i = 1;
  char16_t operation = 0;
  for (;;) {
    Operand operand;
    operand.Operation = operation;
    operand.Begin = i;
    while (i < last && IsSign(group[i])) ++i;
    if (i >= last || group[i] != u'(') NotInNotation();
    operand.Open = i;
    std::size_t depth = 0;
    // Depth starts at 0 on the operand's own "(", so the ")" that brings it back to 0 closes this
    // operand's group, not an inner one.
    for (; i < last; ++i) {
      if (group[i] == u'(') {
        ++depth;
      } else if (group[i] == u')' && --depth == 0) {
        break;
      }
    }
    if (i >= last) NotInNotation();
    operand.End = ++i;
    operands.push_back(operand);
    // After the closing ")", either the group's own ")" is reached or exactly one operation
    // character must follow.
    if (i == last) return;
    operation = group[i];
    if (!IsIn(OperationChars, operation)) NotInNotation();
    ++i;
  }
}

SignedGroup SplitSignedGroup(std::u16string_view signedGroup) {
  const std::size_t n = SignRunLength(signedGroup);
  return {signedGroup.substr(0, n), signedGroup.substr(n)};
}

}  // namespace sorn
