// The Nynorsk captions of the steps: one table of templates, one per kind of step (docs/design.md, Steps).
#pragma once

#include <string>
#include <string_view>

#include "sorn/steps.h"

namespace sorn {

// The caption template of a kind. Placeholders: {operands} (the step's operands joined by " og "), {inverse} (the
// name of the operation a sum's moved operands take on the other side), {a}, {op}, {b}, {result} (an operation's
// operands, sign and result), {name} (the operation's name, capitalised).
std::u16string_view CaptionTemplate(StepKind kind);

// The caption of a step whose kind, operands, operation and result are filled in.
std::u16string CaptionOf(const Step& step);

// The name of an operation: tilleggjing, fråtrekkjing, gonging, deling, opphøgjing, nedhøgjing.
std::u16string_view OperationName(char16_t operation);

}  // namespace sorn
