/*
 * Captures a note's state, puts it on the document's undo stack and restores it from there. A
 * state names its note by list, page and annotation rather than by widget, because widgets are
 * destroyed whenever the list is refilled; NoteOf finds the current one. The stack reaches this
 * code through kNoteUndoOps, whose handlers restore a state, capture the present one under the
 * same kind of change, and free one. The state has to be captured before the note is altered.
 */
#include "view/tools/note_undo.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "core/base/error_status.h"
#include "doc/model/document_access.h"
#include "shell/commands/command_ids.h"
#include "view/tools/note_widgets.h"

namespace {

int restoreNote(void* state, FPUndoInfo* info) {
  const auto* kept = static_cast<const NoteUndoState*>(state);
  NoteWidget* note = kept->list->NoteOf(*kept);
  // NoteOf has set the error by then, so this returns its code rather than 0.
  if (!note) return trvGetError();
  note->RestoreState(*kept);
  // The note's page is shown already; its changes are the note's.
  info->page = -1;
  info->value = cmd::kModeNote;
  return 0;
}

void* captureNote(const void* state) {
  const auto* kept = static_cast<const NoteUndoState*>(state);
  NoteWidget* note = kept->list->NoteOf(*kept);
  return note ? note->CaptureState(kept->change) : nullptr;
}

// A direct dictionary is matched by its address, an indirect one by its reference key; the two
// forms never match each other.
bool sameAnnot(const FPObj& a, const FPObj& b) {
  if (a.type != b.type) return false;
  if (a.type == kObjDict) return a.v.dict == b.v.dict;
  return a.type == kObjRef && std::memcmp(&a.v.key, &b.v.key, sizeof a.v.key) == 0;
}

}  // namespace

const FPUndoAppOps kNoteUndoOps = {restoreNote, captureNote, releaseNoteUndoState};

const char* noteChangeLabel(NoteChange change) {
  switch (change) {
    case kNoteChangeText: return "note text";
    case kNoteChangeProperties: return "note properties";
    case kNoteChangeMove: return "move note";
    case kNoteChangeWindow: return "note window";
  }
  return "note";
}

void releaseNoteUndoState(void* state) { delete static_cast<NoteUndoState*>(state); }

void NoteStateFree::operator()(NoteUndoState* state) const { releaseNoteUndoState(state); }

void pushNoteUndo(FPDoc* doc, NoteUndoState* state) {
  if (!state) return;
  FPSelect* select = doc ? fpDocGetSelect(doc) : nullptr;
  // Ownership came with the call, so a state with no stack to go to is freed here.
  if (!select) {
    releaseNoteUndoState(state);
    return;
  }
  if (fpSelectUndoSaveAppState(select, noteChangeLabel(state->change), state->page, &kNoteUndoOps, state) != 0)
    trvClearError();  // the change goes on without its undo step
}

NoteUndoState* NoteWidget::CaptureState(NoteChange change) const {
  // Without a dictionary or reference the note could not be found again, so there is no state;
  // pushNoteUndo accepts the null and the change simply has no undo step.
  if (!item_ || (item_->pdfAnnot.type != kObjDict && item_->pdfAnnot.type != kObjRef)) return nullptr;
  auto* state = new NoteUndoState{list_,
                                  host_->Model().GetPageNumber(),
                                  item_->pdfAnnot,
                                  change,
                                  contents_,
                                  title_,
                                  author_,
                                  {colour_[0], colour_[1], colour_[2]},
                                  {},
                                  {iconRect_.left, iconRect_.top},
                                  popupPos_,
                                  popupWidth_,
                                  popupHeight_};
  if (const char* icon = trvAnnotGetIconName(item_)) state->iconName = icon;
  return state;
}

bool NoteWidget::HoldsState(const NoteUndoState& state) const { return item_ && sameAnnot(item_->pdfAnnot, state.annot); }

// The icon comes back from the icons folder's file of its name, when there
// is one; the texts, the colour and the places always.
void NoteWidget::RestoreState(const NoteUndoState& state) {
  // Called before and after the changes, so that both the old and the new place of the icon are
  // repainted.
  Invalidate();
  iconRect_.left = state.iconCorner.x;
  iconRect_.top = state.iconCorner.y;
  FitIconRect();
  popupPos_ = state.popupCorner;
  popupWidth_ = state.popupWidth;
  popupHeight_ = state.popupHeight;
  // PlacePopup moves the window when its corner differs from the last one; the reset lets a change
  // of size alone get through.
  lastPopupPos_ = {-1, -1};
  PlacePopup();
  contents_ = state.contents;
  title_ = state.title;
  author_ = state.author;
  // The colour goes before the icon, in the same order as ShowProperties.
  if (!std::equal(state.colour, state.colour + 3, colour_)) ChangeColour(state.colour);
  const char* icon = trvAnnotGetIconName(item_);
  if (!state.iconName.empty() && (!icon || state.iconName != icon)) {
    const std::filesystem::path file = std::filesystem::path(host_->IconsFolder()) / (state.iconName + ".pdf");
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error)) ChangeIcon(file.string());
  }
  RecordChange();
  if (popup_) popup_->ContentsChanged();
  Invalidate();
}

void NoteWidget::RecordUndo(NoteChange change) {
  FPDoc* doc = host_->Document();
  FPSelect* select = doc ? fpDocGetSelect(doc) : nullptr;
  const auto* top = static_cast<const NoteUndoState*>(fpSelectUndoTopAppState(select, &kNoteUndoOps));
  // Typing folds: if the top step is already a text change of this note, its older state is the
  // one to return to. Changing "a" to "ab" and then "abc" leaves one step, back to "a". A step of
  // another kind on top starts a new one.
  if (change == kNoteChangeText && top && top->change == kNoteChangeText && HoldsState(*top)) return;
  pushNoteUndo(doc, CaptureState(change));
}

NoteWidget* NoteWidgetList::NoteOf(const NoteUndoState& state) {
  // The widgets searched below are those of the shown page, so the note's page has to be shown
  // first.
  if (host_->Model().GetPageNumber() != state.page) host_->ShowNotePage(state.page);
  for (const auto& widget : widgets_) {
    auto* note = dynamic_cast<NoteWidget*>(widget.get());
    if (note && note->HoldsState(state)) return note;
  }
  trvSetError(kErrDoesNotExist, "The note is no longer on its page");
  return nullptr;
}
