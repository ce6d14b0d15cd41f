// Writing one resource out to a file.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace sorn {

// Writes `data` to the file `path`, replacing any file of that name. The data go to a temporary
// file in the same folder, which is renamed over `path` only once fully written and flushed, so a
// failure never leaves a truncated file and never destroys the previous one. With `executable`, the
// file also gets the execute permission wherever it has the read permission. Returns nullopt on
// success, otherwise the error text, which names the file's full name and the system's reason.
std::optional<QString> WriteResourceFile(QByteArrayView data, const QString& path, bool executable);

}  // namespace sorn
