// The arithmetic of one calculation line: two signed number texts and an operation give a signed result text.
#pragma once

#include <string>
#include <string_view>

namespace sorn {

struct OperationResult {
  char16_t Sign = u'+';  // "+" or "-"
  std::u16string Number;  // digits, at most one "." with at most three decimals, or an exponent form
};

// `first` and `second` are a sign followed by a number text, such as +7 or -2.5.
// Throws Refusal (root of a negative number) or Failure (arithmetic or conversion error).
OperationResult Operate(char16_t operation, std::u16string_view first, std::u16string_view second);

// The operation on two values, without writing or cutting the result; throws as Operate does.
long double ComputeValue(char16_t operation, long double a, long double b);

// The value of a signed number text (such as -2.5 or +1.5E-5), read as the operation step reads its operands.
// Throws Failure (the conversion error) when the text cannot be read.
long double ValueOf(std::u16string_view signedNumber);

// The same step with every number read and written by the general conversions: the reference for the exact
// shortcuts that Operate takes for short decimals and whole results.
namespace literal {
OperationResult Operate(char16_t operation, std::u16string_view first, std::u16string_view second);
}  // namespace literal

}  // namespace sorn
