/*
 * Copies, cuts, deletes and inserts characters of a story, and turns node lists into text. A
 * copied list points at the characters themselves, with a null entry where a line end stands for a
 * blank; both the text conversion and fpTLInsertNodes read null as a space. The list's clone flag
 * decides whether insertion copies the nodes or may move them. Deleted and typed characters are
 * recorded for undo one by one.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "doc/content/vis_copy.h"
#include "doc/content/vis_list.h"
#include "doc/page/page_state.h"
#include "edit/layout/layout_undo.h"
#include "edit/layout/line_edit.h"
#include "doc/fonts/font_find_char.h"
#include "edit/layout/char_fonts_internal.h"
#include "edit/layout/lines.h"
#include "edit/layout/paragraphs.h"
#include "edit/layout/select_internal.h"
#include "edit/undo/selection_undo.h"
#include "edit/undo/text_layout_undo.h"
#include "edit/undo/text_undo_switch.h"
#include "fonts/encoding/font_unicode.h"

namespace {

constexpr int32_t kUndoDeleteChar = 0x8002;

// A line end after a letter stands for the blank between two words. After a blank, a hyphen or a
// control character it adds nothing.
bool separatorNeeded(TLine* line, int32_t index) {
  VisObj* node = line->nodes[index];
  if (fpTLIsSoftHyphen(node) || fpTLIsControlChar(node)) return false;
  const int u = fpTLGetCharCodeAtPos(line, index);
  return u != 32 && u != '-' && u != 0xAD && u != kTLSoftSpace;
}

// The spare entry keeps the size asked for above zero when the list is empty. clone starts at 1,
// so insertion copies the nodes unless fpTLNodeListKeepNodes is called.
TLNodeList* newList(std::vector<VisObj*>&& nodes) {
  auto* list = static_cast<TLNodeList*>(trvMalloc(sizeof(TLNodeList), "fpTLCopy"));
  auto* entries = static_cast<VisObj**>(trvMalloc(sizeof(VisObj*) * (nodes.size() + 1), "fpTLCopy"));
  if (!list || !entries) {
    std::free(list);
    std::free(entries);
    return nullptr;
  }
  std::copy(nodes.begin(), nodes.end(), entries);
  *list = {static_cast<int32_t>(nodes.size()), 1, entries};
  return list;
}

void record(TLine* line, VisObj* node, const void* payload, std::size_t length, int32_t kind) {
  FPSelect* select = line->page->doc->select;
  if (select) fpTLUndoSave(select, node, payload, length, kind, line->page->index);
}

}  // namespace

TLNodeList* fpTLCopy(TLSelect* selection) {
  std::vector<VisObj*> nodes;
  TLine* previousLine = nullptr;
  int32_t previousIndex = 0;
  tlWalkChars(selection, [&](TLine* line, int32_t index) {
    if (previousLine && line != previousLine && separatorNeeded(previousLine, previousIndex)) nodes.push_back(nullptr);
    // Soft hyphens are left out, and separatorNeeded adds no blank after one, so "work" and "ing"
    // divided over two lines copy as "working".
    if (!fpTLIsSoftHyphen(line->nodes[index])) nodes.push_back(line->nodes[index]);
    previousLine = line;
    previousIndex = index;
    return 0;
  });
  return newList(std::move(nodes));
}

// The list is taken before the deletion, while the characters can still be walked in their lines.
// If the deletion reports an error the list is freed and null returned.
TLNodeList* fpTLCut(TLSelect* selection) {
  TLNodeList* list = fpTLCopy(selection);
  if (list && fpTLSelectDeleteText(selection) != 0) {
    fpTLNodeListFree(list);
    return nullptr;
  }
  return list;
}

// With clone 0, fpTLInsertNodes unlinks a node from the page and inserts that same node; one that
// the page does not hold is still copied.
void fpTLNodeListKeepNodes(TLNodeList* list) {
  if (list) list->clone = 0;
}

// Frees the array and the record; the characters it points to are left alone.
void fpTLNodeListFree(TLNodeList* list) {
  if (!list) return;
  std::free(list->nodes);
  std::free(list);
}

char16_t* fpTLNodeListToText(TLNodeList* list) {
  std::u16string text;
  for (int32_t i = 0; list && i < list->count; ++i) {
    VisObj* node = list->nodes[i];
    // Below 0 for an ordinary character and for a null entry. Control characters other than those
    // tested below add nothing to the text.
    const int control = node ? fpTLControlCode(node) : -1;
    // A soft space (a word gap without a blank of its own) is a space.
    if (!node || control == kTLSoftSpace) {
      text.push_back(u' ');
    } else if (control == kTLParaEnd || control == kTLForcedBreak) {
      text += u"\r\n";
    } else if (control < 0) {
      const int code = static_cast<int>(fpVisText(node)->glyphs->entries[0].code);
      text.push_back(code == kTLSoftSpace ? u' ' : static_cast<char16_t>(fpFontCodeToUnicode(fpVisText(node)->font, code)));
    }
  }
  auto* out = static_cast<char16_t*>(trvMalloc(sizeof(char16_t) * (text.size() + 1), "fpTLNodeListToText"));
  if (!out) return nullptr;
  text.copy(out, text.size());
  out[text.size()] = 0;
  return out;
}

int fpTLSelectDeleteText(TLSelect* selection) {
  TLine* startLine = nullptr;
  int32_t startIndex = 0;
  if (!fpTLSelectGetStart(selection, &startLine, &startIndex)) return 0;
  // The characters are gathered before any is deleted, because the walk steps from index to index
  // and each deletion shifts them.
  std::vector<VisObj*> doomed;
  tlWalkChars(selection, [&](TLine* line, int32_t index) {
    doomed.push_back(line->nodes[index]);
    return 0;
  });
  // The selection is recorded ahead of the deletions; an error here returns with the text
  // unchanged.
  if (int rc = fpTLRecordSelection(selection)) return rc;
  for (VisObj* node : doomed) {
    // Each deletion moves what follows it, so the character is looked up afresh; one that the
    // story no longer holds is skipped.
    TLPos p;
    if (!tlFindPos(startLine, node, &p)) continue;
    // Recorded while the character still stands in its line, so this must come before
    // fpTLDeleteChar.
    record(p.line, node, nullptr, 0, kUndoDeleteChar);
    fpTLDeleteChar(p.line, p.index);
  }
  fpPageSetModified(startLine->page);
  return 0;
}

namespace {

// Looks only at this line, for the nearest ordinary character before the index. When there is none
// the font is null and the size is the line's, or 10 if the line has none.
FPFont* fontBefore(TLine* line, int32_t index, float* size) {
  for (int32_t i = index - 1; i >= 0; --i)
    if (!fpTLIsControlChar(line->nodes[i])) {
      *size = fpVisText(line->nodes[i])->textHeight;
      return fpTLAskedFont(line->nodes[i]);
    }
  *size = line->size > 0 ? line->size : 10;
  return nullptr;
}

// A new character in `font` (else the one before the position), or in a
// font that can show it where that cannot; a blank it cannot show is its
// soft space.
VisObj* charFor(TLine* line, int32_t index, int ch, FPFont* font, float size) {
  // Without a font the size passed in is replaced too, so font and size come from the same
  // character.
  if (!font) font = fontBefore(line, index, &size);
  FPFont* asked = font;
  if (ch == 32 && font && !tlFontShows(font, 32)) {
    ch = kTLSoftSpace;
  } else if (ch > 32 && font && !tlFontShows(font, ch)) {
    if (FPFont* other = fpFontFindForChar(line->page->doc, font, ch)) font = other;
    // Finding no other font does not fail the insertion: the character keeps the font asked for,
    // and the error left by the search is cleared.
    trvClearError();
  }
  VisObj* node = fpTLNewChar(line->page, ch, fpTLGetParaDict(line, nullptr), font, size, line->originX, line->originY);
  if (node && font != asked) fpVisText(node)->standsInFor = asked;
  return node;
}

bool endsLine(const VisObj* node) {
  const int code = node ? fpTLControlCode(node) : -1;
  return code == kTLParaEnd || code == kTLForcedBreak;
}

}  // namespace

int fpTLInsertNodes(TLine* line, int32_t index, TLNodeList* list) {
  VisObj* previous = nullptr;
  for (int32_t i = 0; list && i < list->count; ++i) {
    VisObj* node = list->nodes[i];
    // A separator at the head of the list, or right after a paragraph end or forced break, would
    // put a blank at the start of a line, so it is dropped.
    if (!node && (!previous || endsLine(previous))) continue;
    if (!node) {
      // The blank is made for the place where it lands, in the font and size of the character
      // before it there.
      node = charFor(line, index, 32, nullptr, 0);
    } else if (list->clone || !fpPageHasVis(line->page, node)) {
      node = fpVisCopy(line->page, line->page->chain, node);
      if (node) node->next = node->prev = nullptr;
    } else {
      fpPageUnlinkVis(line->page, node);
    }
    if (!node) return trvGetError();
    // The index moves on with each node so that the list keeps its order. An error ends the loop,
    // and nodes inserted before it stay.
    if (int rc = fpTLInsertNodeAt(line, index++, node)) return rc;
    previous = node;
  }
  return 0;
}

// Returns how many characters were inserted, or -1 on an error. The index may equal the line's
// count, which appends.
int32_t fpTLInsertText(TLine* line, int32_t index, const char16_t* text, FPFont* font, float size) {
  if (!line || !line->page || !text) {
    trvSetError(kErrInvalidArgument, "fpTLInsertText: no line or text");
    return -1;
  }
  if (index < 0 || index > line->count) {
    trvSetError(kErrOutOfRange, "Array index out of bounds");
    return -1;
  }
  int32_t inserted = 0;
  for (const char16_t* c = text; c && *c; ++c) {
    int ch = *c;
    // CR with LF becomes one paragraph end, a lone CR a forced break and a tab a blank. The text
    // "a", CR, LF, "b" therefore inserts three characters and returns 3.
    if (ch == '\r' && c[1] == '\n') {
      ch = kTLParaEnd;
      ++c;
    } else if (ch == '\r') {
      ch = kTLForcedBreak;
    } else if (ch == '\t') {
      ch = ' ';
    }
    VisObj* node = charFor(line, index, ch, font, size);
    if (!node || fpTLInsertNodeAt(line, index, node) != 0) return -1;
    // Each new character recorded as typed, so that undo takes it out of
    // the line and the page again, and stamped with this edit's change: a
    // copy of the character before it would carry that one's.
    if (fpDocTextUndoOn(line->page->doc) && fpTLRecordCharPos(kTLUndoInsert, line, index, node) != 0) return -1;
    fpTLMarkCharChanged(line, index);
    ++index;
    ++inserted;
  }
  return inserted;
}

namespace {

// Covers the whole story, whichever of its lines is given. Only the low four bits of the render
// mode change: 0x10 set to mode 3 becomes 0x13.
void setControlMode(TLine* line, int mode) {
  for (TLine* l = fpTLFirstLine(line); l; l = l->next)
    for (int32_t i = 0; i < l->count; ++i) {
      VisText* text = fpVisText(l->nodes[i]);
      if (fpTLIsControlChar(l->nodes[i])) text->renderMode = static_cast<uint8_t>((text->renderMode & ~0x0F) | mode);
    }
}

}  // namespace

void fpTLShowControlChars(TLine* line) { setControlMode(line, 0); }

// Hides the control characters of the whole story and returns the story's last line, not the one
// passed in.
TLine* fpTLHideControlChars(TLine* line) {
  setControlMode(line, 3);
  TLine* last = fpTLFirstLine(line);
  while (last && last->next) last = last->next;
  return last;
}
