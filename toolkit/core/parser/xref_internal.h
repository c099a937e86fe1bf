#pragma once
// Pieces shared by the cross-reference reader's files; not for other callers.
#include <cstdint>
#include <vector>

#include "core/parser/xref.h"

struct FPFeed;
struct FPStream;
struct TRVChain;

// The record's entry for `number` among its sorted entries, or null.
FPXrefEntry* xrefFindSorted(FPXref* xref, int32_t number);

// An entry with its key made from the number and generation.
FPXrefEntry xrefMakeEntry(int32_t number, uint16_t generation, uint8_t inUse, long offset);

// Appends an entry (growing the array when full). 0, or 4 without memory.
int xrefAppend(FPXref* xref, int32_t number, uint16_t generation, uint8_t inUse, long offset);
int xrefAppendEntry(FPXref* xref, const FPXrefEntry& entry);

// Sorts the entries appended since the last call by number, keeps the first
// of equal numbers, and merges them into the sorted entries.
void xrefSortSection(FPXref* xref);

// A record with room for `capacity` entries (at least 1), from the main
// chain, installed in the document. Null with error 4.
FPXref* xrefNew(FPDoc* doc, int64_t capacity);

// The offset that the last startxref near the file's end gives (counted from
// the header), or 0 when none is found; `*keyword` is set to where that
// startxref stands.
long findStartxref(FPFeed* feed, long* keyword);

// 1 when an object header line ("<number> <generation> obj") follows
// absolute `position`: the file went on after the section a startxref
// there closes (an update cut short before its own table).
int xrefObjectsFollow(FPFeed* feed, long position);

// Positions the feed at the "trailer" keyword among the last 1,024 bytes of
// the file. 0, or error 14 "Bad trailer section" (4 without memory).
int findTrailerAtEnd(FPFeed* feed);

// 1 when an object starts at absolute `offset` whose dictionary names
// /XRef: a cross-reference stream.
bool xrefStreamAt(FPFeed* feed, long offset);

// "<number> <generation> obj" with single spaces, at the start of `line`.
bool parseObjHeader(const char* line, int32_t* number, uint16_t* generation);

// A cross-reference stream as read at an offset.
struct XrefStreamRead {
  FPDict* dict = nullptr;    // its dictionary; null when no such stream reads there
  int32_t number = 0;        // its object number
  bool entriesRead = false;  // its /W, /Index and data read
  std::vector<FPXrefEntry> entries;  // in the order of its rows
};

// Reads the cross-reference stream at `offset` (counted from the header).
// 0 whether or not one reads there (see `read`); 4 without memory.
int xrefReadStream(FPDoc* doc, long offset, XrefStreamRead* read);

// Runs the interpreter in the document-file mode over `file` from its
// position until it stops or the data ends (strings into `chain`, under a
// budget of kRunLimitsFile): the first two values it left in `values`, how
// many it left in `*count`. 0 or the run's error (values may have been left
// even then).
int xrefRunValues(FPDoc* doc, FPStream* file, TRVChain* chain, FPObj values[2], int* count);

// The trailer dictionary at the feed's position, its records in the main
// chain. 0, or error 12 "Trailer must be dictionary", 14 "Bad trailer
// section", or the run's error.
int xrefRunTrailer(FPDoc* doc, FPObj* trailer);

// The first room of a record: /Size twice over, as tables promise, within
// what a file of `fileLength` bytes could list.
int64_t xrefInitialCapacity(int32_t size, long fileLength);

// For a file whose newest section gives no trailer at all: a record rebuilt
// from the object headers of the file, whose trailer is the dictionary of
// the last cross-reference stream it holds that names /Root, else the last
// "trailer" of the file (among its last bytes, else the last of the lines
// the rebuild noted that holds a dictionary), else one naming the last
// catalog found (in the file, else inside the object streams found). 0, or error 14 "Bad trailer section" when none is found,
// or 4.
int xrefRebuildWithoutTrailer(FPDoc* doc, long fileLength);

// Once decryption is set up: the objects of the object streams that a
// rebuild found join the directory (a later definition of a number in the
// file winning); then the numbers that were cross-reference or object
// streams in some section, or that entries name as object streams, are
// cross-reference data when the object the directory gives them now is such
// a stream (an update may have given the number to another object). 0, or
// 4 without memory.
int xrefSettleStreams(FPDoc* doc);

// For a file without a trailer (nor a catalog outside object streams),
// which therefore names no encryption: places the objects of the object
// streams the rebuild found and returns the highest number among them that
// is a catalog, or 0. Loads every object of those streams.
int32_t xrefFindStreamedCatalog(FPDoc* doc);

// Reads the table at `offset` (counted from the header) into the record,
// rebuilding the directory from the whole file when it is no table. 0 or the
// error code.
int readXrefTable(FPDoc* doc, long offset);

// One row of a classic table as written: offset, generation, n or f.
struct XrefTableRow {
  long offset = 0;
  long generation = 0;
  char type = 0;
};

// Stores a table row as the entry of `number` unless a newer section has the
// number already (a generation beyond 65535 is held to it; 'n' is in use,
// anything else free). Numbers that no key can hold are passed over. 0, or 4.
int xrefAddTableEntry(FPXref* xref, long number, const XrefTableRow& row);

// A classic table in the layout most writers give it: "xref" alone on its
// line, each subsection header two numbers alone on theirs, and every row
// exactly 20 bytes. Such a table is read a block of the file at a time;
// any other is read by lines, which repair what strays.
struct XrefPlainRun {
  long first = 0;   // the subsection's first number
  long count = 0;   // its rows
  long rowsAt = 0;  // absolute position of its first row
};
struct XrefPlainTable {
  std::vector<XrefPlainRun> runs;
  long trailerAt = 0;  // absolute position of the "trailer" keyword ending it
};

// Whether the table at absolute `position` has that layout from its keyword
// to the "trailer" line after its last row; `table` says where its pieces
// are when it has. Moves the feed.
bool xrefScanPlainTable(FPFeed* feed, long position, XrefPlainTable* table);

// Puts the feed just after the scanned table's "trailer" keyword. 0, or the
// seek's error.
int xrefSeekPlainTrailer(FPFeed* feed, const XrefPlainTable& table);

// Reads the rows of the scanned table at `offset` (counted from the header)
// into the record; when they no longer read as the scan found them, the
// table is read by lines instead (readXrefTable). 0 or the error code.
int xrefReadPlainTable(FPDoc* doc, long offset, const XrefPlainTable& table);

// Rebuilds the directory by scanning every line of the file for object
// headers (at its start, or later in it after white space, as in a file
// whose objects follow binary data without a line end); offsets become
// absolute and the document's header offset 0.
// Cross-reference streams and object streams among the objects are noted
// (their objects join through xrefAddFoundStreams), and so are catalogs.
// The file's last object, when no "endobj" follows its header (the file was
// cut inside it), leaves an earlier definition of its number in place.
// Ends the /Prev chain and forgets remembered load failures. 0, or 4
// without memory.
int rescanDamagedFile(FPDoc* doc);

// The size of the file under the feed.
long xrefFileLength(FPFeed* feed);

// 1 when `text` begins with `prefix`.
int xrefStartsWith(const char* text, const char* prefix);
