// Form2, the About box: borderless, centred on the screen, closed by its own "Lukk".
#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;

namespace sorn::app {

class Form2 : public QWidget {
  Q_OBJECT

 public:
  // A new About box, a window of its own over owner; it deletes itself when closed.
  explicit Form2(QWidget* owner = nullptr);

  QFrame* panel;
  QLabel* editionLabel;
  QPushButton* closeButton;

 private:
  void CloseButtonClick();
};

}  // namespace sorn::app
