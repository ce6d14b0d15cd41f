// SornSetup: writes the window program Sorn ("Sorn.exe") and the user agreement
// ("Brukaravtale.txt") into its own folder and exits without showing a window; the job needs no
// display. On a failure it shows the error in a box captioned "Sorn" and keeps its small main
// window open until closed.
//
// Where no box can be seen (no display, a display that cannot be reached, or the offscreen
// platform), and with the environment variable SORNSETUP_ERRORS_TO_STDERR set to 1 (used by the
// tests), a failure instead prints the error text to stderr and exits with status 1.

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

#include "deliveries.h"
#include "form1.h"

namespace {

bool ErrorsGoToStderr() { return qEnvironmentVariable("SORNSETUP_ERRORS_TO_STDERR") == u"1"; }

// False when no window system is named at all, so a box cannot be seen for certain.
bool MayHaveDisplay() {
  return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
         !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// Qt aborts when it cannot start its window system. With offscreen as the last platform to try
// it always starts, and the platform it ends on tells whether a box can be seen.
void AddOffscreenFallback() {
  QByteArray platforms = qgetenv("QT_QPA_PLATFORM");
  if (platforms.isEmpty()) {
    platforms = qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? "xcb" : "wayland;xcb";
  }
  qputenv("QT_QPA_PLATFORM", platforms + ";offscreen");
}

bool CanShowWindows() {
  const QString platform = QGuiApplication::platformName();
  return platform != u"offscreen" && !platform.startsWith(u"minimal");
}

int ReportOnStderr(const QString& error) {
  std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
  return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::optional<QDir> folder = sorn::InstallerFolder();
  const std::optional<QString> error =
      folder ? sorn::WriteDeliveries(*folder)
             : std::optional<QString>(QStringLiteral("Finn ikkje mappa som SornSetup ligg i."));
  if (!error) return 0;
  if (ErrorsGoToStderr() || !MayHaveDisplay()) return ReportOnStderr(*error);

  AddOffscreenFallback();
  QApplication application(argc, argv);
  if (!CanShowWindows()) return ReportOnStderr(*error);
  QApplication::setApplicationDisplayName(QStringLiteral("Sorn"));
  QMessageBox::critical(nullptr, QStringLiteral("Sorn"), *error);
  sorn::Form1 form;
  form.show();
  return QApplication::exec();
}
