// One operation with every number read and written by the general conversions.
#include <cmath>

#include "reference.h"

namespace sorn::reference {

namespace {

long double Read(std::u16string_view operand) {
  long double value = 0;
  if (ReadGenerally(operand, value) != Reading::Read) FailUnreadable(operand);
  return value;
}

}  // namespace

OperationResult Operate(char16_t operation, std::u16string_view first, std::u16string_view second) {
  const long double a = Read(first);
  const long double b = Read(second);
  const long double value = ComputeValue(operation, a, b);
  std::u16string text = WriteGenerally(value);
  CutToThreeDecimals(text);
  // A result so small that its cut text cannot be read back is written 0.
  long double readBack = 0;
  if (ReadGenerally(text, readBack) == Reading::OutOfRange && std::fabs(value) < 1) text.assign(1, u'0');
  return SplitSign(std::move(text));
}

}  // namespace sorn::reference
