// The forming steps: peel the layers around x until the equation begins +(x)=.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "calculation.h"
#include "step_recorder.h"
#include "text_lists.h"

namespace sorn {

struct Forming {
  std::size_t Skapingar = 0;     // items appended after the first
  std::u16string FinalEquation;  // begins with +(x)=
};

// From a normal form: each item of the list of forming equations ("Skaping:", the first the normal form) is handed
// to `items` as it is written. With a recorder, each item's note (what its step did) goes to it just before the
// item goes to `items`. Throws Refusal when x is an exponent or a root index.
Forming FormSteps(std::u16string_view normalForm, ItemSink& items, StepRecorder* recorder = nullptr);

// How a run of the forming steps keeps its list of equations and works out a signed group: FormSteps above and the
// reference forming of engine/reference differ only here.
class FormingList {
 public:
  // The list becomes this one item: the first one, or the equation of forming, step 4. `note` says what the item's
  // step did; it is made only where Noting says so.
  virtual void Start(std::u16string_view equation, StepNote&& note) = 0;
  // Appends an item.
  virtual void Append(std::u16string_view equation, StepNote&& note) = 0;
  // Whether the items' notes are wanted.
  virtual bool Noting() const = 0;
  // Forming, step 5 in docs/design.md: whether the list already contains `equation` as a part of its text.
  // `previous`, the equation the pass started from, is always in the list.
  virtual bool Contains(std::u16string_view equation, std::u16string_view previous) = 0;
  // The calculation steps on +(x)= and a number side, for the checks of forming, step 3.
  virtual Calculation Calculate(std::u16string_view finalEquation) = 0;
  // The last item has been appended.
  virtual void Finish() = 0;

 protected:
  ~FormingList() = default;
};

// The forming steps with the list kept by `list`.
Forming FormStepsWith(std::u16string_view normalForm, FormingList& list);

}  // namespace sorn
