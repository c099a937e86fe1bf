// Sub-commands over an opened document: info, xref, objects, stream.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/objects/dict.h"
#include "core/objects/document_raii.h"
#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/objects/object_table.h"
#include "core/objects/repair_notes.h"
#include "core/parser/xref.h"
#include "core/security/security_methods.h"
#include "doc/model/document_access.h"
#include "doc/model/document_raii.h"
#include "doc/model/object_walk.h"
#include "doc/page/page.h"
#include "fvprobe/commands.h"
#include "fvprobe/document_args.h"

namespace {

// Uses the shortest form that reads back as the same float, so 1.7 prints as "1.7" and 2.0 as "2".
std::string formatVersion(float version) {
  char text[32];
  auto result = std::to_chars(text, text + sizeof text, version);
  return std::string(text, result.ptr);
}

const char* typeName(const FPObj* object) {
  switch (object->type) {
    case kObjNull: return "null";
    case kObjBool: return "boolean";
    case kObjInt: return "integer";
    case kObjReal: return "real";
    case kObjString: return "string";
    case kObjName: return "name";
    case kObjArray: return "array";
    case kObjDict: return "dictionary";
    case kObjFile: return "stream";
    case kObjRef: return "reference";
    default: return "other";
  }
}

// The first stream whose data could not be decoded, reported after the list.
struct ListFailure {
  // Zero means that no stream has failed yet; printObject fills the fields once and probeObjects
  // tests this one after the walk.
  int code = 0;
  std::string where;
  std::string message;
};

// One line per object; a stream's decoded length, "-" when only a renderer
// decodes it, or "error" when its data cannot be decoded (the listing goes on).
int printObject(FPObjKey key, FPObj* object, void* user) {
  // The line is begun before the stream is decoded and completed in pieces, so every path has to
  // reach the line break at the end.
  std::printf("%u %u %s", fpObjKeyNumber(key), fpObjKeyGeneration(key), typeName(object));
  if (object->type == kObjFile) {
    // Asked before draining, so that such a stream is listed with "-" and is not counted as a
    // failure. The drain below gets no sink, as only the length is wanted.
    if (fpStreamNeedsRenderer(object->v.stream)) {
      std::printf(" -");
    } else if (long length = fpStreamDrain(object, nullptr, nullptr); length >= 0) {
      std::printf(" %ld", length);
    } else {
      std::printf(" error");
      auto* failure = static_cast<ListFailure*>(user);
      // Only the first failure is kept. Its message is copied because the walk goes on and later
      // objects may change the current error. The code falls back to kErrReadFailed when none is
      // set, since a zero would look like no failure.
      if (!failure->code) {
        failure->code = trvGetError() ? trvGetError() : kErrReadFailed;
        failure->where = "object " + std::to_string(fpObjKeyNumber(key));
        failure->message = trvGetErrorMsg();
      }
    }
  }
  std::printf("\n");
  // Zero even after a failed stream, because probeObjects takes any other result of the walk as a
  // failure of the whole listing.
  return 0;
}

// Writes by length and not as a C string, since stream data may contain zero bytes.
void writeOut(const char* data, long length, void*) { std::fwrite(data, 1, static_cast<std::size_t>(length), stdout); }

void printSecurity(const FPSecurity& security) {
  if (!security.encrypted) {
    std::printf("encrypted: no\n");
    return;
  }
  // The key length is held in bytes and printed in bits: 16 gives 128.
  std::printf("encrypted: R%d %d\n", security.revision, security.keyLength * 8);
  std::printf("method: %s %s\n", secMethodName(security.streamMethod), secMethodName(security.stringMethod));
  // The permissions line is left out when the dictionary yields no integer for P.
  const FPObj* permissions = fpDictGetObj(security.encryptDict, "P", kObjInt);
  if (permissions) std::printf("permissions: %d\n", permissions->v.integer);
}

// What the directory was read from, and how many objects object streams hold.
void printCrossReference(FPDoc* doc) {
  const FPXref* xref = doc->xref;
  static const char* const kKinds[] = {"rebuilt", "table", "stream", "hybrid"};
  // The two flags form the index: neither is "rebuilt", both are "hybrid". The order of the names
  // therefore relies on kXrefTables being 1 and kXrefStreams being 2.
  std::printf("cross-reference: %s\n", kKinds[xref->sectionKinds & (kXrefTables | kXrefStreams)]);
  // A set, because many objects share one stream: three objects in stream 12 and one in stream 15
  // print "2 4".
  std::set<int32_t> streams;
  int32_t objects = 0;
  for (int32_t i = 0; i < xref->count; ++i) {
    const FPXrefEntry& entry = xref->entries[i];
    if (!entry.inUse || !entry.stream) continue;
    streams.insert(entry.stream);
    ++objects;
  }
  std::printf("object streams: %zu %d\n", streams.size(), objects);
}

// Counts from 0 but prints from 1. On false nothing has been printed, and the caller reports the
// error. Rotation is held in quarter turns, so 3 prints as 270.
bool printPage(FPDoc* doc, int32_t index) {
  FPPage* page = fpDocGetPage(doc, index);
  if (!page) return false;
  std::printf("page %d: media=%s crop=%s rotate=%d\n", index + 1, formatProbeBox(page->mediaBox).c_str(),
              formatProbeBox(page->cropBox).c_str(), page->rotation * 90);
  fpPageRelease(page);
  return true;
}

}  // namespace

int probeInfo(int argc, char** argv) {
  DocArgs args;
  if (!parseDocArgs(argc, argv, &args) || !args.rest.empty()) return probeUsage();
  ProbeDocument doc(args);
  if (doc.failed()) return doc.failed();
  std::printf("version: %s\n", formatVersion(fpDocGetVersion(doc.get())).c_str());
  std::printf("pages: %d\n", doc->pageCount);
  printSecurity(doc->openedSecurity);
  printCrossReference(doc.get());
  for (int32_t i = 0; i < doc->pageCount; ++i) {
    if (!printPage(doc.get(), i)) return probeFail(args.file);
  }
  // Comes last, so that repairs noted while the pages were read are listed along with those from
  // opening.
  printProbeRepairs(doc.get());
  return 0;
}

int probeXref(int argc, char** argv) {
  DocArgs args;
  if (!parseDocArgs(argc, argv, &args) || !args.rest.empty()) return probeUsage();
  ProbeDocument doc(args);
  if (doc.failed()) return doc.failed();
  const FPXref* xref = doc->xref;
  for (int32_t i = 0; i < xref->count; ++i) {
    const FPXrefEntry& entry = xref->entries[i];
    if (!entry.inUse) continue;
    // An object inside an object stream is listed with that stream's number. For others
    // headerOffset is added to the stored offset: 500 with a headerOffset of 10 prints 510.
    if (entry.stream)
      std::printf("%d %u in %d %ld\n", entry.number, entry.generation, entry.stream, entry.offset);
    else
      std::printf("%d %u %ld\n", entry.number, entry.generation, doc->headerOffset + entry.offset);
  }
  return 0;
}

int probeObjects(int argc, char** argv) {
  DocArgs args;
  if (!parseDocArgs(argc, argv, &args) || !args.rest.empty()) return probeUsage();
  ProbeDocument doc(args);
  if (doc.failed()) return doc.failed();
  ListFailure failure;
  // Taken after opening, so only repairs noted during the walk are printed below.
  const int32_t repairs = fpDocRepairCount(doc.get());
  if (fpDocForEachObject(doc.get(), printObject, &failure) != 0) return probeFail(args.file);
  printProbeRepairs(doc.get(), repairs);
  if (failure.code) {
    // Sends the buffered list out before the message on stderr, which keeps the two in order when
    // both go to the same place.
    std::fflush(stdout);
    // Makes the kept failure current again for probeFail to print. The "%s" is needed because the
    // message may itself contain percent signs.
    trvSetError(failure.code, "%s", failure.message.c_str());
    return probeFail(failure.where.c_str());
  }
  return 0;
}

int probeStream(int argc, char** argv) {
  DocArgs args;
  long number = -1;
  if (!parseDocArgs(argc, argv, &args) || args.rest.size() != 1) return probeUsage();
  const char* text = args.rest[0];
  auto parsed = std::from_chars(text, text + std::strlen(text), number);
  // The number must fill the whole word: "12x" stops at the x and gives the usage text. This is
  // settled before the document is opened.
  if (parsed.ec != std::errc() || *parsed.ptr) return probeUsage();
  ProbeDocument doc(args);
  if (doc.failed()) return doc.failed();
  FPObjKey key = keyOfNumber(doc.get(), number);
  if (!key) {
    // keyOfNumber reports a missing object only by returning 0, so the error that probeFail prints
    // is set here.
    trvSetError(kErrDoesNotExist, "Object does not exist [%ld]", number);
    return probeFail(text);
  }
  FPObj* object = fpDocGetObj(doc.get(), key);
  // The data is written out as it is decoded, so a stream that fails midway may leave its first
  // part on stdout along with exit code 1.
  if (!object || fpStreamDrain(object, writeOut, nullptr) < 0) return probeFail(text);
  return 0;
}
