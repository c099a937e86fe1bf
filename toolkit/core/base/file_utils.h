#pragma once
// File operations on UTF-8 path names. Paths go to the system unchanged; where
// a path is split into folders both '/' and '\' separate, and '/' is written.
// Failures that carry the system's text take it from errno right after the
// failing call.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <sys/stat.h>

// Prefix of every temporary file name the toolkit makes.
constexpr const char* kTempPrefix = "tarvel";

// Opens `path` like fopen; the stream is the caller's (trvFclose). Null with
// error 5 "<system text>: <path>" when it cannot be opened.
FILE* trvFopen(const char* path, const char* mode);

// Closes a stream from trvFopen; fclose's result (0 success).
int trvFclose(FILE* stream);

// Opens `path` like open(2) (new files get mode 0666 less the umask); the
// descriptor is the caller's. -1 when it cannot be opened; the error status is
// not touched.
int trvOpen(const char* path, int flags);

// Deletes the file; 0 on success. The error status is not touched.
int trvRemove(const char* path);

// Renames `oldPath` to `newPath` (note the order), replacing a file there; 0 on
// success. The error status is not touched.
int trvRename(const char* newPath, const char* oldPath);

// Size of the file in bytes. 0 with error 5 "Open failed on '<path>'; reason
// '<system text>'" when it cannot be opened.
std::int64_t trvFileSize(const char* path);

// Appends the whole file at `sourcePath` to `out`, then flushes `out`; 0 on
// success. 5 with error 5 "Open failed on ..." when the source cannot be
// opened, 4 with error 4 "File copy" when the copy buffer cannot be allocated,
// 11 "Read failed: ..." when reading stops on an error, 22 "Write failed: ..."
// when a write or the flush fails.
int CopyFile(FILE* out, const char* sourcePath);

// Copies `sourcePath` over `targetPath` atomically: the target is either the
// complete copy, on disk, or untouched. 0 on success; 5 when the source cannot
// be opened, 16 "Cannot create file '<target>': <system text>", or CopyFile's
// and trvAtomicFileCommit's errors.
int trvFileCopy(const char* sourcePath, const char* targetPath);

// The file's last modification time in `*mtime`; 0, or 5 when its status cannot
// be read (the error status is not touched).
int trvFileMTime(const char* path, std::time_t* mtime);

// stat(2) of `path` into `*status`; 0 on success. The error status is not touched.
int trvStat(const char* path, struct stat* status);

// Makes the folder (mode 0777 less the umask); 0 on success. The error status
// is not touched.
int trvMkdir(const char* path);

// 1 when `path` names an existing file or folder, else 0.
int trvFileExists(const char* path);

// Creates a new empty file named "<folder>/tarvelXXXXXX" with mode 0600 and
// writes its name into `buffer`; returns its open descriptor (the caller's),
// or -1: error 1 "Buffer too small" when the name needs more than `size`
// bytes (no file is made), else error 16 "Temporary file <name pattern>\n"
// with errno left as the failed creation set it.
int trvTempFileIn(const char* folder, char* buffer, std::size_t size);

// Creates a new empty temporary file in $TMPDIR (else /tmp), so that its name
// cannot be taken by anyone else, and writes its name into `buffer`. The file
// exists when this returns 0; deleting it is the caller's. Errors and results
// as trvTempFileIn (1 or 16).
int trvTempName(char* buffer, std::size_t size);

// 1 when `path` names a file trvTempName could have made for this user: a
// regular file (not a link) owned by the calling user, directly inside the
// temporary folder ($TMPDIR, else /tmp, its links resolved), whose name
// starts with kTempPrefix; else 0. The error status is not touched.
int trvIsOwnTempFile(const char* path);

// Tests each folder along `path` (the last component counts as a folder), and
// with `create` makes the missing ones. 0 when all exist (an empty or null path
// too); else 15 "Directory does not exist: '<folder>'" without `create`, 16
// "Failed to create directory '<folder>':Reason - <system text>", or 16
// "Cannot create path '<folder>' since a file already exists with this name".
int trvMakePath(const char* path, int create);
