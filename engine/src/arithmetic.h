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

// The same step with every number read and written by the general conversions: the reference for the exact
// shortcuts that Operate takes for short decimals and whole results.
namespace literal {
OperationResult Operate(char16_t operation, std::u16string_view first, std::u16string_view second);
}  // namespace literal

}  // namespace sorn
