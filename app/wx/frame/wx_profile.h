#pragma once
// The profile kept by wxWidgets: a wxFileConfig in the user's configuration
// folder (vendor "Tarvel", application "Folvo"), saved through a temporary
// file when flushed.
#include <memory>
#include <string>

#include <wx/fileconf.h>

#include "shell/app_profile.h"

class WxProfile : public AppProfile {
 public:
  explicit WxProfile(const std::string& path);
  std::string read(const std::string& section, const std::string& name) const override;
  void write(const std::string& section, const std::string& name, const std::string& value) override;
  void flush();

 private:
  std::unique_ptr<wxFileConfig> config_;
};
