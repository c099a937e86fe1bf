#include "wx/frame/wx_link_opener.h"

#include <filesystem>
#include <system_error>

#include <wx/utils.h>

namespace {

// The desktop's opener with `target` as its one argument.
bool xdgOpen(const std::string& target) {
  const char* argv[] = {"xdg-open", target.c_str(), nullptr};
  return wxExecute(argv, wxEXEC_ASYNC) > 0;
}

}  // namespace

// The address goes to the opener as it is, one argument (it starts with
// its scheme, so it never reads as an option).
bool WxLinkOpener::openUri(const std::string& uri) { return isOpenableUri(uri) && xdgOpen(uri); }

bool WxLinkOpener::openFile(const std::string& path) {
  // An absolute path never reads as one of the opener's options.
  std::error_code error;
  const std::string file = std::filesystem::absolute(path, error).string();
  if (error) return false;
  return xdgOpen(file);
}
