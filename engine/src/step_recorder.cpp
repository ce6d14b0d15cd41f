#include "step_recorder.h"

#include <utility>

#include "expression.h"
#include "mathml.h"
#include "report.h"
#include "step_captions.h"

namespace sorn {

namespace {

bool IsSignRemoval(const StepNote& note) { return note.Kind == StepKind::SignRemoval; }

// A signed number text ("+7", "-3") as the report shows it: the plain notation leaves out a "+".
std::u16string NumberAsShown(std::u16string_view number, bool plain) {
  if (plain && !number.empty() && number.front() == u'+') number.remove_prefix(1);
  return std::u16string(number);
}

std::u16string MathMLOf(std::u16string_view line) {
  const ExpressionReading reading = ReadExpressionLine(line);
  return reading.Ok() ? WriteMathML(reading.Line) : std::u16string();
}

}  // namespace

std::u16string OperandAsShown(std::u16string_view operand, bool plain) {
  if (!plain) return std::u16string(operand);
  // The operand simplified as the number side of a line would be.
  std::u16string shown = StripParentheses(DropOptionalSigns(u"+(x)=" + std::u16string(operand)));
  shown.erase(0, 2);      // "x="
  std::size_t signs = 0;  // a sign run before the operand is no operation
  while (signs < shown.size() && (shown[signs] == u'+' || shown[signs] == u'-')) ++signs;
  for (std::size_t i = signs + 1; i < shown.size(); ++i) {
    if (shown[i] != u'.' && !(shown[i] >= u'0' && shown[i] <= u'9') && shown[i] != u'E' &&
        !(shown[i] == u'-' && shown[i - 1] == u'E')) {
      return u"(" + shown + u")";
    }
  }
  return shown;
}

void StepRecorder::Note(StepNote note) {
  note_ = std::move(note);
  pending_ = true;
}

void StepRecorder::Kept(std::u16string_view line) {
  Kept_ kept;
  kept.Line = line;
  kept.HasNote = pending_;
  if (pending_) kept.Note = std::move(note_);
  pending_ = false;
  kept_.push_back(std::move(kept));
}

void StepRecorder::MergedIntoLast() {
  if (!kept_.empty()) Merge(kept_.back(), pending_, std::move(note_), false);
  pending_ = false;
}

void StepRecorder::ReplacedLast(std::u16string_view line) {
  if (!kept_.empty()) {
    Merge(kept_.back(), pending_, std::move(note_), true);
    kept_.back().Line = line;
  }
  pending_ = false;
}

void StepRecorder::Merge(Kept_& into, bool hasNote, StepNote&& note, bool laterWins) {
  if (!hasNote) return;
  // The first note that is not a sign removal; of two sign removals, the one of the line that stays.
  const bool keepEarlier =
      into.HasNote && !IsSignRemoval(into.Note) ? true : into.HasNote && !laterWins && IsSignRemoval(note);
  if (keepEarlier) return;
  into.HasNote = true;
  into.Note = std::move(note);
}

Step StepRecorder::StepOf(const Kept_& kept) const {
  Step step;
  step.Kind = kept.Note.Kind;
  step.Line = kept.Line;
  step.Operation = kept.Note.Operation;
  for (const std::u16string& operand : kept.Note.Operands) {
    switch (step.Kind) {
      case StepKind::Operation:
        step.Operands.push_back(NumberAsShown(operand, plain_));
        break;
      case StepKind::SignRemoval:
        step.Operands.push_back(operand);
        break;
      default:
        if (step.Kind == StepKind::Divisor && step.Operands.empty()) {
          step.Operands.push_back(OperandAsShown(operand, plain_));  // the dividend, with no operation before it
          break;
        }
        // The operation that stood before the operand beside x, then the operand.
        step.Operands.push_back(operand.substr(0, 1) + OperandAsShown(std::u16string_view(operand).substr(1), plain_));
        break;
    }
  }
  step.Result = step.Kind == StepKind::Operation ? NumberAsShown(kept.Note.Result, plain_) : kept.Note.Result;
  step.Caption = CaptionOf(step);
  step.MathML = MathMLOf(step.Line);
  return step;
}

ReportSteps StepRecorder::Finish(std::u16string_view utfallLine, std::u16string_view utfallText) {
  ReportSteps steps;
  bool calculating = false;  // the calculation's lines begin with x=
  for (const Kept_& kept : kept_) {
    if (!kept.HasNote) continue;
    calculating = calculating || kept.Note.Kind == StepKind::Unknown;
    (calculating ? steps.Rekning : steps.Skaping).push_back(StepOf(kept));
  }
  Step& result = steps.Utfall;
  result.Kind = StepKind::Result;
  result.Line = utfallLine;
  // +(x)= and one signed number: the value is its number, with a "-" when negative.
  const std::u16string_view signedNumber = utfallText.substr(5);
  const std::size_t open = signedNumber.find(u'(');
  result.Result = signedNumber.substr(0, open) == u"-" ? u"-" : u"";
  result.Result += signedNumber.substr(open + 1, signedNumber.size() - open - 2);
  result.Caption = CaptionOf(result);
  result.MathML = MathMLOf(result.Line);
  return steps;
}

}  // namespace sorn
