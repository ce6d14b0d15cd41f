#include "keyed_store.h"

#include <algorithm>
#include <limits>

#include "messages.h"

namespace sorn::reference {

namespace {

constexpr char16_t Hash = u'#';
constexpr char16_t Comma = u',';
constexpr char16_t Currency = u'\u00A4';  // "¤", between a record's key and its value
constexpr std::size_t npos = std::u16string_view::npos;

// The part of `text` before the first `c`, all of it when there is none.
std::u16string_view Before(std::u16string_view text, char16_t c) { return text.substr(0, text.find(c)); }

// One record of a store: the texts of its group, its field and its value.
struct Record {
  std::u16string_view Group, Field, Value;
};

// `body` is a record without its leading "#": group "," field "¤" value.
Record ReadRecord(std::u16string_view body) {
  const std::size_t mark = body.find(Currency);
  const std::u16string_view key = body.substr(0, mark);
  const std::u16string_view value = mark == npos ? std::u16string_view{} : body.substr(mark + 1);
  const std::size_t lastComma = key.rfind(Comma);
  const std::u16string_view field = lastComma == npos ? std::u16string_view{} : key.substr(lastComma + 1);
  return {Before(key, Comma), field, value};
}

// Calls visit(record) for each record in store order. The records are read as a repeat-until
// walk from the first "#": the empty store yields one empty record, and the text after the
// last "#" is a record when the closing mark is missing.
template <typename Visit>
void ForEachRecord(std::u16string_view store, Visit visit) {
  std::size_t at = 0;  // index of the "#" that opens the current record
  do {
    const std::size_t begin = std::min(at + 1, store.size());
    const std::size_t end = std::min(store.find(Hash, begin), store.size());
    visit(ReadRecord(store.substr(begin, end - begin)));
    at = end;
  } while (at + 1 < store.size());
}

// The depth of each parenthesis of `text` in text order, by the depth rule: an opening one
// rises unless the last one passed was closing, a closing one falls unless the last was opening.
template <typename Visit>
void WalkDepths(std::u16string_view pair, std::u16string_view text, Visit visit) {
  if (pair.size() != 2) return;
  long long depth = 0;
  char16_t last = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == pair[0]) {
      if (last != pair[1]) ++depth;
    } else if (c == pair[1]) {
      if (last != pair[0]) --depth;
    } else {
      continue;
    }
    last = c;
    visit(i + 1, c == pair[0], depth);
  }
}

std::u16string RecordText(std::u16string_view group, std::u16string_view field, std::u16string_view value) {
  std::u16string record;
  record += Hash;
  record += group;
  record += Comma;
  record += field;
  record += Currency;
  record += value;
  return record;
}

}  // namespace

long long TextToInteger(std::u16string_view text) {
  const bool negative = !text.empty() && text[0] == u'-';
  const std::u16string_view digits = text.substr(negative ? 1 : 0);
  bool valid = !digits.empty();
  unsigned long long magnitude = 0;
  const unsigned long long limit =
      static_cast<unsigned long long>(std::numeric_limits<long long>::max()) + (negative ? 1 : 0);
  for (const char16_t c : digits) {
    if (c < u'0' || c > u'9' || magnitude > (limit - static_cast<unsigned long long>(c - u'0')) / 10) {
      valid = false;
      break;
    }
    magnitude = magnitude * 10 + static_cast<unsigned long long>(c - u'0');
  }
  if (!valid) {
    std::u16string message = u"'";
    message += text;
    message += u"' is not a valid integer value";
    throw Failure{message};
  }
  if (!negative) return static_cast<long long>(magnitude);
  return magnitude == 0 ? 0 : -static_cast<long long>(magnitude - 1) - 1;
}

std::u16string IntegerToText(long long value) {
  const bool negative = value < 0;
  unsigned long long magnitude =
      negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  std::u16string digits;
  do {
    digits += static_cast<char16_t>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) digits += u'-';
  std::reverse(digits.begin(), digits.end());
  return digits;
}

std::u16string FindKeyOfValue(std::u16string_view store, std::u16string_view value) {
  std::u16string probe;
  probe += Currency;
  probe += value;
  probe += Hash;
  std::u16string_view head = store.substr(0, store.find(probe));
  const std::size_t lastHash = head.rfind(Hash);
  if (lastHash != npos) head.remove_prefix(lastHash + 1);
  std::u16string key = u"[";
  key += head;
  key += u']';
  return key;
}

std::u16string ValueOfKey(std::u16string_view store, std::u16string_view key) {
  const std::u16string_view inner = key.size() >= 2 ? key.substr(1, key.size() - 2) : std::u16string_view{};
  std::u16string probe;
  probe += Hash;
  probe += inner;
  probe += Currency;
  std::u16string_view rest = store;
  const std::size_t at = store.find(probe);
  if (at != npos) rest.remove_prefix(at + probe.size());
  return std::u16string(Before(rest, Hash));
}

std::u16string KeyGroup(std::u16string_view key) {
  if (key.empty()) return {};
  return std::u16string(Before(key.substr(1), Comma));
}

std::u16string DropKeyGroup(std::u16string_view store, std::u16string_view group) {
  std::u16string result;
  result.reserve(store.size());
  long long n = 0;
  bool haveN = false;
  ForEachRecord(store, [&](const Record& record) {
    const long long g = TextToInteger(record.Group);
    if (!haveN) {
      n = TextToInteger(group);
      haveN = true;
    }
    if (g == n) return;
    result += Hash;
    if (g < n) {
      result += record.Group;
    } else {
      result += IntegerToText(g - 1);
    }
    result += Comma;
    result += record.Field;
    result += Currency;
    result += record.Value;
  });
  if (!result.empty()) result += Hash;
  return result;
}

std::u16string NextKey(std::u16string_view key) {
  const std::size_t firstComma = key.find(Comma);
  const std::size_t lastComma = key.rfind(Comma);
  // Without a "," (or without a closing character after it) the field part is empty and cannot be read.
  const bool hasField = firstComma != npos && lastComma + 1 < key.size();
  const std::u16string_view group = hasField && firstComma >= 1 ? key.substr(1, firstComma - 1) : std::u16string_view{};
  const std::u16string_view field =
      hasField ? key.substr(lastComma + 1, key.size() - 1 - (lastComma + 1)) : std::u16string_view{};
  const long long next = TextToInteger(field) + 1;
  std::u16string result = u"[";
  result += group;
  result += Comma;
  result += IntegerToText(next);
  result += u']';
  return result;
}

std::u16string MapParentheses(std::u16string_view pair, std::u16string_view text) {
  std::u16string depths;
  std::u16string positions;
  long long n = 0;
  WalkDepths(pair, text, [&](std::size_t position, bool, long long depth) {
    ++n;
    const std::u16string group = IntegerToText(n);
    depths += RecordText(group, u"1", IntegerToText(depth));
    positions += RecordText(group, u"2", IntegerToText(static_cast<long long>(position)));
  });
  if (depths.empty()) return {};
  depths += positions;
  depths += Hash;
  return depths;
}

std::u16string MaxDepth(std::u16string_view pair, std::u16string_view text) {
  long long greatest = 0;
  WalkDepths(pair, text, [&](std::size_t, bool opening, long long depth) {
    if (opening) greatest = std::max(greatest, depth);
  });
  return IntegerToText(greatest);
}

std::u16string ParenthesisSpan(std::u16string_view text, std::u16string_view map, std::u16string_view depth) {
  const std::u16string firstKey = FindKeyOfValue(map, depth);
  const std::u16string start = ValueOfKey(map, NextKey(firstKey));
  const std::u16string copy = DropKeyGroup(map, KeyGroup(firstKey));
  const std::u16string end = ValueOfKey(copy, NextKey(FindKeyOfValue(copy, depth)));
  // Dropping the closing parenthesis from the copy as well changes nothing: the copy is discarded.
  const long long a = TextToInteger(start);
  const long long b = TextToInteger(end);
  // Positions a to b, both included, clipped to the text.
  const long long first = std::max(a, 1LL);
  const long long last = std::min(b, static_cast<long long>(text.size()));
  if (first > last) return {};
  return std::u16string(text.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1)));
}

std::u16string DropParenthesisPair(std::u16string_view map, std::u16string_view depth) {
  const std::u16string once = DropKeyGroup(map, KeyGroup(FindKeyOfValue(map, depth)));
  return DropKeyGroup(once, KeyGroup(FindKeyOfValue(once, depth)));
}

bool HoldsDepth(std::u16string_view map, std::u16string_view depth) {
  std::u16string probe = u"1";
  probe += Currency;
  probe += depth;
  probe += Hash;
  return map.find(probe) != npos;
}

long long ParenthesisSpanStart(std::u16string_view map, std::u16string_view depth) {
  return TextToInteger(ValueOfKey(map, NextKey(FindKeyOfValue(map, depth))));
}

std::vector<ParenthesisRecord> ReadParenthesisMap(std::u16string_view map) {
  std::vector<ParenthesisRecord> records;
  if (map.empty()) return records;
  std::size_t count = 0;
  for (const char16_t c : map) count += c == Currency ? 1 : 0;
  records.resize(count / 2);
  ForEachRecord(map, [&](const Record& record) {
    const long long group = TextToInteger(record.Group);
    if (group < 1 || static_cast<std::size_t>(group) > records.size()) return;
    ParenthesisRecord& entry = records[static_cast<std::size_t>(group - 1)];
    if (record.Field == u"1") entry.Depth = TextToInteger(record.Value);
    if (record.Field == u"2") entry.Position = TextToInteger(record.Value);
  });
  return records;
}

}  // namespace sorn::reference
