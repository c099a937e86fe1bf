#include "shell/wx/wx_link_opener.h"

#include <filesystem>
#include <system_error>

#include <wx/utils.h>

bool WxLinkOpener::openUri(const std::string& uri) {
  return isOpenableUri(uri) && wxLaunchDefaultBrowser(wxString::FromUTF8(uri));
}

bool WxLinkOpener::openFile(const std::string& path) {
  // An absolute path never reads as one of the opener's options.
  std::error_code error;
  const std::string file = std::filesystem::absolute(path, error).string();
  if (error) return false;
  const char* argv[] = {"xdg-open", file.c_str(), nullptr};
  return wxExecute(argv, wxEXEC_ASYNC) > 0;
}
