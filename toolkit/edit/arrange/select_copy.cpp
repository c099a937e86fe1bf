// Copying the selection: node copies in the clipboard list and a PDF file
// of the selected objects alone.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "doc/arrange/page_edits.h"
#include "doc/content/vis_copy.h"
#include "doc/content/vis_list.h"
#include "edit/arrange/select_arrange.h"
#include "edit/arrange/select_clipboard_internal.h"
#include "edit/query/select_query.h"
#include "edit/query/select_query_internal.h"
#include "edit/select/select_nodes_internal.h"

namespace {

// Fills the selection's clipboard list with copies of the selected nodes and writes the same
// selection to a PDF file. fpSelectCopy does both: it empties the old list, fills a new one
// through fillClipboard and copyLeaf, then has extract write a temporary file. The list and the
// file succeed together or the list is emptied again. The two extract entry points write a file
// alone and leave the clipboard as it is.
constexpr int kNullPointer = 42;
constexpr size_t kClipboardChainBlock = 64 * 1024;

// The clipboard items of one leaf: a copy of its node, before a clipping
// path copies of its GSave and of the GRestore closing it.
int copyLeaf(FPSelect* select, FPPage* page, const SelectItem* source, SelectItem**& tail) {
  VisObj* node = source->node;
  if (!node) return 0;
  // The array order is the list order: a clipping path gives three items, GSave, GRestore, then
  // the path, while any other node gives one.
  VisObj* originals[3] = {nullptr, nullptr, node};
  if (selectIsClipPath(node)) {
    originals[0] = selectClipSave(node);
    originals[1] = fpVisClipGroupEnd(node);
    if (!originals[0] || !originals[1]) return trvSetError(kNullPointer, "null visual object pointer");
  }
  for (VisObj* original : originals) {
    if (!original) continue;
    VisObj* copy = fpVisCopy(nullptr, select->clipboardChain, original);
    if (!copy) return trvGetError() ? trvGetError() : trvSetError(kErrNotAvailable, "This object cannot be copied");
    if (int rc = selectAppendLeaf(page, copy, "fpSelectCopy", tail)) return rc;
  }
  return 0;
}

int fillClipboard(FPSelect* select, FPPage* page) {
  select->clipboardChain = trvChainCreate(kClipboardChainBlock);
  if (!select->clipboardChain) return trvGetError();
  // Starts at the head of the list and replaces the chain pointer, so an earlier list must have
  // been freed first.
  SelectItem** tail = &select->clipboard;
  int rc = 0;
  selectForEachSelected(select, page, [&](SelectItem* item) {
    // The walk has no early stop, so items after a failure are passed over. Copies made before it
    // stay in the list for fpSelectCopy to free.
    if (rc) return;
    SelectItem* copy = selectCopyTreeWith(
        item, page, "fpSelectCopy",
        [&](const SelectItem* leaf, SelectItem**& at) { return copyLeaf(select, page, leaf, at); }, &rc);
    *tail = copy;
    while (*tail) tail = &(*tail)->next;
  });
  return rc;
}

int extract(FPSelect* select, int32_t pageIndex, const char* path, int mode) {
  FPPage* page = selectPage(select, pageIndex);
  if (!page) return trvGetError();
  int32_t count = 0;
  std::unique_ptr<VisObj*, decltype(&std::free)> nodes(fpSelectGetVisArray(select, page, &count, 1), &std::free);
  // A null array is a failure only if an error is set.
  if (!nodes && trvGetError()) return trvGetError();
  return fpPageExtractSelection(page, path, nodes.get(), count, mode);
}

}  // namespace

int fpSelectCopy(FPSelect* select, int32_t pageIndex, char* outPath) {
  if (!outPath) return trvSetError(kErrInvalidArgument, "No room for the copy's file name");
  outPath[0] = '\0';
  FPPage* page = selectPage(select, pageIndex);
  if (!page) return trvGetError();
  // Returns before the list is freed, so copying nothing keeps the earlier copy pasteable.
  if (fpSelectCount(select) == 0) return 0;
  selectFreeClipboard(select);
  fpPageRenumberVis(page);
  int rc = fillClipboard(select, page);
  if (rc == 0 && (rc = trvTempName(outPath, kSelectCopyPathSize)) == 0) {
    rc = fpSelectExtract(select, pageIndex, outPath);
    if (rc == 0) {
      // Noted only once the file is complete, because noting deletes the previous copy's file.
      selectNoteClipboardFile(outPath);
      return 0;
    }
    // A failed extraction may leave a partial file under the temporary name.
    std::remove(outPath);
  }
  selectFreeClipboard(select);
  outPath[0] = '\0';
  return rc;
}

int fpSelectCanPaste(const FPSelect* select) { return select && select->clipboard ? 1 : 0; }

int fpSelectExtract(FPSelect* select, int32_t pageIndex, const char* path) { return extract(select, pageIndex, path, 1); }

int fpSelectExtractPage(FPSelect* select, int32_t pageIndex, const char* path) {
  return extract(select, pageIndex, path, 2);
}
