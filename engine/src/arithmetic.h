// The arithmetic of one calculation line: two signed number texts and an operation give a signed result text.
// Number texts use "." as the decimal separator (operation arithmetic in docs/design.md).
#pragma once

#include <string>
#include <string_view>

namespace sorn {

struct OperationResult {
  char16_t Sign = u'+';   // "+" or "-"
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

// The parts of Operate that read and write numbers by the general conversions alone, for the reference of the
// exact shortcuts that Operate takes for short decimals and whole results.
enum class Reading { Read, Unreadable, OutOfRange };
// Reads a number text (an optional sign, digits, optionally "." and digits, optionally an exponent part).
Reading ReadGenerally(std::u16string_view text, long double& value);
// The general format with 15 significant digits: plain notation for a decimal exponent E (value = 0.d1d2… × 10^E)
// from -3 to 15, exponent notation otherwise ("1E15", "1.5E-5"); 0 for zero of either sign.
std::u16string WriteGenerally(long double value);
// Keeps at most three digits after the ".". In exponent notation only the mantissa is cut and the exponent
// stays: 1.5E-5 stays whole, 1.23456789E17 becomes 1.234E17.
void CutToThreeDecimals(std::u16string& text);
// Throws the Failure of an operand text that cannot be read; the error quotes it with "," for ".".
[[noreturn]] void FailUnreadable(std::u16string_view operand);
// A result text split into its sign (a leading "-", otherwise "+") and its number.
OperationResult SplitSign(std::u16string&& text);

}  // namespace sorn
