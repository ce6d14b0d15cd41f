// The reference routines (Reference routines in docs/design.md): every stage done the slow and obvious way its steps
// in docs/design.md read, for the tests, fuzzers and benchmarks to compare the engine's stages with. The library
// sorn_reference holds them; the programs never link it. Each routine takes the same texts and gives the same
// results as the engine's routine of the same name in namespace sorn.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "arithmetic.h"
#include "breakdown.h"
#include "calculation.h"
#include "forming.h"
#include "layer_rules.h"
#include "messages.h"
#include "sorn/solve.h"
#include "text_lists.h"

namespace sorn::reference {

// ---- HashList texts: each item followed by "#"; the empty list is the empty text ----

// HashList of the maximal runs of characters of `set`, in text order, and their number.
std::u16string SplitRuns(std::u16string_view set, std::u16string_view text);
std::size_t CountRuns(std::u16string_view set, std::u16string_view text);
// HashList of the maximal runs of characters outside `set`, in text order, and their number.
std::u16string SplitGaps(std::u16string_view set, std::u16string_view text);
std::size_t CountGaps(std::u16string_view set, std::u16string_view text);

// The items of a HashList, without their "#".
std::vector<std::u16string_view> HashListItems(std::u16string_view list);

// Builds the HashList text of the items a stage hands to it.
class HashListSink final : public ItemSink {
 public:
  using ItemSink::Add;
  void Add(std::u16string_view item, std::u16string_view tail) override {
    list_ += item;
    list_ += tail;
    list_ += u'#';
  }
  const std::u16string& List() const { return list_; }

 private:
  std::u16string list_;
};

// ---- Layer check: the text-encoded parenthesis map, one deletion at a time ----

std::optional<Rule> CheckLayerRules(std::u16string_view equation);
// Takes any text, nested or not.
std::optional<OuterPair> FindDoubleParentheses(std::u16string_view text);
// The layer text of a group: every group nested in it masked by as many "#" as it has characters.
std::u16string LayerText(std::u16string_view group);
std::u16string LayerOperations(std::u16string_view layerText);

// ---- Normal form: the four steps one after the other, the scan restarted after every deletion ----

// A=B becomes (A)=(B).
std::u16string EncloseSides(std::u16string_view text);
// Every maximal run of NumberChars enclosed in "(" and ")".
std::u16string EncloseTerms(std::u16string_view text);
// Takes any text, nested or not.
std::u16string RemoveRedundantPairs(std::u16string_view text);
std::u16string MakeNormalForm(std::u16string_view equation);

// ---- Breakdown: one deletion at a time, the walks over the parenthesis map, the runs counted one set at a time --

std::u16string MakeUnsignedForm(std::u16string_view normalForm);
std::u16string MakeSignView(std::u16string_view normalForm);
// Every group with its sign, deepest first, left to right within a depth: a HashList. Takes any text.
std::u16string MakeParentesList(std::u16string_view normalForm);
// The ekest parts of every group, in the same order of groups: a HashList. Takes any text.
std::u16string MakeEkestList(std::u16string_view normalForm);
// Takes any text.
Breakdown BreakDown(std::u16string_view normalForm);

// ---- Forming and calculation ----

// The forming steps with step 5 a search of the whole list text and the reference calculation in step 3. The
// items go to `items` once the last one is written.
Forming FormSteps(std::u16string_view normalForm, ItemSink& items);
// The calculation steps with the operand group read again for every line and every number through the general
// conversions. The items go to `items` once the last one is written.
Calculation CalculateSteps(std::u16string_view finalEquation, ItemSink& items);
// One operation with every number read and written by the general conversions.
OperationResult Operate(char16_t operation, std::u16string_view first, std::u16string_view second);

// ---- Report: one deletion at a time from a plain text, the passes one after the other ----

std::u16string DropOptionalSigns(std::u16string_view text);
std::u16string StripParentheses(std::u16string_view text);
// The three simplification passes over the top part of a report ("Sorn:" through the result line): each equation
// line into ordinary notation, then equal neighbours, then a line followed by itself less its last character.
std::vector<std::u16string> SimplifyTopPart(std::vector<std::u16string> top);
// The report lines in their fixed order from the stages' results and their lists as HashLists; the top part is
// simplified unless showOptionalSigns is set.
std::vector<std::u16string> AssembleReport(std::u16string_view normalForm, Breakdown breakdown,
                                           std::u16string_view skapingList, const Forming& forming,
                                           std::u16string_view rekningList, const Calculation& calculation,
                                           bool showOptionalSigns);

// ---- The whole run ----

// Every stage in turn on whole texts, with the routines above. Far slower than sorn::Solve; the report-size limit
// of the request is not applied.
SolveOutcome Solve(const SolveRequest& request);

}  // namespace sorn::reference
