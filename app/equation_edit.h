// The field the equation is typed in: a single-line edit box that takes pasted text as one line
// and has a key for the multiplication sign "·", which common keyboards lack.
#pragma once

#include <QClipboard>
#include <QKeySequence>
#include <QLineEdit>

namespace sorn::app {

// Inserts "·" at the caret of the equation field (Shift, which some layouts need for ".", is
// allowed too). No key binding of the toolkit uses it.
inline const QKeySequence kMultiplicationSignKey{Qt::CTRL | Qt::Key_Period};

// Whether the text holds a line break (CR or LF).
bool HasLineBreak(QStringView text);
// The text without its line breaks (CR and LF); every other character stays.
QString WithoutLineBreaks(QString text);

class EquationEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit EquationEdit(QWidget* parent = nullptr);

 protected:
  // Text comes in four ways besides typing: the paste key, the context menu's paste entry, the
  // middle button (X11's selection) and a drop. Text with a line break is inserted without its
  // line breaks at the caret (over the selection); any other text takes the toolkit's own way,
  // and so does typed text, which never holds a line break.
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Pastes the clipboard (mode Clipboard) or the selection as one line; false when the text holds
  // no line break and nothing was done.
  bool PasteAsOneLine(QClipboard::Mode mode);
  void PasteClipboard();
};

}  // namespace sorn::app
