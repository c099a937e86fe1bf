// The list writer: each node kind of a run of the display list as content.
#include <cerrno>
#include <cstring>

#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "doc/write/content_write.h"
#include "doc/write/content_writer.h"
#include "doc/write/decoration_hooks.h"
#include "doc/content/form_xobject.h"
#include "doc/content/vis_list.h"

namespace {

// A changed group or widget form: its members become its own stream.
int rewriteForm(ContentWriter* w, VisObj* node) {
  FPDoc* doc = w->doc;
  FPDict** list = doc->extGList;
  int32_t last = doc->extGLast;
  doc->extGList = node->extGStack;
  doc->extGLast = node->extGDepth;
  int rc = fpFormModifyStream(w->page, node);
  doc->extGList = list;
  doc->extGLast = last;
  return rc;
}

// A form start: `*skip` is set when its members are not written here.
int formStart(ContentWriter* w, VisObj* node, bool* skip) {
  const bool widget = fpFormIsWidgetAppearance(node);
  *skip = true;
  // A widget's appearance is drawn through its widget, never in the page's
  // own content.
  if (!fpVisForm(node)->modified) return widget ? 0 : fpWriterForm(w, node, true);
  if (!widget && !fpFormIsGroup(node)) {
    *skip = false;
    return 0;
  }
  if (int rc = rewriteForm(w, node)) return rc;
  return widget ? 0 : fpWriterForm(w, node, false);
}

bool pairsWith(const VisObj* node, const VisObj* end, int kind) {
  return node->next && node->next != end && node->next->kind == kind;
}

// Passes over the nodes after `from` up to and including `to` (all the
// rest before `end` when null).
void passOverRun(ContentWriter* w, const VisObj* from, const VisObj* to, const VisObj* end) {
  for (const VisObj* n = from->next; n && n != end; n = n->next) {
    cwPassOver(w, n);
    if (n == to) return;
  }
}

// A path; after a gradient path the walk goes on after the end of its
// stripes, or ends with the list when they have none.
int writePath(ContentWriter* w, VisObj** n, const VisObj* end) {
  VisObj* node = *n;
  int rc = fpWriterPath(w, node);
  const int code = fpVisPath(node)->paintCode;
  if (rc == 0 && fpPaintCodeClips(code) && code >= kPaintGradientFillStroke) {
    *n = cwGradientRunEnd(node, end);
    passOverRun(w, node, *n, end);
  }
  return rc;
}

// Writes one node; `*n` moves to the last node it handled (null: the walk
// ends), `*skip` counts the forms whose members are passed over.
int writeNode(ContentWriter* w, VisObj** n, const VisObj* end, int* skip) {
  VisObj* node = *n;
  switch (node->kind) {
    case kVisText: return fpWriterText(w, node, end, n);
    case kVisPath: return writePath(w, n, end);
    case kVisImage:
    case kVisInlineImage: return fpWriterImage(w, node);
    case kVisGSave:
      if (pairsWith(node, end, kVisGRestore)) {
        *n = node->next;
        return 0;
      }
      cwOpenLevel(w, node);
      return 0;
    case kVisGRestore:
    case kVisEMC: cwCloseLevel(w, node); return 0;
    case kVisFormStart: {
      bool skipMembers = false;
      int rc = formStart(w, node, &skipMembers);
      if (skipMembers) *skip = 1;
      return rc;
    }
    case kVisBDC:
    case kVisBMC:
      if (pairsWith(node, end, kVisEMC)) {
        *n = node->next;
        return 0;
      }
      if (int rc = fpWriterMarkedContent(w, node)) return rc;
      cwOpenLevel(w, node);
      return 0;
    case kVisMP:
    case kVisDP: return fpWriterMarkedContent(w, node);
    default: return 0;  // form ends, widget marks and galleys write nothing
  }
}

int walk(ContentWriter* w, VisObj* first, const VisObj* end) {
  int skip = 0;
  for (VisObj* n = first; n && n != end; n = n->next) {
    if (skip) {
      cwPassOver(w, n);
      if (n->kind == kVisFormStart) ++skip;
      if (n->kind == kVisFormEnd) --skip;
      continue;
    }
    if (n->excluded) {
      cwPassOver(w, n);
      continue;
    }
    cwSettleOwed(w);
    if (int rc = writeNode(w, &n, end, &skip)) return rc;
    if (!n) break;
  }
  cwCloseAllLevels(w);
  return 0;
}

}  // namespace

VisObj* cwGradientRunEnd(VisObj* node, const VisObj* end) {
  for (VisObj* n = node; n && n != end; n = n->next) {
    if (n->gradientEnd == 1) return n;
  }
  return nullptr;
}

int fpVisListWrite(FPPage* page, VisObj* first, VisObj* last, const char* path, FPRect* bboxOut, FPDict* resources) {
  if (!path) return 0;
  FILE* file = trvFopen(path, "wb");
  if (!file) return trvSetError(kErrOpenFailed, "'%s', reason: %s", path, std::strerror(errno));
  ContentWriter w = {};
  w.page = page;
  w.doc = page->doc;
  w.file = file;
  w.formDict = resources && resources != page->resources ? resources : nullptr;
  cwStateReset(&w);
  cwText(&w, "0 g\n");
  // A form starts from the state it is drawn in: what the text writer
  // takes as given is set, the rest is written where a node needs it.
  if (w.formDict) {
    cwStateUnknown(&w);
    cwText(&w, "100 Tz 0 TL 0 Ts\n");
  }
  int rc = fpDocInstallDecorations(page, &first, &last);
  if (rc == 0) {
    if (bboxOut) fpVisRunBBox(bboxOut, first, last);
    rc = walk(&w, first, last);
    fpDocFreeDecorations(page);
  }
  cwFlush(&w);
  if (trvFclose(file) != 0) w.writeFailed = true;
  if (rc == 0 && w.writeFailed) rc = trvSetError(kErrWriteFailed, "Write failed: %s", path);
  return rc;
}
