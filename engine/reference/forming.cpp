// The forming steps with step 5 done literally: the list kept as one text and searched whole.
#include "reference.h"

namespace sorn::reference {

namespace {

// A FormingList that keeps every equation in one text, each followed by "#", so that the whole
// list is searched as a single string.
class WholeTextList final : public FormingList {
 public:
  void Start(std::u16string_view equation, StepNote&&) override {
    text_.assign(equation);
    text_ += u'#';
  }
  void Append(std::u16string_view equation, StepNote&&) override {
    text_ += equation;
    text_ += u'#';
  }
  bool Noting() const override { return false; }
  // The second argument is not used; the match is a plain substring search over the whole
  // accumulated text.
  bool Contains(std::u16string_view equation, std::u16string_view) override {
    return text_.find(equation) != std::u16string::npos;
  }
  // The calculation's own lines go to a NoSink, so only the returned Calculation is used here.
  Calculation Calculate(std::u16string_view finalEquation) override {
    NoSink lines;
    return reference::CalculateSteps(finalEquation, lines);
  }
  void Finish() override {}

  const std::u16string& Text() const { return text_; }

 private:
  std::u16string text_;
};

}  // namespace

Forming FormSteps(std::u16string_view normalForm, ItemSink& items) {
  WholeTextList list;
  Forming forming = FormStepsWith(normalForm, list);
  // The items reach `items` only after FormStepsWith has returned, split from the accumulated
  // text.
  for (const std::u16string_view item : HashListItems(list.Text())) items.Add(item);
  return forming;
}

}  // namespace sorn::reference
