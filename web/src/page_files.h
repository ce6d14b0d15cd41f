// The page's files (web/page/), embedded in the program when it is built, so that sorn-web is all there is to
// deploy.
#pragma once

#include <span>
#include <string_view>

namespace sorn::web {

struct PageFile {
  std::string_view Path;         // the path it is served at: "/" for index.html, "/" + its name otherwise
  std::string_view ContentType;  // from its extension
  std::string_view Bytes;
};

std::span<const PageFile> PageFiles();

}  // namespace sorn::web
