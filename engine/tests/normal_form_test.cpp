// The normal form, step by step: sides enclosed, terms enclosed, redundant pairs removed, signs added.
#include "normal_form.h"

#include <gtest/gtest.h>

#include <string>

#include "reference.h"

namespace sorn {
namespace {

struct NormalFormCase {
  std::u16string equation;
  std::u16string afterStep2;
  std::u16string afterStep3;
  std::u16string normalForm;
};

void ExpectSteps(const NormalFormCase& c) {
  SCOPED_TRACE(testing::PrintToString(c.equation));
  const std::u16string step2 = EncloseSidesAndTerms(c.equation);
  EXPECT_EQ(step2, c.afterStep2);
  EXPECT_EQ(reference::EncloseTerms(reference::EncloseSides(c.equation)), c.afterStep2);
  const std::u16string step3 = RemoveRedundantPairs(step2);
  EXPECT_EQ(step3, c.afterStep3);
  EXPECT_EQ(reference::RemoveRedundantPairs(step2), c.afterStep3);
  EXPECT_EQ(reference::MakeNormalForm(c.equation), c.normalForm);
  EXPECT_EQ(AddMissingSigns(step3), c.normalForm);
  EXPECT_EQ(MakeNormalForm(c.equation), c.normalForm);
}

TEST(NormalFormTest, WorkedExamples) {
  const NormalFormCase cases[] = {
      {u"3+x=5", u"((3)+(x))=((5))", u"((3)+(x))=(5)", u"+(+(3)++(x))=+(5)"},
      {u"x=5", u"((x))=((5))", u"(x)=(5)", u"+(x)=+(5)"},
      {u"3=x", u"((3))=((x))", u"(3)=(x)", u"+(3)=+(x)"},
      {u"x=-3", u"((x))=(-(3))", u"(x)=-(3)", u"+(x)=-(3)"},
      {u"-x=4", u"(-(x))=((4))", u"-(x)=(4)", u"-(x)=+(4)"},
      {u"(x+1)=3", u"(((x)+(1)))=((3))", u"((x)+(1))=(3)", u"+(+(x)++(1))=+(3)"},
      {u"-(3+x)=8", u"(-((3)+(x)))=((8))", u"-((3)+(x))=(8)", u"-(+(3)++(x))=+(8)"},
      {u"(3+x)·2=8", u"(((3)+(x))·(2))=((8))", u"(((3)+(x))·(2))=(8)", u"+(+(+(3)++(x))·+(2))=+(8)"},
      {u"2·(x-1)=4", u"((2)·((x)-(1)))=((4))", u"((2)·((x)-(1)))=(4)", u"+(+(2)·+(+(x)-+(1)))=+(4)"},
      {u"12.5·x=25", u"((12.5)·(x))=((25))", u"((12.5)·(x))=(25)", u"+(+(12.5)·+(x))=+(25)"},
      {u"x--3=1", u"((x)--(3))=((1))", u"((x)--(3))=(1)", u"+(+(x)--(3))=+(1)"},
      {u"x·-2=4", u"((x)·-(2))=((4))", u"((x)·-(2))=(4)", u"+(+(x)·-(2))=+(4)"},
      {u"47+-56=x+(+63)", u"((47)+-(56))=((x)+(+(63)))", u"((47)+-(56))=((x)++(63))", u"+(+(47)+-(56))=+(+(x)++(63))"},
  };
  for (const NormalFormCase& c : cases) ExpectSteps(c);
}

TEST(NormalFormTest, EdgeCases) {
  const NormalFormCase cases[] = {
      // A sign before a parenthesised signed term ends up beside that term's sign.
      {u"+(+55)-95.8=x+65", u"(+(+(55))-(95.8))=((x)+(65))", u"(++(55)-(95.8))=((x)+(65))",
       u"+(++(55)-+(95.8))=+(+(x)++(65))"},
      {u"22=65\\+(-x)\\56", u"((22))=((65)\\+(-(x))\\(56))", u"(22)=((65)\\+-(x)\\(56))",
       u"+(22)=+(+(65)\\+-(x)\\+(56))"},
      {u"x+1=3", u"((x)+(1))=((3))", u"((x)+(1))=(3)", u"+(+(x)++(1))=+(3)"},
      // Only the doubled pair around the single term 4 goes; the pair around sibling groups stays.
      {u"(x+1)·(2+3)=4", u"(((x)+(1))·((2)+(3)))=((4))", u"(((x)+(1))·((2)+(3)))=(4)",
       u"+(+(+(x)++(1))·+(+(2)++(3)))=+(4)"},
      {u"x=-(2·3)", u"((x))=(-((2)·(3)))", u"(x)=-((2)·(3))", u"+(x)=-(+(2)·+(3))"},
      {u"3-(4+x)=8", u"((3)-((4)+(x)))=((8))", u"((3)-((4)+(x)))=(8)", u"+(+(3)-+(+(4)++(x)))=+(8)"},
      {u"x:2=3", u"((x):(2))=((3))", u"((x):(2))=(3)", u"+(+(x):+(2))=+(3)"},
  };
  for (const NormalFormCase& c : cases) ExpectSteps(c);
}

// The pair around a signed side holds groups nested ten and more deep; their depths are compared as
// numbers ("10" would sort before "2" as a text, and the pair would stay).
TEST(NormalFormTest, DepthsOfTenOrMoreAreWholeNumbers) {
  std::u16string group = u"x+1";
  std::u16string expected = u"+(x)++(1)";
  for (int k = 0; k < 5; ++k) {
    group = u"(" + group + u")·2";
    expected = u"+(" + expected + u")·+(2)";
    group = u"(" + group + u")+1";
    expected = u"+(" + expected + u")++(1)";
  }
  EXPECT_EQ(MakeNormalForm(u"-(" + group + u")=8"), u"-(" + expected + u")=+(8)");
  EXPECT_EQ(MakeNormalForm(u"8=-(" + group + u")"), u"+(8)=-(" + expected + u")");
}

}  // namespace
}  // namespace sorn
