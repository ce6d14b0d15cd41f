// Collects the items a stage hands over into one text, each item followed by "#", for the tests to compare.
#pragma once

#include <string>
#include <string_view>

#include "text_lists.h"

namespace sorn::testing_support {

class ItemList final : public ItemSink {
 public:
  using ItemSink::Add;
  void Add(std::u16string_view item, std::u16string_view tail) override {
    text_ += item;
    text_ += tail;
    text_ += u'#';
  }
  const std::u16string& Text() const { return text_; }

 private:
  std::u16string text_;
};

}  // namespace sorn::testing_support
