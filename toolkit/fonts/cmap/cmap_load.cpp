#include "fonts/cmap/cmap_load_internal.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/objects/document_record.h"
#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/base/trace.h"
#include "core/filters/feed.h"
#include "core/parser/interp.h"
#include "core/parser/run_budget.h"
#include "core/filters/stream.h"
#include "core/text/pdf_string.h"
#include "fonts/cmap/cmap_build_internal.h"
#include "fonts/cmap/cmap_shelf_internal.h"
#include "core/objects/dict_find.h"

namespace {

constexpr std::size_t kCMapNameMaxLength = 127;

// Nested CMap runs (usecmap inside usecmap ...); process-wide like the slot.
int gRunDepth = 0;

bool isNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || std::strchr("._+-", c);
}

// Ends the current CMap's open blocks, should the text have left any open.
void closeOpenBlock(FPDoc* doc) {
  CMap* current = fpCMapCurrent();
  while (current && current->doc == doc && current->blockDepth > 0) cmapCloseBlock(current);
}

}  // namespace


int fpCMapRunDepth() { return gRunDepth; }

int fpCMapNameIsSafe(const char* name) {
  if (!name || !*name || name[0] == '.' || std::strlen(name) > kCMapNameMaxLength) return 0;
  if (std::strstr(name, "..")) return 0;
  for (const char* c = name; *c; ++c)
    if (!isNameChar(*c)) return 0;
  return 1;
}

int fpCMapRun(FPDoc* doc, FPStream* file) {
  if (gRunDepth > kCMapUseDepthLimit) return trvSetError(kErrLimitCheck, "CMaps nested too deep");
  ++gRunDepth;
  // The text sees only its own dictionaries: it can neither end nor fill
  // those of the read that loads it.
  FPInterpState saved;
  int rc = fpInterpEnterNested(doc, &saved, doc->mainChain, kReadCMap);
  if (rc == 0)
    rc = fpRunWithBudget(doc, kRunLimitsProgram, doc->mainChain, [&] { return fpInterpRunFile(doc, file); });
  closeOpenBlock(doc);
  fpInterpLeaveNested(doc, &saved);
  --gRunDepth;
  return rc;
}

namespace {

// The CMap that the text of `feed` (freed here) makes, as fpCMapLoadFile
// answers it.
CMap* runCMapFeed(FPDoc* doc, FPFeed* feed, const char* name) {
  if (!feed) return nullptr;
  CMap* outer = fpCMapCurrent();
  int rc = fpFeedReset(feed);
  if (rc == 0) {
    FPStream file = {};
    file.owner = doc;
    file.topFeed = feed;
    rc = fpCMapRun(doc, &file);
  }
  fpFeedFree(feed);
  CMap* cmap = fpCMapTakeCurrent();
  if (rc != 0) {
    if (cmap != outer) fpCMapFree(cmap);
    fpCMapSetCurrent(outer);
    return nullptr;
  }
  if (!cmap) trvSetError(kErrDoesNotExist, "No CMap in '%s'", name);
  return cmap;
}

// A memory feed over a built-in CMap's text.
FPFeed* builtInFeed(const std::string& text) {
  FPSTRING* string = fpStringCreate(nullptr, text.data(), static_cast<uint32_t>(text.size()));
  FPFeed* feed = string ? fpMemFeedCreate(string, 1) : nullptr;
  if (string && !feed) std::free(string);
  return feed;
}

}  // namespace

CMap* fpCMapLoadFile(FPDoc* doc, const char* name) {
  if (!fpCMapNameIsSafe(name)) {
    trvSetError(kErrBadFilename, "Bad CMap name '%.128s'", name ? name : "");
    return nullptr;
  }
  const std::string builtIn = fpCMapBuiltInText(name);
  if (!builtIn.empty()) return runCMapFeed(doc, builtInFeed(builtIn), name);
  const char* folder = fpGetCMapDir();
  if (!*folder) {
    trvSetError(kErrOpenFailed, "'%s': no CMap folder", name);
    return nullptr;
  }
  std::string path = std::string(folder) + "/" + name;
  return runCMapFeed(doc, fpFileFeedCreate(path.c_str(), 0, -1), name);
}

CMap* fpCMapReadStream(FPDoc* doc, FPStream* stream) {
  int rc = fpStreamReset(stream);
  if (rc == 0) rc = fpCMapRun(doc, stream);
  fpStreamClose(stream);
  CMap* cmap = fpCMapTakeCurrent();
  // Some producers leave junk after the mappings (a misspelt operator, a
  // stray '>'): what was mapped before it still stands, as other readers take it.
  if (rc != 0 && (!cmap || cmap->entryCount == 0)) {
    fpCMapFree(cmap);
    return nullptr;
  }
  if (rc != 0) trvTrace("CMap stream ends with an error after %d entries\n", static_cast<int>(cmap->entryCount));
  return cmap;
}

CMap* fpFontReadToUnicode(FPDict* fontDict, FPDoc* doc) {
  FPObj* object = fpDictFind(fontDict, "ToUnicode", kObjFile);
  if (!object) return nullptr;
  return fpCMapShelfStream(doc, object->v.stream);
}
