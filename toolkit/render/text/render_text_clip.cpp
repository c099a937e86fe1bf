// Text used as a clip: the outlines of the glyphs of a clip run gathered in
// page space into one path, which then clips what follows.
#include <cstring>

#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/geometry/rect.h"
#include "doc/content/text_glyph_path.h"
#include "doc/content/text_node.h"
#include "core/geometry/quad.h"
#include "doc/content/vis_flags.h"
#include "render/glyph/glyph_cache.h"
#include "render/ops/render_clip.h"
#include "render/ops/render_path_op.h"
#include "render/ops/render_walk.h"
#include "render/paint/type3_glyph.h"
#include "render/text/render_text.h"
#include "render/text/text_clip.h"
#include "render/text/text_draw.h"

namespace {

constexpr std::size_t kTextClipChainBlock = 16 * 1024;

// The matrix's own translation is not used; `start` takes its place, so one matrix serves all the
// glyphs of a node.
FPPoint mapped(const FPMatrix* m, FPPoint p, FPPoint start) {
  return {m->a * p.x + m->c * p.y + start.x, m->b * p.x + m->d * p.y + start.y};
}

int append(TextClipPath* clip, uint8_t kind, const FPPoint* points, int count) {
  auto* op = static_cast<PathOp*>(trvChainAllocr(clip->chain, pathOpSize(static_cast<uint32_t>(2 * count))));
  if (!op) return trvGetError();
  op->header = pathOpHeader(kind, static_cast<uint32_t>(2 * count));
  op->next = nullptr;
  for (int i = 0; i < count; ++i) {
    op->values[2 * i] = points[i].x;
    op->values[2 * i + 1] = points[i].y;
    // The box begins at the first point instead of at zero, or it would take in the page origin as
    // well.
    if (!clip->any) clip->box = {points[i].y, points[i].x, points[i].y, points[i].x};
    fpRectAddPoint(&points[i], &clip->box);
    clip->any = true;
  }
  if (clip->last)
    clip->last->next = op;
  else
    clip->first = op;
  clip->last = op;
  return 0;
}

// The points of a segment's values: successive deltas from the pen for the
// fonts' own outlines, whole points otherwise; a rectangle gives its corners.
int pointsOf(const PathOp* op, bool relative, FPPoint* pen, FPPoint* out) {
  // `pen` carries over from one segment to the next. Relative values add up point by point: from
  // (10,0) the values 5 5 2 -1 give (15,5) and then (17,4). A close or a rectangle leaves the pen
  // where it was.
  const uint8_t kind = pathOpKind(op);
  const uint32_t values = pathOpCount(op);
  if (kind == kPathClose) return 0;
  if (kind == kPathRect && values >= 4) {
    // Two opposite corners are stored: (1,2) and (5,8) give (1,2), (5,2), (5,8), (1,8). These four
    // points are the most a caller's array must hold.
    const FPPoint a = {op->values[0], op->values[1]}, b = {op->values[2], op->values[3]};
    out[0] = a, out[1] = {b.x, a.y}, out[2] = b, out[3] = {a.x, b.y};
    return 4;
  }
  const int count = static_cast<int>(values / 2);
  for (int i = 0; i < count && i < 3; ++i) {
    const FPPoint p = {op->values[2 * i], op->values[2 * i + 1]};
    *pen = relative ? FPPoint{pen->x + p.x, pen->y + p.y} : p;
    out[i] = *pen;
  }
  return count < 3 ? count : 3;
}

// The segment kind the gathered copy of `kind` takes: curves keep theirs,
// rectangles become a closed run of lines.
int appendSegment(TextClipPath* clip, const PathOp* op, const FPPoint* points, int count) {
  const uint8_t kind = pathOpKind(op);
  if (kind == kPathClose) return append(clip, kPathClose, nullptr, 0);
  // Two corners can describe only an upright rectangle, and the matrix may have turned or skewed
  // this one, so its four mapped corners are written out as lines.
  if (kind == kPathRect) {
    if (int rc = append(clip, kPathMoveTo, points, 1)) return rc;
    for (int i = 1; i < 4; ++i)
      if (int rc = append(clip, kPathLineTo, points + i, 1)) return rc;
    return append(clip, kPathClose, nullptr, 0);
  }
  return append(clip, kind, points, count);
}

}  // namespace

int fpFontPathArrayConvertToAbsolute(TextClipPath* clip, const PathOp* elements, bool relative,
                                     const FPMatrix* matrix, FPPoint start) {
  // The pen stays in the outline's own units. Points are mapped only after the deltas are summed,
  // as mapping a delta with `start` would add the glyph's position again at each point.
  FPPoint pen = {0, 0};
  for (const PathOp* op = elements; op; op = op->next) {
    FPPoint points[4];
    const int count = pointsOf(op, relative, &pen, points);
    for (int i = 0; i < count; ++i) points[i] = mapped(matrix, points[i], start);
    if (int rc = appendSegment(clip, op, points, count)) return rc;
  }
  return 0;
}

// The nodes are painted and gathered in one pass, and the clip is applied only after the last of
// them, so the run's own painting is not cut by it. An error ends the loop and no clip is applied.
// The gathered segments live in the clip's chain, which is therefore freed after the clip has been
// applied.
int renderTextClipRun(VisObj* first, VisObj* last, RendStruct* context, const RenderOps* operations) {
  TextClipPath clip = {};
  clip.chain = trvChainCreate(kTextClipChainBlock);
  if (!clip.chain) return trvGetError();
  int rc = 0;
  // `last` belongs to the run; the walk stops after it even when more nodes follow.
  for (VisObj* node = first; node && rc == 0; node = node == last ? nullptr : node->next) {
    if (node->kind != kVisText || renderPassesOver(context, node) || fpVisIsHidden(node)) continue;
    context->currentNode = node;
    // A mode can both paint and clip, so the two tests are independent; a node that only clips
    // goes straight to gathering.
    if (renderTextModeFills(node) || renderTextModeStrokes(node)) rc = renderTextNode(context, node, operations, 0);
    if (rc == 0 && renderTextModeClips(node)) rc = renderTextClipGather(context, node, &clip);
  }
  context->glyphOriginX = context->glyphOriginY = 0;
  if (rc == 0) rc = renderTextClipApply(context, &clip);
  trvChainFree(clip.chain);
  return rc;
}

namespace {

bool gathered(const FPCharEntry& entry) {
  return entry.code != kDeletedCharCode && !fpTextBBoxIsUnset(&entry) && !renderCharUnplaced(&entry);
}

// The paths of each character's glyph procedure, drawn at its start.
int gatherType3(RendStruct* context, VisObj* node, TextClipPath* clip) {
  FPFont* font = fpVisText(node)->font;
  const FPCharString* chars = fpVisText(node)->glyphs;
  const FPMatrix identity = {1, 0, 0, 1, 0, 0};
  TRVChain* chain = trvChainCreate(kTextClipChainBlock);
  if (!chain) return trvGetError();
  int rc = 0;
  for (int32_t i = 0; i < chars->count && rc == 0; ++i) {
    if (!gathered(chars->entries[i])) continue;
    // The identity matrix and a zero start leave the points as they are, since the parsed paths
    // already stand at the character's place. Only path nodes add to the clip, and a null result
    // adds nothing.
    for (VisObj* n = type3ParseGlyph(context, node, font, &chars->entries[i], chain, false); n && rc == 0; n = n->next)
      if (n->kind == kVisPath) rc = fpFontPathArrayConvertToAbsolute(clip, fpVisPath(n)->segments, false, &identity, {0, 0});
  }
  trvChainFree(chain);
  return rc;
}

// One outline object is reused for the whole node: it is reset before each glyph is built, after
// the previous path has been copied into the clip. The copy lies in the clip's own chain, so the
// outline's chain can be freed at the end.
int gatherOutlines(RendStruct* context, VisObj* node, RawFont* program, TextClipPath* clip) {
  const VisText* text = fpVisText(node);
  FPMatrix matrix;
  glyphCacheMatrix(text->font, program, &text->textMatrix, &matrix);
  GlyphOutline outline = {};
  outline.page = context->page;
  outline.owner = context;
  outline.chain = trvChainCreate(kTextClipChainBlock);
  if (!outline.chain) return trvGetError();
  const bool relative = program->kind != kRawFontUniFont;
  int rc = 0;
  for (int32_t i = 0; i < text->glyphs->count && rc == 0; ++i) {
    const FPCharEntry& entry = text->glyphs->entries[i];
    if (!gathered(entry)) continue;
    fpGlyphPathReset(&outline);
    VisObj* path = fpGlyphPathBuild(context->page->doc, node, program, &outline, entry.code, text->font->encodingKind);
    // A glyph that cannot be built is left out and the text goes on, so its error must not linger.
    // Errors from the copying below are set later and do end the loop.
    trvClearError();
    if (path) rc = fpFontPathArrayConvertToAbsolute(clip, fpVisPath(path)->segments, relative, &matrix, {entry.x0, entry.y0});
  }
  fpGlyphPathReset(&outline);
  trvChainFree(outline.chain);
  return rc;
}

}  // namespace

// A node without a font, glyphs or a program succeeds and adds nothing. If the whole run is like
// that, `any` stays false and the clip becomes empty.
int renderTextClipGather(RendStruct* context, VisObj* node, TextClipPath* clip) {
  FPFont* font = fpVisText(node)->font;
  if (!font || !fpVisText(node)->glyphs) return 0;
  RawFont* program = renderTextProgram(context, font);
  if (!program) return 0;
  return program->kind == kRawFontType3 ? gatherType3(context, node, clip) : gatherOutlines(context, node, program, clip);
}

int renderTextClipApply(RendStruct* context, TextClipPath* clip) {
  // With no outline there is no path to clip with, and skipping the step would leave what follows
  // unclipped; the clip is made empty instead.
  if (!clip->any) {
    renderClipMakeEmpty(context);
    context->clipMap1InSync = 0;
    return 0;
  }
  // A path node built on the stack carries the gathered outlines through the ordinary path
  // operation. It borrows the segments from the clip's chain, so the chain must outlive this call.
  VisPath path = {};
  path.obj.kind = kVisPath;
  path.obj.extGDepth = -1;
  path.obj.bbox = clip->box;
  fpQuadFromRect(&path.obj.quad, &clip->box);
  path.paintCode = kPaintClip;
  path.segments = clip->first;
  return renderPathOp(context, nullptr, nullptr, &path.obj, 0);
}
