// The image stream and node of a picture file, placed on the page.
#include <cmath>
#include <cstdlib>

#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "core/geometry/rect.h"
#include "core/geometry/rect_overlap.h"
#include "core/objects/dict_find.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/objects/object_make.h"
#include "core/objects/document_record.h"
#include "doc/content/image.h"
#include "doc/model/dict_link.h"
#include "doc/page/page_boxes.h"
#include "doc/page/page_list.h"
#include "doc/page/page_state.h"
#include "doc/write/content_writer.h"
#include "edit/image/image_insert.h"

namespace {

constexpr std::size_t kTempPathSize = 256;

const char* spaceOf(int components) {
  return components == 1 ? "DeviceGray" : components == 4 ? "DeviceCMYK" : "DeviceRGB";
}

int putImageEntries(FPStream* stream, const ImageFileReader* reader) {
  FPDict* dict = stream->dict;
  int rc = fpDictPutName(dict, "Type", "XObject");
  if (!rc) rc = fpDictPutName(dict, "Subtype", "Image");
  if (!rc) rc = fpDictPutKey(dict, "Width", fpObjInt(reader->width));
  if (!rc) rc = fpDictPutKey(dict, "Height", fpObjInt(reader->height));
  if (!rc) rc = fpDictPutKey(dict, "BitsPerComponent", fpObjInt(reader->bitsPerComponent));
  if (!rc) rc = fpDictPutName(dict, "ColorSpace", spaceOf(reader->components));
  return rc;
}

// PNG and BMP rows, packed into a file the new stream compresses and owns.
FPStream* rawFileToStream(FPDoc* doc, ImageFileReader* reader) {
  char temp[kTempPathSize];
  if (trvTempName(temp, sizeof temp) != 0) return nullptr;
  const int rc = reader->kind == kPicPNG ? trvPNGWriteDataToFile(reader, temp) : trvBMPWriteDataToFile(reader, temp);
  FPStream* stream = rc == 0 ? fpStreamFileCompress(doc, temp, nullptr) : nullptr;
  if (!stream) trvRemove(temp);
  return stream;
}

// A new image node of the stream at one sample per point, at the origin.
VisObj* makeNode(FPDoc* doc, FPPage* page, FPStream* stream) {
  VisObj* node = fpVisAlloc(doc->mainChain, kVisImage);
  if (!node) return nullptr;
  VisImage* image = fpVisImage(node);
  image->image = fpObjMakeFile(stream);
  image->xobjectStream = stream;
  image->resourceName = fpNameIntern("THE NAME");
  if (fpImageReadDict(page, node, stream, image->resourceName) != 0) return nullptr;
  // A new node is drawn on top of the page, outside any clip or state the
  // content left in force.
  node->clipParent = nullptr;
  node->extGState = nullptr;
  node->extGStack = nullptr;
  node->extGDepth = -1;
  image->info.ctm = {static_cast<float>(image->info.width), 0, 0, static_cast<float>(image->info.height), 0, 0};
  fpImagePlace(node);
  return node;
}

// Scaled down into the area within the crop box, centred on the area.
void fit(VisObj* node, FPPage* page, const FPRect& target) {
  FPRect area = target;
  fpRectNormalise(&area);
  FPRect within = area;
  if (const FPRect* crop = fpPageGetCropBox(page)) {
    FPRect box = *crop;
    fpRectNormalise(&box);
    if (!fpRectIntersect(&within, &area, &box)) within = area;
  }
  FPMatrix& m = fpVisImage(node)->info.ctm;
  float w = m.a, h = m.d;
  const float aw = within.right - within.left, ah = within.top - within.bottom;
  if ((w > aw || h > ah) && w > 0 && h > 0) {
    if (h - ah < w - aw) {
      h = h * aw / w;
      w = aw;
    } else {
      w = w * ah / h;
      h = ah;
    }
  }
  m = {w, 0, 0, h, area.left + (area.right - area.left) / 2 - w / 2, area.bottom + (area.top - area.bottom) / 2 - h / 2};
  fpImagePlace(node);
}

int place(FPDoc* doc, FPStream* stream, FPPage* page, VisObj* replaced, const FPRect* targetArea, FPRect* outRect,
          VisObj** outNode) {
  VisObj* node = makeNode(doc, page, stream);
  if (!node) return trvGetError();
  if (replaced) {
    fpImageReplaceNode(node, page, replaced, outRect);
  } else {
    fit(node, page, targetArea ? *targetArea : page->mediaBox);
    *outRect = node->bbox;
    fpPageAppendVisObject(page, node);
  }
  fpPageSetModified(page);
  *outNode = node;
  return 0;
}

}  // namespace

FPStream* jpegFileToStream(FPDoc* doc, const char* path) {
  char temp[kTempPathSize];
  if (trvTempName(temp, sizeof temp) != 0) return nullptr;
  // The copy is decoded whole before it goes in: a damaged or truncated file
  // would be saved into the document undecodable.
  const bool whole = trvFileCopy(path, temp) == 0 && trvJPEGFileVerify(temp) == 0;
  FPStream* stream = whole ? fpStreamFromFile(doc, temp, nullptr, "DCTDecode") : nullptr;
  if (!stream) trvRemove(temp);
  return stream;
}

int fpImageFileToPage(FPDoc* doc, ImageFileReader* reader, const char* path, FPPage* page, VisObj* replaced,
                      const FPRect* targetArea, FPRect* outRect, VisObj** outNode) {
  FPStream* stream = reader->kind == kPicJPEG ? jpegFileToStream(doc, path) : rawFileToStream(doc, reader);
  if (!stream) return trvGetError();
  if (int rc = putImageEntries(stream, reader)) return rc;
  return place(doc, stream, page, replaced, targetArea, outRect, outNode);
}

int fpImagePlaceStream(FPDoc* doc, FPStream* stream, FPPage* page, VisObj* replaced, const FPRect* targetArea,
                       FPRect* outRect, VisObj** outNode) {
  return place(doc, stream, page, replaced, targetArea, outRect, outNode);
}
