// The text operators BT ET Tc Tw TL Tz Ts Tf Tr Td TD Tm T* Tj TJ ' " d0 d1.
#include "core/base/error_status.h"
#include "core/parser/interp_stacks.h"
#include "core/geometry/matrix.h"
#include "core/objects/object_access.h"
#include "doc/content/content_operators.h"
#include "doc/content/content_page.h"
#include "doc/page/page_resources.h"
#include "doc/content/text_node.h"
#include "doc/content/text_show.h"
#include "doc/content/text_state.h"
#include "doc/content/vis_list.h"
#include "fonts/font/font.h"

namespace {

// The clip runs of text in mode 7: each BT...ET whose first node clips
// takes the next number (its low byte).
uint32_t gClipRunCounter = 0;

bool isNumber(const FPObj* object) { return object->type == kObjInt || object->type == kObjReal; }

// The page of a text operator, with its state; null with the error set.
GState* textState(FPDoc* doc, const char* opName, FPPage** page = nullptr) {
  FPPage* found = fpContentPage(doc, opName);
  if (page) *page = found;
  return found ? &found->gstate : nullptr;
}

int popNumber(FPDoc* doc, float* value) { return fpOpStackPopReals(doc, value, 1); }

int setSpacing(FPDoc* doc, const char* opName, float GState::*field) {
  GState* gs = textState(doc, opName);
  if (!gs) return trvGetError();
  float value = 0;
  if (int rc = popNumber(doc, &value)) return rc;
  gs->*field = value;
  return 0;
}

int moveLine(FPDoc* doc, const char* opName, bool setLeading) {
  GState* gs = textState(doc, opName);
  if (!gs) return trvGetError();
  float v[2];
  if (int rc = fpOpStackPopReals(doc, v, 2)) return rc;
  fpTextMoveLine(gs, v[0], v[1]);
  if (setLeading) gs->leading = v[1];
  fpTextRecompute(gs);
  return 0;
}

int nextLine(FPDoc* doc, const char* opName) {
  GState* gs = textState(doc, opName);
  if (!gs) return trvGetError();
  fpTextMoveLine(gs, 0, gs->leading);
  fpTextRecompute(gs);
  return 0;
}

int showString(FPDoc* doc, const char* opName) {
  FPPage* page = nullptr;
  if (!textState(doc, opName, &page)) return trvGetError();
  if (fpOpStackCount(doc) == 0) return 0;
  FPObj* operand = fpOpStackPop(doc);
  if (operand->type != kObjString) return trvSetError(kErrTypeCheck, "Tj requires a string");
  return fpTextShow(operand->v.string, page, 1);
}

// 1 for text whose render mode adds its glyphs to the clip (4 to 7).
bool clips(const VisObj* node) {
  if (node->kind != kVisText) return false;
  const int mode = fpVisText(node)->renderMode & kTextModeMask;
  return mode >= 4 && mode <= kTextModeClip;
}

// A q ... Q inside a text object (which readers accept) holds no clip of
// its own there: every glyph of the object clips at its end, in the state
// in force then. When the object holds only text and balanced saves, the
// saves are taken out, so that its text is one run as it clips; the text
// nodes keep their own state. Returns the object's first node.
VisObj* dropSavesInClipRun(FPPage* page, VisObj* first) {
  int depth = 0;
  bool saves = false;
  for (VisObj* node = first; node; node = node->next) {
    if (node->kind == kVisGSave || node->kind == kVisGRestore) {
      saves = true;
      depth += node->kind == kVisGSave ? 1 : -1;
      if (depth < 0) return first;
    } else if (node->kind != kVisText) {
      return first;
    }
  }
  if (!saves || depth != 0) return first;
  VisObj* before = page->blockMark;
  for (VisObj* node = first; node;) {
    VisObj* next = node->next;
    if (node->kind != kVisText) fpPageUnlinkVis(page, node);
    node = next;
  }
  return before->next;
}

// Marks the text after the text object's start as one clip run when any of
// it clips: its glyphs clip together at the end of the object. Run ids run
// from 1 to 255; kNoClipRun marks text outside runs.
void markClipRun(FPPage* page) {
  VisObj* first = page->blockMark ? page->blockMark->next : nullptr;
  bool clipping = false;
  for (VisObj* node = first; node && !clipping; node = node->next) clipping = clips(node);
  if (!clipping) return;
  first = dropSavesInClipRun(page, first);
  auto id = static_cast<uint8_t>(1 + gClipRunCounter++ % 255);
  for (VisObj* node = first; node; node = node->next) {
    if (node->kind == kVisText) fpVisText(node)->clipRunId = id;
  }
  page->blockMark = nullptr;
}

}  // namespace

int fpfBeginText(FPDoc* doc) {
  FPPage* page = nullptr;
  GState* gs = textState(doc, "BT", &page);
  if (!gs) return trvGetError();
  fpMatrixIdentity(&gs->textMatrix);
  fpMatrixIdentity(&gs->lineMatrix);
  fpTextRecompute(gs);
  doc->currentChain = page->chain;
  page->blockMark = page->tail;
  return 0;
}

int fpfEndText(FPDoc* doc) {
  FPPage* page = nullptr;
  if (!textState(doc, "ET", &page)) return trvGetError();
  doc->currentChain = doc->mainChain;
  markClipRun(page);
  return 0;
}

int fpfCharSpacing(FPDoc* doc) { return setSpacing(doc, "Tc", &GState::charSpacing); }
int fpfWordSpacing(FPDoc* doc) { return setSpacing(doc, "Tw", &GState::wordSpacing); }

int fpfTextLeading(FPDoc* doc) {
  GState* gs = textState(doc, "TL");
  if (!gs) return trvGetError();
  float value = 0;
  if (int rc = popNumber(doc, &value)) return rc;
  gs->leading = -value;
  return 0;
}

int fpfHorizScale(FPDoc* doc) {
  GState* gs = textState(doc, "Tz");
  if (!gs) return trvGetError();
  float value = 0;
  if (int rc = popNumber(doc, &value)) return rc;
  // Some producers write two operands, a negative one last: the one below
  // it is the scale they meant.
  if (value < 0 && fpOpStackCount(doc) > 0 && isNumber(fpOpStackPeek(doc, 0))) {
    float below = fpObjToFloat(fpOpStackPop(doc));
    if (below > 0) value = below;
  }
  gs->horizScale = value;
  fpTextRecomputeKeepPos(gs);
  return 0;
}

int fpfTextRise(FPDoc* doc) {
  GState* gs = textState(doc, "Ts");
  if (!gs) return trvGetError();
  float value = 0;
  if (int rc = popNumber(doc, &value)) return rc;
  fpTextSetRise(gs, value);
  return 0;
}

int fpfTextFont(FPDoc* doc) {
  FPPage* page = nullptr;
  GState* gs = textState(doc, "Tf", &page);
  if (!gs) return trvGetError();
  float size = 0;
  if (int rc = popNumber(doc, &size)) return rc;
  if (fpOpStackCount(doc) == 0) return 0;
  FPObj* name = fpOpStackPop(doc);
  if (name->type != kObjName) return trvSetError(kErrTypeCheck, "Tf requires a name");
  const char* resourceName = name->v.name->text;
  FPObj* fontObject = fpPageGetFont(page, resourceName);
  if (!fontObject) return trvGetError();
  FPFont* font = fpFontLoad(doc, fontObject->v.dict);
  if (!font) return trvGetError();
  font->resourceName = resourceName;
  gs->font = font;
  gs->fontSize = size;
  fpTextRecomputeKeepPos(gs);
  return 0;
}

int fpfTextRender(FPDoc* doc) {
  GState* gs = textState(doc, "Tr");
  if (!gs) return trvGetError();
  if (fpOpStackCount(doc) == 0) return 0;
  FPObj* mode = fpOpStackPop(doc);
  if (mode->type != kObjInt) return trvSetError(kErrTypeCheck, "Tr requires an integer");
  gs->renderMode = static_cast<uint8_t>(mode->v.integer & 0xFF);
  return 0;
}

int fpfTextMove(FPDoc* doc) { return moveLine(doc, "Td", false); }
int fpfTextMoveLeading(FPDoc* doc) { return moveLine(doc, "TD", true); }

int fpfTextMatrix(FPDoc* doc) {
  GState* gs = textState(doc, "Tm");
  if (!gs) return trvGetError();
  float v[6];
  if (int rc = fpOpStackPopReals(doc, v, 6)) return rc;
  gs->textMatrix = {v[0], v[1], v[2], v[3], v[4], v[5]};
  gs->lineMatrix = gs->textMatrix;
  fpTextRecompute(gs);
  return 0;
}

int fpfNextLine(FPDoc* doc) { return nextLine(doc, "T*"); }

int fpfShowText(FPDoc* doc) { return showString(doc, "Tj"); }

int fpfShowTextArray(FPDoc* doc) {
  FPPage* page = nullptr;
  if (!textState(doc, "TJ", &page)) return trvGetError();
  if (fpOpStackCount(doc) == 0) return 0;
  FPObj* operand = fpOpStackPop(doc);
  if (operand->type != kObjArray) return trvSetError(kErrTypeCheck, "Tj requires a string");
  return fpTextShowArray(page, operand->v.array);
}

int fpfNextLineShow(FPDoc* doc) {
  if (int rc = nextLine(doc, "'")) return rc;
  return showString(doc, "'");
}

int fpfNextLineShowSpaced(FPDoc* doc) {
  FPPage* page = nullptr;
  if (!textState(doc, "\"", &page)) return trvGetError();
  FPObj* operand = fpOpStackPop(doc);
  if (!operand) return trvGetError();
  if (operand->type != kObjString) return trvSetError(kErrTypeCheck, "String required for \"");
  const FPSTRING* string = operand->v.string;
  if (int rc = fpfCharSpacing(doc)) return rc;
  if (int rc = fpfWordSpacing(doc)) return rc;
  if (int rc = nextLine(doc, "\"")) return rc;
  return fpTextShow(string, page, 0);
}

// Type 3 glyph widths and boxes: the font's Widths and FontBBox serve instead.
int fpfGlyphWidth(FPDoc* doc) { return fpOpStackPopN(doc, 2); }
int fpfGlyphWidthBox(FPDoc* doc) { return fpOpStackPopN(doc, 6); }
