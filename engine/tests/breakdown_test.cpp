// The breakdown of a normal form: UnsignedForm, SignView, the thirty counts and the five lists.
#include "breakdown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "normal_form.h"

namespace sorn {
namespace {

// The counts in the order of their labels, "Mengde ejom: " to "Mengde kufer: ".
std::vector<long long> CountsOf(const Breakdown& b) {
  const auto n = [](std::size_t count) { return static_cast<long long>(count); };
  return {n(b.Ejom),          n(b.Med),           n(b.Mot),           n(b.Kest),          n(b.Medkest),
          n(b.Motkest),       n(b.Gjerningar),    n(b.Tilleggjingar), n(b.Fratrekkjingar), n(b.Gongingar),
          n(b.Delingar),      n(b.Opphogjingar),  n(b.Nedhogjingar),  n(b.Samanlikningar), n(b.Parentesar),
          n(b.Medparentesar), n(b.Motparentesar), n(b.Lag),           n(b.Halvsorn),      n(b.Medhalvsorn),
          n(b.Mothalvsorn),   n(b.Ekest),         n(b.Medekest),      n(b.Motekest),      n(b.Virkarar),
          n(b.Lufer),         n(b.Nufer),         b.Vararar,          b.Sufer,            n(b.Kufer)};
}

struct BreakdownCase {
  std::u16string equation;
  std::u16string normalForm;
  std::u16string unsignedForm;
  std::u16string signView;
  std::vector<long long> counts;
  std::u16string kestList, gjerningList, halvsornList, parentesList, ekestList;
};

TEST(BreakdownTest, WholeBreakdowns) {
  const BreakdownCase cases[] = {
      {u"3+x=5", u"+(+(3)++(x))=+(5)", u"((3)+(x))=(5)", u"+(+(3)+(x))=+(5)",
       {4, 4, 0, 3, 3, 0, 2, 1, 0, 0, 0, 0, 0, 1, 4, 4, 0, 2, 2, 2, 0, 3, 3, 0, 1, 0, 1, 5, 4, 1},
       u"+(3)#+(x)#+(5)#", u"+#=#", u"+(+(3)++(x))#+(5)#", u"+(3)#+(x)#+(+(3)++(x))#+(5)#", u"+(3)#+(x)#+(5)#"},
      {u"(3+x)·2=8", u"+(+(+(3)++(x))·+(2))=+(8)", u"(((3)+(x))·(2))=(8)", u"+(+(+(3)+(x))+(2))=+(8)",
       {6, 6, 0, 4, 4, 0, 3, 1, 0, 1, 0, 0, 0, 1, 6, 6, 0, 3, 2, 2, 0, 4, 4, 0, 1, 0, 1, 7, 6, 1},
       u"+(3)#+(x)#+(2)#+(8)#", u"+#·#=#", u"+(+(+(3)++(x))·+(2))#+(8)#",
       u"+(3)#+(x)#+(+(3)++(x))#+(2)#+(+(+(3)++(x))·+(2))#+(8)#", u"+(3)#+(x)#+(+(+(3)++(x))·+(2))#+(8)#"},
      {u"-x+4=2", u"+(-(x)++(4))=+(2)", u"((x)+(4))=(2)", u"+(-(x)+(4))=+(2)",
       {4, 3, 1, 3, 2, 1, 2, 1, 0, 0, 0, 0, 0, 1, 4, 3, 1, 2, 2, 2, 0, 3, 2, 1, 1, 0, 1, 5, 4, 1},
       u"-(x)#+(4)#+(2)#", u"+#=#", u"+(-(x)++(4))#+(2)#", u"-(x)#+(4)#+(-(x)++(4))#+(2)#", u"-(x)#+(4)#+(2)#"},
      {u"x:2=3", u"+(+(x):+(2))=+(3)", u"((x):(2))=(3)", u"+(+(x)+(2))=+(3)",
       {4, 4, 0, 3, 3, 0, 2, 0, 0, 0, 1, 0, 0, 1, 4, 4, 0, 2, 2, 2, 0, 2, 2, 0, 1, 0, 1, 5, 4, 1},
       u"+(x)#+(2)#+(3)#", u":#=#", u"+(+(x):+(2))#+(3)#", u"+(x)#+(2)#+(+(x):+(2))#+(3)#", u"+(+(x):+(2))#+(3)#"},
      // Two signs together: the fixed order of the removal rules leaves the "-" of x, which is then counted
      // as an operation and shown in the run "\-"; SignView keeps the "+-" that moved into a deleted "\".
      {u"22=65\\+(-x)\\56", u"+(22)=+(+(65)\\+-(x)\\+(56))", u"(22)=((65)\\-(x)\\(56))", u"+(22)=+(+(65)+-(x)+(56))",
       {6, 5, 1, 4, 3, 1, 3, 0, 1, 0, 0, 0, 2, 1, 5, 4, 1, 2, 2, 2, 0, 2, 2, 0, 1, 0, 1, 7, 6, 1},
       u"+(22)#+(65)#-(x)#+(56)#", u"=#\\-#\\#", u"+(22)#+(+(65)\\+-(x)\\+(56))#",
       u"+(65)#-(x)#+(56)#+(22)#+(+(65)\\+-(x)\\+(56))#", u"+(22)#+(+(65)\\+-(x)\\+(56))#"},
      // Here the skipped position leaves the term sign "+" of 55, counted as an addition.
      {u"+(+55)-95.8=x+65", u"+(++(55)-+(95.8))=+(+(x)++(65))", u"(+(55)-(95.8))=((x)+(65))",
       u"+(+(55)+(95.8))=+(+(x)+(65))",
       {6, 6, 0, 4, 4, 0, 4, 2, 1, 0, 0, 0, 0, 1, 6, 6, 0, 2, 2, 2, 0, 4, 4, 0, 1, 0, 1, 8, 7, 1},
       u"+(55)#+(95.8)#+(x)#+(65)#", u"+#-#=#+#", u"+(++(55)-+(95.8))#+(+(x)++(65))#",
       u"+(55)#+(95.8)#+(x)#+(65)#+(++(55)-+(95.8))#+(+(x)++(65))#", u"+(55)#+(95.8)#+(x)#+(65)#"},
  };
  for (const BreakdownCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.equation));
    ASSERT_EQ(MakeNormalForm(c.equation), c.normalForm);
    EXPECT_EQ(MakeUnsignedForm(c.normalForm), c.unsignedForm);
    EXPECT_EQ(MakeSignView(c.normalForm), c.signView);
    EXPECT_EQ(literal::MakeUnsignedForm(c.normalForm), c.unsignedForm);
    EXPECT_EQ(literal::MakeSignView(c.normalForm), c.signView);
    const Breakdown b = BreakDown(c.normalForm);
    const Breakdown reference = literal::BreakDown(c.normalForm);
    EXPECT_EQ(CountsOf(reference), c.counts);
    EXPECT_EQ(reference.ParentesList, c.parentesList);
    EXPECT_EQ(reference.EkestList, c.ekestList);
    EXPECT_EQ(CountsOf(b), c.counts);
    EXPECT_EQ(b.KestList, c.kestList);
    EXPECT_EQ(b.GjerningList, c.gjerningList);
    EXPECT_EQ(b.HalvsornList, c.halvsornList);
    EXPECT_EQ(b.ParentesList, c.parentesList);
    EXPECT_EQ(b.EkestList, c.ekestList);
  }
}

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
    EXPECT_EQ(literal::MakeUnsignedForm(c.normalForm), c.unsignedForm);
    EXPECT_EQ(literal::MakeSignView(c.normalForm), c.signView);
  }
}

// Terms and groups are located by position, never by searching for their text.
TEST(BreakdownTest, RepeatedTextsKeepTheirOwnPlaceAndSign) {
  struct Case {
    std::u16string equation;
    std::u16string kestList;
    std::u16string ekestList;
  };
  const Case cases[] = {
      {u"(3·2)+3=x+1", u"+(3)#+(2)#+(3)#+(x)#+(1)#", u"+(+(3)·+(2))#+(3)#+(x)#+(1)#"},
      {u"(3·2)+4=x+1", u"+(3)#+(2)#+(4)#+(x)#+(1)#", u"+(+(3)·+(2))#+(4)#+(x)#+(1)#"},
      {u"3-(4+x)=8", u"+(3)#+(4)#+(x)#+(8)#", u"+(4)#+(x)#+(3)#+(+(4)++(x))#+(8)#"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.equation));
    const Breakdown b = BreakDown(MakeNormalForm(c.equation));
    EXPECT_EQ(b.KestList, c.kestList);
    EXPECT_EQ(b.EkestList, c.ekestList);
  }
}

}  // namespace
}  // namespace sorn
