// The picture being written (the page's current picture) as the picture
// section's template describes it: its numbers, file extension, colour
// space, depth, output size and resolution, OPI information and captions.
#include <cmath>
#include <cstdlib>
#include <string>

#include "analysis/captions/captions.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "core/base/error_status.h"
#include "core/base/scoped_free.h"
#include "core/objects/dict.h"
#include "core/objects/object_text.h"
#include "core/ravlin/ravlin.h"
#include "core/text/istr.h"
#include "core/text/istr_convert.h"
#include "doc/colour/colour_space.h"
#include "doc/content/image.h"
#include "export/emitter/emitter.h"
#include "export/macro/srep_write.h"
#include "export/macros/index_state.h"
#include "export/macros/macro_registrars.h"
#include "export/macros/macro_scope.h"
#include "export/macros/macro_text.h"
#include "export/macros/named_macro.h"
#include "export/pictures/pic_style.h"
#include "export/sinks/mem_nozzle.h"
#include "export/style/trv_style.h"
#include "render/files/picture_item.h"

namespace {

constexpr std::ptrdiff_t kNumberRoom = 11;

// The current picture, or error 25 with `message` (null).
DItem* currentPicture(const char* message) {
  // Callers return trvGetError() after a null, so the error has to be set before returning.
  TRVPage* page = macroCurrentPage();
  DItem* picture = page ? page->outputPicture : nullptr;
  if (!picture) trvSetError(kErrNotInScope, "%s", message);
  return picture;
}

// Shared by the three numbering macros, which differ in the callback that reads the number. The
// callback gets the page that owns the picture. At least two digits are written, so 7 becomes 07.
// An error left by the steps before is cleared once the number is written.
int putPictureNumber(const char* name, char16_t** cur, char16_t* end, int (*number)(TRVPage*, DItem*)) {
  DItem* picture = currentPicture(name);
  if (!picture) return trvGetError();
  const int rc = macroPutFormatted(cur, end, kNumberRoom, "%02d", number(picture->owner, picture));
  if (rc == 0) trvClearError();
  return rc;
}

// Writes the serial kept per page; PIC_DISP_NUM writes the one kept for the document.
int expandPicNum(const NamedMacro*, char16_t** cur, char16_t* end, int, char16_t**) {
  return putPictureNumber("PIC_NUM", cur, end, [](TRVPage*, DItem* p) { return p->picture.pageSerial; });
}

int expandPicDispNum(const NamedMacro*, char16_t** cur, char16_t* end, int, char16_t**) {
  return putPictureNumber("PIC_DISP_NUM", cur, end, [](TRVPage*, DItem* p) { return p->picture.docSerial; });
}

int expandPicCount(const NamedMacro*, char16_t** cur, char16_t* end, int, char16_t**) {
  return putPictureNumber("PIC_COUNT", cur, end, [](TRVPage* page, DItem*) { return pagePictureCount(page); });
}

// Null when no style is active or when the active one has no picture style; callers treat both
// alike.
const TRVPicStyle* activePicStyle() {
  const TRVStyle* style = trvGetActiveStyle();
  return style ? style->picStyle : nullptr;
}

int expandPicExt(const NamedMacro*, char16_t** cur, char16_t* end, int, char16_t**) {
  const TRVPicStyle* pictures = activePicStyle();
  if (!currentPicture("PIC_EXT") || !pictures) return trvSetError(kErrNotInScope, "PIC_EXT");
  const uint32_t options = pictures->options;
  // The first matching option wins, so with both JPEG and PNG set the result is .jpg. The order of
  // these tests is the precedence.
  const char* extension = options & kPicStyleJPEG  ? ".jpg"
                          : options & kPicStyleEPS ? ".eps"
                          : options & kPicStyleTIFF ? ".tif"
                          : options & kPicStylePNG  ? ".png"
                          : options & kPicStyleBMP  ? ".bmp"
                                                    : "";
  if (end - *cur < static_cast<std::ptrdiff_t>(std::char_traits<char>::length(extension)))
    return trvSetError(kErrBufferTooSmall, "PIC_EXT");
  return macroPutAscii(cur, end, extension);
}

int expandPicSpace(const NamedMacro*, char16_t** cur, char16_t* end, int, char16_t**) {
  DItem* picture = currentPicture("PIC_SPACE not in scope");
  if (!picture) return trvGetError();
  const FPImageInfo* info = picture->picture.image;
  // A picture need not have image information, and that is not an error here.
  return macroPutAscii(cur, end, info ? fpColourSpaceKindText(info->colour.space) : "");
}

int expandPicDepth(const NamedMacro*, char16_t** cur, char16_t* end, int, char16_t**) {
  DItem* picture = currentPicture("PIC_DEPTH not in scope, no active picture");
  if (!picture) return trvGetError();
  const FPImageInfo* info = picture->picture.image;
  // Falls back to 8 bits, as bytesPerLine does, so that the depth and the byte counts agree for a
  // picture without image information.
  return macroPutFormatted(cur, end, 10, "%d", info ? info->bitsPerComponent : 8);
}

// The output size under the active style's picture style.
bool outputSize(DItem* picture, int32_t* width, int32_t* height) {
  // On false, width and height are left as the caller set them.
  const TRVPicStyle* pictures = activePicStyle();
  if (!pictures) return false;
  // The pixel size has to be filled in first: trvPictureOutputSize takes the same two variables
  // and adapts them to the style. The resolution it also reports is not needed here.
  picturePixelSize(picture, width, height);
  int32_t resolution = 0;
  trvPictureOutputSize(pictures, picture, width, height, &resolution);
  return true;
}

int expandPixSize(const NamedMacro* macro, char16_t** cur, char16_t* end, int, char16_t**) {
  // The matched name is given by pointer and length, so it is copied into a string that can serve
  // as an error message.
  const std::string name(macro->matched, static_cast<std::size_t>(macro->matchedLength));
  DItem* picture = currentPicture(name.c_str());
  int32_t width = 0, height = 0;
  if (!picture || !outputSize(picture, &width, &height)) return trvSetError(kErrNotInScope, "%s", name.c_str());
  // The index follows the registered list PIX_WIDTH|PIX_HEIGHT, so 0 is the width.
  return macroPutFormatted(cur, end, 15, "%d", macro->which == 0 ? width : height);
}

int32_t bytesPerLine(DItem* picture, int32_t width) {
  const FPImageInfo* info = picture->picture.image;
  const int32_t bits = info ? info->bitsPerComponent : 8;
  // Adding 7 rounds up to whole bytes: 10 pixels of 1 component at 1 bit are 17 / 8 = 2 bytes, and
  // 100 pixels of 3 components at 8 bits are 300.
  return (bits * picture->picture.components * width + 7) / 8;
}

int expandBytes(const NamedMacro* macro, char16_t** cur, char16_t* end, int, char16_t**) {
  // BYTES_PER_LINE and NUM_BYTES are registered as separate targets, so the first letter of the
  // registered name tells them apart. Renaming either must keep that difference.
  const bool perLine = macro->names[0] == 'B';
  DItem* picture = currentPicture(perLine ? "BYTES_PER_LINE" : "NUM_BYTES");
  int32_t width = 0, height = 0;
  if (!picture || !outputSize(picture, &width, &height)) return trvSetError(kErrNotInScope, perLine ? "BYTES_PER_LINE" : "NUM_BYTES");
  // Held as long long so that the multiplication by the height is done in the wider type. Lines
  // are counted with their rounding: 2 bytes per line and 50 lines make 100.
  const long long line = bytesPerLine(picture, width);
  return macroPutFormatted(cur, end, 0, "%lld", perLine ? line : line * height);
}

int expandPicRez(const NamedMacro*, char16_t** cur, char16_t* end, int, char16_t**) {
  DItem* picture = currentPicture("PIC_REZ");
  if (!picture) return trvGetError();
  const FPMatrix& m = picture->picture.matrix;
  // The matrix maps the unit square to the page, so the lengths of its two column images are the
  // shown width and height in points, also when the picture is rotated.
  const double shownWidth = std::hypot(m.a, m.b), shownHeight = std::hypot(m.c, m.d);
  int32_t pw = 0, ph = 0;
  picturePixelSize(picture, &pw, &ph);
  // Pixels per inch: 600 pixels shown over 144 points are 600 / 144 * 72 = 300. A side of length 0
  // gives 0 instead of a division by zero. The picture's own pixel size is used, not the output
  // size of the style.
  const long rx = shownWidth > 0 ? std::lround(pw / shownWidth * 72) : 0;
  const long ry = shownHeight > 0 ? std::lround(ph / shownHeight * 72) : 0;
  const int rc = macroPutFormatted(cur, end, 0, "%ldx%ld", rx, ry);
  if (rc == 0) trvClearError();
  return rc;
}

int expandOpi(const NamedMacro*, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  if (argc != 1) return trvSetError(kErrSyntax, "key argument required for [OPI]");
  DItem* picture = currentPicture("OPI");
  if (!picture) return trvGetError();
  // Each step passes a null on, so a picture without an image node, OPI information or a value for
  // the key writes nothing and still succeeds.
  FPObj* opi = picture->picture.imageNode ? fpImageGetOPI(picture->picture.imageNode) : nullptr;
  FPObj* value = opi ? fpObjDictGetObj(opi, macroArgBytes(argv[0], 99).c_str(), kObjNull) : nullptr;
  ScopedFree<char> text(value ? fpObjToString(value) : nullptr);
  // Drops errors the lookup may have set, since a missing key is no failure. This comes before the
  // writing, so an error from macroPutAscii stays.
  trvClearError();
  return text ? macroPutAscii(cur, end, markupSafe(std::string(text.get())).c_str()) : 0;
}

int expandOpiName(const NamedMacro*, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  if (argc != 1) return trvSetError(kErrSyntax, "default argument required for [OPINAME]");
  DItem* picture = currentPicture("OPINAME");
  if (!picture) return trvGetError();
  ScopedFree<char> name(picture->picture.imageNode ? fpImageGetOPIName(picture->picture.imageNode) : nullptr);
  ScopedFree<char16_t> wide(name ? utf8toistrAlloc(markupSafe(std::string(name.get())).c_str()) : nullptr);
  // The argument is the text to use when the picture has no OPI name or its conversion gave
  // nothing. The name goes through markupSafe, the argument is written as the template has it.
  const int rc = macroPut(cur, end, wide ? wide.get() : argv[0]);
  if (rc == 0) trvClearError();
  return rc;
}

// The side bits CAPTION's argument chooses; -1 for an unknown word.
int captionSides(int argc, char16_t** argv) {
  static const struct {
    const char* word;
    int sides;
  } kSides[] = {{"all", 31}, {"left", kCaptionLeft}, {"right", kCaptionRight}, {"top", kCaptionOn},
                {"bottom", kCaptionBelow}, {"inside", kCaptionInside}};
  // No argument means the same as "all".
  if (argc == 0) return 31;
  for (const auto& side : kSides)
    if (istrcmpc(argv[0], side.word) == 0) return side.sides;
  return -1;
}

// The picture's caption galleys on the chosen sides that are not written
// yet, each inside the caption section, into the sink on top.
int writeCaptionGalleys(DItem* picture, int sides) {
  TRVPage* page = picture->owner;
  TRVStyle* style = trvGetActiveStyle();
  for (const CaptionLink* link = picture->picture.captions; link; link = link->next) {
    DItem* galley = link->galley;
    // Captions already written are passed over, as are those whose side bits share nothing with
    // the chosen ones.
    if (!(link->side & sides) || galley->written) continue;
    // The section's position macros read the page's output rectangle, so it has to be the
    // caption's box before the section opens.
    page->outputRect = galley->rect;
    int rc = emitSection(page->doc, style, kSectionCaption, 1);
    if (rc == 0) rc = outputGalley(style, galley);
    // Set again so that the closing part of the section measures the same box whatever
    // outputGalley did to it.
    page->outputRect = galley->rect;
    if (rc == 0) rc = emitSection(page->doc, style, kSectionCaption, 0);
    // The first failure ends the loop; the remaining captions are not tried.
    if (rc) return rc;
  }
  return 0;
}

int expandCaption(const NamedMacro*, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  if (argc > 1) return trvSetError(kErrTooManyArguments, "Too many arguments for CAPTION macro");
  DItem* picture = currentPicture("CAPTION not in scope, no active picture");
  if (!picture) return trvGetError();
  const int sides = captionSides(argc, argv);
  if (sides < 0) return trvSetError(kErrInvalidArgument, "CAPTION requires left,right,top or bottom");
  // Declared outside the block so that the collected text outlives the sink; it is freed on every
  // return after that.
  ScopedFree<char16_t> text;
  int length = 0;
  {
    // Collects what the sections and galleys write, so that it can become this macro's expansion.
    // The text must be taken before the block ends and the collector goes.
    CollectedOutput output;
    if (output.code()) return trvSetError(kErrOutOfMemory, "Could not create Memory Nozzle");
    if (int rc = writeCaptionGalleys(picture, sides)) return rc;
    text.reset(output.take(&length));
  }
  // writeCaptionGalleys leaves the last caption's box in the output rectangle. Without this, a
  // POSX or POSY after CAPTION would measure the caption instead of the picture.
  picture->owner->outputRect = picture->rect;
  if (!text) return trvGetError();
  // The collected length is compared with the room left before anything is copied.
  if (length > end - *cur) return trvSetError(kErrBufferTooSmall, "Picture caption too large");
  return macroPut(cur, end, text.get());
}

}  // namespace

// PIX_WIDTH and PIX_HEIGHT share one target, and their order in the string is what expandPixSize
// tests.
void registerPictureMacros(Srep* srep) {
  addNamedTarget(srep, "PIC_COUNT", expandPicCount);
  addNamedTarget(srep, "PIC_NUM", expandPicNum);
  addNamedTarget(srep, "PIC_SPACE", expandPicSpace);
  addNamedTarget(srep, "PIC_DEPTH", expandPicDepth);
  addNamedTarget(srep, "CAPTION", expandCaption);
  addNamedTarget(srep, "PIX_WIDTH|PIX_HEIGHT", expandPixSize);
  addNamedTarget(srep, "PIC_EXT", expandPicExt);
  addNamedTarget(srep, "BYTES_PER_LINE", expandBytes);
  addNamedTarget(srep, "NUM_BYTES", expandBytes);
  addNamedTarget(srep, "PIC_DISP_NUM", expandPicDispNum);
  addNamedTarget(srep, "OPI", expandOpi);
  addNamedTarget(srep, "OPINAME", expandOpiName);
  addNamedTarget(srep, "PIC_REZ", expandPicRez);
}
