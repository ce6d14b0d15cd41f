// The calculation steps (calculation in docs/design.md). The level d is the greatest depth of the number side N
// minus 1; the operand group G is the leftmost group at depth d that holds groups of its own. G is evaluated from
// the left, one operation per line, and its result takes G's place; then the level is worked out again.
//
// An operand is the whole run of sign characters directly before its "(" together with its group; its signed
// number text is that run reduced by the sign pair rule, then the text between its parentheses (--(5) reads
// +5). After G's last operation the result sign and G's sign run are reduced one pair per line, so that a
// result always stands under one sign; for a single-sign G this is the one sign-pair line. A number side that
// is one number under a run of several signs (x=-(-5) gives +(x)=--(5)) is reduced the same way.
#include "calculation.h"

#include <stdexcept>

#include "arithmetic.h"
#include "chars.h"
#include "paren_match.h"
#include "signed_groups.h"
#include "step_recorder.h"
#include "text_lists.h"

namespace sorn {

namespace {

// The list of calculation lines, handed item by item to a sink. An item waits: only when N is about to change
// (every change of N writes a new item) is it known not to be the last, which carries no "=".
class Lines {
 public:
  Lines(std::u16string_view numberSide, ItemSink& sink, StepRecorder* recorder)
      : n_(numberSide), sink_(sink), recorder_(recorder) {
    if (recorder_ != nullptr) recorder_->Note(StepNote{StepKind::Unknown, {}, 0, {}});
    sink_.Add(u"+(x)=");
    Next(StepNote{StepKind::NumberSide, {}, 0, {}});
    Append();
    count_ = 0;
  }

  // What the next item appended does; kept only when the steps are recorded.
  void Next(StepNote&& note) {
    if (recorder_ != nullptr) next_ = std::move(note);
  }
  bool Recording() const { return recorder_ != nullptr; }

  const std::u16string& N() const { return n_; }

  // N, to be changed: the item waiting is handed over first.
  std::u16string& Change() {
    if (waiting_) {
      if (recorder_ != nullptr) recorder_->Note(std::move(waiting_note_));
      sink_.Add(n_, u"=");
      waiting_ = false;
    }
    return n_;
  }

  // Working buffers that the steps reuse from group to group.
  struct Work {
    std::u16string Group;
    std::vector<Operand> Operands;
    std::vector<Paren> Parens;
  } Buffers;

  // N + "=" as the next item.
  void Append() {
    waiting_ = true;
    if (recorder_ != nullptr) waiting_note_ = std::move(next_);
    ++count_;
  }

  // Replaces the signs at 0-based positions i and i + 1 of N by the sign pair rule and appends N.
  void PairAt(std::size_t i) {
    std::u16string& n = Change();
    const char16_t sign = SignPairAt(n, i);
    Next(StepNote{
        StepKind::SignRemoval, {std::u16string(1, n[i]), std::u16string(1, n[i + 1])}, 0, std::u16string(1, sign)});
    n.replace(i, 2, 1, sign);
    Append();
  }

  Calculation Finish() {
    if (recorder_ != nullptr) recorder_->Note(std::move(waiting_note_));
    sink_.Add(n_);  // the last item, without its "="
    waiting_ = false;
    std::u16string utfall;
    utfall.reserve(5 + n_.size());
    utfall += u"+(x)=";
    utfall += n_;
    return {count_, std::move(utfall)};
  }

 private:
  std::u16string n_;
  std::size_t count_ = 0;
  ItemSink& sink_;
  bool waiting_ = false;  // N is an item not yet handed over
  // The steps as data, when they are recorded: the note of the next item, and of the item waiting.
  StepRecorder* recorder_;
  StepNote next_;
  StepNote waiting_note_;
};

std::u16string SignedNumber(std::u16string_view group, const Operand& operand) {
  std::u16string text(1, ReduceSigns(operand.Signs(group)));
  text += operand.Content(group);
  return text;
}

// Calculation, step 5 in docs/design.md: evaluates the group of length `length` whose "(" stands at 0-based
// position p of N. The group is read once: after k operations it stands in N as "(", the result operand, and the
// group's text from the end of its operand k on, so each line rewrites only the result operand and the operand it
// takes in.
void EvaluateGroup(Lines& lines, std::size_t p, std::size_t length) {
  const std::u16string& n = lines.N();
  std::u16string& group = lines.Buffers.Group;
  group.assign(n, p, length);
  std::vector<Operand>& operands = lines.Buffers.Operands;
  OperandsOf(group, operands);
  if (operands.empty()) throw std::logic_error("the operand group is a leaf");
  std::u16string value = SignedNumber(group, operands[0]);  // the result so far: its sign and its number text
  std::size_t resultLength = operands[0].End - 1;           // what stands for it in N, after G's "("
  std::size_t taken = 0;                                    // the last operand taken in
  for (;;) {
    const bool last = operands.size() <= taken + 2;
    std::u16string result;  // the result operand
    if (operands.size() == 1) {
      // A group around one signed number stands for that number.
      if (lines.Recording()) {
        lines.Next(StepNote{StepKind::SignRemoval, {std::u16string(operands[0].Signs(group))}, 0, value.substr(0, 1)});
      }
      result = value.substr(0, 1);
      result += u'(';
      result.append(value, 1);
      result += u')';
    } else {
      const Operand& next = operands[taken + 1];
      const std::u16string second = SignedNumber(group, next);
      const OperationResult r = Operate(next.Operation, value, second);
      if (lines.Recording()) {
        lines.Next(StepNote{StepKind::Operation, {value, second}, next.Operation, r.Sign + r.Number});
      }
      value = r.Sign;
      value += r.Number;
      result = r.Sign;
      result += u'(';
      result += r.Number;
      result += u')';
    }
    const std::size_t consumed = operands.size() == 1 ? 0 : operands[taken + 1].End - operands[taken].End;
    if (last) {
      lines.Change().replace(p, 1 + resultLength + (group.size() - operands[taken].End), result);
    } else {
      lines.Change().replace(p + 1, resultLength + consumed, result);
      resultLength = result.size();
    }
    ++taken;
    lines.Append();
    if (last) {
      // The sign pair lines: never across the operation that stands directly after ")".
      for (std::size_t q = p; q >= 1 && IsSign(n[q - 1]) && IsSign(n[q]) && !(q >= 2 && n[q - 2] == u')'); --q) {
        lines.PairAt(q - 1);
      }
      return;
    }
  }
}

}  // namespace

Calculation CalculateSteps(std::u16string_view finalEquation, ItemSink& items, StepRecorder* recorder) {
  const std::size_t equals = finalEquation.find(u'=');
  if (equals == std::u16string_view::npos) throw std::logic_error("not an equation");
  Lines lines(finalEquation.substr(equals + 1), items, recorder);
  const std::u16string& n = lines.N();
  for (;;) {
    std::vector<Paren>& parens = lines.Buffers.Parens;
    MatchParentheses(n, parens);
    const long long d = GreatestOpeningDepth(parens) - 1;
    if (d <= 0) {
      while (n.size() >= 2 && IsSign(n[0]) && IsSign(n[1])) lines.PairAt(0);
      break;
    }
    const std::size_t g = OperandGroupAt(parens, d);
    const std::size_t p = parens[g].Pos;
    EvaluateGroup(lines, p, parens[parens[g].Partner].Pos - p + 1);
    if (d == 1) break;
  }
  return lines.Finish();
}

}  // namespace sorn
