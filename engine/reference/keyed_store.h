// Keyed stores and the parenthesis map, kept in one text each.
// A record is "#" group "," field "¤" value; a store with records ends with one more "#".
// A key is "[" group "," field "]". Integers that cannot be read throw Failure.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sorn::reference {

std::u16string FindKeyOfValue(std::u16string_view store, std::u16string_view value);
std::u16string ValueOfKey(std::u16string_view store, std::u16string_view key);
std::u16string KeyGroup(std::u16string_view key);
std::u16string DropKeyGroup(std::u16string_view store, std::u16string_view group);
std::u16string NextKey(std::u16string_view key);

// The map of every parenthesis of `text`: field 1 its depth, field 2 its position, depth records first.
std::u16string MapParentheses(std::u16string_view pair, std::u16string_view text);
std::u16string MaxDepth(std::u16string_view pair, std::u16string_view text);
// The leftmost group at `depth`, both parentheses included.
std::u16string ParenthesisSpan(std::u16string_view text, std::u16string_view map, std::u16string_view depth);
std::u16string DropParenthesisPair(std::u16string_view map, std::u16string_view depth);

// The integer a store's number text holds: decimal digits with an optional leading "-".
// Any other text, the empty text included, throws Failure "'<text>' is not a valid integer value".
long long TextToInteger(std::u16string_view text);
// The decimal text of an integer, without leading zeros or plus sign.
std::u16string IntegerToText(long long value);

// Whether the map still holds a depth record with value `depth` (it contains "1¤" depth "#").
bool HoldsDepth(std::u16string_view map, std::u16string_view depth);
// The position of the group that ParenthesisSpan returns for `depth`: that of its first parenthesis.
long long ParenthesisSpanStart(std::u16string_view map, std::u16string_view depth);

// Depth and position of parenthesis number p, read from a parenthesis map: element p - 1.
struct ParenthesisRecord {
  long long Depth = 0;
  long long Position = 0;
};
std::vector<ParenthesisRecord> ReadParenthesisMap(std::u16string_view map);

}  // namespace sorn::reference
