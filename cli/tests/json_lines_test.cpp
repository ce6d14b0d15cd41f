// The request reader and the answer writers of the JSON Lines mode.
#include "json_lines.h"

#include <gtest/gtest.h>

#include <utf8cpp/utf8.h>
#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

namespace sorn::cli {
namespace {

// Returns the error text that ParseRequestLine gives for the line, or "(a request)" when it
// parses. A case that wrongly succeeds then shows as a mismatch against its expected error instead
// of a failed std::get.
std::string ErrorOf(std::string_view line, std::size_t lineNumber = 1) {
  const ParsedLine parsed = ParseRequestLine(line, lineNumber);
  if (const auto* error = std::get_if<LineError>(&parsed)) return error->Text;
  return "(a request)";
}

TEST(ParseRequestLine, ReadsTextAndOptionalSigns) {
  struct Case {
    const char* name;
    std::string line;
    std::u16string text;
    bool signs;
  };
  // Blanks, member order, escapes and raw UTF-8 all decode to the same UTF-16 text. A two-byte
  // UTF-8 character becomes one code unit, and an escaped surrogate pair stays two units. A
  // leading byte-order mark is skipped, and a missing ShowOptionalSigns reads as false.
  const Case cases[] = {
      {"signs left out", R"({"Text": "3+x=5"})", u"3+x=5", false},
      {"signs true", R"({"Text": "3+x=5", "ShowOptionalSigns": true})", u"3+x=5", true},
      {"signs false, first", R"({"ShowOptionalSigns": false, "Text": "3+x=5"})", u"3+x=5", false},
      {"blanks around and inside", " \t{ \"Text\" : \" x = 1 \" }\t ", u" x = 1 ", false},
      {"raw non-ASCII is one code unit each", "{\"Text\": \"2\xC2\xB7x=\xC3\xA6\xC3\xB8\xC3\xA5\"}",
       u"2\u00B7x=\u00E6\u00F8\u00E5", false},
      {"escapes", R"({"Text": "\u00b7\\\"\t\u0000"})", std::u16string(u"\u00B7\\\"\t\0", 5), false},
      {"a surrogate pair stays two code units", R"({"Text": "\ud83d\ude00"})", u"\U0001F600", false},
      {"empty text", R"({"Text": ""})", u"", false},
      {"byte-order mark", "\xEF\xBB\xBF{\"Text\": \"x=1\"}", u"x=1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ParsedLine parsed = ParseRequestLine(c.line, 1);
    // The message prints the parser's own error text; std::get<LineError> is only reached once the
    // assertion has already failed.
    ASSERT_TRUE(std::holds_alternative<SolveRequest>(parsed)) << std::get<LineError>(parsed).Text;
    EXPECT_EQ(std::get<SolveRequest>(parsed).Text, c.text);
    EXPECT_EQ(std::get<SolveRequest>(parsed).ShowOptionalSigns, c.signs);
  }
}

TEST(ParseRequestLine, ReadsTheReportSizeLimit) {
  // Returns 0 when the line does not parse. Since a limit of 0 is rejected, 0 never passes for a
  // real limit.
  const auto limitOf = [](std::string_view line, std::size_t otherwise) {
    const ParsedLine parsed = ParseRequestLine(line, 1, otherwise);
    return std::holds_alternative<SolveRequest>(parsed) ? std::get<SolveRequest>(parsed).MaxReportBytes : 0;
  };
  // Without the member, the limit falls back to the value the caller passes.
  EXPECT_EQ(limitOf(R"({"Text": "x=1"})", 4096), 4096U);
  EXPECT_EQ(limitOf(R"({"Text": "x=1", "MaxReportBytes": 100})", 4096), 100U);
  // The largest 64-bit unsigned value is read back exactly, here with the member placed before
  // Text.
  EXPECT_EQ(limitOf(R"({"MaxReportBytes": 18446744073709551615, "Text": "x=1"})", 4096), 18446744073709551615U);
  // With no third argument the fallback is 64 << 20 = 67,108,864 bytes.
  EXPECT_EQ(std::get<SolveRequest>(ParseRequestLine(R"({"Text": "x=1"})", 1)).MaxReportBytes, std::size_t{64} << 20U);
}

TEST(ParseRequestLine, NamesWhatIsWrongWithTheRequest) {
  struct Case {
    const char* name;
    std::string line;
    std::string error;
  };
  // Every error starts with "line N: " using the number passed in, 7 here. Byte positions count
  // from 1: in {"Text": "x=\xFF"} the brace is byte 1 and \xFF is byte 13. A bad multi-byte
  // sequence is reported at its first byte. Unknown names longer than 40 characters are cut to 40
  // plus "...". A NUL byte is named as a JSON fault, not a UTF-8 one, whether inside or after the
  // object.
  const Case cases[] = {
      {"empty line", "", "line 7: the line is empty; expected a JSON object such as {\"Text\": \"3+x=5\"}"},
      {"array", R"([{"Text": "x=1"}])", "line 7: the request must be a JSON object, not an array"},
      {"string", R"("x=1")", "line 7: the request must be a JSON object, not a string"},
      {"number", "12", "line 7: the request must be a JSON object, not a number"},
      {"null", "null", "line 7: the request must be a JSON object, not null"},
      {"no Text", R"({"ShowOptionalSigns": true})", "line 7: the request has no member \"Text\""},
      {"empty object", "{}", "line 7: the request has no member \"Text\""},
      {"Text a number", R"({"Text": 35})", "line 7: \"Text\" must be a string, not a number"},
      {"Text null", R"({"Text": null})", "line 7: \"Text\" must be a string, not null"},
      {"Text an array", R"({"Text": ["x=1"]})", "line 7: \"Text\" must be a string, not an array"},
      {"Text an object", R"({"Text": {"Text": "x=1"}})", "line 7: \"Text\" must be a string, not an object"},
      {"signs a string", R"({"Text": "x=1", "ShowOptionalSigns": "true"})",
       "line 7: \"ShowOptionalSigns\" must be a boolean, not a string"},
      {"signs a number", R"({"Text": "x=1", "ShowOptionalSigns": 1})",
       "line 7: \"ShowOptionalSigns\" must be a boolean, not a number"},
      {"signs null", R"({"Text": "x=1", "ShowOptionalSigns": null})",
       "line 7: \"ShowOptionalSigns\" must be a boolean, not null"},
      {"key in other case", R"({"text": "x=1"})",
       "line 7: unknown member \"text\"; a request has only \"Text\", \"ShowOptionalSigns\", \"MaxReportBytes\" and "
       "\"Steps\""},
      {"extra member", R"({"Text": "x=1", "Signs": true})",
       "line 7: unknown member \"Signs\"; a request has only \"Text\", \"ShowOptionalSigns\", \"MaxReportBytes\" and "
       "\"Steps\""},
      {"long unknown name is cut", "{\"Text\": \"x=1\", \"" + std::string(100, 'a') + "\": 1}",
       "line 7: unknown member \"" + std::string(40, 'a') +
           "...\"; a request has only \"Text\", \"ShowOptionalSigns\", \"MaxReportBytes\" and \"Steps\""},
      {"repeated Text", R"({"Text": "x=1", "Text": "x=2"})", "line 7: member \"Text\" appears more than once"},
      {"repeated signs", R"({"Text": "x=1", "ShowOptionalSigns": true, "ShowOptionalSigns": false})",
       "line 7: member \"ShowOptionalSigns\" appears more than once"},
      {"limit zero", R"({"Text": "x=1", "MaxReportBytes": 0})",
       "line 7: \"MaxReportBytes\" must be a whole number of at least 1"},
      {"limit negative", R"({"Text": "x=1", "MaxReportBytes": -5})",
       "line 7: \"MaxReportBytes\" must be a whole number of at least 1"},
      {"limit not whole", R"({"Text": "x=1", "MaxReportBytes": 1.5})",
       "line 7: \"MaxReportBytes\" must be a whole number of at least 1"},
      {"limit a string", R"({"Text": "x=1", "MaxReportBytes": "100"})",
       "line 7: \"MaxReportBytes\" must be a whole number of at least 1, not a string"},
      {"repeated limit", R"({"Text": "x=1", "MaxReportBytes": 5, "MaxReportBytes": 5})",
       "line 7: member \"MaxReportBytes\" appears more than once"},
      {"first problem wins", R"({"Text": 1, "Other": 2})", "line 7: \"Text\" must be a string, not a number"},
      {"invalid UTF-8 byte", "{\"Text\": \"x=\xFF\"}", "line 7: not valid UTF-8 at byte 13"},
      {"truncated sequence", "{\"Text\": \"\xC3\"}", "line 7: not valid UTF-8 at byte 11"},
      {"overlong encoding", "{\"Text\": \"\xC0\xAF\"}", "line 7: not valid UTF-8 at byte 11"},
      {"encoded surrogate", "{\"Text\": \"\xED\xA0\x80\"}", "line 7: not valid UTF-8 at byte 11"},
      {"invalid UTF-8 outside strings", "{\"Text\": \"x=1\"}\x80", "line 7: not valid UTF-8 at byte 16"},
      {"NUL byte after the object", std::string("{\"Text\": \"x=1\"}\0{}", 18),
       "line 7: not valid JSON at byte 16: a NUL byte"},
      {"NUL byte inside the string", std::string("{\"Text\": \"x\0=1\"}", 16),
       "line 7: not valid JSON at byte 12: a NUL byte"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ErrorOf(c.line, 7), c.error);
  }
}

// One request on its own (an HTTP body) is read by the same rules; only the "line N: " prefix is left out.
TEST(ParseRequest, ReadsOneRequestWithoutALinePrefix) {
  // Same "(a request)" convention as ErrorOf, but for ParseRequest, whose errors carry no line
  // prefix.
  const auto errorOf = [](std::string_view text) {
    const ParsedLine parsed = ParseRequest(text);
    if (const auto* error = std::get_if<LineError>(&parsed)) return error->Text;
    return std::string("(a request)");
  };
  EXPECT_EQ(errorOf(""), "the request is empty; expected a JSON object such as {\"Text\": \"3+x=5\"}");
  EXPECT_EQ(errorOf("{}"), "the request has no member \"Text\"");
  EXPECT_EQ(errorOf("{\"Text\": \"x=\xFF\"}"), "not valid UTF-8 at byte 13");
  // Only the start is checked because the rest of a syntax error is worded by the JSON library.
  // Byte 15 is one past the 14 bytes of the unterminated object.
  EXPECT_TRUE(errorOf(R"({"Text": "x=1")").starts_with("not valid JSON at byte 15: "));

  // Line ends, CR LF included, count as blanks inside one request read this way.
  const ParsedLine parsed = ParseRequest("{\n  \"Text\": \"3+x=5\",\r\n  \"ShowOptionalSigns\": true\n}\n");
  ASSERT_TRUE(std::holds_alternative<SolveRequest>(parsed)) << std::get<LineError>(parsed).Text;
  EXPECT_EQ(std::get<SolveRequest>(parsed).Text, u"3+x=5");
  EXPECT_TRUE(std::get<SolveRequest>(parsed).ShowOptionalSigns);
  // The second argument of ParseRequest is the fallback limit, as the third is for
  // ParseRequestLine.
  EXPECT_EQ(std::get<SolveRequest>(ParseRequest(R"({"Text": "x=1"})", 4096)).MaxReportBytes, 4096u);
}

// The library words syntax errors itself; the text starts with the line and the byte and never echoes the input.
TEST(ParseRequestLine, NamesWhereTheJsonBreaks) {
  struct Case {
    const char* name;
    std::string line;
    std::string start;
  };
  // When the input simply ends, the position is one past its last byte: "tru" and "   " both break
  // at byte 4. Otherwise the offending byte is named, such as the second object's brace at byte
  // 17, after 15 bytes and a space. A syntax error is reported even where a wrongly typed member
  // comes first, so the whole text is checked as JSON before its members.
  const Case cases[] = {
      {"unterminated object", R"({"Text": "x=1")", "line 2: not valid JSON at byte 15: "},
      {"unterminated string", R"({"Text": "x=1)", "line 2: not valid JSON at byte 14: "},
      {"bad literal", "tru", "line 2: not valid JSON at byte 4: "},
      {"trailing comma", R"({"Text": "x=1",})", "line 2: not valid JSON at byte 16: "},
      {"second object", R"({"Text": "x=1"} {"Text": "x=2"})", "line 2: not valid JSON at byte 17: "},
      {"blanks only", "   ", "line 2: not valid JSON at byte 4: "},
      {"raw control character", "{\"Text\": \"x\x01\"}", "line 2: not valid JSON at byte 12: "},
      {"lone surrogate escape", R"({"Text": "\udc00"})", "line 2: not valid JSON at byte 16: "},
      {"single quotes", "{'Text': 'x=1'}", "line 2: not valid JSON at byte 2: "},
      {"syntax wins over a wrong type", R"({"Text": 1,)", "line 2: not valid JSON at byte 12: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string error = ErrorOf(c.line, 2);
    EXPECT_TRUE(error.starts_with(c.start)) << error;
    // The JSON library's own messages quote the token last read after "last read"; this check
    // keeps that quote, and so the input, out of the answer.
    EXPECT_EQ(error.find("last read"), std::string::npos) << error;
  }
}

TEST(ParseRequestLine, HostileInputIsReadToItsEndWithShortErrors) {
  // One million nested brackets as a member value are read to the end. The error named is the
  // unknown member "Deep", not the nesting.
  const std::string deep =
      "{\"Text\": \"x=1\", \"Deep\": " + std::string(1'000'000, '[') + std::string(1'000'000, ']') + "}";
  EXPECT_EQ(ErrorOf(deep),
            "line 1: unknown member \"Deep\"; a request has only \"Text\", \"ShowOptionalSigns\", \"MaxReportBytes\" "
            "and \"Steps\"");

  // The prefix {"Text": " is 10 bytes, so the input is 2,000,010 bytes and the break falls at byte
  // 2,000,011, one past the end. The text stays under 250 bytes, so the digits are not quoted.
  const std::string unterminated = "{\"Text\": \"" + std::string(2'000'000, '1');
  const std::string error = ErrorOf(unterminated);
  EXPECT_TRUE(error.starts_with("line 1: not valid JSON at byte 2000011: ")) << error.substr(0, 200);
  EXPECT_LT(error.size(), 250u);

  // A five-million-character text is accepted whole.
  const std::string longText = "{\"Text\": \"" + std::string(5'000'000, '7') + "\"}";
  const ParsedLine parsed = ParseRequestLine(longText, 1);
  ASSERT_TRUE(std::holds_alternative<SolveRequest>(parsed));
  EXPECT_EQ(std::get<SolveRequest>(parsed).Text, std::u16string(5'000'000, u'7'));
}

TEST(OutcomeLine, WritesOneJsonObjectInUtf8) {
  struct Case {
    const char* name;
    SolveOutcome outcome;
    std::string line;
  };
  const Case cases[] = {
      {"refused",
       {OutcomeKind::Refused, u"Det skal kun vere eitt stikk i tal.", {}},
       R"({"Kind":"Refused","Text":"Det skal kun vere eitt stikk i tal.","ReportLines":[]})"},
      {"refused, non-ASCII and a backslash",
       {OutcomeKind::Refused, u"Bruk kun teikna; x0123456789.+-\u00B7:/\\=().", {}},
       "{\"Kind\":\"Refused\",\"Text\":\"Bruk kun teikna; x0123456789.+-\xC2\xB7:/\\\\=().\",\"ReportLines\":[]}"},
      {"failed",
       {OutcomeKind::Failed, u"'1.2.3' is not a valid floating point value", {}},
       R"({"Kind":"Failed","Text":"'1.2.3' is not a valid floating point value","ReportLines":[]})"},
      {"reported, with a blank line and backquotes",
       {OutcomeKind::Reported, u"", {u"Sorn:", u"3+x=5", u"", u"Mengde `med`: 3", u"+(x)=+(2)"}},
       R"j({"Kind":"Reported","Text":"","ReportLines":["Sorn:","3+x=5","","Mengde `med`: 3","+(x)=+(2)"]})j"},
      {"control characters are escaped",
       {OutcomeKind::Failed, std::u16string(u"a\0\n\"b", 5), {}},
       R"({"Kind":"Failed","Text":"a\u0000\n\"b","ReportLines":[]})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OutcomeLine(c.outcome), c.line);
  }
}

TEST(OutcomeLine, OtherAnswers) {
  // InvalidLine is given a braced value holding the text, and ErrorLine the plain text; both
  // answers have an empty ReportLines.
  EXPECT_EQ(InvalidLine({"line 3: the line is empty"}),
            R"({"Kind":"Invalid","Text":"line 3: the line is empty","ReportLines":[]})");
  EXPECT_EQ(ErrorLine("line 4: out of memory"), R"({"Kind":"Error","Text":"line 4: out of memory","ReportLines":[]})");
}

// A lone surrogate anywhere throws what the UTF-16 conversion throws, so the run answers with an error line.
TEST(OutcomeLine, LoneSurrogateFromTheEngineIsAnErrorNotGarbage) {
  struct Case {
    const char* name;
    std::u16string text;
  };
  // Each case puts an unpaired surrogate in a different position. The writer throws instead of
  // emitting bytes, whether the surrogate is in a report line or in Text.
  const Case cases[] = {
      {"lead alone", std::u16string(1, u'\xD800')},
      {"lead at the end", u"x=1" + std::u16string(1, u'\xDBFF')},
      {"lead before a non-trail", u"a" + std::u16string(1, u'\xD83D') + u"b"},
      {"two leads", std::u16string(2, u'\xD800')},
      {"trail alone", u"x" + std::u16string(1, u'\xDC00') + u"y"},
      {"trail before its lead", std::u16string(u"\xDE00\xD83D", 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(Utf8Of(c.text), utf8::invalid_utf16);
    EXPECT_THROW(OutcomeLine({OutcomeKind::Reported, u"", {u"Sorn:", c.text}}), utf8::invalid_utf16);
    EXPECT_THROW(OutcomeLine({OutcomeKind::Failed, c.text, {}}), utf8::invalid_utf16);
  }
  // A pair split across the writer's chunks of the text is still one character.
  const std::u16string longLine = std::u16string(4095, u'1') + u"\U0001F600" + std::u16string(5000, u'\x1F');
  EXPECT_EQ(
      OutcomeLine({OutcomeKind::Failed, longLine, {}}), R"({"Kind":"Failed","Text":")" + std::string(4095, '1') +
                                                            "\xF0\x9F\x98\x80" +
                                                            [] {
                                                              std::string escaped;
                                                              for (int i = 0; i < 5000; ++i) escaped += "\\u001f";
                                                              return escaped;
                                                            }() +
                                                            R"(","ReportLines":[]})");
}

// The answer as the JSON library writes it: the reference the writer must match byte for byte.
std::string ReferenceLine(std::string_view kind, std::string_view text, const std::vector<std::u16string>& lines) {
  // ordered_json keeps insertion order, so the members come out as Kind, Text, ReportLines, the
  // order the writer uses.
  nlohmann::ordered_json answer;
  answer["Kind"] = kind;
  answer["Text"] = text;
  auto& reportLines = answer["ReportLines"] = nlohmann::ordered_json::array();
  // Report lines go through Utf8Of, so a lone surrogate there throws before the library sees it.
  for (const auto& line : lines) reportLines.push_back(Utf8Of(line));
  // An indent of -1 writes with no indentation or spaces, false keeps non-ASCII as raw UTF-8, and
  // replace turns invalid UTF-8 into U+FFFD instead of throwing.
  return answer.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string ReferenceLine(const SolveOutcome& outcome) {
  // Indexes by the enumerator's value, so it takes Refused, Failed and Reported to be 0, 1 and 2,
  // as the random test also does when it casts random() % 3.
  const char* kinds[] = {"Refused", "Failed", "Reported"};
  return ReferenceLine(kinds[static_cast<int>(outcome.Kind)], Utf8Of(outcome.Text), outcome.ReportLines);
}

TEST(OutcomeLine, MatchesTheJsonLibraryOnEveryCodeUnit) {
  std::vector<std::u16string> singles;
  std::u16string all;
  // Takes every code point below U+0800, then every seventh, skipping the surrogate range.
  // Supplementary ones become a pair: for U+1F600, 0xF600 >> 10 = 0x3D gives lead 0xD83D, and
  // 0xF600 & 0x3FF = 0x200 gives trail 0xDE00.
  for (char32_t c = 0; c <= 0x10FFFF; c = c < 0x800 ? c + 1 : c + 7) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::u16string unit;
    if (c < 0x10000) {
      unit = std::u16string(1, static_cast<char16_t>(c));
    } else {
      unit = {static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)),
              static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF))};
    }
    all += unit;
    singles.push_back(std::move(unit));
  }
  // One outcome holds all the characters at once in Text and one per report line, so any character
  // written unlike the library shows up here.
  EXPECT_EQ(OutcomeLine({OutcomeKind::Reported, all, singles}), ReferenceLine({OutcomeKind::Reported, all, singles}));
  for (const auto& unit : singles) {
    const SolveOutcome outcome{OutcomeKind::Failed, unit, {unit, u"", unit + unit}};
    // ASSERT stops at the first mismatch and prints its first code unit, rather than flooding the
    // log with a failure per character.
    ASSERT_EQ(OutcomeLine(outcome), ReferenceLine(outcome)) << static_cast<unsigned>(unit[0]);
  }
}

TEST(OutcomeLine, MatchesTheJsonLibraryOnRandomTextsAndTheEnginesReports) {
  // A fixed seed draws the same texts on every run, so a failing round can be repeated by its
  // number.
  std::mt19937 random(20240611);
  // The pieces mix plain characters, every character JSON writes with a short escape, other
  // control characters, multi-byte characters, a surrogate pair and U+FFFF. "/" is included
  // because JSON allows it escaped or not.
  const std::u16string pieces[] = {u"x",
                                   u"=",
                                   u"\u00B7",
                                   u"\\",
                                   u"\"",
                                   u"\t",
                                   u"\n",
                                   u"\r",
                                   u"\b",
                                   u"\f",
                                   std::u16string(1, u'\0'),
                                   u"\x1F",
                                   u"\x7F",
                                   u"\u00E6\u00F8\u00E5",
                                   u"\u20AC",
                                   u"\U0001F600",
                                   u"\uFFFF",
                                   u"`",
                                   u"/",
                                   u" "};
  for (int round = 0; round < 2000; ++round) {
    // Kind is drawn from the three enumerators. Text gets up to 7 pieces, and there are up to 5
    // report lines of up to 29 pieces each.
    SolveOutcome outcome{static_cast<OutcomeKind>(random() % 3), u"", {}};
    for (std::size_t n = random() % 8; n > 0; --n) outcome.Text += pieces[random() % std::size(pieces)];
    for (std::size_t lines = random() % 6; lines > 0; --lines) {
      outcome.ReportLines.emplace_back();
      for (std::size_t n = random() % 30; n > 0; --n)
        outcome.ReportLines.back() += pieces[random() % std::size(pieces)];
    }
    ASSERT_EQ(OutcomeLine(outcome), ReferenceLine(outcome)) << "round " << round;
  }

  // Each corpus equation is solved by the real engine, with and without optional signs, so real
  // reports are compared as well.
  std::ifstream corpus(SORN_EQUATION_CORPUS);
  ASSERT_TRUE(corpus) << SORN_EQUATION_CORPUS;
  std::size_t equations = 0;
  for (std::string equation; std::getline(corpus, equation);) {
    if (equation.empty()) continue;
    ++equations;
    for (const bool signs : {false, true}) {
      const SolveOutcome outcome = Solve({utf8::utf8to16(equation), signs});
      ASSERT_EQ(OutcomeLine(outcome), ReferenceLine(outcome)) << equation;
    }
  }
  // Fails on an empty or truncated corpus, which would otherwise let the loop pass while testing
  // nothing.
  EXPECT_GE(equations, 100u);
}

// With "Steps": true every reported equation of the corpus answers with its steps: one for each line under
// "Skaping:" and "Rekning:", holding that line, and the result; without it the answer has no "Steps".
TEST(OutcomeLine, CarriesTheStepsOnlyWhenAsked) {
  std::ifstream corpus(SORN_EQUATION_CORPUS);
  ASSERT_TRUE(corpus) << SORN_EQUATION_CORPUS;
  std::size_t reported = 0;
  for (std::string equation; std::getline(corpus, equation);) {
    if (equation.empty()) continue;
    SCOPED_TRACE(equation);
    // The request is built with the JSON library, so any quote or backslash in the equation is
    // escaped.
    const std::string line = nlohmann::json{{"Text", equation}, {"Steps", true}}.dump();
    const SolveRequest request = std::get<SolveRequest>(ParseRequestLine(line, 1));
    ASSERT_TRUE(request.Steps);
    // The second argument of OutcomeLine asks for the steps; the plain answer below is written
    // without them.
    const nlohmann::json answer = nlohmann::json::parse(OutcomeLine(Solve(request), true));
    const nlohmann::json plain = nlohmann::json::parse(OutcomeLine(Solve({request.Text, false})));
    EXPECT_FALSE(plain.contains("Steps"));
    // Asking for steps leaves ReportLines unchanged.
    EXPECT_EQ(answer["ReportLines"], plain["ReportLines"]);
    if (answer["Kind"] != "Reported") {
      EXPECT_FALSE(answer.contains("Steps"));
      continue;
    }
    ++reported;
    const nlohmann::json& steps = answer.at("Steps");
    const std::vector<std::string> report = answer["ReportLines"];
    // Collects the report lines that follow a heading, up to the next empty line or the end of the
    // report.
    const auto under = [&](const std::string& heading) {
      std::vector<std::string> lines;
      auto at = std::find(report.begin(), report.end(), heading);
      for (++at; at != report.end() && !at->empty(); ++at) lines.push_back(*at);
      return lines;
    };
    // Each part holds one step per line under its heading, in order. Every step has a non-empty
    // Kind and Caption, and MathML beginning with a <math xmlns= element.
    for (const char* part : {"Skaping", "Rekning"}) {
      const std::vector<std::string> lines = under(std::string(part) + ":");
      ASSERT_EQ(steps.at(part).size(), lines.size()) << part;
      for (std::size_t i = 0; i < lines.size(); ++i) {
        const nlohmann::json& step = steps[part][i];
        EXPECT_EQ(step.at("Line"), lines[i]);
        EXPECT_FALSE(step.at("Kind").get<std::string>().empty());
        EXPECT_FALSE(step.at("Caption").get<std::string>().empty());
        EXPECT_EQ(step.at("MathML").get<std::string>().rfind("<math xmlns=", 0), 0u);
      }
    }
    // The result step holds the first line under "Utfall:", and its Value is that line without the
    // leading "x=".
    EXPECT_EQ(steps.at("Utfall").at("Line"), under("Utfall:").at(0));
    EXPECT_EQ("x=" + steps["Utfall"].at("Value").get<std::string>(), under("Utfall:").at(0));
  }
  // At least 100 corpus equations reach Reported, so the step checks ran on real reports.
  EXPECT_GE(reported, 100u);
}

TEST(ParseRequestLine, ReadsTheStepsMember) {
  EXPECT_TRUE(std::get<SolveRequest>(ParseRequestLine(R"({"Text": "x=1", "Steps": true})", 1)).Steps);
  EXPECT_FALSE(std::get<SolveRequest>(ParseRequestLine(R"({"Steps": false, "Text": "x=1"})", 1)).Steps);
  EXPECT_FALSE(std::get<SolveRequest>(ParseRequestLine(R"({"Text": "x=1"})", 1)).Steps);
  // Steps follows the same type and repeat rules as ShowOptionalSigns.
  EXPECT_EQ(ErrorOf(R"({"Text": "x=1", "Steps": 1})"), "line 1: \"Steps\" must be a boolean, not a number");
  EXPECT_EQ(ErrorOf(R"({"Text": "x=1", "Steps": true, "Steps": true})"),
            "line 1: member \"Steps\" appears more than once");
}

// Error texts are bytes (an exception's own words): what is not UTF-8 becomes U+FFFD as the library makes it.
TEST(OutcomeLine, ErrorAndInvalidLinesMatchTheJsonLibraryOnAnyBytes) {
  struct Case {
    const char* name;
    std::string text;
  };
  // The text is raw bytes, and the reference writes them with U+FFFD replacement. Both writers
  // match it on valid sequences, stray continuation bytes, overlong and out-of-range forms,
  // encoded surrogates and cut-off sequences.
  const Case cases[] = {
      {"ASCII and controls", std::string("a\0\x01\x1F\x7F\"\\/\b\f\n\r\t", 13)},
      {"valid sequences", "\xC2\xB7\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF\xEF\xBF\xBF"},
      {"lone continuation bytes", "a\x80\xBF"},
      {"overlong and out of range", "\xC0\xAF\xC1\xBF\xE0\x80\x80\xF0\x80\x80\x80\xF4\x90\x80\x80\xF5\xFF"},
      {"encoded surrogates", "\xED\xA0\x80\xED\xBF\xBF"},
      {"truncated at the end", "x\xF0\x9F\x98"},
      {"truncated before ASCII", "\xE2\x82x\xC3"},
      {"lead after a lead", "\xE2\xE2\x82\xAC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ErrorLine(c.text), ReferenceLine("Error", c.text, {}));
    EXPECT_EQ(InvalidLine({c.text}), ReferenceLine("Invalid", c.text, {}));
  }
  // 20,000 random strings of 0 to 9 bytes, drawn from the table with a fixed seed, are checked
  // against the reference.
  std::mt19937 random(7);
  const unsigned char bytes[] = {'a',  '"',  0x00, 0x1F, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2,
                                 0xDF, 0xE0, 0xE1, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xFF};
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    for (std::size_t n = random() % 10; n > 0; --n) text += static_cast<char>(bytes[random() % std::size(bytes)]);
    ASSERT_EQ(ErrorLine(text), ReferenceLine("Error", text, {})) << "round " << round;
  }
}

}  // namespace
}  // namespace sorn::cli
