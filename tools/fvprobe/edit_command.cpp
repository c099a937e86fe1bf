// fvprobe edit: text editing started on a page and a script of caret
// moves, keystrokes, undo and redo steps and saves run on its stories, then
// the page saved.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "core/geometry/quad_space.h"
#include "core/text/utf8_codec.h"
#include "doc/page/page.h"
#include "doc/write/save.h"
#include "edit/layout/galleys.h"
#include "edit/layout/line_locate.h"
#include "edit/layout/lines.h"
#include "edit/layout/story_typing.h"
#include "edit/undo/redo.h"
#include "edit/undo/undo.h"
#include "fvprobe/begin_edit.h"
#include "fvprobe/commands.h"
#include "fvprobe/document_args.h"
#include "fvprobe/layout_toolkit.h"

namespace {

struct EditArgs {
  DocArgs doc;
  int32_t page = 0;
  bool timings = false;
  std::vector<const char*> steps;
};

bool parseEditArgs(int argc, char** argv, EditArgs* args) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--page") == 0) {
      if (++i == argc || !readProbeNumber(argv[i], &args->page) || args->page < 1) return false;
    } else if (std::strcmp(argv[i], "--timings") == 0) {
      args->timings = true;
    } else {
      rest.push_back(argv[i]);
    }
  }
  if (args->page < 1 || !parseDocArgs(static_cast<int>(rest.size()), rest.data(), &args->doc)) return false;
  if (args->doc.rest.empty()) return false;
  args->steps.assign(args->doc.rest.begin() + 1, args->doc.rest.end());
  return true;
}

struct Caret {
  TLine* line = nullptr;
  int32_t index = 0;
};

struct EditSession {
  FPDoc* pdf;
  FPPage* page;
  std::vector<TLine*> stories;
  Caret caret;
  std::vector<double> keystrokeMs;  // each keystroke typed or deleted
};

double msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The position `n` characters into the story (every character counts,
// paragraph ends too); its end when the story is shorter.
void storyPosition(TLine* first, int32_t n, Caret* out) {
  TLine* last = first;
  for (TLine* line = first; line; line = line->next) {
    if (n < line->count) {
      *out = {line, n};
      return;
    }
    n -= line->count;
    if (line->count > 0) last = line;
  }
  *out = {last, last->count > 0 ? last->count - 1 : 0};
}

int placeCaret(EditSession* s, const char* value) {
  int32_t story = 0, index = 0;
  const char* colon = std::strchr(value, ':');
  if (!colon || !readProbeNumber(std::string(value, colon).c_str(), &story) || !readProbeNumber(colon + 1, &index) ||
      story < 1 || story > static_cast<int32_t>(s->stories.size()) || index < 0)
    return trvSetError(kErrOutOfRange, "No such caret position: %s", value);
  storyPosition(fpTLFirstLine(s->stories[story - 1]), index, &s->caret);
  return 0;
}

int placeCaretAt(EditSession* s, const char* value) {
  float xy[2] = {};
  if (!readProbeNumbers(value, 2, xy)) return trvSetError(kErrOutOfRange, "No such point: %s", value);
  const float x = xy[0], y = xy[1];
  TLine* line = fpPageFindTextLineAtPoint(s->page, x, y);
  if (!line) return trvSetError(kErrOutOfRange, "No text line at %s", value);
  // The character is found where the page shows the point.
  FPPoint shown = {x, y};
  if (s->page->quadSpace) quadSpacePointToUpright(s->page->quadSpace, &shown);
  s->caret = {line, fpTLLineCharAtX(line, shown.x, shown.y)};
  return 0;
}

// The keystrokes of `text`: "\n" a paragraph end, "\r" a forced break,
// written out or as the control characters themselves.
std::u16string keystrokes(const char* text) {
  std::u16string keys;
  for (const char* c = text; *c;) {
    if (c[0] == '\\' && (c[1] == 'n' || c[1] == 'r')) {
      keys.push_back(c[1] == 'n' ? u'\n' : u'\r');
      c += 2;
      continue;
    }
    char16_t units[2] = {};
    const std::size_t n = utf8DecodeNext(c, units);
    if (n == 0) break;
    keys.append(units, n);
  }
  return keys;
}

int typeText(EditSession* s, const char* text) {
  for (char16_t key : keystrokes(text)) {
    const int ch = key == u'\n' ? kTLParaEnd : key == u'\r' ? kTLForcedBreak : key;
    const auto start = std::chrono::steady_clock::now();
    if (int rc = fpTLTypeChar(&s->caret.line, &s->caret.index, ch)) return rc;
    s->keystrokeMs.push_back(msSince(start));
  }
  return 0;
}

int deleteChars(EditSession* s, const char* count, int forward) {
  int32_t n = 0;
  if (!readProbeNumber(count, &n) || n < 0) return trvSetError(kErrOutOfRange, "Bad count: %s", count);
  for (int32_t i = 0; i < n; ++i) {
    const auto start = std::chrono::steady_clock::now();
    if (int rc = fpTLTypeDelete(&s->caret.line, &s->caret.index, forward)) return rc;
    s->keystrokeMs.push_back(msSince(start));
  }
  return 0;
}

// After an undo step the caret goes where the step's text selection
// starts, else to the document's caret.
void caretAfterUndo(EditSession* s, const FPUndoInfo* info) {
  int32_t index = 0;
  TLine* line = nullptr;
  if (info->textSelection.startChar)
    line = fpTLFindCharPos(s->caret.line, info->textSelection.startChar, &index);
  if (!line) line = fpTLGetDocCaret(s->caret.line, &index);
  if (line) s->caret = {line, index};
}

// K undo steps (`redo` false) or redo steps, fewer when none are left.
int undoSteps(EditSession* s, const char* count, bool redo) {
  int32_t n = 0;
  if (!readProbeNumber(count, &n) || n < 0) return trvSetError(kErrOutOfRange, "Bad count: %s", count);
  FPSelect* select = s->pdf->select;
  for (int32_t i = 0; i < n && (redo ? fpSelectCanRedo(select) : fpSelectCanUndo(select)); ++i) {
    FPUndoInfo* info = redo ? fpSelectRedoStep(select) : fpSelectUndoStep(select);
    if (!info) return trvGetError() ? trvGetError() : kErrInternal;
    caretAfterUndo(s, info);
    fpUndoInfoFree(info);
  }
  return 0;
}

// What the view does when it redraws: every line's changed flag read and
// cleared, so that the next re-flow lays out only what the next step changes.
void takeChanged(const EditSession& s) {
  for (TLine* story : s.stories)
    for (TLine* line = fpTLFirstLine(story); line; line = line->next) fpTLLineTakeChanged(line);
}

int runStep(EditSession* s, const char* step) {
  const char* eq = std::strchr(step, '=');
  if (!eq) return trvSetError(kErrOutOfRange, "Unknown step: %s", step);
  const std::string name(step, eq);
  const char* value = eq + 1;
  if (name == "caret") return placeCaret(s, value);
  if (name == "caret-at") return placeCaretAt(s, value);
  if (name == "undo" || name == "redo") return undoSteps(s, value, name == "redo");
  // The document saved as it stands, editing going on.
  if (name == "save") return fpDocSave(value, s->pdf, 0, 0, 0);
  if (!s->caret.line) return trvSetError(kErrOutOfRange, "No caret for %s", step);
  if (name == "type") return typeText(s, value);
  if (name == "delete") return deleteChars(s, value, 1);
  if (name == "backspace") return deleteChars(s, value, 0);
  return trvSetError(kErrOutOfRange, "Unknown step: %s", step);
}

void appendUtf8(std::string* out, char16_t unit) {
  const char16_t units[2] = {unit, 0};
  const char16_t* from = units;
  char bytes[kUtf8MaxBytes + 1] = {};
  out->append(bytes, utf8EncodeNext(from, bytes));
}

// The story's paragraphs, one line each: "story S para P: TEXT", blanks
// (soft ones too) and forced breaks as spaces, soft hyphens left out;
// lines follow each other as their characters do.
void printStory(int story, TLine* first) {
  std::string text;
  int para = 0;
  for (TLine* line = first; line; line = line->next) {
    for (int32_t i = 0; i < line->count; ++i) {
      if (fpTLIsSoftHyphen(line->nodes[i])) continue;
      const int control = fpTLControlCode(line->nodes[i]);
      if (control == kTLParaEnd || control == kTLParaMark) {
        std::printf("story %d para %d: %s\n", story, ++para, text.c_str());
        text.clear();
        continue;
      }
      const int u = control >= 0 ? 32 : fpTLGetCharCodeAtPos(line, i);
      appendUtf8(&text, static_cast<char16_t>(u == kTLSoftSpace || u < 32 ? 32 : u));
    }
  }
  if (!text.empty()) std::printf("story %d para %d: %s\n", story, ++para, text.c_str());
}

// "keystrokes=<n> median-ms=<ms> worst-ms=<ms> save-ms=<ms>", then
// "keystroke-ms=" and each keystroke's time in the order typed.
void printTimings(const std::vector<double>& ms, double saveMs) {
  std::vector<double> sorted = ms;
  std::sort(sorted.begin(), sorted.end());
  const double median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
  const double worst = sorted.empty() ? 0 : sorted.back();
  std::printf("keystrokes=%zu median-ms=%.3f worst-ms=%.3f save-ms=%.3f\n", ms.size(), median, worst, saveMs);
  std::printf("keystroke-ms=");
  for (std::size_t i = 0; i < ms.size(); ++i) std::printf("%s%.3f", i ? "," : "", ms[i]);
  std::printf("\n");
}

int editPage(TRVDoc* doc, FPDoc* pdf, const EditArgs& args) {
  TRVPage* layoutPage = trvDocGetPage(doc, args.page - 1);
  EditSession session{pdf, fpDocGetPage(pdf, args.page - 1), {}, {}, {}};
  if (!layoutPage || !session.page || probeBeginTextEdit(pdf, layoutPage, &session.stories) != 0)
    return probeFail("begin edit");
  if (probeHyphenationSetUp("en-gb") != 0) return probeFail("hyphenation");
  takeChanged(session);
  for (const char* step : args.steps) {
    if (runStep(&session, step) != 0) return probeFail(step);
    takeChanged(session);
  }
  for (size_t i = 0; i < session.stories.size(); ++i)
    printStory(static_cast<int>(i + 1), fpTLFirstLine(session.stories[i]));
  std::printf("undo depth: %d\n", static_cast<int>(fpSelectUndoCount(pdf->select)));
  fpPageRelease(session.page);
  const auto start = std::chrono::steady_clock::now();
  if (fpDocSave(args.doc.rest[0], pdf, 0, 0, 0) != 0) return probeFail(args.doc.rest[0]);
  if (args.timings) printTimings(session.keystrokeMs, msSince(start));
  return 0;
}

}  // namespace

int probeEdit(int argc, char** argv) {
  EditArgs args;
  if (!parseEditArgs(argc, argv, &args)) return probeUsage();
  return withLayout(args.doc, args.page, [&](TRVDoc* doc, FPDoc* pdf) { return editPage(doc, pdf, args); });
}
