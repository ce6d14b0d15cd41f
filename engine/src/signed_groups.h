// The normal-form notation that the solving stages read and write.
// A group is "(" + content + ")"; its content is a leaf (a number text or "x") or two or more signed groups with
// exactly one operation character between each two. A signed group is a run of one or more sign characters
// followed by a group. An operation stands directly after ")"; every other "+" or "-" belongs to a sign run.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace sorn {

// The sign pair rule: "++" and "--" give "+", "+-" and "-+" give "-".
constexpr char16_t SignPair(char16_t first, char16_t second) noexcept { return first == second ? u'+' : u'-'; }

// The sign pair rule for the two signs at 0-based position i of `text`, except that a pair directly before a
// group holding a number of value zero ("(0)", "(0.000)") gives "+": zero is never written with a minus.
char16_t SignPairAt(std::u16string_view text, std::size_t i) noexcept;

// A run of sign characters reduced pair by pair to one sign; the empty run counts as "+".
char16_t ReduceSigns(std::u16string_view run) noexcept;

// Length of the run of sign characters at the start of `text`.
std::size_t SignRunLength(std::u16string_view text) noexcept;

// One operand directly inside a group: its whole sign run and its group. Positions are 0-based, in the text
// the operand was read from.
struct Operand {
  char16_t Operation = 0;  // the operation character directly before the sign run; 0 for the first operand
  std::size_t Begin = 0;   // first sign character
  std::size_t Open = 0;    // the "(" of its group
  std::size_t End = 0;     // one past the ")" of its group

  std::u16string_view Text(std::u16string_view in) const { return in.substr(Begin, End - Begin); }
  std::u16string_view Signs(std::u16string_view in) const { return in.substr(Begin, Open - Begin); }
  std::u16string_view Group(std::u16string_view in) const { return in.substr(Open, End - Open); }
  // The text between the parentheses of its group.
  std::u16string_view Content(std::u16string_view in) const { return in.substr(Open + 1, End - Open - 2); }
};

// The operands of `group` ("(" ... ")"), left to right, with positions in `group`; empty for a leaf.
// Throws std::logic_error when the text is not in the notation (no stage produces such a text).
std::vector<Operand> OperandsOf(std::u16string_view group);
// The same, written into `operands` (whose capacity a caller may reuse).
void OperandsOf(std::u16string_view group, std::vector<Operand>& operands);

// A signed group split into its sign run and its group.
struct SignedGroup {
  std::u16string_view Signs;
  std::u16string_view Group;
};
SignedGroup SplitSignedGroup(std::u16string_view signedGroup);

}  // namespace sorn
