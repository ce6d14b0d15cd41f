/*
 * Makes the window frameless, titled "Sorn", fixed at 15 by 14 pixels.
 */
#include "form1.h"

namespace sorn {

Form1::Form1() {
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setWindowTitle(QStringLiteral("Sorn"));
  setFixedSize(15, 14);
}

}  // namespace sorn
