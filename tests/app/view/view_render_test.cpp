// The view's rendering: the rotation glue of the device callbacks, the
// render request the view builds, and the view's picture of real pages
// against the file render of the same pages.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "core/base/error_status.h"
#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "render/context/rend_struct.h"
#include "render/view/view_device.h"
#include "shell/app_test_helpers.h"
#include "shell/progress_callbacks.h"
#include "shell/sollex_doc.h"
#include "shell/string_table.h"
#include "support/file_io.h"
#include "support/test_paths.h"
#include "view/page_paint.h"
#include "view/win_device.h"

namespace {

// A band pixel's own colour: its column and row.
FPColour colourOf(int x, int y) {
  FPColour colour{};
  colour.comps[0] = static_cast<float>(x * 10);
  colour.comps[1] = static_cast<float>(y * 10);
  colour.comps[2] = 7;
  return colour;
}

// Where band pixel (x, y) of band row f must land in the window, for an
// unturned output w wide and h high turned `rotation` quarter turns clockwise.
ViewRect expectedAt(int rotation, int w, int h, int f, int x, int y) {
  const int row = y + f;
  switch (rotation) {
    case 1: return {h - 1 - row, x, 0, 0};
    case 2: return {w - 1 - x, h - 1 - row, 0, 0};
    case 3: return {row, w - 1 - x, 0, 0};
    default: return {x, row, 0, 0};
  }
}

class DeviceGlue : public ::testing::TestWithParam<int> {
 protected:
  static constexpr int kW = 5, kH = 4, kF = 1, kBandRows = 2;
  void SetUp() override {
    winRegisterDevice();
    context_.outWidth = kW;
    context_.outHeight = kH;
    context_.firstRow = kF;
    RenderRequest request{};
    callbacks_ = ripFillDeviceCallbacks(&request, GetParam())->callbacks;
  }
  bool turned() const { return GetParam() % 2 == 1; }
  PagePicture picture() const { return PagePicture(turned() ? kH : kW, turned() ? kW : kH); }
  // Every band pixel must sit where the rotation puts it, with its colour.
  void expectEveryPixelPlaced(const PagePicture& out) {
    for (int y = 0; y < kBandRows; ++y) {
      for (int x = 0; x < kW; ++x) {
        const ViewRect at = expectedAt(GetParam(), kW, kH, kF, x, y);
        const PageRGB got = out.at(at.left, at.top);
        const FPColour want = colourOf(x, y);
        EXPECT_EQ(got.r, want.comps[0]) << "x " << x << " y " << y;
        EXPECT_EQ(got.g, want.comps[1]) << "x " << x << " y " << y;
      }
    }
  }
  RendStruct context_{};
  RenderDeviceCallbacks callbacks_{};
};

TEST_P(DeviceGlue, PixelsLandWhereTheRotationPutsThem) {
  PagePicture out = picture();
  WinDevice device;
  device.Attach(&out, 0, 0);
  for (int y = 0; y < kBandRows; ++y)
    for (int x = 0; x < kW; ++x) {
      const FPColour colour = colourOf(x, y);
      callbacks_.pixel(&context_, x, y, &colour);
    }
  expectEveryPixelPlaced(out);
}

TEST_P(DeviceGlue, RowBytesTurnIntoRowsOrColumns) {
  PagePicture out = picture();
  WinDevice device;
  device.Attach(&out, 0, 0);
  for (int y = 0; y < kBandRows; ++y) {
    std::vector<uint8_t> row;
    for (int x = 0; x < kW; ++x) {
      const FPColour colour = colourOf(x, y);
      row.insert(row.end(), {static_cast<uint8_t>(colour.comps[2]), static_cast<uint8_t>(colour.comps[1]),
                             static_cast<uint8_t>(colour.comps[0]), 0});
    }
    callbacks_.rowBytes(&context_, row.data(), kW, 0, y);
  }
  expectEveryPixelPlaced(out);
}

// A span and a rectangle cover exactly the pixels the pixel callback would
// (a rectangle of no height still covers its row).
TEST_P(DeviceGlue, SpansAndRectanglesCoverTheirPixels) {
  const FPColour ink = colourOf(20, 20);
  const struct {
    int x0, x1, y0, y1;
  } rects[] = {{1, 4, 0, 2}, {2, 2, 1, 1}, {0, 5, 1, 2}};
  for (const auto& r : rects) {
    PagePicture byPixels = picture(), byRect = picture(), bySpans = picture();
    WinDevice device;
    device.Attach(&byPixels, 0, 0);
    const int x1 = r.x1 > r.x0 ? r.x1 : r.x0 + 1, y1 = r.y1 > r.y0 ? r.y1 : r.y0 + 1;
    for (int y = r.y0; y < y1; ++y)
      for (int x = r.x0; x < x1; ++x) callbacks_.pixel(&context_, x, y, &ink);
    device.Attach(&byRect, 0, 0);
    callbacks_.rect(&context_, r.x0, r.x1, r.y0, r.y1, &ink);
    device.Attach(&bySpans, 0, 0);
    for (int y = r.y0; y < y1; ++y) callbacks_.span(&context_, r.x0, y, x1 - r.x0, &ink);
    EXPECT_EQ(byRect.rgb(), byPixels.rgb()) << r.x0 << " " << r.x1 << " " << r.y0 << " " << r.y1;
    EXPECT_EQ(bySpans.rgb(), byPixels.rgb()) << r.x0 << " " << r.x1 << " " << r.y0 << " " << r.y1;
  }
}

INSTANTIATE_TEST_SUITE_P(Rotations, DeviceGlue, ::testing::Values(0, 1, 2, 3));

TEST(DeviceGlue, OtherRotationsDrawNothing) {
  RenderRequest request{};
  ripFillDeviceCallbacks(&request, 4);
  EXPECT_EQ(request.callbacks.pixel, nullptr);
  EXPECT_EQ(request.callbacks.rowBytes, nullptr);
}

TEST(WinDeviceTest, OriginOffsetsEveryDrawing) {
  PagePicture out(30, 30);
  WinDevice device;
  device.Attach(&out, 10, 20);
  FPColour red{};
  red.comps[0] = 255;
  device.DrawPixel(0, 0, &red);
  EXPECT_EQ(out.at(10, 20).r, 255);
  device.DrawLine(0, 5, 4, &red, true);
  EXPECT_EQ(out.at(10, 28).r, 255);
  EXPECT_EQ(out.at(10, 29).r, 0);
  const uint8_t pixels[] = {1, 2, 3, 0, 4, 5, 6, 0};
  device.DrawImageLine(pixels, 2, 3, 0, false);
  EXPECT_EQ(out.at(14, 20).r, 6);
  EXPECT_EQ(out.at(14, 20).b, 4);
  device.ReleasePen();
  device.DrawPixel(1, 1, &red);  // still drawn: the device keeps its picture
  EXPECT_EQ(out.at(11, 21).r, 255);
}

TEST(ViewRenderRequest, BudgetAndTurnedSizes) {
  FPPage page{};
  FPRect area = {100, 0, 0, 100};
  RenderRequest request = buildRenderRequest(nullptr, &page, &area, 100, 100, nullptr, false, 1);
  EXPECT_EQ(request.memoryBudget, 40);
  EXPECT_EQ(request.dpi, 72);
  EXPECT_EQ(request.greekingSize, 0) << "text is drawn at every size";
  EXPECT_EQ(request.smoothingLimit, 60);
  EXPECT_EQ(buildRenderRequest(nullptr, &page, &area, 1, 1, nullptr, false, 1, true).greekingSize, 7);
  EXPECT_NE(request.callbacks.rowBytes, nullptr);
  EXPECT_EQ(buildRenderRequest(nullptr, &page, &area, 1, 1, nullptr, true, 1).memoryBudget, 1);
  EXPECT_EQ(buildRenderRequest(nullptr, &page, &area, 1, 1, nullptr, true, 1).greyBoxPictures, 1);
  page.rotation = 1;
  request = buildRenderRequest(nullptr, &page, &area, 300, 200, nullptr, false, 1);
  EXPECT_EQ(request.width, 200);
  EXPECT_EQ(request.height, 300);
  page.rotation = 2;
  request = buildRenderRequest(nullptr, &page, &area, 300, 200, nullptr, false, 1);
  EXPECT_EQ(request.width, 300);
}

TEST(ViewRender, ZeroSizedOutputDrawsNothing) {
  FPPage page{};
  FPDoc doc{};
  FPRect area = {100, 0, 0, 100};
  RenderRequest request = buildRenderRequest(&doc, &page, &area, 0, 10, nullptr, false, 1);
  EXPECT_EQ(ripRenderToDevice(&request), kErrOutOfRange);
}

TEST(ViewRender, ThePagesEntryIsTheViewsRender) {
  FPPage page{};
  FPDoc doc{};
  FPRect area = {100, 0, 0, 100};
  RenderRequest request = buildRenderRequest(&doc, &page, &area, 10, 0, nullptr, false, 1);
  EXPECT_EQ(fpRenderPage(&request), kErrOutOfRange);
  EXPECT_STREQ(trvGetErrorMsg(), "zero height or width of output");
  clearRenderRequest(&request);
  EXPECT_EQ(request.page, nullptr);
  EXPECT_EQ(request.memoryBudget, 0);
  EXPECT_EQ(request.callbacks.rowBytes, nullptr);
  EXPECT_EQ(fpRenderSetDeviceCallbacks(&request, 3), &request);
  EXPECT_NE(request.callbacks.rowBytes, nullptr);
}

// The render's device draws at the clip's corner of the target picture
// (view point (100, 200) is the picture's pixel (0, 0)).
TEST(ViewRender, DeviceMadeAtTheClipsCorner) {
  PagePicture out(30, 30);
  std::unique_ptr<WinDevice> device = CreateDevice({&out, 100, 200}, 110, 205);
  ASSERT_TRUE(device);
  const FPColour red = colourOf(25, 0);
  device->DrawPixel(0, 0, &red);
  EXPECT_EQ(out.at(10, 5).r, 250);
  DeleteDevice(&device);
  EXPECT_EQ(device, nullptr);
  DeleteDevice(&device);  // twice does no harm
}

TEST(ViewRender, StatusTextAfterAPaint) {
  UpdateStatusText(0, true, false);
  EXPECT_EQ(getStatusText(), loadStringA(kStrIdle));
  UpdateStatusText(2, false, false);
  EXPECT_EQ(getStatusText(), loadStringA(kStrIdle));
  UpdateStatusText(2, true, false);
  EXPECT_EQ(getStatusText(), "Double click on a box to complete the article");
  UpdateStatusText(2, true, true);
  EXPECT_EQ(getStatusText(), "Press ESC to complete the article");
  // A repaint under the pointer keeps the link's text in the Hand mode.
  UpdateStatusText(0, false, false, "Jump to page 3");
  EXPECT_EQ(getStatusText(), "Jump to page 3");
  UpdateStatusText(0, false, false, "");
  EXPECT_EQ(getStatusText(), loadStringA(kStrIdle)) << "off the link";
  UpdateStatusText(9, false, false, "Jump to page 3");
  EXPECT_EQ(getStatusText(), loadStringA(kStrIdle)) << "other tools work over links";
}

// The file render of `area` (page space) into `width` x `height` pixels,
// text greeked at `greeking` pixels (0: never, as the picture export
// draws), as rows of R, G, B.
std::vector<uint8_t> fileRender(FPDoc* doc, FPPage* page, const std::filesystem::path& out, const FPRect& area,
                                int width, int height, uint8_t greeking) {
  RenderRequest request{};
  request.document = doc;
  request.page = page;
  const std::string path = out.string();
  request.outputPath = path.c_str();
  request.formatLetter = kRenderFormatRaw;
  request.colourDevice = kDeviceRGB;
  request.area = &area;
  request.width = static_cast<float>(width);
  request.height = static_cast<float>(height);
  request.memoryBudget = 500;
  request.smoothingLimit = 60;
  request.greekingSize = greeking;
  const int rc = ripRenderPage(&request);
  EXPECT_TRUE(rc == 0 || rc == kErrNotAvailable) << trvGetErrorMsg();
  const std::string bytes = folvo::test::readFile(out);
  return {bytes.begin(), bytes.end()};
}

// A real page of text, shown by the view and rendered into a file.
class ViewAgainstFileRender : public folvo::test::AppScratchTest {
 protected:
  void SetUp() override {
    AppScratchTest::SetUp();
    const std::filesystem::path corpus = folvo::test::corpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    const std::filesystem::path file = corpus / "normalized/pdfjs/file_pdfjs_test.pdf";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "no " << file;
    setUpToolkitData("");
    winRegisterDevice();
    // Made once the toolkit's data is there.
    doc = std::make_unique<CSollexVantaDoc>();
    ASSERT_EQ(doc->OnOpenDocument(file.string()), 0);
    pdf = doc->GetFPDoc();
  }
  void TearDown() override {
    doc.reset();
    AppScratchTest::TearDown();
  }
  std::unique_ptr<CSollexVantaDoc> doc;
  FPDoc* pdf = nullptr;
};

// The view draws through its device callbacks and the file render through
// its bands: inside the page rectangle their pictures agree pixel for
// pixel, in every rotation, and so does a repaint of part of the window.
TEST_F(ViewAgainstFileRender, EveryRotation) {
  for (int rotation = 0; rotation < 4; ++rotation) {
    FPPage* page = fpDocGetPage(pdf, 1);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(fpPageSetRotation(page, rotation * 90), 0);
    const FPRect* crop = fpPageGetCropBox(page);
    const int w = crop->right - crop->left, h = crop->top - crop->bottom;
    const std::vector<uint8_t> rows = fileRender(pdf, page, dir / "page.raw", *crop, w, h, 7);
    ASSERT_EQ(rows.size(), std::size_t(w) * h * 3);
    PageViewModel view;
    view.SetClientSize(1000, 1000);
    view.SetDocument(pdf->pageCount, documentPageBoxes(pdf));
    view.LoadPage(1);
    view.SetZoom(1, kFitExplicit);
    const ViewRect frame = view.GetPaintFrame().page;
    const PagePaintSource source = {pdf, page, nullptr, false};
    PagePicture whole(1000, 1000), parts(1000, 1000);
    std::string message;
    const int rc = paintPageView(view, source, {0, 0, 1000, 1000}, {&whole, 0, 0}, &message);
    ASSERT_TRUE(rc == 0 || rc == kErrNotAvailable) << message;
    // The same window painted as four damaged strips.
    for (int strip = 0; strip < 4; ++strip)
      paintPageView(view, source, {0, strip * 250, 1000, strip * 250 + 250}, {&parts, 0, 0}, &message);
    EXPECT_EQ(parts.rgb(), whole.rgb()) << "rotation " << rotation;
    const bool turned = rotation % 2 == 1;
    ASSERT_EQ(frame.right - frame.left, turned ? h : w);
    ASSERT_EQ(frame.bottom - frame.top, turned ? w : h);
    int differing = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const ViewRect at = expectedAt(rotation, w, h, 0, x, y);
        const PageRGB got = whole.at(frame.left + at.left, frame.top + at.top);
        const uint8_t* want = &rows[(std::size_t(y) * w + x) * 3];
        differing += got.r != want[0] || got.g != want[1] || got.b != want[2];
      }
    }
    EXPECT_EQ(differing, 0) << "rotation " << rotation;
    EXPECT_EQ(whole.at(frame.left - 1, frame.top).r, kWorkspaceColour.r);
    fpPageRelease(page);
  }
}

// At the zoom of Fit in Window text a few pixels high is drawn as text,
// smoothed as the picture export draws it: the view's page agrees pixel
// for pixel with the file render that greeks nothing. With the greeking
// preference it agrees with the file render that greeks at 7 pixels,
// which draws the lines of text as grey bars.
TEST_F(ViewAgainstFileRender, SmallTextIsTextUnlessGreekingIsChosen) {
  FPPage* page = fpDocGetPage(pdf, 0);
  ASSERT_NE(page, nullptr);
  const PageRGB greekBar = {150, 150, 150};
  for (const bool greek : {false, true}) {
    // Fit in Window in a window 430 pixels high: 12-point text is 6.5
    // pixels high.
    PageViewModel view;
    view.SetClientSize(800, 430);
    view.SetDocument(pdf->pageCount, documentPageBoxes(pdf));
    view.LoadPage(0);
    view.SetZoom(1, kFitInWindow);
    ASSERT_LT(view.GetZoom() * 12, 7);
    const ViewRect frame = view.GetPaintFrame().page;
    const int w = frame.right - frame.left, h = frame.bottom - frame.top;
    const FPRect area = view.ViewRectToPage(frame);
    const std::vector<uint8_t> rows = fileRender(pdf, page, dir / "page.raw", area, w, h, greek ? 7 : 0);
    ASSERT_EQ(rows.size(), std::size_t(w) * h * 3);
    const PagePaintSource source = {pdf, page, nullptr, false, greek};
    PagePicture shown(800, 430);
    std::string message;
    const int rc = paintPageView(view, source, {0, 0, 800, 430}, {&shown, 0, 0}, &message);
    ASSERT_TRUE(rc == 0 || rc == kErrNotAvailable) << message;
    int differing = 0, bars = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const PageRGB got = shown.at(frame.left + x, frame.top + y);
        const uint8_t* want = &rows[(std::size_t(y) * w + x) * 3];
        differing += got.r != want[0] || got.g != want[1] || got.b != want[2];
        bars += got.r == greekBar.r && got.g == greekBar.g && got.b == greekBar.b;
      }
    }
    EXPECT_EQ(differing, 0) << (greek ? "greeked" : "as text");
    if (greek) {
      EXPECT_GT(bars, 5000) << "the lines of text are grey bars";
    } else {
      EXPECT_LT(bars, 500) << "no line of text is a grey bar";
    }
  }
  fpPageRelease(page);
}

}  // namespace
