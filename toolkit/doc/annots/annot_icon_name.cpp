/*
 * Handles a note's icon name and sorts icon files by their names. The annotation's /Name is
 * compared with the standard names as a whole, while a file path needs only to contain one in its
 * base name. Both tests are case-sensitive.
 */
#include <cstring>
#include <string_view>

#include "core/base/error_status.h"
#include "core/objects/dict.h"
#include "doc/annots/annot.h"
#include "doc/annots/annot_internal.h"
#include "doc/model/dict_link.h"
#include "core/objects/dict_find.h"

// The number of names must match kStandardIconCount: with fewer, the remaining entries would be
// null and the loops below would read through them.
const char* const kStandardIconNames[kStandardIconCount] = {"Comment", "Help",      "Insert", "Key",
                                                           "NewParagraph", "Note", "Paragraph"};

namespace {

// The file name after the last folder separator (either kind).
std::string_view baseName(const char* path) {
  // A null path becomes the empty text, so both path tests answer 0 for it. "icons/Help/pin.pdf"
  // gives "pin.pdf", which holds no standard name.
  std::string_view text = path ? path : "";
  const std::size_t slash = text.find_last_of("/\\");
  return slash == std::string_view::npos ? text : text.substr(slash + 1);
}

}  // namespace

void fpAnnotGetIconName(const FPObj* annotation, char* out, std::size_t size) {
  // Without this test `size - 1` would wrap round to a huge count.
  if (size == 0) return;
  const char* name = "";
  if (FPDict* dict = annotDict(annotation)) {
    const FPObj* value = fpDictFind(dict, "Name");
    name = value && value->type == kObjName ? value->v.name->text : "Note";
  }
  std::strncpy(out, name, size - 1);
  // strncpy adds no terminator when the name fills the space: with size 5, "Comment" is cut to
  // "Comm" and ended here.
  out[size - 1] = 0;
}

int fpAnnotSetIconName(FPDoc*, const FPObj* annotation, const char* name) {
  FPDict* dict = annotDict(annotation);
  if (!dict) return trvSetError(kErrTypeCheck, "Not an annot");
  if (!name) {
    fpDictRemoveEntry(dict, "Name");
    return 0;
  }
  if (int rc = fpDictPutName(dict, "Name", name)) return rc;
  // /NM goes only after the new name is stored, so a failed put leaves both entries as they were;
  // removing the name keeps /NM.
  fpDictRemoveEntry(dict, "NM");
  return 0;
}

int fpAnnotHasAppearance(const FPObj* annotation) {
  const FPObj* appearance = fpDictFind(annotDict(annotation), "AP");
  return appearance && (appearance->type == kObjDict || appearance->type == kObjFile) ? 1 : 0;
}

int fpAnnotHasStandardIcon(const FPObj* annotation) {
  const FPObj* value = fpDictFind(annotDict(annotation), "Name");
  // A note without /Name answers 0 here, although fpAnnotGetIconName reports "Note" for it.
  if (!value || value->type != kObjName) return 0;
  for (const char* standard : kStandardIconNames) {
    if (std::strcmp(value->v.name->text, standard) == 0) return 1;
  }
  return 0;
}

int isStandardIconPath(const char* path) {
  const std::string_view name = baseName(path);
  for (const char* standard : kStandardIconNames) {
    // Containing the name is enough, so "Keyboard.pdf" counts through "Key", while "note.pdf" does
    // not.
    if (name.find(standard) != std::string_view::npos) return 1;
  }
  return 0;
}

int isDownIconPath(const char* path) { return baseName(path).find("Down") != std::string_view::npos ? 1 : 0; }
