// A page's text layer kept and put back. Nodes and lines live in chains
// that are never freed one by one, so the pointers kept stay good for the
// document's life; what is kept is their contents.
#include "edit/layout/text_state_internal.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/base/error_status.h"
#include "core/geometry/rect.h"
#include "core/objects/dict.h"
#include "core/objects/object_compare.h"
#include "doc/content/vis_obj.h"
#include "doc/page/page_state.h"
#include "edit/decor/text_decoration.h"
#include "edit/layout/line_nodes_internal.h"
#include "edit/layout/tline.h"

namespace {

// An AVL tree is shallow; a deeper one is damaged and walked no further.
constexpr int kDictDepthLimit = 64;

struct DictEntryState {
  FPName* key;
  FPObj value;
};

struct DictState {
  FPDict* dict;
  std::vector<DictEntryState> entries;
};

// A node's record (a text node's whole, any other's header) with its links
// left out, its glyphs and its decorations.
struct NodeState {
  VisObj* node;
  std::vector<unsigned char> bytes;
  std::vector<FPCharEntry> glyphs;
  bool hasEdit = false;
  TextEditRecord edit{};
};

struct LineState {
  TLine* line;
  TLine record;
  std::vector<VisObj*> nodes;
};

struct GalleyState {
  TextGalley* galley;
  TextGalley record;
};

std::size_t recordSize(const VisObj* node) { return node->kind == kVisText ? sizeof(VisText) : sizeof(VisObj); }

std::vector<unsigned char> unlinkedBytes(const VisObj* node) {
  std::vector<unsigned char> bytes(recordSize(node));
  std::memcpy(bytes.data(), node, bytes.size());
  auto* header = reinterpret_cast<VisObj*>(bytes.data());
  header->next = header->prev = nullptr;
  return bytes;
}

std::vector<FPCharEntry> glyphsOf(const VisObj* node) {
  if (node->kind != kVisText) return {};
  const FPCharString* glyphs = fpVisText(node)->glyphs;
  if (!glyphs || glyphs->count <= 0) return {};
  return {glyphs->entries, glyphs->entries + glyphs->count};
}

NodeState nodeStateOf(VisObj* node) {
  NodeState state{node, unlinkedBytes(node), glyphsOf(node)};
  if (node->kind == kVisText && fpVisText(node)->editRecord) {
    state.hasEdit = true;
    state.edit = *fpVisText(node)->editRecord;
  }
  return state;
}

bool sameEdit(const NodeState& a, const NodeState& b) {
  return a.hasEdit == b.hasEdit && (!a.hasEdit || std::memcmp(&a.edit, &b.edit, sizeof a.edit) == 0);
}

bool nodeUnchanged(const NodeState& kept) {
  const NodeState now = nodeStateOf(kept.node);
  const auto sameGlyph = [](const FPCharEntry& a, const FPCharEntry& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  return now.bytes == kept.bytes && std::ranges::equal(now.glyphs, kept.glyphs, sameGlyph) && sameEdit(now, kept);
}

void putNode(const NodeState& kept) {
  VisObj* node = kept.node;
  VisObj* next = node->next;
  VisObj* prev = node->prev;
  std::memcpy(static_cast<void*>(node), kept.bytes.data(), kept.bytes.size());
  node->next = next;
  node->prev = prev;
  if (node->kind != kVisText) return;
  VisText* text = fpVisText(node);
  // The glyph string is the one kept, which held this many entries then.
  if (text->glyphs && !kept.glyphs.empty()) {
    text->glyphs->count = static_cast<int32_t>(kept.glyphs.size());
    std::memcpy(text->glyphs->entries, kept.glyphs.data(), sizeof(FPCharEntry) * kept.glyphs.size());
  }
  if (text->editRecord && kept.hasEdit) *text->editRecord = kept.edit;
}

void collectEntries(const FPDictEntry* entry, int depth, std::vector<DictEntryState>* out) {
  if (!entry || depth > kDictDepthLimit) return;
  collectEntries(entry->left, depth + 1, out);
  out->push_back({entry->key, entry->value});
  collectEntries(entry->right, depth + 1, out);
}

std::vector<DictEntryState> entriesOf(const FPDict* dict) {
  std::vector<DictEntryState> entries;
  collectEntries(dict->entries, 0, &entries);
  return entries;
}

bool dictUnchanged(const DictState& kept) {
  const std::vector<DictEntryState> now = entriesOf(kept.dict);
  if (now.size() != kept.entries.size()) return false;
  for (std::size_t i = 0; i < now.size(); ++i)
    if (now[i].key != kept.entries[i].key || !fpObjEqual(&now[i].value, &kept.entries[i].value)) return false;
  return true;
}

int putDict(const DictState& kept) {
  for (const DictEntryState& now : entriesOf(kept.dict)) {
    const bool keptKey = std::ranges::any_of(kept.entries, [&](const DictEntryState& e) { return e.key == now.key; });
    if (!keptKey) fpDictRemoveKey(kept.dict, now.key);
  }
  for (const DictEntryState& entry : kept.entries)
    if (int rc = fpDictPut(kept.dict, entry.key, &entry.value)) return rc;
  return 0;
}

LineState lineStateOf(TLine* line) { return {line, *line, {line->nodes, line->nodes + line->count}}; }

// The fields that say what a line is, its node array's place and size left
// out: they follow the array, which is compared by its contents.
bool sameLine(TLine a, TLine b) {
  a.nodes = b.nodes = nullptr;
  a.capacity = b.capacity = 0;
  return std::memcmp(&a, &b, sizeof a) == 0;
}

bool lineUnchanged(const LineState& kept) {
  return sameLine(*kept.line, kept.record) &&
         std::equal(kept.nodes.begin(), kept.nodes.end(), kept.line->nodes, kept.line->nodes + kept.line->count);
}

int putLine(const LineState& kept) {
  TLine* line = kept.line;
  const auto count = static_cast<int32_t>(kept.nodes.size());
  if (int rc = tlLineReserve(line, count)) return rc;
  VisObj** nodes = line->nodes;
  const int32_t capacity = line->capacity;
  *line = kept.record;
  line->nodes = nodes;
  line->capacity = capacity;
  line->count = count;
  std::copy(kept.nodes.begin(), kept.nodes.end(), nodes);
  return 0;
}

// A galley's lines in the story and on its spare list, each line once.
void collectLines(TextGalley* galley, std::unordered_set<TLine*>* seen, std::vector<TLine*>* out) {
  for (TLine* line = galley->firstLine; line && line->galley == galley && seen->insert(line).second; line = line->next)
    out->push_back(line);
  for (TLine* line = galley->spares; line && seen->insert(line).second; line = line->next) out->push_back(line);
}

std::vector<VisObj*> listOrder(const FPPage* page) {
  std::vector<VisObj*> order;
  for (VisObj* node = page->listHead.next; node; node = node->next) order.push_back(node);
  return order;
}

// The list as it was kept: the nodes linked in that order; a text node no
// longer in it is unlinked as taking it out leaves one.
void putOrder(FPPage* page, const std::vector<VisObj*>& order) {
  const std::unordered_set<VisObj*> kept(order.begin(), order.end());
  for (VisObj* node : listOrder(page))
    if (node->kind == kVisText && !kept.contains(node)) node->next = node->prev = nullptr;
  VisObj* prev = &page->listHead;
  for (VisObj* node : order) {
    prev->next = node;
    node->prev = prev;
    prev = node;
  }
  prev->next = nullptr;
  page->tail = prev;
}

}  // namespace

struct TLTextState {
  FPPage* page = nullptr;
  bool orderKept = true;
  std::vector<VisObj*> order;
  std::vector<NodeState> nodes;
  std::vector<DictState> dicts;
  std::vector<LineState> lines;
  std::vector<GalleyState> galleys;
  TextDecoration* decorations = nullptr;
};

namespace {

void takeGalleysAndLines(TLTextState* state) {
  std::unordered_set<TLine*> seen;
  std::unordered_set<TextGalley*> galleys;
  std::vector<TLine*> lines;
  for (TextGalley* g = state->page->galleys; g && galleys.insert(g).second; g = g->next) {
    state->galleys.push_back({g, *g});
    collectLines(g, &seen, &lines);
  }
  state->lines.reserve(lines.size());
  for (TLine* line : lines) state->lines.push_back(lineStateOf(line));
}

void takeNodes(TLTextState* state) {
  std::unordered_set<VisObj*> seen;
  std::unordered_set<FPDict*> dicts;
  auto take = [&](VisObj* node) {
    if (!seen.insert(node).second) return;
    state->nodes.push_back(nodeStateOf(node));
    const FPObj& tag = node->tag;
    if (node->kind == kVisText && tag.type == kObjDict && tag.v.dict && dicts.insert(tag.v.dict).second)
      state->dicts.push_back({tag.v.dict, entriesOf(tag.v.dict)});
  };
  for (VisObj* node : state->order) take(node);
  for (const LineState& line : state->lines)
    for (VisObj* node : line.nodes) take(node);
}

}  // namespace

TLTextState* tlTextStateTake(FPPage* page) {
  try {
    auto* state = new TLTextState;
    state->page = page;
    state->decorations = page->decorations;
    state->order = listOrder(page);
    takeGalleysAndLines(state);
    takeNodes(state);
    return state;
  } catch (const std::bad_alloc&) {
    trvSetError(kErrOutOfMemory, "Text state");
    return nullptr;
  }
}

void tlTextStateKeepChanged(TLTextState* state) {
  if (!state) return;
  if (state->order == listOrder(state->page)) {
    state->orderKept = false;
    state->order = {};
  }
  std::erase_if(state->nodes, nodeUnchanged);
  std::erase_if(state->dicts, dictUnchanged);
  std::erase_if(state->lines, lineUnchanged);
}

int tlTextStatePut(const TLTextState* state, FPRect* area) {
  FPPage* page = state->page;
  for (const GalleyState& kept : state->galleys) *kept.galley = kept.record;
  page->galleys = state->galleys.empty() ? nullptr : state->galleys.front().galley;
  page->decorations = state->decorations;
  for (const LineState& line : state->lines)
    if (int rc = putLine(line)) return rc;
  for (const DictState& dict : state->dicts)
    if (int rc = putDict(dict)) return rc;
  for (const NodeState& node : state->nodes) putNode(node);
  if (state->orderKept) putOrder(page, state->order);
  *area = {};
  for (const GalleyState& kept : state->galleys) fpRectUnionNonNull(area, area, &kept.galley->node.obj.bbox);
  fpPageSetModified(page);
  return 0;
}

FPPage* tlTextStatePage(const TLTextState* state) { return state ? state->page : nullptr; }

void tlTextStateFree(TLTextState* state) { delete state; }
