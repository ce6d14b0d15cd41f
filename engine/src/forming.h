// The forming steps: peel the layers around x until the equation begins +(x)=.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text_lists.h"

namespace sorn {

class StepRecorder;

struct Forming {
  std::u16string SkapingList;   // HashList of equations, the first the normal form
  std::size_t Skapingar = 0;    // items appended after the first
  std::u16string FinalEquation; // begins with +(x)=
};

// Throws Refusal when x is an exponent or a root index.
Forming FormSteps(std::u16string_view normalForm);
// The same steps with each item of SkapingList handed to `items` as it is written, in place of the list text:
// the result's SkapingList stays empty.
// With a recorder, each item's note (what its step did) goes to it just before the item goes to `items`.
Forming FormSteps(std::u16string_view normalForm, ItemSink& items, StepRecorder* recorder = nullptr);

// Whether the text of a HashList contains an equation, as a substring test on the whole list text, answered
// from an index of its items: only the items that could hold the equation are read.
class StepIndex {
 public:
  // Forgets every item.
  void Clear();
  // Records `item`, which stands in the list text from `begin` on.
  void Add(std::u16string_view item, std::size_t begin);
  // Whether `list`, whose items are all recorded, contains `equation`.
  bool Contains(std::u16string_view list, std::u16string_view equation) const;

 private:
  struct Item {
    std::size_t Begin = 0;
    std::size_t Length = 0;
    std::size_t Equals = 0;  // the offset of its one "=" in the item
  };
  std::vector<Item> irregular_;  // items without exactly one "=" and one "x"
  // Items with one "=" and one "x" before it, by the distance from their "x" to their "=".
  std::unordered_map<std::size_t, std::vector<Item>> byTail_;
};

// The forming steps with the check of forming, step 5 in docs/design.md made as a search of the whole list text:
// the reference.
namespace literal {
Forming FormSteps(std::u16string_view normalForm);
}  // namespace literal

}  // namespace sorn
