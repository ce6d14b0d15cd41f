// The HashList texts of the reference routines.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "reference.h"

namespace sorn::reference {
namespace {

TEST(HashListItems, OneItemPerHash) {
  using Items = std::vector<std::u16string_view>;
  EXPECT_EQ(HashListItems(u""), Items{});
  EXPECT_EQ(HashListItems(u"12#x#3.5#"), (Items{u"12", u"x", u"3.5"}));
  EXPECT_EQ(HashListItems(u"##"), (Items{u"", u""}));
  EXPECT_EQ(HashListItems(u"\u00E6\u00B7#"), Items{u"\u00E6\u00B7"});
}

}  // namespace
}  // namespace sorn::reference
