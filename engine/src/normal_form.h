// The normal form: each side one group, every term in its own parentheses, a sign before every "(".
#pragma once

#include <string>
#include <string_view>

namespace sorn {

// From a checked equation, e.g. 3+x=5 gives +(+(3)++(x))=+(5).
std::u16string MakeNormalForm(std::u16string_view equation);

// The four steps of the normal form in docs/design.md, each on the text the step before left.
// A=B becomes (A)=(B).
std::u16string EncloseSides(std::u16string_view text);
// Every maximal run of NumberChars enclosed in "(" and ")".
std::u16string EncloseTerms(std::u16string_view text);
// The outer pair of each double parenthesis deleted, the scan restarted after every deletion.
std::u16string RemoveRedundantPairs(std::u16string_view text);
// "+" before every "(" without a sign: the first one, one after "(", one after an operation or "=" after ")".
std::u16string AddMissingSigns(std::u16string_view text);

// The reference routines (docs/design.md, Reference routines): the steps of the normal form done literally, the
// scan over the text-encoded parenthesis map restarted after every deletion. The reference for the ones above.
namespace literal {
std::u16string RemoveRedundantPairs(std::u16string_view text);
std::u16string MakeNormalForm(std::u16string_view equation);
}  // namespace literal

}  // namespace sorn
