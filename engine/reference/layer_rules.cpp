// The layer check done literally: the parenthesis map as a keyed store, the groups taken from it one at a time.
#include <vector>

#include "chars.h"
#include "keyed_store.h"
#include "reference.h"

namespace sorn::reference {

namespace {

constexpr std::size_t npos = std::u16string_view::npos;

// The mixing rules of one side: its wrapped side's groups, deepest first, left to right within a depth.
std::optional<Rule> CheckSideLayers(std::u16string_view side) {
  // The side is wrapped in one more pair so that the side itself becomes a group of its own and is
  // checked after all groups nested in it.
  std::u16string wrapped = u"(";
  wrapped += side;
  wrapped += u')';
  std::u16string map = MapParentheses(ParenChars, wrapped);
  // Each pass of the inner loop takes the group of the first remaining depth record for `depth`
  // and then drops its pair from the map. The loop moves on to the next lower depth once no such
  // record is left, and the first broken rule ends the whole check.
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
  // Counting the parentheses first lets a text without any return at once, and the count is capped
  // at the map's record count so that no record past the end is read.
  long long n = 0;
  for (const char16_t c : text) n += IsIn(ParenChars, c) ? 1 : 0;
  if (n == 0) return std::nullopt;
  const std::vector<ParenthesisRecord> records = ReadParenthesisMap(MapParentheses(ParenChars, text));
  if (static_cast<long long>(records.size()) < n) n = static_cast<long long>(records.size());
  const auto depth = [&](long long p) { return records[static_cast<std::size_t>(p - 1)].Depth; };
  const auto pos = [&](long long p) { return records[static_cast<std::size_t>(p - 1)].Position; };
  const auto ch = [&](long long p) { return At(text, pos(p)); };
  const std::size_t equalsAt = text.find(u'=');
  // The 1-based position of "=", or 0 without one; the check below accepts only pairs lying wholly
  // on one side of it, and with 0 it accepts every pair.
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
      // Every parenthesis strictly between i+1 and j must be deeper than i+1.
      for (long long p = i + 2; p <= j - 1 && deeper; ++p) deeper = depth(p) > depth(i + 1);
      if (!deeper) continue;
      long long balance = 0;
      for (long long p = i + 1; p <= j; ++p) balance += ch(p) == u'(' ? 1 : -1;
      if (balance != 0) continue;
      // Example "((a))": parentheses 1 to 4 sit at positions 1, 2, 4 and 5. With i = 1 and j = 3,
      // length is 2 and the balance is 0, so the result is {1, 5}.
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
      // The span is replaced by as many "#" as it has characters, so the positions held in the map
      // stay valid for the groups still to be masked.
      layer.replace(static_cast<std::size_t>(start - 1), length, length, u'#');
      map = DropParenthesisPair(map, depth);
    }
  }
  return layer;
}

std::u16string LayerOperations(std::u16string_view layerText) {
  std::u16string text(layerText);
  // A sign at 1-based position 2, directly after the group's opening "(", is removed before the
  // scan.
  if (IsSign(At(text, 2))) text.erase(1, 1);
  // A sign directly after an operation or "=" is an ejom; the scan goes on after it.
  for (long long i = 1; i <= static_cast<long long>(text.size()) - 1; ++i) {
    // At(text, i) is 1-based, so erasing 0-based index i removes the sign that follows the
    // operation.
    if (IsIn(OperationEqualsChars, At(text, i)) && IsSign(At(text, i + 1))) text.erase(static_cast<std::size_t>(i), 1);
  }
  std::u16string operations;
  // The first and last characters, the group's own parentheses, are left out.
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    if (IsIn(OperationChars, text[i])) operations += text[i];
  }
  return operations;
}

std::optional<Rule> CheckLayerRules(std::u16string_view equation) {
  // The double-parentheses rule is checked on the whole equation before either side.
  if (FindDoubleParentheses(equation)) return Rule::DoubleParentheses;
  const std::size_t equalsAt = equation.find(u'=');
  const std::u16string_view left = equation.substr(0, equalsAt);
  const std::u16string_view right = equalsAt == npos ? std::u16string_view{} : equation.substr(equalsAt + 1);
  const bool xLeft = left.find(u'x') != npos;
  // The left side goes first only when it holds an "x"; otherwise the right side goes first.
  // Without "=", the right side is empty.
  for (const std::u16string_view side : {xLeft ? left : right, xLeft ? right : left}) {
    if (auto broken = CheckSideLayers(side)) return broken;
  }
  return std::nullopt;
}

}  // namespace sorn::reference
