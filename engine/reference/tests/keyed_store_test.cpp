// The keyed store routines and the parenthesis map, on the map of (1+(x))=2 and on stores built by hand.
#include "keyed_store.h"

#include <gtest/gtest.h>

#include <string>

#include "chars.h"
#include "messages.h"

namespace sorn::reference {
namespace {

// The map of (1+(x))=2: depths 1, 2, 2, 1 and positions 1, 4, 6, 7.
const std::u16string ExampleMap = u"#1,1¤1#2,1¤2#3,1¤2#4,1¤1#1,2¤1#2,2¤4#3,2¤6#4,2¤7#";

// The text of the Failure that `call` throws, or "no failure".
template <typename Call>
std::u16string FailureText(Call call) {
  // Only a Failure is caught here, so any other exception still fails the test. A call that
  // returns normally gives "no failure".
  try {
    call();
  } catch (const Failure& failure) {
    return failure.Text;
  }
  return u"no failure";
}

// Each record is #g,f¤v, where g is the parenthesis's number in text order. Field 1 holds its
// depth and field 2 its 1-based position. Every depth record comes before every position record.
// The cases fix the depths of unbalanced text, such as -1 for both parentheses of ")(".
TEST(MapParenthesesTest, RecordsDepthsThenPositions) {
  struct Case {
    const char* name;
    std::u16string text;
    std::u16string map;
    std::u16string maxDepth;
  };
  const Case cases[] = {
      {"example", u"(1+(x))=2", ExampleMap, u"2"},
      {"siblings share a depth", u"((a)(b))",
       u"#1,1¤1#2,1¤2#3,1¤2#4,1¤2#5,1¤2#6,1¤1#1,2¤1#2,2¤2#3,2¤4#4,2¤5#5,2¤7#6,2¤8#", u"2"},
      {"no parentheses", u"3+x=5", u"", u"0"},
      {"empty text", u"", u"", u"0"},
      {"closing first falls below zero", u")(", u"#1,1¤-1#2,1¤-1#1,2¤1#2,2¤2#", u"0"},
      {"unbalanced closings fall further", u"()))", u"#1,1¤1#2,1¤1#3,1¤0#4,1¤-1#1,2¤1#2,2¤2#3,2¤3#4,2¤4#", u"1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MapParentheses(ParenChars, c.text), c.map);
    EXPECT_EQ(MaxDepth(ParenChars, c.text), c.maxDepth);
  }
}

// Here the tenth opening and the first closing (parenthesis 11) both sit at depth 10, and the last
// closing sits at position 21. Group, depth and position numbers are written in full, and the span
// of a depth runs from its opening to its matching closing.
TEST(MapParenthesesTest, WritesDepthsAndPositionsOfTenOrMoreInFull) {
  const std::u16string text = u"((((((((((x))))))))))";  // ten nested pairs
  const std::u16string map = MapParentheses(ParenChars, text);
  EXPECT_EQ(MaxDepth(ParenChars, text), u"10");
  EXPECT_NE(map.find(u"#10,1¤10#11,1¤10#"), std::u16string::npos);
  EXPECT_NE(map.find(u"#20,2¤21#"), std::u16string::npos);
  EXPECT_EQ(ParenthesisSpan(text, map, u"10"), u"(x)");
  EXPECT_EQ(ParenthesisSpan(text, map, u"1"), text);
  EXPECT_EQ(ParenthesisSpan(text, map, u"9"), u"((x))");
}

// Records are scanned in store order and the key of the first matching value is returned. Value 2
// therefore finds depth record [2,1] before any position record. A miss gives "[]". Values are
// compared whole, so 1 never matches 10.
TEST(KeyedStoreTest, FindKeyOfValueReturnsTheFirstRecordInStoreOrder) {
  struct Case {
    const char* name;
    std::u16string store;
    std::u16string value;
    std::u16string key;
  };
  const Case cases[] = {
      {"first depth record", ExampleMap, u"2", u"[2,1]"},
      {"position record", ExampleMap, u"7", u"[4,2]"},
      {"missing value", ExampleMap, u"9", u"[]"},
      {"empty store", u"", u"1", u"[]"},
      {"1 does not match 10", u"#1,1¤10#2,1¤1#", u"1", u"[2,1]"},
      {"1 matches nothing but 10", u"#1,1¤10#1,2¤3#", u"1", u"[]"},
      {"negative depth", u"#1,1¤-1#2,1¤-1#1,2¤1#2,2¤2#", u"-1", u"[1,1]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindKeyOfValue(c.store, c.value), c.key);
  }
}

// The group and the field must each equal the key's numbers in full, so [1,1] skips a record of
// group 11 or field 11. Any miss, including "[]", gives the empty text.
TEST(KeyedStoreTest, ValueOfKeyMatchesWholeGroupAndFieldNumbers) {
  struct Case {
    const char* name;
    std::u16string store;
    std::u16string key;
    std::u16string value;
  };
  const Case cases[] = {
      {"depth record", ExampleMap, u"[3,1]", u"2"},
      {"position record", ExampleMap, u"[2,2]", u"4"},
      {"missing key", ExampleMap, u"[5,1]", u""},
      {"empty store", u"", u"[1,1]", u""},
      {"group 11 is not group 1", u"#11,1¤5#1,1¤7#", u"[1,1]", u"7"},
      {"field 11 is not field 1", u"#1,11¤5#1,1¤7#", u"[1,1]", u"7"},
      {"the two brackets alone", ExampleMap, u"[]", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ValueOfKey(c.store, c.key), c.value);
  }
}

// KeyGroup takes the text between "[" and ","; "[]" has no comma, so it yields "]". NextKey adds
// one to the field, and the carry runs into a second digit.
TEST(KeyedStoreTest, KeyGroupAndNextKey) {
  EXPECT_EQ(KeyGroup(u"[12,2]"), u"12");
  EXPECT_EQ(KeyGroup(u"[]"), u"]");
  EXPECT_EQ(NextKey(u"[3,1]"), u"[3,2]");
  EXPECT_EQ(NextKey(u"[4,9]"), u"[4,10]");
  EXPECT_EQ(NextKey(u"[12,19]"), u"[12,20]");
  // The failure quotes the field text that could not be read as an integer.
  EXPECT_EQ(FailureText([] { NextKey(u"[]"); }), u"'' is not a valid integer value");
  EXPECT_EQ(FailureText([] { NextKey(u"[1,a]"); }), u"'a' is not a valid integer value");
}

// Both records of the dropped group go, and each later group drops by one. Groups are compared as
// numbers, so dropping 10 turns 11 into 10. A store that lacks its final "#" still gets one in the
// result.
TEST(KeyedStoreTest, DropKeyGroupRenumbersLaterGroups) {
  struct Case {
    const char* name;
    std::u16string store;
    std::u16string group;
    std::u16string result;
  };
  const Case cases[] = {
      {"middle group", ExampleMap, u"2", u"#1,1¤1#2,1¤2#3,1¤1#1,2¤1#2,2¤6#3,2¤7#"},
      {"group above every group", ExampleMap, u"9", ExampleMap},
      {"group 0 lowers every group", ExampleMap, u"0", u"#0,1¤1#1,1¤2#2,1¤2#3,1¤1#0,2¤1#1,2¤4#2,2¤6#3,2¤7#"},
      {"the only group left", u"#1,1¤3#1,2¤5#", u"1", u""},
      {"10 is compared as a number", u"#9,1¤a#10,1¤b#11,1¤c#", u"10", u"#9,1¤a#10,1¤c#"},
      {"store without its closing mark", u"#1,1¤3#2,1¤4", u"1", u"#1,1¤4#"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DropKeyGroup(c.store, c.group), c.result);
  }
}

// Each of these failures comes from reading a text as an integer. The empty key "[]" makes the
// group "]", which cannot be read. A depth with only one parenthesis, or a depth found only as a
// position, leaves an empty number to read.
TEST(KeyedStoreTest, NumberConversionFailuresEndTheRun) {
  struct Case {
    const char* name;
    std::u16string (*call)();
    std::u16string text;
  };
  const Case cases[] = {
      {"DropKeyGroup on the empty store", [] { return DropKeyGroup(u"", u"1"); }, u"'' is not a valid integer value"},
      {"DropKeyGroup with the group of the empty key", [] { return DropKeyGroup(ExampleMap, KeyGroup(u"[]")); },
       u"']' is not a valid integer value"},
      {"ParenthesisSpan with one parenthesis of the depth",
       [] { return ParenthesisSpan(u"(x", u"#1,1¤1#1,2¤1#", u"1"); }, u"'' is not a valid integer value"},
      {"ParenthesisSpan with a depth held by a position only",
       [] { return ParenthesisSpan(u"(1+(x))=2", ExampleMap, u"7"); }, u"'' is not a valid integer value"},
      {"DropParenthesisPair with a missing depth", [] { return DropParenthesisPair(ExampleMap, u"3"); },
       u"']' is not a valid integer value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FailureText(c.call), c.text);
  }
}

// The value 2 is both the depth of parenthesis 2 and the position of parenthesis 1. Dropping the
// depth-2 pair removes every record here and throws no Failure.
TEST(KeyedStoreTest, DropParenthesisPairDropsAPositionRecordWithoutError) {
  // x(( has depths 1, 2 at positions 2, 3: after the depth-2 parenthesis, the value 2 is a position.
  const std::u16string map = MapParentheses(ParenChars, u"x((");
  ASSERT_EQ(map, u"#1,1¤1#2,1¤2#1,2¤2#2,2¤3#");
  EXPECT_EQ(DropParenthesisPair(map, u"2"), u"");
}

TEST(ParenthesisWalkTest, VisitsTheExampleDeepestFirstAndEmptiesTheMap) {
  const std::u16string text = u"(1+(x))=2";
  // Dropping depth 1 removes the first opening and its closing, groups 1 and 4. Groups 2 and 3
  // then become 1 and 2.
  EXPECT_EQ(DropParenthesisPair(ExampleMap, u"1"), u"#1,1¤2#2,1¤2#1,2¤4#2,2¤6#");

  std::u16string map = ExampleMap;
  EXPECT_TRUE(HoldsDepth(map, u"2"));
  // 4 is the position of the opening at depth 2.
  EXPECT_EQ(ParenthesisSpanStart(map, u"2"), 4);
  EXPECT_EQ(ParenthesisSpan(text, map, u"2"), u"(x)");
  map = DropParenthesisPair(map, u"2");
  EXPECT_EQ(map, u"#1,1¤1#2,1¤1#1,2¤1#2,2¤7#");
  EXPECT_FALSE(HoldsDepth(map, u"2"));
  EXPECT_TRUE(HoldsDepth(map, u"1"));
  EXPECT_EQ(ParenthesisSpan(text, map, u"1"), u"(1+(x))");
  map = DropParenthesisPair(map, u"1");
  EXPECT_EQ(map, u"");
  EXPECT_FALSE(HoldsDepth(map, u"1"));
}

TEST(ParenthesisWalkTest, WalksSiblingsLeftToRight) {
  const std::u16string text = u"((a)(b))";
  std::u16string map = MapParentheses(ParenChars, text);
  std::u16string visited;
  // Depths run from deepest to shallowest. Each span comes from the first pair in store order, so
  // siblings are visited left to right, and each span is followed by "#".
  for (const std::u16string depth : {u"2", u"1"}) {
    while (HoldsDepth(map, depth)) {
      visited += ParenthesisSpan(text, map, depth) + u'#';
      map = DropParenthesisPair(map, depth);
    }
  }
  EXPECT_EQ(visited, u"(a)#(b)#((a)(b))#");
  EXPECT_EQ(map, u"");
}

TEST(ParenthesisWalkTest, HoldsDepthDoesNotTakeOneForTen) {
  const std::u16string map = u"#1,1¤10#2,1¤10#1,2¤1#2,2¤3#";
  // Depths are compared whole, so a map holding only depth 10 does not hold depth 1.
  EXPECT_FALSE(HoldsDepth(map, u"1"));
  EXPECT_TRUE(HoldsDepth(map, u"10"));
}

TEST(IntegerTextTest, ReadsAndWritesDecimalIntegers) {
  struct Case {
    std::u16string text;
    long long value;
  };
  const Case cases[] = {{u"0", 0},
                        {u"7", 7},
                        {u"10", 10},
                        {u"-1", -1},
                        {u"9223372036854775807", 9223372036854775807LL},
                        {u"-9223372036854775808", -9223372036854775807LL - 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(TextToInteger(c.text), c.value);
    EXPECT_EQ(IntegerToText(c.value), c.text);
  }
  // These are refused: empty text, a lone sign, a plus sign, trailing or leading characters, and
  // one past the largest long long.
  for (const std::u16string bad : {u"", u"-", u"+1", u"1a", u" 1", u"]", u"9223372036854775808", u"1¤"}) {
    EXPECT_EQ(FailureText([&] { TextToInteger(bad); }), u"'" + bad + u"' is not a valid integer value");
  }
}

TEST(ReadParenthesisMapTest, GivesDepthAndPositionOfEachParenthesis) {
  // There is one record per parenthesis in group order, each holding that parenthesis's depth and
  // position as numbers.
  const auto records = ReadParenthesisMap(ExampleMap);
  ASSERT_EQ(records.size(), 4u);
  const long long depths[] = {1, 2, 2, 1};
  const long long positions[] = {1, 4, 6, 7};
  for (std::size_t p = 0; p < 4; ++p) {
    EXPECT_EQ(records[p].Depth, depths[p]);
    EXPECT_EQ(records[p].Position, positions[p]);
  }
  EXPECT_TRUE(ReadParenthesisMap(u"").empty());
}

}  // namespace
}  // namespace sorn::reference
