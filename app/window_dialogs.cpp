/*
 * Implements the window's three modal dialogs with toolkit widgets. Each is parented to the owner
 * window and run with exec, so each call returns only when the user closes its dialog.
 */
#include "window_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

namespace sorn::app {

void ToolkitDialogs::ShowMessage(const MessageBoxContent& box) {
  QMessageBox message(owner_);
  message.setWindowTitle(box.Caption);
  // Plain text, so markup characters in an equation or error message are shown as typed rather
  // than interpreted.
  message.setTextFormat(Qt::PlainText);
  message.setText(box.Text);
  message.setIcon(box.Icon == BoxIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon);
  message.setStandardButtons(QMessageBox::Ok);
  message.exec();
}

QString ToolkitDialogs::AskSavePath(const QString& suggestedName) {
  // In the user's documents folder, or the home folder where there is none.
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty() || !QDir(folder).exists()) {
    folder = QDir::homePath();
  }
  // The suggested name is joined to the chosen folder, so the dialog opens there with the name
  // filled in. It returns an empty string when the user cancels.
  return QFileDialog::getSaveFileName(owner_, QStringLiteral("Lagre rapporten"), QDir(folder).filePath(suggestedName),
                                      QStringLiteral("Tekst (*.txt);;Alle filer (*)"));
}

bool ToolkitDialogs::AskPrinter(QPrinter& printer) {
  QPrintDialog dialog(&printer, owner_);
  dialog.setWindowTitle(QStringLiteral("Skriv ut rapporten"));
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace sorn::app
