// The installer's main window: small and borderless, shown only after a failure (beside the error
// box) and kept open until closed.
#pragma once

#include <QWidget>

namespace sorn {

class Form1 : public QWidget {
 public:
  Form1();
};

}  // namespace sorn
