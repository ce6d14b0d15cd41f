#include "report.h"
namespace sorn {
std::u16string DropOptionalSigns(std::u16string_view text) { return std::u16string(text); }
std::u16string StripParentheses(std::u16string_view text) { return std::u16string(text); }
std::vector<std::u16string> AssembleReport(std::u16string_view, const Breakdown&, const Forming&, const Calculation&, bool) {
  return {};
}
}  // namespace sorn
