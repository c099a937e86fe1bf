#pragma once
// Feeds: every byte the toolkit reads comes through one. A source feed reads
// a file or a string; each stream filter is a feed that reads the feed below
// it (its upstream) and owns it, so freeing the top of a chain frees the chain.
#include <cstdint>

struct FPFeed;
struct FPStream;
struct FPSTRING;

// Feed kinds.
enum FPFeedKind : uint8_t {
  kFeedFile = 1,
  kFeedASCII85 = 2,
  kFeedASCIIHex = 3,
  kFeedLZW = 4,
  kFeedDCT = 7,
  kFeedFlate = 8,
  kFeedRunLength = 9,
  kFeedCCITT = 10,
  kFeedEexec = 11,
  kFeedMemory = 13,
  kFeedJPX = 15,
  kFeedJBIG2 = 16,
};

// The callbacks of one feed kind, in a static table per kind. Generic
// operations below call them; an empty slot behaves as documented there.
struct FPFeedProcs {
  void (*free)(FPFeed* feed);                          // closes and frees this feed's own resources and record (not its upstream)
  int (*atEnd)(FPFeed* feed);                          // 1 at the end
  int (*getc)(FPFeed* feed);                           // 0..255, or -1 at the end
  long (*read)(FPFeed* feed, void* buffer, long count);  // bytes read, or -1
  int (*seek)(FPFeed* feed, long offset, int origin);  // origin as for fseek
  long (*tell)(FPFeed* feed);
  int (*reset)(FPFeed* feed);                          // 0 or an error code; rewinds to the data start
  void (*close)(FPFeed* feed);                         // marks the end, releases handles
};

constexpr int kFeedLineSize = 512;

// The common head of every feed; a kind's own fields follow in its own record
// (which begins with this one).
struct FPFeed {
  uint8_t kind;
  uint8_t sequence;     // from a process-wide counter of created feeds (wraps)
  uint8_t isInline;     // the data of an inline image
  const FPFeedProcs* procs;
  long limit;           // bytes that may be read after a reset, -1 for none
  long position;        // running position, cleared by every reset
  long start;           // source offset where the data starts
  char line[kFeedLineSize];  // the line read by fpFeedReadLine
  uint8_t hasPushBack;
  uint8_t pushBack;
  uint8_t atEnd;        // set when closed or exhausted
  FPFeed* upstream;     // the feed read from; null for a source feed
  // Optional window of bytes already decoded and not yet delivered: a kind
  // that buffers points these at its buffer so fpFeedGetc can serve bytes
  // without a call; both null otherwise. Resets and seeks empty it.
  const uint8_t* next;
  const uint8_t* end;
};

// Generic operations; each takes the feed first.

// The pushed-back character if one is pending (clearing it); -1 when the end
// flag is set; else the next byte from the kind.
int fpFeedGetc(FPFeed* feed);
// Stores one character to be read again (a second push-back replaces the first).
void fpFeedUngetc(FPFeed* feed, int c);
// -1 when the end flag is set, else up to `count` bytes (a pending push-back is
// not delivered by it). Returns the bytes read.
long fpFeedRead(FPFeed* feed, void* buffer, long count);
// 1 for a null feed; 0 while a push-back is pending; 1 when the end flag is set.
int fpFeedEof(FPFeed* feed);
// Clears the push-back, then seeks.
int fpFeedSeek(FPFeed* feed, long offset, int origin);
// The position, minus one while a push-back is pending.
long fpFeedTell(FPFeed* feed);
void fpFeedClose(FPFeed* feed);
// Rewinds the whole chain below and including the feed, upstream first.
// 0 or the first failing reset's error code.
int fpFeedReset(FPFeed* feed);
// The same, stopping before `stop` (which is not reset).
int fpFeedResetChain(FPFeed* feed, FPFeed* stop);
// Reads the next non-blank line into feed->line and returns its first
// non-blank character; null when the feed is already at its end.
char* fpFeedReadLine(FPFeed* feed);
void fpFeedSetInline(FPFeed* feed, int flag);
// 1 when the two are the same feed, or both file feeds over equal paths.
int fpFeedSameSource(FPFeed* a, FPFeed* b);
// Frees the feed and every feed below it, top first; null is ignored.
void fpFeedFree(FPFeed* feed);

// A new source feed of `kind` (only kFeedFile is supported; others give null).
FPFeed* fpFeedOpenKind(int kind, const char* path, long start, long limit);

// File feed over `path` from `start`, delivering at most `limit` bytes after a
// reset (-1: to the end of the file). Delivers nothing before the first
// fpFeedReset. Null with error 5 when the file cannot be opened.
FPFeed* fpFileFeedCreate(const char* path, long start, long limit);

// Memory feed over a string's bytes (limit = its length); with `owns` the feed
// frees the string (a heap string) when it is freed.
FPFeed* fpMemFeedCreate(FPSTRING* string, int owns);
