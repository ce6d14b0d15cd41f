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

}  // namespace sorn
