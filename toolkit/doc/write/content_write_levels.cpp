// Save levels and marked content in written content: a q is written with
// its Q and a tag with its EMC, or neither, whatever the list holds.
#include "doc/write/content_write.h"

namespace {

bool isSave(const VisObj* node) { return node->kind == kVisGSave || node->kind == kVisGRestore; }

std::vector<bool>& levelsOf(ContentWriter* w, const VisObj* node) {
  return isSave(node) ? w->saveLevels : w->markLevels;
}

// Pops the innermost level: whether it was written. A closer without a
// level (the list's own fault) closes nothing.
bool popLevel(std::vector<bool>* levels) {
  if (levels->empty()) return false;
  const bool written = levels->back();
  levels->pop_back();
  return written;
}

void writeCloser(ContentWriter* w, int kind) {
  if (kind == kVisGRestore) {
    cwText(w, " Q");
    cwRestore(w);
  } else {
    cwText(w, "\nEMC");
  }
}

}  // namespace

void cwOpenLevel(ContentWriter* w, const VisObj* node) {
  if (node->kind == kVisGSave) {
    cwText(w, " q");
    cwSave(w);
  }
  levelsOf(w, node).push_back(true);
}

void cwCloseLevel(ContentWriter* w, const VisObj* node) {
  if (popLevel(&levelsOf(w, node))) writeCloser(w, node->kind);
}

void cwPassOver(ContentWriter* w, const VisObj* node) {
  switch (node->kind) {
    case kVisGSave:
    case kVisBDC:
    case kVisBMC: levelsOf(w, node).push_back(false); return;
    case kVisGRestore:
    case kVisEMC:
      // Members of an unchanged form never close a level opened before the
      // form as parsed; an edited list might, and its closer then follows
      // what is written in their place.
      if (popLevel(&levelsOf(w, node))) w->owedClosers.push_back(node->kind);
      return;
    default: return;
  }
}

void cwSettleOwed(ContentWriter* w) {
  for (int kind : w->owedClosers) writeCloser(w, kind);
  w->owedClosers.clear();
}

void cwCloseAllLevels(ContentWriter* w) {
  cwSettleOwed(w);
  while (!w->markLevels.empty()) {
    if (popLevel(&w->markLevels)) writeCloser(w, kVisEMC);
  }
  while (!w->saveLevels.empty()) {
    if (popLevel(&w->saveLevels)) writeCloser(w, kVisGRestore);
  }
}
