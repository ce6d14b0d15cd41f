// The breakdown ("Oppløysing"): counts of the parts of the normal form and five lists of them.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "chars.h"

namespace sorn {

struct Breakdown {
  std::size_t Ejom = 0, Med = 0, Mot = 0;
  std::size_t Kest = 0, Medkest = 0, Motkest = 0;
  std::size_t Gjerningar = 0, Tilleggjingar = 0, Fratrekkjingar = 0, Gongingar = 0, Delingar = 0, Opphogjingar = 0,
              Nedhogjingar = 0, Samanlikningar = 0;
  std::size_t Parentesar = 0, Medparentesar = 0, Motparentesar = 0, Lag = 0;
  std::size_t Halvsorn = 0, Medhalvsorn = 0, Mothalvsorn = 0;
  std::size_t Ekest = 0, Medekest = 0, Motekest = 0;
  std::size_t Virkarar = 0, Lufer = 0, Nufer = 0;
  long long Vararar = 0, Sufer = 0;  // sums with a subtraction
  std::size_t Kufer = 0;
  // The five lists, one report line per item.
  std::vector<std::u16string> KestList, GjerningList, ParentesList, HalvsornList, EkestList;
};

// Breakdown, step 1 in docs/design.md: the normal form without its ejom signs. Takes any text.
std::u16string MakeUnsignedForm(std::u16string_view normalForm);
// Breakdown, step 2: the normal form without the sign directly after each operation. Takes any text.
std::u16string MakeSignView(std::u16string_view normalForm);
// The breakdown of a normal form, which is properly nested.
Breakdown BreakDown(std::u16string_view normalForm);

// The character sets whose runs breakdown, step 3 counts, in the order the counts take them. A complement holds
// every character outside Chars: its runs are the gaps between the runs of Chars.
struct RunSet {
  std::u16string_view Chars;
  bool Complement = false;
};
inline constexpr std::array<RunSet, 2> SignViewSets = {{{u"+"}, {u"-"}}};
inline constexpr std::array<RunSet, 7> UnsignedFormSets = {
    {{OperationEqualsChars}, {u"+"}, {u"-"}, {u"\u00B7"}, {u":"}, {u"/"}, {u"\\"}}};
inline constexpr std::array<RunSet, 6> NormalFormSets = {
    {{NumberChars}, {EqualsChars}, {EqualsChars, true}, {LetterChars}, {MidLetterChars}, {EndLetterChars}}};

// The run counts of each set: in the sign view, the unsigned form and the normal form.
struct RunCounts {
  std::array<std::size_t, SignViewSets.size()> SignView{};
  std::array<std::size_t, UnsignedFormSets.size()> UnsignedForm{};
  std::array<std::size_t, NormalFormSets.size()> NormalForm{};
};

// The counts and lists of the breakdown from the normal form, its unsigned form, the run counts, the lists of
// groups (ParentesList) and of ekest parts (EkestList), and the number of layers.
Breakdown AssembleBreakdown(std::u16string_view normalForm, std::u16string_view unsignedForm, const RunCounts& runs,
                            std::vector<std::u16string> parentesList, std::vector<std::u16string> ekestList,
                            std::size_t lag);

}  // namespace sorn
