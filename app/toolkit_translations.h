// The toolkit's own texts (context menus, dialog buttons, the file and print dialogs) in Nynorsk,
// the program's language.
#pragma once

#include <QLibraryInfo>
#include <QString>

class QCoreApplication;
class QTranslator;

namespace sorn::app {

// Loads qtbase_nn.qm from folder (by default the toolkit's translations folder) and installs it in
// application, which owns it. Returns the translator, or nullptr when the file is missing or
// unreadable: nothing changes then and the toolkit's English texts stay, as they do for any text
// the file lacks.
QTranslator* InstallToolkitTranslations(QCoreApplication& application,
                                        const QString& folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));

}  // namespace sorn::app
