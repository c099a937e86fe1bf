// A page's text layer kept and put back. Nodes and lines live in chains
// that are never freed one by one, so the pointers kept stay good for the
// document's life; what is kept is their contents.
#include "edit/layout/text_state_internal.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <span>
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
// left out, its glyphs and its decorations. Every node of a page is kept:
// each of these lies in a run shared by the page's nodes, so that keeping
// a page is a few allocations rather than several a node.
struct NodeState {
  VisObj* node;
  std::size_t recordAt;
  std::size_t recordSize;
  std::size_t glyphsAt;
  std::size_t glyphCount;
  std::size_t editAt;
  std::size_t editCount;  // 1 when the node has decorations
};

struct NodeRuns {
  std::vector<unsigned char> records;
  std::vector<FPCharEntry> glyphs;
  std::vector<TextEditRecord> edits;
};

struct LineState {
  TLine* line;
  TLine record;
  std::size_t nodesAt;
  std::size_t nodeCount;
};

struct GalleyState {
  TextGalley* galley;
  TextGalley record;
};

std::size_t recordSize(const VisObj* node) { return node->kind == kVisText ? sizeof(VisText) : sizeof(VisObj); }

// The links are the header's last fields: the record is what lies before
// them and after them.
constexpr std::size_t kLinksAt = offsetof(VisObj, next);
constexpr std::size_t kLinksEnd = offsetof(VisObj, prev) + sizeof(VisObj*);
static_assert(kLinksEnd - kLinksAt == 2 * sizeof(VisObj*), "a node's links lie together");

std::span<const FPCharEntry> glyphsOf(const VisObj* node) {
  if (node->kind != kVisText) return {};
  const FPCharString* glyphs = fpVisText(node)->glyphs;
  if (!glyphs || glyphs->count <= 0) return {};
  return {glyphs->entries, static_cast<std::size_t>(glyphs->count)};
}

std::span<const TextEditRecord> editOf(const VisObj* node) {
  if (node->kind != kVisText || !fpVisText(node)->editRecord) return {};
  return {fpVisText(node)->editRecord, 1};
}

// Copied with memcpy, which the sanitiser build does far faster than the
// memmove a vector's insert comes to.
template <typename Item>
std::size_t append(std::vector<Item>* run, std::span<const Item> items) {
  const std::size_t at = run->size();
  run->resize(at + items.size());
  if (!items.empty()) std::memcpy(run->data() + at, items.data(), items.size_bytes());
  return at;
}

template <typename Item>
bool sameItems(std::span<const Item> now, const std::vector<Item>& run, std::size_t at, std::size_t count) {
  return now.size() == count && (count == 0 || std::memcmp(now.data(), run.data() + at, now.size_bytes()) == 0);
}

NodeState nodeStateOf(VisObj* node, NodeRuns* runs) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(node);
  const std::size_t size = recordSize(node);
  const std::span<const FPCharEntry> glyphs = glyphsOf(node);
  const std::span<const TextEditRecord> edit = editOf(node);
  const NodeState state{node,          append(&runs->records, std::span{bytes, size}), size,
                        append(&runs->glyphs, glyphs), glyphs.size(), append(&runs->edits, edit), edit.size()};
  std::memset(runs->records.data() + state.recordAt + kLinksAt, 0, kLinksEnd - kLinksAt);
  return state;
}

// The node's copy made again from the node: where it held as many glyphs
// and decorations as the node does now, in its own place in the runs.
NodeState copyAgain(const NodeState& kept, NodeRuns* runs) {
  VisObj* node = kept.node;
  const std::span<const FPCharEntry> glyphs = glyphsOf(node);
  const std::span<const TextEditRecord> edit = editOf(node);
  if (recordSize(node) != kept.recordSize || glyphs.size() != kept.glyphCount || edit.size() != kept.editCount)
    return nodeStateOf(node, runs);
  unsigned char* record = runs->records.data() + kept.recordAt;
  std::memcpy(record, node, kept.recordSize);
  std::memset(record + kLinksAt, 0, kLinksEnd - kLinksAt);
  if (!glyphs.empty()) std::memcpy(runs->glyphs.data() + kept.glyphsAt, glyphs.data(), glyphs.size_bytes());
  if (!edit.empty()) std::memcpy(runs->edits.data() + kept.editAt, edit.data(), edit.size_bytes());
  return kept;
}

bool sameRecord(const VisObj* node, const NodeState& kept, const std::vector<unsigned char>& records) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(node);
  const unsigned char* record = records.data() + kept.recordAt;
  return recordSize(node) == kept.recordSize && std::memcmp(bytes, record, kLinksAt) == 0 &&
         std::memcmp(bytes + kLinksEnd, record + kLinksEnd, kept.recordSize - kLinksEnd) == 0;
}

bool nodeUnchanged(const NodeState& kept, const NodeRuns& runs) {
  const VisObj* node = kept.node;
  return sameRecord(node, kept, runs.records) && sameItems(glyphsOf(node), runs.glyphs, kept.glyphsAt, kept.glyphCount) &&
         sameItems(editOf(node), runs.edits, kept.editAt, kept.editCount);
}

void putNode(const NodeState& kept, const NodeRuns& runs) {
  VisObj* node = kept.node;
  VisObj* next = node->next;
  VisObj* prev = node->prev;
  std::memcpy(static_cast<void*>(node), runs.records.data() + kept.recordAt, kept.recordSize);
  node->next = next;
  node->prev = prev;
  if (node->kind != kVisText) return;
  VisText* text = fpVisText(node);
  // The glyph string is the one kept, which held this many entries then.
  if (text->glyphs && kept.glyphCount > 0) {
    text->glyphs->count = static_cast<int32_t>(kept.glyphCount);
    std::memcpy(text->glyphs->entries, runs.glyphs.data() + kept.glyphsAt, sizeof(FPCharEntry) * kept.glyphCount);
  }
  if (text->editRecord && kept.editCount > 0) *text->editRecord = runs.edits[kept.editAt];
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

LineState lineStateOf(TLine* line, std::vector<VisObj*>* nodePool) {
  const std::span<VisObj* const> nodes{line->nodes, static_cast<std::size_t>(std::max(line->count, 0))};
  return {line, *line, append(nodePool, nodes), nodes.size()};
}

// The fields that say what a line is, its node array's place and size left
// out: they follow the array, which is compared by its contents.
bool sameLine(TLine a, TLine b) {
  a.nodes = b.nodes = nullptr;
  a.capacity = b.capacity = 0;
  return std::memcmp(&a, &b, sizeof a) == 0;
}

std::span<VisObj* const> keptNodes(const LineState& kept, const std::vector<VisObj*>& nodePool) {
  return {nodePool.data() + kept.nodesAt, kept.nodeCount};
}

bool lineUnchanged(const LineState& kept, const std::vector<VisObj*>& nodePool) {
  const std::span<VisObj* const> nodes = keptNodes(kept, nodePool);
  return sameLine(*kept.line, kept.record) &&
         std::equal(nodes.begin(), nodes.end(), kept.line->nodes, kept.line->nodes + kept.line->count);
}

int putLine(const LineState& kept, const std::vector<VisObj*>& nodePool) {
  TLine* line = kept.line;
  const std::span<VisObj* const> keptList = keptNodes(kept, nodePool);
  const auto count = static_cast<int32_t>(keptList.size());
  if (int rc = tlLineReserve(line, count)) return rc;
  VisObj** nodes = line->nodes;
  const int32_t capacity = line->capacity;
  *line = kept.record;
  line->nodes = nodes;
  line->capacity = capacity;
  line->count = count;
  std::copy(keptList.begin(), keptList.end(), nodes);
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

struct PageNodes;

}  // namespace

struct TLTextState {
  FPPage* page = nullptr;
  bool orderKept = true;
  std::vector<VisObj*> order;
  std::vector<NodeState> nodes;
  NodeRuns runs;
  std::vector<DictState> dicts;
  std::vector<LineState> lines;
  std::vector<VisObj*> lineNodes;
  std::vector<GalleyState> galleys;
  TextDecoration* decorations = nullptr;
  // Set while a step's nodes are those of the page's kept copy.
  std::shared_ptr<PageNodes> pageNodes;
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
  std::size_t lineNodes = 0;
  for (const TLine* line : lines) lineNodes += static_cast<std::size_t>(std::max(line->count, 0));
  state->lineNodes.reserve(lineNodes);
  state->lines.reserve(lines.size());
  for (TLine* line : lines) state->lines.push_back(lineStateOf(line, &state->lineNodes));
}

// Each node once: those of the list and those of the lines, sorted so that
// one kept twice stands next to itself.
std::vector<VisObj*> nodesToTake(const TLTextState* state) {
  std::vector<VisObj*> nodes;
  nodes.reserve(state->order.size() + state->lineNodes.size());
  nodes.insert(nodes.end(), state->order.begin(), state->order.end());
  nodes.insert(nodes.end(), state->lineNodes.begin(), state->lineNodes.end());
  std::ranges::sort(nodes);
  nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
  return nodes;
}

// Room for the nodes' runs, so that no run is moved while they are taken.
void reserveRuns(const std::vector<VisObj*>& nodes, NodeRuns* runs) {
  std::size_t records = 0;
  std::size_t glyphs = 0;
  std::size_t edits = 0;
  for (const VisObj* node : nodes) {
    records += recordSize(node);
    glyphs += glyphsOf(node).size();
    edits += editOf(node).size();
  }
  runs->records.reserve(records);
  runs->glyphs.reserve(glyphs);
  runs->edits.reserve(edits);
}

// The property dictionaries of the text nodes, each once.
void takeDicts(TLTextState* state, const std::vector<VisObj*>& nodes) {
  std::vector<FPDict*> dicts;
  for (const VisObj* node : nodes) {
    const FPObj& tag = node->tag;
    if (node->kind == kVisText && tag.type == kObjDict && tag.v.dict) dicts.push_back(tag.v.dict);
  }
  std::ranges::sort(dicts);
  dicts.erase(std::unique(dicts.begin(), dicts.end()), dicts.end());
  for (FPDict* dict : dicts) state->dicts.push_back({dict, entriesOf(dict)});
}

void takeNodes(TLTextState* state) {
  const std::vector<VisObj*> nodes = nodesToTake(state);
  state->nodes.reserve(nodes.size());
  reserveRuns(nodes, &state->runs);
  for (VisObj* node : nodes) state->nodes.push_back(nodeStateOf(node, &state->runs));
  takeDicts(state, nodes);
}

NodeState copyKept(const NodeState& kept, const NodeRuns& from, NodeRuns* to) {
  NodeState copy = kept;
  copy.recordAt = append(&to->records, std::span{from.records.data() + kept.recordAt, kept.recordSize});
  copy.glyphsAt = append(&to->glyphs, std::span{from.glyphs.data() + kept.glyphsAt, kept.glyphCount});
  copy.editAt = append(&to->edits, std::span{from.edits.data() + kept.editAt, kept.editCount});
  return copy;
}

// The glyphs and line nodes of what is still kept moved up in their runs
// and the rest given back; short of memory, the runs stay as they are.
template <typename Kept, typename Item>
void pack(std::vector<Kept>* kept, std::vector<Item>* run, std::size_t Kept::*at, std::size_t Kept::*count) {
  std::vector<Item> packed;
  try {
    kept->shrink_to_fit();
    for (const Kept& k : *kept) packed.insert(packed.end(), run->begin() + k.*at, run->begin() + k.*at + k.*count);
  } catch (const std::bad_alloc&) {
    return;
  }
  std::size_t next = 0;
  for (Kept& k : *kept) {
    k.*at = next;
    next += k.*count;
  }
  *run = std::move(packed);
}

// A page's nodes as the last story step on it left them: the next step
// takes its nodes from here, copying afresh only those that differ from
// the page, and at its end keeps only the nodes it changed. Its pointers
// are followed only once they are found again in the page's list or lines;
// a node is taken from it only when its contents equal the page's, so a
// copy left behind by a page since freed or read again is never wrong.
struct PageNodes {
  FPPage* page = nullptr;
  std::vector<NodeState> nodes;  // sorted by node
  NodeRuns runs;
};

// The pages of the last few steps, the newest last.
constexpr std::size_t kPagesKept = 4;
thread_local std::vector<std::shared_ptr<PageNodes>> keptPages;

// The page's copy, else a new one; null while a step still holds it (a
// step inside a step keeps its page whole).
std::shared_ptr<PageNodes> pageNodesOf(FPPage* page) {
  auto found = std::ranges::find_if(keptPages, [&](const auto& kept) { return kept->page == page; });
  if (found != keptPages.end() && found->use_count() > 1) return nullptr;
  std::shared_ptr<PageNodes> kept;
  if (found != keptPages.end()) {
    kept = std::move(*found);
    keptPages.erase(found);
  } else {
    kept = std::make_shared<PageNodes>();
    kept->page = page;
    if (keptPages.size() == kPagesKept) keptPages.erase(keptPages.begin());
  }
  keptPages.push_back(kept);
  return kept;
}

// Runs holding more left-over copies than live ones are packed.
void packWhenWasteful(PageNodes* kept) {
  std::size_t live = 0;
  for (const NodeState& node : kept->nodes) live += node.recordSize;
  if (kept->runs.records.size() <= 2 * live + 4096) return;
  pack(&kept->nodes, &kept->runs.records, &NodeState::recordAt, &NodeState::recordSize);
  pack(&kept->nodes, &kept->runs.glyphs, &NodeState::glyphsAt, &NodeState::glyphCount);
  pack(&kept->nodes, &kept->runs.edits, &NodeState::editAt, &NodeState::editCount);
}

// The copy brought up to the page's `nodes` (sorted): a node whose copy
// equals it keeps that copy, any other is copied again.
void bringUpToDate(PageNodes* kept, const std::vector<VisObj*>& nodes) {
  std::vector<NodeState> now;
  now.reserve(nodes.size());
  auto copy = kept->nodes.begin();
  for (VisObj* node : nodes) {
    while (copy != kept->nodes.end() && std::less<VisObj*>{}(copy->node, node)) ++copy;
    const bool found = copy != kept->nodes.end() && copy->node == node;
    if (!found) {
      now.push_back(nodeStateOf(node, &kept->runs));
    } else {
      now.push_back(nodeUnchanged(*copy, kept->runs) ? *copy : copyAgain(*copy, &kept->runs));
    }
  }
  kept->nodes = std::move(now);
  packWhenWasteful(kept);
}

// The nodes the step changed, as they stood before it, into the state; the
// copy then takes them as they stand now. Short of memory, the whole copy
// becomes the state's, as a page taken whole would be.
void keepChangedNodes(TLTextState* state, PageNodes* kept) {
  std::vector<std::size_t> changed;
  try {
    for (std::size_t i = 0; i < kept->nodes.size(); ++i)
      if (!nodeUnchanged(kept->nodes[i], kept->runs)) changed.push_back(i);
    state->nodes.reserve(changed.size());
    for (std::size_t i : changed) state->nodes.push_back(copyKept(kept->nodes[i], kept->runs, &state->runs));
  } catch (const std::bad_alloc&) {
    state->nodes = std::move(kept->nodes);
    state->runs = std::move(kept->runs);
    keptPages.clear();
    return;
  }
  try {
    for (std::size_t i : changed) kept->nodes[i] = copyAgain(kept->nodes[i], &kept->runs);
    packWhenWasteful(kept);
  } catch (const std::bad_alloc&) {
    keptPages.clear();
  }
}

TLTextState* takeState(FPPage* page, bool fromKeptNodes) {
  try {
    auto state = std::make_unique<TLTextState>();
    state->page = page;
    state->decorations = page->decorations;
    state->order = listOrder(page);
    takeGalleysAndLines(state.get());
    std::shared_ptr<PageNodes> kept = fromKeptNodes ? pageNodesOf(page) : nullptr;
    if (!kept) {
      takeNodes(state.get());
      return state.release();
    }
    const std::vector<VisObj*> nodes = nodesToTake(state.get());
    bringUpToDate(kept.get(), nodes);
    takeDicts(state.get(), nodes);
    state->pageNodes = std::move(kept);
    return state.release();
  } catch (const std::bad_alloc&) {
    keptPages.clear();
    trvSetError(kErrOutOfMemory, "Text state");
    return nullptr;
  }
}

}  // namespace

TLTextState* tlTextStateTake(FPPage* page) { return takeState(page, false); }

TLTextState* tlTextStateTakeForStep(FPPage* page) { return takeState(page, true); }

void tlTextStateKeepChanged(TLTextState* state) {
  if (!state) return;
  if (state->order == listOrder(state->page)) {
    state->orderKept = false;
    state->order = {};
  }
  if (std::shared_ptr<PageNodes> kept = std::move(state->pageNodes)) keepChangedNodes(state, kept.get());
  std::erase_if(state->nodes, [&](const NodeState& node) { return nodeUnchanged(node, state->runs); });
  std::erase_if(state->dicts, dictUnchanged);
  std::erase_if(state->lines, [&](const LineState& line) { return lineUnchanged(line, state->lineNodes); });
  pack(&state->nodes, &state->runs.records, &NodeState::recordAt, &NodeState::recordSize);
  pack(&state->nodes, &state->runs.glyphs, &NodeState::glyphsAt, &NodeState::glyphCount);
  pack(&state->nodes, &state->runs.edits, &NodeState::editAt, &NodeState::editCount);
  pack(&state->lines, &state->lineNodes, &LineState::nodesAt, &LineState::nodeCount);
}

int tlTextStatePut(const TLTextState* state, FPRect* area) {
  FPPage* page = state->page;
  for (const GalleyState& kept : state->galleys) *kept.galley = kept.record;
  page->galleys = state->galleys.empty() ? nullptr : state->galleys.front().galley;
  page->decorations = state->decorations;
  for (const LineState& line : state->lines)
    if (int rc = putLine(line, state->lineNodes)) return rc;
  for (const DictState& dict : state->dicts)
    if (int rc = putDict(dict)) return rc;
  for (const NodeState& node : state->nodes) putNode(node, state->runs);
  if (state->orderKept) putOrder(page, state->order);
  *area = {};
  for (const GalleyState& kept : state->galleys) fpRectUnionNonNull(area, area, &kept.galley->node.obj.bbox);
  fpPageSetModified(page);
  return 0;
}

FPPage* tlTextStatePage(const TLTextState* state) { return state ? state->page : nullptr; }

void tlTextStateFree(TLTextState* state) { delete state; }
