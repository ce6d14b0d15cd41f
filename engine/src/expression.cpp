#include "expression.h"

#include <string>
#include <utility>

#include "chars.h"

namespace sorn {

namespace {

constexpr bool IsDigit(char16_t c) noexcept { return c >= u'0' && c <= u'9'; }

// Decimal digits of n, for the messages.
std::u16string Decimal(std::size_t n) {
  std::u16string digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + n % 10));
    n /= 10;
  } while (n != 0);
  return digits;
}

// "character 5", counting from 1 as the line reads.
std::u16string CharacterAt(std::size_t index) { return u"character " + Decimal(index + 1); }

// The end of the number that starts at `begin` (a digit): digits, optionally "." and digits, optionally "E", an
// optional "-" and digits. On a malformed number, `error` says why and the result is where it goes wrong.
std::size_t NumberEnd(std::u16string_view text, std::size_t begin, std::u16string& error) {
  std::size_t i = begin;
  const auto digits = [&]() {
    const std::size_t first = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i > first;
  };
  digits();
  if (i < text.size() && text[i] == u'.') {
    ++i;
    if (!digits()) {
      error = u"The point at " + CharacterAt(i - 1) + u" is not followed by a digit.";
      return i - 1;
    }
  }
  if (i < text.size() && text[i] == u'E') {
    ++i;
    if (i < text.size() && text[i] == u'-') ++i;
    if (!digits()) {
      error = u"The exponent of the number at " + CharacterAt(begin) + u" has no digits.";
      return i;
    }
  }
  return i;
}

// One open level of the line: the side itself, or a "(" not yet closed.
struct Level {
  std::size_t OpenedAt = 0;       // the index of the "(" (unused for a side)
  std::size_t SignsBegin = 0;     // the signs read for the next operand, in the shared sign stack from here on
  std::size_t Chain = NoNode;     // the operations read so far, applied from the left
  char16_t PendingOperation = 0;  // the operation between Chain and the next operand
};

class Reader {
 public:
  explicit Reader(std::u16string_view text) : text_(text) {}

  ExpressionReading Read() && {
    if (text_.empty()) return Fail(0, u"The line is empty.");
    levels_.push_back(Level{});
    bool expectOperand = true;
    for (std::size_t i = 0; i < text_.size();) {
      const char16_t c = text_[i];
      if (expectOperand) {
        if (IsSign(c)) {
          signs_.push_back(c);
          ++i;
        } else if (c == u'(') {
          levels_.push_back(Level{i, signs_.size(), NoNode, 0});
          ++i;
        } else if (c == u'x') {
          FinishOperand(Add({NodeKind::Unknown, 0, {}, NoNode, NoNode}));
          expectOperand = false;
          ++i;
        } else if (IsDigit(c)) {
          std::u16string error;
          const std::size_t end = NumberEnd(text_, i, error);
          if (!error.empty()) return Fail(end, std::move(error));
          FinishOperand(Add({NodeKind::Number, 0, std::u16string(text_.substr(i, end - i)), NoNode, NoNode}));
          expectOperand = false;
          i = end;
        } else if (c == u'=' && line_.HasEquals) {
          return Fail(i, u"A second \"=\" stands at " + CharacterAt(i) + u".");
        } else {
          return Fail(i, u"A number, x, a sign or \"(\" should stand at " + CharacterAt(i) + u".");
        }
        continue;
      }
      if (IsOperation(c)) {
        levels_.back().PendingOperation = c;
        expectOperand = true;
      } else if (c == u')') {
        if (levels_.size() == 1) return Fail(i, u"The \")\" at " + CharacterAt(i) + u" closes no \"(\".");
        const std::size_t content = levels_.back().Chain;
        levels_.pop_back();
        FinishOperand(Add({NodeKind::Group, 0, {}, content, NoNode}));
      } else if (c == u'=') {
        if (levels_.size() > 1) return Unclosed();
        if (line_.HasEquals) return Fail(i, u"A second \"=\" stands at " + CharacterAt(i) + u".");
        line_.HasEquals = true;
        line_.Left = levels_.back().Chain;
        levels_.back() = Level{};
        expectOperand = true;
      } else {
        return Fail(i, u"An operation, \")\" or \"=\" should stand at " + CharacterAt(i) + u".");
      }
      ++i;
    }
    if (levels_.size() > 1) return Unclosed();
    const bool emptyRight = line_.HasEquals && levels_.back().Chain == NoNode && signs_.empty();
    if (expectOperand && !emptyRight) {
      return Fail(text_.size(), u"The line ends where a number, x, a sign or \"(\" should follow.");
    }
    (line_.HasEquals ? line_.Right : line_.Left) = levels_.back().Chain;
    ExpressionReading reading;
    reading.Line = std::move(line_);
    return reading;
  }

 private:
  std::size_t Add(ExpressionNode node) {
    line_.Nodes.push_back(std::move(node));
    return line_.Nodes.size() - 1;
  }

  // The operand `node` is complete: its signs apply to it, nearest first, and it joins the chain of its level.
  void FinishOperand(std::size_t node) {
    Level& level = levels_.back();
    while (signs_.size() > level.SignsBegin) {
      node = Add({NodeKind::Sign, signs_.back(), {}, node, NoNode});
      signs_.pop_back();
    }
    level.Chain =
        level.Chain == NoNode ? node : Add({NodeKind::Operation, level.PendingOperation, {}, level.Chain, node});
    level.PendingOperation = 0;
  }

  ExpressionReading Unclosed() const {
    const std::size_t at = levels_.back().OpenedAt;
    return Fail(at, u"The \"(\" at " + CharacterAt(at) + u" is not closed.");
  }

  static ExpressionReading Fail(std::size_t at, std::u16string message) {
    ExpressionReading reading;
    reading.Error = std::move(message);
    reading.ErrorPosition = at;
    return reading;
  }

  std::u16string_view text_;
  ExpressionLine line_;
  std::vector<Level> levels_;
  std::vector<char16_t> signs_;  // signs read for operands not yet complete, of every open level
};

// What the text writer has still to do: write a node, or one character.
struct WriteStep {
  std::size_t Node = NoNode;  // NoNode: write Char
  char16_t Char = 0;
};

// True when `operand`, written as it stands in the place of a right operand or after a sign, would read back as
// part of the level around it.
bool NeedsAddedPair(const ExpressionLine& line, std::size_t operand) {
  return line.Nodes[operand].Kind == NodeKind::Operation;
}

}  // namespace

ExpressionReading ReadExpressionLine(std::u16string_view text) { return Reader(text).Read(); }

std::u16string WriteExpressionLine(const ExpressionLine& line) {
  std::u16string out;
  std::vector<WriteStep> steps;
  const auto writeNode = [&](std::size_t root) {
    steps.push_back({root, 0});
    while (!steps.empty()) {
      const WriteStep step = steps.back();
      steps.pop_back();
      if (step.Node == NoNode) {
        out += step.Char;
        continue;
      }
      const ExpressionNode& node = line.Nodes[step.Node];
      // Steps are pushed in reverse: the last pushed is written first.
      const auto operand = [&](std::size_t child, bool enclose) {
        if (enclose) steps.push_back({NoNode, u')'});
        steps.push_back({child, 0});
        if (enclose) steps.push_back({NoNode, u'('});
      };
      switch (node.Kind) {
        case NodeKind::Number:
          out += node.Text;
          break;
        case NodeKind::Unknown:
          out += u'x';
          break;
        case NodeKind::Sign:
          operand(node.First, NeedsAddedPair(line, node.First));
          steps.push_back({NoNode, node.Symbol});
          break;
        case NodeKind::Group:
          operand(node.First, true);
          break;
        case NodeKind::Operation:
          operand(node.Second, NeedsAddedPair(line, node.Second));
          steps.push_back({NoNode, node.Symbol});
          operand(node.First, false);
          break;
      }
    }
  };
  if (line.Left != NoNode) writeNode(line.Left);
  if (line.HasEquals) out += u'=';
  if (line.Right != NoNode) writeNode(line.Right);
  return out;
}

}  // namespace sorn
