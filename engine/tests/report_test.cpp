// The report stage: the two simplification routines, the passes over the top part, and the line layout.
#include <gtest/gtest.h>
#include <utf8.h>

#include <string>
#include <vector>

#include "reference.h"
#include "report.h"
#include "test_text.h"

namespace sorn {
namespace {

// Tests the report stage by checking the engine's routines against the reference implementation
// and against worked examples. DropOptionalSigns and StripParentheses are tested on pass 1
// examples and on arbitrary text. The streaming TopPart is checked against
// reference::SimplifyTopPart on repeated and truncated lines. A whole report for 3+x=5 is built
// piece by piece in a fixture, which also compares it with reference::AssembleReport. Lines are
// compared as UTF-8 strings throughout, and Utf8Lines converts a whole list for that.
std::vector<std::string> Utf8Lines(const std::vector<std::u16string>& lines) {
  std::vector<std::string> result;
  for (const std::u16string& line : lines) result.push_back(Utf8(line));
  return result;
}

// The lines of a top part that is handed `lines` one at a time.
std::vector<std::u16string> TopPartOf(const std::vector<std::u16string>& lines, bool simplify) {
  TopPart top(simplify, SIZE_MAX);
  // Lines go in one at a time, so the simplification has to work while streaming; the
  // RepeatedAndTruncatedLines cases compare this against the reference, which sees the whole list
  // at once.
  for (const std::u16string& line : lines) top.Add(line);
  // TakeLines is called on an rvalue, so the lines are moved out of top, which is not used
  // afterwards.
  return std::move(top).TakeLines();
}

// Pass 1 on one equation line, as the pass 1 examples of Report in docs/design.md show it, and more.
struct Pass1Case {
  std::u16string_view line;
  std::u16string_view afterDrop;   // after "+(0)" for a line ending in "=", and DropOptionalSigns
  std::u16string_view afterStrip;  // after StripParentheses, and the appended "0" cut off again
};

// Trace for "+(x)=": appending "+(0)" gives "+(x)=+(0)", DropOptionalSigns gives "(x)=(0)",
// StripParentheses gives "x=0", and cutting the last character leaves "x=".
constexpr Pass1Case kPass1Cases[] = {
    {u"+(+(3)++(x))=+(5)", u"((3)+(x))=(5)", u"3+x=5"},
    {u"+++(x)=+(+(5)-++(3))", u"(x)=((5)-(3))", u"x=5-3"},
    {u"+(x)=", u"(x)=(0)", u"x="},
    {u"+(+(5)-+(3))=", u"((5)-(3))=(0)", u"5-3="},
    {u"++(2)=", u"(2)=(0)", u"2="},
    {u"+(2)", u"(2)", u"2"},
    {u"+(x)=+(2)", u"(x)=(2)", u"x=2"},
    {u"-(+(3)++(x))=+(8)", u"-((3)+(x))=(8)", u"-(3+x)=8"},
    {u"+(-(x)++(4))=+(2)", u"(-(x)+(4))=(2)", u"-x+4=2"},
    {u"+(+(+(3)++(x))·+(2))=+(8)", u"(((3)+(x))·(2))=(8)", u"(3+x)·2=8"},
    {u"+(+(+-(230.2):+(13)):+(43))=", u"((-(230.2):(13)):(43))=(0)", u"(-230.2:13):43="},
    {u"+-(0.411)=", u"-(0.411)=(0)", u"-0.411="},
    {u"+(x)=-(+(2)-+(4))", u"(x)=-((2)-(4))", u"x=-(2-4)"},
};

TEST(ReportPass1, WorkedExamplesThroughBothRoutines) {
  for (const Pass1Case& c : kPass1Cases) {
    SCOPED_TRACE(Utf8(c.line));
    const bool endsInEquals = c.line.back() == u'=';
    // Only a line ending in "=" gets the "+(0)" appended; the expected afterDrop texts of those
    // cases end in "(0)" because of it.
    const std::u16string input = std::u16string(c.line) + (endsInEquals ? u"+(0)" : u"");
    const std::u16string dropped = DropOptionalSigns(input);
    EXPECT_EQ(Utf8(dropped), Utf8(c.afterDrop));
    EXPECT_EQ(Utf8(reference::DropOptionalSigns(input)), Utf8(c.afterDrop));
    // StripParentheses starts from the expected afterDrop text, not from the computed one, so a
    // fault in the first routine does not also fail the second check.
    std::u16string stripped = StripParentheses(c.afterDrop);
    std::u16string reference = reference::StripParentheses(c.afterDrop);
    // pop_back removes exactly one character, the "0" left after stripping "(0)". For example,
    // "(2)=(0)" strips to "2=0" and becomes "2=".
    if (endsInEquals) stripped.pop_back();
    if (endsInEquals) reference.pop_back();
    EXPECT_EQ(Utf8(stripped), Utf8(c.afterStrip));
    EXPECT_EQ(Utf8(reference), Utf8(c.afterStrip));
  }
}

TEST(ReportPass1, RoutinesAcceptAnyText) {
  struct Case {
    std::u16string_view input, dropped, stripped;
  };
  // These cases show the two routines acting independently. "+" drops to "" but survives
  // stripping. "(" survives dropping but strips to "". In ")(" only the opening parenthesis goes.
  constexpr Case cases[] = {
      {u"", u"", u""},      {u"+", u"", u"+"},  {u"=", u"=", u"="},    {u"(", u"(", u""},
      {u")(", u")(", u")"}, {u"x", u"x", u"x"}, {u"+++", u"", u"+++"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.input));
    EXPECT_EQ(Utf8(DropOptionalSigns(c.input)), Utf8(c.dropped));
    EXPECT_EQ(Utf8(StripParentheses(c.input)), Utf8(c.stripped));
    EXPECT_EQ(Utf8(reference::DropOptionalSigns(c.input)), Utf8(c.dropped));
    EXPECT_EQ(Utf8(reference::StripParentheses(c.input)), Utf8(c.stripped));
  }
}

// Passes 2 and 3 on lines that pass 1 leaves alone (none begins with "+", "-" or "(").
TEST(ReportTopPart, RepeatedAndTruncatedLines) {
  struct Case {
    const char* name;
    std::vector<std::u16string> top, expected;
  };
  // Trace of the last case: merging the run "2=","2=" gives "2=","2", and then the step before its
  // bare result goes, leaving "2". In the other order only the second "2=" would go, and "2=","2"
  // would remain.
  const Case cases[] = {
      {"a run of equal lines keeps its first", {u"x=5-3", u"x=5-3", u"x=5-3", u"2"}, {u"x=5-3", u"2"}},
      {"a step followed by the bare result goes", {u"x=", u"5-3=", u"2=", u"2"}, {u"x=", u"5-3=", u"2"}},
      {"a step followed by another result stays", {u"5-3=", u"2"}, {u"5-3=", u"2"}},
      {"the moved-up line is not compared again", {u"22=", u"22", u"2"}, {u"22", u"2"}},
      {"a one-character line is never cut", {u"2", u""}, {u"2", u""}},
      {"pass 3 runs after pass 2", {u"2=", u"2=", u"2"}, {u"2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Simplification is switched on, and the streaming TopPart and the whole-list reference must
    // both give the expected lines.
    EXPECT_EQ(Utf8Lines(TopPartOf(c.top, true)), Utf8Lines(c.expected));
    EXPECT_EQ(Utf8Lines(reference::SimplifyTopPart(c.top)), Utf8Lines(c.expected));
  }
}

// The stage inputs for 3+x=5, as the breakdown, forming and calculation stages give them.
struct ThreePlusXFixture : ::testing::Test {
  // Each count matches its list or the expected breakdown lines: Kest 3 for the three KestList
  // items, Parentesar 4 for the four ParentesList items, Halvsorn 2 for the two HalvsornList
  // items.
  static Breakdown MakeBreakdown() {
    Breakdown b;
    b.Ejom = 4, b.Med = 4, b.Mot = 0;
    b.Kest = 3, b.Medkest = 3, b.Motkest = 0;
    b.Gjerningar = 2, b.Tilleggjingar = 1, b.Fratrekkjingar = 0, b.Gongingar = 0, b.Delingar = 0;
    b.Opphogjingar = 0, b.Nedhogjingar = 0, b.Samanlikningar = 1;
    b.Parentesar = 4, b.Medparentesar = 4, b.Motparentesar = 0, b.Lag = 2;
    b.Halvsorn = 2, b.Medhalvsorn = 2, b.Mothalvsorn = 0;
    b.Ekest = 3, b.Medekest = 3, b.Motekest = 0;
    b.Virkarar = 1, b.Lufer = 0, b.Nufer = 1, b.Vararar = 5, b.Sufer = 4, b.Kufer = 1;
    b.KestList = {u"+(3)", u"+(x)", u"+(5)"};
    b.GjerningList = {u"+", u"="};
    b.ParentesList = {u"+(3)", u"+(x)", u"+(+(3)++(x))", u"+(5)"};
    b.HalvsornList = {u"+(+(3)++(x))", u"+(5)"};
    b.EkestList = {u"+(3)", u"+(x)", u"+(5)"};
    return b;
  }

  // The report as Solve makes it: the top part handed its lines one at a time, then the breakdown part. The
  // reference makes it from whole lists, the passes one after the other; the two must agree.
  std::vector<std::u16string> Report(const Breakdown& b, bool showOptionalSigns) const {
    // The top part is simplified only when the optional signs are hidden.
    TopPart top(!showOptionalSigns, SIZE_MAX);
    // The order of these calls sets the layout: the heading and normal form, the Skaping items,
    // the gap and Rekning heading, the Rekning items, and then the Utfall line, as the expected
    // lines of the tests show.
    BeginTopPart(top, normalForm);
    for (const std::u16string_view item : skaping) top.Add(item);
    BetweenTopLists(top);
    for (const std::u16string_view item : rekning) top.Add(item);
    EndTopPart(top, calculation.UtfallText);
    std::vector<std::u16string> lines = std::move(top).TakeLines();
    // Breakdown(b) hands over a temporary copy, so b is still intact for the reference call below.
    AppendBreakdownPart(lines, Breakdown(b), forming.Skapingar, calculation.Rekningar);

    // The reference takes each list as one string with every item followed by "#", for example
    // "+(x)=#+(+(5)-+(3))=#++(2)=#+(2)#".
    std::u16string skapingList;
    for (const std::u16string_view item : skaping) skapingList += std::u16string(item) + u"#";
    std::u16string rekningList;
    for (const std::u16string_view item : rekning) rekningList += std::u16string(item) + u"#";
    EXPECT_EQ(Utf8Lines(lines), Utf8Lines(reference::AssembleReport(normalForm, b, skapingList, forming, rekningList,
                                                                    calculation, showOptionalSigns)));
    return lines;
  }

  const std::u16string normalForm = u"+(+(3)++(x))=+(5)";
  const Breakdown breakdown = MakeBreakdown();
  const std::vector<std::u16string_view> skaping = {u"+(+(3)++(x))=+(5)", u"+++(x)=+(+(5)-++(3))",
                                                    u"++(x)=+(+(5)-++(3))", u"+(x)=+(+(5)-++(3))",
                                                    u"+(x)=+(+(5)-+(3))"};
  // The 4 and the 2 appear as "Mengde skapingar: 4" and "Mengde rekningar: 2" in the breakdown
  // part, and UtfallText is the line under "Utfall:".
  const Forming forming{4, u"+(x)=+(+(5)-+(3))"};
  const std::vector<std::u16string_view> rekning = {u"+(x)=", u"+(+(5)-+(3))=", u"++(2)=", u"+(2)"};
  const Calculation calculation{2, u"+(x)=+(2)"};

  // The expected breakdown part is the same with and without optional signs. It starts with a
  // blank line and the "Oppløysing:" heading that the report lines helper stops at.
  static std::vector<std::u16string> Breakdown3PlusX() {
    return {u"",
            u"Oppløysing:",
            u"Mengde ejom: 4",
            u"Mengde `med`: 4",
            u"Mengde `mot`: 0",
            u"",
            u"Mengde kest: 3",
            u"Mengde medkest: 3",
            u"Mengde motkest: 0",
            u"Mengde gjerningar: 2",
            u"Mengde tilleggjingar: 1",
            u"Mengde fråtrekkjingar: 0",
            u"Mengde gongingar: 0",
            u"Mengde delingar: 0",
            u"Mengde opphøgjingar: 0",
            u"Mengde nedhøgjingar: 0",
            u"Mengde samanlikningar: 1",
            u"Mengde parentesar: 4",
            u"Mengde medparentesar: 4",
            u"Mengde motparentesar: 0",
            u"Mengde lag: 2",
            u"Mengde halvsorn: 2",
            u"Mengde medhalvsorn: 2",
            u"Mengde mothalvsorn: 0",
            u"Mengde ekest: 3",
            u"Mengde medekest: 3",
            u"Mengde motekest: 0",
            u"Mengde skapingar: 4",
            u"Mengde rekningar: 2",
            u"",
            u"Mengde virkarar: 1",
            u"Mengde lufer: 0",
            u"Mengde nufer: 1",
            u"Mengde vararar: 5",
            u"Mengde sufer: 4",
            u"Mengde kufer: 1",
            u"",
            u"Kest:",
            u"+(3)",
            u"+(x)",
            u"+(5)",
            u"",
            u"Gjerningar:",
            u"+",
            u"=",
            u"",
            u"Parentesar:",
            u"+(3)",
            u"+(x)",
            u"+(+(3)++(x))",
            u"+(5)",
            u"",
            u"Lag:",
            u"Halvsorn:",
            u"+(+(3)++(x))",
            u"+(5)",
            u"Ekest:",
            u"+(3)",
            u"+(x)",
            u"+(5)"};
  }
};

TEST_F(ThreePlusXFixture, WithOptionalSignsTheLinesStayAsLaidOut) {
  std::vector<std::u16string> expected = {u"Sorn:",
                                          u"+(+(3)++(x))=+(5)",
                                          u"",
                                          u"Skaping:",
                                          u"+(+(3)++(x))=+(5)",
                                          u"+++(x)=+(+(5)-++(3))",
                                          u"++(x)=+(+(5)-++(3))",
                                          u"+(x)=+(+(5)-++(3))",
                                          u"+(x)=+(+(5)-+(3))",
                                          u"",
                                          u"Rekning:",
                                          u"+(x)=",
                                          u"+(+(5)-+(3))=",
                                          u"++(2)=",
                                          u"+(2)",
                                          u"",
                                          u"Utfall:",
                                          u"+(x)=+(2)"};
  for (const std::u16string& line : Breakdown3PlusX()) expected.push_back(line);
  EXPECT_EQ(Utf8Lines(Report(breakdown, true)), Utf8Lines(expected));
}

TEST_F(ThreePlusXFixture, WithoutOptionalSignsOnlyTheTopPartIsSimplified) {
  // Trace: the four later Skaping items all strip to "x=5-3", and that run keeps its first.
  // "++(2)=" becomes "2=", which goes because the bare "2" follows it.
  std::vector<std::u16string> expected = {u"Sorn:",    u"3+x=5", u"",     u"Skaping:", u"3+x=5", u"x=5-3",   u"",
                                          u"Rekning:", u"x=",    u"5-3=", u"2",        u"",      u"Utfall:", u"x=2"};
  for (const std::u16string& line : Breakdown3PlusX()) expected.push_back(line);
  EXPECT_EQ(Utf8Lines(Report(breakdown, false)), Utf8Lines(expected));
}

// Equal neighbours in the breakdown lists stay, and an empty list prints no line between its neighbours.
TEST_F(ThreePlusXFixture, BreakdownListsAreNeverSimplified) {
  Breakdown repeated = breakdown;
  // The two equal "+(1)" items both stay even though the top part is simplified here, since
  // simplification applies only to the top part.
  repeated.KestList = {u"+(x)", u"+(1)", u"+(1)"};
  repeated.EkestList = {};
  const std::vector<std::u16string> lines = Report(repeated, false);
  const std::vector<std::u16string> expected = {
      u"Kest:", u"+(x)", u"+(1)",        u"+(1)",         u"",     u"Gjerningar:",  u"+",
      u"=",     u"",     u"Parentesar:", u"+(3)",         u"+(x)", u"+(+(3)++(x))", u"+(5)",
      u"",      u"Lag:", u"Halvsorn:",   u"+(+(3)++(x))", u"+(5)", u"Ekest:"};
  ASSERT_GE(lines.size(), expected.size());
  // Only the tail is compared. Because EkestList is empty, "Ekest:" ends the report with no item
  // after it.
  const std::vector<std::u16string> tail(lines.end() - static_cast<std::ptrdiff_t>(expected.size()), lines.end());
  EXPECT_EQ(Utf8Lines(tail), Utf8Lines(expected));
}

}  // namespace
}  // namespace sorn
