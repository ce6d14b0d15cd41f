// The report lines and the simplification of the equation lines into ordinary notation.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "breakdown.h"
#include "text_lists.h"

namespace sorn {

class StepRecorder;

// Removes every "+" that is a sign; "-" and the operation "+" stay.
std::u16string DropOptionalSigns(std::u16string_view text);
// Removes the parentheses around each side as a whole (unless the side's sign is "-") and around every term.
std::u16string StripParentheses(std::u16string_view text);

// The top part of a report ("Sorn:" through the result line), built one line at a time. When it is simplified
// (the simplification passes of Report in docs/design.md), each line goes through pass 1 as it comes and passes
// 2 and 3 are applied as the lines come: a line is kept only while a later line can still remove it, so that the
// stages can hand their lists over item by item.
//
// The lines kept are measured as they are kept: when they hold more than `maxBytes` bytes (UTF-8, one line end
// each), Add throws the Failure of a report that cannot fit, so that a report growing with the square of its
// input stops within about the time its limit's worth of lines takes.
class TopPart final : public ItemSink {
 public:
  TopPart(bool simplify, std::size_t maxBytes) : simplify_(simplify), maxBytes_(maxBytes) { lines_.reserve(32); }

  // Tells `recorder` which lines are kept, dropped or merged, so that it keeps the steps in step with the lines.
  void Record(StepRecorder* recorder) { recorder_ = recorder; }

  using ItemSink::Add;
  // The line `line` followed by `tail`.
  void Add(std::u16string_view line, std::u16string_view tail) override;

  // The bytes of the lines kept so far, as ReportBytes counts them.
  std::size_t Bytes() const { return bytes_; }

  // The lines, once the last one is added.
  std::vector<std::u16string> TakeLines() &&;

 private:
  // Passes 2 and 3 on the next line that pass 1 gives.
  void Keep(std::u16string_view line);
  // The last line that pass 2 kept.
  const std::u16string* LastKept() const;
  // Counts the bytes of a line about to be kept, and throws when they go beyond the limit.
  void Measure(std::u16string_view line);

  bool simplify_;
  StepRecorder* recorder_ = nullptr;
  std::size_t maxBytes_;
  std::size_t bytes_ = 0;
  std::u16string scratch_[3];  // the working texts of pass 1, kept from line to line
  std::vector<std::u16string> lines_;
  bool hasWaiting_ = false;
  std::u16string waiting_;  // pass 3: the line not yet compared with its successor
};

// The fixed lines of the top part: before the forming steps ("Sorn:", the normal form, a blank line, "Skaping:"),
// between the two lists (a blank line, "Rekning:") and after them (a blank line, "Utfall:", the result line).
void BeginTopPart(TopPart& top, std::u16string_view normalForm);
void BetweenTopLists(TopPart& top);
void EndTopPart(TopPart& top, std::u16string_view utfallText);

// The size of the report's lines in bytes of UTF-8 text, each line with one line end.
std::size_t ReportBytes(const std::vector<std::u16string>& lines);
std::size_t LineBytes(std::u16string_view line);

// Appends the breakdown part of the report, the lines after the result line, to `lines`; the lines of the
// breakdown's lists are moved there.
void AppendBreakdownPart(std::vector<std::u16string>& lines, Breakdown&& breakdown, std::size_t skapingar,
                         std::size_t rekningar);

}  // namespace sorn
