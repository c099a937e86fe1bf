// Tables of a tagged document: the structure tree's Table, TR and TD
// elements made into table items as the words inside them are read.
#include <cmath>

#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/tables/table.h"
#include "core/base/error_status.h"
#include "core/geometry/rect.h"
#include "core/objects/array.h"
#include "core/objects/object.h"
#include "core/objects/object_access.h"
#include "core/objects/object_compare.h"
#include "doc/model/struct_attrs.h"
#include "doc/model/struct_tree.h"

namespace {

// Turns the structure elements around a piece of marked content into a table, row and cell, making
// whichever of the three does not exist yet. Items are matched to elements by comparing the
// element stored in them, so later words of the same TD come back to the same cell. Two null
// elements do not match, which keeps items without an element out of the search. tableCellForWord
// is the entry point: it looks up or creates from the table inwards, because a row needs its table
// and a cell its row.
bool sameElement(const FPObj* a, const FPObj* b) { return a && b && fpObjEqual(a, b); }

// A span attribute of owner "Table", 1 when absent or not a positive number.
int span(const FPObj* cell, const char* key) {
  const FPObj* value = fpTagGetAttribute(cell, "Table", key);
  if (!value || (value->type != kObjInt && value->type != kObjReal)) return 1;
  const int32_t n = fpObjGetInt(value);
  return n > 0 ? n : 1;
}

// The table's "Layout" "BBox": 1 with the rectangle, 1 with none (empty
// rectangle), 0 when it is there but not four numbers.
bool layoutBox(const FPObj* table, FPRect* out) {
  *out = {};
  const FPObj* box = fpTagGetAttribute(table, "Layout", "BBox");
  if (!box) return true;
  if (box->type != kObjArray || fpObjArrayCount(box) != 4) return false;
  float v[4];
  // The numbers are checked before the rectangle is filled in, so a bad entry leaves it empty. A
  // box of [10 20 110 220] is stored as {220, 10, 20, 110} and then normalised.
  for (int i = 0; i < 4; ++i) {
    const FPObj* n = fpObjArrayGet(box, i);
    if (n->type != kObjInt && n->type != kObjReal) return false;
    v[i] = static_cast<float>(fpObjGetReal(n));
  }
  *out = {v[3], v[0], v[1], v[2]};
  fpRectNormalise(out);
  return true;
}

}  // namespace

DItem* tableForElement(TRVPage* page, const FPObj* element) {
  for (DItem* table = page->tables; table; table = table->table.nextTable)
    if (sameElement(table->table.element, element)) return table;
  return nullptr;
}

TableRow* rowForElement(DItem* table, const FPObj* element) {
  for (TableRow* row = table->table.rows; row; row = row->next)
    if (sameElement(row->element, element)) return row;
  return nullptr;
}

TableCell* cellForElement(TableRow* row, const FPObj* element) {
  for (TableCell* cell = row->cells; cell; cell = cell->next)
    if (sameElement(cell->element, element)) return cell;
  return nullptr;
}

TableCell* tableCellForWord(TRVPage* page, FPObj* marked) {
  if (!(page->doc->flags & kDocStructureRoles) || !marked) return nullptr;
  FPObj *tableElement = nullptr, *rowElement = nullptr, *cellElement = nullptr;
  if (!fpTagFindTableCell(page->pdfPage, marked, &tableElement, &rowElement, &cellElement)) {
    // Content that lies in no table cell is an ordinary case here, so the error left by the search
    // is cleared.
    trvClearError();
    return nullptr;
  }
  DItem* table = tableForElement(page, tableElement);
  if (!table) {
    FPRect box;
    // A malformed BBox stops the work before a table is created, so nothing is left on the page's
    // list.
    if (!layoutBox(tableElement, &box)) return nullptr;
    table = tableCreate(page);
    if (!table) return nullptr;
    // Stored at once, because the next word finds this table through its element.
    table->table.element = tableElement;
    // A missing BBox leaves this rectangle empty, and tableComputeRects then takes the table's
    // extent from its rows. A real one selects the padding and column fitting instead.
    table->rect = box;
  }
  TableRow* row = rowForElement(table, rowElement);
  if (!row) {
    row = tableAddRow(table);
    if (!row) return nullptr;
    row->element = rowElement;
  }
  TableCell* cell = cellForElement(row, cellElement);
  if (!cell) {
    // The spans are read when the cell is first made. The call may put a filler in front of the
    // new cell, but it returns the new one, so the element goes on the right cell.
    cell = rowAddCellSpanning(table, row, span(cellElement, "ColSpan"), span(cellElement, "RowSpan"));
    if (!cell) return nullptr;
    cell->element = cellElement;
  }
  return cell;
}
