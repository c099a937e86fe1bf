// Single objects as PDF text in memory, for the content and font writers.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/base/alloc.h"
#include "core/base/buffer.h"
#include "core/base/error_status.h"
#include "core/objects/object_table.h"
#include "doc/write/writer.h"
#include "doc/write/writer_internal.h"

namespace {

// Keys appended to the collector from `from` on.
std::vector<FPObjKey> collectedSince(const SerialisationInfo* writer, std::size_t from) {
  const auto* keys = reinterpret_cast<const FPObjKey*>(writer->references->data);
  const std::size_t count = writer->references->length / sizeof(FPObjKey);
  return std::vector<FPObjKey>(keys + from, keys + count);
}

// Writes every object reachable from `root` once, each as a complete object,
// and returns where each one's text lies in the buffer, in the order found.
// Object graphs of PDF files have cycles (/Parent), hence the visited set;
// the walk keeps its own stack, as reference chains can be long.
int writeReachable(SerialisationInfo* writer, const FPObj* root, std::vector<std::pair<std::size_t, std::size_t>>* pieces) {
  if (!(writer->references = trvBufferCreate())) return trvGetError();
  if (int rc = fpWriterWriteValue(writer, root, 0)) return rc;
  fpWriterFlush(writer, 0);
  std::vector<FPObjKey> pending = collectedSince(writer, 0);
  std::reverse(pending.begin(), pending.end());
  std::unordered_set<FPObjKey> visited;
  while (!pending.empty()) {
    const FPObjKey key = pending.back();
    pending.pop_back();
    if (!visited.insert(key).second) continue;
    FPObj* object = fpDocGetObj(writer->doc, key);
    if (!object) return trvGetError() ? trvGetError() : kErrDoesNotExist;
    const std::size_t start = writer->buffer->length;
    const std::size_t collected = writer->references->length / sizeof(FPObjKey);
    fpWriterPrint(writer, "%u %u obj\n", fpObjKeyNumber(key), fpObjKeyGeneration(key));
    if (int rc = fpWriterWriteValue(writer, object, 1)) return rc;
    fpWriterLineAdd(writer, "\nendobj\n", 8);
    pieces->emplace_back(start, writer->buffer->length);
    std::vector<FPObjKey> found = collectedSince(writer, collected);
    pending.insert(pending.end(), found.rbegin(), found.rend());
  }
  return writer->writeError;
}

// The pieces, the last found first.
char* joinReversed(const SerialisationInfo* writer, const std::vector<std::pair<std::size_t, std::size_t>>& pieces,
                   std::size_t* lengthOut) {
  TRVBuffer* joined = trvBufferCreate();
  int rc = joined ? 0 : trvGetError();
  for (auto piece = pieces.rbegin(); rc == 0 && piece != pieces.rend(); ++piece)
    rc = trvBufferAdd(joined, writer->buffer->data + piece->first, piece->second - piece->first);
  char* text = rc == 0 ? trvBufferDupStr(joined, lengthOut) : nullptr;
  trvBufferFree(joined);
  return text;
}

}  // namespace

char* fpObjSerialise(FPDoc* doc, const FPObj* object, int withReferences, std::size_t* lengthOut) {
  SerialisationInfo* writer = fpWriterOpen(nullptr, doc);
  if (!writer) return nullptr;
  char* text = nullptr;
  if (withReferences) {
    std::vector<std::pair<std::size_t, std::size_t>> pieces;
    if (writeReachable(writer, object, &pieces) == 0) text = joinReversed(writer, pieces, lengthOut);
  } else if (fpWriterWriteValue(writer, object, 0) == 0) {
    fpWriterFlush(writer, 0);
    if (writer->writeError == 0) text = trvBufferDupStr(writer->buffer, lengthOut);
  }
  fpWriterClose(writer);
  return text;
}
