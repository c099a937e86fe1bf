/*
 * Starts the engine for the probe's commands and points it at its data files. Construction goes on
 * to the data folder's character maps and fonts and then to colour conversion only if the engine
 * started, and the destructor frees the converters while the engine member still exists. Missing
 * data and colour failures are cleared from the error state, so that a later command does not
 * report them as its own.
 */
#include "fvprobe/probe_engine.h"

#include <filesystem>
#include <string>

#include "core/base/app_services.h"
#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "doc/colour/colour_convert.h"

namespace {

namespace fs = std::filesystem;

// Missing files are no failure here: a command that needs one reports it.
void setDataPaths() {
  static char found[4096];
  // Looked up once; both statics keep the answer for later calls.
  static const bool known = getDataFolder(found, sizeof found) == 0;
  if (!known) {
    trvClearError();
    return;
  }
  const fs::path data = found;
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

// Null when there is no data folder or no such file in it. The static string keeps the returned
// pointer valid.
const char* probeWordListPath() {
  static const std::string path = [] {
    char data[4096];
    if (getDataFolder(data, sizeof data) != 0) {
      trvClearError();
      return std::string();
    }
    std::error_code error;
    const fs::path words = fs::path(data) / "Folvo.dat";
    return fs::is_regular_file(words, error) ? words.string() : std::string();
  }();
  return path.empty() ? nullptr : path.c_str();
}
