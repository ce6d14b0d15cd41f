// Expression lines as trees. An expression line is any line of a report's top part: an equation such as 3+x=5 or
// +(+(3)++(x))=+(5), a calculation line such as x=, 9\2= or +(+(9)\+(2))=, a result such as 3 or -(0.411), in the
// plain or the signed notation. The reader takes such a line into a tree; the text writer gives the line back.
// docs/design.md describes the two notations.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sorn {

inline constexpr std::size_t NoNode = static_cast<std::size_t>(-1);

enum class NodeKind : unsigned char {
  Number,     // Text: digits, optionally "." and digits, optionally "E", "-" and digits (12, 3.75, 1.5E-5)
  Unknown,    // x
  Sign,       // Symbol "+" or "-" standing before First; a sign run such as -++ is a chain of Sign nodes
  Group,      // a pair of parentheses around First, as written in the line
  Operation,  // First Symbol Second; Symbol is one of + - · : / \ (U+00B7 for "·")
};

struct ExpressionNode {
  NodeKind Kind = NodeKind::Number;
  char16_t Symbol = 0;          // Sign and Operation: the character; otherwise 0
  std::u16string Text;          // Number: the number as written; otherwise empty
  std::size_t First = NoNode;   // Sign and Group: the operand; Operation: the left operand
  std::size_t Second = NoNode;  // Operation: the right operand
};

// One line. Nodes refer to one another by index into Nodes. Within one pair of parentheses the operations apply
// from left to right, whatever their kind: a:b:c is read (a:b):c, and 1+2·3 is read (1+2)·3, so the right operand
// of an Operation is never an Operation of the same level (only one inside a Group). A sign binds to the operand
// that follows it: -2/2 is (-2)/2. Trees that the reader makes list every node after the nodes it refers to.
struct ExpressionLine {
  std::vector<ExpressionNode> Nodes;
  std::size_t Left = NoNode;  // the whole line, or what stands before the "="
  bool HasEquals = false;
  std::size_t Right = NoNode;  // what stands after the "="; NoNode when the line ends in "=" (x=, 9\2=)
};

struct ExpressionReading {
  ExpressionLine Line;            // when Ok()
  std::u16string Error;           // empty when the text is an expression line; otherwise what is wrong and where
  std::size_t ErrorPosition = 0;  // where reading stopped: the 0-based index of the code unit, or the length at the end

  bool Ok() const noexcept { return Error.empty(); }
};

// Reads one expression line. Text that is not one (an empty line, a heading, a blank, an unclosed "(", a second
// "=", …) gives an error, never an exception. Iterative: any depth of parentheses and any length of sign run.
//   line    := chain [ "=" [ chain ] ]
//   chain   := operand { operation operand }        operation: one of + - · : / \ (the root)
//   operand := { sign } ( number | "x" | "(" chain ")" )   sign: + -
// "+" and "-" are operations directly after a number, "x" or ")", and signs everywhere else.
ExpressionReading ReadExpressionLine(std::u16string_view text);

// The line as text: for a tree that the reader made, exactly the text it was read from. A pair of parentheses is
// written for each Group, and added where a tree built otherwise would read back differently: around an
// Operation that is a right operand or follows a sign.
std::u16string WriteExpressionLine(const ExpressionLine& line);

}  // namespace sorn
