// Choosing how a text node is drawn: its program, its pipeline, and the
// marks that replace its glyphs.
#include "core/base/error_status.h"
#include "core/objects/dict_find.h"
#include "doc/content/text_node.h"
#include "fonts/edit/best_guess_font.h"
#include "fonts/font/font_raw.h"
#include "fonts/raster/unifont.h"
#include "render/ops/render_clip.h"
#include "render/text/render_text.h"
#include "render/text/text_draw.h"

namespace {

bool drawsFromOutlines(const RawFont* program) {
  return !program || program->kind == kRawFontType3 || program->kind == kRawFontUniFont;
}

// A simple font whose program could not be read draws, like one never
// embedded, with the installed font that best fits its name and descriptor;
// null when none fits.
RawFont* installedProgram(FPDoc* doc, FPFont* font) {
  if (font->kind & (kFontCIDKeyed | kFontType3)) return nullptr;
  FPName* baseFont = fpDictFindName(font->dict, "BaseFont");
  RawFont* program = baseFont ? loadMatchedInstalledFont(doc, font, baseFont->text) : nullptr;
  if (!program || !fpFontGetFace(doc, font)) return nullptr;
  return program;
}

}  // namespace

RawFont* renderTextProgram(RendStruct* context, FPFont* font) {
  if (RawFont* program = fpFontLoadRawFont(font, context->fontsFolder)) return program;
  if (font->rawFont) return font->rawFont;
  trvClearError();
  if (RawFont* installed = installedProgram(context->page->doc, font)) return installed;
  trvClearError();
  RawFont* fallback = fpFontOpenUniFont(context->page->doc);
  trvClearError();
  return fallback;
}

int renderTextNode(RendStruct* context, VisObj* node, const RenderOps* operations, int control) {
  VisText* text = fpVisText(node);
  FPFont* font = text->font;
  if (!font || !text->glyphs || (text->renderMode & kTextModeMask) == kTextModeInvisible) return 0;
  if (!renderRunVisible(context, &node->quad)) return 0;
  const bool type3 = (font->kind & kFontType3) != 0;
  if (renderTextGreek(context, node, type3)) return 0;
  RawFont* program = renderTextProgram(context, font);
  const FPCharString* chars = text->glyphs;
  if (control || drawsFromOutlines(program) || !fpFontGetFace(context->page->doc, font) ||
      renderTextDevicePixels(context, node) > kTextMaxCachedPixels) {
    trvClearError();
    return renderTextOutlines(context, node, &node->quad, font, program, chars);
  }
  if (!operations->text) return 0;
  return operations->text(context, node, &node->quad, font, program, chars);
}
