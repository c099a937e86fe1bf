// A page's content rendered at a small size: hostile paths, clips, curves,
// strokes and coordinates far beyond the page or overflowing the
// transformation must render (or fail with an error) in bounded time and
// memory, and give the same rows whatever the band height.
// The first bytes choose the colour device, the picture's width and height
// and the band memory; the rest is the content stream of the fixed
// document of the content targets.
#include <cstdio>
#include <string>

#include "content_document.h"
#include "core/base/error_status.h"
#include "doc/model/document_raii.h"
#include "doc/page/page.h"
#include "fuzz_input.h"
#include "fuzz_targets.h"
#include "render/context/render_request.h"

namespace {

const uint8_t kDevices[] = {kDeviceRGB, kDeviceRGB32, kDeviceMono, kDeviceGrey, kDeviceDitheredGrey, kDeviceCMYK};

// Renders the page into `path` as raw rows; the result of the render.
int renderRaw(FPDoc* doc, FPPage* page, const char* path, uint8_t device, int width, int height, int budget) {
  RenderRequest request = {};
  request.document = doc;
  request.page = page;
  request.outputPath = path;
  request.formatLetter = 'c';
  request.colourDevice = device;
  request.width = static_cast<float>(width);
  request.height = static_cast<float>(height);
  request.memoryBudget = budget;
  trvClearError();
  return ripRenderPage(&request);
}

std::string contents(const char* path) {
  std::string bytes;
  if (std::FILE* in = std::fopen(path, "rb")) {
    char block[4096];
    for (size_t n; (n = std::fread(block, 1, sizeof block, in)) > 0;) bytes.append(block, n);
    std::fclose(in);
  }
  return bytes;
}

// Renders the document at `path` in one band and in bands of `budget` KB.
void renderTwice(const folvo::fuzz::RunFolder& folder, const std::string& path, uint8_t device, int width,
                 int height, int budget) {
  trvClearError();
  folvo::OpenDocPtr doc(fpDocOpen(path.c_str()));
  if (!doc) folvo::fuzz::checkFailed("the fixed document did not open");
  FPPage* page = fpDocGetPage(doc.get(), 0);
  if (!page) folvo::fuzz::checkFailed("the fixed document's page did not load");
  // Failures are allowed (the content is hostile); faults are not, and
  // neither is a picture that changes with the band height.
  const std::string whole = folder.file("whole.raw"), banded = folder.file("banded.raw");
  const int rc = renderRaw(doc.get(), page, whole.c_str(), device, width, height, 20000);
  if (renderRaw(doc.get(), page, banded.c_str(), device, width, height, budget) != rc)
    folvo::fuzz::checkFailed("a render in bands ends otherwise than one in a single band");
  if (contents(whole.c_str()) != contents(banded.c_str()))
    folvo::fuzz::checkFailed("a render in bands differs from one in a single band");
  trvClearError();
  fpPageRelease(page);
}

}  // namespace

int fuzzRenderContent(const uint8_t* data, size_t size) {
  if (!folvo::fuzz::engineReady()) return 0;
  folvo::fuzz::InputBytes in(data, size);
  const uint8_t device = kDevices[in.byte() % sizeof kDevices];
  const int width = in.byte() % 96 + 1, height = in.byte() % 64 + 1;
  const int budget = in.byte() % 4 + 1;
  static const folvo::fuzz::RunFolder folder;
  std::string path;
  if (folvo::fuzz::writeContentDocument(folder, in.rest(), in.restSize(), &path))
    renderTwice(folder, path, device, width, height, budget);
  folder.empty();
  return 0;
}
