// Note Properties applied to a note: its icon, colour, title and author.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/base/error_status.h"
#include "doc/annotitems/annot_item_note.h"
#include "doc/annots/annot_icon.h"
#include "doc/model/document_access.h"
#include "doc/model/document_open.h"
#include "doc/page/page.h"
#include "shell/note_properties.h"
#include "shell/prompt.h"
#include "view/tools/note_undo.h"
#include "view/tools/note_widgets.h"

namespace {

// The icon of file `path` as the dialog shows it: its first page, scaled to
// 22 units when larger than 32, drawn at one pixel a unit.
NoteIconEntry noteIconEntry(const std::string& path) {
  // A file that won't open, or yields no usable bitmap, still returns an entry with its name but
  // without pixels, and ShowProperties tests for that to leave it out.
  NoteIconEntry entry;
  entry.name = noteIconName(path);
  FPDoc* doc = fpDocOpen(path.c_str());
  if (!doc) {
    trvClearError();
    return entry;
  }
  int height = 0, width = 0, unscaledHeight = 0, unscaledWidth = 0;
  VisObj* list = fpAnnotScaleIcon(doc, &height, &width, &unscaledHeight, &unscaledWidth);
  FPPage* page = list ? fpDocGetPage(doc, 0) : nullptr;
  // Both sides must lie between 1 and 64, which also bounds the copy below: four bytes a pixel, so
  // 22 by 22 gives 1936 bytes and 64 by 64 gives 16384.
  void* bitmap = page && width > 0 && height > 0 && width <= 64 && height <= 64
                     ? trvAnnotRenderIcon(page, list, width, height)
                     : nullptr;
  if (bitmap) {
    const auto* bytes = static_cast<const uint8_t*>(bitmap);
    entry.width = width;
    entry.height = height;
    entry.pixels.assign(bytes, bytes + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    std::free(bitmap);
  }
  if (page) fpPageRelease(page);
  fpDocClose(doc);
  // A failed icon costs its entry alone, so its error must not stay pending for later callers that
  // read trvGetError.
  trvClearError();
  return entry;
}

}  // namespace

bool NoteWidget::ShowProperties() {
  NoteProperties shown;
  shown.title = title_;
  shown.author = author_;
  shown.modified = modified_;
  std::copy(colour_, colour_ + 3, shown.colour);
  std::vector<std::string> files;
  const char* current = trvAnnotGetIconName(item_);
  for (const std::string& file : noteIconFiles(host_->IconsFolder())) {
    NoteIconEntry entry = noteIconEntry(file);
    // Skipping before both push_backs keeps `files` and `shown.icons` index for index: if the
    // second of three files can't be drawn, the third gets index 1 in both.
    if (entry.pixels.empty()) continue;  // an icon that cannot be drawn is not offered
    if (current && entry.name == current) shown.icon = static_cast<int>(files.size());
    files.push_back(file);
    shown.icons.push_back(std::move(entry));
  }
  NoteProperties chosen = shown;
  if (!appPrompt().noteProperties(&chosen)) return false;
  // Taken once the dialog is accepted but before a field changes, so it holds the old values. If
  // nothing changes, the deleter frees it; otherwise release() hands it to pushNoteUndo.
  std::unique_ptr<NoteUndoState, void (*)(void*)> before(CaptureState(kNoteChangeProperties), releaseNoteUndoState);
  bool changed = false;
  if (!std::equal(chosen.colour, chosen.colour + 3, colour_)) {
    ChangeColour(chosen.colour);
    changed = true;
  }
  // The icon after the colour: its file is drawn in the note's new colour.
  if (chosen.icon != shown.icon && chosen.icon >= 0 && chosen.icon < static_cast<int>(files.size())) {
    // ChangeIcon stands left of the || so that it still runs when the colour has already set
    // `changed`.
    changed = ChangeIcon(files[static_cast<size_t>(chosen.icon)]) || changed;
  }
  if (chosen.title != title_ || chosen.author != author_) {
    title_ = chosen.title;
    author_ = chosen.author;
    changed = true;
  }
  if (changed) {
    pushNoteUndo(host_->Document(), before.release());
    RecordChange();
    Invalidate();
  }
  return changed;
}

void NoteWidget::ChangeColour(const float colour[3]) {
  // colour_ is set even without a document, and the page is held just for the recolouring.
  std::copy(colour, colour + 3, colour_);
  FPDoc* doc = host_->Document();
  FPPage* page = doc ? fpDocGetPage(doc, host_->Model().GetPageNumber()) : nullptr;
  trvAnnotRecolourNote(page, item_, colour[0], colour[1], colour[2]);
  if (page) fpPageRelease(page);
}

bool NoteWidget::ChangeIcon(const std::string& path) {
  FPDoc* doc = host_->Document();
  if (!doc) return false;
  const std::string down = noteDownIconFile(path);
  std::error_code error;
  // The error_code overload reports a failed lookup as false instead of throwing; the note then
  // gets its icon without a separate down icon.
  const bool hasDown = std::filesystem::is_regular_file(down, error);
  if (trvAnnotChangeIcons(doc, host_->Model().GetPageNumber(), item_, path.c_str(),
                          hasDown ? down.c_str() : nullptr) != 0) {
    trvClearError();
    return false;
  }
  // iconRect_ still has the old icon's extent here, so this repaints the area the old icon
  // covered. The new size reaches the rectangle at the next FitIconRect, which Draw calls.
  Invalidate();
  const AnnotIcon* normal = trvAnnotGetNormalIcon(item_);
  if (normal && normal->width > 0 && normal->height > 0) {
    iconWidth_ = normal->width;
    iconHeight_ = normal->height;
    readWidth_ = static_cast<float>(normal->width);
    readHeight_ = static_cast<float>(normal->height);
  }
  // CreateNote starts from this path, so the next new note gets the same icon.
  list_->updateLastAnnot(path.c_str());
  return true;
}
