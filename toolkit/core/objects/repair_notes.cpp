/*
 * Collects short texts about repairs on the document they belong to. The noting functions format
 * into a fixed-size buffer and pass the result to one function that traces it, drops repeats if
 * asked, counts it and stores it while there is room. The list is created at the first note, so
 * the readers take a missing list to mean no repairs.
 */
#include "core/objects/repair_notes.h"

#include <cstdarg>
#include <cstdio>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/base/error_status.h"
#include "core/base/trace.h"
#include "core/objects/document_record.h"
#include "core/objects/object_table.h"

struct RepairNotes {
  std::vector<std::string> texts;
  int32_t count = 0;
  // Only notes made through the once variant enter this set, so an equal text noted the plain way
  // does not suppress them.
  std::unordered_set<std::string> once;  // the texts noted once only
};

namespace {

void keep(FPDoc* doc, const char* text, bool once = false) {
  trvTrace("Repaired: %s\n", text);
  try {
    if (!doc->repairNotes) doc->repairNotes = new RepairNotes;
    // A repeat leaves before the count is raised, though it has been traced already. Texts are
    // compared as formatted and cut to the buffer, so two that differ only past the cut count as
    // the same.
    if (once && !doc->repairNotes->once.emplace(text).second) return;
    // Counted before the text is stored, so a repair still counts when the list is full or storing
    // its text runs out of memory.
    ++doc->repairNotes->count;
    if (doc->repairNotes->texts.size() < kRepairNotesKept) doc->repairNotes->texts.emplace_back(text);
  } catch (const std::bad_alloc&) {
    // Not kept: the repair itself stands.
  }
}

void keepFormatted(FPDoc* doc, bool once, const char* format, va_list args) {
  char text[kErrorMessageSize];
  std::vsnprintf(text, sizeof text, format, args);
  keep(doc, text, once);
}

}  // namespace

void fpDocNoteRepair(FPDoc* doc, const char* format, ...) {
  if (!doc) return;
  va_list args;
  va_start(args, format);
  keepFormatted(doc, false, format, args);
  va_end(args);
}

void fpDocNoteRepairOnce(FPDoc* doc, const char* format, ...) {
  if (!doc) return;
  va_list args;
  va_start(args, format);
  keepFormatted(doc, true, format, args);
  va_end(args);
}

void fpDocNoteObjectRepair(FPDoc* doc, const char* format, ...) {
  if (!doc) return;
  char text[kErrorMessageSize];
  // Stays 0 when no object is being read, and the note then starts at the front of the buffer.
  // With two 32-bit numbers the prefix is at most 32 characters, and it must stay below the buffer
  // size or the subtraction for the remaining room would wrap.
  int prefix = 0;
  if (const FPObjKey key = fpDocLoadingKey(doc))
    prefix = std::snprintf(text, sizeof text, "Object [%u %u]: ", fpObjKeyNumber(key), fpObjKeyGeneration(key));
  va_list args;
  va_start(args, format);
  std::vsnprintf(text + prefix, sizeof text - static_cast<std::size_t>(prefix), format, args);
  va_end(args);
  keep(doc, text);
}

int32_t fpDocRepairCount(const FPDoc* doc) { return doc && doc->repairNotes ? doc->repairNotes->count : 0; }

// The index can be below the repair count and still give null: with 70 repairs and 64 texts kept,
// 64 to 69 have none.
const char* fpDocRepairNote(const FPDoc* doc, int32_t index) {
  if (!doc || !doc->repairNotes || index < 0 || static_cast<std::size_t>(index) >= doc->repairNotes->texts.size())
    return nullptr;
  return doc->repairNotes->texts[static_cast<std::size_t>(index)].c_str();
}

void fpDocFreeRepairNotes(FPDoc* doc) {
  delete doc->repairNotes;
  // Cleared so that a second call does nothing and a later note would start a new list.
  doc->repairNotes = nullptr;
}
