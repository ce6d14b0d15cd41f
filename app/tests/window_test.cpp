// The equation window and the About box, driven as a user would: buttons, typed keys, Enter.
// The engine and the dialogs are replaced by recorders.
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolTip>
#include <QWindow>

#include "form1.h"
#include "form2.h"

using sorn::OutcomeKind;
using sorn::SolveOutcome;
using sorn::SolveRequest;
using sorn::app::BoxIcon;
using sorn::app::EquationEdit;
using sorn::app::Form1;
using sorn::app::Form2;
using sorn::app::MessageBoxContent;

namespace {

// Records every message box and answers the save and print dialogs as told.
class RecordingDialogs final : public sorn::app::WindowDialogs {
 public:
  // Keeps each box in the order shown, together with whether any override cursor was active at
  // that moment. This lets cursorIsBusyWhileTheEngineRunsOnly check that the form restores the
  // normal cursor before it shows a box.
  void ShowMessage(const MessageBoxContent& box) override {
    Shown.push_back(box);
    CursorsWhileShown.push_back(QGuiApplication::overrideCursor() != nullptr);
  }
  // Records the name the form suggests, then answers with SavePath. Every call adds one entry,
  // including calls the test answers with an empty path, which the form treats as a cancel.
  QString AskSavePath(const QString& suggestedName) override {
    SuggestedNames.push_back(suggestedName);
    return SavePath;
  }
  // Counts every call. An empty PdfPath answers false and leaves the printer untouched, which
  // stands for the user cancelling. Otherwise the printer is sent to a PDF file, so the test can
  // read back what was printed.
  bool AskPrinter(QPrinter& printer) override {
    ++PrinterAsked;
    if (PdfPath.isEmpty()) {
      return false;
    }
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(PdfPath);
    return true;
  }

  // Tests count entries here to tell how many boxes one step raised; empty means the step showed
  // no message.
  std::vector<MessageBoxContent> Shown;
  std::vector<bool> CursorsWhileShown;  // whether an override cursor was set while each box was shown
  // One entry per save dialog, whether answered or cancelled.
  std::vector<QString> SuggestedNames;
  QString SavePath;  // the answer of the save dialog; empty: the user cancels
  QString PdfPath;   // the chosen printer prints into this PDF file; empty: the user cancels
  // Counts calls of AskPrinter, cancelled ones included.
  int PrinterAsked = 0;
};

// Records every request, and the override cursor's shape while it runs, and answers each with Next.
struct FakeEngine {
  // Each SolveRequest the form handed to the engine, in call order; empty means nothing was
  // solved.
  std::vector<SolveRequest> Requests;
  // Runs parallel to Requests. When no override cursor is set, BitmapCursor is stored as a marker,
  // so it can never be mistaken for WaitCursor.
  std::vector<Qt::CursorShape> Cursors;
  // The default answer is Refused, so a solve in a test that never sets Next ends in a message
  // box, not a report.
  SolveOutcome Next{OutcomeKind::Refused, u"Sornet skal ha eitt likheitsteikn.", {}};
};

// A shown, active main window over a fake engine and recording dialogs.
struct Window {
  // Engine and Dialogs are declared before Form, so they are built before Form takes the lambda
  // and &Dialogs, and destroyed after it.
  FakeEngine Engine;
  RecordingDialogs Dialogs;
  // The solver lambda logs the request and the cursor shape at the moment of the call, then
  // returns a copy of Engine.Next. Tests can therefore change Next between two solves.
  Form1 Form{{[this](const SolveRequest& request) {
                Engine.Requests.push_back(request);
                const QCursor* cursor = QGuiApplication::overrideCursor();
                Engine.Cursors.push_back(cursor != nullptr ? cursor->shape() : Qt::BitmapCursor);
                return Engine.Next;
              },
              &Dialogs}};

  // Shows and activates the form, then waits until it is active, so key clicks and focus changes
  // reach it. The wait's result is cast away so a slow window manager cannot abort construction;
  // the test then runs regardless.
  Window() {
    Form.show();
    Form.activateWindow();
    static_cast<void>(QTest::qWaitForWindowActive(&Form));
  }

  // Searches direct children of the form only, by object name. Widgets inside an About box are
  // never found this way. Returns null when the name is absent or the widget is not a T.
  template <typename T = QWidget>
  T* Control(const QString& name) {
    return Form.findChild<T*>(name, Qt::FindDirectChildrenOnly);
  }
  // Clicks the centre of the named push button with the left mouse button; the name must belong to
  // a QPushButton.
  void Click(const QString& name) { QTest::mouseClick(Control<QPushButton>(name), Qt::LeftButton); }
  // Converts the i-th request's UTF-16 text; at() throws if fewer than i+1 requests were made.
  QString RequestText(std::size_t i) const { return QString::fromStdU16String(Engine.Requests.at(i).Text); }
};

// Counts the presses of one key that reach the watched widget.
class KeyCounter final : public QObject {
 public:
  explicit KeyCounter(int key) : key_(key) {}
  int Count = 0;

 protected:
  // Counts presses of key_ and returns false, so the event still goes on to the widget. A test can
  // then prove that a key both triggered a solve and was delivered.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == key_) {
      ++Count;
    }
    return false;
  }

 private:
  int key_;
};

// Builds a Reported outcome with no message and the given report lines, one per line of the report
// box.
SolveOutcome Reported(std::vector<std::u16string> lines) { return {OutcomeKind::Reported, {}, std::move(lines)}; }

}  // namespace

// Registers both enums with the meta-type system so they can serve as QTest data columns and
// QFETCH types.
Q_DECLARE_METATYPE(BoxIcon)
Q_DECLARE_METATYPE(OutcomeKind)

class WindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Checks the window's fixed layout and the report box settings before any About box exists. The
  // Tahoma family is checked only where that font is installed.
  void formHasCaptionSizeFontAndReportBox() {
    Window window;
    QCOMPARE(window.Form.objectName(), QStringLiteral("Form1"));
    QCOMPARE(window.Form.windowTitle(), QStringLiteral("Sorn"));
    QCOMPARE(window.Form.size(), QSize(851, 704));
    // 25 matches the 25 distinct controls listed in controlHasKindGeometryCaptionAndTabPlace_data;
    // no other direct child widget may exist.
    QCOMPARE(window.Form.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 25);
    QCOMPARE(window.Form.font().pixelSize(), 11);
    QCOMPARE(window.Form.reportBox->font().pixelSize(), 11);
    if (QFontDatabase::hasFamily(QStringLiteral("Tahoma"))) {
      QCOMPARE(QFontInfo(window.Form.font()).family(), QStringLiteral("Tahoma"));
    }
    const QTextEdit* report = window.Form.reportBox;
    QVERIFY(!report->isReadOnly());
    QVERIFY(!report->acceptRichText());
    QCOMPARE(report->lineWrapMode(), QTextEdit::NoWrap);
    QCOMPARE(report->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(report->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(!window.Form.optionalSignsBox->isChecked());
  }

  // One row per control. tabPlace is the number of Tab presses, starting at Edit1, needed to reach
  // that control.
  void controlHasKindGeometryCaptionAndTabPlace_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("tabPlace");
    // The row tag doubles as the object name; character builds the 26×21 buttons at y 36, which
    // differ only in caption, left edge and tab place.
    const auto row = [](const char* name, const char* kind, QRect geometry, const QString& caption, int tabPlace) {
      QTest::newRow(name) << QString::fromLatin1(kind) << geometry << caption << tabPlace;
    };
    const auto character = [&row](const char* name, const QString& caption, int left, int tabPlace) {
      row(name, "QPushButton", QRect(left, 36, 26, 21), caption, tabPlace);
    };
    row("Edit1", "QLineEdit", QRect(8, 8, 835, 21), QString(), 0);
    row("Button1", "QPushButton", QRect(654, 36, 67, 21), QStringLiteral("Sorn"), 1);
    row("RichEdit1", "QTextEdit", QRect(8, 63, 835, 633), QString(), 2);
    character("Button2", QStringLiteral("+"), 8, 3);
    character("Button3", QStringLiteral("-"), 40, 4);
    character("Button4", QStringLiteral("\u00B7"), 72, 5);
    character("Button5", QStringLiteral(":"), 104, 6);
    character("Button6", QStringLiteral("/"), 137, 7);
    character("Button7", QStringLiteral("\\"), 169, 8);
    character("Button8", QStringLiteral("="), 201, 9);
    character("Button9", QStringLiteral("1"), 266, 10);
    character("Button10", QStringLiteral("2"), 298, 11);
    character("Button11", QStringLiteral("3"), 331, 12);
    character("Button12", QStringLiteral("4"), 363, 13);
    character("Button13", QStringLiteral("5"), 395, 14);
    character("Button14", QStringLiteral("6"), 428, 15);
    character("Button15", QStringLiteral("7"), 460, 16);
    character("Button16", QStringLiteral("8"), 492, 17);
    character("Button17", QStringLiteral("9"), 525, 18);
    character("Button18", QStringLiteral("."), 557, 19);
    // "0" sits between "=" (left 201) and "1" (left 266) on screen, yet comes 20th in tab order
    // after ".", so screen order and tab order differ here.
    character("Button19", QStringLiteral("0"), 234, 20);
    row("CheckBox1", "QCheckBox", QRect(728, 40, 78, 14), QStringLiteral("Valfrie teikn"), 21);
    row("Button20", "QPushButton", QRect(809, 36, 34, 21), QStringLiteral("Om"), 22);
    character("Button21", QStringLiteral("("), 589, 23);
    character("Button22", QStringLiteral(")"), 622, 24);
    // 25 presses from Edit1 must land on Edit1 again, so Tab cycles through all 25 controls and
    // returns. Only the tag's first word is used as the name, so this row looks up Edit1 a second
    // time.
    row("Edit1 after a full round", "QLineEdit", QRect(8, 8, 835, 21), QString(), 25);
  }
  void controlHasKindGeometryCaptionAndTabPlace() {
    QFETCH(QString, kind);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(int, tabPlace);
    Window window;
    // Takes the tag up to its first space, e.g. "Edit1 after a full round" gives "Edit1".
    const QString name = QString::fromLatin1(QTest::currentDataTag()).section(u' ', 0, 0);
    QWidget* control = window.Control(name);
    QVERIFY(control != nullptr);
    // Compares by class name through inherits; on failure the actual class name is printed.
    QVERIFY2(control->inherits(kind.toLatin1().constData()), control->metaObject()->className());
    QCOMPARE(control->geometry(), geometry);
    // The caption check follows the widget type: button text for push buttons and the check box,
    // and empty text for the line edit and the report box.
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
      QCOMPARE(button->text(), caption);
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
      QCOMPARE(edit->text(), caption);
    } else if (auto* report = qobject_cast<QTextEdit*>(control)) {
      QCOMPARE(report->toPlainText(), caption);
    }
    // Each Tab goes to whichever widget holds focus after the previous press, so the loop walks
    // the real focus chain.
    window.Form.equationEdit->setFocus();
    for (int i = 0; i < tabPlace; ++i) {
      QTest::keyClick(window.Form.focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(window.Form.focusWidget(), control);
  }

  // Opens an About box first, because it becomes a direct child of the form. That shows the box is
  // set apart and carries accessible names as well.
  void everyControlHasToolTipAndAccessibleName() {
    Window window;
    window.Click(QStringLiteral("Button20"));
    const QList<Form2*> boxes = window.Form.findChildren<Form2*>();
    QCOMPARE(boxes.size(), 1);
    QList<QWidget*> controls = window.Form.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // The About box is among the direct children and is removed so exactly the 25 controls remain.
    controls.removeAll(boxes[0]);
    QCOMPARE(controls.size(), 25);
    QSet<QString> names;
    for (const QWidget* control : std::as_const(controls)) {
      QVERIFY2(!control->toolTip().isEmpty(), qPrintable(control->objectName()));
      QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
      names.insert(control->accessibleName());
    }
    // A duplicate accessible name shrinks the set below the control count.
    QCOMPARE(names.size(), controls.size());  // a screen reader tells every control apart
    QVERIFY(!boxes[0]->accessibleName().isEmpty());
    QVERIFY(!boxes[0]->closeButton->toolTip().isEmpty());
    QCOMPARE(boxes[0]->closeButton->accessibleName(), QStringLiteral("Lukk"));
  }

  // The row tag is the object name of the control whose tip is checked.
  void toolTipExplainsTheNotation_data() {
    QTest::addColumn<QString>("shown");
    QTest::newRow("Button6") << "/ — opphøgjing (potens): 3/2 = 9";
    QTest::newRow("Button7") << "\\ — nedhøgjing (rot): 9\\2 = 3";
    QTest::newRow("Button5") << ": — deling: 6:2 = 3";
    QTest::newRow("Button4") << "· — gonging: 3·2 = 6 (i sornet: Ctrl+.)";
    QTest::newRow("Edit1") << "Sornet: tal, x, gjerningane + - · : / \\, parentesar og eitt likheitsteikn, til dømes "
                              "(3+x)·2=8.\nEnter løyser sornet. Ctrl+. skriv · (gonging) der skrivemerket står.";
  }
  void toolTipExplainsTheNotation() {
    QFETCH(QString, shown);
    Window window;
    QWidget* control = window.Control(QString::fromLatin1(QTest::currentDataTag()));
    // Sends a synthetic tool-tip request at (5, 5) inside the control, with the matching global
    // position; QTRY_VERIFY then polls until the tip appears.
    QHelpEvent hover(QEvent::ToolTip, QPoint(5, 5), control->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(control, &hover);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), shown);
    // Hidden so the next row does not start with a visible tip.
    QToolTip::hideText();
  }

  // One window builds "2·x=8" from buttons, a typed x and button clicks, then presses Enter. A
  // second window gets the same text set directly and clicks the solve button. Both must send the
  // same text and the same ShowOptionalSigns.
  void buttonsTypingAndEnterMakeTheSameRequestAsTheSolveButton() {
    Window built;
    built.Click(QStringLiteral("Button10"));
    built.Click(QStringLiteral("Button4"));
    // Typing reaches the equation field only because a character button click gives focus back to
    // it.
    QTest::keyClicks(built.Form.focusWidget(), QStringLiteral("x"));
    built.Click(QStringLiteral("Button8"));
    built.Click(QStringLiteral("Button16"));
    // Character buttons and typing alone never solve; only the Enter press below does.
    QVERIFY(built.Engine.Requests.empty());
    // Enter is sent to whichever widget holds focus after the last button click.
    QTest::keyClick(built.Form.focusWidget(), Qt::Key_Return);

    Window typed;
    typed.Form.equationEdit->setText(QStringLiteral("2\u00B7x=8"));
    QTest::mouseClick(typed.Form.solveButton, Qt::LeftButton);

    QCOMPARE(built.Engine.Requests.size(), std::size_t{1});
    QCOMPARE(typed.Engine.Requests.size(), std::size_t{1});
    QCOMPARE(built.RequestText(0), QStringLiteral("2\u00B7x=8"));
    QCOMPARE(built.RequestText(0), typed.RequestText(0));
    QCOMPARE(built.Engine.Requests[0].ShowOptionalSigns, typed.Engine.Requests[0].ShowOptionalSigns);
  }

  // Return or keypad Enter, with or without modifiers, on the field, the report box, a character
  // button or the check box must each solve once.
  void enterSolvesOnceFromAnyControlAndReachesIt_data() {
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return in Edit1") << "Edit1" << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter in Edit1") << "Edit1" << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Shift+Return in RichEdit1") << "RichEdit1" << int(Qt::Key_Return) << int(Qt::ShiftModifier);
    QTest::newRow("Ctrl+Return on a character button") << "Button7" << int(Qt::Key_Return) << int(Qt::ControlModifier);
    QTest::newRow("Return on CheckBox1") << "CheckBox1" << int(Qt::Key_Return) << int(Qt::NoModifier);
  }
  void enterSolvesOnceFromAnyControlAndReachesIt() {
    QFETCH(QString, focused);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Window window;
    // Checked here, so ShowOptionalSigns in the request must come out true.
    window.Form.optionalSignsBox->setChecked(true);
    window.Form.equationEdit->setText(QStringLiteral("x=1"));
    QWidget* control = window.Control(focused);
    control->setFocus();
    // Count equal to 1 shows the key still reached the focused control exactly once after it
    // triggered the solve.
    KeyCounter reached(key);
    control->installEventFilter(&reached);
    QTest::keyClick(control, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(window.Engine.Requests.size(), std::size_t{1});
    QCOMPARE(window.RequestText(0), QStringLiteral("x=1"));
    QVERIFY(window.Engine.Requests[0].ShowOptionalSigns);
    QCOMPARE(reached.Count, 1);
  }

  // Each row pastes into "3+x=5" in place of the selected x. CR and LF are dropped wherever they
  // occur, while tab and space survive. Text made only of line breaks just deletes the selection,
  // giving "3+=5".
  void pastedTextLosesItsLineBreaks_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("result");
    // Into "3+x=5" with the "x" selected.
    QTest::newRow("Ctrl+V, CR LF at the end") << "Ctrl+V"
                                              << "x\r\n"
                                              << "3+x=5";
    QTest::newRow("Ctrl+V, LF inside") << "Ctrl+V"
                                       << "(x\n+0)"
                                       << "3+(x+0)=5";
    QTest::newRow("Ctrl+V, CR alone") << "Ctrl+V"
                                      << "\rx\r"
                                      << "3+x=5";
    QTest::newRow("Ctrl+V, only line breaks") << "Ctrl+V"
                                              << "\r\n\r\n"
                                              << "3+=5";
    QTest::newRow("Ctrl+V, tab and space kept") << "Ctrl+V"
                                                << "x\t "
                                                << "3+x\t =5";
    QTest::newRow("Shift+Insert") << "Shift+Insert"
                                  << "x\n"
                                  << "3+x=5";
    QTest::newRow("context menu") << "menu"
                                  << "2\u00B7x\r\n"
                                  << "3+2\u00B7x=5";
    QTest::newRow("context menu, no line break") << "menu"
                                                 << "2\u00B7x"
                                                 << "3+2\u00B7x=5";
    // The drop lands past the end of the text, so "+0" is appended and the selected x stays,
    // giving "3+x=5+0".
    QTest::newRow("drop at the end") << "drop"
                                     << "\n+0\r\n"
                                     << "3+x=5+0";
  }
  void pastedTextLosesItsLineBreaks() {
    QFETCH(QString, way);
    QFETCH(QString, pasted);
    QFETCH(QString, result);
    Window window;
    EquationEdit* edit = window.Form.equationEdit;
    edit->setText(QStringLiteral("3+x=5"));
    edit->setFocus();
    // Selects one character from index 2, the "x" of "3+x=5".
    edit->setSelection(2, 1);
    QGuiApplication::clipboard()->setText(pasted);
    if (way == QLatin1String("Ctrl+V")) {
      QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else if (way == QLatin1String("Shift+Insert")) {
      QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
    } else if (way == QLatin1String("menu")) {
      // Opens the field's own context menu at (5, 5) and waits for the popup. It then picks the
      // action whose text begins with the translated "&Paste", since the entry may carry a
      // shortcut suffix.
      QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
      QCoreApplication::sendEvent(edit, &request);
      QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      QVERIFY(menu != nullptr);
      QAction* paste = nullptr;
      for (QAction* action : menu->actions()) {
        if (action->text().startsWith(QLineEdit::tr("&Paste"))) {
          paste = action;
        }
      }
      QVERIFY(paste != nullptr);
      paste->trigger();
      // Closed so the popup does not linger into the next row.
      menu->close();
    } else {
      QMimeData dropped;
      dropped.setText(pasted);
      // Four pixels from the right edge, beyond the end of the short text.
      const QPoint end(edit->width() - 4, 10);
      QDragEnterEvent enter(end, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
      // A drop event reaches a widget only after a drag-enter has been accepted.
      QCoreApplication::sendEvent(edit, &enter);  // makes the field the drop's target
      QVERIFY(enter.isAccepted());
      QDropEvent drop(end, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(edit, &drop);
      QVERIFY(drop.isAccepted());
    }
    QCOMPARE(edit->text(), result);
    // One undo must restore the original, so the paste, with its line breaks removed, counts as a
    // single edit.
    edit->undo();
    QCOMPARE(edit->text(), QStringLiteral("3+x=5"));
  }

  // Uses the real sorn::Solve instead of the fake engine. The trailing LF of the pasted "3+x=5\n"
  // is stripped, so the real engine solves it without a message box and the report holds the
  // result lines.
  void pastedEquationWithLineBreakIsSolved() {
    RecordingDialogs dialogs;
    Form1 form{{sorn::Solve, &dialogs}};
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QGuiApplication::clipboard()->setText(QStringLiteral("3+x=5\n"));
    QTest::keyClick(form.equationEdit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(form.equationEdit, Qt::Key_Return);
    QVERIFY(dialogs.Shown.empty());
    QVERIFY2(form.reportBox->toPlainText().contains(QStringLiteral("Utfall:\nx=2\n")),
             qPrintable(form.reportBox->toPlainText()));
  }

  // Ctrl+. writes · at the caret or over the selection: "2x=8" with the caret at 1, or "2+x=8"
  // with the "+" selected, both become "2·x=8" with the caret at 2. The Shift row covers layouts
  // that need Shift for the period.
  void multiplicationSignKeyInsertsAtTheCaret_data() {
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("result");
    QTest::newRow("caret after 2") << 1 << 0 << int(Qt::ControlModifier) << "2\u00B7x=8";
    QTest::newRow("over a selected +") << 1 << 1 << int(Qt::ControlModifier) << "2\u00B7x=8";
    QTest::newRow("with Shift, as some layouts need")
        << 1 << 0 << int(Qt::ControlModifier | Qt::ShiftModifier) << "2\u00B7x=8";
  }
  void multiplicationSignKeyInsertsAtTheCaret() {
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(int, modifiers);
    QFETCH(QString, result);
    Window window;
    EquationEdit* edit = window.Form.equationEdit;
    // The text is chosen by the row: with nothing selected the sign is inserted, otherwise it
    // replaces the one selected character.
    edit->setText(selectionLength == 0 ? QStringLiteral("2x=8") : QStringLiteral("2+x=8"));
    edit->setFocus();
    edit->setSelection(selectionStart, selectionLength);
    QTest::keyClick(edit, Qt::Key_Period, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(edit->text(), result);
    QCOMPARE(edit->cursorPosition(), 2);
    QVERIFY(window.Engine.Requests.empty());
    // The exported shortcut constant must be Ctrl+Period, the key the rows press.
    QCOMPARE(sorn::app::kMultiplicationSignKey, QKeySequence(Qt::CTRL | Qt::Key_Period));
  }

  // A space is typed like any other character; neither it nor the typed equation starts a solve.
  void otherKeysDoNotSolve() {
    Window window;
    QTest::keyClicks(window.Form.equationEdit, QStringLiteral("x=1"));
    QTest::keyClick(window.Form.equationEdit, Qt::Key_Space);
    QVERIFY(window.Engine.Requests.empty());
    QCOMPARE(window.Form.equationEdit->text(), QStringLiteral("x=1 "));
  }

  // The caret position and the selection do not matter; a character button always appends at the
  // end.
  void characterButtonAppendsAtTheEnd_data() {
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::newRow("caret at the start") << 0 << 0;
    QTest::newRow("caret in the middle") << 2 << 0;
    QTest::newRow("middle characters selected") << 1 << 2;
  }
  void characterButtonAppendsAtTheEnd() {
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    Window window;
    window.Form.equationEdit->setText(QStringLiteral("x=12"));
    // Focus is put on the check box first, which shows that a character click moves focus back to
    // the equation field.
    window.Form.optionalSignsBox->setFocus();
    window.Form.equationEdit->setSelection(selectionStart, selectionLength);
    window.Click(QStringLiteral("Button21"));
    window.Click(QStringLiteral("Button7"));
    // "x=12" plus "(" and "\" gives six characters, so the caret ends at 6 with nothing selected.
    QCOMPARE(window.Form.equationEdit->text(), QStringLiteral("x=12(\\"));
    QCOMPARE(window.Form.equationEdit->cursorPosition(), 6);
    QVERIFY(!window.Form.equationEdit->hasSelectedText());
    QCOMPARE(window.Form.focusWidget(), window.Form.equationEdit);
    QVERIFY(window.Engine.Requests.empty());
  }

  // Refused outcomes show the text unchanged under "Feilmelding" with no icon, backquotes
  // included. Failed outcomes show under "Sorn" with the error icon and get a full stop appended
  // only when one is missing.
  void outcomeIsShown_data() {
    QTest::addColumn<OutcomeKind>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("boxText");
    QTest::addColumn<BoxIcon>("icon");
    QTest::newRow("Refused") << OutcomeKind::Refused << "Det skal kun vere eitt stikk i tal."
                             << "Feilmelding"
                             << "Det skal kun vere eitt stikk i tal." << BoxIcon::None;
    QTest::newRow("Refused with backquotes") << OutcomeKind::Refused << "Bruk `med` her"
                                             << "Feilmelding"
                                             << "Bruk `med` her" << BoxIcon::None;
    QTest::newRow("Failed, full stop added") << OutcomeKind::Failed << "Floating point division by zero"
                                             << "Sorn"
                                             << "Floating point division by zero." << BoxIcon::Error;
    QTest::newRow("Failed, text kept") << OutcomeKind::Failed << "Floating point overflow."
                                       << "Sorn"
                                       << "Floating point overflow." << BoxIcon::Error;
  }
  void outcomeIsShown() {
    QFETCH(OutcomeKind, kind);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QFETCH(QString, boxText);
    QFETCH(BoxIcon, icon);
    Window window;
    // Both the input and an earlier report are set, to prove that a refused or failed outcome
    // changes neither.
    window.Form.equationEdit->setText(QStringLiteral("x=1.2.3"));
    window.Form.reportBox->setPlainText(QStringLiteral("earlier\nreport"));
    window.Engine.Next = SolveOutcome{kind, text.toStdU16String(), {}};
    QTest::mouseClick(window.Form.solveButton, Qt::LeftButton);
    QCOMPARE(window.Dialogs.Shown.size(), std::size_t{1});
    QCOMPARE(window.Dialogs.Shown[0].Caption, caption);
    QCOMPARE(window.Dialogs.Shown[0].Text, boxText);
    QCOMPARE(window.Dialogs.Shown[0].Icon, icon);
    QCOMPARE(window.Form.equationEdit->text(), QStringLiteral("x=1.2.3"));
    QCOMPARE(window.Form.reportBox->toPlainText(), QStringLiteral("earlier\nreport"));
  }

  // Both runs must see WaitCursor inside the engine. The refused run's box must be shown with no
  // override cursor, and none may remain once the runs are done.
  void cursorIsBusyWhileTheEngineRunsOnly() {
    Window window;
    window.Engine.Next = Reported({u"Sorn:", u"x=1"});
    QTest::keyClick(window.Form.equationEdit, Qt::Key_Return);
    window.Engine.Next = SolveOutcome{OutcomeKind::Refused, u"Sornet skal ha eitt likheitsteikn.", {}};
    QTest::keyClick(window.Form.equationEdit, Qt::Key_Return);
    QCOMPARE(window.Engine.Cursors, (std::vector<Qt::CursorShape>{Qt::WaitCursor, Qt::WaitCursor}));
    QCOMPARE(window.Dialogs.Shown.size(), std::size_t{1});
    QCOMPARE(window.Dialogs.CursorsWhileShown, std::vector<bool>{false});  // the box gets the normal cursor
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
  }

  // A report replaces the whole box, text typed by the user included, and joins the outcome lines
  // with newlines. Later refused and failed runs leave that report and the current input alone.
  void reportReplacesTheWholeBoxAndStaysAfterRefusedAndFailedRuns() {
    Window window;
    window.Form.equationEdit->setText(QStringLiteral("3+x=5"));
    window.Form.reportBox->setPlainText(QStringLiteral("typed by the user\nover two lines"));
    window.Engine.Next = Reported({u"Sorn:", u"3+x=5", u"", u"Utfall:", u"x=2"});
    QTest::mouseClick(window.Form.solveButton, Qt::LeftButton);
    QVERIFY(window.Dialogs.Shown.empty());
    QCOMPARE(window.Form.reportBox->toPlainText(), QStringLiteral("Sorn:\n3+x=5\n\nUtfall:\nx=2"));
    QCOMPARE(window.Form.equationEdit->text(), QStringLiteral("3+x=5"));

    window.Form.equationEdit->setText(QStringLiteral("x=="));
    window.Engine.Next = SolveOutcome{OutcomeKind::Refused, u"Sornet skal ha eitt likheitsteikn.", {}};
    QTest::mouseClick(window.Form.solveButton, Qt::LeftButton);
    window.Engine.Next = SolveOutcome{OutcomeKind::Failed, u"Floating point overflow", {}};
    // The second failing run goes through Enter in the field, so both the button and the key are
    // checked for leaving the report alone.
    window.Form.equationEdit->setFocus();
    QTest::keyClick(window.Form.equationEdit, Qt::Key_Return);
    QCOMPARE(window.Dialogs.Shown.size(), std::size_t{2});
    QCOMPARE(window.Form.reportBox->toPlainText(), QStringLiteral("Sorn:\n3+x=5\n\nUtfall:\nx=2"));
    QCOMPARE(window.Form.equationEdit->text(), QStringLiteral("x=="));
  }

  void reportTextColourWhileFilling_data() {
    QTest::addColumn<bool>("optionalSigns");
    QTest::newRow("optional signs hidden: white, then window text") << false;
    QTest::newRow("optional signs shown: colour unchanged") << true;
  }
  // The report's Text colour is set to dark red first, so any change is visible. Every textChanged
  // during filling records the colour then in effect. With optional signs hidden the text is white
  // while filling, then takes the window's WindowText colour; with them shown it stays dark red.
  void reportTextColourWhileFilling() {
    QFETCH(bool, optionalSigns);
    Window window;
    QTextEdit* report = window.Form.reportBox;
    QPalette start = report->palette();
    start.setColor(QPalette::Text, Qt::darkRed);  // differs from both white and the window text
    report->setPalette(start);
    std::vector<QColor> whileFilling;
    connect(report, &QTextEdit::textChanged, report,
            [&] { whileFilling.push_back(report->palette().color(QPalette::Text)); });
    window.Form.optionalSignsBox->setChecked(optionalSigns);
    window.Engine.Next = Reported({u"Sorn:", u"x=2"});
    QTest::mouseClick(window.Form.solveButton, Qt::LeftButton);

    QVERIFY(!whileFilling.empty());
    const QColor during = optionalSigns ? QColor(Qt::darkRed) : QColor(Qt::white);
    for (const QColor& colour : whileFilling) {
      QCOMPARE(colour, during);
    }
    const QColor after = optionalSigns ? QColor(Qt::darkRed) : window.Form.palette().color(QPalette::WindowText);
    QCOMPARE(report->palette().color(QPalette::Text), after);
  }

  // An input of 1,048,579 characters must reach the engine whole, and 50,000 report lines must
  // become 50,000 blocks ending in "last". A button click then still appends one character at the
  // end.
  void longInputAndLongReportArriveWhole() {
    Window window;
    QString input = QStringLiteral("x=1");
    // 512 × 1024 repeats of the two-character "+1" add 1,048,576 characters to "x=1".
    input += QStringLiteral("+1").repeated(512 * 1024);
    window.Form.equationEdit->setText(input);
    std::vector<std::u16string> lines(50000, u"+(+(1)++(1))=+(2)");
    lines.back() = u"last";
    window.Engine.Next = Reported(lines);
    QTest::keyClick(window.Form.equationEdit, Qt::Key_Return);
    QCOMPARE(window.Engine.Requests.size(), std::size_t{1});
    QCOMPARE(window.RequestText(0).size(), input.size());
    QCOMPARE(window.Form.reportBox->document()->blockCount(), 50000);
    QCOMPARE(window.Form.reportBox->document()->lastBlock().text(), QStringLiteral("last"));

    window.Click(QStringLiteral("Button2"));
    QCOMPARE(window.Form.equationEdit->text().size(), input.size() + 1);
    QVERIFY(window.Form.equationEdit->text().endsWith(QStringLiteral("1+")));
  }

  // Ctrl+S suggests the equation as file name with "/" turned into "_", here "x_2=9.txt". It
  // writes the box text as UTF-8 with a final newline and leaves no other file behind. A cancelled
  // dialog then writes nothing and shows nothing.
  void ctrlSSavesTheReportUnderTheEquationsName() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    Window window;
    window.Form.equationEdit->setText(QStringLiteral("x/2=9"));
    window.Engine.Next = Reported({u"Sorn:", u"x/2=9", u"", u"Utfall:", u"x=3"});
    QTest::keyClick(window.Form.equationEdit, Qt::Key_Return);
    // Appended after the solve, so the file must hold the box's current text, not only the last
    // outcome.
    window.Form.reportBox->append(QStringLiteral("typed by the user: \u00B7 \u00E5"));

    window.Dialogs.SavePath = folder.filePath(QStringLiteral("saved.txt"));
    QTest::keyClick(window.Form.reportBox, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(window.Dialogs.SuggestedNames, std::vector<QString>{QStringLiteral("x_2=9.txt")});
    QFile saved(window.Dialogs.SavePath);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The two-byte sequences are the UTF-8 forms of · and å; the file ends in a newline after the
    // last line.
    QCOMPARE(saved.readAll(), QByteArray("Sorn:\nx/2=9\n\nUtfall:\nx=3\ntyped by the user: \xC2\xB7 \xC3\xA5\n"));
    QVERIFY(window.Dialogs.Shown.empty());
    // Hidden files are listed too, so any stray temporary file beside saved.txt would fail this.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("saved.txt")});

    window.Dialogs.SavePath.clear();  // the user cancels: nothing is written, nothing is said
    window.Form.reportBox->setPlainText(QStringLiteral("other"));
    // Sent to the equation field this time, so the shortcut must work from the field as well as
    // from the report box.
    QTest::keyClick(window.Form.equationEdit, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(window.Dialogs.SuggestedNames.size(), std::size_t{2});
    QVERIFY(window.Dialogs.Shown.empty());
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("saved.txt")});
  }

  // The chosen path lies in a folder that does not exist. The save must fail with one error box
  // under "Sorn" whose text starts with the quoted path and a line break. The temporary folder
  // must stay empty, so no subfolder may be created.
  void failedSaveIsReportedAndWritesNothing() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    Window window;
    window.Form.reportBox->setPlainText(QStringLiteral("Sorn:\nx=1"));
    window.Dialogs.SavePath = folder.filePath(QStringLiteral("missing/saved.txt"));
    QTest::keyClick(window.Form.reportBox, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(window.Dialogs.Shown.size(), std::size_t{1});
    QCOMPARE(window.Dialogs.Shown[0].Caption, QStringLiteral("Sorn"));
    QCOMPARE(window.Dialogs.Shown[0].Icon, BoxIcon::Error);
    QVERIFY2(window.Dialogs.Shown[0].Text.startsWith(
                 QStringLiteral("Rapporten vart ikkje lagra i «%1».\n").arg(window.Dialogs.SavePath)),
             qPrintable(window.Dialogs.Shown[0].Text));
    QVERIFY(QDir(folder.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
  }

  // Emitting the report's customContextMenuRequested opens its menu. The last three entries must
  // be a separator, save with Ctrl+S and print with Ctrl+P. Triggering print asks for a printer
  // once; PdfPath is empty, so that counts as a cancel.
  void reportMenuOffersSaveAndPrintWithTheirKeys() {
    Window window;
    QTextEdit* report = window.Form.reportBox;
    emit report->customContextMenuRequested(QPoint(10, 10));
    QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    const QList<QAction*> actions = menu->actions();
    // More than three entries means other actions come before the separator and the two added
    // ones.
    QVERIFY(actions.size() > 3);
    QVERIFY(actions[actions.size() - 3]->isSeparator());
    QCOMPARE(actions[actions.size() - 2]->text(), QStringLiteral("Lagre rapporten ..."));
    QCOMPARE(actions[actions.size() - 2]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    QCOMPARE(actions.back()->text(), QStringLiteral("Skriv ut ..."));
    QCOMPARE(actions.back()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    actions.back()->trigger();
    QCOMPARE(window.Dialogs.PrinterAsked, 1);
    menu->close();
  }

  // 300 report lines are printed three ways: a cancelled dialog writes nothing; a PDF path yields
  // a PDF with more than one page; a path in a missing folder raises one box with a fixed text.
  void ctrlPPrintsTheReport() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    Window window;
    QStringList lines(300, QStringLiteral("+(+(1)++(1))=+(2)"));
    window.Form.reportBox->setPlainText(lines.join(u'\n'));

    // PdfPath is still empty here, so AskPrinter answers false.
    QTest::keyClick(window.Form.equationEdit, Qt::Key_P, Qt::ControlModifier);  // the user cancels
    QCOMPARE(window.Dialogs.PrinterAsked, 1);
    QVERIFY(QDir(folder.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    window.Dialogs.PdfPath = folder.filePath(QStringLiteral("report.pdf"));
    QTest::keyClick(window.Form.equationEdit, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(window.Dialogs.PrinterAsked, 2);
    QVERIFY(window.Dialogs.Shown.empty());
    QFile printed(window.Dialogs.PdfPath);
    QVERIFY(printed.open(QIODevice::ReadOnly));
    const QByteArray pdf = printed.readAll();
    QVERIFY(pdf.startsWith("%PDF-"));
    // Counts page objects in the written PDF; more than one means the report was split across
    // pages.
    QVERIFY2(pdf.count("/Type /Page\n") > 1, "300 lines take more than one page");

    window.Dialogs.PdfPath = folder.filePath(QStringLiteral("missing/report.pdf"));
    QTest::keyClick(window.Form.equationEdit, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(window.Dialogs.Shown.size(), std::size_t{1});
    QCOMPARE(window.Dialogs.Shown[0].Text, QStringLiteral("Rapporten vart ikkje skriven ut."));
  }

  // One click on Button20 opens a visible, enabled, frameless, non-modal dialog-type window tied
  // to the main window. It has a fixed size, a sunken panel filling it, a label and a close
  // button, and is centred on its screen.
  void aboutBoxHasItsLayoutAtTheScreenCentre() {
    Window window;
    window.Click(QStringLiteral("Button20"));
    const QList<Form2*> boxes = window.Form.findChildren<Form2*>();
    QCOMPARE(boxes.size(), 1);
    Form2* about = boxes[0];
    QVERIFY(about->isVisible());
    QVERIFY(about->isWindow());
    QVERIFY(about->isEnabled());
    QVERIFY(!about->isModal());
    QVERIFY(about->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(about->windowType(), Qt::Dialog);  // kept above its owner, no taskbar entry of its own
    QVERIFY(about->windowHandle() != nullptr);
    QCOMPARE(about->windowHandle()->transientParent(), window.Form.windowHandle());
    QCOMPARE(about->size(), QSize(319, 176));
    QCOMPARE(about->font().pixelSize(), 11);
    // The centre is compared with the screen the box is on, not the one holding the main window.
    QCOMPARE(about->geometry().center(), about->screen()->geometry().center());
    QCOMPARE(about->panel->geometry(), QRect(0, 0, 319, 176));
    QCOMPARE(about->panel->frameShape(), QFrame::Panel);
    QCOMPARE(about->panel->frameShadow(), QFrame::Sunken);
    QCOMPARE(about->editionLabel->geometry(), QRect(24, 18, 81, 13));
    QCOMPARE(about->editionLabel->text(), QStringLiteral("Sorn. 1. utgåve."));
    QCOMPARE(about->closeButton->geometry(), QRect(232, 136, 75, 25));
    QCOMPARE(about->closeButton->text(), QStringLiteral("Lukk"));
  }

  // Two clicks give two boxes. Closing the first destroys it while the second and the main window
  // stay; a third box can still open, and closing the second leaves one.
  void aboutBoxesOpenAndCloseIndependently() {
    Window window;
    window.Click(QStringLiteral("Button20"));
    window.Click(QStringLiteral("Button20"));
    const QList<Form2*> boxes = window.Form.findChildren<Form2*>();
    QCOMPARE(boxes.size(), 2);
    QPointer<Form2> first = boxes[0];
    QPointer<Form2> second = boxes[1];
    QVERIFY(first->isVisible() && second->isVisible());

    QTest::mouseClick(first->closeButton, Qt::LeftButton);
    // A QPointer turns null only when the object is destroyed, so merely hiding the box would
    // fail. QTRY polls because destruction may happen after the click returns.
    QTRY_VERIFY(first.isNull());
    QVERIFY(second->isVisible());
    QVERIFY(window.Form.isVisible());

    window.Click(QStringLiteral("Button20"));
    QCOMPARE(window.Form.findChildren<Form2*>().size(), 2);
    QTest::mouseClick(second->closeButton, Qt::LeftButton);
    QTRY_VERIFY(second.isNull());
    QCOMPARE(window.Form.findChildren<Form2*>().size(), 1);
  }

  // Escape in the main window closes no box and starts no solve; Escape in the active box closes
  // only that box.
  void escapeClosesTheActiveAboutBoxOnly() {
    Window window;
    window.Click(QStringLiteral("Button20"));
    window.Click(QStringLiteral("Button20"));
    const QList<Form2*> boxes = window.Form.findChildren<Form2*>();
    QCOMPARE(boxes.size(), 2);
    QPointer<Form2> first = boxes[0];
    QPointer<Form2> second = boxes[1];

    window.Form.activateWindow();
    // Polls until the main window really is active, so the Escape below goes to it and not to a
    // box.
    QTRY_COMPARE(QApplication::activeWindow(), &window.Form);
    QTest::keyClick(window.Form.equationEdit, Qt::Key_Escape);
    QVERIFY(first->isVisible() && second->isVisible());

    second->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), second.data());
    // The key goes to the focused widget inside the second box, which is now the active window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(second.isNull());
    QVERIFY(first->isVisible());
    QVERIFY(window.Engine.Requests.empty());
  }

  void closingTheWindowClosesEveryAboutBox() {
    Window window;
    window.Click(QStringLiteral("Button20"));
    window.Click(QStringLiteral("Button20"));
    const QList<Form2*> boxes = window.Form.findChildren<Form2*>();
    QCOMPARE(boxes.size(), 2);
    QPointer<Form2> first = boxes[0];
    QPointer<Form2> second = boxes[1];
    // close() returns true when the main window accepted the close.
    QVERIFY(window.Form.close());
    // Both boxes must be destroyed, not just hidden, once the main window closes.
    QTRY_VERIFY(first.isNull() && second.isNull());
    QVERIFY(!window.Form.isVisible());
  }
};

// QTEST_MAIN supplies main with a QApplication and runs every private slot. The moc include is
// needed because WindowTest, with Q_OBJECT, is declared in this .cpp file.
QTEST_MAIN(WindowTest)
#include "window_test.moc"
