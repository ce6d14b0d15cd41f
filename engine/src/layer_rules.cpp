#include "layer_rules.h"

#include <vector>

#include "chars.h"
#include "keyed_store.h"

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

// The mixing rule of a side without parentheses: its wrapped side is the only layer, and nothing in it is masked.
std::optional<Rule> MixingRuleOfFlatSide(std::u16string_view side) {
  LayerScan scan;
  scan.Feed(u'(');
  for (const char16_t c : side) scan.Feed(c);
  scan.Feed(u')');
  return MixingRule(scan.Operations());
}

// The mixing rules of one properly nested side: its wrapped side's groups, deepest first, left to right within a
// depth; each layer's text is scanned with its nested groups masked, a masked group counting as one "#".
std::optional<Rule> CheckSideLayers(std::u16string_view side) {
  if (side.find(u'(') == npos) return MixingRuleOfFlatSide(side);
  const std::u16string wrapped = u"(" + std::u16string(side) + u")";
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
    if (auto broken = MixingRule(scan.Operations())) return broken;
  }
  return std::nullopt;
}

bool SideIsNested(std::u16string_view side) {
  long long open = 0;
  for (const char16_t c : side) {
    if (c == u'(') ++open;
    if (c == u')' && --open < 0) return false;
  }
  return open == 0;
}

}  // namespace

std::vector<OuterPair> DoubleParenthesesOfNested(std::u16string_view text, const std::vector<Paren>& parens) {
  std::vector<OuterPair> pairs;
  ForEachDoubleParenthesis(text, parens, [&](std::size_t i, std::size_t j) {
    pairs.push_back({static_cast<long long>(parens[i].Pos) + 1, static_cast<long long>(parens[j + 1].Pos) + 1});
    return false;
  });
  return pairs;
}

std::optional<OuterPair> FindDoubleParentheses(std::u16string_view text) {
  const std::vector<Paren> parens = MatchParentheses(text);
  if (!ProperlyNested(parens)) return literal::FindDoubleParentheses(text);
  std::optional<OuterPair> found;
  ForEachDoubleParenthesis(text, parens, [&](std::size_t i, std::size_t j) {
    found = OuterPair{static_cast<long long>(parens[i].Pos) + 1, static_cast<long long>(parens[j + 1].Pos) + 1};
    return true;
  });
  return found;
}

std::u16string LayerText(std::u16string_view group) {
  const std::vector<Paren> parens = MatchParentheses(group);
  if (!ProperlyNested(parens)) return literal::LayerText(group);
  std::u16string layer(group);
  for (const Paren& p : parens) {
    if (p.Opening && p.Depth == 2) {
      const std::size_t close = parens[p.Partner].Pos;
      layer.replace(p.Pos, close - p.Pos + 1, close - p.Pos + 1, u'#');
    }
  }
  return layer;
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

std::optional<Rule> CheckLayerRules(std::u16string_view equation) {
  if (FindDoubleParentheses(equation)) return Rule::DoubleParentheses;
  const std::size_t equalsAt = equation.find(u'=');
  const std::u16string_view left = equation.substr(0, equalsAt);
  const std::u16string_view right = equalsAt == npos ? std::u16string_view{} : equation.substr(equalsAt + 1);
  if (!SideIsNested(left) || !SideIsNested(right)) return literal::CheckLayerRules(equation);
  const bool xLeft = left.find(u'x') != npos;
  for (const std::u16string_view side : {xLeft ? left : right, xLeft ? right : left}) {
    if (auto broken = CheckSideLayers(side)) return broken;
  }
  return std::nullopt;
}

namespace literal {

namespace {

// The mixing rules of one side: its wrapped side's groups, deepest first, left to right within a depth.
std::optional<Rule> CheckSideLayers(std::u16string_view side) {
  if (side.find(u'(') == npos) return MixingRuleOfFlatSide(side);
  const std::u16string wrapped = u"(" + std::u16string(side) + u")";
  std::u16string map = MapParentheses(ParenChars, wrapped);
  for (long long d = TextToInteger(MaxDepth(ParenChars, wrapped)); d >= 1; --d) {
    const std::u16string depth = IntegerToText(d);
    while (HoldsDepth(map, depth)) {
      const std::u16string group = ParenthesisSpan(wrapped, map, depth);
      map = DropParenthesisPair(map, depth);
      if (auto broken = MixingRule(LayerOperations(LayerText(group)))) return broken;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<OuterPair> FindDoubleParentheses(std::u16string_view text) {
  long long n = 0;
  for (const char16_t c : text) n += IsIn(ParenChars, c) ? 1 : 0;
  if (n == 0) return std::nullopt;
  const std::vector<ParenthesisRecord> records = ReadParenthesisMap(MapParentheses(ParenChars, text));
  if (static_cast<long long>(records.size()) < n) n = static_cast<long long>(records.size());
  const auto depth = [&](long long p) { return records[static_cast<std::size_t>(p - 1)].Depth; };
  const auto pos = [&](long long p) { return records[static_cast<std::size_t>(p - 1)].Position; };
  const auto ch = [&](long long p) { return At(text, pos(p)); };
  const std::size_t equalsAt = text.find(u'=');
  const long long equals = equalsAt == npos ? 0 : static_cast<long long>(equalsAt) + 1;

  for (long long i = 1; i <= n - 1; ++i) {
    // The conditions on i alone: two "(" with at most one character between them.
    if (ch(i) != u'(' || ch(i + 1) != u'(') continue;
    const long long openGap = pos(i + 1) - pos(i);
    if (openGap != 1 && openGap != 2) continue;
    for (long long j = i + 2; j <= n - 1; ++j) {
      if (ch(j) != u')' || ch(j + 1) != u')') continue;
      if (!(equals > pos(j) || equals < pos(i))) continue;
      if (pos(j + 1) - pos(j) != 1) continue;
      // The run of parentheses i+1 to j.
      bool deeper = true;
      for (long long p = i + 2; p <= j - 1 && deeper; ++p) deeper = depth(p) > depth(i + 1);
      if (!deeper) continue;
      long long balance = 0;
      for (long long p = i + 1; p <= j; ++p) balance += ch(p) == u'(' ? 1 : -1;
      if (balance != 0) continue;
      const long long length = j - i;
      if (length == 2 || (length > 3 && ch(i + 2) == u'(' && ch(j - 1) == u')')) return OuterPair{pos(i), pos(j + 1)};
    }
  }
  return std::nullopt;
}

std::u16string LayerText(std::u16string_view group) {
  std::u16string layer(group);
  std::u16string map = MapParentheses(ParenChars, group);
  for (long long d = TextToInteger(MaxDepth(ParenChars, group)); d >= 2; --d) {
    const std::u16string depth = IntegerToText(d);
    while (HoldsDepth(map, depth)) {
      const long long start = ParenthesisSpanStart(map, depth);
      const std::size_t length = ParenthesisSpan(group, map, depth).size();
      layer.replace(static_cast<std::size_t>(start - 1), length, length, u'#');
      map = DropParenthesisPair(map, depth);
    }
  }
  return layer;
}

std::u16string LayerOperations(std::u16string_view layerText) {
  std::u16string text(layerText);
  if (IsSign(At(text, 2))) text.erase(1, 1);
  // A sign directly after an operation or "=" is an ejom; the scan goes on after it.
  for (long long i = 1; i <= static_cast<long long>(text.size()) - 1; ++i) {
    if (IsIn(OperationEqualsChars, At(text, i)) && IsSign(At(text, i + 1))) text.erase(static_cast<std::size_t>(i), 1);
  }
  std::u16string operations;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    if (IsIn(OperationChars, text[i])) operations += text[i];
  }
  return operations;
}

std::optional<Rule> CheckLayerRules(std::u16string_view equation) {
  if (FindDoubleParentheses(equation)) return Rule::DoubleParentheses;
  const std::size_t equalsAt = equation.find(u'=');
  const std::u16string_view left = equation.substr(0, equalsAt);
  const std::u16string_view right = equalsAt == npos ? std::u16string_view{} : equation.substr(equalsAt + 1);
  const bool xLeft = left.find(u'x') != npos;
  for (const std::u16string_view side : {xLeft ? left : right, xLeft ? right : left}) {
    if (auto broken = CheckSideLayers(side)) return broken;
  }
  return std::nullopt;
}

}  // namespace literal

}  // namespace sorn
