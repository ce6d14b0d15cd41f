// The run routines, which cut a text into runs of characters of a set or into the gaps between them, and the item
// sinks through which the stages hand over their lists one item at a time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sorn {

// The maximal runs of characters of `set`, in text order.
std::vector<std::u16string> RunsOf(std::u16string_view set, std::u16string_view text);
// The maximal runs of characters outside `set`, in text order.
std::vector<std::u16string> GapsOf(std::u16string_view set, std::u16string_view text);

// Takes the items of a list one at a time as a stage writes them. An item is given in two pieces, its text and a
// tail appended to it (the "=" of a calculation line, or nothing).
class ItemSink {
 public:
  virtual void Add(std::u16string_view item, std::u16string_view tail) = 0;
  void Add(std::u16string_view item) { Add(item, {}); }

 protected:
  ~ItemSink() = default;
};

// Drops the items.
class NoSink final : public ItemSink {
 public:
  using ItemSink::Add;
  void Add(std::u16string_view, std::u16string_view) override {}
};

}  // namespace sorn
