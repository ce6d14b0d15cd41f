#include "input_rules.h"
namespace sorn {
std::u16string RemoveBlanks(std::u16string_view typed) {
  std::u16string out;
  for (char16_t c : typed) if (c != u' ') out += c;
  return out;
}
std::optional<Rule> CheckWholeEquation(std::u16string_view) { return std::nullopt; }
std::optional<Rule> CheckSideRules(std::u16string_view) { return std::nullopt; }
}  // namespace sorn
