// A page rendered at a small size, with what its resources name: Type 3
// glyphs, tiling pattern cells, shadings, soft masks and transparency
// groups, images, forms. Hostile paths, clips, curves, strokes,
// coordinates far beyond the page or overflowing the transformation, and
// hostile resources, must render (or fail with an error) in bounded time
// and memory, and give the same rows whatever the band height.
// The first four bytes choose the colour device, the picture's width and
// height and the band memory; the rest holds object definitions: object
// 9999 is the page's /Resources and object 9998 its content stream, the
// rest whatever they name. A fixed catalog, page tree and 200 x 100 page
// (objects 9900 to 9902) follow them, as in the resources target.
#include <cstdio>
#include <string>

#include "core/base/error_status.h"
#include "doc/model/document_raii.h"
#include "doc/page/page.h"
#include "fuzz_files.h"
#include "fuzz_input.h"
#include "fuzz_targets.h"
#include "object_document.h"
#include "render/context/render_request.h"

namespace {

using folvo::fuzz::pdfObject;

const uint8_t kDevices[] = {kDeviceRGB, kDeviceRGB32, kDeviceMono, kDeviceGrey, kDeviceDitheredGrey, kDeviceCMYK};
constexpr int kCatalog = 9900;

// The catalog, the page tree and the page of the input's resources and content.
std::string fixedObjects() {
  return pdfObject(kCatalog, "<< /Type /Catalog /Pages 9901 0 R >>") +
         pdfObject(kCatalog + 1, "<< /Type /Pages /Kids [9902 0 R] /Count 1 >>") +
         pdfObject(kCatalog + 2,
                   "<< /Type /Page /Parent 9901 0 R /MediaBox [0 0 200 100] /Resources 9999 0 R"
                   " /Contents 9998 0 R >>");
}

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
  // The input may well break the whole file, or its page.
  folvo::OpenDocPtr doc(fpDocOpen(path.c_str()));
  FPPage* page = doc ? fpDocGetPage(doc.get(), 0) : nullptr;
  if (!page) return;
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
  const std::string path = folder.file("page.pdf");
  const std::string document = folvo::fuzz::objectDocument(in.rest(), in.restSize(), fixedObjects(), kCatalog);
  if (folder.ready() &&
      folvo::fuzz::writeInput(path, reinterpret_cast<const uint8_t*>(document.data()), document.size()))
    renderTwice(folder, path, device, width, height, budget);
  folder.empty();
  return 0;
}
