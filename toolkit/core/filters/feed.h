#pragma once
// Feeds: every byte the toolkit reads comes through one. A source feed reads
// a file or a string; each stream filter is a feed that reads the feed below
// it (its upstream) and owns it, so freeing the top of a chain frees the chain.
#include <cstdint>

struct FPFeed;
struct FPStream;
struct FPSTRING;
struct RC4State;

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
  kFeedAES = 17,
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
  // that buffers points these at its buffer so fpFeedGetc and fpFeedEof serve
  // them without a call; both null otherwise. The generic reset and close
  // empty it; a kind's read and seek callbacks account for what is left in it.
  const uint8_t* next;
  const uint8_t* end;
  // The most bytes its reader can use, 0 when not known: set on the top
  // feed of an image's chain, so that decoders that expand a whole image at
  // once (JBIG2, JPEG 2000, progressive JPEG) work only within it.
  uint64_t decodedLimit;
};

// Generic operations; each takes the feed first.

// The next byte from the feed's kind, past its window of decoded bytes.
int fpFeedGetcFromKind(FPFeed* feed);
// The pushed-back character if one is pending (clearing it); -1 when the end
// flag is set; else the next byte from the kind. Inline: the scanner asks
// it for every byte of every content stream.
inline int fpFeedGetc(FPFeed* feed) {
  if (feed->hasPushBack) {
    feed->hasPushBack = 0;
    return feed->pushBack;
  }
  if (feed->atEnd) return -1;
  if (feed->next != feed->end) return *feed->next++;
  return fpFeedGetcFromKind(feed);
}
// Stores one character to be read again (a second push-back replaces the
// first); -1 (the end) is not stored.
void fpFeedUngetc(FPFeed* feed, int c);
// -1 when the end flag is set, else up to `count` bytes (a pending push-back is
// not delivered by it). Returns the bytes read.
long fpFeedRead(FPFeed* feed, void* buffer, long count);
// 1 for a null feed; 0 while a push-back is pending; 1 when the end flag is
// set; else the kind's end test.
int fpFeedEof(FPFeed* feed);
// Clears the push-back, then seeks (origin SEEK_SET, SEEK_CUR or SEEK_END):
// 0, -1 for a position the kind refuses, 1 where the kind ignores seeks.
int fpFeedSeek(FPFeed* feed, long offset, int origin);
// The position, minus one while a push-back is pending.
long fpFeedTell(FPFeed* feed);
// Positions a source feed at the absolute `offset`, rewinding it first when
// it is at its end (a file feed closed at the end of its file ignores seeks).
// 0, the rewind's error, or error 11 when the feed refuses the offset.
int fpFeedSeekFrom(FPFeed* feed, long offset);
// Marks the end and releases the kind's handles and buffers; the record stays
// and a reset makes it deliver again.
void fpFeedClose(FPFeed* feed);
// Rewinds the whole chain below and including the feed, upstream first.
// 0 or the first failing reset's error code.
int fpFeedReset(FPFeed* feed);
// The same, stopping before `stop` (which is not reset).
int fpFeedResetChain(FPFeed* feed, FPFeed* stop);
// Reads the next non-blank line (ended by LF, CR, a zero byte or the end; at
// most kFeedLineSize - 1 characters) into feed->line and returns its first
// non-blank character, valid until the next call; null when the feed is
// already at its end, the empty text when it ends before a non-blank line.
char* fpFeedReadLine(FPFeed* feed);
// Puts the feed at the first character of the text that fpFeedReadLine gave
// for the line read from `lineStart` (the position before that call), past
// the blanks and empty lines it skipped. 0, or the seek's error.
int fpFeedSeekLineText(FPFeed* feed, long lineStart);
void fpFeedSetInline(FPFeed* feed, int flag);
// 1 when the two are the same feed, or both file feeds over equal paths.
int fpFeedSameSource(FPFeed* a, FPFeed* b);
// Frees the feed and every feed below it, top first; null is ignored.
void fpFeedFree(FPFeed* feed);

// A new source feed of `kind`, owned by the caller: only kFeedFile is
// supported (fpFileFeedCreate); other kinds give null with error 24.
FPFeed* fpFeedOpenKind(int kind, const char* path, long start, long limit);

// File feed over `path` from `start`, delivering at most `limit` bytes after a
// reset (-1: to the end of the file), owned by the caller. Delivers nothing
// before the first fpFeedReset. Null with error 5 "'%s': %s" when the file
// cannot be opened, error 6 for a null path, error 4 without memory.
FPFeed* fpFileFeedCreate(const char* path, long start, long limit);

// A new file feed over the same open file as `fileFeed` (no second open of
// the path), from `start` with `limit`, owned by the caller; it starts closed
// and without deciphering. Null with error 24 when `fileFeed` is not a file
// feed, error 4 without memory.
FPFeed* fpFileFeedClone(FPFeed* fileFeed, long start, long limit);

// Sets whether the file feed deciphers what it reads with RC4; a state, when
// given, is copied into the working state and the one every reset restores.
// Takes effect from the next reset. 0, or error 24 when it is not a file feed.
int fpFileFeedSetDecrypt(FPFeed* feed, int flag, const RC4State* stateOrNull);
// Keeps the file of a file feed (shared with its clones) open until the last
// feed over it is freed, so that they go on reading this file even after its
// path comes to name another one (a save over the file). 0, error 24 when it
// is not a file feed, or error 5 when the file cannot be opened.
int fpFileFeedHoldOpen(FPFeed* feed);
// 1 while a file feed deciphers; 0 otherwise and for other kinds.
int fpFileFeedGetDecrypt(FPFeed* feed);
// The path of a file feed, valid while the feed lives; null for other kinds.
const char* fpFileFeedPath(FPFeed* feed);
// When the source of the stream's chain is a file feed, its file is deleted
// when that feed is freed. Nothing for a stream without feeds.
void fpFeedSetTempFile(FPStream* stream);

// Memory feed over a string's bytes (limit = its length), owned by the caller,
// delivering at once (a reset rewinds it); with `owns` the feed frees the
// string (a heap string) when it is freed. Null with error 4 "File feed".
FPFeed* fpMemFeedCreate(FPSTRING* string, int owns);
