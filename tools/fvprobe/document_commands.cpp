// Sub-commands over an opened document: info, objects, stream.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/dict.h"
#include "core/document_raii.h"
#include "core/engine_settings.h"
#include "core/error_status.h"
#include "core/feed.h"
#include "core/name.h"
#include "core/object_access.h"
#include "core/object_table.h"
#include "core/stream_record.h"
#include "core/xref.h"
#include "doc/document_access.h"
#include "doc/document_raii.h"
#include "fvprobe/commands.h"

namespace {

struct DocArgs {
  const char* file = nullptr;
  const char* password = nullptr;
  std::vector<const char*> rest;  // further positional arguments
};

// FILE, then positional arguments, with --password P anywhere.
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

// Opens the file, trying the password as user and as owner password.
folvo::OpenDocPtr openDocument(const DocArgs& args) {
  if (args.password) {
    int length = static_cast<int>(std::strlen(args.password));
    fpSetOpenPassword(args.password, length);
    fpSetOpenOwnerPassword(args.password, length);
  }
  return folvo::OpenDocPtr(fpDocOpen(args.file));
}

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

// Filters whose output only a renderer can use: their data is not counted.
bool isRendererFilter(const FPObj* filter) {
  static const char* const kNames[] = {"DCTDecode", "DCT", "JPXDecode", "JBIG2Decode", "CCITTFaxDecode", "CCF"};
  if (filter->type != kObjName) return false;
  for (const char* name : kNames)
    if (std::strcmp(filter->v.name->text, name) == 0) return true;
  return false;
}

bool hasRendererFilter(FPStream* stream) {
  FPName* key = fpNameFind("Filter");
  FPDictEntry** slot = key && stream->dict ? fpDictFindSlot(stream->dict, key) : nullptr;
  if (!slot || !*slot) return false;
  const FPObj* filter = &(*slot)->value;
  if (filter->type != kObjArray) return isRendererFilter(filter);
  for (int32_t i = 0; i < filter->v.array->count; ++i)
    if (isRendererFilter(&filter->v.array->elements[i])) return true;
  return false;
}

// Calls `sink` with each block of the stream's decoded data; false with the
// error status set when the data cannot be read.
template <typename Sink>
bool readStream(const FPObj* object, Sink sink) {
  FPStream* stream = fpObjGetStream(object);
  if (!stream) return false;
  char buffer[16384];
  for (;;) {
    long got = fpFeedRead(stream->topFeed, buffer, sizeof buffer);
    if (got <= 0) return true;
    sink(buffer, got);
  }
}

// The key of object `number` in the cross-reference, or 0.
FPObjKey keyOfNumber(FPDoc* doc, long number) {
  for (int32_t i = 0; i < fpXrefGetCount(doc); ++i) {
    FPObjKey key = fpXrefGetEntryKey(doc, i);
    if (key && fpObjKeyNumber(key) == static_cast<uint32_t>(number)) return key;
  }
  return 0;
}

}  // namespace

int probeInfo(int argc, char** argv) {
  DocArgs args;
  if (!parseDocArgs(argc, argv, &args) || !args.rest.empty()) return probeUsage();
  folvo::EngineScope engine;
  if (engine.code()) return probeFail("engine");
  folvo::OpenDocPtr doc = openDocument(args);
  if (!doc) return probeFail(args.file);
  std::printf("version: %s\n", formatVersion(fpDocGetVersion(doc.get())).c_str());
  std::printf("pages: %d\n", fpDocGetPageCount(doc.get()));
  std::printf("encrypted: no\n");
  return 0;
}

int probeXref(int argc, char** argv) {
  DocArgs args;
  if (!parseDocArgs(argc, argv, &args) || !args.rest.empty()) return probeUsage();
  folvo::EngineScope engine;
  if (engine.code()) return probeFail("engine");
  folvo::OpenDocPtr doc = openDocument(args);
  if (!doc) return probeFail(args.file);
  const FPXref* xref = doc->xref;
  for (int32_t i = 0; i < xref->count; ++i) {
    const FPXrefEntry& entry = xref->entries[i];
    if (entry.inUse) std::printf("%d %u %ld\n", entry.number, entry.generation, doc->headerOffset + entry.offset);
  }
  return 0;
}

int probeObjects(int argc, char** argv) {
  DocArgs args;
  if (!parseDocArgs(argc, argv, &args) || !args.rest.empty()) return probeUsage();
  folvo::EngineScope engine;
  if (engine.code()) return probeFail("engine");
  folvo::OpenDocPtr doc = openDocument(args);
  if (!doc) return probeFail(args.file);
  for (int32_t i = 0; i < fpXrefGetCount(doc.get()); ++i) {
    FPObjKey key = fpXrefGetEntryKey(doc.get(), i);
    if (!key) continue;
    FPObj* object = fpDocGetObj(doc.get(), key);
    int number = static_cast<int>(fpObjKeyNumber(key));
    int generation = static_cast<int>(fpObjKeyGeneration(key));
    if (!object) return probeFail(("object " + std::to_string(number)).c_str());
    std::printf("%d %d %s", number, generation, typeName(object));
    if (object->type == kObjFile) {
      long length = 0;
      if (hasRendererFilter(object->v.stream)) {
        std::printf(" -");
      } else if (readStream(object, [&](const char*, long got) { length += got; })) {
        std::printf(" %ld", length);
      } else {
        return probeFail(("stream " + std::to_string(number)).c_str());
      }
    }
    std::printf("\n");
  }
  return 0;
}

int probeStream(int argc, char** argv) {
  DocArgs args;
  long number = -1;
  if (!parseDocArgs(argc, argv, &args) || args.rest.size() != 1) return probeUsage();
  const char* text = args.rest[0];
  auto parsed = std::from_chars(text, text + std::strlen(text), number);
  if (parsed.ec != std::errc() || *parsed.ptr) return probeUsage();
  folvo::EngineScope engine;
  if (engine.code()) return probeFail("engine");
  folvo::OpenDocPtr doc = openDocument(args);
  if (!doc) return probeFail(args.file);
  FPObjKey key = keyOfNumber(doc.get(), number);
  FPObj* object = key ? fpDocGetObj(doc.get(), key) : nullptr;
  if (!object) {
    if (!key) trvSetError(kErrDoesNotExist, "Object does not exist [%ld]", number);
    return probeFail(text);
  }
  if (object->type != kObjFile) {
    trvSetError(kErrTypeCheck, "Not a stream");
    return probeFail(text);
  }
  if (!readStream(object, [](const char* data, long got) { std::fwrite(data, 1, static_cast<std::size_t>(got), stdout); }))
    return probeFail(text);
  return 0;
}

