// Sorn: the equation window.
#include <QApplication>

#include "form1.h"
#include "toolkit_translations.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(sorn::app::kApplicationTitle);
  sorn::app::InstallToolkitTranslations(application);
  sorn::app::Form1 form1;
  form1.show();
  return QApplication::exec();
}
