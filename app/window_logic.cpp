/*
 * Turns a press of the solve button into a request and runs the engine behind a catch-all. It then
 * maps the outcome to either a message box or the report box's new text.
 */
#include "window_logic.h"

#include <exception>

namespace sorn::app {

SolveRequest MakeSolveRequest(const QString& equation, bool showOptionalSigns) {
  return SolveRequest{equation.toStdU16String(), showOptionalSigns};
}

SolveOutcome RunSolve(const SolveFunction& solve, const SolveRequest& request) {
  try {
    return solve(request);
  } catch (const std::exception& error) {
    // what() is read as local 8-bit text before being widened to UTF-16.
    return SolveOutcome{OutcomeKind::Failed, QString::fromLocal8Bit(error.what()).toStdU16String(), {}};
  } catch (...) {
    return SolveOutcome{OutcomeKind::Failed, u"Unknown error", {}};
  }
}

QString FailedText(const std::u16string& error) {
  QString text = QString::fromStdU16String(error);
  // A last character coded at or below '.', such as space, ',' or '!', gets no full stop. For
  // example "Overflow" becomes "Overflow." while "Overflow." stays as it is; an empty text stays
  // empty.
  if (!error.empty() && error.back() > u'.') {
    text += u'.';
  }
  return text;
}

QString ReportText(const std::vector<std::u16string>& lines) {
  // Counts each line's length plus one, one more than the separators need, so the appends below
  // never reallocate.
  qsizetype length = 0;
  for (const std::u16string& line : lines) {
    length += static_cast<qsizetype>(line.size()) + 1;
  }
  QString text;
  text.reserve(length);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) {
      text += u'\n';
    }
    text += QStringView(lines[i]);
  }
  return text;
}

OutcomeView ViewOf(const SolveOutcome& outcome, bool showOptionalSigns) {
  OutcomeView view;
  switch (outcome.Kind) {
    case OutcomeKind::Refused:
      view.Box = MessageBoxContent{kRefusalCaption, QString::fromStdU16String(outcome.Text), BoxIcon::None};
      break;
    case OutcomeKind::Failed:
      view.Box = MessageBoxContent{kApplicationTitle, FailedText(outcome.Text), BoxIcon::Error};
      break;
    case OutcomeKind::Reported:
      view.ReportText = ReportText(outcome.ReportLines);
      // With optional signs hidden, the report box fills while its text is white.
      view.WhiteWhileFilling = !showOptionalSigns;
      break;
  }
  return view;
}

}  // namespace sorn::app
