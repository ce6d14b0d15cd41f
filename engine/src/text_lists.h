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

// Calls visit(item) for each item of a HashList, without its "#", in list order.
template <typename Visit>
void ForEachHashListItem(std::u16string_view list, Visit visit) {
  std::size_t begin = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] == u'#') {
      visit(list.substr(begin, i - begin));
      begin = i + 1;
    }
  }
}

// Takes the items of a list one at a time as a stage writes them, in place of their HashList text. An item is
// given in two pieces, its text and a tail appended to it (the "=" of a calculation line, or nothing).
class ItemSink {
 public:
  virtual void Add(std::u16string_view item, std::u16string_view tail) = 0;
  void Add(std::u16string_view item) { Add(item, {}); }

 protected:
  ~ItemSink() = default;
};

// Builds the HashList text of the items.
class HashListSink final : public ItemSink {
 public:
  using ItemSink::Add;
  void Add(std::u16string_view item, std::u16string_view tail) override {
    list_ += item;
    list_ += tail;
    list_ += u'#';
  }
  std::u16string& List() { return list_; }

 private:
  std::u16string list_;
};

// Drops the items.
class NoSink final : public ItemSink {
 public:
  using ItemSink::Add;
  void Add(std::u16string_view, std::u16string_view) override {}
};

}  // namespace sorn
