// The font of the windows: Tahoma at 11 pixels.
#pragma once

#include <QFont>

namespace sorn::app {

// Tahoma, pixel size 11. When the system's fonts lack Tahoma, a known copy (such as the one
// Debian's fonts-wine ships outside the font path) is loaded first; failing that the system's
// sans-serif font takes its place.
QFont FormFont();

}  // namespace sorn::app
