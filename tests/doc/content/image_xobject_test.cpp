/*
 * Checks how the Do operator turns an image XObject into an image node, and what later calls read
 * from that node. Each test draws named images from one prepared document: drawing reads the
 * dictionary into the node's geometry and colour, and the samples come in only with
 * fpImagePreLoad, which also applies the Decode array. Errors of the dictionary therefore show
 * when the content runs, and limits on the sample size when the image is loaded. The last tests
 * hand dictionaries and sizes straight to the helpers for Decode arrays and data sizes.
 */
#include <gtest/gtest.h>

#include "core/base/alloc.h"
#include "core/base/work_counter.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/objects/object_access.h"
#include "doc/colour/colour_space.h"
#include "core/objects/dict_find.h"
#include "doc/content/vis_flags.h"
#include "image_test_support.h"
#include "support/file_io.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

// Left open on purpose: whatever is appended has to close the dictionary with ">>".
const char kImage[] = "<< /Type /XObject /Subtype /Image ";

// Each entry is a resource name, its dictionary and its stream data. The data fit the declared
// size except where a test needs otherwise, as with /Short and /Huge. Samples with a zero byte are
// given with their length, because a plain literal would end at that byte.
PdfBuilder imageDocument() {
  const std::string image = kImage;
  PdfBuilder builder = xobjectPageBuilder(
      {
          {"Grey", image + "/Width 2 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceGray /Decode [1 0] >>", "AB"},
          {"Rounded", image + "/W 10.2 /H 3 /BPC 8 /CS /DeviceGray >>", std::string(33, 'x')},
          {"RGB",
           image + "/Width 2 /Height 1 /BitsPerComponent 8 /ColorSpace 30 0 R /Decode [0 1 1 0 0.0 1] "
                   "/SMask 31 0 R /Mask [0 10 0 10 0 10] >>",
           std::string("\x00\x10\x20\x30\x40\x50", 6)},
          {"Mask", image + "/Width 16 /Height 1 /ImageMask true /Decode [1 0] >>", "\x0F\x33"},
          {"NoSpace", image + "/Width 1 /Height 1 /BitsPerComponent 8 >>", "A"},
          {"NoWidth", image + "/Height 1 /BitsPerComponent 8 /ColorSpace /DeviceGray >>", "A"},
          {"Opi",
           image + "/Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceGray "
                   "/OPI << /2.0 << /Type /OPI /Version 2.0 /F (pics/photo.tif) >> >> >>",
           "A"},
          {"Form",
           "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] "
           "/OPI << /1.3 << /Type /OPI /ID (C:\\\\pics\\\\photo.lay) >> >> "
           "/Resources << /XObject << /Inner 10 0 R >> >> >>",
           "/Inner Do"},
          {"Bits1", image + "/Width 16 /Height 1 /BitsPerComponent 1 /ColorSpace /DeviceGray /Decode [1 0] >>",
           "\x0F\x33"},
          {"Huge", image + "/Width 100000 /Height 100000 /BitsPerComponent 8 /ColorSpace /DeviceRGB >>", "A"},
          {"Bits16", image + "/Width 1 /Height 1 /BitsPerComponent 16 /ColorSpace /DeviceGray /Decode [1 0] >>", "AB"},
          {"Named", image + "/Width 2 /Height 1 /BitsPerComponent 8 /ColorSpace /CS0 >>", std::string("\x00\x01", 2)},
          {"Short", image + "/Width 4 /Height 2 /BitsPerComponent 8 /ColorSpace /DeviceGray >>", "ABC"},
          {"JpxRGB", image + "/Width 37 /Height 23 /BitsPerComponent 8 /Filter /JPXDecode >>",
           readFile(fixture("codecs/rgb8.jp2"))},
          {"JpxGrey", image + "/Width 29 /Height 17 /BitsPerComponent 8 /Filter /JPXDecode >>",
           readFile(fixture("codecs/grey16.j2k"))},
          {"JpxTwo", image + "/Width 8 /Height 8 /BitsPerComponent 8 /Filter /JPXDecode >>",
           readFile(fixture("codecs/grey_alpha.j2k"))},
          {"JpxNoBits", image + "/Width 37 /Height 23 /ColorSpace /DeviceRGB /Filter /JPXDecode >>",
           readFile(fixture("codecs/rgb8.jp2"))},
          {"JpxBroken", image + "/Width 8 /Height 8 /BitsPerComponent 8 /Filter /JPXDecode >>", "not a JPEG 2000 image"},
      },
      "/ColorSpace << /CS0 [/Indexed /DeviceRGB 1 <FF000000FF00>] >> ");
  // The /RGB image names these two objects as its /ColorSpace and /SMask, so their numbers must
  // stay the same as in its dictionary.
  builder.object(30, "/DeviceRGB")
      .stream(31, image + "/Width 2 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceGray >>", "ZZ");
  return builder;
}

class ImageXObjectTest : public ImageTest {
 protected:
  void SetUp() override {
    ImageTest::SetUp();
    load(imageDocument());
  }

  // Runs `content` on an emptied list and returns its only image.
  VisImage* draw(const std::string& content) {
    restart();
    EXPECT_EQ(run(content), 0) << trvGetErrorMsg();
    std::vector<VisImage*> list = images();
    // Null when the content made no image or several, so a test has to check the pointer before it
    // uses the node.
    return list.size() == 1 ? list[0] : nullptr;
  }
};

TEST_F(ImageXObjectTest, AJpeg2000HeaderIsReadOncePerStream) {
  // The broken image is tried as well: its failure must be remembered like a header that could be
  // read, and give the same error without a new attempt.
  for (const char* name : {"JpxRGB", "JpxBroken"}) {
    SCOPED_TRACE(name);
    const std::string draw = std::string("/") + name + " Do ";
    restart();
    const int first = run(draw);
    // Both counters are read after the first run, so the cost of the one header read is left out
    // of the comparison.
    const std::size_t before = trvHeapBytesRequested();
    const uint64_t work = trvWorkDone();
    std::string again;
    for (int i = 0; i < 50; ++i) again += draw;
    restart();
    EXPECT_EQ(run(again), first);
    // Each Do adds its node; no header is read again.
    EXPECT_LT(trvHeapBytesRequested() - before, 50u * 2048);
    // The work counter must not move at all, while the heap may grow by up to 2048 bytes for each
    // of the 50 draws.
    EXPECT_EQ(trvWorkDone(), work);
  }
}

TEST_F(ImageXObjectTest, AnImageTellsItsStreamTheBytesItCanUse) {
  struct Case {
    const char* name;
    uint64_t limit;  // 0: over the image limit, nothing set
  };
  // JPEG 2000 data: a byte a sample, whatever the dictionary says of bits,
  // and room for an alpha channel.
  const Case cases[] = {{"Grey", 2},        {"RGB", 6},   {"Mask", 2}, {"Rounded", 33}, {"JpxRGB", 37 * 23 * 4},
                        {"JpxNoBits", 37 * 23 * 4}, {"Huge", 0}};
  // The limit is the size of the decoded samples: /RGB gives 2 * 1 * 3 = 6 bytes, /Mask 16 bits or
  // 2 bytes, /Rounded 11 * 3 = 33, and the JPEG 2000 images 37 * 23 * 4 = 3404.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VisImage* image = draw("/" + std::string(c.name) + " Do");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->xobjectStream->decodedLimit, c.limit);
    // /Huge would need 100000 * 100000 * 3 bytes. Drawing it still succeeds and must leave no
    // error behind; the refusal comes when its samples are loaded.
    EXPECT_EQ(trvGetError(), 0);
  }
}

TEST_F(ImageXObjectTest, DictionaryBecomesGeometry) {
  struct Case {
    const char* name;
    int width, height, bits, mask, space, components;
    float decodeMin, decodeMax;
  };
  // A decodeMin of -1 says that no Decode array was read while drawing. /Rounded also shows that
  // the short keys work in an XObject and that a width of 10.2 becomes 11.
  const Case cases[] = {
      {"Grey", 2, 1, 8, 0, kSpaceDeviceGray, 1, 1, 0},
      {"Rounded", 11, 3, 8, 0, kSpaceDeviceGray, 1, -1, 0},
      {"RGB", 2, 1, 8, 0, kSpaceDeviceRGB, 3, -1, 0},  // only grey images read Decode here
      {"Mask", 16, 1, 1, 1, kSpaceDeviceGray, 1, 1, 0},
      {"Named", 2, 1, 8, 0, kSpaceIndexed, 1, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The matrix puts the image's lower left corner at (5, 5) and makes it 20 high, hence a top of
    // 25. The fill colour is set because a stencil mask takes it over.
    VisImage* image = draw("0 1 0 rg 10 0 0 20 5 5 cm /" + std::string(c.name) + " Do");
    ASSERT_NE(image, nullptr);
    const FPImageInfo& info = image->info;
    EXPECT_EQ(image->obj.kind, kVisImage);
    EXPECT_EQ(info.width, c.width);
    EXPECT_EQ(info.height, c.height);
    EXPECT_EQ(info.bitsPerComponent, c.bits);
    EXPECT_EQ(info.imageMask, c.mask);
    EXPECT_EQ(info.colour.space, c.space);
    EXPECT_EQ(info.colour.count, c.components);
    EXPECT_EQ(info.decodeMin, c.decodeMin);
    // Without a Decode array the 0 in the table's last column only fills the row, so it is not
    // compared.
    if (c.decodeMin != -1) {
      EXPECT_EQ(info.decodeMax, c.decodeMax);
    }
    EXPECT_EQ(info.decodeSet, c.decodeMin != -1);
    EXPECT_STREQ(image->resourceName->text, c.name);
    ASSERT_NE(image->xobjectStream, nullptr);
    EXPECT_EQ(image->image.v.stream, image->xobjectStream);
    EXPECT_EQ(image->obj.bbox.left, 5);
    EXPECT_EQ(image->obj.bbox.top, 25);
    // Drawing leaves the samples in the stream; they are fetched by fpImagePreLoad.
    EXPECT_EQ(image->data, nullptr);
    // Only a mask is painted with the fill colour, so only a mask records it; other images leave
    // this colour unset.
    EXPECT_EQ(info.stencilColour.space, c.mask ? kSpaceDeviceRGB : kSpaceUnset);
  }
  // A colour space found through the page's resources keeps its resource name next to what it
  // resolved to: the space is indexed, the name is still CS0.
  VisImage* named = draw("/Named Do");
  ASSERT_NE(named, nullptr);
  ASSERT_NE(fpColourInfo(named->info.colour).spaceName, nullptr);
  EXPECT_STREQ(fpColourInfo(named->info.colour).spaceName->text, "CS0");
}

TEST_F(ImageXObjectTest, DictionaryErrorsStopTheContent) {
  EXPECT_EQ(run("/NoSpace Do 0 0 1 1 re f"), kErrMissingKey);
  EXPECT_STREQ(trvGetErrorMsg(), "/ColorSpace needed by image");
  EXPECT_EQ(run("/NoWidth Do"), kErrMissingKey);
  // The first content has a path after the failing Do. An empty list shows that it was never
  // reached and that the failed images left no node either.
  EXPECT_TRUE(nodes().empty());
}

TEST_F(ImageXObjectTest, JpegTwoThousandImagesNeedNoColourSpace) {
  struct Case {
    const char* name;
    int space, components, width, height;
  };
  // These dictionaries have no /ColorSpace, so the space follows from the number of components in
  // the data: three give RGB, one gives grey.
  const Case cases[] = {{"JpxRGB", kSpaceDeviceRGB, 3, 37, 23}, {"JpxGrey", kSpaceDeviceGray, 1, 29, 17}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VisImage* image = draw("/" + std::string(c.name) + " Do");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->info.colour.space, c.space);
    EXPECT_EQ(image->info.colour.count, c.components);
    // The space was not looked up by name, so there is no resource name to keep.
    EXPECT_EQ(fpColourInfo(image->info.colour).spaceName, nullptr);
    EXPECT_EQ(image->info.bitsPerComponent, 8);
    // The look at the data leaves the stream to be read again from its start.
    ASSERT_EQ(fpImagePreLoad(&image->obj), 0) << trvGetErrorMsg();
    // One byte for each sample: 37 * 23 * 3 = 2553 for the RGB image and 29 * 17 = 493 for the
    // grey one. This is below the stream's limit, which leaves room for a fourth component.
    EXPECT_EQ(image->dataLength, static_cast<uint32_t>(c.width * c.height * c.components));
  }
  // Two components name no device space; data that do not decode name none.
  // Either way the decoder's error says why.
  const struct {
    const char* content;
    int error;
  } failures[] = {{"/JpxTwo Do", kErrUnexpectedFormat}, {"/JpxBroken Do", kErrOpenFailed}};
  for (const auto& f : failures) {
    SCOPED_TRACE(f.content);
    // Emptied before each run, so that the check for no images speaks of this failure alone.
    restart();
    EXPECT_EQ(run(f.content), f.error);
    EXPECT_TRUE(images().empty());
  }
}

TEST_F(ImageXObjectTest, OpiFromTheImageOrItsForm) {
  VisImage* image = draw("/Opi Do");
  ASSERT_NE(image, nullptr);
  ASSERT_NE(fpImageGetOPI(&image->obj), nullptr);
  char* name = fpImageGetOPIName(&image->obj);
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name, "photo.tif");
  // The name is a heap copy that belongs to the caller, so each one is freed before the pointer is
  // used again.
  std::free(name);
  image = draw("/Form Do");
  ASSERT_NE(image, nullptr);
  name = fpImageGetOPIName(&image->obj);
  ASSERT_NE(name, nullptr);
  // Four backslashes in the source are two in the PDF string and one in its value,
  // C:\pics\photo.lay. The folders and the .lay ending are dropped, whereas photo.tif above keeps
  // its ending.
  EXPECT_STREQ(name, "photo");
  std::free(name);
  image = draw("/Grey Do");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(fpImageGetOPI(&image->obj), nullptr);
  EXPECT_EQ(fpImageGetOPIName(&image->obj), nullptr);
}

TEST_F(ImageXObjectTest, OpiNamesFromStrings) {
  // The name starts after the last backslash, slash or colon, and then one .lay at its end is
  // removed: x.lay.lay becomes x.lay. When nothing is left the result is an empty string, not
  // null.
  const std::pair<std::string, std::string> cases[] = {
      {"C:\\pics\\photo.lay", "photo"}, {"photo.tif", "photo.tif"}, {"a/b:c", "c"},
      {"x.lay.lay", "x.lay"},           {"dir/", ""},               {"", ""},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    // The string is made without a document, so the test has to free it itself, as it does the
    // name.
    FPSTRING* string = fpStringCreate(nullptr, text.data(), static_cast<uint32_t>(text.size()));
    char* name = fpOPINameFromString(string);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string(name), expected);
    std::free(name);
    std::free(string);
  }
}

TEST_F(ImageXObjectTest, PreLoadAppliesDecodeOnce) {
  struct Case {
    const char* name;
    std::string samples;
  };
  // A pair of [1 0] inverts its component: 'A' is 0x41 and becomes 0xFF - 0x41 = 0xBE. The array
  // of /RGB turns only the second component, so 0x10 becomes 0xEF and 0x40 becomes 0xBF while the
  // other four bytes stay.
  const Case cases[] = {
      {"Grey", "\xBE\xBD"},
      {"RGB", std::string("\x00\xEF\x20\x30\xBF\x50", 6)},
      {"Bits1", "\xF0\xCC"},
      {"Mask", "\xF0\xCC"},
      {"Bits16", "AB"},  // other depths stay as read
      {"Named", std::string("\x00\x01", 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VisImage* image = draw(std::string("/") + c.name + " Do");
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(fpImagePreLoad(&image->obj), 0) << trvGetErrorMsg();
    EXPECT_EQ(bytes(image), c.samples);
    // Inverting twice gives the file's bytes back, so a repeated pre-load or a direct call must
    // see that Decode has been applied and leave the samples alone.
    EXPECT_EQ(fpImagePreLoad(&image->obj), 0);
    EXPECT_EQ(fpImageApplyDecode(&image->obj, image->dataLength), 0);
    EXPECT_EQ(bytes(image), c.samples);
    // Dropped by the cache and loaded again: inverted once more from the file's bytes.
    fpVisListFreeImageData(&image->obj);
    ASSERT_EQ(fpImagePreLoad(&image->obj), 0);
    EXPECT_EQ(bytes(image), c.samples);
  }
}

TEST_F(ImageXObjectTest, PreLoadReadsTheWholeDecodeArray) {
  // Drawing left this array unread because the image is not grey; the pre-load reads all six
  // numbers. decodeMin and decodeMax take the first pair only, here 0 and 1, although the second
  // pair is inverted.
  VisImage* image = draw("/RGB Do");
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(fpImagePreLoad(&image->obj), 0);
  const FPImageInfo& info = image->info;
  EXPECT_EQ(info.decodeSet, 1);
  ASSERT_EQ(info.decodeCount, 6);
  EXPECT_EQ(info.decode[3], 0);
  EXPECT_EQ(info.decodeMin, 0);
  EXPECT_EQ(info.decodeMax, 1);
  // Gives a new buffer with the samples as the file holds them, the Decode inversion undone; the
  // caller frees it.
  uint8_t* raw = fpImageCopyUndecoded(&image->obj);
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(raw), 6), std::string("\x00\x10\x20\x30\x40\x50", 6));
  std::free(raw);
}

TEST_F(ImageXObjectTest, PreLoadLimitsAndShortData) {
  VisImage* huge = draw("/Huge Do");
  ASSERT_NE(huge, nullptr);
  // The size is refused before a buffer is kept, so the node still has neither data nor a length.
  EXPECT_EQ(fpImagePreLoad(&huge->obj), kErrLimitCheck);
  EXPECT_EQ(huge->data, nullptr);
  EXPECT_EQ(huge->dataLength, 0u);
  VisImage* shortData = draw("/Short Do");
  ASSERT_NE(shortData, nullptr);
  ASSERT_EQ(fpImagePreLoad(&shortData->obj), 0);
  // Eight bytes are declared and three are there. That is no error: dataLength tells what really
  // came, so readers must go by it and not by width times height.
  EXPECT_EQ(bytes(shortData), "ABC");
  EXPECT_EQ(fpImagePreLoad(nullptr), 0);
}

TEST_F(ImageXObjectTest, ImagesInsideFormsAndLocks) {
  restart();
  // The lock begins outside the form and has to reach the image drawn inside it. It ends with EMC,
  // so the second image is free, and being drawn by the page itself it has no form parent.
  ASSERT_EQ(run("/TarvelLock BMC /Form Do EMC /Grey Do"), 0);
  std::vector<VisImage*> list = images();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->obj.locked, 1);
  EXPECT_NE(list[0]->obj.formParent, nullptr);
  EXPECT_EQ(list[1]->obj.locked, 0);
  EXPECT_EQ(list[1]->obj.formParent, nullptr);
}

TEST_F(ImageXObjectTest, ReadDecodeKeepsTheNumbersOnce) {
  struct Case {
    const char* dict;
    int set;
    std::vector<float> values;
  };
  // The short key /D works like /Decode, a value that is not an array counts as none, reading
  // stops at the first entry that is not a number, and the longest array is cut to its first 20
  // numbers.
  const Case cases[] = {
      {"<< >>", 0, {}},
      {"<< /Decode 5 >>", 0, {}},
      {"<< /Decode [1 0 0.5 1] >>", 1, {1, 0, 0.5f, 1}},
      {"<< /D [0 1] >>", 1, {0, 1}},
      {"<< /Decode [1 0 /x 1] >>", 1, {1, 0}},
      {"<< /Decode [0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1] >>", 1,
       {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dict);
    ASSERT_EQ(run(c.dict), 0);
    FPObj dict = *fpOpStackPop(doc);
    FPImageInfo info = {};
    // Preset to a value that shows whether the call wrote it: without at least two numbers the -1
    // must survive.
    info.decodeMin = -1;
    fpImageReadDecode(&info, &dict);
    EXPECT_EQ(info.decodeSet, c.set);
    ASSERT_EQ(info.decodeCount, c.values.size());
    for (std::size_t i = 0; i < c.values.size(); ++i) EXPECT_EQ(info.decode[i], c.values[i]) << i;
    EXPECT_EQ(info.decodeMin, c.values.size() >= 2 ? c.values[0] : -1);
  }
  // Read once: a record that has its values keeps them.
  ASSERT_EQ(run("<< /Decode [1 0] >>"), 0);
  FPObj dict = *fpOpStackPop(doc);
  FPImageInfo info = {};
  // The record already holds 0 and 1, the dictionary says 1 and 0. Were it read again, decode[1]
  // would turn to 0.
  info.decodeSet = 1;
  info.decodeCount = 2;
  info.decode[1] = 1;
  fpImageReadDecode(&info, &dict);
  EXPECT_EQ(info.decode[1], 1);
}

TEST_F(ImageXObjectTest, DataSizesAreCheckedBeforeUse) {
  struct Case {
    int32_t width, height;
    uint8_t bits, components;
    int code;
    uint64_t bytes;
  };
  // Rows are padded to whole bytes. Ten pixels of 1 bit take 2 bytes, times 2 rows is 4; 5 * 3 * 2
  // = 30 bits take 4 bytes. A width or depth of zero gives 0 bytes without an error, a negative
  // width is refused, and the last product would not even fit in 64 bits.
  const Case cases[] = {
      {10, 2, 1, 1, 0, 4},          {5, 1, 2, 3, 0, 4},           {3, 7, 16, 4, 0, 168},
      {0, 5, 8, 3, 0, 0},           {5, 5, 0, 3, 0, 0},           {-1, 5, 8, 1, kErrLimitCheck, 0},
      {70000, 70000, 8, 4, kErrLimitCheck, 0}, {INT32_MAX, INT32_MAX, 16, 10, kErrLimitCheck, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << int{c.bits} << " bits");
    FPImageInfo info = {};
    info.width = c.width;
    info.height = c.height;
    info.bitsPerComponent = c.bits;
    info.colour.count = c.components;
    // Starts at a value no case expects, so a refused size must really set the result to 0.
    uint64_t bytes = 99;
    EXPECT_EQ(fpImageDataSize(&info, "test", &bytes), c.code);
    EXPECT_EQ(bytes, c.bytes);
  }
}

}  // namespace
}  // namespace folvo::test
