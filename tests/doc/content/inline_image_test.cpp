#include <gtest/gtest.h>

#include "core/base/alloc.h"
#include "core/base/work_counter.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/encode_helpers.h"
#include "core/objects/array.h"
#include "core/base/chain.h"
#include "core/filters/image_limits.h"
#include "doc/colour/colour_space.h"
#include "image_test_support.h"
#include "support/file_io.h"
#include "support/pnm.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

// LZW codes of `data`, nine bits each: a clear code, each byte as its own
// code (short data never widens the codes) and the end code.
std::string lzw(const std::string& data) {
  std::vector<int> codes = {256};
  for (unsigned char c : data) codes.push_back(c);
  codes.push_back(257);
  std::string out;
  uint32_t bits = 0;
  int count = 0;
  for (int code : codes) {
    bits = (bits << 9) | static_cast<uint32_t>(code);
    for (count += 9; count >= 8; count -= 8) out += static_cast<char>((bits >> (count - 8)) & 0xFF);
  }
  if (count > 0) out += static_cast<char>((bits << (8 - count)) & 0xFF);
  return out;
}

// An inline image with its dictionary entries and data, then a path that
// shows the content goes on after EI.
std::string inlineImage(const std::string& dict, const std::string& data) {
  return "BI " + dict + " ID " + data + "\nEI 0 0 1 1 re f";
}

struct InlineCase {
  const char* name;
  std::string dict;
  std::string data;
  int width, height, bits;
  int space, components;
  std::string samples;  // the bytes the node holds
};

std::vector<InlineCase> inlineCases() {
  const std::string rgb = "\x10\x20\x30\x40\x50\x60";
  const std::string grey8 = std::string("\x00\x7F\x80\xFF", 4);
  // Samples of the length the dictionary gives, with " EI " among them.
  const std::string holdsEI = "x EI y";
  return {
      {"GreyShort", "/W 2 /H 2 /CS /G /BPC 8", grey8, 2, 2, 8, kSpaceDeviceGray, 1, grey8},
      {"GreyLongKeys", "/Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8", grey8, 2, 2, 8,
       kSpaceDeviceGray, 1, grey8},
      {"RGB", "/W 2 /H 1 /CS /RGB /BPC 8", rgb, 2, 1, 8, kSpaceDeviceRGB, 3, rgb},
      {"CMYK", "/W 1 /H 1 /CS /CMYK /BPC 8", "\x01\x02\x03\x04", 1, 1, 8, kSpaceDeviceCMYK, 4, "\x01\x02\x03\x04"},
      {"IndexedShort", "/W 3 /H 1 /CS [/I /RGB 1 <FF000000FF00>] /BPC 8", std::string("\x00\x01\x00", 3), 3, 1, 8,
       kSpaceIndexed, 1, std::string("\x00\x01\x00", 3)},
      {"IndexedFromResources", "/W 2 /H 1 /CS /Pal /BPC 4", "\x12", 2, 1, 4, kSpaceIndexed, 1, "\x12"},
      {"Bits1", "/W 10 /H 2 /CS /G /BPC 1", std::string("\xFF\xC0\x0F\x00", 4), 10, 2, 1, kSpaceDeviceGray, 1,
       std::string("\xFF\xC0\x0F\x00", 4)},
      {"Bits2", "/W 5 /H 1 /CS /RGB /BPC 2", "\x1B\x1B\x1B\x1B\x1B", 5, 1, 2, kSpaceDeviceRGB, 3, "\x1B\x1B\x1B\x1B"},
      {"Bits4", "/W 3 /H 2 /CS /G /BPC 4", "\x12\x30\x45\x60", 3, 2, 4, kSpaceDeviceGray, 1, "\x12\x30\x45\x60"},
      {"Bits16", "/W 1 /H 2 /CS /RGB /BPC 16", "ABCDEFGHIJKL", 1, 2, 16, kSpaceDeviceRGB, 3, "ABCDEFGHIJKL"},
      {"NoBitsMeansOne", "/W 8 /H 1 /CS /G", "\xA5", 8, 1, 1, kSpaceDeviceGray, 1, "\xA5"},
      {"Mask", "/W 8 /H 2 /IM true", "\x0F\xF0", 8, 2, 1, kSpaceDeviceGray, 1, "\x0F\xF0"},
      {"MaskInverted", "/W 8 /H 1 /IM true /D [1 0]", "\x0F", 8, 1, 1, kSpaceDeviceGray, 1, "\xF0"},
      {"GreyInverted", "/W 2 /H 1 /CS /G /BPC 8 /D [1 0]", std::string("\x00\x7F", 2), 2, 1, 8, kSpaceDeviceGray, 1,
       "\xFF\x80"},
      {"BinaryHoldingEI", "/W 6 /H 1 /CS /G /BPC 8", holdsEI, 6, 1, 8, kSpaceDeviceGray, 1, holdsEI},
      {"AHx", "/W 3 /H 1 /CS /G /BPC 8 /F /AHx", "0A0B0C>", 3, 1, 8, kSpaceDeviceGray, 1, "\x0A\x0B\x0C"},
      {"AHxOnItsOwnLine", "/W 1 /H 1 /CS /G /BPC 8 /F /ASCIIHexDecode", "\r\n\n7F>", 1, 1, 8, kSpaceDeviceGray, 1,
       "\x7F"},
      {"A85", "/W 5 /H 1 /CS /G /BPC 8 /F /A85", "!<N?+\"T~>", 5, 1, 8, kSpaceDeviceGray, 1, "\x01\x02\x03\x04\x05"},
      {"A85Zeros", "/W 5 /H 1 /CS /G /BPC 8 /F [/ASCII85Decode]", "z#l~>", 5, 1, 8, kSpaceDeviceGray, 1,
       std::string("\x00\x00\x00\x00\x09", 5)},
      {"Flate", "/W 2 /H 1 /CS /RGB /BPC 8 /F /Fl", deflate(rgb), 2, 1, 8, kSpaceDeviceRGB, 3, rgb},
      // Stored blocks keep the samples as they are: " EI " inside the
      // encoded data must not end the image.
      {"FlateHoldingEI", "/W 6 /H 1 /CS /G /BPC 8 /F /FlateDecode", deflate(holdsEI, 0), 6, 1, 8, kSpaceDeviceGray,
       1, holdsEI},
      {"AHxThenFlate", "/W 2 /H 1 /CS /RGB /BPC 8 /F [/AHx /Fl]", asciiHex(deflate(rgb)), 2, 1, 8, kSpaceDeviceRGB, 3, rgb},
      {"RunLength", "/W 5 /H 1 /CS /G /BPC 8 /F /RL", "\x01\x41\x42\xFE\x43\x80", 5, 1, 8, kSpaceDeviceGray, 1,
       "ABCCC"},
      {"FlateWithParams", "/W 2 /H 1 /CS /G /BPC 8 /F /Fl /DP << /Predictor 1 >>", deflate("\x05\x06"), 2, 1, 8,
       kSpaceDeviceGray, 1, "\x05\x06"},
      {"RGBLongName", "/W 2 /H 1 /CS /DeviceRGB /BPC 8", rgb, 2, 1, 8, kSpaceDeviceRGB, 3, rgb},
      {"CMYKLongName", "/W 1 /H 1 /CS /DeviceCMYK /BPC 8", "\x05\x06\x07\x08", 1, 1, 8, kSpaceDeviceCMYK, 4,
       "\x05\x06\x07\x08"},
      {"IndexedLiteralLookup", "/W 2 /H 1 /CS [/I /G 1 (AB)] /BPC 8", std::string("\x01\x00", 2), 2, 1, 8,
       kSpaceIndexed, 1, std::string("\x01\x00", 2)},
      {"IndexedLongNames", "/W 1 /H 1 /CS [/Indexed /DeviceCMYK 0 <01020304>] /BPC 8", std::string(1, '\0'), 1, 1, 8,
       kSpaceIndexed, 1, std::string(1, '\0')},
      {"LZW", "/W 4 /H 1 /CS /G /BPC 8 /F /LZW", lzw("WXYZ"), 4, 1, 8, kSpaceDeviceGray, 1, "WXYZ"},
      {"LZWLongName", "/W 3 /H 1 /CS /RGB /BPC 4 /F /LZWDecode", lzw("\x12\x34\x56\x78\x9A"), 3, 1, 4,
       kSpaceDeviceRGB, 3, "\x12\x34\x56\x78\x9A"},
      // Two white rows in Group 4: each is one vertical code "1" against
      // the white line above.
      {"CCF", "/W 8 /H 2 /IM true /F /CCF /DP << /K -1 /Columns 8 >>", "\xC0", 8, 2, 1, kSpaceDeviceGray, 1,
       "\xFF\xFF"},
  };
}

class InlineImageTest : public ImageTest {
 protected:
  void SetUp() override {
    ImageTest::SetUp();
    loadResources("<< /ColorSpace << /Pal [/Indexed /DeviceGray 15 <00112233445566778899AABBCCDDEEFF>] >> >>");
  }

  VisImage* only() {
    std::vector<VisImage*> list = images();
    return list.size() == 1 ? list[0] : nullptr;
  }
};

TEST_F(InlineImageTest, EveryColourSpaceDepthAndFilter) {
  for (const InlineCase& c : inlineCases()) {
    SCOPED_TRACE(c.name);
    restart();
    ASSERT_EQ(run(inlineImage(c.dict, c.data)), 0) << trvGetErrorMsg();
    EXPECT_EQ(kinds(), (std::vector<int>{kVisInlineImage, kVisPath}));
    VisImage* image = only();
    ASSERT_NE(image, nullptr);
    const FPImageInfo& info = image->info;
    EXPECT_EQ(info.width, c.width);
    EXPECT_EQ(info.height, c.height);
    EXPECT_EQ(info.bitsPerComponent, c.bits);
    EXPECT_EQ(info.colour.space, c.space);
    EXPECT_EQ(info.colour.count, c.components);
    EXPECT_EQ(bytes(image), c.samples);
    EXPECT_EQ(image->image.type, kObjFile);
    EXPECT_EQ(image->image.v.stream, &image->inlineStream);
    EXPECT_EQ(image->inlineStream.isInline, 1);
    EXPECT_EQ(image->inlineStream.topFeed, nullptr);
    EXPECT_EQ(image->xobjectStream, nullptr);
  }
}

TEST_F(InlineImageTest, JpegSamplesAreDecodedAndTheContentGoesOn) {
  std::string jpeg = readFile(fixture("codecs/rgb420.jpg"));
  Pnm reference = readPnm(fixture("codecs/rgb420.ppm"));
  ASSERT_GT(reference.width, 0);
  std::string dict = "/W " + std::to_string(reference.width) + " /H " + std::to_string(reference.height) +
                     " /CS /RGB /BPC 8 /F /DCT";
  ASSERT_EQ(run(inlineImage(dict, jpeg)), 0) << trvGetErrorMsg();
  EXPECT_EQ(kinds(), (std::vector<int>{kVisInlineImage, kVisPath}));
  VisImage* image = only();
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->dataLength, reference.samples.size());
  int worst = 0;
  for (std::size_t i = 0; i < reference.samples.size(); ++i) {
    worst = std::max(worst, std::abs(static_cast<int>(image->data[i]) - static_cast<int>(reference.samples[i])));
  }
  EXPECT_LE(worst, 8);
}

TEST_F(InlineImageTest, DataEndingEarlyKeepsWhatCame) {
  ASSERT_EQ(run(inlineImage("/W 4 /H 1 /CS /G /BPC 8 /F /AHx", "0102>")), 0);
  VisImage* image = only();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(bytes(image), "\x01\x02");
  EXPECT_EQ(kinds(), (std::vector<int>{kVisInlineImage, kVisPath}));
  // The content was not read whole: the page is never rebuilt from its list.
  EXPECT_TRUE(page->incomplete);
}

// A dictionary claiming a huge image over a few bytes keeps the bytes that
// came, and the page is not rebuilt with the rest made up.
TEST_F(InlineImageTest, AClaimedSizeOverAFewBytesKeepsTheBytes) {
  ASSERT_EQ(run(inlineImage("/W 200000000 /H 2 /CS /G /BPC 8", "AB")), 0) << trvGetErrorMsg();
  VisImage* image = only();
  ASSERT_NE(image, nullptr);
  // Without a filter the declared size is read: the rest of the content.
  EXPECT_EQ(image->dataLength, std::string("AB\nEI 0 0 1 1 re f").size());
  EXPECT_TRUE(page->incomplete);
}

TEST_F(InlineImageTest, APagesInlineSamplesStopAtItsBudget) {
  // 24 MB of samples each from a few kilobytes of Flate data: the third
  // passes the page's budget, fails and marks the page incomplete, and the
  // samples gathered took one block each.
  const int width = 8192, height = 24576;  // 1 bit per pixel: 24 MB
  const std::string image = inlineImage("/W " + std::to_string(width) + " /H " + std::to_string(height) +
                                            " /CS /G /BPC 1 /F /Fl",
                                        deflate(std::string(width / 8 * height, '\0')));
  const std::size_t before = trvHeapBytesRequested();
  EXPECT_EQ(run(image + "\n" + image + "\n" + image), kErrLimitCheck);
  EXPECT_EQ(images().size(), 2u);
  EXPECT_LT(trvHeapBytesRequested() - before, 4ull * kInlineImagePageBudget);
  EXPECT_LE(page->inlineBytesUsed, kInlineImagePageBudget);
}

// A JBIG2 image declaring 30,000 x 30,000 pixels (112 MB, beyond what the
// page's inline images may hold), its data a page and one immediate
// generic region of that size in 59 bytes: refused before anything is
// decoded.
TEST_F(InlineImageTest, AnImageDeclaredBeyondTheBudgetIsNotDecoded) {
  auto word = [](uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
  };
  const uint32_t side = 30000;
  // Segment 0: page information (type 48) of the page's size.
  std::string data = word(0) + '\x30' + '\x00' + '\x01' + word(19) + word(side) + word(side) + word(0) + word(0) +
                     '\x00' + std::string(2, '\0');
  // Segment 1: an immediate generic region (type 38) over the whole page,
  // arithmetic coded with template 0, its coded data four bytes.
  data += word(1) + '\x26' + '\x00' + '\x01' + word(30) + word(side) + word(side) + word(0) + word(0) + '\x00' +
          '\x00' + std::string("\x03\xFF\xFD\xFF\x02\xFE\xFE\xFE", 8) + std::string(4, '\0');
  const std::string dict = "/W " + std::to_string(side) + " /H " + std::to_string(side) + " /IM true /F /JBIG2Decode";
  const uint64_t work = trvWorkDone();
  EXPECT_EQ(run(inlineImage(dict, data)), kErrLimitCheck);
  EXPECT_LT(trvWorkDone() - work, uint64_t{1} << 20);
  EXPECT_TRUE(images().empty());
}

TEST_F(InlineImageTest, LineEndsAfterIDAreDataWithoutAnAsciiFilter) {
  // The scanner takes the one white space after ID; the second line end is a sample.
  ASSERT_EQ(run("BI /W 2 /H 1 /CS /G /BPC 8 ID\n\nA EI 0 0 1 1 re f"), 0);
  VisImage* image = only();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(bytes(image), "\nA");
  // A lone CR after ID: the first sample is read again after the scanner's look-ahead.
  restart();
  ASSERT_EQ(run("BI /W 2 /H 1 /CS /G /BPC 8 ID\rZQ EI 0 0 1 1 re f"), 0);
  ASSERT_NE(only(), nullptr);
  EXPECT_EQ(bytes(only()), "ZQ");
  EXPECT_EQ(kinds(), (std::vector<int>{kVisInlineImage, kVisPath}));
}

TEST_F(InlineImageTest, EndSearchNeedsWhiteSpaceAroundEI) {
  // Longer data than the dictionary gives: the search passes "xEI" and
  // "EIx" and stops at the real end; the content after it still runs.
  ASSERT_EQ(run("BI /W 1 /H 1 /CS /G /BPC 8 ID ABxEI EIx EI 0 0 1 1 re f"), 0);
  ASSERT_NE(only(), nullptr);
  EXPECT_EQ(bytes(only()), "A");
  EXPECT_EQ(kinds(), (std::vector<int>{kVisInlineImage, kVisPath}));
  // EI at the very end of the content.
  restart();
  ASSERT_EQ(run("0 0 1 1 re f BI /W 1 /H 1 /CS /G /BPC 8 ID A EI"), 0);
  EXPECT_EQ(kinds(), (std::vector<int>{kVisPath, kVisInlineImage}));
}

TEST_F(InlineImageTest, PlacementTagAndState) {
  ASSERT_EQ(run("1 0 0 rg /Span BMC 2 0 0 3 10 20 cm BI /W 8 /H 1 /IM true ID \x55 EI EMC"), 0);
  VisImage* image = only();
  ASSERT_NE(image, nullptr);
  const VisObj* node = &image->obj;
  EXPECT_EQ(node->bbox.left, 10);
  EXPECT_EQ(node->bbox.right, 12);
  EXPECT_EQ(node->bbox.bottom, 20);
  EXPECT_EQ(node->bbox.top, 23);
  EXPECT_EQ(node->quad.p[1].x, 10);
  EXPECT_EQ(node->quad.p[1].y, 23);
  EXPECT_EQ(node->quad.p[3].x, 12);
  EXPECT_EQ(node->quad.p[3].y, 20);
  EXPECT_EQ(image->info.ctm.a, 2);
  EXPECT_EQ(image->info.stencilColour.space, kSpaceDeviceRGB);
  EXPECT_EQ(image->info.stencilColour.comps[0], 1);
  ASSERT_EQ(node->tag.type, kObjName);
  EXPECT_STREQ(node->tag.v.name->text, "Span");
  EXPECT_EQ(node->locked, 0);
  restart();
  ASSERT_EQ(run("/TarvelLock BMC BI /W 1 /H 1 /CS /G ID A EI EMC"), 0);
  ASSERT_NE(only(), nullptr);
  EXPECT_EQ(only()->obj.locked, 1);
  EXPECT_EQ(only()->obj.tag.type, kObjNull);
}

TEST_F(InlineImageTest, DecodeIsAppliedOnceAndCanBeTakenBack) {
  ASSERT_EQ(run(inlineImage("/W 16 /H 1 /IM true /D [1 0]", "\x0F\x33")), 0);
  VisImage* image = only();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(bytes(image), "\xF0\xCC");
  EXPECT_EQ(image->decodeApplied, 1);
  VisObj* node = &image->obj;
  // Neither a second inversion nor a pre-load changes the bytes again.
  EXPECT_EQ(fpImageApplyDecode(node, image->dataLength), 0);
  EXPECT_EQ(fpImagePreLoad(node), 0);
  EXPECT_EQ(bytes(image), "\xF0\xCC");
  // What a writer puts back into content is what the file held.
  uint8_t* raw = fpImageCopyUndecoded(node);
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(raw), 2), "\x0F\x33");
  std::free(raw);
}

TEST_F(InlineImageTest, FailuresMakeNoNode) {
  struct Failure {
    const char* content;
    int code;
    const char* message;
  };
  const Failure failures[] = {
      {"BI /H 1 /CS /G ID A EI", kErrMissingKey, nullptr},
      {"BI /W 1 /CS /G ID A EI", kErrMissingKey, nullptr},
      {"BI /W 1 /H 1 ID A EI", kErrMissingKey, "/ColorSpace needed by image"},
      {"BI /W (1) /H 1 /CS /G ID A EI", kErrTypeCheck, nullptr},
      {"BI /W 100000 /H 100000 /CS /RGB /BPC 8 ID A EI", kErrLimitCheck, nullptr},
      {"BI /W -5 /H 1 /CS /G /BPC 8 ID A EI", kErrLimitCheck, nullptr},
      {"BI /W 1 /H 1 /CS /G /F /Nope ID A EI", kErrDoesNotExist, "Unknown filter for stream 'Nope'"},
      {"BI /W 1 /H 1 /CS /G /F 5 ID A EI", kErrTypeCheck, nullptr},
      {"BI /W 1 /H 1 /CS /Missing ID A EI", kErrDoesNotExist, nullptr},
      // A space that is neither name nor array (here the mark of an array
      // left open) would leave the image without components.
      {"BI /W 2 /H 1 /BPC 4 /CS [ ID A EI", kErrNoSuchObject, "Bad colourspace"},
      {"BI /W 1 /H 1 /CS 5 ID A EI", kErrNoSuchObject, "Bad colourspace"},
      {"BI /W 1 /H 1 /CS /G /D [(a) 1] ID A EI", kErrNoSuchObject, "image decode array\n"},
      {"/W 1 /H 1 ID A EI", kErrSyntax, nullptr},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.content);
    restart();
    EXPECT_EQ(run(f.content), f.code) << trvGetErrorMsg();
    if (f.message) {
      EXPECT_STREQ(trvGetErrorMsg(), f.message);
    }
    EXPECT_TRUE(images().empty());
  }
}

TEST_F(InlineImageTest, AsciiFilterNames) {
  for (const char* name : {"AHx", "ASCIIHexDecode", "A85", "ASCII85Decode"}) EXPECT_EQ(fpIsAsciiFilterName(name), 1);
  for (const char* name : {"Fl", "ahx", "ASCIIHex", ""}) EXPECT_EQ(fpIsAsciiFilterName(name), 0);
  ASSERT_EQ(run("<< /Filter [/Fl /A85] >> << /F /AHx >> << /Filter /Fl /F /AHx >> << /F /DCT >>"), 0);
  ASSERT_EQ(fpOpStackCount(doc), 4);
  EXPECT_EQ(fpImageHasAsciiFilter(fpOpStackPeek(doc, 3)->v.dict), 1);
  EXPECT_EQ(fpImageHasAsciiFilter(fpOpStackPeek(doc, 2)->v.dict), 1);
  EXPECT_EQ(fpImageHasAsciiFilter(fpOpStackPeek(doc, 1)->v.dict), 0);
  EXPECT_EQ(fpImageHasAsciiFilter(fpOpStackPeek(doc, 0)->v.dict), 0);
}

TEST_F(InlineImageTest, NodesComeFromTheDocumentChain) {
  VisObj* node = fpInlineImageCreate(doc);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->kind, kVisInlineImage);
  EXPECT_NE(trvChainOwns(doc->mainChain, node), 0);
}

}  // namespace
}  // namespace folvo::test
