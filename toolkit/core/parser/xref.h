#pragma once
// The document's object directory: for every object number where its
// definition starts in the file (or which object stream holds it), its
// generation and whether it is in use, plus the trailer's /Root, /Info and
// /Encrypt and the newest trailer. It is read from the file's cross-reference
// tables and cross-reference streams (or rebuilt by scanning a damaged file),
// or made empty for a new document; it hands out new object numbers and keeps
// the map of objects copied in from other documents.
#include <cstddef>
#include <cstdint>

#include "core/objects/object.h"

struct TRVBuffer;
struct XrefNamedNumbers;
struct XrefStreams;

struct FPXrefEntry {
  long offset;  // where the object's header line starts, counted from the file
                // header; a free entry's link; 1: made in memory, not yet
                // written; 0: deleted. For an object in an object stream,
                // its index there.
  uint8_t inUse;
  uint16_t generation;
  int32_t number;
  FPObjKey key;    // number and generation packed (a generation above 1023 masked)
  int32_t stream;  // the object stream holding the object (generation 0); 0: none
};

struct XRefImportIndex;

// Objects copied in from one source document: pairs {source key, target key}.
struct XRefImports {
  FPDoc* source;
  int32_t pairCount;
  TRVBuffer* pairs;
  XRefImports* next;
  XRefImportIndex* index;  // the pairs by source key, so that a lookup does not read them all
};

struct FPXref {
  FPObjKey firstKey;    // the first entry of the newest section, in file order
  FPObjKey rootKey;     // /Root of the newest trailer, 0 when absent
  FPObjKey infoKey;     // /Info of the newest trailer, 0 when absent
  int32_t count;        // entries in use of the array
  int32_t capacity;     // entries allocated
  long prevOffset;      // /Prev of the section read last; 0 ends the chain
  FPObjKey encryptKey;  // /Encrypt of the newest trailer naming one; 0: not encrypted
  FPDict* trailer;      // the newest trailer dictionary
  XRefImports* imports;
  FPXrefEntry* entries;  // a heap block, sorted by number once reading is done
  int32_t sortedCount;   // entries [0, sortedCount) are sorted and unique
  int32_t reuseFrom;     // no entry below this index is free for reuse
  // The numbers that references read so far name (heap, freed with the
  // record): no new object takes one, so that no reference of the file,
  // dangling or not, reaches an object made later.
  XrefNamedNumbers* named;
  // What cross-reference streams and object streams bring (heap, freed with
  // the record): the numbers of those streams, the object streams a rebuild
  // found, and what was read of object streams (core/parser/xref_streams_internal.h).
  XrefStreams* streams;
  // The sections were read and decryption set up: a rebuild may read the
  // object streams it finds at once.
  uint8_t readDone;
  uint8_t sectionKinds;  // kXrefTables and kXrefStreams of the sections read
  // The file ended before its newest cross-reference data (cut short): the
  // directory was rebuilt, and an object that does not read is lost.
  uint8_t cutShort;
};

// What the sections of a file were: classic tables, cross-reference streams
// (a hybrid file has both).
constexpr uint8_t kXrefTables = 1;
constexpr uint8_t kXrefStreams = 2;

// Where the directory places an object in use.
struct FPObjPlace {
  long offset;     // absolute file offset of its header, 0 for one in an object stream
  int32_t stream;  // the object stream holding it, 0 for one in the file
  int32_t index;   // its index in that object stream
};

// Initial room of a new document's directory.
constexpr int32_t kXrefNewCapacity = 500;

// --- Reading -----------------------------------------------------------------

// Finds startxref, reads every section along the /Prev chain (newest first;
// the newest entry of a number wins), installs the record in the document and
// checks for /Root. The document's file feed and header offset must be set.
// A section is a classic table or a cross-reference stream (whose dictionary
// is its trailer); a table whose trailer names /XRefStm (a hybrid file) takes
// that stream's entries too: the table's in use first, then the stream's in
// use, then the free ones, the first of a number winning (a stream that
// does not read leaves the table alone). A section that cannot be read (a
// table with a row that does not read or that runs into the end of the
// file, a stream whose /W, /Index or data do not read, or no stream at
// all), a trailer that is no dictionary or a /Prev that is no integer (or
// lies before the file) rebuilds the directory from the whole file,
// objects inside object streams found too; a /Prev leading back to a
// section read already ends the chain; a trailer without /Size is read
// (the directory holds what it finds) and one that gives /Info as a
// dictionary makes it an object. Each such repair is noted with the
// document (core/objects/repair_notes.h). A newest section
// without any trailer takes the dictionary of the last cross-reference
// stream the rebuild found (or the last "trailer" of the file, or the last
// catalog) in its place. A file without startxref (one cut short) is
// rebuilt so too, and so is one with object headers after its last
// startxref (an update cut short before its table) or whose newest table
// has no trailer. A rebuilt
// directory whose trailer names no catalog it holds takes the last catalog
// found in the file.
// 0, or: 14 "Document trailer is corrupt" (no startxref, and the rebuild
// finds neither trailer nor catalog), 14 "Bad trailer section" (no trailer
// where the newest section is, and none found by the rebuild), 14
// "Cross-reference offset %ld is outside the file" (a startxref before the
// file), 12 "/Root missing from Catalogue", 4 without memory, and for an
// encrypted file the /Encrypt object's loading error, 35 when it is no
// dictionary, or the security set-up's error (29 for a wrong password).
int fpDocReadXref(FPDoc* doc);

// The absolute file offset (header offset + entry offset) where object `key`
// starts, or 0 when the number has no entry, the entry is free, its generation
// differs from the key's, the object lies inside an object stream
// (fpDocFindObjPlace), or the document has no cross-reference.
long fpDocGetObjOffset(FPDoc* doc, FPObjKey key);

// 1 with `*place` filled when the directory lists object `key` in use, in
// the file or inside an object stream (its generation the key's); else 0.
int fpDocFindObjPlace(FPDoc* doc, FPObjKey key, FPObjPlace* place);

// 1 when the document's directory lists object `key` in use (wherever it
// lies) and it is no cross-reference data (fpXrefIsCrossRefData): an
// object of the document that a save writes and a reference may name.
int fpDocHasObj(FPDoc* doc, FPObjKey key);

// 1 when object `number` is one of the file's cross-reference streams or
// object streams: read to find the objects, never an object of the
// document (a save writes the objects they hold, not them).
int fpXrefIsCrossRefData(FPDoc* doc, int32_t number);

// Sets how many bytes of object texts the document holds from its object
// streams before letting the oldest go (tests and benchmarks make a large
// document's behaviour show on a small one). 0, or 4 without memory.
int fpXrefSetHeldObjTexts(FPDoc* doc, std::size_t bytes);
// Object streams decoded so far, each time counted.
int64_t fpXrefObjStreamDecodes(FPDoc* doc);

// Rebuilds the directory once per document from the object headers found in
// the file, and the objects of the object streams found among them, for a
// table whose offsets do not lead to their objects; entries whose objects
// are loaded (or were made in memory) stay as they are. 1 when it was
// rebuilt now; 0 when it had been already, there is no file, or the rebuild
// failed (its error set).
int fpDocRepairXref(FPDoc* doc);

// --- New documents and editing -------------------------------------------------

// An empty directory of kXrefNewCapacity entries, installed in the document
// (which owns it). Null with error 4 "XRef entries" (or the chain's error).
FPXref* fpXrefCreate(FPDoc* doc);

// 1 when the document's file was cut short (FPXref::cutShort), else 0.
int fpXrefIsCutShort(FPDoc* doc);

// Sets the root and info keys; nothing without a cross-reference.
void fpXrefSetRootInfo(FPDoc* doc, FPObjKey rootKey, FPObjKey infoKey);

// An empty dictionary stored as a new indirect object, recorded as the info
// key. Owned by the document. Null with the error of getting a key or storing.
FPDict* fpDocCreateInfo(FPDoc* doc);

// A key for a new object. The first free entry after object 0 whose
// generation a key can hold and whose number no reference read names is
// taken again (in use, offset 1, its own generation); else an entry is
// appended with the first number after the last one that no reference read
// names, generation 0. Without a cross-reference, the number after the
// highest loaded one. When no number or no room is left: error 28 "Too many
// index entries", and that code as the result, a key of object 0, which no
// new object has (test with fpObjKeyNumber).
FPObjKey fpDocNewObjNum(FPDoc* doc);

// Notes that a reference read from the file names object `number` (the
// operator R calls it): no new object takes that number. Nothing without a
// cross-reference (or, quietly, without memory to note it).
void fpXrefNoteReference(FPDoc* doc, int32_t number);

// Frees the entry of the key's number: not in use, offset 0, linked into the
// free entries before it, generation one up. 0, or error 3 "Cannot delete
// object %d %d" when the number has no entry.
int fpDocDeleteObj(FPDoc* doc, FPObjKey key);

// --- Accessors (0 or null when the document or its record is missing) ------------

FPObjKey fpXrefGetRoot(FPDoc* doc);
FPObjKey fpXrefGetInfo(FPDoc* doc);
FPObjKey fpXrefGetEncrypt(FPDoc* doc);
FPObjKey fpXrefGetFirstObj(FPDoc* doc);
// The newest trailer dictionary, owned by the document.
FPDict* fpXrefGetTrailer(FPDoc* doc);
int32_t fpXrefGetCount(FPDoc* doc);
// The key of entry `index` when it is in use and has an offset (or lies in
// an object stream), else 0 (also for an index outside the array).
FPObjKey fpXrefGetEntryKey(FPDoc* doc, int32_t index);
// Set by the writer of the /Encrypt dictionary; a null record is ignored.
void fpXrefSetEncrypt(FPXref* xref, FPObjKey key);

// --- Objects copied from other documents ---------------------------------------

// Records that `sourceKey` of `sourceDoc` was copied in as `targetKey`; a pair
// already recorded for the source key stays. 0, error 24 "Document has no
// cross-reference", or 4 without memory ("XRefImports", "TRVBuff memory").
int fpXrefAddImport(FPDoc* doc, FPObjKey targetKey, FPDoc* sourceDoc, FPObjKey sourceKey);

// The source key itself when `sourceDoc` is `doc`; else the target key
// recorded for it, or 0 when none.
FPObjKey fpXrefFindImport(FPDoc* doc, FPDoc* sourceDoc, FPObjKey sourceKey);

// Frees every import node with its pairs; the list becomes empty. Null is ignored.
void fpXrefFreeImports(FPXref* xref);

// Frees what the record holds on the heap (entries and imports); the record
// itself lives in the document's main chain. The document's record frees it.
void fpXrefRelease(FPXref* xref);
