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
    if (c < 256) return ((bits_[c >> 6] >> (c & 63)) & 1) != 0;
    return IsIn(set_, c);
  }

 private:
  std::u16string_view set_;
  std::array<std::uint64_t, 4> bits_{};
};

// The maximal runs of characters whose membership in `set` equals `members`.
std::vector<std::u16string> Runs(std::u16string_view set, std::u16string_view text, bool members) {
  const Membership membership(set);
  std::vector<std::u16string> runs;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && membership.Holds(text[i]) != members) ++i;
    const std::size_t begin = i;
    while (i < text.size() && membership.Holds(text[i]) == members) ++i;
    if (i > begin) runs.emplace_back(text.substr(begin, i - begin));
  }
  return runs;
}

}  // namespace

std::vector<std::u16string> RunsOf(std::u16string_view set, std::u16string_view text) { return Runs(set, text, true); }
std::vector<std::u16string> GapsOf(std::u16string_view set, std::u16string_view text) { return Runs(set, text, false); }

}  // namespace sorn
