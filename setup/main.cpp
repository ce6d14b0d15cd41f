// SornSetup: writes the window program Sorn ("Sorn.exe") and the user agreement
// ("Brukaravtale.txt") into its own folder and exits without showing a window. On a failure it
// shows the error in a box captioned "Sorn" and keeps its small main window open until closed.
//
// With the environment variable SORNSETUP_ERRORS_TO_STDERR set to 1 (used by the tests), a
// failure instead prints the error text to stderr and exits with status 1, showing nothing.

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

#include "form1.h"

namespace {

bool ErrorsGoToStderr() { return qEnvironmentVariable("SORNSETUP_ERRORS_TO_STDERR") == u"1"; }

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("Sorn"));

  sorn::Form1 form;
  if (!form.Error()) return 0;

  if (ErrorsGoToStderr()) {
    std::fprintf(stderr, "%s\n", form.Error()->toLocal8Bit().constData());
    return 1;
  }
  QMessageBox::critical(nullptr, QStringLiteral("Sorn"), *form.Error());
  form.show();
  return QApplication::exec();
}
