// fvprobe format: characters of a story of a page formatted step by step,
// each step one undo group with the story re-flowed (or an undo, a redo, a
// save), the selection's format printed before and after, and the document
// saved.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "core/base/scoped_free.h"
#include "core/objects/name.h"
#include "core/objects/object_make.h"
#include "doc/content/vis_obj.h"
#include "doc/fonts/system_font_dict.h"
#include "doc/page/page_record.h"
#include "doc/write/save.h"
#include "edit/fonts/font_repair.h"
#include "edit/format/select_format.h"
#include "edit/layout/layout_undo.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/lines.h"
#include "edit/layout/story_reflow.h"
#include "edit/styles/styles.h"
#include "edit/undo/redo.h"
#include "edit/undo/text_layout_undo.h"
#include "edit/undo/undo.h"
#include "export/find/page_stories.h"
#include "export/find/select_format_stats.h"
#include "fonts/font/font.h"
#include "fvprobe/commands.h"
#include "fvprobe/document_args.h"
#include "fvprobe/layout_toolkit.h"

namespace {

// Applies formatting steps to a run of characters in one story, then saves the document. The
// arguments name a page, a story and a character range, followed by OUT and the steps. formatPage
// builds the page's stories, makes one selection and keeps it through every step; runStep handles
// undo, redo and save itself and sends the others to applyStep inside an undo group. Failures
// travel back as error codes, with the message in the shared error status, and the first one ends
// the run before OUT is written.
struct FormatArgs {
  DocArgs doc;
  int32_t page = 0;
  int32_t story = 0;
  int32_t start = 0;
  int32_t end = 0;
  std::vector<const char*> steps;
};

// Reads STORY:START-END. The text "2:5-9" selects characters 5 to 8 of the second story: stories
// count from 1, characters from 0, and the end is excluded, so it must be greater than the start.
bool readSelection(const char* text, FormatArgs* args) {
  const char* colon = text ? std::strchr(text, ':') : nullptr;
  // The dash is looked for only behind the colon, so the three numbers must come in this order.
  const char* dash = colon ? std::strchr(colon, '-') : nullptr;
  if (!colon || !dash) return false;
  const std::string story(text, colon), start(colon + 1, dash);
  return readProbeNumber(story.c_str(), &args->story) && readProbeNumber(start.c_str(), &args->start) &&
         readProbeNumber(dash + 1, &args->end) && args->story > 0 && args->end > args->start;
}

bool parseFormatArgs(int argc, char** argv, FormatArgs* args) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--page") == 0) {
      // The index moves on before the test, so an option standing last is refused instead of
      // reading past argc.
      if (++i == argc || !readProbeNumber(argv[i], &args->page) || args->page < 1) return false;
    } else if (std::strcmp(argv[i], "--select") == 0) {
      if (++i == argc || !readSelection(argv[i], args)) return false;
    } else {
      rest.push_back(argv[i]);
    }
  }
  // Both fields start at 0, so this also catches a missing --page or --select.
  if (args->page < 1 || args->story < 1) return false;
  if (!parseDocArgs(static_cast<int>(rest.size()), rest.data(), &args->doc) || args->doc.rest.empty()) return false;
  // The first remaining word is OUT and the rest are the steps, kept in the order given because
  // each works on the result of the one before. They point into argv and are not copied.
  args->steps.assign(args->doc.rest.begin() + 1, args->doc.rest.end());
  return true;
}

// The characters from story position `start` up to `end` (excluded),
// positions counting every character of the story's lines.
TLSelect* selectRange(TLine* first, int32_t start, int32_t end) {
  // The two ends stay null when the story is too short to reach them, which the test below turns
  // into an error.
  VisObj* a = nullptr;
  VisObj* b = nullptr;
  int32_t position = 0;
  for (TLine* line = first; line; line = line->next)
    for (int32_t i = 0; i < line->count; ++i, ++position) {
      // For the range 5-9 the first node is the one at position 5 and the last the one at 8, since
      // the end is excluded. A range of one character finds the same node twice.
      if (position == start) a = line->nodes[i];
      if (position == end - 1) b = line->nodes[i];
    }
  if (!a || !b) {
    trvSetError(kErrOutOfRange, "No characters %d-%d in the story", start, end);
    return nullptr;
  }
  return fpTLCreateSelection(first, a, b);
}

std::string number(float value) {
  char text[32];
  // Four significant digits, so 12.3456 prints as 12.35. Values closer to zero than 0.00005 print
  // as 0, which keeps rounding noise such as -1e-06, and a negative zero, out of the output.
  std::snprintf(text, sizeof text, "%.4g", std::fabs(value) < 0.00005f ? 0.0f : value);
  return text;
}

std::string colourText(const FPColour& colour, int state) {
  if (state == kColourNone) return "none";
  if (state == kColourMixed) return "mixed";
  std::string text;
  // The components are joined by commas, so a pure red in RGB reads 1,0,0.
  for (int i = 0; i < colour.count; ++i) text += (i ? "," : "") + number(colour.comps[i]);
  return text;
}

// One function serves both kinds of spacing; the caller passes the getter to ask. The getter's
// result says whether the characters agree, and value counts only when they do.
std::string spacingText(int (*get)(TLSelect*, int32_t*), TLSelect* selection) {
  int32_t value = 0;
  const int common = get(selection, &value);
  // Differing values are an ordinary answer here, so an error the getter may have set is dropped.
  // Later steps read the error status to tell a failure from an end and must not find it there.
  trvClearError();
  return common ? std::to_string(value) : "mixed";
}

std::string alignText(TLSelect* selection) {
  FPObj* value = fpTLSelectGetParaProperty(selection, "TextAlign");
  // No common value means that the paragraphs differ; a value that is there but matches no
  // alignment letter prints as none.
  if (!value) return "mixed";
  const int letter = fpTLAlignLetterFromName(value->type == kObjName ? value->v.name : nullptr);
  return letter ? std::string(1, static_cast<char>(letter)) : "none";
}

// One line: what the selection's characters have in common.
void printFormat(const char* when, TLSelect* selection) {
  // The toolkit reports disagreement in several ways, each turned into the word mixed: a null
  // font, a negative size or line width, or a zero result for the rise, which also covers the
  // script. A font that is common but gives no name prints as a question mark.
  float size = 0, rise = 0, width = 0;
  FPFont* font = fpTLSelectGetFontAndSize(selection, &size);
  ScopedFree<char> name(fpTLSelectGetCommonFontName(selection));
  int32_t script = 0;
  const int oneRise = fpTLSelectGetSuperScript(selection, &rise, &script);
  FPColour fill = {}, stroke = {};
  int fillState = 0, strokeState = 0;
  fpTLSelectGetColours(selection, &fill, &stroke, &fillState, &strokeState);
  fpTLSelectGetLineWidth(selection, &width);
  std::printf("%s font=%s size=%s charspace=%s wordspace=%s rise=%s script=%s fill=%s stroke=%s linewidth=%s "
              "underline=%d strike=%d align=%s\n",
              when, name ? name.get() : (font ? "?" : "mixed"), size < 0 ? "mixed" : number(size).c_str(),
              spacingText(fpTLSelectGetCharSpace, selection).c_str(),
              spacingText(fpTLSelectGetWordSpace, selection).c_str(), oneRise ? number(rise).c_str() : "mixed",
              oneRise ? std::to_string(script).c_str() : "mixed", colourText(fill, fillState).c_str(),
              colourText(stroke, strokeState).c_str(), width < 0 ? "mixed" : number(width).c_str(),
              fpTLSelectHasDecoration(selection, kTDUnderline), fpTLSelectHasDecoration(selection, kTDStrikeThrough),
              alignText(selection).c_str());
}

// A font the page draws text in named `name` (its subset tag ignored), else
// the installed font of that name.
FPFont* findFont(FPDoc* pdf, const FPPage* page, const char* name) {
  // The walk starts behind the list's head, which is only an anchor, and passes over objects that
  // are no text.
  for (const VisObj* node = page->listHead.next; node; node = node->next) {
    if (node->kind != kVisText) continue;
    FPFont* font = fpVisText(node)->font;
    char text[256] = {};
    fpFontGetName(font, text, sizeof text);
    // A name like ABCDEF+Garamond is compared as Garamond. The comparison is exact, with case, and
    // the first match on the page wins.
    const char* plus = std::strchr(text, '+');
    if (std::strcmp(plus ? plus + 1 : text, name) == 0) return font;
  }
  // Reached only when no text on the page uses the name, so a font already in use is preferred to
  // a second one from the system.
  FPFont* font = fpFindSystemFont(nullptr, 0, pdf, name);
  if (!font && !trvGetError()) trvSetError(kErrDoesNotExist, "No font named %s", name);
  return font;
}

int setColour(TLSelect* selection, const char* value, bool fill) {
  float rgb[3] = {};
  // Three numbers are needed, as the colour is always built as RGB.
  if (!readProbeNumbers(value, 3, rgb)) return trvSetError(kErrInvalidArgument, "Not a colour: %s", value);
  const FPColour colour = fpColourMakeRGB(rgb[0], rgb[1], rgb[2]);
  return fill ? fpTLSelectSetFillColour(selection, &colour) : fpTLSelectSetStrokeColour(selection, &colour);
}

int setAlign(TLSelect* selection, const char* letter) {
  // The length is tested first because strchr also finds the terminating zero, so an empty text
  // would otherwise pass as a letter.
  if (std::strlen(letter) != 1 || !std::strchr("LRCF", letter[0]))
    return trvSetError(kErrInvalidArgument, "Not an alignment: %s", letter);
  const FPObj name = fpObjMakeName(fpNameIntern(fpTLAlignNameFromLetter(letter[0])));
  return fpTLSelectSetParaProperty(selection, "TextAlign", &name);
}

// `count` steps taken back (undo) or made again (redo) by `step`.
int replaySteps(FPDoc* pdf, const char* count, FPUndoInfo* (*step)(FPSelect*)) {
  int32_t k = 0;
  if (!readProbeNumber(count, &k)) return trvSetError(kErrInvalidArgument, "Not a count: %s", count);
  for (int32_t i = 0; i < k; ++i) {
    // Each step returns a record that belongs to the caller and is freed here.
    FPUndoInfo* info = step(pdf->select);
    // Null means either a failure, whose code is passed on, or that the steps ran out, which is an
    // error as well. With undo=3 and two groups on the stack, both are taken back before the third
    // try fails, and they stay taken back.
    if (!info) return trvGetError() ? trvGetError() : trvSetError(kErrStackUnderflow, "No steps left");
    fpUndoInfoFree(info);
  }
  return 0;
}

// Takes the program of the selection's one font out of the document, or
// puts it back; the story re-flows with the font's new widths.
int repairFont(FPDoc* pdf, TLSelect* selection, bool unembed) {
  // The size is asked for only because the call returns it with the font; the font alone is used.
  float size = 0;
  FPFont* font = fpTLSelectGetFontAndSize(selection, &size);
  if (!font) return trvSetError(kErrInvalidArgument, "The selection has more than one font");
  // The snapshot and the re-flow record are taken before the font is touched, so both hold the
  // state as it was. If either fails, the font stays unchanged.
  if (int rc = fpTLSelectSnapShot(selection)) return rc;
  if (int rc = fpTLRecordSelectionReflow(selection)) return rc;
  return unembed ? fpFontUnembed(font) : fpFontReembed(pdf, font);
}

// The caller must look at ok before using the result, as a value of 0 may be a real one.
float readFloat(const char* text, bool* ok) {
  float value = 0;
  *ok = readProbeNumbers(text, 1, &value);
  return value;
}

// One formatting step on the selection; `value` follows the '='.
int applyStep(TRVDoc* doc, FPDoc* pdf, TLSelect* selection, const std::string& name, const char* value) {
  bool ok = true;
  // The name picks the step, and each branch returns the toolkit's code, 0 for success. Steps
  // without a value, such as super or underline, ignore whatever follows the equals sign.
  if (name == "size") {
    const float size = readFloat(value, &ok);
    // A size must be positive; unreadable text and a size of 0 or less give the same error.
    return ok && size > 0 ? trvSelectSetFontSize(selection, size, doc) : trvSetError(kErrInvalidArgument, "size");
  }
  if (name == "font") {
    // The font is looked for first on the page of the selection's line, so a step can name a font
    // by what the page already uses.
    FPFont* font = findFont(pdf, selection->line->page, value);
    return font ? trvSelectSetFont(selection, font, doc) : trvGetError();
  }
  if (name == "charspace" || name == "wordspace") {
    const float v = readFloat(value, &ok);
    if (!ok) return trvSetError(kErrInvalidArgument, "%s", name.c_str());
    // The toolkit takes whole thousandths, so the number is rounded to the nearest, halves away
    // from zero: 12.5 becomes 13 and -2.5 becomes -3.
    const auto thousandths = static_cast<int32_t>(std::lround(v));
    return name == "charspace" ? fpTLSelectSetCharSpace(selection, thousandths)
                               : fpTLSelectSetWordSpace(selection, thousandths);
  }
  if (name == "rise") {
    const float rise = readFloat(value, &ok);
    return ok ? fpTLSelectSetRise(selection, rise) : trvSetError(kErrInvalidArgument, "rise");
  }
  if (name == "super") return trvSelectSetScript(selection, kScriptSuper, doc);
  if (name == "sub") return trvSelectSetScript(selection, kScriptSub, doc);
  if (name == "normal") return trvSelectSetScript(selection, kScriptNormal, doc);
  if (name == "fill" || name == "stroke") return setColour(selection, value, name == "fill");
  // The decoration is only ever switched on; an undo step is the way to take it off again.
  if (name == "underline") return fpTLSelectSetDecoration(selection, kTDUnderline, 1);
  if (name == "strike") return fpTLSelectSetDecoration(selection, kTDStrikeThrough, 1);
  if (name == "align") return setAlign(selection, value);
  if (name == "unembed" || name == "reembed") return repairFont(pdf, selection, name == "unembed");
  // An unknown name is found only here, after runStep has opened the undo group, which runStep
  // then closes.
  return trvSetError(kErrInvalidArgument, "Unknown step %s", name.c_str());
}

// A colour moves no character: the program re-flows nothing after it.
bool movesCharacters(const std::string& step) { return step != "fill" && step != "stroke"; }

// A step as one undo group, the story re-flowed after it when it moves
// characters; undo and redo steps take groups back and make them again.
int runStep(TRVDoc* doc, FPDoc* pdf, TLSelect* selection, const char* step) {
  // Split at the first equals sign, so a path given to save may hold others: save=a=b.pdf is saved
  // as a=b.pdf. A step without the sign gets an empty value.
  const char* equals = std::strchr(step, '=');
  const std::string name = equals ? std::string(step, equals) : std::string(step);
  const char* value = equals ? equals + 1 : "";
  // Undo, redo and save return before a group is opened: the first two work on the stack of
  // finished groups, and a save has nothing to take back.
  if (name == "undo") return replaySteps(pdf, value, fpSelectUndoStep);
  if (name == "redo") return replaySteps(pdf, value, fpSelectRedoStep);
  // A save between the steps, as the user saves while editing goes on.
  if (name == "save") return fpDocSave(value, pdf, 0, 0, 0);
  if (int rc = fpSelectUndoBegin(pdf->select, name.c_str())) return rc;
  int rc = applyStep(doc, pdf, selection, name, value);
  // Still inside the group, so that one undo takes back the change together with the re-flow it
  // caused. After a failed step the story is not re-flowed.
  if (rc == 0 && movesCharacters(name)) rc = fpTLReflow(selection->line, nullptr, nullptr);
  // The group is closed even when the step failed, as an open one would swallow the next step. The
  // step's own error goes before one from the closing.
  const int closed = fpSelectUndoEnd(pdf->select);
  return rc ? rc : closed;
}

int formatPage(TRVDoc* doc, FPDoc* pdf, const FormatArgs& args) {
  TRVPage* layoutPage = trvDocGetPage(doc, args.page - 1);
  std::vector<PageStory> built;
  if (!layoutPage || trvPageBuildStories(layoutPage, &built) != 0) return probeFail("format");
  // The story number comes from the command line and is checked here, before it is used as an
  // index one lower.
  if (args.story > static_cast<int32_t>(built.size())) {
    trvSetError(kErrOutOfRange, "No story %d on page %d", args.story, args.page);
    return probeFail("format");
  }
  // A reference into built, which must therefore stay unchanged while the story is in use.
  const PageStory& story = built[static_cast<std::size_t>(args.story - 1)];
  // Positions count the characters as `find` sees them.
  ScopedFree<TLSelect> selection(selectRange(story.first, args.start, args.end));
  if (!selection) return probeFail("select");
  // Set up before the first step, so that every re-flow runs with the same hyphenation.
  if (probeHyphenationSetUp("en-gb") != 0) return probeFail("format");
  printFormat("before", selection.get());
  // All steps share the one selection, which must stay valid through re-flows, undo and redo. The
  // first failing step ends the command without the line printed after the steps and without
  // writing OUT, though files from earlier save steps remain.
  for (const char* step : args.steps)
    if (runStep(doc, pdf, selection.get(), step) != 0) return probeFail(step);
  printFormat("after", selection.get());
  if (fpDocSave(args.doc.rest[0], pdf, 0, 0, 0) != 0) return probeFail(args.doc.rest[0]);
  return 0;
}

}  // namespace

int probeFormat(int argc, char** argv) {
  FormatArgs args;
  if (!parseFormatArgs(argc, argv, &args)) return probeUsage();
  return withLayout(args.doc, args.page, [&](TRVDoc* doc, FPDoc* pdf) { return formatPage(doc, pdf, args); });
}
