// The linear routines against the literal ones they replace: on thousands of generated equations that pass the
// checks, on the texts each stage actually sees, on long equations of the shapes the benchmarks grow, and on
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
#include "literal_solve.h"
#include "messages.h"
#include "normal_form.h"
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
std::u16string AsText(const std::optional<OuterPair>& pair) {
  if (!pair) return u"none";
  const std::string text = std::to_string(pair->Open) + "," + std::to_string(pair->Close);
  return std::u16string(text.begin(), text.end());
}
std::u16string AsText(const Breakdown& b) {
  std::string counts;
  for (const long long n :
       {static_cast<long long>(b.Ejom), static_cast<long long>(b.Med), static_cast<long long>(b.Mot),
        static_cast<long long>(b.Kest), static_cast<long long>(b.Medkest), static_cast<long long>(b.Motkest),
        static_cast<long long>(b.Gjerningar), static_cast<long long>(b.Tilleggjingar),
        static_cast<long long>(b.Fratrekkjingar), static_cast<long long>(b.Gongingar),
        static_cast<long long>(b.Delingar), static_cast<long long>(b.Opphogjingar),
        static_cast<long long>(b.Nedhogjingar), static_cast<long long>(b.Samanlikningar),
        static_cast<long long>(b.Parentesar), static_cast<long long>(b.Medparentesar),
        static_cast<long long>(b.Motparentesar), static_cast<long long>(b.Lag), static_cast<long long>(b.Halvsorn),
        static_cast<long long>(b.Medhalvsorn), static_cast<long long>(b.Mothalvsorn), static_cast<long long>(b.Ekest),
        static_cast<long long>(b.Medekest), static_cast<long long>(b.Motekest), static_cast<long long>(b.Virkarar),
        static_cast<long long>(b.Lufer), static_cast<long long>(b.Nufer), b.Vararar, b.Sufer,
        static_cast<long long>(b.Kufer)}) {
    counts += std::to_string(n) + " ";
  }
  return std::u16string(counts.begin(), counts.end()) + u"|" + b.KestList + u"|" + b.GjerningList + u"|" +
         b.ParentesList + u"|" + b.HalvsornList + u"|" + b.EkestList;
}
std::u16string AsText(const Forming& f) {
  const std::string count = std::to_string(f.Skapingar);
  return f.SkapingList + u"|" + std::u16string(count.begin(), count.end()) + u"|" + f.FinalEquation;
}
std::u16string AsText(const SolveOutcome& o) {
  std::u16string text(1, static_cast<char16_t>(u'0' + static_cast<int>(o.Kind)));
  text += u"|" + o.Text;
  for (const std::u16string& line : o.ReportLines) text += u"\n" + line;
  return text;
}

std::u16string AsText(const OperationResult& r) { return std::u16string(1, r.Sign) + u"|" + r.Number; }
std::u16string AsText(const Calculation& c) {
  const std::string count = std::to_string(c.Rekningar);
  return c.RekningList + u"|" + std::u16string(count.begin(), count.end()) + u"|" + c.UtfallText;
}
std::u16string AsText(const std::vector<std::u16string>& lines) {
  std::u16string text;
  for (const std::u16string& line : lines) text += line + u"\n";
  return text;
}

// The stages with their lists handed over item by item, collected into the list text again.
Forming StreamedForming(std::u16string_view normalForm) {
  HashListSink items;
  Forming forming = FormSteps(normalForm, items);
  EXPECT_TRUE(forming.SkapingList.empty());
  forming.SkapingList = items.List();
  return forming;
}
Calculation StreamedCalculation(std::u16string_view finalEquation) {
  HashListSink items;
  Calculation calculation = CalculateSteps(finalEquation, items);
  EXPECT_TRUE(calculation.RekningList.empty());
  calculation.RekningList = items.List();
  return calculation;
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
#define EXPECT_SAME(input, fast, reference)                                            \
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

// The equations of the shapes the benchmarks grow, at a size the literal routines still manage quickly.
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

TEST(Equivalence, SolveGivesTheLiteralOutcomeOnGeneratedEquations) {
  std::size_t reported = 0;
  std::size_t refusedLater = 0;  // refused or failed after the input checks
  for (const std::u16string& equation : GeneratedEquations()) {
    for (const bool show : {false, true}) {
      const SolveOutcome fast = Solve({equation, show});
      EXPECT_EQ(Printable(AsText(fast)), Printable(AsText(literal::Solve({equation, show}))))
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

TEST(Equivalence, SolveGivesTheLiteralOutcomeOnLongEquations) {
  for (const std::u16string& equation : LongEquations()) {
    for (const bool show : {false, true}) {
      const SolveOutcome fast = Solve({equation, show});
      EXPECT_EQ(Printable(AsText(fast)), Printable(AsText(literal::Solve({equation, show}))))
          << "input: " << Printable(equation) << " optional signs " << show;
    }
  }
}

// Each stage on exactly the text it receives in a run, so that a difference names its stage.
TEST(Equivalence, EachStageGivesTheLiteralResultOnTheTextsItSees) {
  std::vector<std::u16string> equations = GeneratedEquations();
  for (const std::u16string& equation : LongEquations()) equations.push_back(equation);
  for (const std::u16string& typed : equations) {
    const std::u16string equation = RemoveBlanks(typed);
    if (!PassesInputChecks(equation)) continue;
    EXPECT_SAME(equation, FindDoubleParentheses(equation), literal::FindDoubleParentheses(equation));
    EXPECT_SAME(equation, CheckLayerRules(equation), literal::CheckLayerRules(equation));
    if (CheckLayerRules(equation)) continue;

    const std::u16string enclosed = EncloseTerms(EncloseSides(equation));
    EXPECT_SAME(enclosed, RemoveRedundantPairs(enclosed), literal::RemoveRedundantPairs(enclosed));
    const std::u16string normalForm = MakeNormalForm(equation);
    EXPECT_SAME(normalForm, MakeUnsignedForm(normalForm), literal::MakeUnsignedForm(normalForm));
    EXPECT_SAME(normalForm, MakeSignView(normalForm), literal::MakeSignView(normalForm));
    EXPECT_SAME(normalForm, MakeParentesList(normalForm), literal::MakeParentesList(normalForm));
    EXPECT_SAME(normalForm, MakeEkestList(normalForm), literal::MakeEkestList(normalForm));
    EXPECT_SAME(normalForm, BreakDown(normalForm), literal::BreakDown(normalForm));
    EXPECT_SAME(normalForm, FormSteps(normalForm), literal::FormSteps(normalForm));
    EXPECT_SAME(normalForm, StreamedForming(normalForm), literal::FormSteps(normalForm));

    // The report's equation lines, each as pass 1 hands it to the two routines.
    std::vector<std::u16string_view> lines;
    Forming forming;
    Calculation calculation;
    try {
      forming = FormSteps(normalForm);
      calculation = CalculateSteps(forming.FinalEquation);
    } catch (const Refusal&) {
      continue;
    } catch (const Failure&) {
      continue;
    }
    for (const std::u16string_view list : {std::u16string_view(forming.SkapingList), std::u16string_view(calculation.RekningList)}) {
      for (const std::u16string_view item : HashListItems(list)) lines.push_back(item);
    }
    EXPECT_SAME(forming.FinalEquation, calculation, literal::CalculateSteps(forming.FinalEquation));
    EXPECT_SAME(forming.FinalEquation, StreamedCalculation(forming.FinalEquation), calculation);
    lines.push_back(calculation.UtfallText);
    for (const std::u16string_view line : lines) {
      const std::u16string input = std::u16string(line) + (line.ends_with(u'=') ? u"+(0)" : u"");
      EXPECT_SAME(input, DropOptionalSigns(input), literal::DropOptionalSigns(input));
      const std::u16string dropped = literal::DropOptionalSigns(input);
      EXPECT_SAME(dropped, StripParentheses(dropped), literal::StripParentheses(dropped));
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

// A properly nested text, so that the linear paths are taken rather than the fallback to the literal routine.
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

TEST(Equivalence, RoutinesThatTakeAnyTextMatchOnArbitraryTexts) {
  Random random(20240601);
  for (int k = 0; k < 6000; ++k) {
    const std::u16string text = k % 2 == 0 ? ArbitraryText(random, 24) : NestedText(random, 30);
    EXPECT_SAME(text, DropOptionalSigns(text), literal::DropOptionalSigns(text));
    EXPECT_SAME(text, StripParentheses(text), literal::StripParentheses(text));
    EXPECT_SAME(text, MakeUnsignedForm(text), literal::MakeUnsignedForm(text));
    EXPECT_SAME(text, MakeSignView(text), literal::MakeSignView(text));
    EXPECT_SAME(text, LayerOperations(text), literal::LayerOperations(text));
    EXPECT_SAME(text, LayerText(text), literal::LayerText(text));
    EXPECT_SAME(text, FindDoubleParentheses(text), literal::FindDoubleParentheses(text));
    EXPECT_SAME(text, RemoveRedundantPairs(text), literal::RemoveRedundantPairs(text));
    EXPECT_SAME(text, MakeParentesList(text), literal::MakeParentesList(text));
    EXPECT_SAME(text, MakeEkestList(text), literal::MakeEkestList(text));
    EXPECT_SAME(text, BreakDown(text), literal::BreakDown(text));
  }
}

// Normal forms that no checked equation gives: the streamed forming steps cannot tell from the shapes of the items
// alone whether the list holds an equation, and make the steps again with the list text.
TEST(Equivalence, StreamedFormingFallsBackToTheListTextWhereShapesCannotTell) {
  const std::u16string_view normalForms[] = {
      u"+(+(x)++(x))=+(1)",          // two x: every item has two
      u"+(+(x)\u00B7+(2))=+(x)",      // x on both sides
      u"+(+(2)-+(x))=+(+(1)++(x))",  // the number side holds x as well
      u"-(x)=+(5)",                  // written again at once: the list already holds it
      u"+(5)=-(x)",
  };
  for (const std::u16string_view normalForm : normalForms) {
    try {
      EXPECT_SAME(normalForm, StreamedForming(normalForm), literal::FormSteps(normalForm));
    } catch (const std::logic_error&) {
      EXPECT_THROW(literal::FormSteps(normalForm), std::logic_error) << Printable(normalForm);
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
      static constexpr std::u16string_view kLines[] = {u"", u"2", u"2=", u"2==", u"+(2)", u"++(2)=", u"x=", u"x",
                                                       u"+(x)=+(2)", u"+(x)=", u"Utfall:", u"-(1)", u"-(1)="};
      top.emplace_back(kLines[random.Below(std::size(kLines))]);
    }
    EXPECT_EQ(Printable(AsText(SimplifyTopPart(top))), Printable(AsText(literal::SimplifyTopPart(top))));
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
    EXPECT_SAME(a + operation + b, Operate(operation, a, b), literal::Operate(operation, a, b));
  }
}

TEST(StepIndexTest, AnswersAsTheSearchOfTheWholeList) {
  Random random(77);
  // Short items over few characters, so that an item often holds the equation asked for.
  const auto item = [&] {
    static constexpr std::u16string_view kAlphabet = u"+-()x=1";
    std::u16string text;
    const unsigned length = random.Below(9);
    for (unsigned i = 0; i < length; ++i) text += kAlphabet[random.Below(static_cast<unsigned>(kAlphabet.size()))];
    if (random.Chance(60)) text.insert(random.Below(static_cast<unsigned>(text.size()) + 1), u"x=");
    return text;
  };
  std::size_t found = 0;
  for (int list = 0; list < 300; ++list) {
    std::u16string text;
    StepIndex index;
    for (int n = 0; n < 30; ++n) {
      const std::u16string asked = random.Chance(10) ? item() + u"#" : item();
      const bool expected = text.find(asked) != std::u16string::npos;
      EXPECT_EQ(index.Contains(text, asked), expected) << "list: " << Printable(text) << " asked: " << Printable(asked);
      found += expected ? 1 : 0;
      const std::u16string added = random.Chance(5) ? item() + u"#" + item() : item();
      index.Add(added, text.size());
      text += added;
      text += u'#';
    }
  }
  EXPECT_GT(found, 500u);
}

TEST(EditTextTest, ReadsAndDeletesAsAPlainText) {
  Random random(5);
  for (int k = 0; k < 500; ++k) {
    std::u16string plain = ArbitraryText(random, 40);
    EditText edited(plain);
    while (!plain.empty()) {
      // Mostly near the last deletion, as the passes delete; now and then anywhere, or the first character.
      const auto length = static_cast<long long>(plain.size());
      const long long at = random.Chance(20) ? 1 : 1 + static_cast<long long>(random.Below(static_cast<unsigned>(length)));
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
