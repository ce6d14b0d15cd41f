#include "form1.h"

#include <limits>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>

#include "form2.h"
#include "form_font.h"

namespace sorn::app {
namespace {

// Gives the widget's background role the system's button-face colour.
void PaintButtonFace(QWidget* widget, QPalette::ColorRole role) {
  QPalette face = widget->palette();
  face.setColor(role, face.color(QPalette::Button));
  widget->setPalette(face);
}

}  // namespace

Form1::Form1(Form1Dependencies dependencies, QWidget* parent)
    : QWidget(parent),
      solve_(std::move(dependencies.Solve)),
      messageBox_(this),
      presenter_(dependencies.Presenter != nullptr ? dependencies.Presenter : &messageBox_) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(kApplicationTitle);
  setFont(FormFont());
  setFixedSize(851, 704);

  PaintButtonFace(this, QPalette::Window);
  setAutoFillBackground(true);

  // Created in the tab order, which setTabOrder below states once more.
  equationEdit = new EquationEdit(this);
  equationEdit->setObjectName(QStringLiteral("Edit1"));
  equationEdit->setGeometry(8, 8, 835, 21);
  equationEdit->setMaxLength(std::numeric_limits<int>::max());
  PaintButtonFace(equationEdit, QPalette::Base);

  solveButton = AddButton(QStringLiteral("Button1"), kApplicationTitle, QRect(654, 36, 67, 21));
  connect(solveButton, &QPushButton::clicked, this, &Form1::SolveButtonClick);

  reportBox = new QTextEdit(this);
  reportBox->setObjectName(QStringLiteral("RichEdit1"));
  reportBox->setGeometry(8, 63, 835, 633);
  reportBox->setFont(FormFont());
  PaintButtonFace(reportBox, QPalette::Base);
  reportBox->setAcceptRichText(false);
  reportBox->setLineWrapMode(QTextEdit::NoWrap);
  reportBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  reportBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  reportBox->setTabChangesFocus(true);

  AddCharacterButton(QStringLiteral("Button2"), QStringLiteral("+"), 8);
  AddCharacterButton(QStringLiteral("Button3"), QStringLiteral("-"), 40);
  AddCharacterButton(QStringLiteral("Button4"), QStringLiteral("\u00B7"), 72);  // "·", the multiplication
  AddCharacterButton(QStringLiteral("Button5"), QStringLiteral(":"), 104);
  AddCharacterButton(QStringLiteral("Button6"), QStringLiteral("/"), 137);
  AddCharacterButton(QStringLiteral("Button7"), QStringLiteral("\\"), 169);
  AddCharacterButton(QStringLiteral("Button8"), QStringLiteral("="), 201);
  AddCharacterButton(QStringLiteral("Button9"), QStringLiteral("1"), 266);
  AddCharacterButton(QStringLiteral("Button10"), QStringLiteral("2"), 298);
  AddCharacterButton(QStringLiteral("Button11"), QStringLiteral("3"), 331);
  AddCharacterButton(QStringLiteral("Button12"), QStringLiteral("4"), 363);
  AddCharacterButton(QStringLiteral("Button13"), QStringLiteral("5"), 395);
  AddCharacterButton(QStringLiteral("Button14"), QStringLiteral("6"), 428);
  AddCharacterButton(QStringLiteral("Button15"), QStringLiteral("7"), 460);
  AddCharacterButton(QStringLiteral("Button16"), QStringLiteral("8"), 492);
  AddCharacterButton(QStringLiteral("Button17"), QStringLiteral("9"), 525);
  AddCharacterButton(QStringLiteral("Button18"), QStringLiteral("."), 557);
  AddCharacterButton(QStringLiteral("Button19"), QStringLiteral("0"), 234);

  optionalSignsBox = new QCheckBox(QStringLiteral("Valfrie teikn"), this);
  optionalSignsBox->setObjectName(QStringLiteral("CheckBox1"));
  optionalSignsBox->setGeometry(728, 40, 78, 14);

  aboutButton = AddButton(QStringLiteral("Button20"), QStringLiteral("Om"), QRect(809, 36, 34, 21));
  connect(aboutButton, &QPushButton::clicked, this, &Form1::AboutButtonClick);

  AddCharacterButton(QStringLiteral("Button21"), QStringLiteral("("), 589);
  AddCharacterButton(QStringLiteral("Button22"), QStringLiteral(")"), 622);

  const QStringList tabOrder = {
      QStringLiteral("Edit1"),    QStringLiteral("Button1"),  QStringLiteral("RichEdit1"),
      QStringLiteral("Button2"),  QStringLiteral("Button3"),  QStringLiteral("Button4"),
      QStringLiteral("Button5"),  QStringLiteral("Button6"),  QStringLiteral("Button7"),
      QStringLiteral("Button8"),  QStringLiteral("Button9"),  QStringLiteral("Button10"),
      QStringLiteral("Button11"), QStringLiteral("Button12"), QStringLiteral("Button13"),
      QStringLiteral("Button14"), QStringLiteral("Button15"), QStringLiteral("Button16"),
      QStringLiteral("Button17"), QStringLiteral("Button18"), QStringLiteral("Button19"),
      QStringLiteral("CheckBox1"), QStringLiteral("Button20"), QStringLiteral("Button21"),
      QStringLiteral("Button22")};
  for (qsizetype i = 1; i < tabOrder.size(); ++i) {
    setTabOrder(findChild<QWidget*>(tabOrder[i - 1]), findChild<QWidget*>(tabOrder[i]));
  }
  equationEdit->setFocus();

  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame(QPoint(0, 0), size());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }

  qApp->installEventFilter(this);
}

QPushButton* Form1::AddButton(const QString& name, const QString& caption, QRect geometry) {
  auto* button = new QPushButton(caption, this);
  button->setObjectName(name);
  button->setGeometry(geometry);
  return button;
}

void Form1::AddCharacterButton(const QString& name, const QString& caption, int left) {
  QPushButton* button = AddButton(name, caption, QRect(left, 36, 26, 21));
  connect(button, &QPushButton::clicked, this, [this, caption] { CharacterButtonClick(caption); });
}

void Form1::CharacterButtonClick(const QString& character) {
  equationEdit->end(false);  // caret after the last character, nothing selected
  equationEdit->insert(character);
  equationEdit->setFocus();
  equationEdit->end(false);
}

void Form1::SolveButtonClick() {
  const SolveRequest request = MakeSolveRequest(equationEdit->text(), optionalSignsBox->isChecked());
  const OutcomeView view = ViewOf(RunSolve(solve_, request), request.ShowOptionalSigns);
  if (view.Box) {
    presenter_->Show(*view.Box);
    return;
  }
  if (view.ReportText) {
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
  auto* about = new Form2(this);
  about->setEnabled(true);
  about->show();
}

void Form1::FormKeyDown(const QKeyEvent& key) {
  if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
    solveButton->click();
  }
}

bool Form1::IsFirstReceiverOfKeys(const QObject* watched) const {
  // A key goes first to the window's focus widget (or the window itself) and from there, while
  // ignored, up to its parents; only its first delivery counts.
  const auto* widget = qobject_cast<const QWidget*>(watched);
  if (widget == nullptr || widget->window() != this) {
    return false;
  }
  const QWidget* focused = focusWidget();
  return widget == (focused != nullptr ? focused : this);
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && IsFirstReceiverOfKeys(watched)) {
    FormKeyDown(*static_cast<QKeyEvent*>(event));
  }
  return QWidget::eventFilter(watched, event);  // the key goes on to the focused control
}

void Form1::closeEvent(QCloseEvent* event) {
  // FormClose: ends the application, and with it every open About box.
  for (Form2* about : findChildren<Form2*>(QString(), Qt::FindDirectChildrenOnly)) {
    about->close();
  }
  QWidget::closeEvent(event);
  QCoreApplication::quit();
}

}  // namespace sorn::app
