// How the equation window shows a message box; tests put a recorder in its place.
#pragma once

#include "window_logic.h"

class QWidget;

namespace sorn::app {

class MessagePresenter {
 public:
  virtual ~MessagePresenter() = default;
  // Shows the box modally and returns when it is closed.
  virtual void Show(const MessageBoxContent& box) = 0;
};

// The application's modal message box, over the given window.
class ApplicationMessageBox final : public MessagePresenter {
 public:
  explicit ApplicationMessageBox(QWidget* owner) : owner_(owner) {}
  void Show(const MessageBoxContent& box) override;

 private:
  QWidget* owner_;
};

}  // namespace sorn::app
