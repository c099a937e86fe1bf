/*
 * Turns command words into a file, a password and leftover words, opens the document, and reads
 * and prints the small values that commands share. A command first calls parseDocArgs, then builds
 * a ProbeDocument from the result and returns its failed() code if that is not zero. runProbeEdit
 * and runProbeListing wrap this sequence for commands that need only a callback. The number
 * readers accept a text only as a whole and report failure by returning false, leaving the message
 * to the caller.
 */
#include "fvprobe/document_args.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/engine_settings.h"
#include "core/objects/repair_notes.h"
#include "core/parser/xref.h"
#include "doc/navigate/page_map_raii.h"
#include "fvprobe/commands.h"

// Takes --password wherever it stands, the first other word as the file and the remainder in
// order: "a.pdf --page 3 --password x out.eps" gives file a.pdf and rest --page, 3, out.eps.
// Options it does not know stay in rest for the command to read, so the file has to come before
// them. The pointers lead into argv, which must outlive args.
bool parseDocArgs(int argc, char** argv, DocArgs* args) {
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--password") == 0) {
      if (++i == argc) return false;
      args->password = argv[i];
    } else if (!args->file) {
      args->file = argv[i];
    } else {
      args->rest.push_back(argv[i]);
    }
  }
  return args->file != nullptr;
}

// Treats each word starting with "--" as an option with a value: "a --dpi 72 b" gives positional a
// and b and one call option("--dpi", "72"). A flag without a value cannot be read this way. On
// false, positional may already hold some words.
bool splitProbeOptions(const std::vector<const char*>& rest, std::vector<const char*>* positional,
                       const std::function<bool(const char* name, const char* value)>& option) {
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const char* word = rest[i];
    if (std::strncmp(word, "--", 2) != 0) {
      positional->push_back(word);
      continue;
    }
    // The size test comes first, so an option that is the last word fails before the word after it
    // is read.
    if (i + 1 == rest.size() || !option(word, rest[i + 1])) return false;
    ++i;
  }
  return true;
}

ProbeDocument::ProbeDocument(const DocArgs& args) {
  if (engine_.code()) {
    failed_ = probeFail("engine");
    return;
  }
  // Must precede fpDocOpen, which is given no password. The one password is set for both roles, so
  // the user need not say which kind it is.
  if (args.password) {
    int length = static_cast<int>(std::strlen(args.password));
    fpSetOpenPassword(args.password, length);
    fpSetOpenOwnerPassword(args.password, length);
  }
  doc_.reset(fpDocOpen(args.file));
  if (!doc_) failed_ = probeFail(args.file);
}

// Searches the directory from its start and returns the first match, or 0 when no entry has this
// number.
FPObjKey keyOfNumber(FPDoc* doc, long number) {
  for (int32_t i = 0; i < fpXrefGetCount(doc); ++i) {
    FPObjKey key = fpXrefGetEntryKey(doc, i);
    if (key && fpObjKeyNumber(key) == static_cast<uint32_t>(number)) return key;
  }
  return 0;
}

// Accepts a whole decimal number from 0 up; null, empty text, "+5", "12x" and values too large for
// 32 bits fail. The target may have changed even on false: "12x" leaves 12 in it.
bool readProbeNumber(const char* text, int32_t* value) {
  if (!text) return false;
  const char* end = text + std::strlen(text);
  auto result = std::from_chars(text, end, *value);
  return result.ec == std::errc() && result.ptr == end && *value >= 0;
}

// Writes left, bottom, right, top, as in "[0 0 612 792]", each in the shortest form that reads
// back as the same float.
std::string formatProbeBox(const FPRect& box) {
  std::string text = "[";
  for (float value : {box.left, box.bottom, box.right, box.top}) {
    char number[32];
    auto result = std::to_chars(number, number + sizeof number, value);
    if (text.size() > 1) text += ' ';
    text.append(number, result.ptr);
  }
  return text + "]";
}

// Keeps a text on one output line. The cast matters where char is signed: without it the bytes of
// non-ASCII UTF-8 characters would be negative and turn into spaces.
std::string probeLineText(std::string text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  return text;
}

int runProbeEdit(int argc, char** argv, ProbeEdit edit) {
  DocArgs args;
  if (!parseDocArgs(argc, argv, &args) || args.rest.empty()) return probeUsage();
  const char* out = args.rest[0];
  const std::vector<const char*> operations(args.rest.begin() + 1, args.rest.end());
  ProbeDocument doc(args);
  if (doc.failed()) return doc.failed();
  ProbeWords words{operations};
  // Counted after opening, so that only repairs noted during the edit are printed, whether it
  // succeeds or not.
  const int32_t repairs = fpDocRepairCount(doc.get());
  const int rc = edit(doc.get(), words, out);
  printProbeRepairs(doc.get(), repairs);
  return rc;
}

int runProbeListing(int argc, char** argv, ProbeListing list) {
  DocArgs args;
  if (!parseDocArgs(argc, argv, &args) || !args.rest.empty()) return probeUsage();
  ProbeDocument doc(args);
  if (doc.failed()) return doc.failed();
  // Has to live until `list` returns; it is then destroyed before the document it was made from.
  folvo::PageMapScope map(doc.get());
  if (map.code()) return probeFail("page map");
  return list(doc.get());
}

// Needs exactly `count` numbers with single commas between them: for 4, "0,0,10,20" passes, while
// "0,0,10" and "0,0,10,20," fail.
bool readProbeNumbers(const char* text, int count, float* values) {
  if (!text) return false;
  const char* end = text + std::strlen(text);
  for (int i = 0; i < count; ++i) {
    auto result = std::from_chars(text, end, values[i]);
    if (result.ec != std::errc()) return false;
    text = result.ptr;
    if (i + 1 < count && (text == end || *text++ != ',')) return false;
  }
  return text == end;
}

// A single number fills both ends, so "3" gives 3 and 3. Pages count from 1, hence 0 is refused.
// The ends are not put in order: "5-2" gives 5 and 2.
bool readProbeRange(const char* text, int32_t* first, int32_t* last) {
  const char* dash = std::strchr(text, '-');
  if (!dash) return readProbeNumber(text, first) && readProbeNumber(text, last) && *first > 0;
  const std::string head(text, dash);
  return readProbeNumber(head.c_str(), first) && readProbeNumber(dash + 1, last) && *first > 0 && *last > 0;
}

// The count can be higher than the number of notes that can be read. With 12 repairs and notes for
// the first 10, a call from 0 prints ten notes and then "2 more".
void printProbeRepairs(const FPDoc* doc, int32_t from) {
  const int32_t count = fpDocRepairCount(doc);
  int32_t index = from;
  for (; const char* note = fpDocRepairNote(doc, index); ++index) std::fprintf(stderr, "fvprobe: repaired: %s\n", note);
  if (count > index) std::fprintf(stderr, "fvprobe: repaired: %d more\n", count - index);
}
