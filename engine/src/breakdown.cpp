#include "breakdown.h"

#include <array>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include "chars.h"
#include "edit_text.h"
#include "keyed_store.h"
#include "paren_match.h"
#include "text_lists.h"

namespace sorn {

namespace {

constexpr std::size_t npos = std::u16string_view::npos;

std::size_t CountOf(std::u16string_view text, char16_t c) {
  std::size_t count = 0;
  for (const char16_t t : text) count += t == c ? 1 : 0;
  return count;
}

void AppendSigned(std::u16string& list, char16_t sign, std::u16string_view group) {
  if (sign != 0) list += sign;
  list += group;
}

std::u16string Signed(char16_t sign, std::u16string_view group) {
  std::u16string item;
  AppendSigned(item, sign, group);
  return item;
}

bool IsNumberChar(char16_t c) { return NumberCharIndex(c) != npos; }

// Character classes for counting runs of several sets in one pass: bit k of a character's entry says whether it
// belongs to set k. A set given as the complement of a text (for CountGaps) holds every character outside it.
struct ClassSet {
  std::u16string_view Chars;
  bool Complement = false;
};

template <std::size_t N>
struct ClassTable {
  std::array<std::uint16_t, 256> Low{};  // the characters below U+0100
  std::uint16_t High = 0;                // every other character: no set holds one, so only the complements
};

template <std::size_t N>
constexpr ClassTable<N> MakeClassTable(const std::array<ClassSet, N>& sets) {
  ClassTable<N> table;
  for (std::size_t k = 0; k < N; ++k) {
    const auto bit = static_cast<std::uint16_t>(1U << k);
    for (std::size_t c = 0; c < 256; ++c) {
      const bool inSet = sets[k].Chars.find(static_cast<char16_t>(c)) != std::u16string_view::npos;
      if (inSet != sets[k].Complement) table.Low[c] |= bit;
    }
    if (sets[k].Complement) table.High |= bit;
  }
  return table;
}

// CountRuns (or CountGaps, for a complement) of every set of the table, in one pass over the text.
template <std::size_t N>
std::array<std::size_t, N> CountRunsOfEach(const ClassTable<N>& table, std::u16string_view text) {
  std::array<std::size_t, N> counts{};
  unsigned previous = 0;
  for (const char16_t c : text) {
    const unsigned mask = c < 256 ? table.Low[c] : table.High;
    for (unsigned starts = mask & ~previous; starts != 0; starts &= starts - 1) ++counts[std::countr_zero(starts)];
    previous = mask;
  }
  return counts;
}


// The run counts of the table as CountRuns and CountGaps give them one set at a time: the reference.
template <std::size_t N>
std::array<std::size_t, N> CountRunsOneByOne(const std::array<ClassSet, N>& sets, std::u16string_view text) {
  std::array<std::size_t, N> counts{};
  for (std::size_t k = 0; k < N; ++k) {
    counts[k] = sets[k].Complement ? CountGaps(sets[k].Chars, text) : CountRuns(sets[k].Chars, text);
  }
  return counts;
}

constexpr std::array<ClassSet, 2> kSignViewSets = {{{u"+"}, {u"-"}}};
constexpr std::array<ClassSet, 7> kUnsignedSets = {
    {{OperationEqualsChars}, {u"+"}, {u"-"}, {u"\u00B7"}, {u":"}, {u"/"}, {u"\\"}}};
constexpr std::array<ClassSet, 6> kNormalFormSets = {
    {{NumberChars}, {EqualsChars}, {EqualsChars, true}, {LetterChars}, {MidLetterChars}, {EndLetterChars}}};
constexpr auto kSignViewClasses = MakeClassTable(kSignViewSets);
constexpr auto kUnsignedClasses = MakeClassTable(kUnsignedSets);
constexpr auto kNormalFormClasses = MakeClassTable(kNormalFormSets);

// The counts and the lists, from the normal form and the texts derived from it. `reference` counts the runs one
// set at a time with CountRuns, as breakdown, step 3 in docs/design.md lists them.
Breakdown Assemble(std::u16string_view normalForm, std::u16string_view unsignedForm, std::u16string_view signView,
                   std::u16string parentesList, std::u16string ekestList, std::size_t lag, bool reference) {
  Breakdown b;
  const auto signs = reference ? CountRunsOneByOne(kSignViewSets, signView) : CountRunsOfEach(kSignViewClasses, signView);
  const auto operations = reference ? CountRunsOneByOne(kUnsignedSets, unsignedForm)
                                    : CountRunsOfEach(kUnsignedClasses, unsignedForm);
  const auto parts = reference ? CountRunsOneByOne(kNormalFormSets, normalForm)
                               : CountRunsOfEach(kNormalFormClasses, normalForm);
  b.Med = signs[0];
  b.Mot = signs[1];
  b.Ejom = b.Med + b.Mot;

  // Terms, each with its sign: the character before the "(" that encloses it.
  b.Kest = parts[0];
  b.KestList.reserve(normalForm.size() + 1);
  for (std::size_t i = 0; i < normalForm.size(); ++i) {
    if (!IsNumberChar(normalForm[i]) || (i > 0 && IsNumberChar(normalForm[i - 1]))) continue;
    std::size_t end = i;
    while (end < normalForm.size() && IsNumberChar(normalForm[end])) ++end;
    const char16_t sign = At(normalForm, static_cast<long long>(i) - 1);
    b.Medkest += sign == u'+' ? 1 : 0;
    b.Motkest += sign == u'-' ? 1 : 0;
    AppendSigned(b.KestList, sign, u"(");
    b.KestList += normalForm.substr(i, end - i);
    b.KestList += u")#";
  }

  b.Gjerningar = operations[0];
  b.Tilleggjingar = operations[1];
  b.Fratrekkjingar = operations[2];
  b.Gongingar = operations[3];
  b.Delingar = operations[4];
  b.Opphogjingar = operations[5];
  b.Nedhogjingar = operations[6];
  b.Samanlikningar = parts[1];

  b.Parentesar = CountOf(normalForm, u'(');
  for (std::size_t i = 1; i < normalForm.size(); ++i) {
    if (normalForm[i] != u'(') continue;
    b.Medparentesar += normalForm[i - 1] == u'+' ? 1 : 0;
    b.Motparentesar += normalForm[i - 1] == u'-' ? 1 : 0;
  }
  b.Lag = lag;

  b.Halvsorn = parts[2];
  const std::size_t equalsAt = normalForm.find(u'=');
  for (const char16_t sign : {At(normalForm, 1), equalsAt == npos ? u'\0' : At(normalForm, static_cast<long long>(equalsAt) + 2)}) {
    b.Medhalvsorn += sign == u'+' ? 1 : 0;
    b.Mothalvsorn += sign == u'-' ? 1 : 0;
  }

  b.EkestList = std::move(ekestList);
  ForEachHashListItem(b.EkestList, [&b](std::u16string_view item) {
    ++b.Ekest;
    b.Medekest += At(item, 1) == u'+' ? 1 : 0;
    b.Motekest += At(item, 1) == u'-' ? 1 : 0;
  });

  b.Virkarar = parts[3];
  b.Lufer = parts[4];
  b.Nufer = parts[5];
  const long long kest = static_cast<long long>(b.Kest);
  const long long gjerningar = static_cast<long long>(b.Gjerningar);
  const long long virkarar = static_cast<long long>(b.Virkarar);
  b.Sufer = kest + gjerningar - virkarar;
  b.Vararar = b.Sufer + static_cast<long long>(b.Nufer);
  b.Kufer = b.Nufer;

  b.GjerningList = SplitRuns(OperationEqualsChars, unsignedForm);
  b.HalvsornList = SplitGaps(EqualsChars, normalForm);
  b.ParentesList = std::move(parentesList);
  return b;
}

}  // namespace

// Breakdown, step 1 in docs/design.md (the unsigned form), with the deletions in a gap buffer. Of the seven
// characters of step 1.2 only "+" and "-" can be deleted (the character must be a sign); once a round of steps
// 1.3.1 and 1.3.2 deletes nothing, so do the rounds left.
std::u16string MakeUnsignedForm(std::u16string_view normalForm) {
  EditText text(normalForm);
  long long i = 0;
  do {
    ++i;
    for (const char16_t c : {u'+', u'-'}) {
      if (i >= 2 && text.At(i) == c && IsOperationOrEquals(text.At(i - 1))) {
        text.DeleteAt(i);
        ++i;
      }
    }
    for (std::size_t round = 0; round < NumberChars.size(); ++round) {
      bool deleted = false;
      if (i >= 3 && text.At(i) == u'(' && IsSign(text.At(i - 1)) && text.At(i - 2) == u'(') {
        text.DeleteAt(i - 1);
        ++i;
        deleted = true;
      }
      if (!text.Empty() && IsSign(text.At(1))) {
        text.DeleteAt(1);
        ++i;
        deleted = true;
      }
      if (!deleted) break;
    }
  } while (i < text.Length());
  return std::move(text).Text();
}

std::u16string MakeSignView(std::u16string_view normalForm) {
  EditText text(normalForm);
  const long long n = static_cast<long long>(normalForm.size()) - 1;
  for (long long i = 1; i <= n; ++i) {
    if (IsOperation(text.At(i)) && IsSign(text.At(i + 1))) text.DeleteAt(i);
  }
  return std::move(text).Text();
}

namespace {

// The walks of breakdown, steps 7 and 8 in docs/design.md, over the match table of a properly nested normal
// form, its groups in `order`.
std::u16string ParentesListOf(std::u16string_view normalForm, const std::vector<Paren>& parens,
                              const std::vector<std::size_t>& order) {
  std::size_t size = 0;
  for (const std::size_t g : order) size += parens[parens[g].Partner].Pos - parens[g].Pos + 3;
  std::u16string list;
  list.reserve(size);
  for (const std::size_t g : order) {
    const std::size_t open = parens[g].Pos;
    const std::size_t close = parens[parens[g].Partner].Pos;
    AppendSigned(list, At(normalForm, static_cast<long long>(open)), normalForm.substr(open, close - open + 1));
    list += u'#';
  }
  return list;
}

std::u16string EkestListOf(std::u16string_view normalForm, const std::vector<Paren>& parens,
                           const std::vector<std::size_t>& order) {
  std::u16string list;
  const auto text = [&](std::size_t g) {
    const std::size_t open = parens[g].Pos;
    return normalForm.substr(open, parens[parens[g].Partner].Pos - open + 1);
  };
  const auto signOf = [&](std::size_t g) { return At(normalForm, static_cast<long long>(parens[g].Pos)); };
  for (const std::size_t g : order) {
    // The children of G: its directly nested groups, each followed inside G by an operation, "=" or G's ")".
    bool multiplicative = false;
    bool additive = false;
    const std::size_t end = parens[g].Partner;
    for (std::size_t h = g + 1; h < end; h = parens[h].Partner + 1) {
      const char16_t after = normalForm[parens[parens[h].Partner].Pos + 1];
      if (!IsIn(OperationEqualsChars, after)) continue;
      if (IsSign(after)) {
        additive = true;
      } else if (after != u'=') {
        multiplicative = true;
      }
    }
    const bool side = parens[g].Depth == 1;
    if (side && multiplicative) {
      AppendSigned(list, signOf(g), text(g));
      list += u'#';
    } else if (additive) {
      for (std::size_t h = g + 1; h < end; h = parens[h].Partner + 1) {
        AppendSigned(list, signOf(h), text(h));
        list += u'#';
      }
    } else if (side) {
      AppendSigned(list, signOf(g), text(g));
      list += u'#';
    }
  }
  return list;
}

}  // namespace

std::u16string MakeParentesList(std::u16string_view normalForm) {
  const std::vector<Paren> parens = MatchParentheses(normalForm);
  if (!ProperlyNested(parens)) return literal::MakeParentesList(normalForm);
  return ParentesListOf(normalForm, parens, GroupsDeepestFirst(parens));
}

std::u16string MakeEkestList(std::u16string_view normalForm) {
  const std::vector<Paren> parens = MatchParentheses(normalForm);
  if (!ProperlyNested(parens)) return literal::MakeEkestList(normalForm);
  return EkestListOf(normalForm, parens, GroupsDeepestFirst(parens));
}

Breakdown BreakDown(std::u16string_view normalForm) {
  const std::vector<Paren> parens = MatchParentheses(normalForm);
  if (!ProperlyNested(parens)) return literal::BreakDown(normalForm);
  const std::vector<std::size_t> order = GroupsDeepestFirst(parens);
  return Assemble(normalForm, MakeUnsignedForm(normalForm), MakeSignView(normalForm),
                  ParentesListOf(normalForm, parens, order), EkestListOf(normalForm, parens, order),
                  static_cast<std::size_t>(GreatestOpeningDepth(parens)), false);
}

namespace literal {

namespace {

// The signed groups at depth `depth` of `text`, left to right: the character before each group's
// "(" followed by the group. `map` is the parenthesis map of `text`, reduced by the walk.
template <typename Visit>
void WalkDepth(std::u16string_view text, std::u16string& map, std::u16string_view depth, Visit visit) {
  while (HoldsDepth(map, depth)) {
    const long long start = ParenthesisSpanStart(map, depth);
    const std::u16string group = ParenthesisSpan(text, map, depth);
    map = DropParenthesisPair(map, depth);
    visit(At(text, start - 1), group, start);
  }
}

// The items that group G at depth d contributes to EkestList, each followed by "#".
std::u16string EkestItems(char16_t sign, std::u16string_view group, long long d) {
  std::u16string children;  // each child with its sign, followed by "#"
  bool multiplicative = false;
  bool additive = false;
  std::u16string map = MapParentheses(ParenChars, group);
  WalkDepth(group, map, u"2", [&](char16_t childSign, const std::u16string& child, long long start) {
    children += Signed(childSign, child);
    children += u'#';
    const char16_t after = At(group, start + static_cast<long long>(child.size()));
    if (!IsIn(OperationEqualsChars, after)) return;
    if (IsSign(after)) {
      additive = true;
    } else if (after != u'=') {
      multiplicative = true;
    }
  });
  if (d == 1 && multiplicative) return Signed(sign, group) + u'#';
  if (additive) return children;
  if (d == 1) return Signed(sign, group) + u'#';
  return {};
}

}  // namespace

std::u16string MakeUnsignedForm(std::u16string_view normalForm) {
  std::u16string text(normalForm);
  long long i = 0;
  const auto erase = [&](long long position) { text.erase(static_cast<std::size_t>(position - 1), 1); };
  // Until i reaches the length; a run whose i passes the length stops as well.
  do {
    ++i;
    for (const char16_t c : OperationEqualsChars) {
      if (i >= 2 && At(text, i) == c && IsIn(OperationEqualsChars, At(text, i - 1)) && IsSign(At(text, i))) {
        erase(i);
        ++i;
      }
    }
    for (std::size_t k = 0; k < NumberChars.size(); ++k) {
      if (i >= 3 && At(text, i) == u'(' && IsSign(At(text, i - 1)) && At(text, i - 2) == u'(') {
        erase(i - 1);
        ++i;
      }
      if (!text.empty() && IsSign(text[0])) {
        erase(1);
        ++i;
      }
    }
  } while (i < static_cast<long long>(text.size()));
  return text;
}

std::u16string MakeSignView(std::u16string_view normalForm) {
  std::u16string text(normalForm);
  const long long n = static_cast<long long>(normalForm.size()) - 1;
  for (long long i = 1; i <= n; ++i) {
    if (IsIn(OperationChars, At(text, i)) && IsSign(At(text, i + 1))) text.erase(static_cast<std::size_t>(i - 1), 1);
  }
  return text;
}

std::u16string MakeParentesList(std::u16string_view normalForm) {
  std::u16string list;
  std::u16string map = MapParentheses(ParenChars, normalForm);
  for (long long d = TextToInteger(MaxDepth(ParenChars, normalForm)); d >= 1; --d) {
    WalkDepth(normalForm, map, IntegerToText(d), [&](char16_t sign, const std::u16string& group, long long) {
      list += Signed(sign, group);
      list += u'#';
    });
  }
  return list;
}

std::u16string MakeEkestList(std::u16string_view normalForm) {
  std::u16string list;
  for (long long d = TextToInteger(MaxDepth(ParenChars, normalForm)); d >= 1; --d) {
    std::u16string map = MapParentheses(ParenChars, normalForm);
    WalkDepth(normalForm, map, IntegerToText(d), [&](char16_t sign, const std::u16string& group, long long) {
      list += EkestItems(sign, group, d);
    });
  }
  return list;
}

Breakdown BreakDown(std::u16string_view normalForm) {
  return Assemble(normalForm, literal::MakeUnsignedForm(normalForm), literal::MakeSignView(normalForm),
                  literal::MakeParentesList(normalForm), literal::MakeEkestList(normalForm),
                  static_cast<std::size_t>(TextToInteger(MaxDepth(ParenChars, normalForm))), true);
}

}  // namespace literal

}  // namespace sorn
