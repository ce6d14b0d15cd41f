/*
 * Builds the fixed-size equation window by hand, in pixel geometry: the equation field, solve
 * button, report box, character buttons, check box and About button, followed by the tab order,
 * set by object name. A solve runs from SolveButtonClick through MakeSolveRequest, RunSolve and
 * ViewOf, and ends in either a message box shown through dialogs_ or the report text. Saving and
 * printing also ask through dialogs_, so any WindowDialogs given in Form1Dependencies replaces
 * toolkitDialogs_. An application-wide event filter sees key presses before the focused control,
 * so Enter anywhere in the window clicks the solve button.
 */
#include "form1.h"

#include <limits>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>

#include "form2.h"
#include "form_font.h"
#include "report_file.h"

namespace sorn::app {
namespace {

// Gives the widget's background role the system's button-face colour.
void PaintButtonFace(QWidget* widget, QPalette::ColorRole role) {
  // The widget's own palette supplies the Button colour, so the face follows the current style.
  QPalette face = widget->palette();
  face.setColor(role, face.color(QPalette::Button));
  widget->setPalette(face);
}

// Sets the tool tip and the accessible name in one call, so each control described here gets both.
void Describe(QWidget* control, const QString& toolTip, const QString& accessibleName) {
  control->setToolTip(toolTip);
  control->setAccessibleName(accessibleName);
}

// The character buttons, in the tab order: each appends its character to the equation. The tool
// tip gives the character's word and an example, the accessible name the word alone.
constexpr CharacterButton kCharacterButtons[] = {
    {"Button2", u'+', 8, u"+ — tilleggjing: 3+2 = 5, eller ejom: +3", u"Tilleggjing"},
    {"Button3", u'-', 40, u"- — fråtrekkjing: 5-2 = 3, eller ejom: -3", u"Fråtrekkjing"},
    {"Button4", u'·', 72, u"· — gonging: 3·2 = 6 (i sornet: Ctrl+.)", u"Gonging"},
    {"Button5", u':', 104, u": — deling: 6:2 = 3", u"Deling"},
    {"Button6", u'/', 137, u"/ — opphøgjing (potens): 3/2 = 9", u"Opphøgjing"},
    {"Button7", u'\\', 169, u"\\ — nedhøgjing (rot): 9\\2 = 3", u"Nedhøgjing"},
    {"Button8", u'=', 201, u"= — likheitsteikn: eitt i kvart sorn", u"Likheitsteikn"},
    {"Button9", u'1', 266, u"1 — enkelttal", u"Enkelttal 1"},
    {"Button10", u'2', 298, u"2 — enkelttal", u"Enkelttal 2"},
    {"Button11", u'3', 331, u"3 — enkelttal", u"Enkelttal 3"},
    {"Button12", u'4', 363, u"4 — enkelttal", u"Enkelttal 4"},
    {"Button13", u'5', 395, u"5 — enkelttal", u"Enkelttal 5"},
    {"Button14", u'6', 428, u"6 — enkelttal", u"Enkelttal 6"},
    {"Button15", u'7', 460, u"7 — enkelttal", u"Enkelttal 7"},
    {"Button16", u'8', 492, u"8 — enkelttal", u"Enkelttal 8"},
    {"Button17", u'9', 525, u"9 — enkelttal", u"Enkelttal 9"},
    {"Button18", u'.', 557, u". — stikk (desimalteikn): 2.5", u"Stikk"},
    {"Button19", u'0', 234, u"0 — enkelttal", u"Enkelttal 0"},
    {"Button21", u'(', 589, u"( — byrjingsparentes", u"Byrjingsparentes"},
    {"Button22", u')', 622, u") — endingsparentes", u"Endingsparentes"},
};

}  // namespace

// dialogs_ falls back to the member toolkitDialogs_ when no dialogs are given. toolkitDialogs_ is
// declared before dialogs_, so it is built first.
Form1::Form1(Form1Dependencies dependencies, QWidget* parent)
    : QWidget(parent),
      solve_(std::move(dependencies.Solve)),
      toolkitDialogs_(this),
      dialogs_(dependencies.Dialogs != nullptr ? dependencies.Dialogs : &toolkitDialogs_) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(kApplicationTitle);
  setFont(FormFont());
  // Every child's geometry below is in absolute pixels for this size.
  setFixedSize(851, 704);

  PaintButtonFace(this, QPalette::Window);
  // Without auto-fill, the Window colour set just above would not be painted.
  setAutoFillBackground(true);

  // The tab order is set below, once all controls are made.
  equationEdit = new EquationEdit(this);
  equationEdit->setObjectName(QStringLiteral("Edit1"));
  equationEdit->setGeometry(8, 8, 835, 21);
  // QLineEdit's default length limit of 32767 is lifted, so a long equation is never cut.
  equationEdit->setMaxLength(std::numeric_limits<int>::max());
  PaintButtonFace(equationEdit, QPalette::Base);
  Describe(equationEdit,
           QStringLiteral("Sornet: tal, x, gjerningane + - · : / \\, parentesar og eitt likheitsteikn, "
                          "til dømes (3+x)·2=8.\nEnter løyser sornet. %1 skriv · (gonging) "
                          "der skrivemerket står.")
               .arg(kMultiplicationSignKey.toString(QKeySequence::NativeText)),
           QStringLiteral("Sornet"));

  solveButton = AddButton(QStringLiteral("Button1"), kApplicationTitle, QRect(654, 36, 67, 21));
  Describe(solveButton, QStringLiteral("Løys sornet og skriv rapporten (Enter)"), QStringLiteral("Løys sornet"));
  connect(solveButton, &QPushButton::clicked, this, &Form1::SolveButtonClick);

  reportBox = new QTextEdit(this);
  reportBox->setObjectName(QStringLiteral("RichEdit1"));
  reportBox->setGeometry(8, 63, 835, 633);
  reportBox->setFont(FormFont());
  PaintButtonFace(reportBox, QPalette::Base);
  // Rich text pasted into the report arrives as plain text.
  reportBox->setAcceptRichText(false);
  reportBox->setLineWrapMode(QTextEdit::NoWrap);
  reportBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  reportBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Tab moves the focus on instead of typing a tab, so the tab order can pass through the report.
  reportBox->setTabChangesFocus(true);
  Describe(reportBox,
           QStringLiteral("Rapporten om sornet. %1 lagrar han, %2 skriv han ut.")
               .arg(QKeySequence(QKeySequence::Save).toString(QKeySequence::NativeText),
                    QKeySequence(QKeySequence::Print).toString(QKeySequence::NativeText)),
           QStringLiteral("Rapporten"));
  // A custom menu lets ShowReportMenu add the save and print entries under the standard ones.
  reportBox->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(reportBox, &QTextEdit::customContextMenuRequested, this, &Form1::ShowReportMenu);

  // Shortcuts of the whole window; the report box's context menu shows them too.
  saveReportAction = new QAction(QStringLiteral("Lagre rapporten ..."), this);
  saveReportAction->setShortcut(QKeySequence::Save);
  connect(saveReportAction, &QAction::triggered, this, &Form1::SaveReportClick);
  // Added to the window, the shortcut works wherever the focus is in it. The same action object
  // later appears in the report's menu.
  addAction(saveReportAction);
  printReportAction = new QAction(QStringLiteral("Skriv ut ..."), this);
  printReportAction->setShortcut(QKeySequence::Print);
  connect(printReportAction, &QAction::triggered, this, &Form1::PrintReportClick);
  addAction(printReportAction);

  // Buttons are made in array order, which is also their order in the tab list. Their left edges
  // are not ascending: "0" sits at 234, left of "1" at 266, yet it comes after ".".
  for (const CharacterButton& button : kCharacterButtons) {
    AddCharacterButton(button);
  }

  optionalSignsBox = new QCheckBox(QStringLiteral("Valfrie teikn"), this);
  optionalSignsBox->setObjectName(QStringLiteral("CheckBox1"));
  optionalSignsBox->setGeometry(728, 40, 78, 14);
  Describe(optionalSignsBox,
           QStringLiteral("Vis alle valfrie teikn i rapporten: ejom + og parentesar som elles fell bort"),
           QStringLiteral("Valfrie teikn"));

  aboutButton = AddButton(QStringLiteral("Button20"), QStringLiteral("Om"), QRect(809, 36, 34, 21));
  connect(aboutButton, &QPushButton::clicked, this, &Form1::AboutButtonClick);
  Describe(aboutButton, QStringLiteral("Om Sorn"), QStringLiteral("Om Sorn"));

  const QStringList tabOrder = {
      QStringLiteral("Edit1"),    QStringLiteral("Button1"),   QStringLiteral("RichEdit1"), QStringLiteral("Button2"),
      QStringLiteral("Button3"),  QStringLiteral("Button4"),   QStringLiteral("Button5"),   QStringLiteral("Button6"),
      QStringLiteral("Button7"),  QStringLiteral("Button8"),   QStringLiteral("Button9"),   QStringLiteral("Button10"),
      QStringLiteral("Button11"), QStringLiteral("Button12"),  QStringLiteral("Button13"),  QStringLiteral("Button14"),
      QStringLiteral("Button15"), QStringLiteral("Button16"),  QStringLiteral("Button17"),  QStringLiteral("Button18"),
      QStringLiteral("Button19"), QStringLiteral("CheckBox1"), QStringLiteral("Button20"),  QStringLiteral("Button21"),
      QStringLiteral("Button22")};
  // Consecutive names are chained: (Edit1, Button1), (Button1, RichEdit1) and so on. Each name
  // must match an object name set above, or findChild yields nullptr.
  for (qsizetype i = 1; i < tabOrder.size(); ++i) {
    setTabOrder(findChild<QWidget*>(tabOrder[i - 1]), findChild<QWidget*>(tabOrder[i]));
  }
  equationEdit->setFocus();

  // The window is centred on the available area, which excludes panels and taskbars. With no
  // primary screen it keeps its default place.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame(QPoint(0, 0), size());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }

  // Key presses are delivered to the focused child, not the window, so the filter sits on the
  // whole application. eventFilter then picks out this window's keys.
  qApp->installEventFilter(this);
}

QPushButton* Form1::AddButton(const QString& name, const QString& caption, QRect geometry) {
  auto* button = new QPushButton(caption, this);
  button->setObjectName(name);
  button->setGeometry(geometry);
  return button;
}

void Form1::AddCharacterButton(const CharacterButton& character) {
  const QString caption = QString(character.Character);
  QPushButton* button = AddButton(QString::fromLatin1(character.Name), caption, QRect(character.Left, 36, 26, 21));
  Describe(button, QString::fromUtf16(character.ToolTip), QString::fromUtf16(character.AccessibleName));
  // The caption is captured by value. With this as the context, the connection ends when the
  // window goes.
  connect(button, &QPushButton::clicked, this, [this, caption] { CharacterButtonClick(caption); });
}

void Form1::CharacterButtonClick(const QString& character) {
  // The caret is moved to the end first, so the character is appended even if the caret was
  // elsewhere or text was selected (insert would replace a selection). It is moved to the end
  // again after the focus change.
  equationEdit->end(false);  // caret after the last character, nothing selected
  equationEdit->insert(character);
  equationEdit->setFocus();
  equationEdit->end(false);
}

void Form1::SolveButtonClick() {
  const SolveRequest request = MakeSolveRequest(equationEdit->text(), optionalSignsBox->isChecked());
  // The window waits for the engine; the busy cursor says so. RunSolve never throws.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const SolveOutcome outcome = RunSolve(solve_, request);
  QGuiApplication::restoreOverrideCursor();
  // ViewOf chooses between a box and report text, and says whether to fill the report in white.
  const OutcomeView view = ViewOf(outcome, request.ShowOptionalSigns);
  if (view.Box) {
    dialogs_->ShowMessage(*view.Box);
    return;
  }
  if (view.ReportText) {
    // Afterwards the text colour becomes the window's WindowText colour, not whatever Text colour
    // the report had before.
    if (view.WhiteWhileFilling) {
      SetReportTextColour(Qt::white);
    }
    reportBox->setPlainText(*view.ReportText);  // in one go: one layout, no repaint per line
    if (view.WhiteWhileFilling) {
      SetReportTextColour(palette().color(QPalette::WindowText));
    }
  }
}

void Form1::SetReportTextColour(const QColor& colour) {
  QPalette reportPalette = reportBox->palette();
  reportPalette.setColor(QPalette::Text, colour);
  reportBox->setPalette(reportPalette);
}

void Form1::AboutButtonClick() {
  // Each click makes a new box owned by this window, so several can be open at once. Each deletes
  // itself when closed.
  auto* about = new Form2(this);
  about->setEnabled(true);
  about->show();
}

void Form1::ShowReportMenu(QPoint position) {
  // The position is in viewport coordinates, so it is mapped through the viewport when the menu
  // pops up.
  QMenu* menu = reportBox->createStandardContextMenu(position);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->addSeparator();
  menu->addAction(saveReportAction);
  menu->addAction(printReportAction);
  menu->popup(reportBox->viewport()->mapToGlobal(position));
}

void Form1::SaveReportClick() {
  // The offered name comes from the current equation. An empty path means the dialog was
  // cancelled.
  const QString path = dialogs_->AskSavePath(ReportFileName(equationEdit->text()));
  if (path.isEmpty()) {
    return;
  }
  if (const std::optional<QString> error = SaveReport(path, reportBox->toPlainText())) {
    dialogs_->ShowMessage({kApplicationTitle, *error, BoxIcon::Error});
  }
}

void Form1::PrintReportClick() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(kApplicationTitle);
  // A false answer means the print dialog was cancelled, and nothing is printed.
  if (!dialogs_->AskPrinter(printer)) {
    return;
  }
  if (const std::optional<QString> error = PrintReport(printer, reportBox->toPlainText())) {
    dialogs_->ShowMessage({kApplicationTitle, *error, BoxIcon::Error});
  }
}

void Form1::FormKeyDown(const QKeyEvent& key) {
  // Key_Enter is the keypad key, Key_Return the main one.
  if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
    // click() emits clicked, which runs SolveButtonClick. The key is not consumed here.
    solveButton->click();
  }
}

bool Form1::IsFirstReceiverOfKeys(const QObject* watched) const {
  // A key goes first to the window's focus widget (or the window itself) and from there, while
  // ignored, up to its parents; only its first delivery counts.
  const auto* widget = qobject_cast<const QWidget*>(watched);
  // The filter also sees keys in About boxes; those widgets have their own window, so their keys
  // are skipped.
  if (widget == nullptr || widget->window() != this) {
    return false;
  }
  const QWidget* focused = focusWidget();
  // Example: Return in the equation field reaches Edit1 first. If Edit1 ignores it, it goes up to
  // Form1, but focused is still Edit1, so the key counts once.
  return widget == (focused != nullptr ? focused : this);
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && IsFirstReceiverOfKeys(watched)) {
    FormKeyDown(*static_cast<QKeyEvent*>(event));
  }
  // The base returns false, so the key is still delivered.
  return QWidget::eventFilter(watched, event);  // the key goes on to the focused control
}

void Form1::closeEvent(QCloseEvent* event) {
  // FormClose: ends the application, and with it every open About box.
  for (Form2* about : findChildren<Form2*>(QString(), Qt::FindDirectChildrenOnly)) {
    about->close();
  }
  QWidget::closeEvent(event);
  // quit ends the event loop, so exec in main returns.
  QCoreApplication::quit();
}

}  // namespace sorn::app
