#pragma once
// Palm document databases ("TEXt" records for "REAd" viewers): the text
// file the page pass wrote turned into a database in place. Numbers are
// big-endian; the file is the 78-byte header, a list of 8-byte record
// entries, record 0 (16 bytes) and the text records, without padding.
#include <cstddef>
#include <cstdint>

struct ExportJob;
struct TRVDoc;

// Text bytes a record holds (the last may hold fewer).
constexpr std::size_t kPalmRecordSize = 4096;
// The record count is 16 bits wide and counts record 0 too.
constexpr std::size_t kPalmMaxTextRecords = 65534;

// Cleans `length` bytes of text in place for a Palm viewer and returns the
// length kept: bytes below 9 are dropped, a form feed becomes a line feed,
// a carriage return before a line feed is dropped and any other one becomes
// a line feed. A carriage return ending the piece is held in
// `*pendingReturn` for the next piece (or for a final call with length 0,
// which writes its line feed).
std::size_t remove_binary(char* buffer, std::size_t length, bool* pendingReturn);

// The text records of `textLength` bytes of cleaned text into `*records`:
// 0, or error 19 "The text is too long for a Palm document: %zu records of
// at most 65534" when the 16-bit record count (record 0 among them) cannot
// hold them.
int palmRecordCount(std::size_t textLength, std::size_t* records);

// Writes the database of the text file at `textPath` to `dbPath` (which
// may be the same file: the text is read before the database replaces it
// whole). `title` names the database: its first 31 bytes, or 28 and "..."
// when longer. The text is cleaned (remove_binary) and cut into records of
// 4,096 bytes, each PalmDoc-compressed; record 0 states the cleaned text's
// length. 0; error 5 "%s" with the path of a file that cannot be opened;
// 19 "The text is too long for a Palm document: %zu records of at most
// 65,534" (nothing written); 22 for a failed write.
int writePalmDoc(const char* title, const char* textPath, const char* dbPath);

// The text file at `path` turned into a database in place, titled `title`,
// or without one the document's "Title" entry (at most 255 characters),
// or when that is missing or empty the file's base name. 0 or the error of
// writePalmDoc (the text file then stays as it is).
int convertToPalmDoc(TRVDoc* doc, const char* path, const char* title);

// The job's hook after a text file is complete: its conversion.
int finishPalmFile(ExportJob* job, const char* path, int32_t page);
