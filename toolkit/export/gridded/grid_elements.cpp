// The elements of a gridded area: its text lines, their edges and visible
// lengths, and the character width and line height the grid is measured in.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/lines.h"
#include "analysis/words/word_rec.h"
#include "core/base/error_status.h"
#include "core/base/scoped_free.h"
#include "core/geometry/rect_overlap.h"
#include "export/emitter/emitter.h"
#include "export/gridded/gridded_internal.h"
#include "export/sinks/mem_nozzle.h"

namespace {

constexpr float kDefaultCharWidth = 6.0f;
constexpr float kDefaultLineHeight = 12.0f;
constexpr float kLevelTolerance = 0.0001f;
// Percent by which a page's width may differ from the kept one and still
// give way to it.
constexpr float kKeptWidthPercent = 20.0f;

// The width of the last gridded page, with its document.
struct GridState {
  const TRVDoc* doc = nullptr;
  float charWidth = 0;
};
GridState gState;

bool isSpaceOrSeparator(char16_t c) { return c == u' ' || c == kWordSeparator; }

// Leading and trailing spaces become hidden: they take no column.
void hideOuterSpaces(LayoutLine* line) {
  const int count = line->charCount;
  for (int i = 0; i < count && isSpaceOrSeparator(line->text[i]); ++i)
    if (line->text[i] == u' ') line->text[i] = kHiddenSpace;
  for (int i = count - 1; i >= 0 && isSpaceOrSeparator(line->text[i]); --i)
    if (line->text[i] == u' ') line->text[i] = kHiddenSpace;
}

int visibleCount(const LayoutLine* line) {
  int visible = 0;
  for (int i = 0; i < line->charCount && line->text[i]; ++i)
    if (line->text[i] != kHiddenSpace && line->text[i] != kWordSeparator) ++visible;
  return visible;
}

// Inside the area, or a line whose glyph boxes stick out of it (a font's
// tall ascent at the page's edge, a vertical font's advance) while its
// centre lies inside: its words are the area's all the same.
bool inArea(const FPRect& box, const FPRect& area) {
  if (fpRectWithin(&box, &area)) return true;
  const float x = (box.left + box.right) / 2, y = (box.top + box.bottom) / 2;
  return x >= area.left && x <= area.right && y >= area.bottom && y <= area.top;
}

void addElement(Grid* grid, LayoutLine* line) {
  FPRect box;
  lineBox(line, &box);
  if (line->wordCount < 1 || (line->flags & kLineAbsorbed) || !inArea(box, grid->area)) return;
  hideOuterSpaces(line);
  box.left = line->words[0]->box.left;
  box.right = line->words[line->wordCount - 1]->box.right;
  grid->elements.push_back({line, box, visibleCount(line)});
}

// The page's lines in the order the analysis made them.
void collectLines(TRVPage* page, Grid* grid) {
  std::vector<DItem*> paras;
  for (DItem* para = page->paraInfos; para; para = para->next) paras.push_back(para);
  for (auto at = paras.rbegin(); at != paras.rend(); ++at)
    for (LayoutLine* line = (*at)->para.first; line; line = line->next) addElement(grid, line);
}

bool inMainFont(const LayoutLine* line, const char* font, float size) {
  char name[kLineFontNameSize];
  float lineSize = 0;
  lineGetMainFont(line, name, &lineSize);
  return lineSize == size && std::strcmp(name, font) == 0 &&
         std::fabs(line->quad.p[0].y - line->quad.p[3].y) < kLevelTolerance;
}

// The narrowest character of the main font's level lines, and the height of
// the last of them; 0 when there is none.
void measureMainFont(TRVPage* page, Grid* grid) {
  char font[kLineFontNameSize] = "";
  float size = 0;
  mainFontInRect(page, &grid->area, font, &size);
  grid->charWidth = 0;
  for (const GridElement& element : grid->elements) {
    if (element.visible < 1 || !inMainFont(element.line, font, size)) continue;
    const float width = (element.rect.right - element.rect.left) / static_cast<float>(element.visible);
    if (width > 0 && (grid->charWidth == 0 || width < grid->charWidth)) grid->charWidth = width;
    grid->lineHeight = element.rect.top - element.rect.bottom;
  }
}

// A width close to the previous page's gives way to it, so that the columns
// of successive pages line up.
void keepPageWidth(TRVPage* page, Grid* grid) {
  const float kept = gState.charWidth;
  if (kept > 0 && std::fabs(100.0f - kept * 100.0f / grid->charWidth) < kKeptWidthPercent) {
    grid->charWidth = kept;
    return;
  }
  gState = {page->doc, grid->charWidth};
}

// What `write` writes of an item (a form field's value, a picture's
// section), on one line: line ends inside become blanks and trailing ones
// go (the grid ends its lines itself).
template <typename Write>
int itemText(Write write, std::u16string* text) {
  CollectedOutput collected;
  if (collected.code()) return collected.code();
  if (int rc = write()) return rc;
  int length = 0;
  ScopedFree<char16_t> written(collected.take(&length));
  if (!written) return trvGetError();
  text->assign(written.get(), static_cast<std::size_t>(length));
  while (!text->empty() && (text->back() == u'\r' || text->back() == u'\n' || text->back() == u' ')) text->pop_back();
  std::replace_if(text->begin(), text->end(), [](char16_t c) { return c == u'\r' || c == u'\n'; }, u' ');
  return 0;
}

// An item written into the grid where it stands, taking `columns` columns.
void addItemElement(Grid* grid, const FPRect& rect, std::u16string text, int columns) {
  if (!text.empty()) grid->elements.push_back({nullptr, rect, columns, std::move(text)});
}

}  // namespace

int getItemElements(TRVPage* page, TRVStyle* style, Grid* grid) {
  for (int32_t i = 0; i < page->widgetCount; ++i) {
    DItem* widget = &page->widgets[i];
    if (!inArea(widget->rect, grid->area)) continue;
    std::u16string text;
    if (int rc = itemText([&] { return outputFormField(widget, style); }, &text)) return rc;
    addItemElement(grid, widget->rect, text, static_cast<int>(text.size()));
  }
  // A picture's reference (an image tag) takes no column of the text.
  for (DItem* picture = page->pictures; picture; picture = picture->next) {
    if (!inArea(picture->rect, grid->area)) continue;
    std::u16string text;
    if (int rc = itemText([&] { return outputDItem(picture, style, 0); }, &text)) return rc;
    addItemElement(grid, picture->rect, text, 0);
  }
  return 0;
}

void gridStateFollow(const TRVDoc* doc) {
  if (gState.doc != doc) gState = {};
}

int getElements(TRVPage* page, Grid* grid) {
  collectLines(page, grid);
  grid->minLineHeight = 0;
  for (const GridElement& element : grid->elements) {
    const float height = element.rect.top - element.rect.bottom;
    if (grid->minLineHeight == 0 || height < grid->minLineHeight) grid->minLineHeight = height;
  }
  measureMainFont(page, grid);
  if (grid->charWidth > 0) {
    keepPageWidth(page, grid);
  } else {
    grid->charWidth = kDefaultCharWidth;
    grid->lineHeight = kDefaultLineHeight;
  }
  if (grid->lineHeight <= 0) grid->lineHeight = kDefaultLineHeight;
  for (std::size_t i = 0; i < grid->elements.size(); ++i)
    if (int rc = gridAdvance(grid, grid->elements.size())) return rc;
  return 0;
}
