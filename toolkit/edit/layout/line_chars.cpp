/*
 * Tells what the characters of a line are and what text they read as. Each node stands for one
 * character: a control character is known by its font, a soft space by its code, and the rest are
 * turned into Unicode through their font. fpTLGetCharCodeAtPos is the common reading that the
 * hyphen, blank and text functions build on. Some functions refuse an index at or beyond count,
 * while others clamp it to the last character, so a caret at the line's end can be passed to
 * those.
 */
#include <cstdlib>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "doc/content/vis_changes.h"
#include "doc/content/vis_props.h"
#include "doc/page/page_record.h"
#include "edit/layout/lines.h"
#include "fonts/encoding/font_unicode.h"
#include "fonts/font/font_record.h"

// The font decides, not the code: a code of 10 in an ordinary font is an ordinary character.
int fpTLIsControlChar(const VisObj* node) {
  const FPFont* font = fpVisText(node)->font;
  return font && (font->kind & kFontControl) ? 1 : 0;
}

// Such characters exist for layout only, so callers use this to avoid marking a form as modified
// on their account.
int fpTLWritesNothing(const VisObj* node) {
  const FPCharString* glyphs = fpVisText(node)->glyphs;
  const bool soft = glyphs && glyphs->count > 0 && glyphs->entries[0].code == static_cast<uint32_t>(kTLSoftSpace);
  return fpTLIsControlChar(node) || soft ? 1 : 0;
}

// An ordinary character gives -1, which equals no control code, so callers can compare the result
// without testing the kind first.
int fpTLControlCode(const VisObj* node) {
  if (!fpTLIsControlChar(node)) return -1;
  const FPCharString* glyphs = fpVisText(node)->glyphs;
  return glyphs && glyphs->count > 0 ? static_cast<int>(glyphs->entries[0].code & 0xFFFF) : -1;
}

int32_t fpTLGetCharCount(const TLine* line) { return line ? line->count : 0; }

// Index = count gives the last character; a caller that must tell the two apart, as the document
// caret does, has to remember it separately.
VisObj* fpTLGetTextAtPos(TLine* line, int32_t index) {
  if (!line || line->count == 0 || index < 0) {
    trvSetError(kErrOutOfRange, "fpTLGetTextAtPos");
    return nullptr;
  }
  return line->nodes[index >= line->count ? line->count - 1 : index];
}

namespace {

int codeOf(const VisObj* node) {
  const FPCharString* glyphs = fpVisText(node)->glyphs;
  return glyphs && glyphs->count > 0 ? static_cast<int>(glyphs->entries[0].code) : 0;
}

// The node at a clamped index, or null for a null or empty line or a
// negative index.
VisObj* clampedNode(TLine* line, int32_t index) {
  // No error is set here, unlike in fpTLGetTextAtPos: the tests built on it just answer 0.
  if (!line || line->count == 0 || index < 0) return nullptr;
  return line->nodes[index >= line->count ? line->count - 1 : index];
}

int lastControl(const TLine* line) { return line && line->count > 0 ? fpTLControlCode(line->nodes[line->count - 1]) : -1; }

}  // namespace

// Control characters are answered first, as their codes are not looked up in a font. A code
// without a Unicode value reads as a soft space, not as 0, so that it can't end a string made by
// fpTLGetStr early.
int fpTLGetCharCodeAtPos(TLine* line, int32_t index) {
  if (!line || index < 0 || index >= line->count) return 0;
  VisObj* node = line->nodes[index];
  const int code = codeOf(node);
  if (fpTLIsControlChar(node)) return code & 0xFFFF;
  if ((code & 0xFFFF) == kTLSoftSpace) return kTLSoftSpace;
  const int unicode = fpFontCodeToUnicode(fpVisText(node)->font, code);
  return unicode == 0 ? kTLSoftSpace : unicode & 0xFFFF;
}

int fpTLIsSoftHyphen(VisObj* node) { return node && fpVisGetIntProperty(node, "SoftHyphen") == 1 ? 1 : 0; }

int fpTLIsSoftHyphenAt(TLine* line, int32_t index) { return fpTLIsSoftHyphen(clampedNode(line, index)); }

// A paragraph mark (kTLParaMark) is no break here or in fpTLLineEndsWithBreak;
// fpTLLineEndsParaMark is the test that accepts it.
int fpTLIsBreakAt(TLine* line, int32_t index) {
  VisObj* node = clampedNode(line, index);
  const int code = node ? fpTLControlCode(node) : -1;
  return code == kTLParaEnd || code == kTLForcedBreak;
}

int fpTLIsParaEndAt(TLine* line, int32_t index) {
  VisObj* node = clampedNode(line, index);
  return node && fpTLControlCode(node) == kTLParaEnd;
}

int fpTLLineEndsWithBreak(const TLine* line) {
  const int code = lastControl(line);
  return code == kTLParaEnd || code == kTLForcedBreak;
}
int fpTLLineEndsWithForcedBreak(const TLine* line) { return lastControl(line) == kTLForcedBreak; }
int fpTLLineEndsPara(const TLine* line) { return lastControl(line) == kTLParaEnd; }
int fpTLLineEndsParaMark(const TLine* line) {
  const int code = lastControl(line);
  return code == kTLParaEnd || code == kTLParaMark;
}

// Spaces after the hyphen are passed over, so "co- " counts. A paragraph end is not passed over,
// and the first character never counts, so a line holding just "-" gives 0.
int fpTLLineEndsWithHyphen(TLine* line) {
  if (!line || line->count < 2) return 0;
  int32_t i = line->count - 1;
  while (i > 1 && (fpTLGetCharCodeAtPos(line, i) == 32 || fpTLGetCharCodeAtPos(line, i) == kTLSoftSpace)) --i;
  const int u = fpTLGetCharCodeAtPos(line, i);
  return u == '-' || u == 0xAD;
}

// 0 means either that the first character is the last visible one or that there is none, so
// callers must tell these apart themselves.
int32_t fpTLLastVisibleIndex(TLine* line) {
  for (int32_t i = line ? line->count - 1 : 0; i > 0; --i) {
    const int u = fpTLGetCharCodeAtPos(line, i);
    if (!fpTLIsControlChar(line->nodes[i]) && u != 32 && u != kTLSoftSpace) return i;
  }
  return 0;
}

// The end is exclusive and both bounds are clamped: on a line of 5, -2 to 9 gives all five. One
// unit is written per character, so positions in the text match those on the line. The caller owns
// the result.
char16_t* fpTLGetStr(TLine* line, int32_t start, int32_t end) {
  if (!line) return nullptr;
  if (start < 0) start = 0;
  if (end > line->count) end = line->count;
  if (start > end) {
    trvSetError(kErrOutOfRange, "fpTLGetStr");
    return nullptr;
  }
  auto* text = static_cast<char16_t*>(trvMalloc(sizeof(char16_t) * static_cast<std::size_t>(end - start + 1), "fpTLGetStr"));
  if (!text) return nullptr;
  for (int32_t i = start; i < end; ++i) text[i - start] = static_cast<char16_t>(fpTLGetCharCodeAtPos(line, i));
  text[end - start] = 0;
  return text;
}

char16_t* fpTLLineGetText(TLine* line) { return line ? fpTLGetStr(line, 0, line->count) : nullptr; }

// Goes left to right, so in a run of spaces each takes the colours of the word before the run. A
// space at index 0 has nothing before it and keeps its own.
void fpTLCopyColoursToSpaces(TLine* line) {
  for (int32_t i = 1; line && i < line->count; ++i) {
    if (fpTLGetCharCodeAtPos(line, i) != 32) continue;
    VisText* text = fpVisText(line->nodes[i]);
    const VisText* before = fpVisText(line->nodes[i - 1]);
    text->fill = before->fill;
    text->stroke = before->stroke;
  }
}

// Returns the whole string, as one glyph may stand for several characters. The caller frees it.
char16_t* fpTLGetCharUnicodeString(TLine* line, int32_t index) {
  if (!line || index < 0 || index >= line->count) return nullptr;
  VisObj* node = line->nodes[index];
  return fpFontCodeToUnicodeString(fpVisText(node)->font, codeOf(node));
}

void fpTLMarkCharChanged(TLine* line, int32_t index) {
  if (!line || index < 0 || index >= line->count || fpTLIsControlChar(line->nodes[index])) return;
  fpVisMarkChanged(line->page->doc, line->nodes[index]);
}

namespace {

bool holdsHyphen(const char16_t* text) {
  for (; text && *text; ++text)
    if (*text == u'-' || *text == 0xAD) return true;
  return false;
}

}  // namespace

// Searches from the end and marks the nearest character whose text holds a hyphen;
// fpTLDeleteSoftHyphens later finds it by this property. A line without one is left alone and
// gives 0.
int fpTLMarkSoftHyphen(TLine* line) {
  for (int32_t i = line ? line->count - 1 : -1; i >= 0; --i) {
    char16_t* text = fpTLGetCharUnicodeString(line, i);
    const bool hyphen = holdsHyphen(text);
    std::free(text);
    if (hyphen) return fpVisSetIntProperty(line->page->doc, line->nodes[i], "SoftHyphen", 1);
  }
  return 0;
}
