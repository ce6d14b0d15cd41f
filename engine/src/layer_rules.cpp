#include "layer_rules.h"

#include <cassert>
#include <vector>

#include "chars.h"

namespace sorn {

namespace {

constexpr std::size_t npos = std::u16string_view::npos;

// The operations of a layer text, fed one character at a time, as LayerOperations finds them: the sign at the
// second position is an ejom; a sign directly after a kept operation or "=" is an ejom, one per such character;
// of the kept characters the first and the last are the group's own parentheses.
class LayerScan {
 public:
  void Feed(char16_t c) {
    ++position_;
    if (position_ == 2 && IsSign(c)) return;
    if (lastIsOperationOrEquals_ && !signDropped_ && IsSign(c)) {
      signDropped_ = true;
      return;
    }
    if (kept_ >= 2 && IsIn(OperationChars, last_)) operations_ += last_;
    ++kept_;
    last_ = c;
    lastIsOperationOrEquals_ = IsIn(OperationEqualsChars, c);
    signDropped_ = false;
  }

  const std::u16string& Operations() const { return operations_; }

 private:
  std::size_t position_ = 0;
  std::size_t kept_ = 0;
  char16_t last_ = 0;
  bool lastIsOperationOrEquals_ = false;
  bool signDropped_ = false;
  std::u16string operations_;  // the kept characters but the first and the last, of OperationChars
};

// The mixing rule a layer breaks, pointing at the layer: 0-based positions start up to end of the equation.
std::optional<BrokenRule> BrokenLayer(const LayerScan& scan, std::size_t start, std::size_t end) {
  if (const std::optional<Rule> rule = MixingRule(scan.Operations())) return BrokenRule{*rule, start, end};
  return std::nullopt;
}

// The mixing rule of a side without parentheses: its wrapped side is the only layer, and nothing in it is masked.
// The side begins at 0-based position offset of the equation; the span is the whole side.
std::optional<BrokenRule> MixingRuleOfFlatSide(std::u16string_view side, std::size_t offset) {
  LayerScan scan;
  scan.Feed(u'(');
  for (const char16_t c : side) scan.Feed(c);
  scan.Feed(u')');
  return BrokenLayer(scan, offset, offset + side.size());
}

// The mixing rules of one properly nested side, which begins at 0-based position offset of the equation: its
// wrapped side's groups, deepest first, left to right within a depth; each layer's text is scanned with its nested
// groups masked, a masked group counting as one "#". The span is the layer's group with its parentheses, or the
// whole side for the wrapped side.
std::optional<BrokenRule> CheckSideLayers(std::u16string_view side, std::size_t offset) {
  if (side.find(u'(') == npos) return MixingRuleOfFlatSide(side, offset);
  std::u16string wrapped;
  wrapped.reserve(side.size() + 2);
  wrapped += u'(';
  wrapped += side;
  wrapped += u')';
  const std::vector<Paren> parens = MatchParentheses(wrapped);
  for (const std::size_t g : GroupsDeepestFirst(parens)) {
    LayerScan scan;
    scan.Feed(u'(');
    std::size_t at = parens[g].Pos + 1;
    std::size_t child = g + 1;  // the next parenthesis after the current one inside G
    const std::size_t end = parens[parens[g].Partner].Pos;
    while (child < parens.size() && parens[child].Pos < end) {
      for (; at < parens[child].Pos; ++at) scan.Feed(wrapped[at]);
      scan.Feed(u'#');
      const std::size_t close = parens[child].Partner;
      at = parens[close].Pos + 1;
      child = close + 1;
    }
    for (; at <= end; ++at) scan.Feed(wrapped[at]);
    // In the wrapped side, the side's own characters stand one place further on.
    const bool wholeSide = parens[g].Pos == 0;
    const std::size_t start = wholeSide ? offset : offset + parens[g].Pos - 1;
    const std::size_t stop = wholeSide ? offset + side.size() : offset + end;
    if (auto broken = BrokenLayer(scan, start, stop)) return broken;
  }
  return std::nullopt;
}

}  // namespace

std::optional<OuterPair> FindDoubleParentheses(std::u16string_view text) {
  const std::vector<Paren> parens = MatchParentheses(text);
  assert(ProperlyNested(parens));
  std::optional<OuterPair> found;
  ForEachDoubleParenthesis(text, parens, [&](std::size_t i, std::size_t j) {
    found = OuterPair{static_cast<long long>(parens[i].Pos) + 1, static_cast<long long>(parens[j + 1].Pos) + 1};
    return true;
  });
  return found;
}

std::u16string LayerOperations(std::u16string_view layerText) {
  LayerScan scan;
  for (const char16_t c : layerText) scan.Feed(c);
  return scan.Operations();
}

std::optional<Rule> MixingRule(std::u16string_view operations) {
  const auto has = [&](std::u16string_view kinds) {
    for (const char16_t c : kinds) {
      if (IsIn(operations, c)) return true;
    }
    return false;
  };
  if (has(u"+-") && has(u"\u00B7:/\\")) return Rule::MixAddition;
  if (has(u"\u00B7") && has(u"+-:/\\")) return Rule::MixMultiplication;
  if (has(u":") && has(u"+-\u00B7/\\")) return Rule::MixDivision;
  if (has(u"/") && has(u"+-\u00B7:\\")) return Rule::MixPower;
  return std::nullopt;
}

std::optional<BrokenRule> CheckLayerRules(std::u16string_view equation) {
  if (const std::optional<OuterPair> pair = FindDoubleParentheses(equation)) {
    return BrokenRule{Rule::DoubleParentheses, static_cast<std::size_t>(pair->Open - 1),
                      static_cast<std::size_t>(pair->Close)};
  }
  const std::size_t equalsAt = equation.find(u'=');
  const std::u16string_view left = equation.substr(0, equalsAt);
  const std::u16string_view right = equalsAt == npos ? std::u16string_view{} : equation.substr(equalsAt + 1);
  const std::size_t rightOffset = equalsAt == npos ? equation.size() : equalsAt + 1;
  const bool xLeft = left.find(u'x') != npos;
  if (auto broken = xLeft ? CheckSideLayers(left, 0) : CheckSideLayers(right, rightOffset)) return broken;
  return xLeft ? CheckSideLayers(right, rightOffset) : CheckSideLayers(left, 0);
}

}  // namespace sorn
