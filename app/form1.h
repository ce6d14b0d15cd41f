// Form1, the equation window: the input box, the character buttons, the solve button, the
// "Valfrie teikn" check box, the report box and the "Om" button; the report is saved with Ctrl+S
// and printed with Ctrl+P or from the report box's context menu.
#pragma once

#include <QWidget>

#include "equation_edit.h"
#include "window_dialogs.h"
#include "window_logic.h"

class QAction;
class QCheckBox;
class QKeyEvent;
class QPushButton;
class QTextEdit;

namespace sorn::app {

// What the window works with; the defaults are the real engine and the toolkit's dialogs.
struct Form1Dependencies {
  SolveFunction Solve = sorn::Solve;
  WindowDialogs* Dialogs = nullptr;  // not owned; nullptr: the toolkit's modal dialogs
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
  QAction* saveReportAction;   // "Lagre rapporten ...", Ctrl+S
  QAction* printReportAction;  // "Skriv ut ...", Ctrl+P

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
  void ShowReportMenu(QPoint position);
  void SaveReportClick();
  void PrintReportClick();
  void FormKeyDown(const QKeyEvent& key);

  SolveFunction solve_;
  ToolkitDialogs toolkitDialogs_;
  WindowDialogs* dialogs_;
};

}  // namespace sorn::app
