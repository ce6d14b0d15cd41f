// The report done literally: one character deleted at a time from a plain text, and the three simplification
// passes one after the other over the whole top part.
#include <vector>

#include "chars.h"
#include "reference.h"
#include "report.h"

namespace sorn::reference {

namespace {

// Deletes the character at 1-based position i.
void DeleteAt(std::u16string& text, long long i) { text.erase(static_cast<std::size_t>(i - 1), 1); }

long long Length(const std::u16string& text) { return static_cast<long long>(text.size()); }

// 1-based position of the first c in text, 0 when there is none.
long long PositionOf(const std::u16string& text, char16_t c) {
  const std::size_t found = text.find(c);
  return found == std::u16string::npos ? 0 : static_cast<long long>(found) + 1;
}

bool IsEquationLine(std::u16string_view line) {
  return line.size() > 1 && (line[0] == u'+' || line[0] == u'-' || line[0] == u'(');
}

// Pass 1 on one line: a line that ends in "=" is simplified as if its right side were +(0), whose "0" is then cut off.
std::u16string SimplifyEquationLine(const std::u16string& line) {
  const bool closedWithZero = line.back() == u'=';
  std::u16string text = closedWithZero ? line + u"+(0)" : line;
  text = StripParentheses(DropOptionalSigns(text));
  if (closedWithZero && !text.empty()) text.pop_back();
  return text;
}

}  // namespace

std::u16string DropOptionalSigns(std::u16string_view input) {
  std::u16string text(input);
  if (At(text, 3) == u'+') DeleteAt(text, 3);
  if (At(text, 2) == u'+') DeleteAt(text, 2);
  if (At(text, 1) == u'+') DeleteAt(text, 1);

  long long i = 0;
  do {
    ++i;
    for (std::size_t n = 0; n < NumberChars.size(); ++n) {
      for (int twice = 0; twice < 2; ++twice) {
        if (At(text, i - 3) == u'(' && At(text, i - 2) == u'+' && IsSign(At(text, i - 1)) && At(text, i) == u'(') {
          DeleteAt(text, i - 2);
          --i;
        }
      }
      if (At(text, i - 2) == u'(' && At(text, i - 1) == u'+' && At(text, i) == u'(') {
        DeleteAt(text, i - 1);
        --i;
      }
    }
    if (i >= 3 && At(text, i) == u'+' && IsIn(OperationEqualsChars, At(text, i - 2))) {
      DeleteAt(text, i);
      --i;
    }
    if (i >= 2 && At(text, i) == u'+' && IsIn(OperationEqualsChars, At(text, i - 1))) {
      DeleteAt(text, i);
      --i;
    }
  } while (i < Length(text));
  return text;
}

std::u16string StripParentheses(std::u16string_view input) {
  std::u16string text(input);
  if (!text.empty()) {
    // e and f are looked up afresh before each step.
    long long e = PositionOf(text, u'=');
    long long f = PositionOf(text, u'(');
    if (e > 0 && At(text, e - 1) == u')' && At(text, f - 1) != u'-') DeleteAt(text, e - 1);

    e = PositionOf(text, u'=');
    f = PositionOf(text, u'(');
    if (f > 0 && At(text, f - 1) != u'-') DeleteAt(text, f);

    e = PositionOf(text, u'=');
    if (!text.empty() && text.back() == u')' && At(text, e + 1) == u'(') text.pop_back();

    e = PositionOf(text, u'=');
    if (e > 0 && At(text, e + 1) == u'(') DeleteAt(text, e + 1);
  }

  long long i = 0;
  do {
    ++i;
    for (char16_t c : NumberChars) {
      if (!text.empty() && At(text, i) == c && At(text, i - 1) == u'(') DeleteAt(text, i - 1);
    }
  } while (i < Length(text));

  i = 0;
  do {
    ++i;
    if (!text.empty()) {
      for (char16_t c : NumberChars) {
        if (At(text, i) == c && At(text, i + 1) == u')') {
          DeleteAt(text, i + 1);
          ++i;
        }
      }
    }
  } while (i < Length(text));
  return text;
}

std::vector<std::u16string> SimplifyTopPart(std::vector<std::u16string> top) {
  // Pass 1: each equation line into ordinary notation.
  for (std::u16string& line : top) {
    if (IsEquationLine(line)) line = SimplifyEquationLine(line);
  }

  // Pass 2: of a run of equal neighbours only the first stays.
  std::vector<std::u16string> unrepeated;
  for (std::u16string& line : top) {
    if (unrepeated.empty() || unrepeated.back() != line) unrepeated.push_back(std::move(line));
  }

  // Pass 3: the line that moves up after a deletion is not compared with its new successor.
  top.clear();
  for (std::size_t k = 0; k < unrepeated.size();) {
    const std::u16string_view line = unrepeated[k];
    if (k + 1 < unrepeated.size() && line.size() > 1 && unrepeated[k + 1] == line.substr(0, line.size() - 1)) {
      top.push_back(std::move(unrepeated[k + 1]));
      k += 2;
    } else {
      top.push_back(std::move(unrepeated[k]));
      k += 1;
    }
  }
  return top;
}

std::vector<std::u16string> AssembleReport(std::u16string_view normalForm, Breakdown breakdown,
                                           std::u16string_view skapingList, const Forming& forming,
                                           std::u16string_view rekningList, const Calculation& calculation,
                                           bool showOptionalSigns) {
  std::vector<std::u16string> top;
  top.emplace_back(u"Sorn:");
  top.emplace_back(normalForm);
  top.emplace_back();
  top.emplace_back(u"Skaping:");
  for (const std::u16string_view item : HashListItems(skapingList)) top.emplace_back(item);
  top.emplace_back();
  top.emplace_back(u"Rekning:");
  for (const std::u16string_view item : HashListItems(rekningList)) top.emplace_back(item);
  top.emplace_back();
  top.emplace_back(u"Utfall:");
  top.push_back(calculation.UtfallText);
  if (!showOptionalSigns) top = SimplifyTopPart(std::move(top));
  AppendBreakdownPart(top, std::move(breakdown), forming.Skapingar, calculation.Rekningar);
  return top;
}

}  // namespace sorn::reference
