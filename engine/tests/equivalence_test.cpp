// The engine's routines against the reference routines (engine/reference): on thousands of generated equations that
// pass the checks, on the texts each stage actually sees, on long equations of the shapes the benchmarks grow, and on
// arbitrary texts where a routine accepts any text. Any difference, down to one character, fails.
#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "arithmetic.h"
#include "breakdown.h"
#include "calculation.h"
#include "chars.h"
#include "edit_text.h"
#include "equation_generator.h"
#include "forming.h"
#include "input_rules.h"
#include "layer_rules.h"
#include "messages.h"
#include "normal_form.h"
#include "reference.h"
#include "report.h"
#include "sorn/solve.h"
#include "text_lists.h"

namespace sorn {
namespace {

using testing_support::EquationGenerator;
using testing_support::Random;

std::string Printable(std::u16string_view text) {
  std::string out;
  for (const char16_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += "\\u" + std::to_string(static_cast<unsigned>(c));
    }
  }
  return out;
}

// What a routine ends with, as one comparable text: its value, or the exception it throws.
std::u16string AsText(const std::u16string& text) { return text; }
std::u16string AsText(const std::optional<Rule>& rule) { return rule ? std::u16string(MessageOf(*rule)) : u"none"; }
std::u16string AsText(const std::optional<BrokenRule>& broken) {
  return AsText(broken ? std::optional<Rule>(broken->Code) : std::nullopt);
}
std::u16string AsText(const std::optional<OuterPair>& pair) {
  if (!pair) return u"none";
  const std::string text = std::to_string(pair->Open) + "," + std::to_string(pair->Close);
  return std::u16string(text.begin(), text.end());
}
std::u16string AsText(const Breakdown& b) {
  std::string counts;
  for (const long long n : {static_cast<long long>(b.Ejom),
                            static_cast<long long>(b.Med),
                            static_cast<long long>(b.Mot),
                            static_cast<long long>(b.Kest),
                            static_cast<long long>(b.Medkest),
                            static_cast<long long>(b.Motkest),
                            static_cast<long long>(b.Gjerningar),
                            static_cast<long long>(b.Tilleggjingar),
                            static_cast<long long>(b.Fratrekkjingar),
                            static_cast<long long>(b.Gongingar),
                            static_cast<long long>(b.Delingar),
                            static_cast<long long>(b.Opphogjingar),
                            static_cast<long long>(b.Nedhogjingar),
                            static_cast<long long>(b.Samanlikningar),
                            static_cast<long long>(b.Parentesar),
                            static_cast<long long>(b.Medparentesar),
                            static_cast<long long>(b.Motparentesar),
                            static_cast<long long>(b.Lag),
                            static_cast<long long>(b.Halvsorn),
                            static_cast<long long>(b.Medhalvsorn),
                            static_cast<long long>(b.Mothalvsorn),
                            static_cast<long long>(b.Ekest),
                            static_cast<long long>(b.Medekest),
                            static_cast<long long>(b.Motekest),
                            static_cast<long long>(b.Virkarar),
                            static_cast<long long>(b.Lufer),
                            static_cast<long long>(b.Nufer),
                            b.Vararar,
                            b.Sufer,
                            static_cast<long long>(b.Kufer)}) {
    counts += std::to_string(n) + " ";
  }
  std::u16string text(counts.begin(), counts.end());
  for (const auto* list : {&b.KestList, &b.GjerningList, &b.ParentesList, &b.HalvsornList, &b.EkestList}) {
    text += u"|";
    for (const std::u16string& item : *list) text += item + u"#";
  }
  return text;
}
// A stage's result after its list as a HashList text.
std::u16string AsText(const Forming& f, const std::u16string& list) {
  const std::string count = std::to_string(f.Skapingar);
  return list + u"|" + std::u16string(count.begin(), count.end()) + u"|" + f.FinalEquation;
}
std::u16string AsText(const SolveOutcome& o) {
  std::u16string text(1, static_cast<char16_t>(u'0' + static_cast<int>(o.Kind)));
  text += u"|" + o.Text;
  for (const std::u16string& line : o.ReportLines) text += u"\n" + line;
  return text;
}

std::u16string AsText(const OperationResult& r) { return std::u16string(1, r.Sign) + u"|" + r.Number; }
std::u16string AsText(const Calculation& c, const std::u16string& list) {
  const std::string count = std::to_string(c.Rekningar);
  return list + u"|" + std::u16string(count.begin(), count.end()) + u"|" + c.UtfallText;
}
std::u16string AsText(const std::vector<std::u16string>& lines) {
  std::u16string text;
  for (const std::u16string& line : lines) text += line + u"\n";
  return text;
}

// The forming and calculation stages with the items they hand over collected into a list text.
std::u16string Formed(std::u16string_view normalForm) {
  reference::HashListSink items;
  const Forming forming = sorn::FormSteps(normalForm, items);
  return AsText(forming, items.List());
}
std::u16string ReferenceFormed(std::u16string_view normalForm) {
  reference::HashListSink items;
  const Forming forming = reference::FormSteps(normalForm, items);
  return AsText(forming, items.List());
}
std::u16string Calculated(std::u16string_view finalEquation) {
  reference::HashListSink items;
  const Calculation calculation = sorn::CalculateSteps(finalEquation, items);
  return AsText(calculation, items.List());
}
std::u16string ReferenceCalculated(std::u16string_view finalEquation) {
  reference::HashListSink items;
  const Calculation calculation = reference::CalculateSteps(finalEquation, items);
  return AsText(calculation, items.List());
}

template <typename F>
std::u16string Ended(F&& routine) {
  try {
    return u"value " + AsText(routine());
  } catch (const Refusal& refusal) {
    return u"refusal " + std::u16string(refusal.Message());
  } catch (const Failure& failure) {
    return u"failure " + failure.Text;
  }
}

// Compares the two routines on one input; prints the input on a difference.
#define EXPECT_SAME(input, fast, reference)                                                      \
  EXPECT_EQ(Printable(Ended([&] { return fast; })), Printable(Ended([&] { return reference; }))) \
      << "input: " << Printable(input)

// Equations from the generator at every nesting depth, as typed; most pass the checks.
const std::vector<std::u16string>& GeneratedEquations() {
  static const std::vector<std::u16string> equations = [] {
    std::vector<std::u16string> all;
    for (int depth = 1; depth <= 5; ++depth) {
      EquationGenerator generator(0x5EED0000u + static_cast<unsigned>(depth));
      for (int k = 0; k < 700; ++k) all.push_back(generator.Next(depth, depth >= 4 ? 3 : 5));
    }
    return all;
  }();
  return equations;
}

bool PassesInputChecks(std::u16string_view equation) {
  return !CheckWholeEquation(equation) && !CheckSideRules(equation);
}

// The equations of the shapes the benchmarks grow, at a size the reference routines still manage quickly.
std::vector<std::u16string> LongEquations() {
  const auto repeat = [](std::u16string_view piece, int n) {
    std::u16string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
  };
  std::u16string nested = u"x";
  for (int i = 0; i < 24; ++i) nested = u"(" + nested + (i % 2 == 0 ? u"+1)" : u"\u00B72)");
  std::u16string roots = u"x";
  for (int i = 0; i < 6; ++i) roots = u"(" + roots + (i % 2 == 0 ? u"\\2)" : u"-1)");
  return {u"x=1" + repeat(u"+1", 39),
          u"x" + repeat(u"-1", 40) + u"=1",
          u"x" + repeat(u"\u00B72", 40) + u"=8",
          nested + u"=5",
          u"x=(2\u00B73)" + repeat(u"+(2\u00B73)", 30),
          u"x=" + std::u16string(300, u'7'),
          roots + u"=7",
          u"-(" + nested + u")=-5",
          u"x:2:3:4:5=" + repeat(u"1+", 20) + u"1",
          u"5=-(-(x-1)" + repeat(u"+(-2\u00B7-3)", 12) + u")"};
}

TEST(Equivalence, SolveGivesTheReferenceOutcomeOnGeneratedEquations) {
  std::size_t reported = 0;
  std::size_t refusedLater = 0;  // refused or failed after the input checks
  for (const std::u16string& equation : GeneratedEquations()) {
    for (const bool show : {false, true}) {
      const SolveOutcome fast = Solve({equation, show});
      EXPECT_EQ(Printable(AsText(fast)), Printable(AsText(reference::Solve({equation, show}))))
          << "input: " << Printable(equation) << " optional signs " << show;
      if (show) continue;
      reported += fast.Kind == OutcomeKind::Reported ? 1 : 0;
      refusedLater += fast.Kind != OutcomeKind::Reported && PassesInputChecks(equation) ? 1 : 0;
    }
  }
  // The generator reaches every stage: most equations are reported, and many end in the later stages.
  EXPECT_GT(reported, GeneratedEquations().size() / 2);
  EXPECT_GT(refusedLater, GeneratedEquations().size() / 10);
}

TEST(Equivalence, SolveGivesTheReferenceOutcomeOnLongEquations) {
  for (const std::u16string& equation : LongEquations()) {
    for (const bool show : {false, true}) {
      const SolveOutcome fast = Solve({equation, show});
      EXPECT_EQ(Printable(AsText(fast)), Printable(AsText(reference::Solve({equation, show}))))
          << "input: " << Printable(equation) << " optional signs " << show;
    }
  }
}

// Each stage on exactly the text it receives in a run, so that a difference names its stage.
TEST(Equivalence, EachStageGivesTheReferenceResultOnTheTextsItSees) {
  std::vector<std::u16string> equations = GeneratedEquations();
  for (const std::u16string& equation : LongEquations()) equations.push_back(equation);
  for (const std::u16string& typed : equations) {
    const std::u16string equation = RemoveBlanks(typed);
    if (!PassesInputChecks(equation)) continue;
    EXPECT_SAME(equation, FindDoubleParentheses(equation), reference::FindDoubleParentheses(equation));
    EXPECT_SAME(equation, CheckLayerRules(equation), reference::CheckLayerRules(equation));
    if (CheckLayerRules(equation)) continue;

    const std::u16string enclosed = EncloseSidesAndTerms(equation);
    EXPECT_SAME(equation, enclosed, reference::EncloseTerms(reference::EncloseSides(equation)));
    EXPECT_SAME(enclosed, RemoveRedundantPairs(enclosed), reference::RemoveRedundantPairs(enclosed));
    const std::u16string normalForm = MakeNormalForm(equation);
    EXPECT_SAME(normalForm, MakeUnsignedForm(normalForm), reference::MakeUnsignedForm(normalForm));
    EXPECT_SAME(normalForm, MakeSignView(normalForm), reference::MakeSignView(normalForm));
    EXPECT_SAME(normalForm, BreakDown(normalForm), reference::BreakDown(normalForm));
    EXPECT_SAME(normalForm, Formed(normalForm), ReferenceFormed(normalForm));

    // The report's equation lines, each as pass 1 hands it to the two routines.
    reference::HashListSink skaping;
    reference::HashListSink rekning;
    Calculation calculation;
    try {
      const Forming forming = sorn::FormSteps(normalForm, skaping);
      EXPECT_SAME(forming.FinalEquation, Calculated(forming.FinalEquation), ReferenceCalculated(forming.FinalEquation));
      calculation = sorn::CalculateSteps(forming.FinalEquation, rekning);
    } catch (const Refusal&) {
      continue;
    } catch (const Failure&) {
      continue;
    }
    std::vector<std::u16string_view> lines;
    for (const std::u16string_view list : {std::u16string_view(skaping.List()), std::u16string_view(rekning.List())}) {
      for (const std::u16string_view item : reference::HashListItems(list)) lines.push_back(item);
    }
    lines.push_back(calculation.UtfallText);
    for (const std::u16string_view line : lines) {
      const std::u16string input = std::u16string(line) + (line.ends_with(u'=') ? u"+(0)" : u"");
      EXPECT_SAME(input, DropOptionalSigns(input), reference::DropOptionalSigns(input));
      const std::u16string dropped = reference::DropOptionalSigns(input);
      EXPECT_SAME(dropped, StripParentheses(dropped), reference::StripParentheses(dropped));
    }
  }
}

// Texts over the characters the routines react to; every other character behaves as one of these.
std::u16string ArbitraryText(Random& random, unsigned maxLength) {
  static constexpr std::u16string_view kAlphabet = u"((())+-+-\u00B7:/\\=x19.#am\u00E6\u0100";
  std::u16string text;
  const unsigned length = random.Below(maxLength + 1);
  for (unsigned i = 0; i < length; ++i) text += kAlphabet[random.Below(static_cast<unsigned>(kAlphabet.size()))];
  return text;
}

// A properly nested text, as the routines that need one take (the checks let only such equations through).
std::u16string NestedText(Random& random, unsigned maxLength) {
  static constexpr std::u16string_view kAlphabet = u"+-+-\u00B7:/\\=x19.z\u00E5\u0100";
  std::u16string text;
  std::size_t open = 0;
  const unsigned length = random.Below(maxLength + 1);
  for (unsigned i = 0; i < length; ++i) {
    const unsigned pick = random.Below(10);
    if (pick < 3) {
      text += u'(';
      ++open;
    } else if (pick < 6 && open > 0) {
      text += u')';
      --open;
    } else {
      text += kAlphabet[random.Below(static_cast<unsigned>(kAlphabet.size()))];
    }
  }
  text.append(open, u')');
  return text;
}

TEST(Equivalence, RoutinesMatchOnArbitraryTexts) {
  Random random(20240601);
  for (int k = 0; k < 6000; ++k) {
    const bool nested = k % 2 != 0;
    const std::u16string text = nested ? NestedText(random, 30) : ArbitraryText(random, 24);
    // The routines that take any text.
    EXPECT_SAME(text, DropOptionalSigns(text), reference::DropOptionalSigns(text));
    EXPECT_SAME(text, StripParentheses(text), reference::StripParentheses(text));
    EXPECT_SAME(text, MakeUnsignedForm(text), reference::MakeUnsignedForm(text));
    EXPECT_SAME(text, MakeSignView(text), reference::MakeSignView(text));
    EXPECT_SAME(text, LayerOperations(text), reference::LayerOperations(text));
    if (!nested) continue;
    // The routines that take a properly nested text.
    EXPECT_SAME(text, FindDoubleParentheses(text), reference::FindDoubleParentheses(text));
    EXPECT_SAME(text, RemoveRedundantPairs(text), reference::RemoveRedundantPairs(text));
    EXPECT_SAME(text, BreakDown(text), reference::BreakDown(text));
  }
}

// Normal forms with two "x", or written again at once: the forming steps search the list text for the first, and
// find the second is the equation before it.
TEST(Equivalence, FormingFindsTheEquationsTheListHolds) {
  const std::u16string_view normalForms[] = {
      u"+(+(x)++(x))=+(1)",          // two x: every item has two
      u"+(+(x)\u00B7+(2))=+(x)",     // x on both sides
      u"+(+(2)-+(x))=+(+(1)++(x))",  // the number side holds x as well
      u"-(x)=+(5)",                  // written again at once: the list already holds it
      u"+(5)=-(x)",
  };
  for (const std::u16string_view normalForm : normalForms) {
    try {
      EXPECT_SAME(normalForm, Formed(normalForm), ReferenceFormed(normalForm));
    } catch (const std::logic_error&) {
      EXPECT_THROW(ReferenceFormed(normalForm), std::logic_error) << Printable(normalForm);
    }
  }
}

// Passes 2 and 3 as the lines come, against the passes one after the other, on lines that repeat and shorten.
TEST(Equivalence, TopPartMatchesThePassesOverWholeLists) {
  Random random(31);
  for (int k = 0; k < 3000; ++k) {
    std::vector<std::u16string> top;
    const unsigned count = random.Below(12);
    for (unsigned i = 0; i < count; ++i) {
      static constexpr std::u16string_view kLines[] = {u"",        u"2",    u"2=",   u"2==",       u"+(2)",
                                                       u"++(2)=",  u"x=",   u"x",    u"+(x)=+(2)", u"+(x)=",
                                                       u"Utfall:", u"-(1)", u"-(1)="};
      top.emplace_back(kLines[random.Below(std::size(kLines))]);
    }
    TopPart simplified(true, SIZE_MAX);
    for (const std::u16string& line : top) simplified.Add(line);
    EXPECT_EQ(Printable(AsText(std::move(simplified).TakeLines())), Printable(AsText(reference::SimplifyTopPart(top))));
  }
}

// Operand texts of every form the calculation can meet: digits, decimals, leading and trailing zeros, many digits,
// the exponent forms of earlier results, and values at the ends of the range.
std::u16string OperandText(Random& random) {
  const auto digits = [&](unsigned count) {
    std::u16string text;
    for (unsigned i = 0; i < count; ++i) text += static_cast<char16_t>(u'0' + random.Below(10));
    return text;
  };
  std::u16string text(1, random.Chance(30) ? u'-' : u'+');
  text += digits(1 + random.Below(random.Chance(15) ? 26 : 5));
  if (random.Chance(45)) text += u"." + digits(1 + random.Below(random.Chance(15) ? 26 : 4));
  if (random.Chance(12)) {
    text += u'E';
    if (random.Chance(50)) text += u'-';
    const std::string exponent = std::to_string(random.Below(random.Chance(20) ? 5000 : 40));
    text += std::u16string(exponent.begin(), exponent.end());
  }
  return text;
}

TEST(Equivalence, OperateGivesTheResultOfTheGeneralConversions) {
  Random random(4242);
  static constexpr std::u16string_view kOperations = u"+-\u00B7:/\\";
  for (int k = 0; k < 20000; ++k) {
    const char16_t operation = kOperations[random.Below(static_cast<unsigned>(kOperations.size()))];
    const std::u16string a = OperandText(random);
    const std::u16string b = OperandText(random);
    EXPECT_SAME(a + operation + b, Operate(operation, a, b), reference::Operate(operation, a, b));
  }
}

TEST(EditTextTest, ReadsAndDeletesAsAPlainText) {
  Random random(5);
  for (int k = 0; k < 500; ++k) {
    std::u16string plain = ArbitraryText(random, 40);
    EditText edited(plain);
    while (!plain.empty()) {
      // Mostly near the last deletion, as the passes delete; now and then anywhere, or the first character.
      const auto length = static_cast<long long>(plain.size());
      const long long at =
          random.Chance(20) ? 1 : 1 + static_cast<long long>(random.Below(static_cast<unsigned>(length)));
      plain.erase(static_cast<std::size_t>(at - 1), 1);
      edited.DeleteAt(at);
      ASSERT_EQ(edited.Length(), static_cast<long long>(plain.size()));
      for (long long i = 0; i <= edited.Length() + 1; ++i) ASSERT_EQ(edited.At(i), At(plain, i));
      ASSERT_EQ(edited.Text(), plain);
    }
  }
}

}  // namespace
}  // namespace sorn
