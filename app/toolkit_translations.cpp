/*
 * Loads the toolkit's Nynorsk translations and installs them in the application, or undoes
 * everything when either step fails.
 */
#include "toolkit_translations.h"

#include <QCoreApplication>
#include <QTranslator>

namespace sorn::app {

QTranslator* InstallToolkitTranslations(QCoreApplication& application, const QString& folder) {
  auto* translator = new QTranslator(&application);
  if (!translator->load(QStringLiteral("qtbase_nn"), folder) || !QCoreApplication::installTranslator(translator)) {
    // Deleting it also removes it from the application's children, so a failed attempt leaves
    // nothing behind.
    delete translator;
    return nullptr;
  }
  return translator;
}

}  // namespace sorn::app
