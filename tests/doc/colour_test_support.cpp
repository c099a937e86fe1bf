/*
 * Finds a CMYK profile by climbing from the running executable's directory, then trying a system
 * path.
 */
#include "colour_test_support.h"

#include <filesystem>

namespace folvo::test {

std::string cmykProfilePath() {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // An unreadable link leaves an empty path, so the loop is skipped.
  for (fs::path dir = exe.parent_path(); dir.has_relative_path(); dir = dir.parent_path()) {
    fs::path candidate = dir / "data" / "profiles" / "USWebCoatedSWOP.icc";
    if (fs::is_regular_file(candidate, ec)) return candidate.string();
  }
  fs::path debian = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
  return fs::is_regular_file(debian, ec) ? debian.string() : std::string();
}

}  // namespace folvo::test
