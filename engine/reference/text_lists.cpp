// HashList texts and the runs of a set, one character at a time.
#include "chars.h"
#include "reference.h"

namespace sorn::reference {

namespace {

// Calls visit(begin, end) for each maximal run of characters whose membership in `set` equals `members`.
template <typename Visit>
void ForEachRun(std::u16string_view set, std::u16string_view text, bool members, Visit visit) {
  // Each pass skips characters on the other side of `members`, then takes the run that follows.
  // The final skip can reach the end, which leaves an empty run.
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsIn(set, text[i]) != members) ++i;
    const std::size_t begin = i;
    while (i < text.size() && IsIn(set, text[i]) == members) ++i;
    // The empty run left at the end is not visited.
    if (i > begin) visit(begin, i);
  }
}

std::u16string JoinRuns(std::u16string_view set, std::u16string_view text, bool members) {
  std::u16string list;
  // Every run is followed by "#", so text with no run gives the empty list.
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

// Runs take members of `set`, and gaps take non-members. Each count walks the same runs as its
// split, without building the list.
std::u16string SplitRuns(std::u16string_view set, std::u16string_view text) { return JoinRuns(set, text, true); }
std::size_t CountRuns(std::u16string_view set, std::u16string_view text) { return CountOf(set, text, true); }
std::u16string SplitGaps(std::u16string_view set, std::u16string_view text) { return JoinRuns(set, text, false); }
std::size_t CountGaps(std::u16string_view set, std::u16string_view text) { return CountOf(set, text, false); }

// Each item ends at a "#". Text after the last "#" is dropped, and "##" gives two empty items.
std::vector<std::u16string_view> HashListItems(std::u16string_view list) {
  std::vector<std::u16string_view> items;
  std::size_t begin = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] == u'#') {
      items.push_back(list.substr(begin, i - begin));
      begin = i + 1;
    }
  }
  return items;
}

}  // namespace sorn::reference
