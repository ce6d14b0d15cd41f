#include "breakdown.h"
namespace sorn {
std::u16string MakeUnsignedForm(std::u16string_view normalForm) { return std::u16string(normalForm); }
std::u16string MakeSignView(std::u16string_view normalForm) { return std::u16string(normalForm); }
Breakdown BreakDown(std::u16string_view) { return {}; }
}  // namespace sorn
