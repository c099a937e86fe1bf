// The end of a written file: one cross-reference section over every number
// up to the highest written, and the trailer.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/document_record.h"
#include "core/security/security_write.h"
#include "core/parser/xref.h"
#include "doc/write/writer.h"
#include "doc/write/writer_file_internal.h"
#include "doc/write/writer_internal.h"

namespace {

// Free entries link to the next free number; the last links to 0. Entry 0
// heads the list.
std::vector<int32_t> fpWriterNextFree(const std::vector<bool>& written) {
  // Filled from the highest number down, so that `following` holds the nearest free number above
  // n. With 1, 3 and 5 written, size is 6 and the walk gives next[4] = 0, next[2] = 4 and next[0]
  // = 2: the list runs 0, 2, 4, 0. Slots of written numbers are filled too, but writeSection
  // doesn't read them.
  std::vector<int32_t> next(written.size(), 0);
  int32_t following = 0;
  for (auto n = static_cast<int32_t>(written.size()) - 1; n >= 0; --n) {
    next[n] = following;
    if (n > 0 && !written[n]) following = n;
  }
  return next;
}

void writeEntry(SerialisationInfo* writer, long offset, int generation, char kind) {
  char line[32];
  // A classic cross-reference entry is exactly 20 bytes, as readers find one by multiplying: 10
  // digits, space, 5 digits, space, kind, space, newline. Changing the format breaks that lookup.
  int length = std::snprintf(line, sizeof line, "%010ld %05d %c \n", offset, generation, kind);
  fpWriterWrite(writer, line, static_cast<std::size_t>(length));
}

// Returns the number after the last one written (the trailer's /Size).
int32_t writeSection(SerialisationInfo* writer) {
  SerialisedObj* begin = writer->entries;
  SerialisedObj* end = begin + writer->entriesWritten;
  // Entries were recorded in the order the objects were written; the loop below takes them in step
  // with n, so they must rise by number, one for each number.
  std::sort(begin, end, [](const SerialisedObj& a, const SerialisedObj& b) { return a.number < b.number; });
  // With nothing written the section still holds entry 0, hence size 1.
  const int32_t size = begin == end ? 1 : end[-1].number + 1;
  std::vector<bool> written(static_cast<std::size_t>(size), false);
  for (SerialisedObj* entry = begin; entry != end; ++entry) written[entry->number] = true;
  const std::vector<int32_t> next = fpWriterNextFree(written);
  fpWriterPrint(writer, "xref\n0 %d\n", size);
  fpWriterFlush(writer, 0);
  writeEntry(writer, next[0], 65535, 'f');
  SerialisedObj* entry = begin;
  for (int32_t n = 1; n < size; ++n) {
    if (written[n]) {
      writeEntry(writer, entry->offset, entry->generation, 'n');
      ++entry;
    } else {
      writeEntry(writer, next[n], 1, 'f');
    }
  }
  return size;
}

// The first /ID element must be the one the keys were made with, or no other
// reader can decrypt the file: the source's /ID is kept when it is that one.
bool idMatchesKeys(FPDoc* doc, const FPObj* ids) {
  uint32_t length = 0;
  const uint8_t* keyId = fpDocGetSaveFileId(doc, &length);
  const FPObj* first = ids && ids->type == kObjArray && ids->v.array->count > 0 ? &ids->v.array->elements[0] : nullptr;
  return keyId && first && first->type == kObjString && first->v.string->length == length &&
         std::memcmp(first->v.string->bytes, keyId, length) == 0;
}

// Writes the key's ID as both elements. The hex goes to the line two digits at a time, so a long
// ID can break across lines; white space inside a PDF hex string is ignored.
void writeKeysId(SerialisationInfo* writer) {
  uint32_t length = 0;
  const uint8_t* id = fpDocGetSaveFileId(writer->doc, &length);
  char hex[3];
  fpWriterLineAdd(writer, "[", 1);
  for (int copy = 0; copy < 2; ++copy) {
    fpWriterLineAdd(writer, copy ? " <" : "<", copy ? 2 : 1);
    for (uint32_t i = 0; i < length; ++i) {
      std::snprintf(hex, sizeof hex, "%02x", id[i]);
      fpWriterLineAdd(writer, hex, 2);
    }
    fpWriterLineAdd(writer, ">", 1);
  }
  fpWriterLineAdd(writer, "]", 1);
}

int writeId(SerialisationInfo* writer) {
  FPDoc* doc = writer->doc;
  FPDict* trailer = fpXrefGetTrailer(doc);
  const FPObj* ids = trailer ? fpDictFind(trailer, "ID") : nullptr;
  // Encryption alone doesn't force an /ID: it is needed only when the save settings hold an ID for
  // the keys.
  const bool keysNeedId = writer->encrypt && fpDocGetSaveFileId(doc, nullptr);
  if (!ids && !keysNeedId) return 0;
  fpWriterLineAdd(writer, "/ID ", 4);
  // A missing /ID counts as no match, so `ids` is not null when it reaches fpWriterWriteValue.
  if (keysNeedId && !idMatchesKeys(doc, ids)) {
    writeKeysId(writer);
  } else if (int rc = fpWriterWriteValue(writer, ids, 0)) {
    return rc;
  }
  fpWriterLineAdd(writer, "\n", 1);
  return 0;
}

void writeRefEntry(SerialisationInfo* writer, const char* name, FPObjKey key) {
  // Key 0 stands for no object, and the entry is left out.
  if (!key) return;
  fpWriterPrint(writer, "/%s ", name);
  fpWriterWriteRef(writer, key);
  fpWriterLineAdd(writer, "\n", 1);
}

int writeTrailer(SerialisationInfo* writer, int32_t size) {
  FPDoc* doc = writer->doc;
  writer->currentKey = 0;  // the trailer's strings are never encrypted
  fpWriterLineAdd(writer, "trailer\n<<\n", 11);
  if (writer->encrypt) writeRefEntry(writer, "Encrypt", doc->saveSecurity.encryptDict->ownKey);
  if (int rc = writeId(writer)) return rc;
  writeRefEntry(writer, "Info", fpXrefGetInfo(doc));
  writeRefEntry(writer, "Root", fpXrefGetRoot(doc));
  fpWriterPrint(writer, "/Size %d\n>>", size);
  return 0;
}

}  // namespace

int fpWriterEnd(SerialisationInfo* writer) {
  // The offset counts only bytes that have left the line, so the line must be empty before `start`
  // is taken; otherwise startxref would point short of "xref".
  fpWriterFlush(writer, 0);
  const long start = writer->offset;
  const int32_t size = writeSection(writer);
  // An error here returns before the commit, so the target keeps its old content; the caller still
  // closes the writer.
  if (int rc = writeTrailer(writer, size)) return rc;
  fpWriterPrint(writer, "\nstartxref\n%ld\n%%%%EOF\n", start);
  return fpWriterCommit(writer);
}
