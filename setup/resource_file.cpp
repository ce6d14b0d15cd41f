#include "resource_file.h"

#include <QDir>
#include <QFileDevice>
#include <QSaveFile>

namespace sorn {
namespace {

QString CannotWrite(const QString& path, const QString& reason) {
  return QStringLiteral("Kan ikkje skrive fila \"%1\": %2").arg(QDir::toNativeSeparators(path), reason);
}

// `permissions` with the execute permission added for the owner and for every class that may read.
QFileDevice::Permissions WithExecute(QFileDevice::Permissions permissions) {
  permissions |= QFileDevice::ExeOwner;
  if (permissions.testFlag(QFileDevice::ReadGroup)) permissions |= QFileDevice::ExeGroup;
  if (permissions.testFlag(QFileDevice::ReadOther)) permissions |= QFileDevice::ExeOther;
  return permissions;
}

}  // namespace

std::optional<QString> WriteResourceFile(QByteArrayView data, const QString& path, bool executable) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return CannotWrite(path, file.errorString());
  if (file.write(data.data(), data.size()) != data.size()) {
    return CannotWrite(path, file.errorString());  // the temporary file is removed unrenamed
  }
  if (executable && !file.setPermissions(WithExecute(file.permissions()))) {
    return CannotWrite(path, file.errorString());
  }
  if (!file.commit()) return CannotWrite(path, file.errorString());
  return std::nullopt;
}

}  // namespace sorn
