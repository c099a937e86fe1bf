/*
 * Describes one image as a flat list of text lines. The fixed properties come from the image's
 * info record; the OPI dictionary is then walked by listEntries and visitOpiEntry, which call each
 * other for nested dictionaries. All lines pass through addLine, which silently drops those over
 * the limit, so a full list does not stop the walk.
 */
#include "export/pictures/image_attributes.h"

#include <cstdio>
#include <cstdlib>

#include "core/base/error_status.h"
#include "core/objects/dict.h"
#include "core/objects/object_text.h"
#include "doc/colour/colour_space.h"
#include "doc/content/image.h"

namespace {

// Nested OPI dictionaries deeper than this are not walked (a loop of
// references would never end).
constexpr int kOpiDepthLimit = 8;

void addLine(std::vector<std::string>* lines, const std::string& line) {
  if (static_cast<int>(lines->size()) < kImageAttributeLines) lines->push_back(line);
}

template <typename... Args>
std::string formatted(const char* format, Args... args) {
  // Longer text is cut to 255 characters. The arguments go to a C format, so a string must be
  // passed as a char pointer.
  char text[256];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

// Carries the walk's state through the callback's untyped pointer; it lives on the stack of
// listEntries, and `lines` stays the caller's.
struct OpiWalk {
  std::vector<std::string>* lines;
  std::string prefix;
  int depth;
};

int listEntries(std::vector<std::string>* lines, const FPObj* dictionary, const std::string& prefix, int depth);

// An entry "A" inside a dictionary "B" gives the lines "B", "B.A" and then the value of A.
int visitOpiEntry(const char* key, FPObj* value, void* data) {
  const auto* walk = static_cast<const OpiWalk*>(data);
  addLine(walk->lines, walk->prefix + key);
  if (value && value->type == kObjDict) {
    // The key's line is already in the list; only the contents are left out, and this is no error.
    if (walk->depth >= kOpiDepthLimit) return 0;
    return listEntries(walk->lines, value, walk->prefix + key + ".", walk->depth + 1);
  }
  char* text = fpObjToString(value);
  if (!text) return trvGetError();
  addLine(walk->lines, text);
  std::free(text);
  return 0;
}

int listEntries(std::vector<std::string>* lines, const FPObj* dictionary, const std::string& prefix, int depth) {
  OpiWalk walk{lines, prefix, depth};
  return fpDictForEachResolved(dictionary, visitOpiEntry, &walk);
}

}  // namespace

int listOpiEntries(std::vector<std::string>* lines, const FPObj* dictionary, const std::string& prefix) {
  if (!lines || !dictionary || dictionary->type != kObjDict) return 0;
  // The outermost dictionary counts as the first of the eight levels.
  return listEntries(lines, dictionary, prefix, 1);
}

std::vector<std::string> getImageAttributes(FPPage* page, VisObj* image) {
  std::vector<std::string> lines;
  if (!image || (image->kind != kVisImage && image->kind != kVisInlineImage)) return lines;
  FPImageInfo* info = fpImageGetInfo(image);
  if (!info) return lines;
  FPColour& colour = info->colour;
  addLine(&lines, "Colour space");
  addLine(&lines, formatted("%s", fpColourSpaceKindText(colour.space)));
  addLine(&lines, "No of channels");
  addLine(&lines, formatted("%d channels", colour.count));
  addLine(&lines, "Bits per sample");
  addLine(&lines, formatted("%d bits/channels", info->bitsPerComponent));
  addLine(&lines, "Size(pixels)");
  addLine(&lines, formatted("%dx%d px", info->width, info->height));
  if (fpColourInfo(colour).base) {
    addLine(&lines, formatted("Sub-space format:%s, %d channels", fpColourSpaceKindText(fpColourInfo(colour).base->space),
                              fpColourInfo(colour).base->count));
    // Loading the table fills in `colour`, so its entry count is read only after that has
    // succeeded.
    if (colour.space == kSpaceIndexed && page && fpColourLoadLookup(page, &colour) == 0) {
      addLine(&lines, formatted("Clut:%d entries", colour.entries));
    }
    // A table that cannot be loaded only costs its line, and the error must not outlive it.
    trvClearError();
  }
  if (image->kind == kVisInlineImage) addLine(&lines, "Inline Image (not XObject)");
  addLine(&lines, "");
  addLine(&lines, "");
  const FPObj* opi = fpImageGetOPI(image);
  if (!opi) {
    addLine(&lines, "No OPI information found");
  } else if (listOpiEntries(&lines, opi, "") != 0) {
    // A failed walk gives up the lines already gathered too, so the caller gets an empty list
    // instead of a partial one.
    return {};
  }
  return lines;
}
