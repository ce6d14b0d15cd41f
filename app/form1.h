// Form1, the equation window: the input box, the character buttons, the solve button, the
// "Valfrie teikn" check box, the report box and the "Om" button.
#pragma once

#include <QWidget>

#include "equation_edit.h"
#include "message_presenter.h"
#include "window_logic.h"

class QCheckBox;
class QKeyEvent;
class QPushButton;
class QTextEdit;

namespace sorn::app {

// What the window works with; the defaults are the real engine and the application's message box.
struct Form1Dependencies {
  SolveFunction Solve = sorn::Solve;
  MessagePresenter* Presenter = nullptr;  // not owned; nullptr: the application's modal message box
};

// One character button: its object name, character, left edge, tool tip and accessible name.
struct CharacterButton {
  const char* Name;
  char16_t Character;
  int Left;
  const char16_t* ToolTip;
  const char16_t* AccessibleName;
};

class Form1 : public QWidget {
  Q_OBJECT

 public:
  explicit Form1(Form1Dependencies dependencies = {}, QWidget* parent = nullptr);

  EquationEdit* equationEdit;
  QPushButton* solveButton;
  QTextEdit* reportBox;
  QCheckBox* optionalSignsBox;
  QPushButton* aboutButton;

 protected:
  // Key preview: sees every key pressed in this window before the focused control does.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QPushButton* AddButton(const QString& name, const QString& caption, QRect geometry);
  void AddCharacterButton(const CharacterButton& character);
  void SetReportTextColour(const QColor& colour);
  bool IsFirstReceiverOfKeys(const QObject* watched) const;

  void CharacterButtonClick(const QString& character);
  void SolveButtonClick();
  void AboutButtonClick();
  void FormKeyDown(const QKeyEvent& key);

  SolveFunction solve_;
  ApplicationMessageBox messageBox_;
  MessagePresenter* presenter_;
};

}  // namespace sorn::app
