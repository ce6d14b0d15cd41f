/*
 * Fills values into the engine's variable error texts: the unreadable number text, an internal
 * failure's description and the report size limit.
 */
#include "messages.h"

#include <string>

#include "sorn/solve.h"

namespace sorn {

std::u16string NotAValidFloatText(std::u16string_view text) {
  std::u16string result = u"'";
  result += text;
  result += u"' is not a valid floating point value";
  return result;
}

std::u16string InternalErrorText(std::string_view what) {
  std::u16string text = u"Internal error: ";
  // The texts of the engine's own exceptions are ASCII; any other byte is shown as "?".
  for (const char c : what) text += static_cast<unsigned char>(c) < 0x80 ? static_cast<char16_t>(c) : u'?';
  return text;
}

std::u16string ReportTooLargeText(std::size_t limit) {
  constexpr std::size_t kB = 1024;
  constexpr std::size_t MB = kB * kB;
  std::size_t amount = limit;
  std::u16string_view unit = u" byte";
  // MB is tested before kB, since every multiple of MB is also one of kB: 2097152 gives 2 MB, 3072
  // gives 3 kB, 1500 gives 1500 byte, and 0 stays 0 byte.
  if (limit != 0 && limit % MB == 0) {
    amount = limit / MB;
    unit = u" MB";
  } else if (limit != 0 && limit % kB == 0) {
    amount = limit / kB;
    unit = u" kB";
  }
  std::u16string text = u"Rapporten vert st\u00F8rre enn ";
  for (const char c : std::to_string(amount)) text += static_cast<char16_t>(c);
  text += unit;
  text += u". Pr\u00F8v eit kortare sorn.";
  return text;
}

}  // namespace sorn
