#pragma once
// Objects built in memory for the targets that feed input to a reader
// through a dictionary: a fresh document per run, dictionaries with named
// entries, and streams whose data is a copy of input bytes.
#include <cstddef>
#include <cstdint>

#include "core/objects/document_raii.h"
#include "core/objects/object.h"

namespace folvo::fuzz {

// A document record for one run (the engine started); null when there is
// no engine or no memory.
folvo::DocPtr runDocument();

// A new dictionary of `doc`; null without memory.
FPDict* newDict(FPDoc* doc);

// Puts a name, a number, a dictionary or a stream under `key`; false
// without memory. A null dictionary or stream is not put.
bool putName(FPDict* dict, const char* key, const char* name);
bool putInt(FPDict* dict, const char* key, int32_t value);
bool putDict(FPDict* dict, const char* key, FPDict* value);
bool putStream(FPDict* dict, const char* key, FPStream* value);
// An array holding the one dictionary, put under `key`.
bool putDictArray(FPDict* dict, const char* key, FPDict* element);

// A stream of `doc` (record and dictionary in its main chain) whose data is
// a copy of the bytes, ready to be read; null without memory. Its feeds are
// the caller's to free (freeStreamFeeds) before the document goes.
FPStream* newStream(FPDoc* doc, const uint8_t* data, size_t size);
void freeStreamFeeds(FPStream* stream);

}  // namespace folvo::fuzz
