/*
 * Maps a resource name, matched without regard to case, to the bytes between its begin and end
 * symbols by a linear search of a two-entry table; an unknown name gives nullopt.
 */
#include "resources.h"

#include <array>

// Bounds of the resources, defined in resources.S.
extern "C" {
extern const char sorn_forskrift_begin[];
extern const char sorn_forskrift_end[];
extern const char sorn_brukaravtale_begin[];
extern const char sorn_brukaravtale_end[];
}

namespace sorn {
namespace {

struct Resource {
  QStringView Name;
  const char* Begin;
  const char* End;
};

const std::array<Resource, 2> kResources{{
    {u"FORSKRIFT", sorn_forskrift_begin, sorn_forskrift_end},
    {u"BRUKARAVTALE", sorn_brukaravtale_begin, sorn_brukaravtale_end},
}};

}  // namespace

std::optional<QByteArrayView> FindResource(QStringView name) {
  for (const Resource& resource : kResources) {
    if (resource.Name.compare(name, Qt::CaseInsensitive) == 0) {
      // The view runs from Begin up to, but not including, End, so its size is End minus Begin,
      // and it refers to those bytes without owning them.
      return QByteArrayView(resource.Begin, resource.End);
    }
  }
  return std::nullopt;
}

}  // namespace sorn
