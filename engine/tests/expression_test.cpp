// Expression lines: the reader's tree for each notation and line kind, its errors, and the round trip
// line → tree → line over the reports of generated equations.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "expression.h"
#include "report_lines.h"
#include "test_text.h"

namespace sorn {
namespace {

// The tree in one line: a number or x as written, a sign before its operand, a Group as [ ], an Operation as
// (op left right), and the sides joined by " = ".
std::string Shape(const ExpressionLine& line, std::size_t index) {
  const ExpressionNode& node = line.Nodes[index];
  switch (node.Kind) {
    case NodeKind::Number:
      return Utf8(node.Text);
    case NodeKind::Unknown:
      return "x";
    case NodeKind::Sign:
      return Utf8(std::u16string(1, node.Symbol)) + Shape(line, node.First);
    case NodeKind::Group:
      return "[" + Shape(line, node.First) + "]";
    case NodeKind::Operation:
      return "(" + Utf8(std::u16string(1, node.Symbol)) + " " + Shape(line, node.First) + " " +
             Shape(line, node.Second) + ")";
  }
  return "?";
}

std::string Shape(const ExpressionLine& line) {
  std::string shape = line.Left == NoNode ? "" : Shape(line, line.Left);
  if (line.HasEquals) shape += " =";
  if (line.Right != NoNode) shape += " " + Shape(line, line.Right);
  return shape;
}

struct TreeCase {
  std::u16string_view line;
  std::string_view shape;
};

constexpr TreeCase kTreeCases[] = {
    // The plain notation.
    {u"3+x=5", "(+ 3 x) = 5"},
    {u"x=(8:2)-3", "x = (- [(: 8 2)] 3)"},
    {u"12:3:2=x", "(: (: 12 3) 2) = x"},  // one level applies from the left
    {u"2/3/2=x", "(/ (/ 2 3) 2) = x"},
    {u"1+2\u00B73=x", "(· (+ 1 2) 3) = x"},  // whatever the kinds
    {u"x--3=1", "(- x -3) = 1"},             // after an operand "-" is the operation, then a sign
    {u"x\u00B7-2=4", "(· x -2) = 4"},
    {u"-2/2=x", "(/ -2 2) = x"},  // a sign binds to its operand
    {u"-(3+x)=8", "-[(+ 3 x)] = 8"},
    {u"x=-(2-4)", "x = -[(- 2 4)]"},
    {u"((x))=5", "[[x]] = 5"},
    {u"(-230.2:13):43=", "(: [(: -230.2 13)] 43) ="},
    // Calculation lines and results.
    {u"x=", "x ="},
    {
        u"9\\2=",
        "(\\ 9 2) =",
    },
    {u"3", "3"},
    {u"-0.411", "-0.411"},
    {u"x=3", "x = 3"},
    // The signed notation, with its sign runs.
    {u"+(+(3)++(x))=+(5)", "+[(+ +[3] +[x])] = +[5]"},
    {u"+++(x)=+(+(5)-++(3))", "+++[x] = +[(- +[5] ++[3])]"},
    {u"-(+(+(4)-+(10)):+(2))=", "-[(: +[(- +[4] +[10])] +[2])] ="},
    {u"+(+(9)\\+(2))=", "+[(\\ +[9] +[2])] ="},
    {u"+(x)=", "+[x] ="},
    {u"+(3)", "+[3]"},
    {u"+(+(x)--(3))=+(1)", "+[(- +[x] -[3])] = +[1]"},
    // Numbers as the arithmetic writes them: the "-" of an exponent belongs to the number.
    {u"x=1E15", "x = 1E15"},
    {u"1.5E-5-3=", "(- 1.5E-5 3) ="},
    {u"+(+(0.666)\u00B7+(3.362E-4932))", "+[(· +[0.666] +[3.362E-4932])]"},
};

TEST(ExpressionReader, TreeOfEachNotationAndLineKind) {
  for (const TreeCase& c : kTreeCases) {
    SCOPED_TRACE(Utf8(c.line));
    const ExpressionReading reading = ReadExpressionLine(c.line);
    ASSERT_TRUE(reading.Ok()) << Utf8(reading.Error);
    EXPECT_EQ(Shape(reading.Line), c.shape);
    EXPECT_EQ(Utf8(WriteExpressionLine(reading.Line)), Utf8(c.line));
  }
}

struct ErrorCase {
  std::u16string_view text;
  std::size_t position;  // 0-based
};

constexpr ErrorCase kErrorCases[] = {
    {u"", 0},       {u"Sorn:", 0}, {u"=5", 0},        {u"=", 0},         {u"x==3", 2}, {u"3=4=5", 3},
    {u"3+", 2},     {u"x=+", 3},   {u"x=3\u00B7", 4}, {u"x\u00B7:3", 2}, {u"(3", 0},   {u"x=(3+(4)", 2},
    {u"3)", 1},     {u"(x=3)", 0}, {u"()", 1},        {u"3 + 4", 1},     {u"2x=4", 1}, {u"x=1.", 3},
    {u"x=1.E5", 3}, {u"x=1E", 4},  {u"x=1E-", 5},     {u"x=.5", 2},      {u"x=3a", 3}, {u"Mengde kest: 3", 0},
};

TEST(ExpressionReader, RefusesWhatIsNoExpressionLineWithItsPlace) {
  for (const ErrorCase& c : kErrorCases) {
    SCOPED_TRACE(Utf8(c.text));
    const ExpressionReading reading = ReadExpressionLine(c.text);
    EXPECT_FALSE(reading.Ok());
    EXPECT_EQ(reading.ErrorPosition, c.position) << Utf8(reading.Error);
  }
  EXPECT_EQ(Utf8(ReadExpressionLine(u"x=(3+(4)").Error), "The \"(\" at character 3 is not closed.");
  EXPECT_EQ(Utf8(ReadExpressionLine(u"x=1.").Error), "The point at character 4 is not followed by a digit.");
  EXPECT_EQ(Utf8(ReadExpressionLine(u"3)").Error), "The \")\" at character 2 closes no \"(\".");
}

std::u16string Repeat(std::u16string_view piece, std::size_t n) {
  std::u16string out;
  out.reserve(piece.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += piece;
  return out;
}

// Lines far deeper and longer than any report: the reader and the writer hold their place on the heap, not on
// the call stack.
TEST(ExpressionReader, DeepAndLongLinesRoundTrip) {
  const std::u16string lines[] = {
      Repeat(u"(", 500000) + u"x" + Repeat(u")", 500000) + u"=5",      // 1 MB of parentheses
      Repeat(u"-(", 100000) + u"x" + Repeat(u")", 100000) + u"=+(5)",  // signs and groups in turn
      u"x=" + Repeat(u"-", 300000) + u"(3)",                           // one sign run
      u"x=1" + Repeat(u"+1", 400000),                                  // one long level
  };
  for (const std::u16string& line : lines) {
    const ExpressionReading reading = ReadExpressionLine(line);
    ASSERT_TRUE(reading.Ok()) << Utf8(reading.Error);
    EXPECT_TRUE(WriteExpressionLine(reading.Line) == line);
  }
  const std::u16string unclosed = Repeat(u"(", 100000) + u"x" + Repeat(u")", 99999) + u"=5";
  EXPECT_EQ(ReadExpressionLine(unclosed).ErrorPosition, 0u);
}

// A tree made without the reader: the writer adds the pairs that reading back needs.
TEST(ExpressionWriter, AddsParenthesesATreeNeedsToReadBack) {
  ExpressionLine line;
  line.Nodes = {{NodeKind::Number, 0, u"2", NoNode, NoNode},
                {NodeKind::Unknown, 0, {}, NoNode, NoNode},
                {NodeKind::Operation, u'+', {}, 0, 1},   // 2+x
                {NodeKind::Operation, u'-', {}, 0, 2},   // 2-(2+x)
                {NodeKind::Sign, u'-', {}, 3, NoNode}};  // -(2-(2+x))
  line.Left = 4;
  line.HasEquals = true;
  line.Right = 0;
  const std::u16string text = WriteExpressionLine(line);
  EXPECT_EQ(Utf8(text), "-(2-(2+x))=2");
  const ExpressionReading reading = ReadExpressionLine(text);
  ASSERT_TRUE(reading.Ok());
  EXPECT_EQ(Shape(reading.Line), "-[(- 2 [(+ 2 x)])] = 2");
}

// Every expression line of the reports of a few thousand generated equations, in both notations, reads and
// writes back to itself.
TEST(ExpressionReader, EveryReportLineRoundTrips) {
  EXPECT_GE(testing_support::CorpusEquations().size(), 200u);
  const testing_support::ReportSample sample = testing_support::SampleReportLines(3000);
  EXPECT_GT(sample.Reports, 3000u);
  EXPECT_GT(sample.Lines.size(), 30000u);
  std::size_t failures = 0;
  for (const std::u16string& line : sample.Lines) {
    const ExpressionReading reading = ReadExpressionLine(line);
    const bool same = reading.Ok() && WriteExpressionLine(reading.Line) == line;
    if (!same && ++failures <= 5) ADD_FAILURE() << Utf8(line) << ": " << Utf8(reading.Error);
  }
  EXPECT_EQ(failures, 0u);
}

}  // namespace
}  // namespace sorn
