// The character sets of the engine. A character belongs to a set when it equals one of the set's code units.
#pragma once

#include <string_view>

namespace sorn {

inline constexpr char16_t MiddleDot = u'\u00B7';  // the multiplication sign "·"

inline constexpr std::u16string_view NumberChars = u"0123456789ABCDEFG.x";
inline constexpr std::u16string_view SignChars = u"+-";
inline constexpr std::u16string_view OperationEqualsChars = u"+-\u00B7:/\\=";
inline constexpr std::u16string_view ParenChars = u"()";
inline constexpr std::u16string_view OperationChars = u"+-\u00B7:/\\";
inline constexpr std::u16string_view EqualsChars = u"=";
inline constexpr std::u16string_view LetterChars = u"abcdefghijklmnopqrstuvwxyz\u00E6\u00F8\u00E5";
inline constexpr std::u16string_view MidLetterChars = u"mnopqrstuvw";
inline constexpr std::u16string_view EndLetterChars = u"xyz\u00E6\u00F8\u00E5";

constexpr bool IsIn(std::u16string_view set, char16_t c) noexcept { return set.find(c) != std::u16string_view::npos; }

constexpr bool IsSign(char16_t c) noexcept { return c == u'+' || c == u'-'; }

// Membership in OperationChars and in OperationEqualsChars, without a search of the set.
constexpr bool IsOperation(char16_t c) noexcept {
  return c == u'+' || c == u'-' || c == MiddleDot || c == u':' || c == u'/' || c == u'\\';
}
constexpr bool IsOperationOrEquals(char16_t c) noexcept { return IsOperation(c) || c == u'='; }

// The index of c in NumberChars, or npos when c is not one of them.
constexpr std::size_t NumberCharIndex(char16_t c) noexcept {
  if (c >= u'0' && c <= u'9') return static_cast<std::size_t>(c - u'0');
  if (c >= u'A' && c <= u'G') return static_cast<std::size_t>(c - u'A') + 10;
  if (c == u'.') return 17;
  if (c == u'x') return 18;
  return std::u16string_view::npos;
}
static_assert(NumberCharIndex(u'.') == NumberChars.find(u'.') && NumberCharIndex(u'x') == NumberChars.find(u'x') &&
              NumberCharIndex(u'G') == NumberChars.find(u'G'));

// Character at 1-based position i of s, or 0 ("no character") outside 1..size.
constexpr char16_t At(std::u16string_view s, long long i) noexcept {
  return (i >= 1 && static_cast<unsigned long long>(i) <= s.size()) ? s[static_cast<std::size_t>(i - 1)] : u'\0';
}

}  // namespace sorn
