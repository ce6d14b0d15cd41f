/*
 * Makes the offered file name from the equation, saves the report through QSaveFile, and prints it
 * through a QTextDocument. Failures come back as the user's message, success as nullopt.
 */
#include "report_file.h"

#include <QPrinter>
#include <QSaveFile>
#include <QTextDocument>

#include "form_font.h"

namespace sorn::app {
namespace {

constexpr qsizetype kMaxNameLength = 80;  // UTF-8 of 80 UTF-16 units fits a 255-byte file name

bool IsControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }

bool IsForbiddenInFileNames(QChar c) { return QStringView(u"/\\:*?\"<>|").contains(c); }

}  // namespace

QString ReportFileName(const QString& equation) {
  QString name;
  name.reserve(equation.size());
  for (const QChar c : equation) {
    if (!IsControl(c)) {
      // Control characters are dropped, and forbidden ones become "_": "a*b" gives "a_b".
      name += IsForbiddenInFileNames(c) ? QChar(u'_') : c;
    }
  }
  const auto trimmed = [](QChar c) { return c.isSpace() || c == u'.'; };
  qsizetype first = 0;
  // Blanks and dots are trimmed from both ends: " ..x=1. " becomes "x=1".
  while (first < name.size() && trimmed(name[first])) {
    ++first;
  }
  qsizetype end = name.size();
  while (end > first && trimmed(name[end - 1])) {
    --end;
  }
  // Example: "x=" followed by 100 "1+" is 202 units. It is cut to 80, which is "x=" plus 39 "1+";
  // the final "+" is not trimmed.
  if (end - first > kMaxNameLength) {
    end = first + kMaxNameLength;
    // Example: "x=" plus 77 ones is 79 units, and the emoji's high surrogate is the 80th, so the
    // cut falls before it.
    if (name[end - 1].isHighSurrogate()) {
      --end;  // never half a character
    }
    while (end > first && trimmed(name[end - 1])) {
      --end;
    }
  }
  name = name.sliced(first, end - first);
  return (name.isEmpty() ? QStringLiteral("rapport") : name) + QStringLiteral(".txt");
}

std::optional<QString> SaveReport(const QString& path, const QString& report) {
  QByteArray content = report.toUtf8();
  // An empty report stays empty and gets no line break.
  if (!content.isEmpty() && !content.endsWith('\n')) {
    content += '\n';
  }
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly)) {
    // A short write is tried again, so that a failing one gives the system's reason.
    qint64 written = 0;
    while (written < content.size()) {
      const qint64 step = file.write(content.constData() + written, content.size() - written);
      // A write of 0 or -1 ends the loop, and errorString then holds the reason.
      if (step <= 0) {
        break;
      }
      written += step;
    }
    if (written == content.size() && file.commit()) {
      return std::nullopt;
    }
  }
  // Uncommitted, the temporary file is removed when file goes.
  return QStringLiteral("Rapporten vart ikkje lagra i «%1».\n%2").arg(path, file.errorString());
}

std::optional<QString> PrintReport(QPrinter& printer, const QString& report) {
  QTextDocument document;
  QFont font = FormFont();
  font.setPointSize(10);
  document.setDefaultFont(font);
  document.setPlainText(report);
  document.print(&printer);
  // The printer's state after print tells whether it failed.
  if (printer.printerState() == QPrinter::Error) {
    return QStringLiteral("Rapporten vart ikkje skriven ut.");
  }
  return std::nullopt;
}

}  // namespace sorn::app
