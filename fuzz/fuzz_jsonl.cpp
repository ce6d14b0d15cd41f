// The sorn-cli --jsonl reader on arbitrary bytes: every input line gets exactly one answer line, in order,
// each a JSON object with a known Kind; a request's text survives the trip. The engine is replaced by an echo,
// so the fuzzer spends its time in the reader and writer.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "json_lines.h"
#include "modes.h"

namespace {

[[noreturn]] void Broken(const char* what) {
  std::fprintf(stderr, "broken promise: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::size_t lines = 0;
  for (char c : input) lines += c == '\n';
  if (!input.empty() && input.back() != '\n') ++lines;

  const auto echo = [](const sorn::SolveRequest& request) {
    return sorn::SolveOutcome{sorn::OutcomeKind::Reported, {}, {request.Text}};
  };
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  const int status = sorn::cli::RunJsonLines(in, out, err, echo);
  if (status != sorn::cli::ExitAllReported && status != sorn::cli::ExitInvalidLine) Broken("exit status");

  std::istringstream answers(out.str());
  std::size_t count = 0;
  bool anyInvalid = false;
  for (std::string line; std::getline(answers, line); ++count) {
    const nlohmann::json answer = nlohmann::json::parse(line, nullptr, false);
    if (!answer.is_object() || !answer["Kind"].is_string() || !answer["Text"].is_string() ||
        !answer["ReportLines"].is_array()) {
      Broken("an answer is no answer object");
    }
    const std::string kind = answer["Kind"];
    if (kind == "Invalid") {
      anyInvalid = true;
      const std::string text = answer["Text"];
      if (text.rfind("line " + std::to_string(count + 1) + ": ", 0) != 0) Broken("an invalid line's text");
    } else if (kind != "Reported" || answer["ReportLines"].size() != 1) {
      Broken("an answer's kind");
    }
  }
  if (count != lines) Broken("not one answer per line");
  if (anyInvalid != (status == sorn::cli::ExitInvalidLine)) Broken("exit status and invalid lines disagree");

  // A single line read as a request gives back its text unchanged.
  if (input.find('\n') == std::string::npos) {
    const auto parsed = sorn::cli::ParseRequestLine(input, 1);
    if (const auto* request = std::get_if<sorn::SolveRequest>(&parsed)) {
      const nlohmann::json original = nlohmann::json::parse(input, nullptr, false);
      if (original.is_discarded() || sorn::cli::Utf8Of(request->Text) != original["Text"].get<std::string>()) {
        Broken("a request's text changed");
      }
    }
  }
  return 0;
}
