/*
 * Shows a MessageBoxContent in a modal QMessageBox over owner_, with one OK button.
 */
#include "message_presenter.h"

#include <QMessageBox>

namespace sorn::app {

void ApplicationMessageBox::Show(const MessageBoxContent& box) {
  QMessageBox message(owner_);
  message.setWindowTitle(box.Caption);
  // Plain text format shows characters like < and & exactly as given.
  message.setTextFormat(Qt::PlainText);
  message.setText(box.Text);
  message.setIcon(box.Icon == BoxIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon);
  message.setStandardButtons(QMessageBox::Ok);
  message.exec();
}

}  // namespace sorn::app
