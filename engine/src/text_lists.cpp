#include "text_lists.h"

#include <array>
#include <cstdint>

#include "chars.h"

namespace sorn {

namespace {

// Membership in a character set, looked up in a table for the characters below U+0100 (every character of the
// engine's sets) and searched in the set for the others.
class Membership {
 public:
  explicit Membership(std::u16string_view set) : set_(set) {
    for (const char16_t c : set) {
      if (c < 256) bits_[c >> 6] |= std::uint64_t{1} << (c & 63);
    }
  }
  bool Holds(char16_t c) const {
    if (c < 256) return (bits_[c >> 6] >> (c & 63)) & 1;
    return IsIn(set_, c);
  }

 private:
  std::u16string_view set_;
  std::array<std::uint64_t, 4> bits_{};
};

// Calls visit(begin, end) for each maximal run of characters whose membership in `set` equals `members`.
template <typename Visit>
void ForEachRun(std::u16string_view set, std::u16string_view text, bool members, Visit visit) {
  const Membership membership(set);
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && membership.Holds(text[i]) != members) ++i;
    const std::size_t begin = i;
    while (i < text.size() && membership.Holds(text[i]) == members) ++i;
    if (i > begin) visit(begin, i);
  }
}

std::u16string JoinRuns(std::u16string_view set, std::u16string_view text, bool members) {
  std::size_t size = 0;
  ForEachRun(set, text, members, [&](std::size_t begin, std::size_t end) { size += end - begin + 1; });
  std::u16string list;
  list.reserve(size);
  ForEachRun(set, text, members, [&](std::size_t begin, std::size_t end) {
    list.append(text.substr(begin, end - begin));
    list += u'#';
  });
  return list;
}

std::size_t CountOf(std::u16string_view set, std::u16string_view text, bool members) {
  std::size_t count = 0;
  ForEachRun(set, text, members, [&](std::size_t, std::size_t) { ++count; });
  return count;
}

}  // namespace

std::u16string ReverseText(std::u16string_view text) { return std::u16string(text.rbegin(), text.rend()); }

std::u16string SplitRuns(std::u16string_view set, std::u16string_view text) { return JoinRuns(set, text, true); }
std::size_t CountRuns(std::u16string_view set, std::u16string_view text) { return CountOf(set, text, true); }
std::u16string SplitGaps(std::u16string_view set, std::u16string_view text) { return JoinRuns(set, text, false); }
std::size_t CountGaps(std::u16string_view set, std::u16string_view text) { return CountOf(set, text, false); }

std::vector<std::u16string_view> HashListItems(std::u16string_view list) {
  std::vector<std::u16string_view> items;
  ForEachHashListItem(list, [&](std::u16string_view item) { items.push_back(item); });
  return items;
}

}  // namespace sorn
