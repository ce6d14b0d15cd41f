// The double-parenthesis test and the operation-mixing rules of each layer.
#include "layer_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "reference.h"

namespace sorn {
namespace {

// One layer-rule case. A broken of nullopt means the equation passes every layer rule.
struct LayerCase {
  const char* name;
  std::u16string equation;
  std::optional<Rule> broken;
};

void ExpectLayerRules(const LayerCase* begin, const LayerCase* end) {
  for (const LayerCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->name);
    // CheckLayerRules is run on each case, and reference::CheckLayerRules must return the same
    // rule.
    const std::optional<BrokenRule> found = CheckLayerRules(c->equation);
    const std::optional<Rule> broken = found ? std::optional<Rule>(found->Code) : std::nullopt;
    EXPECT_EQ(reference::CheckLayerRules(c->equation), broken);
    // ASSERT ends the test when one side expects a break and the other does not, before the line
    // below dereferences an empty optional.
    ASSERT_EQ(broken.has_value(), c->broken.has_value());
    if (broken) {
      // The expected rule is compared through MessageOf, so two rules that share a message count
      // as a match.
      EXPECT_EQ(MessageOf(*broken), MessageOf(*c->broken));
    }
  }
}

TEST(LayerRulesTest, WorkedExamples) {
  // Some rows fix the order of checks. In "(x:2·3)+1·2=5" the inner layer's MixMultiplication is
  // reported, not the side's MixAddition. In "1+2·3=x:2/2" the x side's MixDivision comes before
  // the number side's MixAddition.
  const LayerCase cases[] = {
      {"doubled pair", u"((x+1))=2", Rule::DoubleParentheses},
      {"one sign between the openings", u"2·(-(x+1))=4", Rule::DoubleParentheses},
      {"siblings inside a pair", u"x=((2+1)·(3+1))", std::nullopt},
      {"group then sum", u"(2·x)+1=5", std::nullopt},
      {"product and sum in one layer", u"2·x+1=5", Rule::MixAddition},
      {"product and difference around a group", u"2·(x+1)-3=5", Rule::MixAddition},
      {"product and quotient", u"2·x:3=4", Rule::MixMultiplication},
      {"root and product", u"x\\2·3=1", Rule::MixMultiplication},
      {"quotient and power", u"x:2/3=1", Rule::MixDivision},
      {"power and root", u"x/2\\3=1", Rule::MixPower},
      {"one kind twice", u"x:2:3=1", std::nullopt},
      {"ejom signs after ( and after ·", u"9+1=(2·2·-(+(4-x)-3))", std::nullopt},
      {"deeper layer before the side's layer", u"(x:2·3)+1·2=5", Rule::MixMultiplication},
      {"x side before number side", u"1+2·3=x:2/2", Rule::MixDivision},
  };
  ExpectLayerRules(std::begin(cases), std::end(cases));
}

TEST(LayerRulesTest, EdgeCases) {
  // In "2·x+1=3·((1+2))" DoubleParentheses is reported even though the left side mixes "+" with
  // "·".
  const LayerCase cases[] = {
      {"no parentheses at all", u"x=5", std::nullopt},
      {"sign after an operation", u"2·-x=4", std::nullopt},
      {"sign after an opening parenthesis", u"x=2·(+3)", std::nullopt},
      {"side of two groups and a product", u"(x+1)·(2+3)=5", std::nullopt},
      {"sibling groups are separate layers", u"x=(1+2)·(3·4)", std::nullopt},
      {"siblings on both sides", u"x·(2+3)=(4·5)+1", std::nullopt},
      {"closings apart are no double", u"((x+1)·2)=3", std::nullopt},
      {"two characters between the openings", u"(-2·(x+1))=3", std::nullopt},
      {"adjacent openings on the number side", u"x=((1+2)·3)", std::nullopt},
      {"double pair on the number side", u"x=2·(-(1+2))", Rule::DoubleParentheses},
      {"addition with root", u"x\\2+1=3", Rule::MixAddition},
      {"division with root", u"x:2\\3=1", Rule::MixDivision},
      {"subtraction only", u"x-1-2+3=4", std::nullopt},
      {"double parentheses before mixing", u"2·x+1=3·((1+2))", Rule::DoubleParentheses},
      {"left of two breaking siblings", u"(x:2/3)+(1·2+1)=4", Rule::MixDivision},
  };
  ExpectLayerRules(std::begin(cases), std::end(cases));
}

// Depths of 10 and more are compared as numbers, not as texts ("10" sorts before "9").
TEST(LayerRulesTest, DepthsOfTenOrMoreAreWholeNumbers) {
  // A double pair whose inner groups lie at depth 10, inside seven more pairs.
  const std::u16string doubled = std::u16string(7, u'(') + u"(((x+1)·2))" + std::u16string(7, u')') + u"=3";
  // Ten layers; the deepest mixes "·" with ":", the side's own layer mixes "+" with "·".
  std::u16string nested = u"x:2·3";
  // Each pass wraps the text in a new pair followed by "+1": k = 0 gives "(x:2·3)+1" and k = 1
  // gives "((x:2·3)+1)+1". Nine pairs plus the side's own layer make ten layers.
  for (int k = 0; k < 9; ++k) nested = u"(" + nested + u")+1";
  // The trailing "·2" makes the side's own layer mix "+" with "·". That break must lose to the one
  // at depth 10.
  nested += u"·2=5";
  const LayerCase cases[] = {
      {"double pair around depth 10", doubled, Rule::DoubleParentheses},
      {"layer at depth 10 first", nested, Rule::MixMultiplication},
  };
  ExpectLayerRules(std::begin(cases), std::end(cases));
}

// reference::LayerText replaces every character of each nested group with "#", so the length stays
// the same. The operations are then read from the masked text, and a sign right after "(" or after
// an operation is dropped. "(2·2·-##########)" gives "··", "(-x+4)" gives "+" and "(x--3)" gives
// "-".
TEST(LayerTextTest, MasksNestedGroupsAndFindsTheOperations) {
  struct Case {
    std::u16string group;
    std::u16string layerText;
    std::u16string operations;
  };
  const Case cases[] = {
      {u"(2·(x+1)-3)", u"(2·#####-3)", u"·-"},
      {u"((2·x)+1)", u"(#####+1)", u"+"},
      {u"((x+1)·(2+3))", u"(#####·#####)", u"·"},
      {u"(2·2·-(+(4-x)-3))", u"(2·2·-##########)", u"··"},
      {u"(+(4-x)-3)", u"(+#####-3)", u"-"},
      {u"(-x+4)", u"(-x+4)", u"+"},
      {u"(x--3)", u"(x--3)", u"-"},
      {u"(((1)+2)·3)", u"(#######·3)", u"·"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.group));
    EXPECT_EQ(reference::LayerText(c.group), c.layerText);
    // LayerOperations and reference::LayerOperations are both checked against the same expected
    // operations.
    EXPECT_EQ(LayerOperations(c.layerText), c.operations);
    EXPECT_EQ(reference::LayerOperations(c.layerText), c.operations);
  }
}

// In these rows, text of a single kind passes, with "+" and "-" counting as one kind. Otherwise
// the rule follows the first kind present in this order: any addition or subtraction gives
// MixAddition, then "·" gives MixMultiplication, then ":" gives MixDivision, and "/" with "\"
// gives MixPower. For example, "\\:" gives MixDivision.
TEST(MixingRuleTest, FirstRuleThatHoldsByKindsPresent) {
  struct Case {
    std::u16string operations;
    std::optional<Rule> broken;
  };
  const Case cases[] = {
      {u"", std::nullopt},
      {u"+-+-", std::nullopt},
      {u"···", std::nullopt},
      {u"::", std::nullopt},
      {u"//", std::nullopt},
      {u"\\\\", std::nullopt},
      {u"-\\", Rule::MixAddition},
      {u"·+", Rule::MixAddition},
      {u"·:", Rule::MixMultiplication},
      {u"\\·", Rule::MixMultiplication},
      {u":/", Rule::MixDivision},
      {u"\\:", Rule::MixDivision},
      {u"/\\", Rule::MixPower},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.operations));
    EXPECT_EQ(MixingRule(c.operations), c.broken);
  }
}

}  // namespace
}  // namespace sorn
