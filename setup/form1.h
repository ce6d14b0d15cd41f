// The installer's main window: small, borderless, and on the normal path never shown.
#pragma once

#include <QString>
#include <QWidget>
#include <optional>

namespace sorn {

class Form1 : public QWidget {
 public:
  // Creating the window does the installer's whole job (FormCreate).
  Form1();

  // The error that ended the job, or nullopt when both files were written.
  const std::optional<QString>& Error() const { return error_; }

 private:
  // Writes the resource "forskrift" as "Sorn.exe" and then "brukaravtale" as "Brukaravtale.txt"
  // into the folder that holds the running installer; stops at the first failure and returns its
  // error text.
  static std::optional<QString> FormCreate();

  std::optional<QString> error_;
};

}  // namespace sorn
