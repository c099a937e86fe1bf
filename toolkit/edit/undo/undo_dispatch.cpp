// Which undo each graphic record kind takes.
#include "edit/undo/redo_internal.h"
#include "edit/undo/undo_handlers_internal.h"
#include "edit/undo/undo_stack_internal.h"

int undoGraphicRecord(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info) {
  // The inverse comes before the switch because the handlers overwrite the state it has to be read
  // from.
  undoSaveInverse(select, record);
  switch (record->kind) {
    case kUndoMove:
    case kUndoRotate:
    case kUndoScale:
    case kUndoResizeContent: return undoTransform(select, record, info);
    case kUndoHide: return undoHide(select, record, info);
    case kUndoShowAll: return undoShowAll(select, record, info);
    case kUndoGroup: return undoGroup(select, record, info);
    case kUndoUngroup: return undoUngroup(select, record, info);
    case kUndoBringToFront:
    case kUndoSendToBack: return undoOrder(select, record, info);
    case kUndoDelete: return undoDelete(select, record, info);
    case kUndoPaste:
    case kUndoPlacePdf: return undoPaste(select, record, info);
    case kUndoInsertImage: return undoInsertImage(select, record, info);
    case kUndoFromClipMask:
    case kUndoToClipMask: return undoClipConversion(select, record, info);
    case kUndoDeleteClipMask: return undoDeleteClipMask(select, record, info);
    case kUndoFillColour:
    case kUndoStrokeColour:
    case kUndoRemoveFill:
    case kUndoRemoveStroke:
    case kUndoLineWidth: return undoPaint(select, record, info);
    case kUndoLock:
    case kUndoUnlock: return undoLocks(select, record, info);
    // Passing true makes undoNodeBack set the info's page and rectangle instead of joining the
    // rectangle to an earlier one.
    case kUndoClipMemberMove:
    case kUndoAddToClip:
    case kUndoRemoveFromClip: return undoNodeBack(select, record, info, true);
    // The payload is the former clip parent pointer itself, not a structure holding it. The node
    // must be set, since it is written to without a test. `info` stays as the caller prepared it,
    // so this kind reports no page or rectangle.
    case kUndoClipParent: record->node->clipParent = static_cast<VisObj*>(record->payload); return 0;
    case kUndoRotatePage: return undoRotatePages(select, record, info);
    case kUndoAddObject: return undoAddObject(select, record, info);
    case kUndoResizePage: return undoResizePages(select, record, info);
    case kUndoAppState: return undoAppState(record, info);
    case kUndoPageContent: return undoPageContent(select, record, info);
    // A begin mark stores the level from before it was opened. A group opened at level 0 raised
    // markLevel to 1, and taking its mark back sets markLevel to 0 again.
    case kUndoBegin:
      // An open group taken back: its level is closed again.
      select->markLevel = undoMarkOf(record)->level;
      info->page = -1;
      return 0;
    // Other kinds count as success and change nothing on the page, although undoSaveInverse has
    // already been called for them.
    default: return 0;
  }
}
