// What each line of a report's top part did: the steps as data, for a front end that shows them better than plain
// lines. Filled by Solve when the request asks for them (SolveRequest::Steps) and the run is Reported.
#pragma once

#include <string>
#include <vector>

namespace sorn {

enum class StepKind {
  // Forming lines ("Skaping:").
  FirstLine,     // the equation the forming starts from (or, with x alone on the right, that equation turned round)
  SidesSwapped,  // x alone under its sign moved to the left side
  Sum,           // a sum or difference around x undone: the other operands moved over with the inverse operation
  Product,       // a product around x undone: the other factors moved over as a division
  Quotient,      // a quotient with x in the dividend undone: the divisors moved over as a multiplication
  Divisor,       // a quotient with x as a divisor undone: the dividend divided by the other side
  Power,         // a power of x undone: the exponents moved over as roots
  Root,          // a root of x undone: the indices moved over as powers
  MinusMoved,    // the minus before x moved over to the other side
  SignRemoval,   // two signs made one by the sign pair rule
  // Calculation lines ("Rekning:").
  Unknown,     // the line x=
  NumberSide,  // the side without x, as the calculation starts from it
  Operation,   // one operation worked out
  // The result ("Utfall:").
  Result,
};

// The name of a kind as front ends write it ("Sum", "SignRemoval", ...).
const char* StepKindName(StepKind kind);

// How far the three-decimal cuts moved x: the final equation's number side worked out again in the same order and
// arithmetic without cutting any step. Empty where the cuts moved x by no more than its last kept decimal.
struct UncutNote {
  std::u16string Value;    // x without the cuts, with up to 15 significant digits; empty where it has no value
  std::u16string Caption;  // "Utan avkorting: x = 2", or why the calculation without cuts has no value

  bool Empty() const { return Caption.empty(); }
};

struct Step {
  StepKind Kind = StepKind::FirstLine;
  std::u16string Line;     // the report line it belongs to, exactly as the report shows it
  std::u16string Caption;  // what the step did, in Nynorsk
  std::u16string MathML;   // the line as MathML Core: one <math> element
  // The operands the step moved or worked on, as the report's notation writes them: for a forming layer the moved
  // operands, each with its operation before it as it stood beside x ("+3", "·2"); for an operation the two
  // operands; for a sign removal the two signs. Empty otherwise.
  std::vector<std::u16string> Operands;
  char16_t Operation = 0;  // Operation: the operation character worked out
  std::u16string Result;   // Operation: the result as written; SignRemoval: the sign; Result: the value of x
  UncutNote Uncut{};       // Result: x without the cuts, where they moved it
};

struct ReportSteps {
  std::vector<Step> Skaping;  // one step for each line under "Skaping:"
  std::vector<Step> Rekning;  // one step for each line under "Rekning:"
  Step Utfall;                // the line under "Utfall:"; Result holds the value, such as 2 or -0.333
};

}  // namespace sorn
