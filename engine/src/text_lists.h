// HashList texts and the run routines: cutting a text into runs of characters of a set, or into the gaps between them.
// A HashList holds each item followed by "#"; the empty list is the empty text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sorn {

std::u16string ReverseText(std::u16string_view text);
// HashList of the maximal runs of characters of `set`, in text order.
std::u16string SplitRuns(std::u16string_view set, std::u16string_view text);
std::size_t CountRuns(std::u16string_view set, std::u16string_view text);
// HashList of the maximal runs of characters outside `set`, in text order.
std::u16string SplitGaps(std::u16string_view set, std::u16string_view text);
std::size_t CountGaps(std::u16string_view set, std::u16string_view text);

// The items of a HashList, without their "#".
std::vector<std::u16string_view> HashListItems(std::u16string_view list);

}  // namespace sorn
