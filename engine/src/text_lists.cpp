#include "text_lists.h"
namespace sorn {
std::u16string ReverseText(std::u16string_view text) { return std::u16string(text.rbegin(), text.rend()); }
std::u16string SplitRuns(std::u16string_view, std::u16string_view) { return {}; }
std::size_t CountRuns(std::u16string_view, std::u16string_view) { return 0; }
std::u16string SplitGaps(std::u16string_view, std::u16string_view) { return {}; }
std::size_t CountGaps(std::u16string_view, std::u16string_view) { return 0; }
std::vector<std::u16string_view> HashListItems(std::u16string_view) { return {}; }
}  // namespace sorn
