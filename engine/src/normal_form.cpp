#include "normal_form.h"
namespace sorn {
std::u16string MakeNormalForm(std::u16string_view equation) { return std::u16string(equation); }
}  // namespace sorn
