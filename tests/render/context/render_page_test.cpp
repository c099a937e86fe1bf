// Rendering a page into a file: the output formats and devices a request
// may combine, the sizes written, and what a failure or a cancel leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "render/files/pic_info.h"
#include "render_test_support.h"
#include "support/file_io.h"

namespace {

using folvo::test::Picture;
using folvo::test::readBytesOf;
using folvo::test::readPng;
using folvo::test::readTiff;
using folvo::test::RenderTest;

// The page is 200 by 100 points and the picture has one pixel a point by default, with pixel rows
// counted from the top. The red box spans x 10 to 60 and y 10 to 40 in points, so pixel (20, 80),
// about 20 points above the bottom edge, falls inside it.
constexpr const char* kBoxes = "1 0 0 rg 10 10 50 30 re f 0 0 1 rg 100 50 40 40 re f";

class RenderPageTest : public RenderTest {
 protected:
  // The files of the scratch folder other than the document itself.
  std::vector<std::string> leftovers() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      std::string name = entry.path().filename().string();
      // The documents themselves are left out, so a test can demand an empty list, or just the
      // target's name, to show that no temporary file stayed behind. Names come in directory
      // order, unsorted.
      if (name != "test.pdf" && name != "page.pdf") names.push_back(name);
    }
    return names;
  }
};

// One format and device pair with the outcome it must have. A code of 0 means the render succeeds,
// and the message is then not compared.
struct SelectionRow {
  int format;
  int device;
  int code;
  const char* message;
};

TEST_F(RenderPageTest, FormatsRefuseDevicesTheyCannotHold) {
  loadContent(kBoxes);
  const SelectionRow rows[] = {
      {'f', kDeviceMono, kErrUnexpectedFormat, "unable to write CMYK or bitmaps in JPEG format"},
      {'f', kDeviceDitheredGrey, kErrUnexpectedFormat, "unable to write CMYK or bitmaps in JPEG format"},
      {'f', kDeviceCMYK, kErrUnexpectedFormat, "unable to write CMYK or bitmaps in JPEG format"},
      {' ', kDeviceCMYK, kErrUnexpectedFormat, "unable to write CMYK in PNG or BMP"},
      {'/', kDeviceCMYK, kErrUnexpectedFormat, "unable to write CMYK in PNG or BMP"},
      {' ', kDeviceRGB32, kErrUnexpectedFormat, "unable to write 32-bit RGB except as raw rows"},
      {'x', kDeviceRGB, kErrInvalidArgument, "Invalid output format"},
      {' ', 7, kErrOutOfRange, "Bad colour device 7"},
      {'c', kDeviceCMYK, 0, ""},
      {'c', kDeviceRGB32, 0, ""},
      {'E', kDeviceCMYK, 0, ""},
      {'f', kDeviceGrey, 0, ""},
  };
  for (const SelectionRow& row : rows) {
    SCOPED_TRACE(std::string(1, char(row.format)) + " " + std::to_string(row.device));
    EXPECT_EQ(render(request("out", row.format, row.device)), row.code);
    if (row.code) {
      EXPECT_EQ(std::string(trvGetErrorMsg()), row.message);
      // A refusal must come before a file is made: neither the target nor a temporary one may
      // exist.
      EXPECT_TRUE(leftovers().empty());
    } else {
      EXPECT_TRUE(std::filesystem::exists(file("out")));
    }
    // The rows share one output name, so a picture left by a successful row would break the check
    // for leftovers in a refused row placed after it. Removing a file that does not exist is no
    // error here.
    std::filesystem::remove(file("out"));
  }
}

TEST_F(RenderPageTest, OutputTakesTheRequestedSize) {
  loadContent(kBoxes);
  RenderRequest r = request("out.png");
  r.width = 401.7f;  // truncated: 401 pixels for 200 points
  r.height = -150;   // its absolute value
  ASSERT_EQ(render(r), 0) << trvGetErrorMsg();
  Picture picture = readPng(file("out.png"));
  EXPECT_EQ(picture.width, 401);
  EXPECT_EQ(picture.height, 150);
  EXPECT_EQ(picture.channels, 3);
}

TEST_F(RenderPageTest, AnAreaWithoutSizeFailsBeforeDrawing) {
  loadContent(kBoxes);
  // The first and third numbers are equal, so the area has no extent in that direction although
  // the other runs from 0 to 200.
  FPRect flat = {50, 0, 50, 200};
  RenderRequest r = request("out.png");
  r.area = &flat;
  EXPECT_EQ(render(r), kErrOutOfRange);
  EXPECT_STREQ(trvGetErrorMsg(), "zero height or width of output");
  // The area is taken away again so that the second failure comes from the zero width alone.
  r.area = nullptr;
  r.width = 0;
  EXPECT_EQ(render(r), kErrOutOfRange);
  EXPECT_TRUE(leftovers().empty());
}

// Lets as many polls pass as the counter holds, then asks for a cancel at each later one. Starting
// from 1, the first poll lowers it to 0 and returns 0, the second lowers it to -1 and returns 1.
// The counter belongs to the caller and must outlive the render.
int cancelAfter(void* user) {
  int* calls = static_cast<int*>(user);
  return --*calls < 0;
}

TEST_F(RenderPageTest, ACancelLeavesTheTargetAsItWas) {
  loadContent(kBoxes);
  folvo::test::writeFile(file("out.png"), "earlier picture");
  // Cancels at the first, second and fourth poll, so that the render is stopped at different
  // depths.
  for (int calls : {0, 1, 3}) {
    ProgBar* progress = trvProgressCreate(100);
    int left = calls;
    trvProgressSetCallbacks(progress, nullptr, nullptr, cancelAfter, nullptr, &left);
    RenderRequest r = request("out.png");
    r.progress = progress;
    r.progressShare = 100;
    // A row of 200 RGB pixels takes 600 bytes, so 1 KB holds one row but not two.
    r.memoryBudget = 1;  // a band a row
    EXPECT_EQ(render(r), kErrUserCancel) << calls;
    EXPECT_EQ(folvo::test::readFile(file("out.png")), "earlier picture");
    EXPECT_EQ(leftovers(), std::vector<std::string>{"out.png"});
    trvProgressFree(progress);
  }
}

TEST_F(RenderPageTest, MemoryFailuresLeaveNoPartialFile) {
  loadContent("q 20 20 m 20 60 l 90 60 l 90 20 l h W n 0.5 g 0 0 200 100 re f Q 1 0 0 rg 10 10 50 30 re f");
  folvo::test::writeFile(file("out.tif"), "earlier picture");
  int failures = 0;
  // Raising the limit by one each pass moves the shortage further into the render, until a limit
  // suffices and the loop ends. Each failure on the way must leave the earlier picture whole and
  // no second file.
  for (long limit = 0; limit < 400; ++limit) {
    RenderRequest r = request("out.tif", 'E', kDeviceGrey);
    // Grey rows take 200 bytes, so 4 KB holds 20 of them and the 100 rows make 5 bands.
    r.memoryBudget = 4;  // several bands
    trvSetAllocationLimit(limit);
    int rc = render(r);
    // Lifted before the checks, since the limit outlasts the render and would also bind whatever
    // allocates next.
    trvSetAllocationLimit(-1);
    if (rc == 0) break;
    ++failures;
    EXPECT_EQ(rc, kErrOutOfMemory) << limit << ": " << trvGetErrorMsg();
    EXPECT_EQ(folvo::test::readFile(file("out.tif")), "earlier picture") << limit;
    EXPECT_EQ(leftovers(), std::vector<std::string>{"out.tif"}) << limit;
  }
  // Guards against a loop that succeeds at once and so tests nothing. The width below then shows
  // that the successful pass replaced the earlier text with a real picture.
  EXPECT_GT(failures, 5);
  EXPECT_EQ(readTiff(file("out.tif")).width, 200);
}

struct NestedRender {
  RenderRequest request;
  // Stays -1 until the inner render has been tried.
  int code = -1;
};

// A message callback that runs inside the outer render and starts a second one from there. Later
// messages find the code already set and do not try again.
void renderAgain(void* user, int, const char*) {
  auto* nested = static_cast<NestedRender*>(user);
  if (nested->code == -1) nested->code = ripRenderPage(&nested->request);
}

TEST_F(RenderPageTest, OneRenderRunsAtATime) {
  loadContent(kBoxes);
  NestedRender nested;
  nested.request = request("inner.png");
  ProgBar* progress = trvProgressCreate(100);
  trvProgressSetCallbacks(progress, renderAgain, nullptr, nullptr, nullptr, &nested);
  RenderRequest r = request("outer.png");
  r.progress = progress;
  EXPECT_EQ(render(r), 0);
  EXPECT_EQ(nested.code, kErrNotReady);
  EXPECT_FALSE(std::filesystem::exists(file("inner.png")));
  trvProgressFree(progress);
  // The refused request is used again unchanged, which shows that the outer render gave up its
  // hold when it ended.
  EXPECT_EQ(render(nested.request), 0);  // and the next one runs
}

void recordMessage(void* user, int, const char* text) { static_cast<std::vector<std::string>*>(user)->push_back(text); }

TEST_F(RenderPageTest, ProgressNamesTheFileAndThePage) {
  loadContent(kBoxes);
  std::vector<std::string> messages;
  ProgBar* progress = trvProgressCreate(100);
  trvProgressSetCallbacks(progress, recordMessage, nullptr, nullptr, nullptr, &messages);
  RenderRequest r = request("out.png");
  r.progress = progress;
  r.progressShare = 100;
  ASSERT_EQ(render(r), 0);
  trvProgressFree(progress);
  // Stops the test here if messages are lacking, as the indexing below would run past the end.
  ASSERT_GE(messages.size(), 2u);
  EXPECT_EQ(messages[0], "Processing test.pdf page 1...");
  EXPECT_EQ(messages[1], "Rendering page 1...0%");
}

TEST_F(RenderPageTest, APageReadInPartRendersAndSucceeds) {
  // The unknown operator between the boxes marks the page incomplete, yet reading goes on after
  // it, so both boxes must appear.
  loadContent("1 0 0 rg 0 0 10 10 re f frobnicate 0 0 1 rg 20 20 10 10 re f");
  ASSERT_EQ(render(request("out.png")), 0) << trvGetErrorMsg();
  EXPECT_EQ(page->incomplete, 1);
  Picture picture = readPng(file("out.png"));
  ASSERT_EQ(picture.width, 200);
  EXPECT_EQ(picture.at(5, 95, 0), 255);  // the red box before the failure
  EXPECT_EQ(picture.at(5, 95, 2), 0);
  EXPECT_EQ(picture.at(25, 75, 2), 255);  // the blue box after it
  EXPECT_EQ(picture.at(25, 75, 0), 0);
}

TEST_F(RenderPageTest, DitheredGreyIsWrittenAsOneBitRows) {
  loadContent("0.5 g 0 0 200 100 re f");
  ASSERT_EQ(render(request("out.png", ' ', kDeviceDitheredGrey)), 0);
  Picture picture = readPng(file("out.png"));
  ASSERT_EQ(picture.width, 200);
  EXPECT_EQ(picture.bitDepth, 1);
  long white = 0;
  for (uint8_t sample : picture.samples) white += sample == 255;
  // Dithering turns a half grey into about as many white pixels as black ones; a share from 0.48
  // to 0.52 passes.
  EXPECT_NEAR(double(white) / double(picture.samples.size()), 0.5, 0.02);
}

// A grey half way between black and white (0.5 g writes 127 on the grey
// device) is black on one bit: one-bit pictures are the grey ones cut at 128.
TEST_F(RenderPageTest, OneBitPicturesAreTheGreyOnesCutInHalf) {
  // Four strips 50 points wide straddle the cut: cut down to whole numbers, the greys are 124,
  // 127, 128 and 130, so the first two turn black and the last two white.
  loadContent("0.49 g 0 0 50 100 re f 0.5 g 50 0 50 100 re f 0.502 g 100 0 50 100 re f 0.51 g 150 0 50 100 re f");
  ASSERT_EQ(render(request("grey.png", ' ', kDeviceGrey)), 0);
  ASSERT_EQ(render(request("mono.png", ' ', kDeviceMono)), 0);
  Picture grey = readPng(file("grey.png")), mono = readPng(file("mono.png"));
  ASSERT_EQ(mono.width, grey.width);
  EXPECT_EQ(grey.at(75, 50), 127);
  EXPECT_EQ(mono.at(75, 50), 0);
  for (int y = 0; y < grey.height; ++y)
    for (int x = 0; x < grey.width; ++x) ASSERT_EQ(mono.at(x, y), grey.at(x, y) > 127 ? 255 : 0) << x << "," << y;
}

TEST_F(RenderPageTest, AKeptTiffStreamTakesOnePageARender) {
  loadContent(kBoxes);
  PicInfo* stream = imageStreamCreate(kPicTIFF, file("pages.tif").c_str());
  ASSERT_NE(stream, nullptr);
  for (int device : {kDeviceRGB, kDeviceMono, kDeviceCMYK}) {
    RenderRequest r = request("pages.tif", 'M', device);
    // The stream, not the request's file name, collects the pages, one for each pass and in the
    // order of the devices.
    r.imageStream = stream;
    ASSERT_EQ(render(r), 0) << trvGetErrorMsg();
    EXPECT_FALSE(std::filesystem::exists(file("pages.tif")));  // still being written
  }
  // Freeing the stream finishes the file, so it has to come before the reads below.
  ASSERT_EQ(imageStreamFree(stream), 0);
  int pages = 0;
  // Pages count from 0 here: 1 is the one-bit page and 2 the CMYK one.
  Picture mono = readTiff(file("pages.tif"), 1, &pages);
  EXPECT_EQ(pages, 3);
  EXPECT_EQ(mono.bitDepth, 1);
  EXPECT_EQ(mono.at(20, 80), 0);  // red is dark on one bit
  // This pixel lies right of the blue box, which ends at x 140, and above both boxes, so it is
  // bare paper.
  EXPECT_EQ(mono.at(150, 5), 255);
  Picture cmyk = readTiff(file("pages.tif"), 2);
  EXPECT_EQ(cmyk.channels, 4);
  EXPECT_EQ(cmyk.at(20, 80, 1), 255);  // red: full magenta and yellow
  EXPECT_EQ(cmyk.at(20, 80, 2), 255);
  EXPECT_EQ(cmyk.at(20, 80, 0), 0);
}

}  // namespace
