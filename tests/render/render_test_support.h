#pragma once
// A one-page document written from content text, opened with its page
// loaded, and rendered into files of the test's scratch folder.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "doc/open_test_support.h"
#include "doc/page/page.h"
#include "picture_readers.h"
#include "render/context/render_request.h"
#include "support/ink_compare.h"
#include "support/pdf_builder.h"

namespace folvo::test {

// A request to render the whole of `page` (its crop box) at `dpi` into
// `out` (which must outlive the request) on `device`, in bands of `budget` KB.
RenderRequest cropBoxRequest(FPDoc* doc, FPPage* page, const std::string& out, float dpi, int device, int format,
                             int budget);

class RenderTest : public OpenTest {
 protected:
  // Points the engine at the assembled data folder's fallback font and
  // built-in substitute fonts, as the program does.
  void SetUp() override;

  // A further stream object of the next document loadContent writes.
  void addStream(int number, const std::string& dict, const std::string& data) {
    streams_.push_back({number, dict, data});
  }

  // Further entries of the page dictionary of the next document loadContent
  // writes (/Rotate, /CropBox ...).
  void setPageEntries(const std::string& entries) { pageEntries_ = entries; }

  // Opens a page of `width` x `height` points whose /Contents is `content`.
  void loadContent(const std::string& content, const std::string& resources = "<< >>", int width = 200,
                   int height = 100);

  void TearDown() override;

  // A request for the whole page at one pixel a point into `name` of the
  // scratch folder (its path valid for the test's length).
  RenderRequest request(const std::string& name, int format = kRenderFormatPNG, int device = kDeviceRGB);

  // ripRenderPage of the request, with the error status cleared first.
  int render(const RenderRequest& request);

  // The scratch folder's file `name`.
  std::filesystem::path file(const std::string& name) const { return dir_ / name; }

  // The page as poppler's pdftoppm draws it without anti-aliasing at `dpi`:
  // grey ("-gray") or RGB. Width 0 when the tool is missing or fails.
  Picture poppler(int dpi, bool grey) const;
  // The page as pdftoppm draws it anti-aliased, grey: a pixel is as dark as
  // the share of it that paint covers.
  Picture popplerSmooth(int dpi) const;
  // The page as pdftoppm draws it on its one-bit device (`-mono`), as grey
  // samples 0 and 255: pens under a pixel or so are lines of single pixels.
  Picture popplerOneBit(int dpi) const;

  // The page as MuPDF's mutool draw draws it without anti-aliasing at `dpi`,
  // likewise. Image pixels are those whose centres the image covers, as ours.
  Picture mupdf(int dpi, bool grey) const;

  std::filesystem::path pdfPath() const { return dir_ / "page.pdf"; }

  FPDoc* doc = nullptr;
  FPPage* page = nullptr;

 private:
  // The picture `command` writes as a PNM file at `out`, which is then removed.
  Picture toolPicture(const std::string& command, const std::filesystem::path& out) const;
  // pdftoppm's picture of the page with `options` at `dpi`, written as
  // `name` with `extension` and then removed.
  Picture pdftoppmPicture(const std::string& options, int dpi, const std::string& name, const char* extension) const;

  struct Stream {
    int number;
    std::string dict;
    std::string data;
  };
  std::vector<Stream> streams_;
  std::string pageEntries_;
  OpenDocPtr owned_;
  std::deque<std::string> outputPaths_;  // each request's path stays valid
};

// The number of samples of `a` and `b` (same size) that differ by more
// than `tolerance`; -1 when their sizes or channels differ.
long differingSamples(const Picture& a, const Picture& b, int tolerance = 0);

// Pixels of `picture` with a sample below `limit`.
long pixelsDarkerThan(const Picture& picture, int limit);

// Pixels of `a` with no pixel of `b` within one pixel (a 3 x 3 square)
// whose samples all lie within `tolerance`: edges drawn a pixel apart match.
long unmatchedPixels(const Picture& a, const Picture& b, int tolerance);

}  // namespace folvo::test
