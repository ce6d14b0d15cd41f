// The normal form: each side one group, every term in its own parentheses, a sign before every "(".
#pragma once

#include <string>
#include <string_view>

namespace sorn {

// From a checked equation, e.g. 3+x=5 gives +(+(3)++(x))=+(5).
std::u16string MakeNormalForm(std::u16string_view equation);

}  // namespace sorn
