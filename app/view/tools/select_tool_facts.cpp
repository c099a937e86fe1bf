#include "view/tools/select_tool_facts.h"

#include "edit/undo/undo.h"
#include "shell/commands/command_snapshot.h"
#include "view/tools/select_tool.h"

EditFacts readSelectToolFacts(const VantaSelectObj* tool, FPDoc* doc, int pageIndex) {
  EditFacts facts = readEditFacts(doc, pageIndex);
  if (!tool) return facts;
  facts.items = tool->Count();
  facts.shown = tool->HasSelection();
  facts.canUndo = tool->CanUndo();
  if (facts.canUndo) facts.undoLabel = fpSelectUndoGetLabel(tool->GetSelect());
  facts.hasGroup = tool->HasGroup();
  facts.hasClipPath = tool->HasClipGroup();
  facts.hasClipMember = tool->HasClippedObject();
  facts.singleImage = tool->HasSingleImage();
  // Where the selection stands in the page's order is asked only of a
  // selection on the page shown.
  if (facts.shown) {
    facts.canMakeClip = tool->CanMakeClip();
    facts.atFront = tool->IsAtFront();
    facts.atBack = tool->IsAtBack();
  }
  return facts;
}
