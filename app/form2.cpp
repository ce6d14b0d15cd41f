#include "form2.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "form_font.h"

namespace sorn::app {

Form2::Form2(QWidget* owner) : QWidget(owner, Qt::Window | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("Form2"));
  setAttribute(Qt::WA_DeleteOnClose);
  setFont(FormFont());
  setFixedSize(319, 176);

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel1->setLineWidth(1);
  Panel1->setGeometry(0, 0, 319, 176);

  Label3 = new QLabel(QStringLiteral("Sorn. 1. utgåve."), Panel1);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->setGeometry(24, 18, 81, 13);

  Button1 = new QPushButton(QStringLiteral("Lukk"), Panel1);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(232, 136, 75, 25);
  connect(Button1, &QPushButton::clicked, this, &Form2::Button1Click);

  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame(QPoint(0, 0), size());
    frame.moveCenter(screen->geometry().center());
    move(frame.topLeft());
  }
}

void Form2::Button1Click() {
  setEnabled(false);
  close();  // hides the box; WA_DeleteOnClose destroys it
}

}  // namespace sorn::app
