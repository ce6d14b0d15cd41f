/*
 * Gives the windows their font, first registering Tahoma from a known file when no installed
 * family has it. A function-local static makes that load run only once, on the first call.
 */
#include "form_font.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

namespace sorn::app {
namespace {

const QString kFamily = QStringLiteral("Tahoma");

void LoadTahomaWhenMissing() {
  if (QFontDatabase::hasFamily(kFamily)) {
    return;
  }
  const QStringList places = {
      QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"),
      QStringLiteral("/usr/share/fonts/truetype/wine/tahoma.ttf"),
      QStringLiteral("/usr/share/fonts/wine/tahoma.ttf"),
  };
  for (const QString& place : places) {
    // The first copy that exists and loads ends the search. If none loads, the sans-serif style
    // hint chooses the fallback.
    if (QFile::exists(place) && QFontDatabase::addApplicationFont(place) >= 0) {
      return;
    }
  }
}

}  // namespace

QFont FormFont() {
  static const bool loaded = (LoadTahomaWhenMissing(), true);
  static_cast<void>(loaded);
  QFont font(kFamily);
  font.setStyleHint(QFont::SansSerif);
  // Pixel size keeps the same height on any screen resolution, to match the pixel geometry.
  font.setPixelSize(11);
  return font;
}

}  // namespace sorn::app
