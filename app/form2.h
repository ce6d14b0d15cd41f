// Form2, the About box: borderless, centred on the screen, closed by its own "Lukk" or by Escape.
#pragma once

#include <QWidget>

class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;

namespace sorn::app {

class Form2 : public QWidget {
  Q_OBJECT

 public:
  // A new About box: a window of its own that stays above owner (a transient of it, so no
  // taskbar entry of its own), not modal; it deletes itself when closed.
  explicit Form2(QWidget* owner = nullptr);

  QFrame* panel;
  QLabel* editionLabel;
  QPushButton* closeButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void CloseButtonClick();
};

}  // namespace sorn::app
