#include "json_lines.h"

#include <utf8cpp/utf8.h>
#include <algorithm>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>

namespace sorn::cli {

namespace {

using Json = nlohmann::json;

constexpr std::string_view TextMember = "Text";
constexpr std::string_view SignsMember = "ShowOptionalSigns";
constexpr std::string_view LimitMember = "MaxReportBytes";
constexpr std::string_view StepsMember = "Steps";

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
    if (depth_ == 1 && member_ == Member::Steps && problem_.empty()) steps_ = value;
    return Value(ValueKind::Boolean);
  }
  bool number_integer(Json::number_integer_t) {
    if (depth_ == 1 && member_ == Member::Limit) Note("\"MaxReportBytes\" must be a whole number of at least 1");
    return Value(ValueKind::Number);
  }
  bool number_unsigned(Json::number_unsigned_t value) {
    if (depth_ == 1 && member_ == Member::Limit && problem_.empty()) {
      if (value == 0 || value > std::numeric_limits<std::size_t>::max()) {
        Note("\"MaxReportBytes\" must be a whole number of at least 1");
      } else {
        limit_ = static_cast<std::size_t>(value);
      }
    }
    return Value(ValueKind::Number);
  }
  bool number_float(Json::number_float_t, const Json::string_t&) {
    if (depth_ == 1 && member_ == Member::Limit) Note("\"MaxReportBytes\" must be a whole number of at least 1");
    return Value(ValueKind::Number);
  }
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
    } else if (name == LimitMember) {
      member_ = Member::Limit;
      if (sawLimit_) Note("member \"MaxReportBytes\" appears more than once");
      sawLimit_ = true;
    } else if (name == StepsMember) {
      member_ = Member::Steps;
      if (sawSteps_) Note("member \"Steps\" appears more than once");
      sawSteps_ = true;
    } else {
      member_ = Member::Other;
      Note("unknown member \"" + Excerpt(name, 40) +
           "\"; a request has only \"Text\", \"ShowOptionalSigns\", \"MaxReportBytes\" and \"Steps\"");
    }
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const Json::exception& error) {
    syntaxError_ = "not valid JSON at byte " + std::to_string(position) + ": " + SyntaxErrorDescription(error.what());
    return false;
  }

  // The request, or what is wrong with the line (without the "line N: " prefix).
  std::variant<SolveRequest, std::string> Result(std::size_t maxReportBytes) && {
    if (!syntaxError_.empty()) return syntaxError_;
    if (!problem_.empty()) return problem_;
    if (!sawText_) return std::string("the request has no member \"Text\"");
    if (const auto bad = utf8::find_invalid(text_); bad != std::string::npos)
      return "\"Text\" is not valid UTF-8 at byte " + std::to_string(bad + 1);
    SolveRequest request;
    request.Text.reserve(text_.size());
    utf8::utf8to16(text_.begin(), text_.end(), std::back_inserter(request.Text));
    request.ShowOptionalSigns = signs_;
    request.MaxReportBytes = sawLimit_ ? limit_ : maxReportBytes;
    request.Steps = steps_;
    return request;
  }

 private:
  enum class Member { Text, Signs, Limit, Steps, Other };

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
    } else if (depth_ == 1 && member_ == Member::Steps && kind != ValueKind::Boolean) {
      Note(std::string("\"Steps\" must be a boolean, not ") + Described(kind));
    } else if (depth_ == 1 && member_ == Member::Limit && kind != ValueKind::Number) {
      Note(std::string("\"MaxReportBytes\" must be a whole number of at least 1, not ") + Described(kind));
    }
    return true;
  }

  std::size_t depth_ = 0;
  Member member_ = Member::Other;
  bool sawText_ = false;
  bool sawSigns_ = false;
  bool sawLimit_ = false;
  bool sawSteps_ = false;
  bool steps_ = false;
  std::size_t limit_ = 0;
  std::string text_;
  bool signs_ = false;
  std::string problem_;
  std::string syntaxError_;
};

constexpr char HexDigits[] = "0123456789abcdef";

// Writes the JSON form of the ASCII character c at p and returns the end: quote, backslash and the control
// characters escaped (the short escapes where JSON has one, else \u00XX), anything else as it is.
char* PutAscii(char* p, unsigned c) {
  if (c >= 0x20 && c != '"' && c != '\\') {
    *p++ = static_cast<char>(c);
    return p;
  }
  *p++ = '\\';
  switch (c) {
    case '"':
      *p++ = '"';
      break;
    case '\\':
      *p++ = '\\';
      break;
    case '\b':
      *p++ = 'b';
      break;
    case '\t':
      *p++ = 't';
      break;
    case '\n':
      *p++ = 'n';
      break;
    case '\f':
      *p++ = 'f';
      break;
    case '\r':
      *p++ = 'r';
      break;
    default:
      *p++ = 'u';
      *p++ = '0';
      *p++ = '0';
      *p++ = HexDigits[c >> 4];
      *p++ = HexDigits[c & 0xF];
  }
  return p;
}

// The most bytes one UTF-16 code unit takes in a JSON string: a control character as \u00XX.
constexpr std::size_t MaxBytesPerUnit = 6;
// Texts are written in chunks of this many code units, so the room asked for stays small for long lines.
constexpr std::size_t ChunkUnits = 4096;

bool IsLeadSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// Appends text as a JSON string in UTF-8. A surrogate pair is one character; a lone surrogate throws the
// exception utf8::utf16to8 throws for it.
void AppendJsonString(AnswerBuffer& buffer, std::u16string_view text) {
  buffer.Append("\"");
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t end = std::min(text.size(), i + ChunkUnits);
    // A pair that starts at end - 1 takes 4 bytes for its 2 units, within the room of the chunk.
    char* p = buffer.Room((end - i) * MaxBytesPerUnit);
    while (i < end) {
      if (text[i] < 0x80) {
        p = PutAscii(p, text[i++]);
        continue;
      }
      // A run of characters beyond ASCII, which need no escape, is converted as a whole.
      std::size_t runEnd = i + 1;
      while (runEnd < end && text[runEnd] >= 0x80) ++runEnd;
      if (runEnd == end && runEnd < text.size() && IsLeadSurrogate(text[runEnd - 1])) ++runEnd;
      p = utf8::utf16to8(text.data() + i, text.data() + runEnd, p);
      i = runEnd;
    }
    buffer.Commit(p);
  }
  buffer.Append("\"");
}

// Appends UTF-8 text as a JSON string; bytes that are not UTF-8 become U+FFFD as the JSON library replaces them
// (one for each maximal part of a sequence that cannot be completed).
void AppendJsonString(AnswerBuffer& buffer, std::string_view text) {
  if (!utf8::is_valid(text.begin(), text.end())) {
    buffer.Append(Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace));
    return;
  }
  char* p = buffer.Room(text.size() * MaxBytesPerUnit + 2);
  *p++ = '"';
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      p = PutAscii(p, byte);
    } else {
      *p++ = c;
    }
  }
  *p++ = '"';
  buffer.Commit(p);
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

void AnswerBuffer::Grow(std::size_t n) { bytes_.resize(std::max(size_ + n, 2 * bytes_.size())); }

std::string Utf8Of(std::u16string_view text) {
  std::string utf8;
  utf8.reserve(text.size());
  utf8::utf16to8(text.begin(), text.end(), std::back_inserter(utf8));
  return utf8;
}

ParsedLine ParseRequest(std::string_view text, std::size_t maxReportBytes) {
  if (text.empty()) return LineError{"the request is empty; expected a JSON object such as {\"Text\": \"3+x=5\"}"};
  if (const auto bad = utf8::find_invalid(text); bad != std::string_view::npos)
    return LineError{"not valid UTF-8 at byte " + std::to_string(bad + 1)};
  // The JSON library reads a NUL byte as the end of the input and would drop whatever follows it.
  if (const auto nul = text.find('\0'); nul != std::string_view::npos)
    return LineError{"not valid JSON at byte " + std::to_string(nul + 1) + ": a NUL byte"};
  RequestReader reader;
  Json::sax_parse(text.begin(), text.end(), &reader);
  auto result = std::move(reader).Result(maxReportBytes);
  if (auto* problem = std::get_if<std::string>(&result)) return LineError{std::move(*problem)};
  return std::get<SolveRequest>(std::move(result));
}

ParsedLine ParseRequestLine(std::string_view line, std::size_t lineNumber, std::size_t maxReportBytes) {
  const std::string prefix = "line " + std::to_string(lineNumber) + ": ";
  if (line.empty())
    return LineError{prefix + "the line is empty; expected a JSON object such as {\"Text\": \"3+x=5\"}"};
  ParsedLine parsed = ParseRequest(line, maxReportBytes);
  if (auto* error = std::get_if<LineError>(&parsed)) error->Text.insert(0, prefix);
  return parsed;
}

// {"Line":...,"Kind":...,"Caption":...,"MathML":...}
void AppendStep(AnswerBuffer& buffer, const Step& step) {
  buffer.Append("{\"Line\":");
  AppendJsonString(buffer, std::u16string_view(step.Line));
  buffer.Append(",\"Kind\":\"");
  buffer.Append(StepKindName(step.Kind));
  buffer.Append("\",\"Caption\":");
  AppendJsonString(buffer, std::u16string_view(step.Caption));
  buffer.Append(",\"MathML\":");
  AppendJsonString(buffer, std::u16string_view(step.MathML));
  buffer.Append("}");
}

void AppendSteps(AnswerBuffer& buffer, const std::vector<Step>& steps) {
  buffer.Append("[");
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (i > 0) buffer.Append(",");
    AppendStep(buffer, steps[i]);
  }
  buffer.Append("]");
}

// ,"Uncut":"2","UncutCaption":"Utan avkorting: x = 2" as far as the note has them; nothing for an empty note.
void AppendUncut(AnswerBuffer& buffer, const UncutNote& note) {
  if (!note.Value.empty()) {
    buffer.Append(",\"Uncut\":");
    AppendJsonString(buffer, std::u16string_view(note.Value));
  }
  if (!note.Empty()) {
    buffer.Append(",\"UncutCaption\":");
    AppendJsonString(buffer, std::u16string_view(note.Caption));
  }
}

void AppendOutcomeLine(AnswerBuffer& buffer, const SolveOutcome& outcome, bool steps) {
  buffer.Append("{\"Kind\":\"");
  buffer.Append(KindName(outcome.Kind));
  buffer.Append("\",\"Text\":");
  AppendJsonString(buffer, std::u16string_view(outcome.Text));
  buffer.Append(",\"ReportLines\":[");
  for (std::size_t i = 0; i < outcome.ReportLines.size(); ++i) {
    if (i > 0) buffer.Append(",");
    AppendJsonString(buffer, std::u16string_view(outcome.ReportLines[i]));
  }
  buffer.Append("]");
  if (steps && outcome.At) {
    buffer.Append(",\"At\":{\"Start\":");
    buffer.Append(std::to_string(outcome.At->Start));
    buffer.Append(",\"End\":");
    buffer.Append(std::to_string(outcome.At->End));
    buffer.Append("}");
  }
  if (steps) AppendUncut(buffer, outcome.Uncut);
  // A reported run with its steps always has a first forming step.
  if (!outcome.Steps.Skaping.empty()) {
    buffer.Append(",\"Steps\":{\"Skaping\":");
    AppendSteps(buffer, outcome.Steps.Skaping);
    buffer.Append(",\"Rekning\":");
    AppendSteps(buffer, outcome.Steps.Rekning);
    buffer.Append(",\"Utfall\":{\"Line\":");
    AppendJsonString(buffer, std::u16string_view(outcome.Steps.Utfall.Line));
    buffer.Append(",\"Value\":");
    AppendJsonString(buffer, std::u16string_view(outcome.Steps.Utfall.Result));
    buffer.Append(",\"MathML\":");
    AppendJsonString(buffer, std::u16string_view(outcome.Steps.Utfall.MathML));
    AppendUncut(buffer, outcome.Steps.Utfall.Uncut);
    buffer.Append("}}");
  }
  buffer.Append("}");
}

void AppendInvalidLine(AnswerBuffer& buffer, const LineError& error) {
  buffer.Append("{\"Kind\":\"Invalid\",\"Text\":");
  AppendJsonString(buffer, std::string_view(error.Text));
  buffer.Append(",\"ReportLines\":[]}");
}

void AppendErrorLine(AnswerBuffer& buffer, std::string_view text) {
  buffer.Append("{\"Kind\":\"Error\",\"Text\":");
  AppendJsonString(buffer, text);
  buffer.Append(",\"ReportLines\":[]}");
}

std::string OutcomeLine(const SolveOutcome& outcome, bool steps) {
  AnswerBuffer buffer;
  AppendOutcomeLine(buffer, outcome, steps);
  return std::string(buffer.View());
}

std::string InvalidLine(const LineError& error) {
  AnswerBuffer buffer;
  AppendInvalidLine(buffer, error);
  return std::string(buffer.View());
}

std::string ErrorLine(std::string_view text) {
  AnswerBuffer buffer;
  AppendErrorLine(buffer, text);
  return std::string(buffer.View());
}

}  // namespace sorn::cli
