// The UTF-8 form of an engine text, for test messages that show the text as it reads.
#pragma once

#include <utf8.h>
#include <string>
#include <string_view>

namespace sorn {

inline std::string Utf8(std::u16string_view text) { return utf8::utf16to8(std::u16string(text)); }

}  // namespace sorn
