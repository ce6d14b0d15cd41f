// The breakdown of a normal form: UnsignedForm, SignView, the thirty counts and the five lists, from the engine
// and from the reference.
#include "breakdown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "normal_form.h"
#include "reference.h"

namespace sorn {
namespace {

// The thirty counts, in the order of their labels "Mengde ejom: " to "Mengde kufer: " (skapingar and rekningar,
// which the breakdown does not count, aside).
// clang-format off
#define SORN_BREAKDOWN_COUNTS(X)                                                                                   \
  X(Ejom) X(Med) X(Mot)                                                                                            \
  X(Kest) X(Medkest) X(Motkest) X(Gjerningar) X(Tilleggjingar) X(Fratrekkjingar) X(Gongingar) X(Delingar)          \
  X(Opphogjingar) X(Nedhogjingar) X(Samanlikningar) X(Parentesar) X(Medparentesar) X(Motparentesar) X(Lag)          \
  X(Halvsorn) X(Medhalvsorn) X(Mothalvsorn) X(Ekest) X(Medekest) X(Motekest)                                       \
  X(Virkarar) X(Lufer) X(Nufer) X(Vararar) X(Sufer) X(Kufer)
// clang-format on

struct Counts {
// Every count starts at -1. A case that leaves a count out of its designated initializer then
// expects -1, so the omission can never pass as an expected zero.
#define SORN_COUNT_FIELD(name) long long name = -1;
  SORN_BREAKDOWN_COUNTS(SORN_COUNT_FIELD)
#undef SORN_COUNT_FIELD
};

// Each count compared on its own, so that a failure names the count (and SCOPED_TRACE the equation).
void ExpectCounts(const Breakdown& b, const Counts& expected) {
// The breakdown's field is cast to long long whatever its own type, and #name streams the count's
// name into the failure message.
#define SORN_EXPECT_COUNT(name) EXPECT_EQ(static_cast<long long>(b.name), expected.name) << #name;
  SORN_BREAKDOWN_COUNTS(SORN_EXPECT_COUNT)
#undef SORN_EXPECT_COUNT
}

// A list as its HashList text, each item followed by "#".
std::u16string Joined(const std::vector<std::u16string>& items) {
  // An empty list gives empty text. Otherwise each item is closed by "#", so the items +(3) and
  // +(x) give "+(3)#+(x)#".
  std::u16string text;
  for (const std::u16string& item : items) text += item + u"#";
  return text;
}

// Each case holds the equation as typed, its normal form and the two forms derived from it. It
// also holds the thirty counts and the five lists as joined text, in the order kest, gjerning,
// halvsorn, parentes, ekest.
struct BreakdownCase {
  std::u16string equation;
  std::u16string normalForm;
  std::u16string unsignedForm;
  std::u16string signView;
  Counts counts;
  std::u16string kestList, gjerningList, halvsornList, parentesList, ekestList;
};

// The two derived forms split each operator-and-sign pair. UnsignedForm drops every sign before
// "(" and keeps the operation: "+(+(3)++(x))=+(5)" becomes "((3)+(x))=(5)". SignView drops the
// operation and keeps the term's sign, giving "+(+(3)+(x))=+(5)". Likewise ":+(2)" becomes "+(2)"
// in SignView and ":(2)" in UnsignedForm.
TEST(BreakdownTest, WholeBreakdowns) {
  // In every case here, Kest, Gjerningar, Halvsorn, Parentesar and Ekest equal the number of items
  // in the matching list. Each Med count plus its Mot count gives its total, and Vararar equals
  // Sufer plus Kufer. In "22=65\+(-x)\56", the run "\-" is one item of the gjerning list yet
  // counts toward both Fratrekkjingar and Nedhogjingar. The kind counts therefore add up to 4,
  // while Gjerningar is 3.
  const BreakdownCase cases[] = {
      {u"3+x=5",
       u"+(+(3)++(x))=+(5)",
       u"((3)+(x))=(5)",
       u"+(+(3)+(x))=+(5)",
       {.Ejom = 4,
        .Med = 4,
        .Mot = 0,
        .Kest = 3,
        .Medkest = 3,
        .Motkest = 0,
        .Gjerningar = 2,
        .Tilleggjingar = 1,
        .Fratrekkjingar = 0,
        .Gongingar = 0,
        .Delingar = 0,
        .Opphogjingar = 0,
        .Nedhogjingar = 0,
        .Samanlikningar = 1,
        .Parentesar = 4,
        .Medparentesar = 4,
        .Motparentesar = 0,
        .Lag = 2,
        .Halvsorn = 2,
        .Medhalvsorn = 2,
        .Mothalvsorn = 0,
        .Ekest = 3,
        .Medekest = 3,
        .Motekest = 0,
        .Virkarar = 1,
        .Lufer = 0,
        .Nufer = 1,
        .Vararar = 5,
        .Sufer = 4,
        .Kufer = 1},
       u"+(3)#+(x)#+(5)#",
       u"+#=#",
       u"+(+(3)++(x))#+(5)#",
       u"+(3)#+(x)#+(+(3)++(x))#+(5)#",
       u"+(3)#+(x)#+(5)#"},
      {u"(3+x)·2=8",
       u"+(+(+(3)++(x))·+(2))=+(8)",
       u"(((3)+(x))·(2))=(8)",
       u"+(+(+(3)+(x))+(2))=+(8)",
       {.Ejom = 6,
        .Med = 6,
        .Mot = 0,
        .Kest = 4,
        .Medkest = 4,
        .Motkest = 0,
        .Gjerningar = 3,
        .Tilleggjingar = 1,
        .Fratrekkjingar = 0,
        .Gongingar = 1,
        .Delingar = 0,
        .Opphogjingar = 0,
        .Nedhogjingar = 0,
        .Samanlikningar = 1,
        .Parentesar = 6,
        .Medparentesar = 6,
        .Motparentesar = 0,
        .Lag = 3,
        .Halvsorn = 2,
        .Medhalvsorn = 2,
        .Mothalvsorn = 0,
        .Ekest = 4,
        .Medekest = 4,
        .Motekest = 0,
        .Virkarar = 1,
        .Lufer = 0,
        .Nufer = 1,
        .Vararar = 7,
        .Sufer = 6,
        .Kufer = 1},
       u"+(3)#+(x)#+(2)#+(8)#",
       u"+#·#=#",
       u"+(+(+(3)++(x))·+(2))#+(8)#",
       u"+(3)#+(x)#+(+(3)++(x))#+(2)#+(+(+(3)++(x))·+(2))#+(8)#",
       u"+(3)#+(x)#+(+(+(3)++(x))·+(2))#+(8)#"},
      {u"-x+4=2",
       u"+(-(x)++(4))=+(2)",
       u"((x)+(4))=(2)",
       u"+(-(x)+(4))=+(2)",
       {.Ejom = 4,
        .Med = 3,
        .Mot = 1,
        .Kest = 3,
        .Medkest = 2,
        .Motkest = 1,
        .Gjerningar = 2,
        .Tilleggjingar = 1,
        .Fratrekkjingar = 0,
        .Gongingar = 0,
        .Delingar = 0,
        .Opphogjingar = 0,
        .Nedhogjingar = 0,
        .Samanlikningar = 1,
        .Parentesar = 4,
        .Medparentesar = 3,
        .Motparentesar = 1,
        .Lag = 2,
        .Halvsorn = 2,
        .Medhalvsorn = 2,
        .Mothalvsorn = 0,
        .Ekest = 3,
        .Medekest = 2,
        .Motekest = 1,
        .Virkarar = 1,
        .Lufer = 0,
        .Nufer = 1,
        .Vararar = 5,
        .Sufer = 4,
        .Kufer = 1},
       u"-(x)#+(4)#+(2)#",
       u"+#=#",
       u"+(-(x)++(4))#+(2)#",
       u"-(x)#+(4)#+(-(x)++(4))#+(2)#",
       u"-(x)#+(4)#+(2)#"},
      {u"x:2=3",
       u"+(+(x):+(2))=+(3)",
       u"((x):(2))=(3)",
       u"+(+(x)+(2))=+(3)",
       {.Ejom = 4,
        .Med = 4,
        .Mot = 0,
        .Kest = 3,
        .Medkest = 3,
        .Motkest = 0,
        .Gjerningar = 2,
        .Tilleggjingar = 0,
        .Fratrekkjingar = 0,
        .Gongingar = 0,
        .Delingar = 1,
        .Opphogjingar = 0,
        .Nedhogjingar = 0,
        .Samanlikningar = 1,
        .Parentesar = 4,
        .Medparentesar = 4,
        .Motparentesar = 0,
        .Lag = 2,
        .Halvsorn = 2,
        .Medhalvsorn = 2,
        .Mothalvsorn = 0,
        .Ekest = 2,
        .Medekest = 2,
        .Motekest = 0,
        .Virkarar = 1,
        .Lufer = 0,
        .Nufer = 1,
        .Vararar = 5,
        .Sufer = 4,
        .Kufer = 1},
       u"+(x)#+(2)#+(3)#",
       u":#=#",
       u"+(+(x):+(2))#+(3)#",
       u"+(x)#+(2)#+(+(x):+(2))#+(3)#",
       u"+(+(x):+(2))#+(3)#"},
      // Two signs together: the fixed order of the removal rules leaves the "-" of x, which is then counted
      // as an operation and shown in the run "\-"; SignView keeps the "+-" that moved into a deleted "\".
      {u"22=65\\+(-x)\\56",
       u"+(22)=+(+(65)\\+-(x)\\+(56))",
       u"(22)=((65)\\-(x)\\(56))",
       u"+(22)=+(+(65)+-(x)+(56))",
       {.Ejom = 6,
        .Med = 5,
        .Mot = 1,
        .Kest = 4,
        .Medkest = 3,
        .Motkest = 1,
        .Gjerningar = 3,
        .Tilleggjingar = 0,
        .Fratrekkjingar = 1,
        .Gongingar = 0,
        .Delingar = 0,
        .Opphogjingar = 0,
        .Nedhogjingar = 2,
        .Samanlikningar = 1,
        .Parentesar = 5,
        .Medparentesar = 4,
        .Motparentesar = 1,
        .Lag = 2,
        .Halvsorn = 2,
        .Medhalvsorn = 2,
        .Mothalvsorn = 0,
        .Ekest = 2,
        .Medekest = 2,
        .Motekest = 0,
        .Virkarar = 1,
        .Lufer = 0,
        .Nufer = 1,
        .Vararar = 7,
        .Sufer = 6,
        .Kufer = 1},
       u"+(22)#+(65)#-(x)#+(56)#",
       u"=#\\-#\\#",
       u"+(22)#+(+(65)\\+-(x)\\+(56))#",
       u"+(65)#-(x)#+(56)#+(22)#+(+(65)\\+-(x)\\+(56))#",
       u"+(22)#+(+(65)\\+-(x)\\+(56))#"},
      // Here the skipped position leaves the term sign "+" of 55, counted as an addition.
      {u"+(+55)-95.8=x+65",
       u"+(++(55)-+(95.8))=+(+(x)++(65))",
       u"(+(55)-(95.8))=((x)+(65))",
       u"+(+(55)+(95.8))=+(+(x)+(65))",
       {.Ejom = 6,
        .Med = 6,
        .Mot = 0,
        .Kest = 4,
        .Medkest = 4,
        .Motkest = 0,
        .Gjerningar = 4,
        .Tilleggjingar = 2,
        .Fratrekkjingar = 1,
        .Gongingar = 0,
        .Delingar = 0,
        .Opphogjingar = 0,
        .Nedhogjingar = 0,
        .Samanlikningar = 1,
        .Parentesar = 6,
        .Medparentesar = 6,
        .Motparentesar = 0,
        .Lag = 2,
        .Halvsorn = 2,
        .Medhalvsorn = 2,
        .Mothalvsorn = 0,
        .Ekest = 4,
        .Medekest = 4,
        .Motekest = 0,
        .Virkarar = 1,
        .Lufer = 0,
        .Nufer = 1,
        .Vararar = 8,
        .Sufer = 7,
        .Kufer = 1},
       u"+(55)#+(95.8)#+(x)#+(65)#",
       u"+#-#=#+#",
       u"+(++(55)-+(95.8))#+(+(x)++(65))#",
       u"+(55)#+(95.8)#+(x)#+(65)#+(++(55)-+(95.8))#+(+(x)++(65))#",
       u"+(55)#+(95.8)#+(x)#+(65)#"},
  };
  // The later checks take c.normalForm, not the engine's normal form. An ASSERT stops the whole
  // test when MakeNormalForm disagrees, because the rest would then test a form the engine does
  // not make.
  for (const BreakdownCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.equation));
    ASSERT_EQ(MakeNormalForm(c.equation), c.normalForm);
    EXPECT_EQ(MakeUnsignedForm(c.normalForm), c.unsignedForm);
    EXPECT_EQ(MakeSignView(c.normalForm), c.signView);
    // The reference also has separate functions for two of the lists; their text is checked
    // directly, besides the lists inside its Breakdown.
    EXPECT_EQ(reference::MakeUnsignedForm(c.normalForm), c.unsignedForm);
    EXPECT_EQ(reference::MakeSignView(c.normalForm), c.signView);
    EXPECT_EQ(reference::MakeParentesList(c.normalForm), c.parentesList);
    EXPECT_EQ(reference::MakeEkestList(c.normalForm), c.ekestList);
    // Both breakdowns are built up front and held to the same expected counts and lists, one after
    // the other.
    for (const Breakdown& b : {BreakDown(c.normalForm), reference::BreakDown(c.normalForm)}) {
      ExpectCounts(b, c.counts);
      EXPECT_EQ(Joined(b.KestList), c.kestList);
      EXPECT_EQ(Joined(b.GjerningList), c.gjerningList);
      EXPECT_EQ(Joined(b.HalvsornList), c.halvsornList);
      EXPECT_EQ(Joined(b.ParentesList), c.parentesList);
      EXPECT_EQ(Joined(b.EkestList), c.ekestList);
    }
  }
}

// The same split holds when the second sign differs from the operation. "--(3)" gives "-(3)" in
// UnsignedForm, from the operation, and "-(3)" in SignView, from the sign. An empty normal form
// gives empty text from both functions and from both implementations.
TEST(BreakdownTest, SignRemovalOnDoubledSigns) {
  struct Case {
    std::u16string normalForm;
    std::u16string unsignedForm;
    std::u16string signView;
  };
  const Case cases[] = {
      {u"+(+(x)--(3))=+(1)", u"((x)-(3))=(1)", u"+(+(x)-(3))=+(1)"},
      {u"+(+(x)·-(2))=+(4)", u"((x)·(2))=(4)", u"+(+(x)-(2))=+(4)"},
      {u"-(x)=+(4)", u"(x)=(4)", u"-(x)=+(4)"},
      {u"", u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.normalForm));
    EXPECT_EQ(MakeUnsignedForm(c.normalForm), c.unsignedForm);
    EXPECT_EQ(MakeSignView(c.normalForm), c.signView);
    EXPECT_EQ(reference::MakeUnsignedForm(c.normalForm), c.unsignedForm);
    EXPECT_EQ(reference::MakeSignView(c.normalForm), c.signView);
  }
}

// Terms and groups are located by position, never by searching for their text.
TEST(BreakdownTest, RepeatedTextsKeepTheirOwnPlaceAndSign) {
  struct Case {
    std::u16string equation;
    std::u16string kestList;
    std::u16string ekestList;
  };
  // The first two equations differ only in whether the second constant repeats the 3 inside the
  // group, and their expected lists have the same shape. Repeated text therefore must not move an
  // item or change its sign.
  const Case cases[] = {
      {u"(3·2)+3=x+1", u"+(3)#+(2)#+(3)#+(x)#+(1)#", u"+(+(3)·+(2))#+(3)#+(x)#+(1)#"},
      {u"(3·2)+4=x+1", u"+(3)#+(2)#+(4)#+(x)#+(1)#", u"+(+(3)·+(2))#+(4)#+(x)#+(1)#"},
      {u"3-(4+x)=8", u"+(3)#+(4)#+(x)#+(8)#", u"+(4)#+(x)#+(3)#+(+(4)++(x))#+(8)#"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.equation));
    // Only the engine's BreakDown is checked here, on the engine's own normal form of each
    // equation.
    const Breakdown b = BreakDown(MakeNormalForm(c.equation));
    EXPECT_EQ(Joined(b.KestList), c.kestList);
    EXPECT_EQ(Joined(b.EkestList), c.ekestList);
  }
}

}  // namespace
}  // namespace sorn
