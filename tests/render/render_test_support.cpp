/*
 * Writes a one-page PDF from content text, renders it through the engine, and has outside tools
 * draw the same page for comparison. loadContent both saves the bytes to disk and opens them, so
 * the engine and the command-line tools see one document. It must run before a request is built or
 * a tool picture taken, since those use the loaded page or the saved file. A missing or failing
 * tool gives an empty picture, which callers detect by its width of 0. The comparison functions at
 * the end work on decoded pictures alone.
 */
#include "render_test_support.h"

#include <cmath>
#include <cstdlib>

#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "doc/page/page_boxes.h"
#include "support/file_io.h"
#include "support/pnm.h"
#include "support/shell.h"

namespace folvo::test {

RenderRequest cropBoxRequest(FPDoc* doc, FPPage* page, const std::string& out, float dpi, int device, int format,
                             int budget) {
  const FPRect* crop = fpPageGetCropBox(page);
  RenderRequest request = {};
  request.document = doc;
  request.page = page;
  request.outputPath = out.c_str();
  request.formatLetter = format;
  request.colourDevice = static_cast<uint8_t>(device);
  // Page units are 1/72 inch, so a crop box 612 wide at 150 dpi gives 1275 pixels. The absolute
  // value keeps the size positive when the box's edges are swapped.
  request.width = std::round(std::fabs(crop->right - crop->left) * dpi / 72);
  request.height = std::round(std::fabs(crop->top - crop->bottom) * dpi / 72);
  request.memoryBudget = budget;
  return request;
}

void RenderTest::SetUp() {
  OpenTest::SetUp();
  if (const std::filesystem::path unifont = assembledDataFile("fonts/unifont.ufnt"); !unifont.empty())
    fpSetUniFontPath(unifont.c_str());
  if (const std::filesystem::path fonts = assembledFontsDir(); !fonts.empty()) fpSetBuiltInFontDir(fonts.c_str());
  // Leaves no error from the setup to show up in a test's own failure messages.
  trvClearError();
}

// Objects 1 to 4 and 10 are taken here, so added streams need other numbers. A failed assertion
// returns from this function only; the calling test goes on unless it checks HasFatalFailure.
void RenderTest::loadContent(const std::string& content, const std::string& resources, int width, int height) {
  PdfBuilder builder;
  builder.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(width) + " " +
                     std::to_string(height) + "] /Resources 4 0 R /Contents 10 0 R " + pageEntries_ + " >>")
      .object(4, resources)
      .stream(10, "<< >>", content)
      .trailer("/Root 1 0 R");
  // The list is kept until TearDown, so a second document loaded in the same test gets these
  // streams again.
  for (const Stream& stream : streams_) builder.stream(stream.number, stream.dict, stream.data);
  std::string bytes = builder.build();
  writeFile(pdfPath(), bytes);
  owned_ = open(bytes);
  ASSERT_NE(owned_, nullptr) << trvGetErrorMsg();
  doc = owned_.get();
  page = fpDocGetPage(doc, 0);
  ASSERT_NE(page, nullptr) << trvGetErrorMsg();
}

void RenderTest::TearDown() {
  // The page goes before the document it was loaded from. It is null when a test released it
  // itself or never loaded one.
  if (page) fpPageRelease(page);
  page = nullptr;
  owned_.reset();
  streams_.clear();
  OpenTest::TearDown();
}

RenderRequest RenderTest::request(const std::string& name, int format, int device) {
  // A deque does not move its elements on push_back, so pointers handed to earlier requests hold.
  // A vector could reallocate and leave them dangling.
  outputPaths_.push_back(file(name).string());
  RenderRequest request = {};
  request.document = doc;
  request.page = page;
  request.outputPath = outputPaths_.back().c_str();
  request.formatLetter = format;
  request.colourDevice = static_cast<uint8_t>(device);
  request.jpegQuality = 90;
  const FPRect& crop = page->cropBox;
  request.width = crop.right - crop.left;
  request.height = crop.top - crop.bottom;
  request.memoryBudget = 20000;
  return request;
}

int RenderTest::render(const RenderRequest& request) {
  trvClearError();
  return ripRenderPage(&request);
}

Picture RenderTest::toolPicture(const std::string& command, const std::filesystem::path& out) const {
  if (runCommand(command).status != 0) return {};
  Pnm pnm = readPnm(out);
  // Removed so that a later call cannot read this picture as its own.
  std::filesystem::remove(out);
  Picture picture{pnm.width, pnm.height, pnm.components, 8, {}, ""};
  picture.samples.assign(pnm.samples.begin(), pnm.samples.end());
  if (!pnm.bits.empty()) {  // one bit a pixel, 1 black
    // Rows are padded to whole bytes: 10 pixels take 2 bytes, and pixel 9 is bit 6 of the second.
    const int rowBytes = (pnm.width + 7) / 8;
    for (int y = 0; y < pnm.height; ++y)
      for (int x = 0; x < pnm.width; ++x)
        picture.samples.push_back(pnm.bits[static_cast<std::size_t>(y * rowBytes + x / 8)] >> (7 - x % 8) & 1 ? 0 : 255);
  }
  return picture;
}

Picture RenderTest::pdftoppmPicture(const std::string& options, int dpi, const std::string& name,
                                    const char* extension) const {
  if (!programAvailable("pdftoppm")) return {};
  const std::filesystem::path base = dir_ / name;
  const std::string command = "pdftoppm " + options + " -r " + std::to_string(dpi) + " -singlefile " +
                              shellQuote(pdfPath().string()) + " " + shellQuote(base.string());
  std::filesystem::path out = base;
  // Appends to the name without a separator. pdftoppm adds the extension itself, so the one passed
  // must suit the options: .pgm for -gray, .pbm for -mono, .ppm otherwise.
  out += extension;
  return toolPicture(command, out);
}

Picture RenderTest::poppler(int dpi, bool grey) const {
  return pdftoppmPicture(grey ? "-aa no -aaVector no -gray" : "-aa no -aaVector no", dpi, "poppler",
                         grey ? ".pgm" : ".ppm");
}

Picture RenderTest::popplerSmooth(int dpi) const { return pdftoppmPicture("-gray", dpi, "poppler-smooth", ".pgm"); }

Picture RenderTest::popplerOneBit(int dpi) const { return pdftoppmPicture("-mono", dpi, "poppler-mono", ".pbm"); }

Picture RenderTest::mupdf(int dpi, bool grey) const {
  if (!programAvailable("mutool")) return {};
  std::filesystem::path out = dir_ / (grey ? "mupdf.pgm" : "mupdf.ppm");
  std::string command = "mutool draw -q -A 0 -r " + std::to_string(dpi) + " -c " + (grey ? "gray" : "rgb") +
                        " -o " + shellQuote(out.string()) + " " + shellQuote(pdfPath().string()) + " 2>/dev/null";
  return toolPicture(command, out);
}

long pixelsDarkerThan(const Picture& picture, int limit) {
  long count = 0;
  // Counts samples, so a black RGB pixel adds three.
  for (uint8_t sample : picture.samples) count += sample < limit;
  return count;
}

long differingSamples(const Picture& a, const Picture& b, int tolerance) {
  // -1 rather than 0, so a test expecting no differences also fails on a size mismatch.
  if (a.width != b.width || a.height != b.height || a.channels != b.channels) return -1;
  long count = 0;
  for (std::size_t i = 0; i < a.samples.size(); ++i)
    if (std::abs(int(a.samples[i]) - int(b.samples[i])) > tolerance) ++count;
  return count;
}

// Works one way only: a line one pixel wide in b over a blank a gives 0, as each white pixel of a
// finds white beside it. Swap the arguments to catch that. b needs at least as many channels as a.
long unmatchedPixels(const Picture& a, const Picture& b, int tolerance) {
  long count = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      bool found = false;
      for (int dy = -1; dy <= 1 && !found; ++dy) {
        for (int dx = -1; dx <= 1 && !found; ++dx) {
          const int bx = x + dx, by = y + dy;
          if (bx < 0 || by < 0 || bx >= b.width || by >= b.height) continue;
          // Assumed matched until a channel differs, so all channels must agree at the same
          // neighbour.
          found = true;
          for (int c = 0; c < a.channels && found; ++c) found = std::abs(a.at(x, y, c) - b.at(bx, by, c)) <= tolerance;
        }
      }
      count += !found;
    }
  }
  return count;
}

}  // namespace folvo::test
