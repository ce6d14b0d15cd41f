#include "json_lines.h"

#include <iterator>
#include <nlohmann/json.hpp>
#include <utf8cpp/utf8.h>

namespace sorn::cli {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

constexpr std::string_view TextMember = "Text";
constexpr std::string_view SignsMember = "ShowOptionalSigns";

// At most maxBytes of s, cut before a UTF-8 continuation byte, with "..." when something was cut.
std::string Excerpt(std::string_view s, std::size_t maxBytes) {
  if (s.size() <= maxBytes) return std::string(s);
  std::size_t end = maxBytes;
  while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
  return std::string(s.substr(0, end)) + "...";
}

// The library's description of a JSON syntax error, without its "[json.exception...]" and "parse error at
// line 1, column C: " prefixes and without the "; last read: '...'" echo of the input, kept short.
std::string SyntaxErrorDescription(std::string_view what) {
  if (what.starts_with("[json.exception.")) {
    const auto close = what.find("] ");
    if (close != std::string_view::npos) what.remove_prefix(close + 2);
  }
  if (what.starts_with("parse error")) {
    const auto colon = what.find(": ");
    if (colon != std::string_view::npos) what.remove_prefix(colon + 2);
  }
  std::string description(what);
  const auto lastRead = what.find("; last read: '");
  if (lastRead != std::string_view::npos) {
    const auto expected = what.rfind("; expected ");
    description = std::string(what.substr(0, lastRead));
    if (expected != std::string_view::npos && expected > lastRead) description += what.substr(expected);
  }
  return Excerpt(description, 160);
}

// The kinds of JSON value, as the error texts name them.
enum class ValueKind { Null, Boolean, Number, String, Object, Array, Binary };

const char* Described(ValueKind kind) {
  switch (kind) {
    case ValueKind::Null:
      return "null";
    case ValueKind::Boolean:
      return "a boolean";
    case ValueKind::Number:
      return "a number";
    case ValueKind::String:
      return "a string";
    case ValueKind::Object:
      return "an object";
    case ValueKind::Array:
      return "an array";
    case ValueKind::Binary:
      break;
  }
  return "binary data";
}

// Reads the events of one JSON text and keeps what a request needs: the top-level object's "Text" and
// "ShowOptionalSigns". Nothing below the members is stored, so hostile nesting costs only the parser's own
// bit per level. The first problem with the request's shape is kept; the JSON is read to its end regardless,
// so that a syntax error anywhere takes precedence.
class RequestReader {
 public:
  bool null() { return Value(ValueKind::Null); }
  bool boolean(bool value) {
    if (depth_ == 1 && member_ == Member::Signs && problem_.empty()) signs_ = value;
    return Value(ValueKind::Boolean);
  }
  bool number_integer(Json::number_integer_t) { return Value(ValueKind::Number); }
  bool number_unsigned(Json::number_unsigned_t) { return Value(ValueKind::Number); }
  bool number_float(Json::number_float_t, const Json::string_t&) { return Value(ValueKind::Number); }
  bool string(Json::string_t& value) {
    if (depth_ == 1 && member_ == Member::Text && problem_.empty()) text_ = std::move(value);
    return Value(ValueKind::String);
  }
  bool binary(Json::binary_t&) { return Value(ValueKind::Binary); }
  bool start_object(std::size_t) {
    if (depth_ > 0) Value(ValueKind::Object);
    ++depth_;
    return true;
  }
  bool end_object() {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) {
    Value(ValueKind::Array);
    ++depth_;
    return true;
  }
  bool end_array() {
    --depth_;
    return true;
  }
  bool key(Json::string_t& name) {
    if (depth_ != 1) return true;
    if (name == TextMember) {
      member_ = Member::Text;
      if (sawText_) Note("member \"Text\" appears more than once");
      sawText_ = true;
    } else if (name == SignsMember) {
      member_ = Member::Signs;
      if (sawSigns_) Note("member \"ShowOptionalSigns\" appears more than once");
      sawSigns_ = true;
    } else {
      member_ = Member::Other;
      Note("unknown member \"" + Excerpt(name, 40) + "\"; a request has only \"Text\" and \"ShowOptionalSigns\"");
    }
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const Json::exception& error) {
    syntaxError_ = "not valid JSON at byte " + std::to_string(position) + ": " + SyntaxErrorDescription(error.what());
    return false;
  }

  // The request, or what is wrong with the line (without the "line N: " prefix).
  std::variant<SolveRequest, std::string> Result() && {
    if (!syntaxError_.empty()) return syntaxError_;
    if (!problem_.empty()) return problem_;
    if (!sawText_) return std::string("the request has no member \"Text\"");
    if (const auto bad = utf8::find_invalid(text_); bad != std::string::npos)
      return "\"Text\" is not valid UTF-8 at byte " + std::to_string(bad + 1);
    SolveRequest request;
    request.Text.reserve(text_.size());
    utf8::utf8to16(text_.begin(), text_.end(), std::back_inserter(request.Text));
    request.ShowOptionalSigns = signs_;
    return request;
  }

 private:
  enum class Member { Text, Signs, Other };

  void Note(std::string problem) {
    if (problem_.empty()) problem_ = std::move(problem);
  }

  // A value (scalar or the start of a container) at the current depth.
  bool Value(ValueKind kind) {
    if (depth_ == 0) {
      Note(std::string("the request must be a JSON object, not ") + Described(kind));
    } else if (depth_ == 1 && member_ == Member::Text && kind != ValueKind::String) {
      Note(std::string("\"Text\" must be a string, not ") + Described(kind));
    } else if (depth_ == 1 && member_ == Member::Signs && kind != ValueKind::Boolean) {
      Note(std::string("\"ShowOptionalSigns\" must be a boolean, not ") + Described(kind));
    }
    return true;
  }

  std::size_t depth_ = 0;
  Member member_ = Member::Other;
  bool sawText_ = false;
  bool sawSigns_ = false;
  std::string text_;
  bool signs_ = false;
  std::string problem_;
  std::string syntaxError_;
};

std::string AnswerLine(std::string_view kind, std::string_view text, const std::vector<std::u16string>& lines) {
  OrderedJson answer;
  answer["Kind"] = kind;
  answer["Text"] = text;
  auto& reportLines = answer["ReportLines"] = OrderedJson::array();
  for (const auto& line : lines) reportLines.push_back(Utf8Of(line));
  return answer.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

std::string_view KindName(OutcomeKind kind) {
  switch (kind) {
    case OutcomeKind::Refused:
      return "Refused";
    case OutcomeKind::Failed:
      return "Failed";
    case OutcomeKind::Reported:
      return "Reported";
  }
  return "Error";
}

}  // namespace

std::string Utf8Of(std::u16string_view text) {
  std::string utf8;
  utf8.reserve(text.size());
  utf8::utf16to8(text.begin(), text.end(), std::back_inserter(utf8));
  return utf8;
}

ParsedLine ParseRequestLine(std::string_view line, std::size_t lineNumber) {
  const std::string prefix = "line " + std::to_string(lineNumber) + ": ";
  if (line.empty()) return LineError{prefix + "the line is empty; expected a JSON object such as {\"Text\": \"3+x=5\"}"};
  if (const auto bad = utf8::find_invalid(line); bad != std::string_view::npos)
    return LineError{prefix + "not valid UTF-8 at byte " + std::to_string(bad + 1)};
  // The JSON library reads a NUL byte as the end of the input and would drop whatever follows it.
  if (const auto nul = line.find('\0'); nul != std::string_view::npos)
    return LineError{prefix + "not valid JSON at byte " + std::to_string(nul + 1) + ": a NUL byte"};
  RequestReader reader;
  Json::sax_parse(line.begin(), line.end(), &reader);
  auto result = std::move(reader).Result();
  if (auto* problem = std::get_if<std::string>(&result)) return LineError{prefix + *problem};
  return std::get<SolveRequest>(std::move(result));
}

std::string OutcomeLine(const SolveOutcome& outcome) {
  return AnswerLine(KindName(outcome.Kind), Utf8Of(outcome.Text), outcome.ReportLines);
}

std::string InvalidLine(const LineError& error) { return AnswerLine("Invalid", error.Text, {}); }

std::string ErrorLine(std::string_view text) { return AnswerLine("Error", text, {}); }

}  // namespace sorn::cli
