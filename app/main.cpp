// Sorn: the equation window.
#include <QApplication>
#include <QCommandLineParser>

#include "form1.h"
#include "toolkit_translations.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(sorn::app::kApplicationTitle);
  QApplication::setApplicationVersion(QStringLiteral(SORN_VERSION));
  // The desktop entry and the icon are installed under the application id (dist/).
  QGuiApplication::setDesktopFileName(QStringLiteral(SORN_APPLICATION_ID));

  // --help and --version only; the window itself takes no arguments. Read before the toolkit's
  // Nynorsk texts are installed, so the help stays in English like sorn-cli's and its manual page.
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Sorn checks, breaks down and solves equations in one unknown x, step by step.\n"
                     "It opens the equation window; sorn-cli gives the same report in the terminal."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.process(application);

  sorn::app::InstallToolkitTranslations(application);
  sorn::app::Form1 form1;
  form1.show();
  return QApplication::exec();
}
