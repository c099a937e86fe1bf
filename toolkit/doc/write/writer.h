#pragma once
// The PDF object writer: turns objects into PDF text, either into a new file
// (every object of a document, a cross-reference section and a trailer) or
// into memory (single objects for the content and font writers). A file is
// written to a temporary file beside its target and only replaces the target
// when the whole document was written (see fpWriterCommit).
#include <cstddef>
#include <cstdint>

#include "core/objects/object.h"

struct TRVAtomicFile;
struct TRVBuffer;
struct TRVChain;

// Text is collected in a line of this many characters; a text that would
// reach it starts a new line.
constexpr int kWriterLineWidth = 80;

// Nesting of arrays and dictionaries the writer follows; deeper values are
// refused (error 28) rather than walked on the machine stack.
constexpr int kWriterMaxDepth = 1000;

// One object written to the file: where its "obj" line starts.
struct SerialisedObj {
  int32_t number;
  int32_t generation;
  long offset;
};

struct SerialisationInfo {
  FPDoc* doc;
  TRVAtomicFile* file;  // the file being written, or null when writing to memory
  TRVBuffer* buffer;    // the output when writing to memory
  int32_t objectCount;  // cross-reference entries to write
  TRVChain* chain;      // strings of objects loaded only to be written
  TRVBuffer* references;  // when set, the key of every reference written is appended (FPObjKey each)
  char line[kWriterLineWidth];
  int32_t lineLength;
  int32_t entriesWritten;
  SerialisedObj* entries;  // heap, entryCapacity slots
  int32_t entryCapacity;

  // Output state.
  char* block;         // file output collected before it goes to the file (heap)
  std::size_t blockLength;
  long offset;         // bytes written so far
  int32_t writeError;  // the first output failure's code; later output is dropped
  int32_t committed;   // the file has replaced its target

  // The object being written: its strings and stream data are encrypted with
  // its key when `encrypt` is set (0: nothing is encrypted).
  FPObjKey currentKey;
  uint8_t encrypt;
  FPObjKey plainKey;    // an object written without encryption (the /Encrypt dictionary)
  TRVBuffer* streamData;  // raw data of the stream being copied
  int32_t depth;          // nesting of the value being written
};

// --- The writer record ---------------------------------------------------------

// A writer over `doc`. Without a path it writes to memory; with one, the
// path's folder is made when missing and a temporary file is opened there.
// Owned by the caller (fpWriterClose). Null with error 5 "'%s', reason: %s"
// (the path, the system's text) when the file cannot be made there (the
// temporary file beside the target) or the path names a folder, the error
// of making a missing folder (16), or 4 without memory.
SerialisationInfo* fpWriterOpen(const char* path, FPDoc* doc);

// Writes out what is collected and puts the finished file in place of its
// target (synced to disk); the target is untouched on failure. 0, the first
// output error (22 "Write failed: ..." for a full disk), or the atomic
// replacement's error. A memory writer has nothing to commit (0).
int fpWriterCommit(SerialisationInfo* writer);

// Frees the writer. A file writer that was not committed removes its
// temporary file, leaving the target as it was. Null is ignored.
void fpWriterClose(SerialisationInfo* writer);

// --- Text output ---------------------------------------------------------------

// Adds printf-style text (integers and texts only: reals go through
// fpWriterPrintReal, so no locale reaches the file) to the line; see
// kWriterLineWidth. Each newline in the text ends the collected line.
void fpWriterPrint(SerialisationInfo* writer, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Adds a number in its shortest form that reads back as the same float (as
// the same double when no float is that value: a number kept as read), with
// a decimal point and never an exponent (0 for a value that is not finite).
void fpWriterPrintReal(SerialisationInfo* writer, double value);

// Writes the collected line when it is not empty, then a newline when asked.
void fpWriterFlush(SerialisationInfo* writer, int newline);

// Output around the line: one character, or `length` bytes as they are.
void fpWriterPutc(SerialisationInfo* writer, int c);
void fpWriterPuts(SerialisationInfo* writer, const char* text);
void fpWriterWrite(SerialisationInfo* writer, const void* bytes, std::size_t length);

// --- Values and objects ------------------------------------------------------------

// Writes `value` in PDF syntax. A dictionary is written with one entry per
// line when `topLevel` is set (an object's own value, the trailer); a
// dictionary or stream stored as an object of its own, met inside another
// value, is written as a reference to it. 0, or: 28 "Object nested too
// deeply", 24 for a stream that is not an object of its own, the stream
// source's error, or 4.
int fpWriterWriteValue(SerialisationInfo* writer, const FPObj* value, int topLevel);

// 1 when the value has a PDF form (null, boolean, number, name, string,
// reference, array, dictionary, stream); operators, marks and the like read
// from broken content have none, so a dictionary entry holding one is left
// out rather than written without its value.
int fpObjHasPdfForm(const FPObj* value);

// Writes object `key` of the document: "n g obj", its value, "endobj", and
// records where it starts. An object marked written is skipped; a written
// object is marked. An object that was not loaded is loaded into the
// writer's chain and forgotten again. 0, the loader's error, or
// fpWriterWriteValue's.
int fpWriterWriteObj(SerialisationInfo* writer, FPObjKey key);

// "/" and `text` with "#xx" for the bytes 0-32, 127-255 and the delimiters
// # % ( ) / < > [ ] { }. One static buffer, overwritten by the next call.
const char* fpNameEscape(const char* text);

// The same into `out` (at least 3 * length + 2 bytes); returns the length.
std::size_t fpNameEscapeTo(const char* text, std::size_t length, char* out);

// A new text (heap, freed by the caller) holding `object` in PDF syntax, its
// length in `*lengthOut` when not null. With `withReferences`, instead of the
// object itself every object reachable from it through references is
// written as a complete object ("n g obj" ... "endobj"), each once, the last
// found first. Null with the writer's or the loader's error.
char* fpObjSerialise(FPDoc* doc, const FPObj* object, int withReferences, std::size_t* lengthOut);
