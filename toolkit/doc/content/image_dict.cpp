// Reading an image dictionary into an image node and placing the node.
#include <cstdint>
#include <initializer_list>

#include "core/objects/object_make.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/base/error_status.h"
#include "core/parser/interp_stacks.h"
#include "core/objects/object_access.h"
#include "core/geometry/quad.h"
#include "core/geometry/transform.h"
#include "doc/colour/colour_space.h"
#include "core/objects/dict_find.h"
#include "doc/content/extgstate.h"
#include "doc/content/image.h"
#include "doc/content/image_data.h"

namespace {

// A real size counts every sample it touches: 10.2 rows are 11.
int32_t wholeUp(float value) {
  int32_t whole = fpTruncateToInt(value);
  bool fraction = static_cast<double>(whole) != static_cast<double>(value);
  return fraction && whole < INT32_MAX ? whole + 1 : whole;
}

// The size under `key` or its short form: an integer of either first, then
// a real of either. Neither: the short key's lookup error.
int readSize(FPDict* dict, const char* key, const char* shortKey, int32_t* out) {
  const char* keys[] = {key, shortKey};
  for (uint8_t type : {kObjInt, kObjReal}) {
    for (const char* k : keys) {
      FPObj* value = fpDictFind(dict, k);
      if (!value || value->type != type) continue;
      *out = type == kObjInt ? value->v.integer : wholeUp(value->v.real);
      return 0;
    }
  }
  if (!fpDictGetObj(dict, shortKey, kObjReal)) return trvGetError();
  return trvSetError(kErrTypeCheck, "/%s", shortKey);
}

// The value of `key`, else of `shortKey`, a reference resolved.
FPObj* findEither(FPDict* dict, const char* key, const char* shortKey) {
  FPObj* value = fpDictFind(dict, key);
  return value ? value : fpDictFind(dict, shortKey);
}

int readColour(FPPage* page, FPStream* stream, FPImageInfo* info) {
  FPDict* dict = stream->dict;
  info->colour = {};
  if (info->imageMask) {
    info->colour.space = kSpaceDeviceGray;
    info->colour.count = 1;
    info->stencilColour = page->gstate.fill;
    return 0;
  }
  FPObj* raw = fpDictFindStored(dict, "ColorSpace");
  if (!raw) raw = fpDictFindStored(dict, "CS");
  if (!raw) return fpImageColourFromJPX(stream, info);
  FPObj* space = findEither(dict, "ColorSpace", "CS");
  if (!space) return trvGetError();
  // Any other value would leave the image without components to draw or write.
  if (space->type != kObjName && space->type != kObjArray) return trvSetError(kErrNoSuchObject, "Bad colourspace");
  FPColourSpaceInfo start = {};
  if (space->type == kObjName) start.spaceName = space->v.name;
  if (space->type == kObjArray) start.spaceArray = space->v.array;
  return fpColourSpaceReadFrom(page, space, &info->colour, start);
}

}  // namespace

int fpImageReadGrayDecode(FPDict* dict, VisObj* node) {
  FPImageInfo* info = &fpVisImage(node)->info;
  info->decodeMin = -1;
  uint8_t space = info->colour.space;
  if (space != kSpaceDeviceGray && space != kSpaceCalGray) return 0;
  FPObj* decode = findEither(dict, "Decode", "D");
  if (!decode || decode->type != kObjArray) return 0;
  float values[2];
  for (int i = 0; i < 2; ++i) {
    FPObj* element = fpArrayGetObj(decode->v.array, i);
    if (!element) return trvGetError();
    if (element->type != kObjInt && element->type != kObjReal) return trvSetError(kErrNoSuchObject, "image decode array\n");
    values[i] = fpObjToFloat(element);
  }
  info->decodeMin = info->decode[0] = values[0];
  info->decodeMax = info->decode[1] = values[1];
  info->decodeCount = 2;
  info->decodeSet = 1;
  return 0;
}

void fpImagePlace(VisObj* node) {
  const FPMatrix* ctm = &fpVisImage(node)->info.ctm;
  static const FPPoint kUnit[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (int i = 0; i < 4; ++i) fpMatrixTransformPoint(&node->quad.p[i], ctm, &kUnit[i]);
  fpQuadBBox(&node->bbox, &node->quad);
}

int fpImageReadDict(FPPage* page, VisObj* node, FPStream* stream, FPName* resourceName) {
  VisImage* image = fpVisImage(node);
  // An inline image stays one: its bytes belong to the document's chain,
  // not to the renderer's cache of XObject samples.
  if (node->kind != kVisInlineImage) node->kind = kVisImage;
  int locked = 0;
  node->tag = *fpTagStackCurrent(page->doc, &locked);
  node->locked = static_cast<uint8_t>(locked);
  node->excluded = 0;
  if (int rc = fpVisSetExtGState(page, node)) return rc;
  image->image = fpObjMakeFile(stream);
  image->resourceName = resourceName;
  FPDict* dict = stream->dict;
  FPImageInfo* info = &image->info;
  if (int rc = readSize(dict, "Width", "W", &info->width)) return rc;
  if (int rc = readSize(dict, "Height", "H", &info->height)) return rc;
  FPObj* bits = findEither(dict, "BitsPerComponent", "BPC");
  info->bitsPerComponent = bits && bits->type == kObjInt ? static_cast<uint8_t>(bits->v.integer & 0xFF) : 1;
  FPObj* mask = findEither(dict, "ImageMask", "IM");
  info->imageMask = mask && mask->type == kObjBool && mask->v.boolean ? 1 : 0;
  if (int rc = readColour(page, stream, info)) return rc;
  if (int rc = fpImageReadGrayDecode(dict, node)) return rc;
  // An inline image's data is read through filters of its own, limited there.
  if (!stream->isInline) fpImageLimitDecoding(stream, info);
  info->ctm = page->gstate.ctm;
  fpImagePlace(node);
  node->clipParent = page->gstate.clipPath;
  return 0;
}
