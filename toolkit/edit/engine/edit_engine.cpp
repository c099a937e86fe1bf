/*
 * Connects the editing engine to the libraries beneath it through tables of function pointers. The
 * renderer, the document model and the text-run code receive a table each from editEngineStart and
 * call back through it, so they reach editing functions without naming them. Small adapters sit
 * between a hook's signature and the editing function where the two differ; other entries point
 * straight at the function. editEngineStop withdraws the same tables, and fpEditAddEngineParts
 * registers the start and stop pair with the engine.
 */
#include "edit/engine/edit_engine.h"

#include "core/base/engine_parts.h"
#include "doc/content/text_run_hooks.h"
#include "doc/model/galley_services.h"
#include "doc/model/select_hooks.h"
#include "doc/write/content_writer.h"
#include "doc/write/decoration_hooks.h"
#include "edit/decor/decorations.h"
#include "edit/fonts/font_repair.h"
#include "edit/hyphen/hyphen_dict.h"
#include "edit/layout/galleys.h"
#include "edit/select/select.h"
#include "edit/text/text_runs.h"
#include "edit/select/select_items_internal.h"
#include "edit/undo/text_layout_undo.h"
#include "edit/undo/undo.h"
#include "edit/undo/undo_page_edits_internal.h"
#include "edit/undo/undo_read_state.h"
#include "render/context/render_engine.h"
#include "render/ops/render_hooks.h"

namespace {

// The renderer's preparation: the first builds the page's clip tree anew,
// a later one only its clip groups.
int rebuildClipTree(FPPage* page) {
  return fpSelectBuildClipTree(page, page->doc->select, page->listHead.next, page->index, page->prepared);
}

int refreshClipMasks(FPPage* page) { return fpSelectReselectClipMasks(page, page->doc->select); }

// The renderer's hook takes just the page, so this form covers the page's whole object list. The
// document model's table below takes fpTDInstallDecorations directly and passes its own arguments.
int installDecorations(FPPage* page) { return fpTDInstallDecorations(page, page->listHead.next, nullptr); }

void countChange(FPSelect* select) { select->changeCount++; }

void undoEnd(FPSelect* select) { fpSelectUndoEnd(select); }

// The receivers are given the address of this table. It has static storage, so the address holds
// for as long as the hooks are set; a table local to editEngineStart would not.
const RenderEditHooks kRenderHooks = {
    .rebuildClipTree = rebuildClipTree,
    .refreshClipMasks = refreshClipMasks,
    .processFormGroups = fpPageRegroupAttribForms,
    .installDecorations = installDecorations,
    .freeDecorations = fpTDFreeDecorations,
};

const DocDecorationHooks kDecorationHooks = {
    .install = fpTDInstallDecorations,
    .free = fpTDFreeDecorations,
};

const DocSelectHooks kDocHooks = {
    .create = fpSelectCreate,
    .free = fpSelectFree,
    .clear = fpSelectClear,
    .forgetItems = selectFreeAllItems,
    .clearUndo = fpSelectUndoClear,
    .countChange = countChange,
    .undoBegin = fpSelectUndoBegin,
    .undoEnd = undoEnd,
    .textUndoSave = fpTLUndoSave,
    .groupRun = fpSelectGroupRun,
    .recordResize = undoRecordPageResize,
    .recordPlacement = undoRecordPlacement,
    .forEachHeldContent = fpSelectForEachHeldContent,
    .editStep = undoEditStep,
    .undoState = undoStep,
};

// The document model handles galleys as plain VisObj nodes, while the layout code works on the
// galley inside. The copy is tested before its embedded node is addressed, so a failed copy comes
// back as null.
VisObj* copyGalley(FPPage* page, TRVChain* chain, const VisObj* galleyNode) {
  TextGalley* copy = fpTLGalleyCopy(page, chain, fpVisGalley(galleyNode)->galley);
  return copy ? &copy->node.obj : nullptr;
}

int transformGalley(FPPage* page, VisObj* galleyNode, const FPMatrix* matrix, float widthScale) {
  return fpTLGalleyTransform(page, fpVisGalley(galleyNode)->galley, matrix, widthScale);
}

const DocGalleyHooks kGalleyHooks = {
    .firstChar = fpTLGalleyFirstChar,
    .setTextColour = fpTLGalleySetCharColours,
    .copy = copyGalley,
    .transform = transformGalley,
    .copyEditRecord = fpTDCopy,
    .setLineWidth = fpTLGalleySetCharLineWidths,
    .endPage = fpTLPageEndGalleys,
    .restoreFonts = fpDocReembedFonts,
};

const DocTextRunHooks kTextRunHooks = {
    .splitAtMarkers = fpPageSplitTextAtMarkers,
    .joinRuns = fpPageJoinTextRuns,
};

int editEngineStart() {
  renderSetEditHooks(&kRenderHooks);
  fpDocSetTextRunHooks(&kTextRunHooks);
  fpDocSetSelectHooks(&kDocHooks);
  fpDocSetGalleyHooks(&kGalleyHooks);
  fpDocSetDecorationHooks(&kDecorationHooks);
  fpHyphenRegisterLoader();
  return 0;
}

// Mirrors editEngineStart: a hook table or loader added there needs its withdrawal here, or a
// lower library keeps pointing into the editing engine after the stop.
void editEngineStop() {
  renderSetEditHooks(nullptr);
  fpDocSetTextRunHooks(nullptr);
  fpDocSetSelectHooks(nullptr);
  fpDocSetGalleyHooks(nullptr);
  fpDocSetDecorationHooks(nullptr);
  fpHyphenUnregisterLoader();
}

const FPEnginePart kEditPart = {.start = editEngineStart, .stop = editEngineStop};

}  // namespace

int fpEditAddEngineParts() {
  // The lower parts are added first, and an error from them returns before the editing part is
  // added.
  if (int rc = fpRenderAddEngineParts()) return rc;
  return fpEngineAddPart(&kEditPart);
}
