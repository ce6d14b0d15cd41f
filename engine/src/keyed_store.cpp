/*
 * Gives each keyed-store routine a fixed result, whatever its arguments: FindKeyOfValue returns
 * "[]", MaxDepth returns "0", and every other routine returns an empty string.
 */
#include "keyed_store.h"
namespace sorn {
// The parameters are unnamed, so no input, empty views included, can change any of these results.
std::u16string FindKeyOfValue(std::u16string_view, std::u16string_view) { return u"[]"; }
std::u16string ValueOfKey(std::u16string_view, std::u16string_view) { return {}; }
std::u16string KeyGroup(std::u16string_view) { return {}; }
std::u16string DropKeyGroup(std::u16string_view, std::u16string_view) { return {}; }
std::u16string NextKey(std::u16string_view) { return {}; }
std::u16string MapParentheses(std::u16string_view, std::u16string_view) { return {}; }
std::u16string MaxDepth(std::u16string_view, std::u16string_view) { return u"0"; }
std::u16string ParenthesisSpan(std::u16string_view, std::u16string_view, std::u16string_view) { return {}; }
std::u16string DropParenthesisPair(std::u16string_view, std::u16string_view) { return {}; }
}  // namespace sorn
