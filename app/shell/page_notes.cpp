#include "shell/page_notes.h"

#include <cctype>
#include <filesystem>
#include <string_view>

#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "core/objects/name.h"
#include "doc/annotitems/annot_item_note.h"
#include "doc/annots/annot_icon.h"
#include "doc/annotitems/annot_item_io.h"
#include "doc/annots/annot.h"
#include "doc/annots/page_annots.h"

namespace {

bool isNote(const FPObj* annotation) {
  const FPName* subtype = annotation && annotation->type == kObjDict ? fpAnnotGetSubtype(annotation) : nullptr;
  return subtype && std::string_view(subtype->text) == "Text";
}

// A plain icon name: letters and digits only, so that it names a file of
// the icons folder and nothing else.
bool isPlainName(const char* name) {
  if (!*name) return false;
  for (const char* c = name; *c; ++c) {
    if (!std::isalnum(static_cast<unsigned char>(*c))) return false;
  }
  return true;
}

std::string iconFileOf(const std::string& folder, const char* name, const char* suffix) {
  const std::string path = (std::filesystem::path(folder) / (std::string(name) + suffix)).string();
  return trvFileExists(path.c_str()) ? path : std::string();
}

// The icon of the item's name drawn into its normal or down icon.
void setIconFromFile(FPPage* page, AnnotItem* item, const std::string& folder, bool down) {
  const char* suffix = down ? "Down.pdf" : ".pdf";
  std::string path = isPlainName(item->iconName) ? iconFileOf(folder, item->iconName, suffix) : std::string();
  if (path.empty()) path = iconFileOf(folder, "Note", suffix);
  if (path.empty()) return;
  int height = 0, width = 0;
  VisObj* list = fpAnnotLoadIcon(page->doc, path.c_str(), &height, &width);
  if (list) trvAnnotSetIcon(page, item, list, height, width, down ? 1 : 0);
}

}  // namespace

void AnnotListDeleter::operator()(AnnotItem* list) const { trvAnnotFreeList(list); }

AnnotListPtr readPageNotes(FPPage* page, const std::string& iconsFolder) {
  FPName* text = fpNameIntern("Text");
  if (!page || !text) return nullptr;
  AnnotItem* list = nullptr;
  const int32_t count = fpPageGetAnnotCount(page);
  for (int32_t i = 0; i < count; ++i) {
    const FPObj* annotation = fpPageGetAnnot(page, i);
    if (!isNote(annotation)) continue;
    // A note that cannot be read (memory) ends the reading: the list is gone.
    list = parseTextAnnot(annotation, page, list, text);
    if (!list) break;
    if (!list->normalIcon.bitmap && !iconsFolder.empty()) {
      setIconFromFile(page, list, iconsFolder, false);
      setIconFromFile(page, list, iconsFolder, true);
    }
  }
  trvClearError();
  return AnnotListPtr(list);
}
