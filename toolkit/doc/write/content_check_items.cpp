// The items a display list draws, as the content writer writes them, with
// the marked content balanced as it writes it.
#include "doc/write/content_check_items.h"

#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "core/objects/name.h"
#include "doc/content/form_xobject.h"
#include "doc/content/text_node.h"
#include "doc/write/content_write.h"

namespace {

bool isTag(const VisObj* node, const char* name) {
  return node->tag.type == kObjName && std::strcmp(node->tag.v.name->text, name) == 0;
}

bool opensMark(const CheckItem& item) { return item.nodeKind == kVisBDC || item.nodeKind == kVisBMC; }

bool endsMark(const CheckItem& item) { return item.nodeKind == kVisEMC; }

CheckItem itemOf(CheckItemKind kind, const VisObj* node) {
  return CheckItem{kind, node, node ? node->kind : uint8_t{kVisEMC}, {}, false, -1, -1};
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

class ItemBuilder {
 public:
  std::vector<CheckItem> items;

  void add(CheckItemKind kind, const VisObj* node) { items.push_back(itemOf(kind, node)); }

  void glyphs(const VisObj* node) {
    if (cwTextWritesNothing(node)) return;
    FPCharString* chars = fpTextCopyChars(node);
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

  // Returns the node the walk goes on after; null ends it.
  const VisObj* node(const VisObj* n) {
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
      case kVisBDC:
      case kVisBMC:
      case kVisDP:
      case kVisEMC: add(CheckItemKind::kMark, n); return n;
      default: return n;  // save levels, widget marks, galleys
    }
  }

 private:
  std::vector<bool> formsDrawn_;  // per form open: drawn by name, else written in place

  // The clip run a glyph item's node belongs to, plus one; 0 outside clip mode.
  static int runOf(const VisObj* node) {
    const VisText* text = fpVisText(node);
    return (text->renderMode & kTextModeMask) == kTextModeClip ? text->clipRunId + 1 : 0;
  }

  const VisObj* path(const VisObj* n) {
    if (!cwPathIsWritten(n)) return n;
    add(CheckItemKind::kPath, n);
    const int code = fpVisPath(n)->paintCode;
    if (code < kPaintGradientFillStroke || code > kPaintGradientEOFill) return n;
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

// Marked content as the writer leaves it: a begin directly ended holds
// nothing and goes with its end, an end without a begin is not written,
// and what is still open at the end is ended there.
std::vector<CheckItem> balancedMarks(const std::vector<CheckItem>& items) {
  std::vector<CheckItem> out;
  int open = 0;
  auto add = [&](const CheckItem& item) {
    if (endsMark(item)) {
      if (open == 0) return;
      --open;
      if (opensMark(out.back())) {
        out.pop_back();
        return;
      }
    }
    if (opensMark(item)) ++open;
    out.push_back(item);
  };
  for (const CheckItem& item : items) add(item);
  while (open > 0) add(itemOf(CheckItemKind::kMark, nullptr));
  return out;
}

// The item index of the drawn form a node lies in, through the forms
// written in place; -1 for none.
int32_t formIndex(const VisObj* node, const std::unordered_map<const VisObj*, int32_t>& index) {
  for (const VisObj* form = node->formParent; form; form = form->formParent) {
    auto found = index.find(form);
    if (found != index.end()) return found->second;
  }
  return -1;
}

}  // namespace

std::vector<CheckItem> checkItems(const VisObj* first) {
  ItemBuilder builder;
  for (const VisObj* n = first; n; n = n->next) {
    if (n->excluded && n->kind != kVisFormStart && n->kind != kVisFormEnd) continue;
    n = builder.node(n);
    if (!n) break;
  }
  std::vector<CheckItem> items = balancedMarks(builder.items);
  std::unordered_map<const VisObj*, int32_t> index;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].kind == CheckItemKind::kPath || items[i].kind == CheckItemKind::kFormStart)
      index.emplace(items[i].node, static_cast<int32_t>(i));
  }
  for (CheckItem& item : items) {
    if (!item.node) continue;
    if (const VisObj* clip = item.node->clipParent) {
      auto found = index.find(clip);
      item.clip = found == index.end() ? -2 : found->second;
    }
    item.form = formIndex(item.node, index);
  }
  return items;
}
