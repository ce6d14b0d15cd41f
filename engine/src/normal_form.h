// The normal form: each side one group, every term in its own parentheses, a sign before every "(".
#pragma once

#include <string>
#include <string_view>

namespace sorn {

// From a checked equation, e.g. 3+x=5 gives +(+(3)++(x))=+(5).
std::u16string MakeNormalForm(std::u16string_view equation);

// The steps of the normal form in docs/design.md, each on the text the step before left.
// Steps 1 and 2 in one pass: A=B becomes (A)=(B), and every maximal run of NumberChars is enclosed in "(" and ")".
std::u16string EncloseSidesAndTerms(std::u16string_view equation);
// Step 3: the outer pair of each double parenthesis deleted, the scan restarted after every deletion. `text` is
// properly nested.
std::u16string RemoveRedundantPairs(std::u16string_view text);
// Step 4.
// "+" before every "(" without a sign: the first one, one after "(", one after an operation or "=" after ")".
std::u16string AddMissingSigns(std::u16string_view text);

}  // namespace sorn
