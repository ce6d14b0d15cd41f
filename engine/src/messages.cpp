#include "messages.h"

namespace sorn {

std::u16string NotAValidFloatText(std::u16string_view text) {
  std::u16string result = u"'";
  result += text;
  result += u"' is not a valid floating point value";
  return result;
}

}  // namespace sorn
