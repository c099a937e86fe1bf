#pragma once
// Content tests that look at the image nodes a page's content makes.
#include <string>
#include <vector>

#include "content_test_support.h"
#include "doc/content/image.h"
#include "doc/content/image_data.h"

namespace folvo::test {

class ImageTest : public ContentTest {
 protected:
  // Empties the list and starts a fresh graphics state.
  void restart() {
    fpPageUnparse(page);
    fpvGStateInit(&page->gstate, nullptr);
  }

  // The image and inline image nodes of the list, in order.
  std::vector<VisImage*> images() const {
    std::vector<VisImage*> list;
    for (VisObj* node : nodes()) {
      if (node->kind == kVisImage || node->kind == kVisInlineImage) list.push_back(fpVisImage(node));
    }
    return list;
  }

  // The node's loaded bytes.
  static std::string bytes(const VisImage* image) {
    return image->data ? std::string(reinterpret_cast<const char*>(image->data), image->dataLength) : std::string();
  }
};

}  // namespace folvo::test
