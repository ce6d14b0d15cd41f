/*
 * Keeps equation text on one line and adds a key for "·". Pasted, middle-clicked and dropped text
 * is checked with HasLineBreak. Only text that holds a break is rebuilt through WithoutLineBreaks;
 * any other text goes to QLineEdit's own handler. PasteAsOneLine serves the paste key, the rewired
 * context-menu entry and the middle button, so those three handle text the same way.
 */
#include "equation_edit.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

namespace sorn::app {

bool HasLineBreak(QStringView text) { return text.contains(u'\r') || text.contains(u'\n'); }

QString WithoutLineBreaks(QString text) {
  // Nothing replaces the break, so the two lines join: "3+x\r\n=5" becomes "3+x=5".
  text.removeIf([](QChar c) { return c == u'\r' || c == u'\n'; });
  return text;
}

EquationEdit::EquationEdit(QWidget* parent) : QLineEdit(parent) {}

bool EquationEdit::PasteAsOneLine(QClipboard::Mode mode) {
  const QString text = QGuiApplication::clipboard()->text(mode);
  if (!HasLineBreak(text)) {
    return false;
  }
  insert(WithoutLineBreaks(text));  // over the selection, as the toolkit's paste
  return true;
}

void EquationEdit::PasteClipboard() {
  // The read-only check comes first, so PasteAsOneLine never inserts into a read-only field. When
  // it returns false, paste() does the ordinary paste.
  if (!isReadOnly() && !PasteAsOneLine(QClipboard::Clipboard)) {
    paste();
  }
}

void EquationEdit::keyPressEvent(QKeyEvent* event) {
  // QLineEdit would paste this key itself, so the key is caught before the base handler. Accepting
  // it stops it going on to the parents.
  if (event->matches(QKeySequence::Paste)) {
    PasteClipboard();
    event->accept();
    return;
  }
  const bool multiplicationSignKey =
      event->key() == Qt::Key_Period && (event->modifiers() & ~Qt::ShiftModifier) == Qt::ControlModifier;
  if (multiplicationSignKey && !isReadOnly()) {
    insert(QStringLiteral("\u00B7"));
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void EquationEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  // The toolkit's paste entry is the one action wired to QLineEdit::paste (by name in Qt 6.4); it
  // is rewired.
  for (QAction* action : menu->actions()) {
    // Both the string-based and the functor form are tried. Whichever disconnect succeeds marks
    // the paste entry, and every other action keeps its own wiring.
    if (disconnect(action, SIGNAL(triggered()), this, SLOT(paste())) ||
        disconnect(action, &QAction::triggered, this, &QLineEdit::paste)) {
      connect(action, &QAction::triggered, this, &EquationEdit::PasteClipboard);
    }
  }
  menu->popup(event->globalPos());
}

void EquationEdit::mouseReleaseEvent(QMouseEvent* event) {
  // Without a selection clipboard the release goes straight to the toolkit.
  if (event->button() == Qt::MiddleButton && !isReadOnly() && QGuiApplication::clipboard()->supportsSelection()) {
    deselect();  // as the toolkit does; the press has put the caret where the text goes
    if (PasteAsOneLine(QClipboard::Selection)) {
      event->accept();
      return;
    }
  }
  QLineEdit::mouseReleaseEvent(event);
}

void EquationEdit::dropEvent(QDropEvent* event) {
  const QMimeData* dropped = event->mimeData();
  // A drop without text, or with text that has no break, is passed on unchanged.
  if (dropped == nullptr || !dropped->hasText() || !HasLineBreak(dropped->text())) {
    QLineEdit::dropEvent(event);
    return;
  }
  QMimeData oneLine;
  oneLine.setText(WithoutLineBreaks(dropped->text()));
  QDropEvent cleaned(event->position(), event->possibleActions(), &oneLine, event->buttons(), event->modifiers());
  cleaned.setDropAction(event->dropAction());
  QLineEdit::dropEvent(&cleaned);
  // The base handler's drop action and acceptance are copied back, so the drag source learns the
  // outcome, for example that a move took place.
  event->setDropAction(cleaned.dropAction());
  event->setAccepted(cleaned.isAccepted());
}

}  // namespace sorn::app
