/*
 * Writes each entry of kDeliveries in table order, taking its bytes from FindResource and passing
 * them to WriteResourceFile. Each entry names a resource, its file name in the target folder and
 * whether the execute permission is added.
 */
#include "deliveries.h"

#include <QFileInfo>

#include "resource_file.h"
#include "resources.h"

namespace sorn {
namespace {

struct Delivery {
  QStringView Resource;
  QStringView FileName;
  bool Executable;
};

constexpr Delivery kDeliveries[] = {
    {u"forskrift", u"Sorn.exe", true},
    {u"brukaravtale", u"Brukaravtale.txt", false},
};

}  // namespace

std::optional<QDir> InstallerFolder() {
  // canonicalFilePath is empty when the path cannot be resolved, and that becomes nullopt.
  const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
  if (program.isEmpty()) return std::nullopt;
  return QFileInfo(program).dir();
}

std::optional<QString> WriteDeliveries(const QDir& folder) {
  for (const Delivery& delivery : kDeliveries) {
    const std::optional<QByteArrayView> data = FindResource(delivery.Resource);
    if (!data) {
      return QStringLiteral("Finn ikkje ressursen \"%1\".").arg(delivery.Resource);
    }
    const QString path = folder.filePath(delivery.FileName.toString());
    if (std::optional<QString> error = WriteResourceFile(*data, path, delivery.Executable)) {
      return error;
    }
  }
  return std::nullopt;
}

}  // namespace sorn
