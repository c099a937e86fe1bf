// The link family: the document's current link, anchor and bookmark as the
// templates write them (TARGET, HYPERDEST and IFHYPERDEST, BOOKMARK_TITLE,
// PAGEREF, URL and RTF_URL), and NESTING, a named-value target over the
// bookmark nesting counter.
#include <cmath>
#include <string>

#include "analysis/layout/layout_doc.h"
#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "core/text/istr.h"
#include "export/macro/basic_srep.h"
#include "export/macro/srep_write.h"
#include "export/macros/macro_registrars.h"
#include "export/macros/macro_scope.h"
#include "export/macros/macro_text.h"
#include "export/macros/named_macro.h"

namespace {

// Writes the document's current link state into the output: anchor names, destinations, page
// numbers, titles and addresses. Each macro first makes sure a document is active, then reads the
// ExportLinkState inside it. Only HYPERDEST with an argument changes that state, by using up the
// destination. The bookmark nesting depth is kept apart, in a counter of the program that NESTING
// is bound to by address.
constexpr int kOffsetBytes = 30;

int32_t gNesting = 0;

// Goes through the active document without a check, so macroNeedsDocument must have succeeded
// first.
ExportLinkState* linkState() { return &trvGetActiveDoc()->link; }

// Checks the room up front so that a failure carries the calling macro's own message.
int putOr(char16_t** cur, char16_t* end, const std::u16string& text, const char* message) {
  if (static_cast<std::ptrdiff_t>(text.size()) > end - *cur) return trvSetError(kErrBufferTooSmall, "%s", message);
  return macroPut(cur, end, text.c_str());
}

int expandTarget(const NamedMacro*, char16_t** cur, char16_t* end, int, char16_t**) {
  if (int rc = macroNeedsDocument("TARGET")) return rc;
  // HYPERDEST builds its names with the same "t" prefix, so anchor 12 and a link to destination 12
  // both read t12. Both are plain ASCII, which makes widening them character by character correct.
  const std::string text = "t" + std::to_string(linkState()->targetId);
  return putOr(cur, end, std::u16string(text.begin(), text.end()), "Target macro");
}

int expandHyperDest(const NamedMacro*, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  if (argc > 1) return trvSetError(kErrSyntax, "IFHYPERDEST requires 1 arg only");
  if (int rc = macroNeedsDocument("HYPERDEST")) return rc;
  ExportLinkState* link = linkState();
  // -1 means no destination, and both forms then write nothing.
  if (link->destId == -1) return 0;
  if (argc == 1) {
    if (int rc = putOr(cur, end, argv[0], "HyperDest macro")) return rc;
    // The form with an argument uses the destination up: until a new one is set, later calls write
    // nothing. The form without one leaves it, as does a write that fails. The argument count
    // picks the form, not the name used.
    link->destId = -1;
    return 0;
  }
  const std::string text = "t" + std::to_string(link->destId);
  return putOr(cur, end, std::u16string(text.begin(), text.end()), "hyperDest macro");
}

int expandBookmarkTitle(const NamedMacro*, char16_t** cur, char16_t* end, int, char16_t**) {
  if (int rc = macroNeedsDocument("BOOKMARK_TITLE")) return rc;
  const char16_t* title = linkState()->bookmarkTitle;
  // A missing title writes nothing and isn't an error.
  if (!title) return 0;
  if (static_cast<std::ptrdiff_t>(istrlen(title)) > end - *cur)
    return trvSetError(kErrBufferTooSmall, "BOOKMARK_TITLE macro");
  return macroPutDocumentText(cur, end, title);
}

int expandPageRef(const NamedMacro*, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  if (argc > 1) return trvSetError(kErrTooManyArguments, "Too many arguments for PAGEREF macro");
  if (int rc = macroNeedsDocument("PAGEREF")) return rc;
  // Pages are counted from 0 inside and from 1 in the output, with at least two digits. Target
  // page 4 gives 05, and with an offset of 2 it gives 07.
  long page = linkState()->targetPage + 1L;
  if (argc == 1) {
    double offset = 0;
    macroNumberArg(argv[0], kOffsetBytes, &offset);
    page += static_cast<long>(std::trunc(offset));
  }
  if (end - *cur <= (argc ? 11 : 10)) return trvSetError(kErrBufferTooSmall, argc ? "PAGEREF" : "PAGEREF macro");
  return macroPutFormatted(cur, end, 0, "%02ld", page);
}

// URL writes the link's address as the format escapes text; RTF_URL with
// every backslash written as four.
int expandUrl(const NamedMacro* macro, char16_t** cur, char16_t* end, int, char16_t**) {
  // RTF_URL is the first name of its target, hence position 0.
  const bool rtf = macro->which == 0;
  if (int rc = macroNeedsDocument(rtf ? "RTF_URL" : "URL")) return rc;
  const char* text = linkState()->text;
  std::u16string url;
  for (const char* at = text ? text : ""; *at; ++at) {
    // The literal is four backslashes once the compiler has read it, so a\b grows from three
    // characters to six.
    if (rtf && *at == '\\') url += u"\\\\\\\\";
    else url += static_cast<char16_t>(static_cast<unsigned char>(*at));
  }
  if (static_cast<std::ptrdiff_t>(url.size()) > end - *cur)
    return trvSetError(kErrBufferTooSmall, rtf ? "RTF_URL" : "Target URL macro");
  // The RTF form is already escaped above and is written as it stands; a second escaping would
  // double its backslashes again.
  return rtf ? macroPut(cur, end, url.c_str()) : macroPutDocumentText(cur, end, url.c_str());
}

}  // namespace

// Hands out the counter itself, so a write through the pointer changes what NESTING gives.
int32_t* trvNestingCounter() { return &gNesting; }
// Each enter needs its leave: the counter has no lower limit and would drift until the next reset.
void bookmarkNestingEnter() { ++gNesting; }
void bookmarkNestingLeave() { --gNesting; }
void bookmarkNestingReset() { gNesting = 0; }

void registerLinkMacros(Srep* srep) {
  addNamedTarget(srep, "TARGET", expandTarget);
  addNamedTarget(srep, "HYPERDEST|IFHYPERDEST", expandHyperDest);
  addNamedTarget(srep, "BOOKMARK_TITLE", expandBookmarkTitle);
  addNamedTarget(srep, "PAGEREF", expandPageRef);
  // The target keeps working on the live counter, which is why it gets an address; gNesting is
  // static and outlives any Srep.
  if (SrepTarget* nesting = basicSrepTargetCreate("NESTING", &gNesting)) srepAddTarget(srep, nesting);
  // RTF_URL must stay first, since expandUrl takes position 0 as the RTF form.
  addNamedTarget(srep, "RTF_URL|URL", expandUrl);
}
