#pragma once
// The arguments of the sub-commands over a document, and its opening.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/geometry/geometry_types.h"
#include "core/objects/document_raii.h"
#include "doc/model/document_raii.h"
#include "fvprobe/probe_engine.h"

struct DocArgs {
  const char* file = nullptr;
  const char* password = nullptr;
  std::vector<const char*> rest;  // further positional arguments
};

// FILE, then positional arguments, with --password P anywhere. False
// without a file or with --password last.
bool parseDocArgs(int argc, char** argv, DocArgs* args);

// Splits the words after FILE into positional words and "--name value"
// options, each handed to `option` (which refuses an unknown name or a bad
// value with false). False when an option has no value or is refused.
bool splitProbeOptions(const std::vector<const char*>& rest, std::vector<const char*>* positional,
                       const std::function<bool(const char* name, const char* value)>& option);

// The engine started and the file opened for one sub-command, the password
// tried as user and as owner password; both end with it. When either fails
// the error is printed and failed() is the exit code, else 0.
class ProbeDocument {
 public:
  explicit ProbeDocument(const DocArgs& args);
  ProbeDocument(const ProbeDocument&) = delete;
  ProbeDocument& operator=(const ProbeDocument&) = delete;

  int failed() const { return failed_; }
  FPDoc* get() const { return doc_.get(); }
  FPDoc* operator->() const { return doc_.get(); }

 private:
  ProbeEngine engine_;
  folvo::OpenDocPtr doc_;
  int failed_ = 0;
};

// The key of object `number` in the cross-reference, or 0.
FPObjKey keyOfNumber(FPDoc* doc, long number);

// The operation words after a sub-command's files, taken one by one.
struct ProbeWords {
  const std::vector<const char*>& words;
  std::size_t next = 0;

  bool done() const { return next >= words.size(); }
  // The next word, or null when none is left.
  const char* take() { return done() ? nullptr : words[next++]; }
};

// A whole decimal number of at least 0 (locale-independent); false for
// null, other text or a negative number.
bool readProbeNumber(const char* text, int32_t* value);
// A page range "A-B" or a single page "A", pages from 1.
bool readProbeRange(const char* text, int32_t* first, int32_t* last);

// `count` numbers separated by commas (locale-independent); false for null
// or other text.
bool readProbeNumbers(const char* text, int count, float* values);

// "[x0 y0 x1 y1]" of a box (left, bottom, right, top), each number as short
// as it reads back exactly.
std::string formatProbeBox(const FPRect& box);

// What reading or saving mended or passed over, on standard error: a line
// a repair noted from `from` on (`fvprobe: repaired: <text>`), then how
// many more were noted past the texts kept.
void printProbeRepairs(const FPDoc* doc, int32_t from = 0);

// `text` on one line: control characters become spaces.
std::string probeLineText(std::string text);

// The shape of the sub-commands that edit a document: IN OUT
// [--password P] OPERATION...; `edit` applies the operation words to the
// opened IN and saves OUT. Returns the exit code.
typedef int (*ProbeEdit)(FPDoc* doc, ProbeWords& words, const char* out);
int runProbeEdit(int argc, char** argv, ProbeEdit edit);

// The shape of the sub-commands that list what a document holds: FILE
// [--password P]; `list` runs with the document's page map built. Returns
// the exit code.
typedef int (*ProbeListing)(FPDoc* doc);
int runProbeListing(int argc, char** argv, ProbeListing list);
