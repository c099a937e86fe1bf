#include "core/filters/jbig2_decoder_internal.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/work_counter.h"
#include "core/filters/image_limits.h"
#include "core/filters/jbig2_segments_internal.h"

// jbig2.h defines `inline` away when it is not a macro, which in C++ would
// strip the keyword from everything after it.
#include <jbig2.h>
#undef inline

namespace {

// The library allocates through this: every live block counts against the
// budget, so a page header that claims a giant page fails at once.
struct BudgetAllocator {
  Jbig2Allocator base;
  std::size_t used;
  int refused;
  std::size_t limit;
};

constexpr std::size_t kHeader = alignof(std::max_align_t);

std::size_t& blockSize(void* block) { return *static_cast<std::size_t*>(block); }

bool withinBudget(BudgetAllocator* budget, std::size_t more) {
  if (more <= budget->limit - std::min(budget->limit, budget->used)) return true;
  budget->refused = 1;
  return false;
}

void* budgetAlloc(Jbig2Allocator* allocator, std::size_t size) {
  auto* budget = reinterpret_cast<BudgetAllocator*>(allocator);
  if (!withinBudget(budget, size)) return nullptr;
  // The decoder fills what it takes: its bytes count as its work.
  trvWorkAdd(size);
  void* block = std::malloc(kHeader + size);
  if (!block) return nullptr;
  blockSize(block) = size;
  budget->used += size;
  return static_cast<char*>(block) + kHeader;
}

void budgetFree(Jbig2Allocator* allocator, void* pointer) {
  if (!pointer) return;
  auto* budget = reinterpret_cast<BudgetAllocator*>(allocator);
  void* block = static_cast<char*>(pointer) - kHeader;
  budget->used -= blockSize(block);
  std::free(block);
}

void* budgetRealloc(Jbig2Allocator* allocator, void* pointer, std::size_t size) {
  if (!pointer) return budgetAlloc(allocator, size);
  auto* budget = reinterpret_cast<BudgetAllocator*>(allocator);
  void* block = static_cast<char*>(pointer) - kHeader;
  std::size_t old = blockSize(block);
  if (size > old && !withinBudget(budget, size - old)) return nullptr;
  void* grown = std::realloc(block, kHeader + size);
  if (!grown) return nullptr;
  blockSize(grown) = size;
  budget->used = budget->used - old + size;
  return static_cast<char*>(grown) + kHeader;
}

struct ErrorLog {
  int fatal;
  char text[160];  // the first fatal message, else the last warning
};

void logError(void* data, const char* message, Jbig2Severity severity, uint32_t) {
  auto* log = static_cast<ErrorLog*>(data);
  if (severity < JBIG2_SEVERITY_WARNING || log->fatal) return;
  log->fatal = severity == JBIG2_SEVERITY_FATAL;
  std::snprintf(log->text, sizeof log->text, "%s", message ? message : "");
}

// Copies the page inverted (the library's 1 is black) with white padding
// bits. The copy counts against the budget that still holds the library's page.
int copyPage(const Jbig2Image* page, const BudgetAllocator& budget, FPJBIG2Bitmap* bitmap) {
  uint64_t bytes = 0;
  if (int code = fpImageSizeCheck(page->width, page->height, 1, 1, "JBIG2", &bytes)) return code;
  if (bytes > budget.limit - std::min(budget.limit, budget.used)) return fpImageTooLarge("JBIG2", page->width, page->height);
  std::size_t rowBytes = (static_cast<std::size_t>(page->width) + 7) / 8;
  bitmap->bits = static_cast<uint8_t*>(trvMalloc(bytes, "JBig2 Bitmap"));
  if (!bitmap->bits) return kErrOutOfMemory;
  bitmap->width = page->width;
  bitmap->height = page->height;
  bitmap->size = bytes;
  const uint8_t padding = page->width % 8 ? static_cast<uint8_t>(0xFF >> (page->width % 8)) : 0;
  for (uint32_t y = 0; y < page->height; ++y) {
    const uint8_t* from = page->data + static_cast<std::size_t>(y) * page->stride;
    uint8_t* to = bitmap->bits + static_cast<std::size_t>(y) * rowBytes;
    for (std::size_t i = 0; i < rowBytes; ++i) to[i] = static_cast<uint8_t>(~from[i]);
    if (rowBytes) to[rowBytes - 1] |= padding;
  }
  return 0;
}

// The decoder's memory for `dataBytes` of data (globals included) whose
// page takes `pageBytes`: the library's page, its copy and room as large
// again for the regions and symbols drawn on it, a megabyte, and the
// library's copies of the data (its buffers grow by doubling). A page has
// no use for a symbol or region larger than itself: one that claims more
// is refused before the library spends minutes filling it.
uint64_t pageBudget(uint64_t pageBytes, uint64_t dataBytes) {
  const uint64_t copies = 2 * std::min(dataBytes, kMaxImageBytes);
  return std::min<uint64_t>(kMaxWholeImageBytes, pageBytes * 3 + (uint64_t{1} << 20) + copies);
}

Jbig2Ctx* newContext(BudgetAllocator* budget, Jbig2GlobalCtx* globals, ErrorLog* log) {
  return jbig2_ctx_new(&budget->base, JBIG2_OPTIONS_EMBEDDED, globals, logError, log);
}

}  // namespace

int fpJBIG2DecodePage(const uint8_t* data, std::size_t length, const uint8_t* globals,
                      std::size_t globalsLength, FPJBIG2Bitmap* bitmap, uint64_t limit) {
  *bitmap = {};
  const uint64_t most =
      std::min(limit, pageBudget(fpJBIG2DeclaredPageBytes(data, length), uint64_t{length} + globalsLength));
  BudgetAllocator budget = {{budgetAlloc, budgetFree, budgetRealloc}, 0, 0, static_cast<std::size_t>(most)};
  ErrorLog log = {0, ""};
  int failed = 0;
  Jbig2GlobalCtx* globalContext = nullptr;
  if (globalsLength > 0) {
    Jbig2Ctx* context = newContext(&budget, nullptr, &log);
    failed = !context || jbig2_data_in(context, globals, globalsLength) < 0;
    if (context) globalContext = jbig2_make_global_ctx(context);
  }
  Jbig2Ctx* context = newContext(&budget, globalContext, &log);
  Jbig2Image* page = nullptr;
  if (context) {
    failed |= jbig2_data_in(context, data, length) < 0;
    // Embedded streams need not end their page; what arrived is the page.
    jbig2_complete_page(context);
    page = jbig2_page_out(context);
  }
  int code = page ? copyPage(page, budget, bitmap) : 0;
  if (page) jbig2_release_page(context, page);
  if (context) jbig2_ctx_free(context);
  if (globalContext) jbig2_global_ctx_free(globalContext);
  if (code) return code;
  if (budget.refused)
    return trvSetError(kErrLimitCheck, "Image too large (JBIG2 decoder over %" PRIu64 " bytes)",
                       static_cast<uint64_t>(budget.limit));
  if (failed || log.fatal || !page)
    return trvSetError(kErrInvalidImage, "JBIG2 decoder: %s", log.text[0] ? log.text : page ? "damaged data" : "no page");
  if (fpJBIG2EndsInsideSegment(data, length) || fpJBIG2EndsInsideSegment(globals, globalsLength))
    return trvSetError(kErrInvalidImage, "JBIG2 decoder: data ends inside a segment");
  return 0;
}

void fpJBIG2BitmapFree(FPJBIG2Bitmap* bitmap) {
  std::free(bitmap->bits);
  *bitmap = {};
}
