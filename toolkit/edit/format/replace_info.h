#pragma once
// The replacement of a found text: what takes the place of a match (a
// text, or only a format) and the selections replaced so far. Find and
// replace fills it; formatting applies it.
#include <cstdint>

#include "doc/colour/colour_record.h"
#include "edit/layout/text_select.h"

struct FPFont;
struct FPPage;
struct FPReplaceInfo;

// Asked for the replacement of a match when the record has no text: sets
// the record's text, or answers non-zero (the toolkit error says why).
typedef int (*FPReplaceTextProvider)(TLSelect* match, void* userData);
// What a replacement tells its caller, with the match (kind 1: the font
// lacks characters of the replacement; 0 skips it, anything else stops with
// that error; kind 2: the replaced text now lies over other text of its
// page, and the run stops whatever the answer).
constexpr int kReplaceNoticeMissingChars = 1;
constexpr int kReplaceNoticeCollides = 2;
typedef int (*FPReplaceNotice)(int kind, TLSelect* match, void* userData);
typedef void (*FPReplaceDone)(void* userData);
// Asked when the re-flowed story now has text its clipping path hides: 1
// deletes those clipping paths, 0 keeps them, anything else stops with
// that error (31: the user cancelled).
typedef int (*FPReplaceHiddenText)(TLSelect* match, void* userData);

struct FPReplaceInfo {
  char16_t* text;        // heap; null replaces the format only
  FPFont* font;          // null keeps the font
  char* fontName;        // heap; what `font` was found by
  float fontSize;        // 0 keeps the size
  FPColour* fill;        // heap; null keeps the colour
  FPColour* stroke;
  int32_t removeStroke;
  int32_t removeFill;
  int32_t keepCase;
  int32_t align;         // 'L', 'R', 'C', 'F' or 0
  int32_t noRealign;     // 1: a one-line replacement keeps its start
  int32_t reflowMode;
  int32_t stopIfCollides;  // 1: a replacement that puts text over other text stops the run
  uint8_t applyCharSpace;
  uint8_t applyWordSpace;
  int32_t charSpace;     // thousandths of the text font size
  int32_t wordSpace;
  TLSelect** replaced;   // heap copies, owned by the record
  int32_t replacedCount;
  int32_t replacedCapacity;
  FPReplaceTextProvider textProvider;
  FPReplaceNotice notice;
  FPReplaceDone afterReplace;
  FPReplaceHiddenText hiddenByClip;  // null: hidden text is left hidden
  void* userData;
  const char* undoLabel;  // the replacement's undo group; null: "Replace Text"
};

// A zeroed record (caller frees with fpReplaceInfoFree); null with error 4.
FPReplaceInfo* fpReplaceInfoCreate();
// Frees the record, its texts, colours and replaced selections.
void fpReplaceInfoFree(FPReplaceInfo* info);
// Appends a copy of the selection to the replaced ones. 0 or error 4.
int fpReplaceInfoAddSelection(FPReplaceInfo* info, const TLSelect* selection);
// How many selections were replaced (0 without a record).
int32_t fpReplaceInfoCount(const FPReplaceInfo* info);
// The replaced selection at `index`, or null outside 0 to count - 1 and
// for one on a page whose editing state was let go.
TLSelect* fpReplaceInfoGetEntry(const FPReplaceInfo* info, int32_t index);
// Frees the replaced selections on `page` from index `from` on, the page's
// editing state being let go; their places stay counted, empty.
void fpReplaceInfoForgetPage(FPReplaceInfo* info, const FPPage* page, int32_t from);
// Forgets the replaced selections.
void fpReplaceInfoClear(FPReplaceInfo* info);

// The record's format on the selection: its size, its font, then its fill
// and stroke (removed, or set when given). The first error.
int fpTLSelectApplyFormat(FPReplaceInfo* info, TLSelect* selection);
// Puts the record's text (or, without one, its format) in place of the
// selected characters; the selection then covers the new characters. A
// one-line replacement keeps its line's alignment: the line's start moves
// by half (centred or unaligned) or all (right-aligned) of the width
// change, unless the record says no realignment or left alignment. The
// selection is added to the replaced ones.
int fpTLSelectReplaceText(TLSelect* selection, FPReplaceInfo* info);
