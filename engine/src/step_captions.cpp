/*
 * Builds the Nynorsk caption of each step from a table with one template per StepKind, indexed
 * directly by the kind's value. A static_assert checks at compile time that every row stands at
 * its kind's index and has a template. CaptionOf copies the template and replaces each
 * {placeholder} with text from the step: the joined operands, the inverse operation for a sum, an
 * operation's operands, sign and result, or its capitalised name. A placeholder with any other
 * name adds nothing.
 */
#include "step_captions.h"

#include <array>
#include <cstddef>

namespace sorn {

namespace {

struct CaptionRow {
  StepKind Kind;
  const char* Name;
  std::u16string_view Template;
};

// One row for each kind, in the order of StepKind.
constexpr std::array<CaptionRow, static_cast<std::size_t>(StepKind::Result) + 1> kCaptions{{
    {StepKind::FirstLine, "FirstLine", u"Sornet som skapinga byrjar med."},
    {StepKind::SidesSwapped, "SidesSwapped", u"Byt om halvsorna, s\u00E5 x st\u00E5r til venstre."},
    {StepKind::Sum, "Sum", u"Flytt {operands} over: {inverse} p\u00E5 begge sider."},
    {StepKind::Product, "Product", u"Flytt {operands} over: deling p\u00E5 begge sider."},
    {StepKind::Quotient, "Quotient", u"Flytt {operands} over: gonging p\u00E5 begge sider."},
    {StepKind::Divisor, "Divisor", u"Byt om x og halvsornet: {operands} delt p\u00E5 halvsornet gjev x."},
    {StepKind::Power, "Power", u"Flytt {operands} over: nedh\u00F8gjing p\u00E5 begge sider."},
    {StepKind::Root, "Root", u"Flytt {operands} over: opph\u00F8gjing p\u00E5 begge sider."},
    {StepKind::MinusMoved, "MinusMoved", u"Flytt ejomet - fr\u00E5 x over til det andre halvsornet."},
    {StepKind::SignRemoval, "SignRemoval", u"Sl\u00E5 saman to ejom: {operands} vert {result}."},
    {StepKind::Unknown, "Unknown", u"Rekn ut halvsornet utan x."},
    {StepKind::NumberSide, "NumberSide", u"Halvsornet som skal reknast ut."},
    {StepKind::Operation, "Operation", u"{name}: {a} {op} {b} = {result}."},
    {StepKind::Result, "Result", u"Utfall: x = {result}."},
}};

// RowOf indexes the table by the kind's value with no search, which is only correct because this
// check holds.
constexpr bool InKindOrder() {
  for (std::size_t i = 0; i < kCaptions.size(); ++i) {
    if (static_cast<std::size_t>(kCaptions[i].Kind) != i || kCaptions[i].Template.empty()) return false;
  }
  return true;
}
static_assert(InKindOrder(), "one caption row for every kind of step, in the order of StepKind");

const CaptionRow& RowOf(StepKind kind) { return kCaptions[static_cast<std::size_t>(kind)]; }

// Of a sum's moved operands, each written with its operation beside x: "+" moves over as a subtraction, "-" as an
// addition.
std::u16string_view InverseOfSum(const Step& step) {
  // An operand that begins with "-" moves over as an addition, and any other operand, even an
  // empty one, as a subtraction. For example, {"++(3)", "-+(2)"} sets both flags and gives
  // "tilleggjing og fråtrekkjing".
  bool added = false, subtracted = false;
  for (const std::u16string& operand : step.Operands) {
    (!operand.empty() && operand.front() == u'-' ? added : subtracted) = true;
  }
  if (added && subtracted) return u"tilleggjing og fr\u00E5trekkjing";
  return added ? u"tilleggjing" : u"fr\u00E5trekkjing";
}

std::u16string Joined(const std::vector<std::u16string>& operands, std::u16string_view between) {
  std::u16string text;
  for (std::size_t i = 0; i < operands.size(); ++i) {
    if (i > 0) text += between;
    text += operands[i];
  }
  return text;
}

// Only a first letter from ASCII a to z is raised, by the 32 between the cases. Every name
// OperationName returns starts with such a letter.
std::u16string Capitalised(std::u16string_view name) {
  std::u16string text(name);
  if (!text.empty() && text.front() >= u'a' && text.front() <= u'z')
    text.front() = static_cast<char16_t>(text.front() - 32);
  return text;
}

}  // namespace

const char* StepKindName(StepKind kind) { return RowOf(kind).Name; }

std::u16string_view CaptionTemplate(StepKind kind) { return RowOf(kind).Template; }

std::u16string_view OperationName(char16_t operation) {
  switch (operation) {
    case u'+':
      return u"tilleggjing";
    case u'-':
      return u"fr\u00E5trekkjing";
    case u'\u00B7':
      return u"gonging";
    case u':':
      return u"deling";
    case u'/':
      return u"opph\u00F8gjing";
    case u'\\':
      return u"nedh\u00F8gjing";
    // For any other character the name is empty, so {name} adds nothing.
    default:
      return u"";
  }
}

std::u16string CaptionOf(const Step& step) {
  const std::u16string_view pattern = CaptionTemplate(step.Kind);
  std::u16string text;
  for (std::size_t i = 0; i < pattern.size();) {
    if (pattern[i] != u'{') {
      text += pattern[i++];
      continue;
    }
    const std::size_t close = pattern.find(u'}', i);
    const std::u16string_view name = pattern.substr(i + 1, close - i - 1);
    i = close + 1;
    // A missing first or second operand reads as the empty string, so {a} and {b} never index past
    // the list.
    const std::u16string none;
    const std::u16string& a = !step.Operands.empty() ? step.Operands[0] : none;
    const std::u16string& b = step.Operands.size() > 1 ? step.Operands[1] : none;
    if (name == u"operands") {
      // A sign removal's two signs are written side by side, so "+" and "-" give "Slå saman to
      // ejom: +- vert -." Other kinds use " og ", as in "3 og 2".
      text += step.Kind == StepKind::SignRemoval ? Joined(step.Operands, u"") : Joined(step.Operands, u" og ");
    } else if (name == u"inverse") {
      text += InverseOfSum(step);
    } else if (name == u"a") {
      text += a;
    } else if (name == u"b") {
      text += b;
    } else if (name == u"op") {
      text += step.Operation;
    } else if (name == u"result") {
      text += step.Result;
    } else if (name == u"name") {
      // For an Operation with "+", operands "7" and "-3" and result "4", the template gives
      // "Tilleggjing: 7 + -3 = 4.".
      text += Capitalised(OperationName(step.Operation));
    }
  }
  return text;
}

}  // namespace sorn
