/*
 * Meters a render in fractions of a step. Each finished node adds its fraction, and only when the
 * whole part of the sum changes is the record advanced and a percentage reported. The counters
 * live in the context, so the start must run before the first step. Cancelling is tested at every
 * node, even when nothing advances.
 */
#include "render/ops/render_progress.h"

#include <algorithm>
#include <cstdio>

#include "render/ops/render_walk.h"

namespace {

constexpr const char* kImageText = "Rendering image ... ";

void report(RendStruct* context, int percent) {
  if (percent == context->lastPercent) return;
  context->lastPercent = percent;
  char text[64];
  if (context->imageProgress) {
    std::snprintf(text, sizeof text, "%s", kImageText);
  } else {
    std::snprintf(text, sizeof text, "Rendering page %d...", context->page ? context->page->index + 1 : 0);
  }
  trvProgressPercent(context->progress, 1, text, 100, percent);
}

}  // namespace

void renderProgressStart(RendStruct* context) {
  int nodes = 0;
  for (const VisObj* node = context->listHead; node; node = node->next)
    if (!renderPassesOver(context, node)) ++nodes;
  // With 4 stripes and 200 nodes the weight is 40 and each node adds 0.05, so 20 nodes make one
  // advance, ten a stripe. With 3 nodes the weight is 12 and every node advances once.
  float weight = static_cast<float>(context->stripeCount) * static_cast<float>(std::min(nodes, 10));
  context->shareStep = weight > 0 ? context->progressShare / weight : context->progressShare;
  context->stepSize = nodes > 0 ? 10.0f / static_cast<float>(nodes) : 0;
  context->stepCounter = 0;
  context->lastStep = 0;
  context->shareDone = 0;
  // No percentage equals -1, so the report of 0 below is not taken for a repeat.
  context->lastPercent = -1;
  report(context, 0);
}

int renderProgressStep(RendStruct* context) {
  if (trvProgressCheckCancel(context->progress)) {
    context->cancelled = 1;
    return 1;
  }
  context->stepCounter += context->stepSize;
  int whole = static_cast<int>(context->stepCounter);
  if (whole == context->lastStep) return 0;
  context->lastStep = whole;
  trvProgressAdvance(context->progress, context->shareStep);
  context->shareDone += context->shareStep;
  // An image is measured against this render's own share, a page against the total of the whole
  // record.
  if (context->imageProgress) {
    float share = context->progressShare;
    report(context, static_cast<int>(share != 0 ? context->shareDone * 100 / share : context->shareDone * 100));
  } else if (context->progress && context->progress->total > 0) {
    report(context, static_cast<int>(trvProgressGetDone(context->progress) * 100 / context->progress->total));
  }
  return 0;
}
