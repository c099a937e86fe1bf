#pragma once
// The application's settings profile: text values by section and name (the
// window layer keeps them in a wxFileConfig under vendor "Tarvel",
// application "Folvo"; tests keep them in memory).
#include <map>
#include <string>
#include <utility>

class AppProfile {
 public:
  virtual ~AppProfile() = default;
  // The stored value, empty when there is none.
  virtual std::string read(const std::string& section, const std::string& name) const = 0;
  virtual void write(const std::string& section, const std::string& name, const std::string& value) = 0;
};

// Values held in memory only: the profile of runs without a window, until
// the window layer installs its own, and of tests.
class MemoryProfile : public AppProfile {
 public:
  std::string read(const std::string& section, const std::string& name) const override {
    auto found = values_.find({section, name});
    return found == values_.end() ? std::string() : found->second;
  }
  void write(const std::string& section, const std::string& name, const std::string& value) override {
    values_[{section, name}] = value;
  }

 private:
  std::map<std::pair<std::string, std::string>, std::string> values_;
};

// Installs the profile (not owned; null puts an empty memory profile back).
void setAppProfile(AppProfile* profile);
AppProfile& appProfile();
