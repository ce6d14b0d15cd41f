// The dialogs of the equation window: the application's message box, the save dialog and the
// print dialog. Tests put recorders in their place.
#pragma once

#include "window_logic.h"

class QPrinter;
class QWidget;

namespace sorn::app {

class WindowDialogs {
 public:
  virtual ~WindowDialogs() = default;
  // Shows the box modally and returns when it is closed.
  virtual void ShowMessage(const MessageBoxContent& box) = 0;
  // Asks where to save the report, offering suggestedName; an empty path when the user cancels.
  virtual QString AskSavePath(const QString& suggestedName) = 0;
  // Lets the user choose and set up the printer; false when the user cancels.
  virtual bool AskPrinter(QPrinter& printer) = 0;
};

// The toolkit's modal dialogs, over the given window.
class ToolkitDialogs final : public WindowDialogs {
 public:
  explicit ToolkitDialogs(QWidget* owner) : owner_(owner) {}
  void ShowMessage(const MessageBoxContent& box) override;
  QString AskSavePath(const QString& suggestedName) override;
  bool AskPrinter(QPrinter& printer) override;

 private:
  QWidget* owner_;
};

}  // namespace sorn::app
