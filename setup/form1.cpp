#include "form1.h"

#include <QCoreApplication>
#include <QDir>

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

Form1::Form1() {
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setWindowTitle(QStringLiteral("Sorn"));
  setFixedSize(15, 14);
  error_ = FormCreate();
}

std::optional<QString> Form1::FormCreate() {
  // The folder of the running program file itself (/proc/self/exe on Linux), never the current
  // directory or argv[0].
  const QDir folder(QCoreApplication::applicationDirPath());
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
