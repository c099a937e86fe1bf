// fvprobe select: the editing engine's selection on one page, as the object
// tool makes it after the page was shown: by a click, a rectangle or
// everything, then grouped or ungrouped, with what the selection reports.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "core/geometry/rect.h"
#include "doc/content/vis_flags.h"
#include "doc/model/document_access.h"
#include "doc/page/page.h"
#include "doc/page/page_display.h"
#include "edit/query/select_query.h"
#include "edit/select/select.h"
#include "fvprobe/commands.h"
#include "fvprobe/document_args.h"
#include "fvprobe/page_edit_args.h"

namespace {

// kNone stands for no choice read yet, which lets readSelectArgs refuse both a second choice and a
// missing one.
enum class Pick { kNone, kPoint, kRect, kAll };

struct SelectArgs {
  int32_t page = 0;
  Pick pick = Pick::kNone;
  // A point fills the first two; a rectangle fills all four in the order they were typed.
  float values[4] = {};
  std::vector<const char*> edits;  // --group and --ungroup in their order
};

// Reads the options in any order and gives false at the first unknown word or bad value. A page
// and exactly one of --point, --rect and --all are required; a repeated --page replaces the
// earlier one.
bool readSelectArgs(const std::vector<const char*>& words, SelectArgs* args) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string word = words[i];
    const char* value = i + 1 < words.size() ? words[i + 1] : nullptr;
    if (word == "--page") {
      if (!readProbeNumber(value, &args->page) || args->page < 1) return false;
      // Steps over the value, so that it is not read as an option of its own.
      ++i;
    } else if (word == "--point" || word == "--rect") {
      const bool point = word == "--point";
      // The earlier choice is tested first, so a second --point or --rect is refused before it can
      // overwrite the values.
      if (args->pick != Pick::kNone || !value || !readProbeNumbers(value, point ? 2 : 4, args->values)) return false;
      args->pick = point ? Pick::kPoint : Pick::kRect;
      ++i;
    } else if (word == "--all") {
      if (args->pick != Pick::kNone) return false;
      args->pick = Pick::kAll;
    } else if (word == "--group" || word == "--ungroup") {
      args->edits.push_back(words[i]);
    } else {
      return false;
    }
  }
  // The page starts at 0, which --page refuses, so 0 here means that no page was given.
  return args->page > 0 && args->pick != Pick::kNone;
}


// Makes the one selection asked for and returns the engine's code, 0 for success. The default case
// is --all, since readSelectArgs lets no kNone through.
int pick(FPSelect* select, int32_t index, const SelectArgs& args) {
  const float* v = args.values;
  switch (args.pick) {
    case Pick::kPoint: {
      const FPPoint point = {v[0], v[1]};
      int result = 0;
      return fpSelectAtPoint(select, index, &point, &result);
    }
    case Pick::kRect: {
      // The typed order is not the order of FPRect's members: the fourth number goes first, so 10,
      // 20, 30, 40 becomes {40, 10, 20, 30}.
      const FPRect rect = {v[3], v[0], v[1], v[2]};
      return fpSelectByRect(select, index, &rect, 0);
    }
    default: return fpSelectAll(select, index);
  }
}

// Each edit works on the selection the one before it left, so their order matters. The first
// failure ends the run, and probeSelect then prints no selection.
int applyEdits(FPSelect* select, int32_t index, const SelectArgs& args) {
  for (const char* edit : args.edits) {
    const bool group = std::strcmp(edit, "--group") == 0;
    if (int rc = group ? fpSelectGroup(select, index, 1) : fpUngroupSelection(select, index)) return rc;
  }
  return 0;
}

const char* itemKind(const SelectItem* item) {
  // Tested before the children, so a clip group that has some is still called "clip" and not
  // "group".
  if (item->kind == kSelectItemClipGroup) return "clip";
  return item->firstChild ? "group" : "plain";
}

// A group's first node names its kind; its box is its bounds.
const VisObj* firstNode(const SelectItem* item) {
  while (item && !item->node) item = item->firstChild;
  // Null when the chain of first children ends without a node.
  return item ? item->node : nullptr;
}

void printSelection(FPSelect* select, int32_t index) {
  FPColour* fill = nullptr;
  FPColour* stroke = nullptr;
  int fillState = kSelectColourNone, strokeState = kSelectColourNone, components = 0;
  float width = 0;
  fpSelectGetColours(select, index, &fill, &stroke, &fillState, &strokeState, &width);
  const int model = fpSelectGetColourModel(select, index, &components);
  std::printf("count=%d objects=%d bbox=%s fill=%d stroke=%d model=%d\n", fpSelectCount(select),
              fpSelectCountObjects(select), formatProbeBox(*fpSelectGetBBox(select, index)).c_str(), fillState,
              strokeState, model);
  auto** slots = reinterpret_cast<SelectItem**>(select->selected->data);
  // The length counts bytes, not slots: with 8-byte pointers, a length of 24 is 3 slots.
  const auto slotCount = static_cast<int32_t>(select->selected->length / sizeof(SelectItem*));
  for (int32_t i = 0; i < slotCount; ++i) {
    const SelectItem* item = slots[i];
    // Slots can be empty, so fewer lines than slots may be printed.
    if (!item) continue;
    // A copy, so that normalising the box for printing leaves the selection's own box as it was.
    FPRect box = item->node ? item->node->bbox : item->bounds;
    fpRectNormalise(&box);
    std::printf("%s %s %s\n", itemKind(item), fpVisKindName(firstNode(item)), formatProbeBox(box).c_str());
  }
}

}  // namespace

int probeSelect(int argc, char** argv) {
  DocArgs args;
  SelectArgs select;
  if (!parseDocArgs(argc, argv, &args) || !readSelectArgs(args.rest, &select)) return probeUsage();
  ProbeDocument doc(args);
  if (doc.failed()) return doc.failed();
  // Pages are counted from 1 on the command line and from 0 in the engine.
  const int32_t index = select.page - 1;
  FPPage* page = fpDocGetPage(doc.get(), index);
  if (!page) return probeFail(args.file);
  // A page read in part is selected as far as it was read.
  int parseError = 0;
  fpPageGetVisList(page, &parseError);
  int rc = probePreparePage(doc.get(), page);
  FPSelect* selection = fpDocGetSelect(doc.get());
  if (rc == 0) rc = pick(selection, index, select);
  if (rc == 0) rc = applyEdits(selection, index, select);
  if (rc == 0) printSelection(selection, index);
  // Reached after a failed step too, since each step is only skipped once rc is set, so the page
  // is released exactly once.
  fpPageRelease(page);
  return rc ? probeFail("select") : 0;
}
