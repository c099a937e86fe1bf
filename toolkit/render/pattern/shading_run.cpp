#include "render/pattern/shading_run.h"

#include <cstring>

#include "doc/content/path_node.h"
#include "render/pattern/pattern_select.h"
#include "render/pattern/shading_nodes.h"

namespace {

// FNV-1a over the bytes of what a node paints.
class Stamp {
 public:
  template <typename T>
  void add(const T& value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char byte : bytes) hash_ = (hash_ ^ byte) * 16777619u;
  }
  void addColour(const FPColour& colour) {
    add(colour.space);
    add(colour.count);
    for (int i = 0; i < colour.count && i < kColourMaxComponents; ++i) add(colour.comps[i]);
    add(fpColourInfo(colour).patternDict);
    add(fpColourInfo(colour).patternStream);
  }
  void addNode(const VisObj* node) {
    add(node->kind);
    add(node->excluded);
    add(node->hidden);
    add(node->gradientEnd);
    if (node->kind != kVisPath) return;
    const VisPath* path = fpVisPath(node);
    add(path->paintCode);
    add(path->lineWidth);
    add(path->ctm);
    addColour(path->fill);
    addColour(path->stroke);
    addColour(path->paint);  // its coverage, which keeps the stamp, left out
    for (const PathOp* op = path->segments; op; op = op->next) {
      add(op->header);
      for (uint32_t i = 0; i < pathOpCount(op); ++i) add(op->values[i]);
    }
  }
  // Never 0, which stands for no stamp.
  uint32_t value() const { return hash_ ? hash_ : 1; }

 private:
  uint32_t hash_ = 2166136261u;
};

// The shaded path's painting colour is a source colour (a shading or a
// shading pattern), never a device colour: its coverage weight, which only
// device colours use, keeps the stamp.
uint32_t keptStamp(const VisPath* path) { return static_cast<uint32_t>(path->paint.coverage); }

bool isShadedPath(const VisObj* node) { return node && node->kind == kVisPath && keptStamp(fpVisPath(node)) != 0; }

uint32_t stampOf(const VisObj* shaded) {
  Stamp stamp;
  stamp.addNode(shaded);
  if (!fpPathIsClipPainted(fpVisPath(shaded)->paintCode)) return stamp.value();
  // The run, up to its end marker (a run cut short stamps what is there).
  const VisObj* node = shaded->next;
  for (int n = 0; node && n <= kShadingRunMaxNodes; ++n, node = node->next) {
    stamp.addNode(node);
    if (node->kind != kVisPath || node->gradientEnd) break;
  }
  return stamp.value();
}

}  // namespace

void shadingRunStampSet(VisObj* shaded) {
  fpVisPath(shaded)->paint.coverage = static_cast<int32_t>(stampOf(shaded));
}

bool shadingRunPaintsItself(RendStruct* context, const VisObj* node) {
  if (!isShadedPath(node)) return false;
  if (context->shadedRun != node) {
    const VisPath* path = fpVisPath(node);
    context->shadedRun = node;
    context->shadedRunPaints = patternIsShading(&path->paint) && keptStamp(path) == stampOf(node);
  }
  return context->shadedRunPaints != 0;
}

bool shadingRunStepPassedOver(RendStruct* context, const VisObj* node) {
  const VisObj* shaded = node ? node->clipParent : nullptr;
  if (!isShadedPath(shaded) || !fpPathIsClipPainted(fpVisPath(shaded)->paintCode)) return false;
  // The node lies in the run: only steps, none of them its end, lead back to the shaded path.
  const VisObj* back = node->prev;
  for (int n = 0; back && n < kShadingRunMaxNodes; ++n, back = back->prev) {
    if (back == shaded) return shadingRunPaintsItself(context, shaded);
    if (back->kind != kVisPath || back->gradientEnd) return false;
  }
  return false;
}
