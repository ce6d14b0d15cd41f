// The steps as data: what each line of a report's top part did, noted by the forming and calculation stages as they
// hand their lines over, and kept in step with the lines the report keeps (docs/design.md, Steps).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "sorn/steps.h"

namespace sorn {

// What one line handed to the report did, in the normal-form notation.
struct StepNote {
  StepKind Kind = StepKind::FirstLine;
  // Forming layers: each moved operand with the operation that stood before it beside x ("+" for a first operand),
  // such as "++(3)" or "·+(2)"; Operation: the two signed number texts, such as "+7" and "-3"; SignRemoval: the
  // two signs, one each.
  std::vector<std::u16string> Operands;
  char16_t Operation = 0;  // Operation: the operation character
  std::u16string Result;   // Operation: the signed result text, such as "+4"; SignRemoval: the sign
};

// Follows the report's top part line by line. The simplification keeps a line, drops a line equal to the one before
// it, or lets a line take the place of the one before it; a kept line stands for every line merged into it, and
// carries the note of the first of them that is not a sign removal (a sign removal that merges into the step
// before it disappears, as its line does).
class StepRecorder {
 public:
  explicit StepRecorder(bool plain) : plain_(plain) {}

  // The note of the next line handed to the report.
  void Note(StepNote note);
  // The line handed over last is kept as a new line.
  void Kept(std::u16string_view line);
  // The line handed over last was dropped as equal to the last kept line.
  void MergedIntoLast();
  // The line handed over last took the place of the last kept line.
  void ReplacedLast(std::u16string_view line);

  // The steps of the lines kept, with `utfallText` (+(x)= and the signed result) for the result.
  ReportSteps Finish(std::u16string_view utfallLine, std::u16string_view utfallText);

 private:
  struct Kept_ {
    std::u16string Line;
    bool HasNote = false;
    StepNote Note;
  };
  Step StepOf(const Kept_& kept) const;
  void Merge(Kept_& into, bool hasNote, StepNote&& note, bool laterWins);

  bool plain_;
  bool pending_ = false;
  StepNote note_;
  std::vector<Kept_> kept_;
};

// An operand in the normal-form notation as the report shows it: unchanged in the signed notation, otherwise in
// ordinary notation, in parentheses where it holds an operation ("+(3)" gives "3", "+(+(8):+(2))" gives "(8:2)").
std::u16string OperandAsShown(std::u16string_view operand, bool plain);

}  // namespace sorn
