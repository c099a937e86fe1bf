#pragma once
// A file opened once for every file feed over it: a document's own feed and
// the feeds of its streams share one descriptor instead of reopening the path
// per stream. Reference-counted by the feeds; the descriptor is held while at
// least one of them is open (between its reset and its close).
#include <sys/types.h>

struct FPSharedFile;

// A record for `path`, opened once to prove that it can be read and closed
// again; one reference, owned by the caller. Null with error 5 "'%s': %s"
// (path, system text) or error 4.
FPSharedFile* fpSharedFileCreate(const char* path);
void fpSharedFileRetain(FPSharedFile* file);
// Drops one reference; the last one closes and frees the record.
void fpSharedFileRelease(FPSharedFile* file);

// One more open user: opens the descriptor when it is closed. 0, or error 5
// "'%s' : %s" (path, system text).
int fpSharedFileOpen(FPSharedFile* file);
// One open user fewer; the last one closes the descriptor.
void fpSharedFileClose(FPSharedFile* file);

// Opens the descriptor (when closed) and keeps it open until the record is
// freed; a second hold changes nothing. 0, or fpSharedFileOpen's error.
int fpSharedFileHold(FPSharedFile* file);

// Up to `count` bytes at `offset` (the file must be open); 0 at the end of
// the file, -1 with error 11 "'%s': %s" when reading fails.
long fpSharedFileRead(FPSharedFile* file, long offset, void* buffer, long count);
// The file's size when it was last opened.
long fpSharedFileSize(const FPSharedFile* file);
const char* fpSharedFilePath(const FPSharedFile* file);
