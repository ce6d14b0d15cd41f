// The MathML of expression lines: the picture of each operation and of the parenthesis cases, the exact form of
// the elements, and over generated reports well-formed XML whose text shows each line's tokens in order.
#include <gtest/gtest.h>

#include <utf8.h>
#include <pugixml.hpp>

#include <string>
#include <string_view>

#include "expression.h"
#include "mathml.h"
#include "mathml_check.h"
#include "report_lines.h"
#include "test_text.h"

namespace sorn {
namespace {

using testing_support::CheckMathML;
using testing_support::ShownTokens;

// The picture in one line, TeX-like: \frac{a}{b}, {a}^{b}, \sqrt{a}, \sqrt[n]{a}; rows and tokens as they read,
// the minus sign U+2212 as "-" and a hyphen-minus, which the writer never uses, as "<hyphen>".
std::string Picture(const pugi::xml_node& node) {
  const std::string_view name = node.name();
  if (name == "mn" || name == "mi" || name == "mo") {
    const std::string text = node.child_value();
    if (text == "-") return "<hyphen>";
    return text == "\u2212" ? "-" : text;
  }
  std::string parts[2];
  std::string row;
  int i = 0;
  for (const pugi::xml_node child : node.children()) {
    const std::string picture = Picture(child);
    row += picture;
    if (i < 2) parts[i++] = picture;
  }
  if (name == "mfrac") return "\\frac{" + parts[0] + "}{" + parts[1] + "}";
  if (name == "msup") return "{" + parts[0] + "}^{" + parts[1] + "}";
  if (name == "msqrt") return "\\sqrt{" + row + "}";
  if (name == "mroot") return "\\sqrt[" + parts[1] + "]{" + parts[0] + "}";
  return row;
}

// The MathML of `line`, checked: read, well-formed, its tokens in the line's order.
std::u16string CheckedMathML(std::u16string_view line) {
  const ExpressionReading reading = ReadExpressionLine(line);
  EXPECT_TRUE(reading.Ok()) << Utf8(reading.Error);
  const std::u16string mathml = WriteMathML(reading.Line);
  const testing_support::MathCheck check = CheckMathML(mathml);
  EXPECT_EQ(check.Error, "") << Utf8(mathml);
  EXPECT_TRUE(check.Tokens == ShownTokens(line)) << Utf8(mathml);
  return mathml;
}

std::string PictureOf(std::u16string_view line) {
  const std::string xml = Utf8(CheckedMathML(line));
  pugi::xml_document document;
  document.load_buffer(xml.data(), xml.size());
  return Picture(document.document_element());
}

struct PictureCase {
  std::u16string_view line;
  std::string_view picture;
};

constexpr PictureCase kOperations[] = {
    {u"3+x=5", "3+x=5"},
    {u"x=5-3", "x=5-3"},
    {u"2\u00B7x=8", "2·x=8"},
    {u"x=8:2", "x=\\frac{8}{2}"},
    {u"x=2/3", "x={2}^{3}"},     // 2 to the power 3
    {u"x=9\\2", "x=\\sqrt{9}"},  // the square root of 9
    {u"x=27\\3", "x=\\sqrt[3]{27}"},
    {u"x=8\\2.5", "x=\\sqrt[2.5]{8}"},
    {u"x=9\\(2)", "x=\\sqrt{9}"},
    {u"x=9\\-2", "x=\\sqrt[-2]{9}"},
    {u"x=", "x="},
    {u"2:3=", "\\frac{2}{3}="},
    {u"-0.411", "-0.411"},
    {u"x=1.5E-5", "x=1.5E-5"},
};

constexpr PictureCase kParentheses[] = {
    // Dropped where the fraction bar, the superscript or the radical groups.
    {u"x=(8-2):(1+2)", "x=\\frac{8-2}{1+2}"},
    {u"x=(1+2)/(3+4)", "x={(1+2)}^{3+4}"},
    {u"x=(2+7)\\(1+1)", "x=\\sqrt[1+1]{2+7}"},
    {u"x=(2+7)\\2", "x=\\sqrt{2+7}"},
    {u"(-230.2:13):43=", "\\frac{\\frac{-230.2}{13}}{43}="},
    // Every base but a number or x is enclosed; a power of a power shows which comes first.
    {u"x=2/3/2", "x={({2}^{3})}^{2}"},
    {u"x=2/(3/2)", "x={2}^{{3}^{2}}"},
    {u"x=-2/2", "x={(-2)}^{2}"},
    {u"x=(2:3)/2", "x={(\\frac{2}{3})}^{2}"},
    {u"x=(9\\2)/2", "x={(\\sqrt{9})}^{2}"},
    {u"x=(2\u00B73)/2", "x={(2·3)}^{2}"},
    // Sums and products: kept where the tree needs them, dropped where the usual reading agrees.
    {u"(3+x)\u00B72=8", "(3+x)·2=8"},
    {u"2\u00B7(x-1)=4", "2·(x-1)=4"},
    {u"x=2\u00B7(3\u00B74)", "x=2·(3·4)"},
    {u"x=(2\u00B73)\u00B74", "x=2·3·4"},
    {u"x=1-(2-3)", "x=1-(2-3)"},
    {u"x=(1-2)-3", "x=1-2-3"},
    {u"x=(3\u00B72)+3", "x=3·2+3"},
    {u"x=3+(2\u00B73)", "x=3+2·3"},
    {u"x=1+2\u00B73", "x=(1+2)·3"},  // one level applies from the left
    {u"((x))=5", "x=5"},
    // After a sign: a sum, a product or a power keeps its pair, a fraction or a radical needs none.
    {u"-(3+x)=8", "-(3+x)=8"},
    {u"x=-(2\u00B73)", "x=-(2·3)"},
    {u"x=-(2/2)", "x=-({2}^{2})"},
    {u"x=-(8:2)", "x=-\\frac{8}{2}"},
    {u"x=-(9\\2)", "x=-\\sqrt{9}"},
    // Signs as written, runs included.
    {u"x\u00B7-2=4", "x·-2=4"},
    {u"x--3=1", "x--3=1"},
    {u"+(+(3)++(x))=+(5)", "+(+3++x)=+5"},
    {u"+(x)=+(+(5)-++(3))", "+x=+(+5-++3)"},
    {u"+(+(9)\\+(2))=", "+\\sqrt[+2]{+9}="},
    {u"-(+(+(4)-+(10)):+(2))=", "-\\frac{+(+4-+10)}{+2}="},
    {u"+(+(+(3)++(x))\u00B7+(2))=+(8)", "+(+(+3++x)·+2)=+8"},
};

TEST(MathML, EachOperation) {
  for (const PictureCase& c : kOperations) {
    SCOPED_TRACE(Utf8(c.line));
    EXPECT_EQ(PictureOf(c.line), c.picture);
  }
}

TEST(MathML, ParenthesesWhereThePictureNeedsThem) {
  for (const PictureCase& c : kParentheses) {
    SCOPED_TRACE(Utf8(c.line));
    EXPECT_EQ(PictureOf(c.line), c.picture);
  }
}

TEST(MathML, ElementsAsWritten) {
  constexpr std::string_view math = "<math xmlns=\"http://www.w3.org/1998/Math/MathML\" display=\"block\">";
  const auto body = [&](std::u16string_view line) {
    const std::string xml = Utf8(CheckedMathML(line));
    EXPECT_TRUE(xml.starts_with(math) && xml.ends_with("</math>")) << xml;
    return xml.substr(math.size(), xml.size() - math.size() - 7);
  };
  EXPECT_EQ(body(u"x=9\\2"), "<mrow><mi>x</mi><mo>=</mo><msqrt><mn>9</mn></msqrt></mrow>");
  EXPECT_EQ(body(u"9\\3="), "<mrow><mroot><mn>9</mn><mn>3</mn></mroot><mo>=</mo></mrow>");
  // A chain is one row; "-" is the minus sign, a sign a prefix operator.
  EXPECT_EQ(body(u"1+2-3+-4"),
            "<mrow><mn>1</mn><mo>+</mo><mn>2</mn><mo>\u2212</mo><mn>3</mn><mo>+</mo>"
            "<mrow><mo form=\"prefix\">\u2212</mo><mn>4</mn></mrow></mrow>");
  EXPECT_EQ(body(u"(1+2)\u00B73"),
            "<mrow><mrow><mo>(</mo><mrow><mn>1</mn><mo>+</mo><mn>2</mn></mrow><mo>)</mo></mrow><mo>\u00B7</mo>"
            "<mn>3</mn></mrow>");
  EXPECT_EQ(body(u"2/3"), "<msup><mn>2</mn><mn>3</mn></msup>");
  EXPECT_EQ(body(u"2:3"), "<mfrac><mn>2</mn><mn>3</mn></mfrac>");
}

// Reports hold no character that XML reserves, but a tree may.
TEST(MathML, EscapesWhatXmlReserves) {
  ExpressionLine line;
  line.Nodes = {{NodeKind::Number, 0, u"<&>\"'", NoNode, NoNode}};
  line.Left = 0;
  const testing_support::MathCheck check = CheckMathML(WriteMathML(line));
  EXPECT_EQ(check.Error, "");
  ASSERT_EQ(check.Tokens.size(), 1u);
  EXPECT_EQ(Utf8(check.Tokens[0]), "<&>\"'");
}

std::u16string Repeat(std::u16string_view piece, std::size_t n) {
  std::u16string out;
  out.reserve(piece.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += piece;
  return out;
}

// Deep and long lines: the writer holds its place on the heap.
TEST(MathML, DeepAndLongLines) {
  const std::u16string lines[] = {
      Repeat(u"-(", 10000) + u"x" + Repeat(u")", 10000) + u"=5",  // ten thousand nested rows
      Repeat(u"(", 10000) + u"1+" + Repeat(u"2)/", 10000) + u"2=x", u"x=1" + Repeat(u"+1", 100000),  // one row
  };
  for (const std::u16string& line : lines) CheckedMathML(line);
}

// The MathML of every expression line of the reports of generated equations, in both notations: well-formed,
// and its text shows the line's numbers and operations in the line's order.
TEST(MathML, EveryReportLineShowsItsTokensInOrder) {
  const testing_support::ReportSample sample = testing_support::SampleReportLines(1500);
  EXPECT_GT(sample.Lines.size(), 15000u);
  std::size_t failures = 0;
  for (const std::u16string& line : sample.Lines) {
    const ExpressionReading reading = ReadExpressionLine(line);
    const std::u16string mathml = reading.Ok() ? WriteMathML(reading.Line) : std::u16string();
    const testing_support::MathCheck check = CheckMathML(mathml);
    const bool good = reading.Ok() && check.Error.empty() && check.Tokens == ShownTokens(line);
    if (!good && ++failures <= 5) ADD_FAILURE() << Utf8(line) << "\n" << Utf8(mathml) << "\n" << check.Error;
  }
  EXPECT_EQ(failures, 0u);
}

}  // namespace
}  // namespace sorn
