// What the equation window does with a press of the solve button, apart from the widgets:
// the request it builds and what it shows for each outcome.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "sorn/solve.h"

namespace sorn::app {

// The program's title: the application's name and the caption of the main window and of error boxes.
inline const QString kApplicationTitle = QStringLiteral("Sorn");
// The caption of the box that shows a refused equation's rule message.
inline const QString kRefusalCaption = QStringLiteral("Feilmelding");

// The engine as the window sees it; sorn::Solve in the program, a fake in tests.
using SolveFunction = std::function<SolveOutcome(const SolveRequest&)>;

enum class BoxIcon { None, Error };

// A modal message box with one OK button.
struct MessageBoxContent {
  QString Caption;
  QString Text;
  BoxIcon Icon = BoxIcon::None;
  friend bool operator==(const MessageBoxContent&, const MessageBoxContent&) = default;
};

// What the window shows for one outcome: either a message box, leaving the input and report
// boxes as they are, or the new content of the report box.
struct OutcomeView {
  std::optional<MessageBoxContent> Box;
  std::optional<QString> ReportText;  // the report lines joined by line breaks
  bool WhiteWhileFilling = false;     // the report box's text is white until the lines are written
};

// The request for the input box's text and the "Valfrie teikn" state.
SolveRequest MakeSolveRequest(const QString& equation, bool showOptionalSigns);

// Runs the engine; anything it throws ends the run Failed with the exception's text, so that no
// input can take the window down.
SolveOutcome RunSolve(const SolveFunction& solve, const SolveRequest& request);

// The error text of a failed run as shown: a full stop is added when the last character's code
// is greater than that of ".".
QString FailedText(const std::u16string& error);

// The report lines as one text, one line each; the last line ends without a line break.
QString ReportText(const std::vector<std::u16string>& lines);

// What to show for the outcome of a run made with showOptionalSigns.
OutcomeView ViewOf(const SolveOutcome& outcome, bool showOptionalSigns);

}  // namespace sorn::app
