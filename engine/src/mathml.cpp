#include "mathml.h"

#include <string_view>
#include <vector>

#include "chars.h"

namespace sorn {

namespace {

// How an operand looks in the picture, as far as parentheses go.
enum class Look : unsigned char {
  Atom,   // a number or x
  Block,  // a fraction or a radical
  Sum,
  Product,
  Power,
  Signed,
};

// Where an operand stands.
enum class Place : unsigned char {
  Grouped,       // a side, or inside a fraction, a radical, an exponent or a pair of parentheses
  SumLeft,       // left of "+" or "-"
  SumRight,      // right of "+" or "-"
  ProductLeft,   // left of "·"
  ProductRight,  // right of "·"
  Base,          // the base of a power
  AfterSign,     // after a sign
};

// The one rule for drawn parentheses: true when `look` in `place` would read differently without a pair.
constexpr bool NeedsParentheses(Look look, Place place) noexcept {
  switch (place) {
    case Place::Grouped:
    case Place::SumLeft:
      return false;
    case Place::SumRight:
    case Place::ProductLeft:
      return look == Look::Sum;
    case Place::ProductRight:
      return look == Look::Sum || look == Look::Product;
    case Place::Base:
      return look != Look::Atom;
    case Place::AfterSign:
      return look == Look::Sum || look == Look::Product || look == Look::Power;
  }
  return false;
}

constexpr bool IsSumOperation(char16_t c) noexcept { return c == u'+' || c == u'-'; }

// The node that `index` stands for once the parentheses written around it are set aside.
std::size_t Unwrapped(const ExpressionLine& line, std::size_t index) {
  while (line.Nodes[index].Kind == NodeKind::Group) index = line.Nodes[index].First;
  return index;
}

Look LookOf(const ExpressionNode& node) {
  switch (node.Kind) {
    case NodeKind::Sign:
      return Look::Signed;
    case NodeKind::Operation:
      if (IsSumOperation(node.Symbol)) return Look::Sum;
      if (node.Symbol == MiddleDot) return Look::Product;
      if (node.Symbol == u'/') return Look::Power;
      return Look::Block;  // ":" and "\"
    default:
      return Look::Atom;
  }
}

// True when the root index `index` is the unsigned number 2: the root is drawn as a square root.
bool IsSquareIndex(const ExpressionLine& line, std::size_t index) {
  const ExpressionNode& node = line.Nodes[Unwrapped(line, index)];
  return node.Kind == NodeKind::Number && node.Text == u"2";
}

// "-" is drawn as the minus sign U+2212.
std::u16string_view OperatorText(char16_t symbol) {
  switch (symbol) {
    case u'+':
      return u"+";
    case u'-':
      return u"\u2212";
    case MiddleDot:
      return u"\u00B7";
    default:
      return u"?";
  }
}

void AppendEscaped(std::u16string& out, std::u16string_view text) {
  for (const char16_t c : text) {
    switch (c) {
      case u'&':
        out += u"&amp;";
        break;
      case u'<':
        out += u"&lt;";
        break;
      case u'>':
        out += u"&gt;";
        break;
      case u'"':
        out += u"&quot;";
        break;
      default:
        out += c;
    }
  }
}

// What the writer has still to do: write a fixed text, the escaped text of a number, or an operand.
struct Step {
  enum class Kind : unsigned char { Literal, NumberText, Operand } What = Kind::Literal;
  std::u16string_view Literal;
  std::size_t Node = NoNode;
  Place Where = Place::Grouped;
  bool InRow = false;  // an operand whose operands go into the row around it, without a <mrow> of its own
};

class MathWriter {
 public:
  explicit MathWriter(const ExpressionLine& line) : line_(line) {}

  std::u16string Write() && {
    Literal(u"</math>");
    if (line_.HasEquals) {
      Literal(u"</mrow>");
      if (line_.Right != NoNode) Operand(line_.Right, Place::Grouped);
      Literal(u"<mo>=</mo>");
    }
    if (line_.Left != NoNode) Operand(line_.Left, Place::Grouped);
    if (line_.HasEquals) Literal(u"<mrow>");
    Literal(u"<math xmlns=\"http://www.w3.org/1998/Math/MathML\" display=\"block\">");
    while (!steps_.empty()) {
      const Step step = steps_.back();
      steps_.pop_back();
      switch (step.What) {
        case Step::Kind::Literal:
          out_ += step.Literal;
          break;
        case Step::Kind::NumberText:
          AppendEscaped(out_, line_.Nodes[step.Node].Text);
          break;
        case Step::Kind::Operand:
          Expand(step);
          break;
      }
    }
    return std::move(out_);
  }

 private:
  // Steps are pushed in reverse: the last pushed is written first.
  void Literal(std::u16string_view text) {
    steps_.push_back({Step::Kind::Literal, text, NoNode, Place::Grouped, false});
  }
  void Operand(std::size_t node, Place where, bool inRow = false) {
    steps_.push_back({Step::Kind::Operand, {}, node, where, inRow});
  }

  void Expand(const Step& step) {
    const std::size_t index = Unwrapped(line_, step.Node);
    const ExpressionNode& node = line_.Nodes[index];
    if (!step.InRow && NeedsParentheses(LookOf(node), step.Where)) {
      Literal(u"<mo>)</mo></mrow>");
      Operand(index, Place::Grouped);
      Literal(u"<mrow><mo>(</mo>");
      return;
    }
    switch (node.Kind) {
      case NodeKind::Number:
        Literal(u"</mn>");
        steps_.push_back({Step::Kind::NumberText, {}, index, Place::Grouped, false});
        Literal(u"<mn>");
        break;
      case NodeKind::Unknown:
        Literal(u"<mi>x</mi>");
        break;
      case NodeKind::Sign:
        Literal(u"</mrow>");
        Operand(node.First, Place::AfterSign);
        Literal(node.Symbol == u'-' ? u"<mrow><mo form=\"prefix\">\u2212</mo>" : u"<mrow><mo form=\"prefix\">+</mo>");
        break;
      case NodeKind::Group:
        break;  // unwrapped above
      case NodeKind::Operation:
        ExpandOperation(node, step.InRow);
        break;
    }
  }

  void ExpandOperation(const ExpressionNode& node, bool inRow) {
    switch (node.Symbol) {
      case u':':
        Literal(u"</mfrac>");
        Operand(node.Second, Place::Grouped);
        Operand(node.First, Place::Grouped);
        Literal(u"<mfrac>");
        return;
      case u'/':
        Literal(u"</msup>");
        Operand(node.Second, Place::Grouped);
        Operand(node.First, Place::Base);
        Literal(u"<msup>");
        return;
      case u'\\':
        if (IsSquareIndex(line_, node.Second)) {
          Literal(u"</msqrt>");
          Operand(node.First, Place::Grouped);
          Literal(u"<msqrt>");
        } else {
          Literal(u"</mroot>");
          Operand(node.Second, Place::Grouped);
          Operand(node.First, Place::Grouped);
          Literal(u"<mroot>");
        }
        return;
      default:
        break;
    }
    // A sum or a product: one row, into which a left operand of the same kind puts its own operands.
    const bool sum = IsSumOperation(node.Symbol);
    const ExpressionNode& left = line_.Nodes[Unwrapped(line_, node.First)];
    const bool leftInRow = left.Kind == NodeKind::Operation && LookOf(left) == LookOf(node);
    if (!inRow) Literal(u"</mrow>");
    Operand(node.Second, sum ? Place::SumRight : Place::ProductRight);
    Literal(u"</mo>");
    Literal(OperatorText(node.Symbol));
    Literal(u"<mo>");
    Operand(node.First, sum ? Place::SumLeft : Place::ProductLeft, leftInRow);
    if (!inRow) Literal(u"<mrow>");
  }

  const ExpressionLine& line_;
  std::vector<Step> steps_;
  std::u16string out_;
};

}  // namespace

std::u16string WriteMathML(const ExpressionLine& line) { return MathWriter(line).Write(); }

}  // namespace sorn
