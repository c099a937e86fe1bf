#include "fvprobe/probe_engine.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/base/app_services.h"
#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "doc/colour/colour_convert.h"

namespace {

namespace fs = std::filesystem;

// $FOLVO_DATA, else the first folder named "data" beside the probe or up to
// three folders above it (the build puts the probe in tools/fvprobe below the
// folder the data is assembled in); empty when there is none.
fs::path dataFolder() {
  if (const char* given = std::getenv("FOLVO_DATA"); given && *given) return given;
  char program[4096];
  if (getProgramFolder(program, sizeof program) != 0) return {};
  fs::path dir = program;
  for (int up = 0; up <= 3 && !dir.empty(); ++up, dir = dir.parent_path()) {
    std::error_code error;
    if (fs::is_directory(dir / "data" / "cmaps", error)) return dir / "data";
    if (dir == dir.parent_path()) break;
  }
  return {};
}

// Missing files are no failure here: a command that needs one reports it.
void setDataPaths() {
  static const fs::path data = dataFolder();
  if (data.empty()) return;
  fpSetCMapDir((data / "cmaps").c_str());
  fpSetUniFontPath((data / "fonts" / "unifont.ufnt").c_str());
  fpSetBuiltInFontDir((data / "fonts").c_str());
  trvClearError();
}

}  // namespace

ProbeEngine::ProbeEngine() {
  if (engine_.code() != 0) return;
  setDataPaths();
  // Without converters colours take the fixed formulas; a failure leaves those.
  if (fpColourSetUp(nullptr, nullptr) != 0) trvClearError();
}

ProbeEngine::~ProbeEngine() { freeColourConverters(); }
