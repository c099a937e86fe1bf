// The Image Properties lines of images on a page: device and indexed
// colour spaces, an inline image, OPI dictionaries (the image's version
// dictionary, its entries in key order) nested and missing, and the
// hundred-line limit.
#include "export/pictures/image_attributes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "analysis/services/analysis_services.h"
#include "core/ravlin/ravlin.h"
#include "doc/annotitems/annot_item_services.h"
#include "doc/model/document_access.h"
#include "doc/model/document_open.h"
#include "doc/model/document_raii.h"
#include "doc/page/page.h"
#include "doc/page/page_display.h"
#include "export/services/export_services.h"
#include "job/export_job_fixture.h"
#include "support/pdf_builder.h"

namespace folvo::test {
namespace {

using Lines = std::vector<std::string>;

class ImageAttributesTest : public ExportJobTest {
 protected:
  // One page drawing `images` (XObjects Im0, Im1, ... in order) and then
  // `inlineImage` when given.
  void Load(const std::vector<std::string>& images, const std::string& inlineImage = "") {
    PdfBuilder builder;
    std::string content, names;
    for (size_t i = 0; i < images.size(); ++i) {
      const int object = 20 + static_cast<int>(i);
      builder.stream(object, images[i], std::string(200, '\x40'));
      names += "/Im" + std::to_string(i) + " " + std::to_string(object) + " 0 R ";
      content += "q 10 0 0 10 " + std::to_string(20 * i) + " 0 cm /Im" + std::to_string(i) + " Do Q\n";
    }
    content += inlineImage;
    builder.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 612 792] >>")
        .object(3, "<< /Type /Page /Parent 2 0 R /Resources << /XObject << " + names + ">> >> /Contents 4 0 R >>")
        .stream(4, "<< >>", content)
        .object(30, "<< /Nested << /Deep 7 >> /Size [10 20] >>")
        .trailer("/Root 1 0 R");
    ASSERT_EQ(trvExportJoinToolkit() || trvAnalysisJoinToolkit() || trvDocJoinToolkit(), 0);
    ASSERT_EQ(ravlinInit(nullptr, nullptr, nullptr, nullptr), 0) << trvGetErrorMsg();
    doc_.reset(fpDocOpen(builder.write(scratch_ / "images.pdf").string().c_str()));
    ASSERT_NE(doc_, nullptr) << trvGetErrorMsg();
    page_ = fpDocGetPage(doc_.get(), 0);
    ASSERT_NE(page_, nullptr);
  }
  void TearDown() override {
    if (page_) fpPageRelease(page_);
    doc_.reset();
    ExportJobTest::TearDown();
  }
  // The lines of each image of the page, in drawing order.
  std::vector<Lines> Attributes() {
    std::vector<Lines> all;
    int rc = 0;
    for (VisObj* node = fpPageGetVisList(page_, &rc); node; node = node->next) {
      if (node->kind == kVisImage || node->kind == kVisInlineImage) all.push_back(getImageAttributes(page_, node));
    }
    EXPECT_EQ(rc, 0) << trvGetErrorMsg();
    return all;
  }

  OpenDocPtr doc_;
  FPPage* page_ = nullptr;
};

const char kImage[] = "<< /Type /XObject /Subtype /Image /BitsPerComponent 8 ";

TEST_F(ImageAttributesTest, DeviceAndIndexedImagesWithoutOpi) {
  const std::string image = kImage;
  ASSERT_NO_FATAL_FAILURE(Load({image + "/Width 100 /Height 50 /ColorSpace /DeviceRGB >>",
        image + "/Width 4 /Height 2 /ColorSpace [/Indexed /DeviceRGB 2 <FF000000FF000000FF>] >>",
        image + "/Width 3 /Height 1 /ColorSpace /DeviceCMYK >>"}));
  const std::vector<Lines> all = Attributes();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], (Lines{"Colour space", "DeviceRGB", "No of channels", "3 channels", "Bits per sample",
                           "8 bits/channels", "Size(pixels)", "100x50 px", "", "", "No OPI information found"}));
  EXPECT_EQ(all[1], (Lines{"Colour space", "Indexed", "No of channels", "1 channels", "Bits per sample",
                           "8 bits/channels", "Size(pixels)", "4x2 px", "Sub-space format:DeviceRGB, 3 channels",
                           "Clut:3 entries", "", "", "No OPI information found"}));
  EXPECT_EQ(all[2][1], "DeviceCMYK");
  EXPECT_EQ(all[2][3], "4 channels");
}

TEST_F(ImageAttributesTest, InlineImagesAndNestedOpi) {
  const std::string image = kImage;
  ASSERT_NO_FATAL_FAILURE(Load({image + "/Width 1 /Height 1 /ColorSpace /DeviceGray "
                "/OPI << /2.0 << /Type /OPI /F (photo.tif) /Inks 30 0 R >> >> >>"},
       "q 5 0 0 5 300 300 cm BI /W 2 /H 1 /BPC 8 /CS /G ID \x10\x20 EI Q\n"));
  const std::vector<Lines> all = Attributes();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], (Lines{"Colour space", "DeviceGray", "No of channels", "1 channels", "Bits per sample",
                           "8 bits/channels", "Size(pixels)", "1x1 px", "", "", "F", "photo.tif", "Inks",
                           "Inks.Nested", "Inks.Nested.Deep", "7", "Inks.Size", "[ 10 20]", "Type", "/OPI"}));
  EXPECT_EQ(all[1], (Lines{"Colour space", "DeviceGray", "No of channels", "1 channels", "Bits per sample",
                           "8 bits/channels", "Size(pixels)", "2x1 px", "Inline Image (not XObject)", "", "",
                           "No OPI information found"}));
}

TEST_F(ImageAttributesTest, AtMostAHundredLines) {
  std::string entries;
  for (int i = 0; i < 60; ++i) entries += "/K" + std::to_string(i) + " " + std::to_string(i) + " ";
  ASSERT_NO_FATAL_FAILURE(Load({std::string(kImage) + "/Width 1 /Height 1 /ColorSpace /DeviceGray /OPI << /2.0 << " + entries + ">> >> >>"}));
  const std::vector<Lines> all = Attributes();
  ASSERT_EQ(all.size(), 1u);
  ASSERT_EQ(all[0].size(), 100u);
  // The keys in their order (K0, K1, K10, K11, ...), each with its value.
  EXPECT_EQ(all[0][10], "K0");
  EXPECT_EQ(all[0][13], "1");
  EXPECT_EQ(all[0][98], "K49");
}

}  // namespace
}  // namespace folvo::test
