// The items a display list draws, as the content writer writes them, with
// the marked content balanced as it writes it.
#include "doc/write/content_check_items.h"

#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "core/objects/name.h"
#include "doc/content/form_xobject.h"
#include "doc/content/path_node.h"
#include "doc/content/text_node.h"
#include "doc/write/content_write.h"

namespace {

// Clips nest no deeper than save levels do, forms less deep still; a
// longer chain of either is a loop.
constexpr int kMaxNesting = 4096;

bool isTag(const VisObj* node, const char* name) {
  return node->tag.type == kObjName && std::strcmp(node->tag.v.name->text, name) == 0;
}

bool opensMark(const CheckItem& item) { return item.nodeKind == kVisBDC || item.nodeKind == kVisBMC; }

bool endsMark(const CheckItem& item) { return item.nodeKind == kVisEMC; }

CheckItem itemOf(CheckItemKind kind, const VisObj* node) {
  const int16_t code = node && node->kind == kVisPath ? fpVisPath(node)->paintCode : int16_t{0};
  return CheckItem{kind, node, node ? node->kind : uint8_t{kVisEMC}, {}, false, -1, -1, code};
}

// The paint code a drawn page's shaded path was read with.
int16_t shadedSourceCode(const VisPath* path) {
  switch (path->paintCode) {
    case kPaintGradientFillStroke: return kPaintFillStroke;
    case kPaintGradientEOFillStroke: return kPaintEOFillStroke;
    case kPaintGradientEOFill: return kPaintEOFill;
    default: return path->paint.space == kSpaceShade ? kPaintShading : kPaintFill;
  }
}

// The node after the FormEnd that closes `start`, or null.
const VisObj* afterForm(const VisObj* start) {
  int depth = 0;
  for (const VisObj* n = start; n; n = n->next) {
    if (n->kind == kVisFormStart) ++depth;
    if (n->kind == kVisFormEnd && --depth == 0) return n->next;
  }
  return nullptr;
}

// The items of a list, with marked content as the writer writes it: a
// begin or end is written with its partner or not at all (a form drawn by
// name draws its own), what the walk passes over closes nothing written in
// its place, and what is still open at the end is ended there.
class ItemBuilder {
 public:
  std::vector<CheckItem> items;

  // Returns the node the walk goes on after; null ends it.
  const VisObj* node(const VisObj* n) {
    // A form drawn by name draws what it holds, left out or not.
    const bool excluded = n->excluded && n->kind != kVisFormStart && n->kind != kVisFormEnd && !insideDrawnForm();
    if (!excluded && !insideDrawnForm()) settleOwed();
    switch (n->kind) {
      case kVisBDC:
      case kVisBMC: openMark(n, excluded); return n;
      case kVisEMC: endMark(n, excluded); return n;
      default: break;
    }
    if (excluded) return n;
    switch (n->kind) {
      case kVisText: glyphs(n); return n;
      case kVisPath: return path(n);
      case kVisImage:
      case kVisInlineImage:
        for (const VisObj* strip = n; strip; strip = fpVisImage(strip)->nextStrip) add(CheckItemKind::kImage, strip);
        return n;
      case kVisFormStart: return formStart(n);
      case kVisFormEnd:
        if (!formsDrawn_.empty() && formsDrawn_.back()) add(CheckItemKind::kFormEnd, n);
        if (!formsDrawn_.empty()) formsDrawn_.pop_back();
        return n;
      case kVisMP:
        if (!isTag(n, "Galley")) add(CheckItemKind::kMark, n);
        return n;
      case kVisDP: add(CheckItemKind::kMark, n); return n;
      default: return n;  // save levels, widget marks, galleys
    }
  }

  void finish() {
    settleOwed();
    for (; !marks_.empty(); marks_.pop_back()) {
      if (marks_.back()) add(CheckItemKind::kMark, nullptr);
    }
  }

 private:
  std::vector<bool> formsDrawn_;  // per form open: drawn by name, else written in place
  std::vector<bool> marks_;       // per mark open: whether the writer writes it
  int owedEnds_ = 0;              // ends of written marks that nodes passed over closed

  void add(CheckItemKind kind, const VisObj* node) { items.push_back(itemOf(kind, node)); }

  bool insideDrawnForm() const {
    for (bool drawn : formsDrawn_)
      if (drawn) return true;
    return false;
  }

  void settleOwed() {
    for (; owedEnds_ > 0; --owedEnds_) add(CheckItemKind::kMark, nullptr);
  }

  // A form drawn by name draws its own marks; an excluded one is not drawn.
  void openMark(const VisObj* n, bool excluded) {
    marks_.push_back(!excluded && !insideDrawnForm());
    if (!excluded) add(CheckItemKind::kMark, n);
  }

  void endMark(const VisObj* n, bool excluded) {
    const bool written = !marks_.empty() && marks_.back();
    if (!marks_.empty()) marks_.pop_back();
    if (excluded || insideDrawnForm()) {
      if (!excluded) add(CheckItemKind::kMark, n);
      if (written) ++owedEnds_;
      return;
    }
    if (written) add(CheckItemKind::kMark, n);
  }

  void glyphs(const VisObj* node) {
    if (cwTextWritesNothing(node)) return;
    FPCharString* chars = fpTextCompactCodes(node);
    if (!chars) return;
    const VisText* text = fpVisText(node);
    const bool clipMode = (text->renderMode & kTextModeMask) == kTextModeClip;
    for (int32_t i = 0; i < chars->count; ++i) {
      const bool sameRun = clipMode && !items.empty() && items.back().kind == CheckItemKind::kGlyph &&
                           runOf(items.back().node) == text->clipRunId + 1;
      CheckItem item = itemOf(CheckItemKind::kGlyph, node);
      item.glyph = chars->entries[i];
      item.sameClipRun = sameRun;
      items.push_back(item);
    }
    std::free(chars);
  }

  // The clip run a glyph item's node belongs to, plus one; 0 outside clip mode.
  static int runOf(const VisObj* node) {
    const VisText* text = fpVisText(node);
    return (text->renderMode & kTextModeMask) == kTextModeClip ? text->clipRunId + 1 : 0;
  }

  const VisObj* path(const VisObj* n) {
    if (!cwPathIsWritten(n)) return n;
    add(CheckItemKind::kPath, n);
    const VisPath* path = fpVisPath(n);
    if (!fpPathIsClipPainted(path->paintCode)) return n;
    const int16_t source = shadedSourceCode(path);
    if (source == kPaintShading) {
      items.back().paintCode = kPaintEOClip;
      add(CheckItemKind::kPath, n);
    }
    items.back().paintCode = source;
    return cwGradientRunEnd(const_cast<VisObj*>(n), nullptr);
  }

  // Widget appearances are not page content; a changed form that is
  // neither a widget's nor a group has its members written in place.
  const VisObj* formStart(const VisObj* n) {
    if (fpFormIsWidgetAppearance(n)) {
      const VisObj* after = afterForm(n);
      return after ? after->prev : nullptr;
    }
    const bool drawn = !fpVisForm(n)->modified || fpFormIsGroup(n);
    formsDrawn_.push_back(drawn && !n->excluded);
    if (drawn && !n->excluded) add(CheckItemKind::kFormStart, n);
    return n;
  }
};

// A begin directly ended holds nothing: both go, as the writer and the
// tidy leave them out.
std::vector<CheckItem> withoutEmptyMarks(const std::vector<CheckItem>& items) {
  std::vector<CheckItem> out;
  for (const CheckItem& item : items) {
    if (endsMark(item) && !out.empty() && opensMark(out.back())) {
      out.pop_back();
      continue;
    }
    out.push_back(item);
  }
  return out;
}

// The item index of the nearest node up the `link` chain (clipParent or
// formParent) that is an item: a clip that is not drawn (excluded, or taken
// out of the list) clips nothing and its own clip stands; a form written in
// place leaves its members to the form around it. -1 for none.
int32_t nearestItem(const VisObj* node, VisObj* VisObj::*link,
                    const std::unordered_map<const VisObj*, int32_t>& index) {
  int steps = 0;
  for (const VisObj* up = node->*link; up && steps < kMaxNesting; up = up->*link, ++steps) {
    auto found = index.find(up);
    if (found != index.end()) return found->second;
  }
  return -1;
}

}  // namespace

std::vector<CheckItem> checkItems(const VisObj* first) {
  ItemBuilder builder;
  for (const VisObj* n = first; n; n = n->next) {
    n = builder.node(n);
    if (!n) break;
  }
  builder.finish();
  std::vector<CheckItem> items = withoutEmptyMarks(builder.items);
  std::unordered_map<const VisObj*, int32_t> index;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].kind == CheckItemKind::kPath || items[i].kind == CheckItemKind::kFormStart)
      index.emplace(items[i].node, static_cast<int32_t>(i));
  }
  for (CheckItem& item : items) {
    if (!item.node) continue;
    item.clip = nearestItem(item.node, &VisObj::clipParent, index);
    item.form = nearestItem(item.node, &VisObj::formParent, index);
  }
  // A shading written in a clip of its own: the item before, from its node.
  for (std::size_t i = 1; i < items.size(); ++i) {
    const bool sameNode = items[i].kind == CheckItemKind::kPath && items[i].node == items[i - 1].node;
    if (sameNode) items[i].clip = static_cast<int32_t>(i) - 1;
  }
  return items;
}
