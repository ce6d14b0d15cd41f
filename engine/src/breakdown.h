// The breakdown ("Oppløysing"): counts of the parts of the normal form and five lists of them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sorn {

struct Breakdown {
  std::size_t Ejom = 0, Med = 0, Mot = 0;
  std::size_t Kest = 0, Medkest = 0, Motkest = 0;
  std::size_t Gjerningar = 0, Tilleggjingar = 0, Fratrekkjingar = 0, Gongingar = 0, Delingar = 0,
              Opphogjingar = 0, Nedhogjingar = 0, Samanlikningar = 0;
  std::size_t Parentesar = 0, Medparentesar = 0, Motparentesar = 0, Lag = 0;
  std::size_t Halvsorn = 0, Medhalvsorn = 0, Mothalvsorn = 0;
  std::size_t Ekest = 0, Medekest = 0, Motekest = 0;
  std::size_t Virkarar = 0, Lufer = 0, Nufer = 0;
  long long Vararar = 0, Sufer = 0;  // sums with a subtraction
  std::size_t Kufer = 0;
  // HashLists.
  std::u16string KestList, GjerningList, ParentesList, HalvsornList, EkestList;
};

std::u16string MakeUnsignedForm(std::u16string_view normalForm);
std::u16string MakeSignView(std::u16string_view normalForm);
// Every group with its sign, deepest first, left to right within a depth.
std::u16string MakeParentesList(std::u16string_view normalForm);
// The ekest parts of every group, in the same order of groups.
std::u16string MakeEkestList(std::u16string_view normalForm);
Breakdown BreakDown(std::u16string_view normalForm);

// The reference routines (docs/design.md, Reference routines): the steps of breakdown done literally, one
// deletion at a time, and the walks over the text-encoded parenthesis map. The reference for the ones above.
namespace literal {
std::u16string MakeUnsignedForm(std::u16string_view normalForm);
std::u16string MakeSignView(std::u16string_view normalForm);
std::u16string MakeParentesList(std::u16string_view normalForm);
std::u16string MakeEkestList(std::u16string_view normalForm);
Breakdown BreakDown(std::u16string_view normalForm);
}  // namespace literal

}  // namespace sorn
