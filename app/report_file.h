// The report outside the window: saved as a text file or printed.
#pragma once

#include <optional>

#include <QString>

class QPrinter;

namespace sorn::app {

// The file name offered for the report of equation: the equation with its line breaks and other
// control characters dropped, each of / \ : * ? " < > | (not allowed in file names on some
// systems) written "_", blanks and dots trimmed from both ends, at most 80 characters, and ".txt"
// added; "rapport.txt" when nothing is left.
QString ReportFileName(const QString& equation);

// Writes report to path as UTF-8 text, its last line ended by a line break like every other. The
// text goes to a temporary file beside path that replaces path only when all of it is written,
// so a failure leaves path as it was and no temporary file behind. Returns the message for the
// user when it fails.
std::optional<QString> SaveReport(const QString& path, const QString& report);

// Prints report on printer in the window's font at 10 points, 2 cm margins, several pages if
// need be; the message for the user when the printer fails.
std::optional<QString> PrintReport(QPrinter& printer, const QString& report);

}  // namespace sorn::app
