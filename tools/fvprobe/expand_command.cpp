// fvprobe expand: a template expanded by the export's macro language with
// the targets built so far, and written to standard output through an
// output sink.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/base/error_status.h"
#include "core/base/scoped_free.h"
#include "core/ravlin/ravlin.h"
#include "core/text/istr_convert.h"
#include "core/text/istr_escape.h"
#include "core/text/text_case.h"
#include "export/outmap/export_output_map.h"
#include "export/output/style_output.h"
#include "export/services/export_services.h"
#include "export/sinks/file_nozzle.h"
#include "fvprobe/commands.h"

namespace {

struct MapDeleter {
  void operator()(OutputMap* map) const { trvOutputMapFree(map); }
};
using MapPtr = std::unique_ptr<OutputMap, MapDeleter>;

struct ExpandArgs {
  const char* text = nullptr;
  std::string map;    // html, rtf, text, sylk or empty
  int caseMode = 0;
};

bool parseCase(const char* value, int* mode) {
  const std::string name = value;
  *mode = name == "upper" ? kCaseUpper : name == "lower" ? kCaseLower : name == "title" ? kCaseTitle : 0;
  return *mode != 0;
}

bool parseArgs(int argc, char** argv, ExpandArgs* args) {
  for (int i = 0; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--map" && i + 1 < argc)
      args->map = argv[++i];
    else if (word == "--case" && i + 1 < argc) {
      if (!parseCase(argv[++i], &args->caseMode)) return false;
    } else if (!args->text)
      args->text = argv[i];
    else
      return false;
  }
  return args->text != nullptr;
}

// The map the text goes through: the format's table, or an empty map when
// only a case change is asked for; null for neither.
bool makeMap(const ExpandArgs& args, MapPtr* map) {
  if (args.map == "html") map->reset(createExportOutputMap(kExportMapHtmlEntities));
  else if (args.map == "rtf") map->reset(createExportOutputMap(kExportMapRtf));
  else if (args.map == "text") map->reset(createExportOutputMap(kExportMapText));
  else if (args.map == "sylk") map->reset(createExportOutputMap(kExportMapText));
  else if (!args.map.empty()) return false;
  else if (args.caseMode) map->reset(trvOutputMapCreate());
  if (args.map == "sylk" && *map && addExportMapRows(map->get(), kExportMapSylk) != 0) map->reset();
  if (*map && args.caseMode) trvOutputMapSetCaseMode(map->get(), args.caseMode);
  return true;
}

int printFailure() {
  std::printf("error %d: %s\n", trvGetError(), trvGetErrorMsg());
  return 1;
}

// The expansion written to a standard-output sink on the toolkit's stack.
int expandToStdout(const ExpandArgs& args, OutputMap* map) {
  ScopedFree<char16_t> text(utf8toistrAlloc(args.text));
  if (!text) return printFailure();
  ScopedFree<char16_t> expanded(expandOutputText(nullptr, map, text.get(), nullptr));
  if (!expanded) return printFailure();
  Nozzle* out = trvFileNozzleCreate(nullptr, 0, 1);
  if (!out || trvNozzlePush(out) != 0) return printFailure();
  const int rc = writeToSinks(map, expanded.get(), 0);
  trvNozzlePop();
  if (rc != 0) return printFailure();
  std::printf("\n");
  return 0;
}

}  // namespace

int probeExpand(int argc, char** argv) {
  ExpandArgs args;
  if (!parseArgs(argc, argv, &args)) return probeUsage();
  MapPtr map;
  if (!makeMap(args, &map)) return probeUsage();
  if (!map && !args.map.empty()) return probeFail("output map");
  // Text maps write Windows-1252 bytes; the others are shown in UTF-8.
  if (args.map != "text" && args.map != "sylk") istrSetEscape(kEscapeUtf8, nullptr, nullptr);
  if (trvExportJoinToolkit() != 0 || ravlinInit(nullptr, nullptr, nullptr, nullptr) != 0) return probeFail("toolkit");
  const int status = expandToStdout(args, map.get());
  ravlinTerm();
  return status;
}
