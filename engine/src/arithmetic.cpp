// The arithmetic of one operation, in the 80-bit extended format (long double on x86-64).
// Numbers are read with std::from_chars and written with std::to_chars, which never follow the process locale.
// Errors are found from the operands and the values (infinity, NaN), never from floating-point traps.
#include "arithmetic.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "chars.h"
#include "messages.h"

namespace sorn {

static_assert(LDBL_MANT_DIG == 64, "the arithmetic needs the 80-bit extended format");

namespace {

[[noreturn]] void Fail(std::u16string_view text) { throw Failure{std::u16string(text)}; }

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

std::size_t SkipDigits(std::u16string_view text, std::size_t i) {
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i;
}

// True when `text` is an optional sign, digits, optionally "." and digits, optionally an exponent part
// ("E" or "e", an optional sign, digits).
bool HasNumberForm(std::u16string_view text) {
  std::size_t i = 0;
  if (i < text.size() && IsSign(text[i])) ++i;
  std::size_t next = SkipDigits(text, i);
  if (next == i) return false;
  i = next;
  if (i < text.size() && text[i] == u'.') {
    next = SkipDigits(text, i + 1);
    if (next == i + 1) return false;
    i = next;
  }
  if (i < text.size() && (text[i] == u'E' || text[i] == u'e')) {
    ++i;
    if (i < text.size() && IsSign(text[i])) ++i;
    next = SkipDigits(text, i);
    if (next == i) return false;
    i = next;
  }
  return i == text.size();
}

// from_chars refuses every value below the smallest normal one in size, also those the extended format holds
// as subnormal values. Such a text is read at 10^64 times its size, where the value is normal, and scaled back.
Reading ReadBelowNormal(std::string_view number, long double& value) {
  constexpr int kShift = 64;
  const std::size_t mark = number.find_first_of("eE");
  int exponent = 0;
  if (mark != std::string_view::npos) {
    const auto [end, error] =
        std::from_chars(number.data() + mark + 1 + (number[mark + 1] == '+'), number.data() + number.size(), exponent);
    if (error != std::errc() || end != number.data() + number.size()) return Reading::OutOfRange;
  }
  std::string shifted(number.substr(0, mark));
  shifted += 'e';
  shifted += std::to_string(static_cast<long long>(exponent) + kShift);
  long double scaled = 0;
  const auto [end, error] = std::from_chars(shifted.data(), shifted.data() + shifted.size(), scaled);
  if (error != std::errc() || end != shifted.data() + shifted.size() || std::fabs(scaled) >= 1e64L) {
    return Reading::OutOfRange;
  }
  value = scaled * 1e-64L;
  return value != 0 ? Reading::Read : Reading::OutOfRange;
}

// The powers of ten that a long double holds exactly: 10^27 = 2^27 · 5^27, and 5^27 < 2^64.
constexpr std::array<long double, 28> kExactPowersOfTen = [] {
  std::array<long double, 28> powers{};
  long double power = 1;
  for (long double& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}();

// Reads a text of the number form whose digits, leading zeros aside, number at most 19 and whose decimal scale
// lies within ±27: its digits as a whole number m < 2^64 and 10^|scale| are both exact, so m · 10^scale or
// m ÷ 10^-scale is one correctly rounded operation, the value that reading the text with correct rounding gives.
// False for any other text, which is read in full.
bool ReadExactly(std::u16string_view text, long double& value) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == u'-';
  if (!text.empty() && IsSign(text[0])) ++i;
  std::uint64_t m = 0;
  int digits = 0;  // significant digits in m
  int scale = 0;
  const auto take = [&](char16_t c, bool fraction) {
    if (m == 0 && c == u'0') {
      scale -= fraction ? 1 : 0;
      return true;
    }
    if (digits == 19) return false;
    m = m * 10 + static_cast<std::uint64_t>(c - u'0');
    ++digits;
    scale -= fraction ? 1 : 0;
    return true;
  };
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    if (!take(text[i], false)) return false;
  }
  if (i < text.size() && text[i] == u'.') {
    for (++i; i < text.size() && IsDigit(text[i]); ++i) {
      if (!take(text[i], true)) return false;
    }
  }
  if (i < text.size()) {  // the exponent part
    ++i;
    const bool negativeExponent = i < text.size() && text[i] == u'-';
    if (i < text.size() && IsSign(text[i])) ++i;
    int exponent = 0;
    for (; i < text.size(); ++i) {
      if (exponent > 1000) return false;
      exponent = exponent * 10 + (text[i] - u'0');
    }
    scale += negativeExponent ? -exponent : exponent;
  }
  if (m != 0 && (scale < -27 || scale > 27)) return false;
  const long double magnitude = m == 0 ? 0.0L
                                : scale >= 0
                                    ? static_cast<long double>(m) * kExactPowersOfTen[static_cast<std::size_t>(scale)]
                                    : static_cast<long double>(m) / kExactPowersOfTen[static_cast<std::size_t>(-scale)];
  value = negative ? -magnitude : magnitude;
  return true;
}

// Reads a text of the number form with the general conversion.
Reading ReadFormed(std::u16string_view text, long double& value) {
  std::string ascii;
  ascii.reserve(text.size());
  for (const char16_t c : text) ascii += static_cast<char>(c);  // the number form is ASCII
  const char* first = ascii.data();
  const char* last = first + ascii.size();
  if (*first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
  if (error == std::errc::result_out_of_range) return ReadBelowNormal(std::string_view(first, last), value);
  return error == std::errc() && end == last ? Reading::Read : Reading::Unreadable;
}

// Reads a number text: exactly where ReadExactly can, otherwise with the general conversion.
Reading ReadNumber(std::u16string_view text, long double& value) {
  if (!HasNumberForm(text)) return Reading::Unreadable;
  if (ReadExactly(text, value)) return Reading::Read;
  return ReadFormed(text, value);
}

long double Checked(long double value) {
  if (std::isnan(value)) Fail(InvalidOperationText);
  if (std::isinf(value)) Fail(OverflowText);
  return value;
}

// u to the power v, by the power rule: repeated squaring for a whole exponent up to 2147483647 in size;
// otherwise 0 for the base 0 and a positive exponent, a division by zero for the base 0 and a negative one (as
// for a whole negative exponent), and e to the power v·ln u for a positive base.
long double Power(long double u, long double v) {
  if (v == std::trunc(v) && std::fabs(v) <= 2147483647.0L) {
    auto n = static_cast<std::uint32_t>(std::fabs(v));
    long double product = 1.0L;
    long double square = u;
    while (n != 0) {
      if ((n & 1U) != 0) product *= square;
      n >>= 1U;
      if (n != 0) square *= square;
    }
    product = Checked(product);
    if (v >= 0) return product;
    if (product == 0) Fail(u == 0 ? DivisionByZeroText : OverflowText);  // 1 ÷ 0, or 1 ÷ an underflowed power
    return Checked(1.0L / product);
  }
  if (u == 0) {
    if (v < 0) Fail(DivisionByZeroText);
    return 0.0L;
  }
  if (u < 0) Fail(InvalidOperationText);
  return Checked(std::exp(v * std::log(u)));
}

long double Compute(char16_t operation, long double a, long double b) {
  switch (operation) {
    case u'+':
      return Checked(a + b);
    case u'-':
      return Checked(a - b);
    case MiddleDot:
      return Checked(a * b);
    case u':':
      if (b == 0) Fail(a == 0 ? InvalidOperationText : DivisionByZeroText);
      return Checked(a / b);
    case u'/':
      return Power(a, b);
    case u'\\':
      if (a < 0) throw Refusal{Rule::RootOfNegative};
      if (b == 0) Fail(DivisionByZeroText);
      return Power(a, Checked(1.0L / b));
    default:
      throw std::logic_error("not an operation character");
  }
}

// A whole number of at most 15 digits is written by its digits: rounding to 15 significant digits keeps it, and
// plain notation writes its digits. Any other value is written with the general conversion.
std::u16string WriteNumber(long double value) {
  if (value != 0 && std::fabs(value) < 1e15L && std::trunc(value) == value) {
    auto magnitude = static_cast<std::uint64_t>(std::fabs(value));
    char16_t digits[17];
    char16_t* first = std::end(digits);
    do {
      *--first = static_cast<char16_t>(u'0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) *--first = u'-';
    return std::u16string(first, std::end(digits));
  }
  return WriteGenerally(value);
}

}  // namespace

long double ComputeValue(char16_t operation, long double a, long double b) { return Compute(operation, a, b); }

Reading ReadGenerally(std::u16string_view text, long double& value) {
  if (!HasNumberForm(text)) return Reading::Unreadable;
  return ReadFormed(text, value);
}

std::u16string WriteGenerally(long double value) {
  if (value == 0) return u"0";  // also -0: zero is never written with a sign
  char buffer[64];
  // Scientific notation with 14 digits after the point: d.dddddddddddddde±X, correctly rounded.
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
  const std::string_view scientific(buffer, static_cast<std::size_t>(written.ptr - buffer));
  const std::size_t mark = scientific.find('e');
  const bool negative = scientific.front() == '-';
  std::string digits;
  for (const char c : scientific.substr(0, mark)) {
    if (c >= '0' && c <= '9') digits += c;
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  int exponent10 = 0;  // the exponent of d1.d2… × 10^exponent10
  std::string_view exponentText = scientific.substr(mark + 1);
  if (exponentText.front() == '+') exponentText.remove_prefix(1);
  std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent10);
  const int e = exponent10 + 1;

  std::u16string text;
  if (negative) text += u'-';
  const auto count = static_cast<int>(digits.size());
  if (e >= -3 && e <= 15) {
    if (e >= 1) {
      for (int i = 0; i < e; ++i) text += i < count ? static_cast<char16_t>(digits[static_cast<std::size_t>(i)]) : u'0';
      if (count > e) {
        text += u'.';
        for (int i = e; i < count; ++i) text += static_cast<char16_t>(digits[static_cast<std::size_t>(i)]);
      }
    } else {
      text += u"0.";
      text.append(static_cast<std::size_t>(-e), u'0');
      for (const char c : digits) text += static_cast<char16_t>(c);
    }
  } else {
    text += static_cast<char16_t>(digits[0]);
    if (count > 1) {
      text += u'.';
      for (int i = 1; i < count; ++i) text += static_cast<char16_t>(digits[static_cast<std::size_t>(i)]);
    }
    text += u'E';
    for (const char c : std::to_string(exponent10)) text += static_cast<char16_t>(c);
  }
  return text;
}

void CutToThreeDecimals(std::u16string& text) {
  const std::size_t point = text.find(u'.');
  if (point == std::u16string::npos) return;
  const std::size_t exponent = text.find(u'E');
  const std::size_t mantissaEnd = exponent == std::u16string::npos ? text.size() : exponent;
  if (mantissaEnd > point + 4) text.erase(point + 4, mantissaEnd - (point + 4));
}

namespace {

// The cut text of a result. A result so small that the extended format cannot read its cut text back (below
// the smallest subnormal value, about 3.6452E-4951, in size) is written 0, as the cut writes 0.000 for any plain
// result below 0.001.
std::u16string ResultText(long double value) {
  std::u16string text = WriteNumber(value);
  CutToThreeDecimals(text);
  // Only a value below 1 in size can be written 0; far above the smallest normal value its text reads back.
  if (std::fabs(value) >= 1e-4900L) return text;
  long double readBack = 0;
  if (ReadNumber(text, readBack) == Reading::OutOfRange && std::fabs(value) < 1) return u"0";
  return text;
}

}  // namespace

[[noreturn]] void FailUnreadable(std::u16string_view operand) {
  // The error quotes the operand with "," for ".".
  std::u16string text(operand);
  std::replace(text.begin(), text.end(), u'.', u',');
  throw Failure{NotAValidFloatText(text)};
}

OperationResult SplitSign(std::u16string&& text) {
  OperationResult result;
  if (!text.empty() && text.front() == u'-') {
    result.Sign = u'-';
    text.erase(0, 1);
  }
  result.Number = std::move(text);
  return result;
}

long double ValueOf(std::u16string_view signedNumber) {
  long double value = 0;
  if (ReadNumber(signedNumber, value) != Reading::Read) FailUnreadable(signedNumber);
  return value;
}

OperationResult Operate(char16_t operation, std::u16string_view first, std::u16string_view second) {
  const long double a = ValueOf(first);
  const long double b = ValueOf(second);
  return SplitSign(ResultText(ComputeValue(operation, a, b)));
}

}  // namespace sorn
