/*
 * Reads a run of text nodes by following `continuation`: its length, fragments, glyph offsets and
 * quads.
 */
#include "edit/text/text_runs.h"

int32_t fpTextRunLength(const VisObj* node) {
  int32_t n = 0;
  for (const VisObj* f = node; f; f = fpVisText(f)->continuation) ++n;
  return n;
}

VisObj* fpTextRunAdvance(VisObj* node, int32_t n) {
  VisObj* f = node;
  for (int32_t i = 0; f && i < n; ++i) f = fpVisText(f)->continuation;
  return f;
}

int32_t fpTextGetRunCodes(const VisObj* node, int32_t* values, int32_t max) {
  int32_t n = 0;
  for (const VisObj* f = node; f && n < max; f = fpVisText(f)->continuation) values[n++] = fpVisText(f)->runOffset;
  return n;
}

const FPQuad* fpTextRunQuad(const VisObj* node, int32_t n) {
  // Joining widens the head's own quad to the whole run and saves the head fragment's in
  // `runQuad`, so that one is given.
  if (n == 0) return fpVisText(node)->continuation ? &fpVisText(node)->runQuad : &node->quad;
  const VisObj* f = fpTextRunAdvance(const_cast<VisObj*>(node), n);
  return f ? &f->quad : nullptr;
}
