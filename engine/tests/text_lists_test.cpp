// The run routines: the engine's lists of runs and gaps, and the reference's HashList texts and counts of them.
#include "text_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chars.h"
#include "reference.h"

namespace sorn {
namespace {

// A list as its HashList text, each item followed by "#".
std::u16string Joined(const std::vector<std::u16string>& items) {
  // Each item gets its own "#" after it, so {"12", "x"} gives "12#x#" and an empty list gives an
  // empty text, which is how the rows write an empty result.
  std::u16string text;
  for (const std::u16string& item : items) text += item + u"#";
  return text;
}

// One row serves both tests: `set` holds the member characters, `list` the expected items in
// HashList form and `count` how many there are, so the engine's list, the reference's text and the
// reference's count are all held to the same row.
struct RunCase {
  const char* name;
  std::u16string_view set;
  std::u16string_view text;
  std::u16string_view list;
  std::size_t count;
};

TEST(RunsOf, ListsMaximalRunsOfMembers) {
  const RunCase cases[] = {
      {"empty text", NumberChars, u"", u"", 0},
      {"numbers and x", NumberChars, u"12+x=3.5", u"12#x#3.5#", 3},
      {"no member", NumberChars, u"+(-)\u00B7", u"", 0},
      {"runs at both ends", NumberChars, u"7(((12)))4", u"7#12#4#", 3},
      {"whole text one run", NumberChars, u"3.5x", u"3.5x#", 1},
      {"one-character set", u"+", u"1++2+3+", u"++#+#+#", 3},
      {"signs", SignChars, u"-3+x--2", u"-#+#--#", 3},
      {"empty set", u"", u"x=1", u"", 0},
  };
  // SCOPED_TRACE puts the row's name on any failure, since every row shares these three checks;
  // for example, "7(((12)))4" with NumberChars must give the runs 7, 12 and 4 on both sides.
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Joined(RunsOf(c.set, c.text)), std::u16string(c.list));
    EXPECT_EQ(reference::SplitRuns(c.set, c.text), std::u16string(c.list));
    EXPECT_EQ(reference::CountRuns(c.set, c.text), c.count);
  }
}

TEST(GapsOf, ListsMaximalRunsOfNonMembers) {
  const RunCase cases[] = {
      {"empty text", SignChars, u"", u"", 0},
      {"leading and doubled signs leave no empty item", SignChars, u"-3+x--2", u"3#x#2#", 3},
      {"members only", SignChars, u"+--+", u"", 0},
      {"trailing member", SignChars, u"1+2+", u"1#2#", 2},
      {"empty set gives the whole text", u"", u"x=1", u"x=1#", 1},
      {"sides of an equation", EqualsChars, u"3+x=5", u"3+x#5#", 2},
      {"empty left side gives no item", EqualsChars, u"=2\u00B7x", u"2\u00B7x#", 1},
      {"empty right side gives no item", EqualsChars, u"2\u00B7x=", u"2\u00B7x#", 1},
  };
  // Gaps are the stretches between members with empty stretches dropped: "=2·x" splits at "=" into
  // an empty left side and "2·x", and only "2·x#" is expected.
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Joined(GapsOf(c.set, c.text)), std::u16string(c.list));
    EXPECT_EQ(reference::SplitGaps(c.set, c.text), std::u16string(c.list));
    EXPECT_EQ(reference::CountGaps(c.set, c.text), c.count);
  }
}

// A megabyte of text is cut in one pass; repeated erasing from the front would not finish within the time limit.
TEST(RunsOf, LongText) {
  // Each "12+-" block adds one number run and one sign run, so 250000 blocks give 250000 of each;
  // as a HashList the sign runs are "+-#" apiece, 750000 units, which HashListItems must split
  // back into 250000 items.
  std::u16string text;
  for (int i = 0; i < 250000; ++i) text += u"12+-";
  EXPECT_EQ(RunsOf(NumberChars, text).size(), 250000u);
  EXPECT_EQ(GapsOf(SignChars, text).size(), 250000u);
  EXPECT_EQ(reference::CountRuns(NumberChars, text), 250000u);
  EXPECT_EQ(reference::CountGaps(SignChars, text), 250000u);
  const std::u16string list = reference::SplitRuns(SignChars, text);
  EXPECT_EQ(list.size(), 750000u);
  EXPECT_EQ(reference::HashListItems(list).size(), 250000u);
}

}  // namespace
}  // namespace sorn
