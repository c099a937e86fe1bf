#pragma once
// Pages holding one image XObject, and the picture items and feeds made
// from their image nodes, for the tests of the picture data feed and the
// picture writers.
#include <gtest/gtest.h>

#include <string>

#include "doc/content/image.h"
#include "doc/page/page_display.h"
#include "render/files/picture_item.h"
#include "render_test_support.h"

namespace folvo::test {

class PictureTest : public RenderTest {
 protected:
  // A page whose content draws the image XObject 11 with `dict` (without
  // /Type, /Subtype and /Length) and the sample bytes `data`.
  void loadImage(const std::string& dict, const std::string& data, const std::string& extraResources = "") {
    addStream(11, "<< /Type /XObject /Subtype /Image " + dict + " >>", data);
    loadContent("q 100 0 0 50 0 0 cm /Im1 Do Q", "<< /XObject << /Im1 11 0 R >> " + extraResources + ">>");
    int rc = 0;
    for (VisObj* node = fpPageGetVisList(page, &rc); node; node = node->next)
      if (node->kind == kVisImage) imageNode = node;
    ASSERT_NE(imageNode, nullptr);
  }

  // The picture item of the image, as the content analysis would fill it.
  PictureItem picture() {
    PictureItem item = {};
    item.documentName = "test.pdf";
    item.page = page;
    item.imageNode = imageNode;
    item.streamObject = fpImageGetStreamObj(imageNode);
    item.image = fpImageGetInfo(imageNode);
    item.components = item.image->colour.space == kSpaceIndexed ? 1 : item.image->colour.count;
    item.caption = "Taken from page 1";
    item.credit = "Someone";
    return item;
  }

  VisObj* imageNode = nullptr;
};

}  // namespace folvo::test
