#pragma once
// The stream record: a PDF stream's dictionary, where its data starts, its
// encoded length, and the chain of feeds that delivers the decoded bytes.
#include <cstdint>

struct FPDoc;
struct FPDict;
struct FPFeed;

// How a stream's data is deciphered as its source is read.
enum FPStreamCipher : uint8_t {
  kStreamPlain = 0,
  kStreamRC4 = 1,  // RC4 under the key, by the file feed itself
  kStreamAES = 2,  // AES-CBC under the key, by a feed over the file feed
};

constexpr int kStreamCipherKeyMax = 32;

struct FPStream {
  long length;        // encoded length, from /Length, possibly repaired
  long dataOffset;    // file offset of the first data byte
  int32_t isInline;   // the data of an inline image (filters from /F too)
  FPDoc* owner;       // the document whose file holds the data
  FPDict* dict;       // the stream dictionary
  FPFeed* topFeed;    // delivers the decoded data; lower feeds via upstream links
  // The most decoded bytes its reader can use (an image's samples), 0 when
  // not known: decoders that expand a whole image at once refuse more.
  uint64_t decodedLimit;
  // What the one read of an image's own header found (a JPEG 2000 image
  // without /ColorSpace): its component count, or minus the error of the
  // read; 0 before it.
  int32_t headerRead;
  // A JPEG 2000 image's stream read for its opacity channel (its soft mask
  // under /SMaskInData): its JPXDecode filter delivers that channel alone.
  uint8_t jpxOpacity;
  // The cipher of data in the document's own file (an encrypted document's
  // stream, set by the security handler before its feeds are made), with
  // its object's key: every source made over that data deciphers it, so
  // that the source delivers the data as stored before encryption.
  uint8_t cipher;  // FPStreamCipher
  uint8_t cipherKeyLength;
  uint8_t cipherKey[kStreamCipherKeyMax];
  // The data, unfiltered in a temporary file of the owner, is to be
  // Flate-compressed when the stream is first written or copied.
  uint8_t deflateOnWrite;
};

// The source feed at the bottom of the stream's chain; null without feeds.
FPFeed* fpStreamSourceFeed(FPStream* stream);
// Frees the feeds from the top down to, not including, `stop`; the stream's
// top feed becomes `stop`.
void fpStreamFreeFeedsUntil(FPStream* stream, FPFeed* stop);
// Frees the whole chain; the stream keeps no feed.
void fpStreamFreeFeeds(FPStream* stream);
