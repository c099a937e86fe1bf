// A page's area written as EPS (vector content, text with its fonts, images
// at the area's resolution, masks) and as a picture file, and the first
// image in it as an EPS picture with its clipping paths. Failures are
// allowed; faults and unbounded work are not.
// Bytes: the page (of the first four), the area's corner and size in eighths
// of the page (two bytes each way), the colour format (1 to 5), the picture
// format (PNG, JPEG, TIFF or BMP), whether text goes into the EPS; then the
// document. Areas are at most kMostSide points a side.
#include <algorithm>

#include "core/base/error_status.h"
#include "core/geometry/rect.h"
#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "fuzz_input.h"
#include "fuzz_targets.h"
#include "layout_input.h"
#include "render/eps/eps_picture.h"
#include "render/eps/eps_write.h"

namespace {

constexpr int kPagesChosen = 4;
constexpr float kMostSide = 300;
const uint32_t kFormats[] = {kPicturePNG, kPictureJPEG, kPictureTIFF, kPictureBMP};

// The part of the crop box the bytes choose, at most kMostSide a side.
FPRect chosenArea(FPPage* page, folvo::fuzz::InputBytes* in) {
  FPRect crop = *fpPageGetCropBox(page);
  fpRectNormalise(&crop);
  const float width = crop.right - crop.left, height = crop.top - crop.bottom;
  const float x = crop.left + width * (in->byte() % 8) / 8, y = crop.bottom + height * (in->byte() % 8) / 8;
  const float w = std::min(kMostSide, width * (in->byte() % 8 + 1) / 8);
  const float h = std::min(kMostSide, height * (in->byte() % 8 + 1) / 8);
  return {y + h, x, y, x + w};
}

void writeArea(const folvo::fuzz::RunFolder& folder, FPDoc* pdf, folvo::fuzz::InputBytes* in) {
  const int32_t index = in->byte() % std::min(pdf->pageCount, kPagesChosen);
  FPPage* page = fpDocGetPage(pdf, index);
  if (!page) return;
  const FPRect area = chosenArea(page, in);
  const int colour = in->byte() % 5 + 1;
  const uint32_t format = kFormats[in->byte() % 4];
  const int withText = in->byte() & 1;
  trvClearError();
  epsExportPageArea(page, &area, nullptr, colour, withText, folder.file("area.eps").c_str());
  trvClearError();
  int width = 0, height = 0;
  renderAreaToPicture(page, &area, colour, format, 85, folder.file("area.pic").c_str(), &width, &height);
  trvClearError();
  FPRect box{};
  epsExportPagePicture(page, &area, nullptr, colour, folder.file("picture.eps").c_str(), &box);
  trvClearError();
  fpPageRelease(page);
}

}  // namespace

int fuzzEpsPicture(const uint8_t* data, size_t size) {
  static const folvo::fuzz::RunFolder folder;
  if (!folvo::fuzz::engineReady() || !folder.ready()) return 0;
  folvo::fuzz::InputBytes in(data, size);
  uint8_t choices[7];
  for (uint8_t& choice : choices) choice = in.byte();
  {
    folvo::fuzz::LayoutInput input(folder, in.rest(), in.restSize(), false);
    folvo::fuzz::InputBytes chosen(choices, sizeof choices);
    if (input.pdf() && input.pdf()->pageCount > 0) writeArea(folder, input.pdf(), &chosen);
  }
  folder.empty();
  return 0;
}
