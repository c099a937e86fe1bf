// Text nodes: each glyph moved to its start point and shown from the
// node's font, made with the node's text matrix (size, horizontal scaling,
// rotation, skew and mirroring alike), or drawn from its outline where the
// font has no program the PostScript can use. Invisible text writes
// nothing; the clipping modes add their glyphs to the clip once the last
// node of their text object is written.
#include <cmath>
#include <cstdlib>

#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "doc/content/text_glyph_path.h"
#include "doc/content/text_node.h"
#include "fonts/font/font_raw.h"
#include "fonts/font/font_record.h"
#include "render/eps/eps_internal.h"
#include "render/glyph/glyph_cache.h"
#include "render/text/text_clip.h"
#include "render/text/text_draw.h"

namespace {

constexpr std::size_t kOutlineChainBlock = 16 * 1024;

bool written(const FPCharEntry& entry) {
  return entry.code != kDeletedCharCode && !fpTextBBoxIsUnset(&entry) && !renderCharUnplaced(&entry);
}

void appendMoveTo(std::string* out, const FPCharEntry& entry) {
  epsAppendNumber(out, entry.x0, 3);
  *out += ' ';
  epsAppendNumber(out, entry.y0, 3);
  *out += " moveto ";
}

// A glyph of a code-named program under the code its Encoding has for
// it; an accented one it lacks as its base at the glyph's point and its
// accent moved by the accent's offset scaled to the page.
void showInOwnEncoding(const FPCharEntry& entry, const char* ops, const EpsFont& font, const FPMatrix& matrix,
                       std::string* out) {
  const uint32_t code = entry.code & 0xFF;
  auto composite = font.composites.find(code);
  if (composite == font.composites.end()) {
    FPCharEntry shown = entry;
    shown.code = font.shownCodes[code];
    return epsShowGlyph(shown, ops, out);
  }
  const EpsComposite& parts = composite->second;
  FPCharEntry base = entry, accent = entry;
  base.code = parts.base;
  accent.code = parts.accent;
  accent.x0 += parts.accentX * font.fontMatrixA * matrix.a;
  accent.y0 += parts.accentY * font.fontMatrixD * matrix.d;
  epsShowGlyph(base, ops, out);
  epsShowGlyph(accent, ops, out);
}

}  // namespace

void epsWriteString(uint32_t code, std::string* text) {
  const uint8_t byte = static_cast<uint8_t>(code & 0xFF);
  *text += '(';
  switch (byte) {
    case '\t': *text += "\\t"; break;
    case '\n': *text += "\\n"; break;
    case '\f': *text += "\\f"; break;
    case '\r': *text += "\\r"; break;
    case '(':
    case ')':
    case '\\': *text += '\\', *text += static_cast<char>(byte); break;
    default:
      if (byte < 32 || byte > 126) {
        const char digits[] = {'\\', char('0' + (byte >> 6)), char('0' + ((byte >> 3) & 7)), char('0' + (byte & 7)), 0};
        *text += digits;
      } else {
        *text += static_cast<char>(byte);
      }
  }
  *text += ')';
}

void epsShowGlyph(const FPCharEntry& entry, const char* ops, std::string* out) {
  appendMoveTo(out, entry);
  epsWriteString(entry.code, out);
  *out += ops;
}

void epsWriteGlyph(const FPCharEntry& entry, const char* ops, const EpsFont& font, const FPMatrix& matrix,
                   std::string* out) {
  if (!written(entry)) return;
  if (!font.shownCodes.empty()) return showInOwnEncoding(entry, ops, font, matrix, out);
  if (font.glyphNames.empty()) return epsShowGlyph(entry, ops, out);
  auto named = font.glyphNames.find(entry.code);
  if (named == font.glyphNames.end()) return;
  appendMoveTo(out, entry);
  *out += named->second + " glyphshow\n";
}

namespace {

bool selectFont(EpsContext* eps, const VisText* text, const EpsFont& font) {
  const FPMatrix& m = text->textMatrix;
  if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) return false;
  std::string line = font.name + " findfont [";
  for (float v : {m.a, m.b, m.c, m.d}) {
    epsAppendNumber(&line, v, 6);
    line += ' ';
  }
  line += "0 0] makefont setfont\n";
  epsPut(eps, line);
  return true;
}

// Stroked glyphs are joined and mitred as the text's state says.
void setTextLineStyle(EpsContext* eps, const VisText* text) {
  epsWriteLineStyle(eps, {text->lineWidth, text->lineJoin, text->lineCap, text->miterLimit});
}

// The glyphs of the node with `ops` after each string; a font shown by
// glyph names shows each with glyphshow.
void showGlyphs(EpsContext* eps, const VisText* text, const char* ops, const EpsFont& font) {
  std::string out;
  for (int32_t i = 0; i < text->glyphs->count; ++i) {
    epsWriteGlyph(text->glyphs->entries[i], ops, font, text->textMatrix, &out);
    if (out.size() > 4096) epsPut(eps, out), out.clear();
  }
  epsPut(eps, out);
}

// Paint mode 0 fill, 1 stroke, 2 fill and stroke.
int paintShown(EpsContext* eps, const VisText* text, int paint, const EpsFont& font) {
  if (paint == 0) {
    if (int rc = epsUseColour(eps, &text->fill)) return rc;
    showGlyphs(eps, text, " show\n", font);
    return 0;
  }
  setTextLineStyle(eps, text);
  if (paint == 1) {
    if (int rc = epsUseColour(eps, &text->stroke)) return rc;
    showGlyphs(eps, text, " false charpath stroke\n", font);
    return 0;
  }
  if (int rc = epsUseColour(eps, &text->fill)) return rc;
  showGlyphs(eps, text, " false charpath\n", font);
  epsPut(eps, "gsave fill grestore\n");
  if (int rc = epsUseColour(eps, &text->stroke)) return rc;
  epsPut(eps, "stroke\n");
  return 0;
}

// The node's glyph outlines in page space, as one path node's segments.
class GlyphOutlines {
 public:
  GlyphOutlines() { clip_.chain = trvChainCreate(kOutlineChainBlock); }
  ~GlyphOutlines() { trvChainFree(clip_.chain); }
  GlyphOutlines(const GlyphOutlines&) = delete;
  GlyphOutlines& operator=(const GlyphOutlines&) = delete;

  int gather(EpsContext* eps, VisObj* node) {
    if (!clip_.chain) return trvGetError();
    VisText* text = fpVisText(node);
    RawFont* program = fpFontLoadRawFont(text->font, eps->fontsFolder);
    trvClearError();
    if (!program || program->kind == kRawFontType3) return 0;
    FPMatrix matrix;
    glyphCacheMatrix(text->font, program, &text->textMatrix, &matrix);
    GlyphOutline outline = {};
    outline.page = eps->page;
    outline.chain = trvChainCreate(kOutlineChainBlock);
    if (!outline.chain) return trvGetError();
    const bool relative = program->kind != kRawFontUniFont;
    int rc = 0;
    for (int32_t i = 0; i < text->glyphs->count && rc == 0; ++i) {
      const FPCharEntry& entry = text->glyphs->entries[i];
      if (!written(entry)) continue;
      fpGlyphPathReset(&outline);
      VisObj* path = fpGlyphPathBuild(eps->page->doc, node, program, &outline, static_cast<int>(entry.code),
                                      text->font->encodingKind);
      trvClearError();
      if (path)
        rc = fpFontPathArrayConvertToAbsolute(&clip_, fpVisPath(path)->segments, relative, &matrix, {entry.x0, entry.y0});
    }
    fpGlyphPathReset(&outline);
    trvChainFree(outline.chain);
    return rc;
  }

  // Writes the gathered outlines painted with `code` in the node's colours.
  int write(EpsContext* eps, const VisText* text, int code) {
    if (!clip_.first) return 0;
    VisPath path = {};
    path.obj.kind = kVisPath;
    path.paintCode = static_cast<int16_t>(code);
    path.segments = clip_.first;
    path.fill = text->fill;
    path.stroke = text->stroke;
    path.lineWidth = text->lineWidth;
    EpsGState* state = epsCurrentState(eps);
    path.flatness = state->flatness;
    path.lineJoin = text->lineJoin;
    path.lineCap = text->lineCap;
    path.miterLimit = text->miterLimit;
    return epsWritePath(eps, &path.obj);
  }

  bool any() const { return clip_.first != nullptr; }

 private:
  TextClipPath clip_ = {};
};

int paintOutlines(EpsContext* eps, VisObj* node, int paint) {
  GlyphOutlines outlines;
  if (int rc = outlines.gather(eps, node)) return rc;
  const int code = paint == 0 ? kPaintFill : paint == 1 ? kPaintStroke : kPaintFillStroke;
  return outlines.write(eps, fpVisText(node), code);
}

bool clips(const VisObj* node) { return node->kind == kVisText && (fpVisText(node)->renderMode & 0x0F) >= 4; }

bool sameRun(const VisObj* a, const VisObj* b) {
  return b && clips(b) && fpVisText(a)->clipRunId != kNoClipRun &&
         fpVisText(a)->clipRunId == fpVisText(b)->clipRunId;
}

// The clip of a text object's clipping glyphs, written after its last node.
int writeClipRun(EpsContext* eps, VisObj* last) {
  VisObj* first = last;
  while (sameRun(last, first->prev)) first = first->prev;
  GlyphOutlines outlines;
  epsPut(eps, "newpath\n");
  for (VisObj* node = first;; node = node->next) {
    VisText* text = fpVisText(node);
    EpsFont* font = nullptr;
    if (text->font && text->glyphs && epsPrepareFont(eps, text->font, &font) == 0 && font->usable) {
      if (font->outlines || !font->glyphNames.empty()) {
        if (int rc = outlines.gather(eps, node)) return rc;
      } else if (selectFont(eps, text, *font)) {
        showGlyphs(eps, text, " true charpath\n", *font);
      }
    }
    if (node == last) break;
  }
  if (outlines.any()) return outlines.write(eps, fpVisText(last), kPaintClip);
  epsPut(eps, "clip newpath\n");
  return 0;
}

}  // namespace

int epsWriteText(EpsContext* eps, VisObj* node) {
  VisText* text = fpVisText(node);
  const int mode = text->renderMode & 0x0F;
  if (mode == 3 || fpTextIsInvisible(node) || !text->font || !text->glyphs || text->glyphs->count <= 0) return 0;
  EpsFont* font = nullptr;
  if (int rc = epsPrepareFont(eps, text->font, &font)) return rc;
  if (!font->usable) return 0;
  const int paint = mode & 3;
  if (paint != 3) {
    // Glyphs shown by name are only filled that way; their other modes
    // are drawn from outlines.
    if (font->outlines || (paint != 0 && !font->glyphNames.empty())) {
      if (int rc = paintOutlines(eps, node, paint)) return rc;
    } else if (selectFont(eps, text, *font)) {
      if (int rc = paintShown(eps, text, paint, *font)) return rc;
    }
  }
  if (mode >= 4 && !sameRun(node, node->next)) return writeClipRun(eps, node);
  return epsFlushError(eps);
}
