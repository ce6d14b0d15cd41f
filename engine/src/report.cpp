#include "report.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "chars.h"
#include "messages.h"
#include "sorn/solve.h"
#include "step_recorder.h"
#include "text_lists.h"

namespace sorn {

namespace {

constexpr std::size_t npos = std::u16string_view::npos;

// The label followed by the decimal digits of the count.
template <typename Count>
std::u16string CountLine(std::u16string_view label, Count count) {
  char16_t digits[24];
  char16_t* first = std::end(digits);
  bool negative = false;
  auto magnitude = static_cast<unsigned long long>(count);
  if constexpr (std::is_signed_v<Count>) {
    negative = count < 0;
    if (negative) magnitude = 0ULL - magnitude;
  }
  do {
    *--first = static_cast<char16_t>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) *--first = u'-';
  std::u16string line;
  line.reserve(label.size() + static_cast<std::size_t>(std::end(digits) - first));
  line += label;
  line.append(first, std::end(digits));
  return line;
}

// DropOptionalSigns as one forward pass. Every test of the routine at position i reads positions i-3 to i and
// every deletion falls on one of them, each moving i back by one; so i is always the length of the part already
// passed, which is built in `out` while the rest of the text waits unread. Every test needs "(" or "+" at i, and
// after a deletion behind i the character at i is still the one just passed. Once a round of the nineteen deletes
// nothing, so do the rounds left: they test the same characters at the same position.
void DropOptionalSignsInto(std::initializer_list<std::u16string_view> pieces, std::u16string& out) {
  std::size_t size = 0;
  for (const std::u16string_view piece : pieces) size += piece.size();
  // DropOptionalSigns, step 1 (Report in docs/design.md) touches the first three positions only: it is made on
  // the first five characters.
  char16_t head[5];
  std::size_t headSize = 0;
  for (const std::u16string_view piece : pieces) {
    for (std::size_t k = 0; k < piece.size() && headSize < 5; ++k) head[headSize++] = piece[k];
  }
  const std::size_t taken = headSize;
  for (const std::size_t position : {std::size_t{3}, std::size_t{2}, std::size_t{1}}) {
    if (position <= headSize && head[position - 1] == u'+') {
      std::copy(head + position, head + headSize, head + position - 1);
      --headSize;
    }
  }
  out.resize(size - taken + headSize);
  char16_t* o = out.data();
  std::size_t n = 0;  // i, the length of the part passed: o[n - 1] is the character at i
  const auto pass = [&](char16_t c) {
    o[n++] = c;
    if (c == u'(') {
      for (std::size_t round = 0; round < NumberChars.size(); ++round) {
        bool deleted = false;
        for (int twice = 0; twice < 2; ++twice) {
          if (n >= 4 && o[n - 3] == u'+' && o[n - 4] == u'(' && IsSign(o[n - 2])) {  // "(", "+", a sign, "("
            o[n - 3] = o[n - 2];
            o[n - 2] = o[n - 1];
            --n;
            deleted = true;
          }
        }
        if (n >= 3 && o[n - 2] == u'+' && o[n - 3] == u'(') {  // "(", "+", "("
          o[n - 2] = o[n - 1];
          --n;
          deleted = true;
        }
        if (!deleted) break;
      }
    } else if (c == u'+') {
      if (n >= 3 && IsOperationOrEquals(o[n - 3])) --n;
      if (n >= 2 && o[n - 1] == u'+' && IsOperationOrEquals(o[n - 2])) --n;
    }
  };
  for (std::size_t k = 0; k < headSize; ++k) pass(head[k]);
  std::size_t skip = taken;
  for (const std::u16string_view piece : pieces) {
    const std::size_t from = std::min(skip, piece.size());
    skip -= from;
    for (std::size_t k = from; k < piece.size(); ++k) pass(piece[k]);
  }
  out.resize(n);
}

// StripParentheses (Report in docs/design.md): step 1 on the whole text, steps 2 and 3 as forward passes.
// Step 2: after a "(" is deleted before a term character at i, the character that moves to i is not tested, but
// it stands after a term character and could not have been deleted anyway; so every term character simply drops
// a "(" directly before it.
// Step 3: after the ")" after a term character is deleted, i moves on to the character that followed the ")",
// which is tested only against the characters of NumberChars after the one matched; the position after it is
// tested in full again.
// Step 1 deletes at most four characters, each a parenthesis, so the first "=" stays the same character and so
// does the first "(" until step 1.2 deletes it; their positions follow from the deletions before them. The
// deletions are kept as indices in `text` and skipped by step 2, which builds `scratch`; step 3 builds `out`.
void StripParenthesesInto(std::u16string_view text, std::u16string& scratch, std::u16string& out) {
  std::size_t deleted[4];  // indices in text, ascending
  std::size_t deletions = 0;
  // The index in text of the character at 1-based position p of the text as step 1 has left it; npos outside.
  const auto indexOf = [&](long long p) {
    if (p < 1) return npos;
    auto k = static_cast<std::size_t>(p - 1);
    for (std::size_t d = 0; d < deletions && deleted[d] <= k; ++d) ++k;
    return k < text.size() ? k : npos;
  };
  const auto at = [&](long long p) {
    const std::size_t k = indexOf(p);
    return k == npos ? u'\0' : text[k];
  };
  const auto erase = [&](long long p) {
    const std::size_t k = indexOf(p);
    std::size_t d = deletions++;
    for (; d > 0 && deleted[d - 1] > k; --d) deleted[d] = deleted[d - 1];
    deleted[d] = k;
  };
  // The 1-based position, in the text as step 1 has left it, of text[k]; 0 for npos.
  const auto positionOf = [&](std::size_t k) -> long long {
    if (k == npos) return 0;
    std::size_t before = 0;
    for (std::size_t d = 0; d < deletions; ++d) before += deleted[d] < k ? 1U : 0U;
    return static_cast<long long>(k - before) + 1;
  };
  const std::size_t equalsAt = text.find(u'=');
  const std::size_t firstOpenAt = text.find(u'(');
  const auto length = [&] { return static_cast<long long>(text.size() - deletions); };
  if (!text.empty()) {
    long long e = positionOf(equalsAt);
    long long f = positionOf(firstOpenAt);
    if (e > 0 && at(e - 1) == u')' && at(f - 1) != u'-') erase(e - 1);

    e = positionOf(equalsAt);
    f = positionOf(firstOpenAt);
    if (f > 0 && at(f - 1) != u'-') erase(f);

    e = positionOf(equalsAt);
    if (length() > 0 && at(length()) == u')' && at(e + 1) == u'(') erase(length());

    e = positionOf(equalsAt);
    if (e > 0 && at(e + 1) == u'(') erase(e + 1);
  }

  scratch.resize(text.size());
  char16_t* s2 = scratch.data();
  std::size_t n2 = 0;
  for (std::size_t k = 0, d = 0; k < text.size(); ++k) {
    if (d < deletions && deleted[d] == k) {
      ++d;
      continue;
    }
    const char16_t c = text[k];
    if (n2 > 0 && s2[n2 - 1] == u'(' && NumberCharIndex(c) != npos) --n2;
    s2[n2++] = c;
  }

  out.resize(n2);
  char16_t* o = out.data();
  std::size_t n = 0;
  std::size_t from = 0;  // the first character of NumberChars that the character at i is tested against
  for (std::size_t j = 0; j < n2; ++j) {
    o[n++] = s2[j];
    const std::size_t k = NumberCharIndex(s2[j]);
    if (k != npos && k >= from && j + 1 < n2 && s2[j + 1] == u')') {
      ++j;
      from = k + 1;
    } else {
      from = 0;
    }
  }
  out.resize(n);
}

}  // namespace

std::u16string DropOptionalSigns(std::u16string_view input) {
  std::u16string out;
  DropOptionalSignsInto({input}, out);
  return out;
}

std::u16string StripParentheses(std::u16string_view input) {
  std::u16string scratch;
  std::u16string out;
  StripParenthesesInto(input, scratch, out);
  return out;
}

std::size_t LineBytes(std::u16string_view line) {
  std::size_t bytes = line.size() + 1;
  for (const char16_t c : line) {
    // A surrogate pair is four bytes, two for each half.
    if (c >= 0x80) bytes += c >= 0x800 && (c < 0xD800 || c > 0xDFFF) ? 2 : 1;
  }
  return bytes;
}

std::size_t ReportBytes(const std::vector<std::u16string>& lines) {
  std::size_t bytes = 0;
  for (const std::u16string& line : lines) bytes += LineBytes(line);
  return bytes;
}

void TopPart::Measure(std::u16string_view line) {
  bytes_ += LineBytes(line);
  if (bytes_ > maxBytes_) throw ReportTooLarge{maxBytes_};
}

void TopPart::Add(std::u16string_view line, std::u16string_view tail) {
  if (!simplify_) {
    std::u16string kept;
    kept.reserve(line.size() + tail.size());
    kept += line;
    kept += tail;
    Measure(kept);
    if (recorder_ != nullptr) recorder_->Kept(kept);
    lines_.push_back(std::move(kept));
    return;
  }
  // The working texts grow to the longest line once, not line by line.
  const std::size_t need = line.size() + tail.size() + 4;
  for (std::u16string& scratch : scratch_) {
    if (scratch.capacity() < need) scratch.reserve(std::max<std::size_t>(2 * need, 128));
  }
  const char16_t first = !line.empty() ? line.front() : !tail.empty() ? tail.front() : u'\0';
  const char16_t last = !tail.empty() ? tail.back() : !line.empty() ? line.back() : u'\0';
  std::u16string& text = scratch_[0];
  if (line.size() + tail.size() > 1 && (first == u'+' || first == u'-' || first == u'(')) {
    // Pass 1: a line that ends in "=" is simplified as if its right side were +(0), whose "0" is then cut off.
    const bool closedWithZero = last == u'=';
    DropOptionalSignsInto({line, tail, closedWithZero ? u"+(0)" : u""}, scratch_[1]);
    StripParenthesesInto(scratch_[1], scratch_[2], text);
    if (closedWithZero && !text.empty()) text.pop_back();
  } else {
    text.assign(line);
    text += tail;
  }
  Keep(text);
}

const std::u16string* TopPart::LastKept() const {
  if (hasWaiting_) return &waiting_;
  return lines_.empty() ? nullptr : &lines_.back();
}

void TopPart::Keep(std::u16string_view line) {
  // Pass 2: of a run of equal neighbours only the first stays.
  if (const std::u16string* last = LastKept(); last != nullptr && *last == line) {
    if (recorder_ != nullptr) recorder_->MergedIntoLast();
    return;
  }
  // Pass 3: a line followed by itself less its last character goes; the line that moves up is not compared with
  // its new successor.
  if (hasWaiting_) {
    if (waiting_.size() > 1 && line.size() + 1 == waiting_.size() && waiting_.compare(0, line.size(), line) == 0) {
      bytes_ -= LineBytes(waiting_);  // counted when it came; the shorter line takes its place
      Measure(line);
      if (recorder_ != nullptr) recorder_->ReplacedLast(line);
      lines_.emplace_back(line);
      hasWaiting_ = false;
      return;
    }
    lines_.push_back(std::move(waiting_));
  }
  // The waiting line is counted now: it stays, or is replaced by a line one character shorter.
  Measure(line);
  if (recorder_ != nullptr) recorder_->Kept(line);
  waiting_.assign(line);
  hasWaiting_ = true;
}

std::vector<std::u16string> TopPart::TakeLines() && {
  if (hasWaiting_) lines_.push_back(std::move(waiting_));
  hasWaiting_ = false;
  return std::move(lines_);
}

void BeginTopPart(TopPart& top, std::u16string_view normalForm) {
  top.Add(u"Sorn:");
  top.Add(normalForm);
  top.Add(u"");
  top.Add(u"Skaping:");
}

void BetweenTopLists(TopPart& top) {
  top.Add(u"");
  top.Add(u"Rekning:");
}

void EndTopPart(TopPart& top, std::u16string_view utfallText) {
  top.Add(u"");
  top.Add(u"Utfall:");
  top.Add(utfallText);
}

void AppendBreakdownPart(std::vector<std::u16string>& lines, Breakdown&& b, std::size_t skapingar,
                         std::size_t rekningar) {
  const auto append = [&lines](std::vector<std::u16string>& list) {
    for (std::u16string& line : list) lines.push_back(std::move(line));
    std::vector<std::u16string>().swap(list);
  };
  std::size_t items = 0;
  for (const auto* list : {&b.KestList, &b.GjerningList, &b.ParentesList, &b.HalvsornList, &b.EkestList}) {
    items += list->size();
  }
  lines.reserve(lines.size() + 48 + items);
  lines.emplace_back();
  lines.emplace_back(u"Oppl\u00F8ysing:");
  lines.push_back(CountLine(u"Mengde ejom: ", b.Ejom));
  lines.push_back(CountLine(u"Mengde `med`: ", b.Med));
  lines.push_back(CountLine(u"Mengde `mot`: ", b.Mot));
  lines.emplace_back();
  lines.push_back(CountLine(u"Mengde kest: ", b.Kest));
  lines.push_back(CountLine(u"Mengde medkest: ", b.Medkest));
  lines.push_back(CountLine(u"Mengde motkest: ", b.Motkest));
  lines.push_back(CountLine(u"Mengde gjerningar: ", b.Gjerningar));
  lines.push_back(CountLine(u"Mengde tilleggjingar: ", b.Tilleggjingar));
  lines.push_back(CountLine(u"Mengde fr\u00E5trekkjingar: ", b.Fratrekkjingar));
  lines.push_back(CountLine(u"Mengde gongingar: ", b.Gongingar));
  lines.push_back(CountLine(u"Mengde delingar: ", b.Delingar));
  lines.push_back(CountLine(u"Mengde opph\u00F8gjingar: ", b.Opphogjingar));
  lines.push_back(CountLine(u"Mengde nedh\u00F8gjingar: ", b.Nedhogjingar));
  lines.push_back(CountLine(u"Mengde samanlikningar: ", b.Samanlikningar));
  lines.push_back(CountLine(u"Mengde parentesar: ", b.Parentesar));
  lines.push_back(CountLine(u"Mengde medparentesar: ", b.Medparentesar));
  lines.push_back(CountLine(u"Mengde motparentesar: ", b.Motparentesar));
  lines.push_back(CountLine(u"Mengde lag: ", b.Lag));
  lines.push_back(CountLine(u"Mengde halvsorn: ", b.Halvsorn));
  lines.push_back(CountLine(u"Mengde medhalvsorn: ", b.Medhalvsorn));
  lines.push_back(CountLine(u"Mengde mothalvsorn: ", b.Mothalvsorn));
  lines.push_back(CountLine(u"Mengde ekest: ", b.Ekest));
  lines.push_back(CountLine(u"Mengde medekest: ", b.Medekest));
  lines.push_back(CountLine(u"Mengde motekest: ", b.Motekest));
  lines.push_back(CountLine(u"Mengde skapingar: ", skapingar));
  lines.push_back(CountLine(u"Mengde rekningar: ", rekningar));
  lines.emplace_back();
  lines.push_back(CountLine(u"Mengde virkarar: ", b.Virkarar));
  lines.push_back(CountLine(u"Mengde lufer: ", b.Lufer));
  lines.push_back(CountLine(u"Mengde nufer: ", b.Nufer));
  lines.push_back(CountLine(u"Mengde vararar: ", b.Vararar));
  lines.push_back(CountLine(u"Mengde sufer: ", b.Sufer));
  lines.push_back(CountLine(u"Mengde kufer: ", b.Kufer));
  lines.emplace_back();
  lines.emplace_back(u"Kest:");
  append(b.KestList);
  lines.emplace_back();
  lines.emplace_back(u"Gjerningar:");
  append(b.GjerningList);
  lines.emplace_back();
  lines.emplace_back(u"Parentesar:");
  append(b.ParentesList);
  lines.emplace_back();
  lines.emplace_back(u"Lag:");
  lines.emplace_back(u"Halvsorn:");
  append(b.HalvsornList);
  lines.emplace_back(u"Ekest:");
  append(b.EkestList);
}

}  // namespace sorn
