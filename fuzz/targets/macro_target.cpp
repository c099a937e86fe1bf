// A template expanded by the export's macro language with every macro
// target the export registers, through one of its output maps: hostile
// templates (deep nesting, long arguments, many macros, numbers beyond
// range) must expand or fail with an error in bounded time.
// Bytes: the output map (none, HTML entities, RTF, text), then the template
// as UTF-8.
#include <cstdlib>
#include <memory>
#include <string>

#include "core/base/error_status.h"
#include "core/base/scoped_free.h"
#include "core/text/istr_convert.h"
#include "export/outmap/export_output_map.h"
#include "export/output/style_output.h"
#include "fuzz_input.h"
#include "fuzz_targets.h"
#include "layout_input.h"

namespace {

struct MapDeleter {
  void operator()(OutputMap* map) const { trvOutputMapFree(map); }
};

OutputMap* chosenMap(uint8_t choice) {
  switch (choice % 4) {
    case 1: return createExportOutputMap(kExportMapHtmlEntities);
    case 2: return createExportOutputMap(kExportMapRtf);
    case 3: return createExportOutputMap(kExportMapText);
    default: return nullptr;
  }
}

}  // namespace

int fuzzMacro(const uint8_t* data, size_t size) {
  if (!folvo::fuzz::layoutReady()) return 0;
  folvo::fuzz::InputBytes in(data, size);
  std::unique_ptr<OutputMap, MapDeleter> map(chosenMap(in.byte()));
  const std::string utf8(reinterpret_cast<const char*>(in.rest()), in.restSize());
  ScopedFree<char16_t> text(utf8toistrAlloc(utf8.c_str()));
  trvClearError();
  if (text) std::free(expandOutputText(nullptr, map.get(), text.get(), nullptr));
  trvClearError();
  return 0;
}
