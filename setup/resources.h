// The raw-data resources SornSetup carries in its own file.
#pragma once

#include <QByteArrayView>
#include <QStringView>
#include <optional>

namespace sorn {

// The content of the resource called `name` ("forskrift" or "brukaravtale"), names matched
// without regard to case; nullopt when the installer carries no resource of that name.
std::optional<QByteArrayView> FindResource(QStringView name);

}  // namespace sorn
