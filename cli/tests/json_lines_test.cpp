// The request reader and the answer writers of the JSON Lines mode.
#include "json_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <utf8cpp/utf8.h>

namespace sorn::cli {
namespace {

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
    ASSERT_TRUE(std::holds_alternative<SolveRequest>(parsed)) << std::get<LineError>(parsed).Text;
    EXPECT_EQ(std::get<SolveRequest>(parsed).Text, c.text);
    EXPECT_EQ(std::get<SolveRequest>(parsed).ShowOptionalSigns, c.signs);
  }
}

TEST(ParseRequestLine, NamesWhatIsWrongWithTheRequest) {
  struct Case {
    const char* name;
    std::string line;
    std::string error;
  };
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
       "line 7: unknown member \"text\"; a request has only \"Text\" and \"ShowOptionalSigns\""},
      {"extra member", R"({"Text": "x=1", "Signs": true})",
       "line 7: unknown member \"Signs\"; a request has only \"Text\" and \"ShowOptionalSigns\""},
      {"long unknown name is cut", "{\"Text\": \"x=1\", \"" + std::string(100, 'a') + "\": 1}",
       "line 7: unknown member \"" + std::string(40, 'a') + "...\"; a request has only \"Text\" and \"ShowOptionalSigns\""},
      {"repeated Text", R"({"Text": "x=1", "Text": "x=2"})", "line 7: member \"Text\" appears more than once"},
      {"repeated signs", R"({"Text": "x=1", "ShowOptionalSigns": true, "ShowOptionalSigns": false})",
       "line 7: member \"ShowOptionalSigns\" appears more than once"},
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

// The library words syntax errors itself; the text starts with the line and the byte and never echoes the input.
TEST(ParseRequestLine, NamesWhereTheJsonBreaks) {
  struct Case {
    const char* name;
    std::string line;
    std::string start;
  };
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
    EXPECT_EQ(error.find("last read"), std::string::npos) << error;
  }
}

TEST(ParseRequestLine, HostileInputIsReadToItsEndWithShortErrors) {
  const std::string deep = "{\"Text\": \"x=1\", \"Deep\": " + std::string(1'000'000, '[') + std::string(1'000'000, ']') + "}";
  EXPECT_EQ(ErrorOf(deep), "line 1: unknown member \"Deep\"; a request has only \"Text\" and \"ShowOptionalSigns\"");

  const std::string unterminated = "{\"Text\": \"" + std::string(2'000'000, '1');
  const std::string error = ErrorOf(unterminated);
  EXPECT_TRUE(error.starts_with("line 1: not valid JSON at byte 2000011: ")) << error.substr(0, 200);
  EXPECT_LT(error.size(), 250u);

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
      {"refused", {OutcomeKind::Refused, u"Det skal kun vere eitt stikk i tal.", {}},
       R"({"Kind":"Refused","Text":"Det skal kun vere eitt stikk i tal.","ReportLines":[]})"},
      {"refused, non-ASCII and a backslash", {OutcomeKind::Refused, u"Bruk kun teikna; x0123456789.+-\u00B7:/\\=().", {}},
       "{\"Kind\":\"Refused\",\"Text\":\"Bruk kun teikna; x0123456789.+-\xC2\xB7:/\\\\=().\",\"ReportLines\":[]}"},
      {"failed", {OutcomeKind::Failed, u"'1.2.3' is not a valid floating point value", {}},
       R"({"Kind":"Failed","Text":"'1.2.3' is not a valid floating point value","ReportLines":[]})"},
      {"reported, with a blank line and backquotes",
       {OutcomeKind::Reported, u"", {u"Sorn:", u"3+x=5", u"", u"Mengde `med`: 3", u"+(x)=+(2)"}},
       R"j({"Kind":"Reported","Text":"","ReportLines":["Sorn:","3+x=5","","Mengde `med`: 3","+(x)=+(2)"]})j"},
      {"control characters are escaped", {OutcomeKind::Failed, std::u16string(u"a\0\n\"b", 5), {}},
       R"({"Kind":"Failed","Text":"a\u0000\n\"b","ReportLines":[]})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OutcomeLine(c.outcome), c.line);
  }
}

TEST(OutcomeLine, OtherAnswers) {
  EXPECT_EQ(InvalidLine({"line 3: the line is empty"}),
            R"({"Kind":"Invalid","Text":"line 3: the line is empty","ReportLines":[]})");
  EXPECT_EQ(ErrorLine("line 4: out of memory"), R"({"Kind":"Error","Text":"line 4: out of memory","ReportLines":[]})");
}

TEST(OutcomeLine, LoneSurrogateFromTheEngineIsAnErrorNotGarbage) {
  const SolveOutcome outcome{OutcomeKind::Reported, u"", {std::u16string(1, u'\xD800')}};
  EXPECT_THROW(OutcomeLine(outcome), utf8::exception);
}

}  // namespace
}  // namespace sorn::cli
