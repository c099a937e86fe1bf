/*
 * Stores profile entries in a wxFileConfig, converting between the callers' UTF-8 and wxString.
 */
#include "wx/frame/wx_profile.h"

namespace {

// The leading slash makes the path absolute: "View" and "Zoom" give "/View/Zoom".
wxString entryPath(const std::string& section, const std::string& name) {
  return "/" + wxString::FromUTF8(section) + "/" + wxString::FromUTF8(name);
}

}  // namespace

WxProfile::WxProfile(const std::string& path)
    : config_(std::make_unique<wxFileConfig>("Folvo", "Tarvel", wxString::FromUTF8(path), wxEmptyString,
                                             wxCONFIG_USE_LOCAL_FILE)) {}

std::string WxProfile::read(const std::string& section, const std::string& name) const {
  wxString value;
  // A missing entry leaves the value empty, so it reads like an empty one.
  config_->Read(entryPath(section, name), &value);
  return value.utf8_string();
}

void WxProfile::write(const std::string& section, const std::string& name, const std::string& value) {
  config_->Write(entryPath(section, name), wxString::FromUTF8(value));
}

void WxProfile::flush() { config_->Flush(); }
