#pragma once
// Galleys: text frames through which stories run. A galley owns a run of
// consecutive story lines (its first line and every following line naming
// it); lines it no longer needs wait on its spare list. Every page keeps
// its galleys in a list of its own, newest first.
#include "edit/layout/tline.h"

struct FPColour;
struct FPFont;
struct VisNodePair;

// A galley over the lines from `first` with the rectangle (page space),
// pushed onto the page's list and set up. 0 or error 4.
int fpGalleyCreate(TLine* first, const FPRect* rect);
// Gives the lines from the galley's first line on to the galley, sets its
// box, restores overset text saved invisible, derives its box from the
// lines and the paragraphs' geometry, and finds its anchor. 0 or an error.
int fpGalleySetUp(TextGalley* galley, const FPRect* rect);
// A new empty frame (page-space rectangle) with its paragraph end in
// `font` at `size` and filler lines every 1.2 x size that fit; its first
// line, or null (error 4, or 24 for a missing page, rectangle or font).
TLine* fpTLNewTextFrame(FPPage* page, const FPRect* rect, FPFont* font, float size, TRVPage* layoutPage);

// Overset text saved as invisible text (the galley's final run of lines
// all in render mode 3, after a line that draws) is hidden again, drawn in
// mode 0 once shown. A galley none of whose lines draws is hidden text as
// the file has it (a scan's recognised text), not overset, and stays so.
void fpGalleyRestoreOverset(TextGalley* galley);

// The node the galley's characters follow in the display list: a node
// that is not text between them, else the node right before the first
// (text of another galley too), else (the first heads the page's list) a
// new marked-content point "Galley" before it. Null with error 4.
VisObj* fpGalleyEnsureAnchor(FPPage* page, VisObj* first, VisObj* last);

TLine* fpTLGalleyFirstLine(const TextGalley* galley);
TLine* fpGalleyLastLine(const TextGalley* galley);
TLine* fpGalleyLastTextLine(const TextGalley* galley);
VisObj* fpGalleyLastChar(const TextGalley* galley);
int fpGalleyIsEmpty(const TextGalley* galley);
int32_t fpGalleyCountChars(const TextGalley* galley);
int fpGalleyIsOverset(const TextGalley* galley);
TextGalley* fpTLLineGetGalley(const TLine* line);

// The galley's box (page space) and its box in the page's upright space.
void fpGalleyGetBox(const TextGalley* galley, FPRect* out);
int fpGalleyGetUprightBox(const TextGalley* galley, FPRect* out);
// The bounding box of the galley's quad turned by minus its angle.
void fpGalleyGetUnrotatedBox(FPRect* out, const TextGalley* galley);
// The width of the galley's quad measured along its own angle.
float fpGalleyGetWidth(const TextGalley* galley);
// Box and quad from the lines; an invisible line marks the galley overset.
void fpGalleyUpdateBox(TextGalley* galley);

// Adds a line at the end of the galley's run (a spare when there is one).
int fpGalleyAddLine(TextGalley* galley);
// Takes lines first..last out of the story onto their galley's spares.
void fpGalleyMakeSpares(TLine* first, TLine* last);
// Parks the line (the lines after it when it is the galley's first) up to
// the galley's last line; how many of them had characters.
int32_t fpGalleyReleaseLines(TLine* line);

// Calls `visit` for every character of the galley's lines; a non-zero
// result stops the walk with the error status's code.
int fpGalleyForEachChar(TextGalley* galley, int (*visit)(VisObj* node, void* user), void* user);
// Content lock on (fpGalleyLock) or off on every character; every
// character shown. 0 or the error status's code.
int fpGalleyLock(TextGalley* galley);
int fpGalleyUnlock(TextGalley* galley);
int fpGalleyShowChars(TextGalley* galley);
// New arrays (freed by the caller) of the galley's characters in line
// order, and of (character, node before it) pairs where the first
// character goes back after `before` and each later one after the
// previous character. Null with count 0 when the galley has none; null
// with error 4 when the array cannot be had.
VisObj** fpTLGalleyGetVisArray(const TextGalley* galley, int32_t* count);
VisNodePair* fpTLGalleyGetDeleteDataArray(const TextGalley* galley, int32_t* count, VisObj* before);
// What the page model asks of a galley node (registered at the engine's
// start): its first character; its characters coloured, the colour put
// into their fill (`fill`) or their stroke, their mode set unless 255.
VisObj* fpTLGalleyFirstChar(const VisObj* galleyNode);
int fpTLGalleySetCharColours(VisObj* galleyNode, const FPColour* colour, int mode, int fill);
// Both line widths of every character of the galley set (fpVisSetLineWidth).
int fpTLGalleySetCharLineWidths(FPPage* page, VisObj* galleyNode, float width, float secondWidth);
// The page leaves editing: each of its galleys' lines are cut from the
// lines of other galleys of their story (fpTLDetachGalleyLines), the
// story committed (fpTLStoryCommit) and its lines emptied
// (fpTLStoryFreeBuffers). Always 0.
int fpTLPageEndGalleys(FPPage* page);

// 1 when the line's baseline lies below the galley's bottom.
int fpTLLineIsBelowGalley(TLine* line);
// The galley's upright box with room for text: a galley that grows
// reaches down to the top of the nearest galley below it across its
// width, else to the foot of its page's crop box; its lines below that are
// handed on to the story's next galley, or overset. A galley the user
// linked on to another (runsOn) keeps its foot. 0 as fpGalleyGetUprightBox.
int fpGalleyGetRoomBox(const TextGalley* galley, FPRect* out);
// A galley that grows takes in its lines that now reach below its foot,
// as far as it may grow (fpGalleyGetRoomBox); others are left as they are.
void fpTLGalleyGrowToLines(TextGalley* galley);
// Hides the lines below their galleys and marks those galleys overset.
void fpTLStoryMarkOverset(TLine* first);

// Splits the galley after each paragraph end that has a following line of
// it. 0 or error 4.
int fpGalleySplitAtParas(TextGalley* galley);
// fpGalleySplitAtParas for every galley of the story. 0 or error 4.
int fpTLStorySplitGalleys(TLine* line);
// Splits the galley after each paragraph end below which a form field's
// box, a filled path or text that no galley holds starts above the
// galley's next shown line, across the galley's width, the text after
// each split a story of its own: the galley above then grows only down to
// that box (fpGalleyGetRoomBox), and what it cannot hold is hidden as
// overset rather than handed on past the box. Made as the galley is made:
// no undo record. 0 or an error.
int fpGalleySplitAtBoxes(TextGalley* galley);
// Joins the next galley into the galley whose last line is `line`. 0 or an error.
int fpGalleyJoinNext(TLine* line);
// Extra space after each paragraph of the galley whose next line is in
// the galley becomes empty paragraphs (fpTLParaGapToLines). 0 or an error.
int fpGalleyGapsToParas(TextGalley* galley);

// 1 when each line of `next` lies lower than the one before, starting
// from `from` (the last line of the galley before it).
int fpGalleysStackVertically(const TLine* from, const TextGalley* next);
// Joins each galley of the story with the next one when that one's lines
// stack below it. 0.
int fpTLStoryJoinGalleys(TLine* line);

// Resizes the galley to the rectangle (page space): lines follow its top
// and edges, then the fit is checked. A story snapshot and the old box are
// recorded for undo. 0 or an error.
int fpGalleyResize(TextGalley* galley, const FPRect* rect);
// Hands the text of lines below the galley's bottom on to the next galley
// and parks the emptied lines; when all fit, marks the line after the run
// changed so that re-flow pulls text back. 0 or an error.
int fpGalleyCheckFit(TextGalley* galley);
// Moves the text from the line through the galley's last line to the start
// of the next galley's text. 0 or an error of the cut or insert.
int fpGalleyHandOnLines(TLine* line);
void fpGalleySetStandAlone(TextGalley* galley, int32_t value);
// Gives the line and the following lines of its galley the galley's
// upright edges as limits.
void fpGalleyResetLimits(TLine* line);

// Moves the galley's hidden (overset) lines into the next galley. 0 or an
// error of the cut or insert.
int fpGalleyFlowOverset(TextGalley* galley);
// Flows every overset galley of the story that has a following line, after
// a snapshot of the story; how many in `*count`. 0 or an error.
int fpTLStoryFlowOverset(TLine* line, int32_t* count);

// Takes the galley's lines out of their story (links recorded for undo);
// the story's first line afterwards.
TLine* fpGalleyUnlinkFromStory(TextGalley* galley);
// Appends the galley's lines to the end of the story of `line`: a link the
// user makes, so the story's galley before it keeps its size (runsOn).
int fpTLStoryAppendGalley(TLine* line, TextGalley* galley);
// Links the galley of the text line at the page point (page space) into
// the story of `line`: a galley of that story is taken out of it (the
// story's first line afterwards), another galley leaves its own story and
// is appended (`line`). Without a story, the line at the point. Null when
// no line is there or on error.
TLine* fpTLStoryLinkGalleyAt(TLine* line, FPPage* page, float x, float y);
// Unlinks every galley of the story: each run becomes a story of its own.
void fpTLStoryUnlinkGalleys(TLine* line);
// Takes the galley's characters out of the page's list (recorded for undo)
// and its lines out of their story. 0 or an error.
int fpGalleyDelete(TextGalley* galley);

// A copy of the galley with copies of its lines and characters, from
// `chain`; with a page it joins the page's galley list. Null with error 3
// "Cannot copy empty galley", 24 for a missing chain, or 4.
TextGalley* fpTLGalleyCopy(FPPage* page, TRVChain* chain, const TextGalley* galley);

// Applies the matrix to the galley's characters (line widths scaled by
// `widthScale`), its quad and box, and its lines. 0 or the first error.
int fpTLGalleyTransform(FPPage* page, TextGalley* galley, const FPMatrix* matrix, float widthScale);
// Turns each galley of the story upright (by minus its quad's angle, kept
// in the galley) for justification, and back.
int fpTLGalleysUpright(TLine* first);
int fpTLGalleysBack(TLine* first);

// The galleys of the story of `line` on the page of that index, each once
// per run of its lines in story order: a new array (freed by the caller),
// null with count 0 when none (error 4 when it cannot be had).
TextGalley** fpTLGetGalleys(TLine* line, int32_t pageIndex, int32_t* count);
// 1 when some line of the story of `line` belongs to the galley.
int fpTLStoryHasGalley(TLine* line, const TextGalley* galley);
// 1 when the page point lies in the box of an unlocked galley of the story
// on that page.
int fpTLStoryHitTest(TLine* line, FPPage* page, float x, float y);

// Galleys of a page. Its list runs newest first: the last galley is the
// oldest; the one before a galley is null for the list's head.
TextGalley* fpPageGetLastGalley(const FPPage* page);
TextGalley* fpPageGetPrevGalley(const TextGalley* galley, const FPPage* page);
// The galley of the page one of whose lines holds the node; null when none.
TextGalley* fpPageFindGalleyOfNode(const FPPage* page, const VisObj* node);
// 1 when the galley's first character is in its page's display list.
int fpGalleyIsOnPage(const TextGalley* galley);
// The text line at the page point among the page's galleys on the page
// that are neither hidden nor locked; null when none.
TLine* fpPageFindTextLineAtPoint(FPPage* page, float x, float y);
// A galley on the page whose first line has neither a previous nor a next
// line stands alone (1), any other not (0).
void fpPageMarkStandAloneLines(FPPage* page);
// fpPageMarkStandAloneLines for every page the story of `line` lies on.
void fpTLStoryMarkStandAlone(TLine* line);
