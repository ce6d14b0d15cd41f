#include "form2.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "form_font.h"

namespace sorn::app {

// A dialog-type window with an owner is kept above it by the window manager and left out of the
// taskbar; modality stays off, so any number of boxes and the main window work side by side.
Form2::Form2(QWidget* owner) : QWidget(owner, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("Form2"));
  setAttribute(Qt::WA_DeleteOnClose);
  setFont(FormFont());
  setFixedSize(319, 176);
  setAccessibleName(QStringLiteral("Om Sorn"));

  panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setLineWidth(1);
  panel->setGeometry(0, 0, 319, 176);

  editionLabel = new QLabel(QStringLiteral("Sorn. 1. utgåve."), panel);
  editionLabel->setObjectName(QStringLiteral("Label3"));
  editionLabel->setGeometry(24, 18, 81, 13);

  closeButton = new QPushButton(QStringLiteral("Lukk"), panel);
  closeButton->setObjectName(QStringLiteral("Button1"));
  closeButton->setGeometry(232, 136, 75, 25);
  closeButton->setToolTip(QStringLiteral("Lukk boksen (Esc)"));
  closeButton->setAccessibleName(QStringLiteral("Lukk"));
  connect(closeButton, &QPushButton::clicked, this, &Form2::CloseButtonClick);

  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame(QPoint(0, 0), size());
    frame.moveCenter(screen->geometry().center());
    move(frame.topLeft());
  }
}

void Form2::CloseButtonClick() {
  setEnabled(false);
  close();  // hides the box; WA_DeleteOnClose destroys it
}

void Form2::keyPressEvent(QKeyEvent* event) {
  // Escape reaches the box when its focused control (the "Lukk" button) leaves the key unused.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    CloseButtonClick();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace sorn::app
