// The installer's job: writing the files it carries into a folder.
#pragma once

#include <QDir>
#include <QString>
#include <optional>

namespace sorn {

// The folder that holds the running installer's own program file (through /proc/self/exe, so
// links are followed), never the current directory or argv[0]; nullopt when it cannot be found.
std::optional<QDir> InstallerFolder();

// Writes the resource "forskrift" as "Sorn.exe" and then "brukaravtale" as "Brukaravtale.txt"
// into `folder`; stops at the first failure and returns its error text, nullopt when both files
// were written. Needs no application object and no display.
std::optional<QString> WriteDeliveries(const QDir& folder);

}  // namespace sorn
