// Image nodes as content, each strip in its own save level: an image
// XObject by name, an inline image with its samples.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/objects/object_make.h"
#include "core/base/error_status.h"
#include "doc/write/content_write.h"
#include "doc/content/image.h"
#include "doc/content/image_data.h"
#include "doc/page/page_imports.h"

namespace {

const char* deviceName(int space) {
  switch (space) {
    case kSpaceDeviceGray: return "DeviceGray";
    case kSpaceDeviceRGB: return "DeviceRGB";
    case kSpaceDeviceCMYK: return "DeviceCMYK";
    default: return nullptr;
  }
}

// The abbreviation a calibrated space falls back to without a name.
const char* calibratedName(int space) {
  switch (space) {
    case kSpaceCalGray: return "G";
    case kSpaceCalRGB: return "RGB";
    case kSpaceCalCMYK: return "CMYK";
    default: return nullptr;
  }
}

// The /D entry: the Decode array the image was read with, whole, so the
// samples written as the file held them are decoded as before.
void decodeEntry(ContentWriter* w, const FPImageInfo& info) {
  std::vector<float> values;
  if (info.decodeSet && info.decodeCount > 0) {
    values.assign(info.decode, info.decode + std::min<int>(info.decodeCount, kImageMaxDecodeValues));
  } else if (info.decodeMin != -1) {
    values = {info.decodeMin, info.decodeMax};
  }
  if (values.empty()) return;
  cwText(w, " /D [");
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) cwText(w, " ");
    cwNumber(w, values[i], 3);
  }
  cwText(w, "]");
}

// A device space by its name; a space named in the resources by that name
// (a calibrated or indexed one keeps its definition so); an unnamed
// calibrated space as its device abbreviation; an unnamed indexed space
// written out; any other space not at all.
int colourSpaceEntry(ContentWriter* w, const FPColour& colour) {
  const char* name = deviceName(colour.space);
  if (!name && fpColourInfo(colour).spaceName) {
    FPName* resource = fpPageResolveColourSpace(w->page, &colour);
    if (!resource) {
      return trvGetError() ? trvGetError()
                           : trvSetError(kErrNoSuchObject, "no resource name for image colour space");
    }
    name = resource->text;
  }
  if (!name) name = calibratedName(colour.space);
  if (name) {
    cwText(w, " /CS ");
    cwName(w, name);
    return 0;
  }
  if (colour.space != kSpaceIndexed) return 0;
  if (!fpColourInfo(colour).spaceArray) return trvSetError(kErrNoSuchObject, "no resource name for image colour space");
  FPObj array = fpObjMakeArray(fpColourInfo(colour).spaceArray);
  cwText(w, " /CS ");
  if (int rc = cwValue(w, &array)) return rc;
  cwText(w, " ");
  return 0;
}

// The samples as the file held them, made up to their full size when the
// file held fewer, so a reader finds EI where it expects it.
int inlineData(ContentWriter* w, VisObj* node) {
  const VisImage* image = fpVisImage(node);
  uint64_t size = 0;
  if (int rc = fpImageDataSize(&image->info, "inline image", &size)) return rc;
  // The samples go out as they are held; only samples that a Decode array
  // turned are copied to be turned back.
  uint8_t* undecoded = image->decodeApplied ? fpImageCopyUndecoded(node) : nullptr;
  if (image->decodeApplied && image->dataLength && !undecoded) return trvGetError();
  const uint8_t* samples = undecoded ? undecoded : image->data;
  const uint64_t held = samples ? std::min<uint64_t>(size, image->dataLength) : 0;
  cwText(w, "\nID ");
  cwBytes(w, samples, held);
  std::free(undecoded);
  static const uint8_t kZeros[4096] = {};
  for (uint64_t left = size - held; left > 0;) {
    uint64_t piece = std::min<uint64_t>(left, sizeof kZeros);
    cwBytes(w, kZeros, piece);
    left -= piece;
  }
  cwText(w, "\nEI");
  return 0;
}

int inlineImage(ContentWriter* w, VisObj* node) {
  const FPImageInfo& info = fpVisImage(node)->info;
  if (info.imageMask) {
    if (int rc = cwFillColour(w, &info.stencilColour)) return rc;
  }
  cwMatrix(w, &info.ctm, "cm");
  cwText(w, "\nBI /BPC ");
  cwInteger(w, info.bitsPerComponent);
  cwText(w, " /H ");
  cwInteger(w, info.height);
  cwText(w, " /W ");
  cwInteger(w, info.width);
  decodeEntry(w, info);
  if (info.imageMask) {
    cwText(w, " /IM true");
  } else if (int rc = colourSpaceEntry(w, info.colour)) {
    return rc;
  }
  return inlineData(w, node);
}

int imageXObject(ContentWriter* w, VisObj* node) {
  VisImage* image = fpVisImage(node);
  const FPImageInfo& info = image->info;
  if (info.imageMask) {
    if (int rc = cwFillColour(w, &info.stencilColour)) return rc;
  }
  cwMatrix(w, &info.ctm, "cm");
  FPStream* stream = image->image.type == kObjFile ? image->image.v.stream : image->xobjectStream;
  if (FPName* name = cwXObjectName(w, node, stream, image->resourceName)) {
    cwText(w, "\n");
    cwName(w, name->text);
    cwText(w, " Do");
  } else {
    trvClearError();
  }
  return 0;
}

int oneStrip(ContentWriter* w, VisObj* node) {
  cwSave(w);
  cwText(w, "\nq");
  if (node->locked) cwLockBegin(w);
  int rc = fpWriterExtGState(w, node);
  if (rc == 0) rc = node->kind == kVisInlineImage ? inlineImage(w, node) : imageXObject(w, node);
  if (node->locked) cwLockEnd(w);
  cwText(w, "\nQ");
  cwRestore(w);
  return rc;
}

}  // namespace

int fpWriterImage(ContentWriter* w, VisObj* node) {
  for (VisObj* strip = node; strip; strip = fpVisImage(strip)->nextStrip) {
    if (int rc = oneStrip(w, strip)) return rc;
  }
  return 0;
}
