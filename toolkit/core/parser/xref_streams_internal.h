#pragma once
// What cross-reference streams and object streams add to the directory
// record (FPXref::streams): which numbers are such streams, the object
// streams a rebuild found, and what was read of object streams. The
// cross-reference reader's and the object stream reader's own.
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/objects/object.h"

struct FPXref;

// What was read of one object stream: the objects it lists, and the text
// of each while the stream is held. Its decoded data is never kept whole: an
// object stream may pad its objects far apart, and the text of an object is
// what lies between its start and the next object's, without the white
// space around it.
struct ObjStreamContents {
  int code = 0;  // the error its reading met (the stream's own), 0 when it reads
  std::string message;
  uint8_t reading = 0;           // being read now: a read that needs it again fails
  uint8_t held = 0;              // `texts` holds the objects' texts
  uint8_t kept = 0;              // decoded again once let go: held from then on
  int32_t decodes = 0;           // times decoded
  std::vector<int32_t> numbers;  // the objects, in the stream's order
  std::vector<long> starts;      // where each starts in the decoded data
  std::unordered_map<int32_t, int32_t> indexOf;  // an object's first index
  // Per object: its text in `texts` ({offset, length}), or {-1, 0} when its
  // start lies past the data.
  std::vector<std::pair<long, long>> textOf;
  std::string texts;
};

// The objects' texts held at once, over all object streams, before streams
// are let go (decoded again when needed again). The texts of the largest
// documents' streams take a few MB.
constexpr std::size_t kHeldTextBytes = std::size_t{256} << 20;

struct XrefStreams {
  // Numbers that were cross-reference streams or object streams in some
  // section (an update may have given the number to another object since),
  // and those the settled directory holds as such.
  std::unordered_set<int32_t> candidates;
  std::unordered_set<int32_t> crossRefData;
  // Object streams the rebuild found (number, where its header stands), in
  // file order; their objects join the directory once decryption is set up.
  std::vector<std::pair<int32_t, long>> found;
  std::vector<int32_t> foundCrossRef;  // cross-reference streams it found, in file order
  int32_t foundCatalog = 0;            // the last catalog it found, 0 when none
  // Where the last lines that begin with "trailer" stand, in file order: a
  // file cut short may keep a whole trailer before its broken last one.
  std::vector<long> foundTrailers;
  // Numbers whose entry in a table (in use, in the file) the rebuild found
  // where the table said: the object-stream copies it finds do not replace
  // them, as a table's entry in use wins over a stream's.
  std::unordered_set<int32_t> confirmed;
  std::unordered_map<int32_t, ObjStreamContents> read;
  std::list<int32_t> held;   // object streams whose texts are held, the last used first
  std::size_t heldBytes = 0;  // the size of those texts
  // Past this many bytes of texts held, the stream used longest ago that is
  // not kept lets its texts go; the texts of the streams kept stay within it.
  std::size_t heldLimit = kHeldTextBytes;
  std::size_t keptBytes = 0;  // the texts of the streams kept
  int64_t decodes = 0;        // object streams decoded so far, each time counted
};

// The record's streams part, made on first need; null with error 4.
XrefStreams* xrefStreamsOf(FPXref* xref);

// Notes that `number` was a cross-reference stream or an object stream in
// some section: xrefSettleStreams decides what it is now.
int xrefNoteCrossRefCandidate(FPXref* xref, int32_t number);

// Reads object `key` from object stream `stream` (`index` the place the
// directory gives it there, which the stream's own list may overrule) into
// `*value`, its records in `chain`. 0, or error 14 for an object stream
// that lies in an object stream, is no stream, lacks /N or /First, or holds
// a stream, or for an object outside its data; 15 "Object [%d %d] is not in
// object stream %d"; 28 for decoded data over the limit; the loader's or
// the interpreter's error.
int xrefReadStreamedObj(FPDoc* doc, FPObjKey key, int32_t stream, int32_t index, TRVChain* chain, FPObj* value);

// The objects object stream `stream` lists, in its order, into `*numbers`
// (valid until the next read of an object stream). 0 or the errors above.
int xrefObjStreamNumbers(FPDoc* doc, int32_t stream, const std::vector<int32_t>** numbers);
