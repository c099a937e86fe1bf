#pragma once
// Pieces the writer's files share and that are no one else's business.
#include <cstddef>
#include <cstdint>

#include "core/objects/object.h"
#include "doc/write/writer.h"

// Adds `length` characters to the line by the rule of fpWriterPrint.
void fpWriterLineAdd(SerialisationInfo* writer, const char* text, std::size_t length);

// Writes "n g R" for `key` when the cross-reference knows the object, else
// "null"; the key goes to the reference collector when there is one.
void fpWriterWriteRef(SerialisationInfo* writer, FPObjKey key);

// Reads the stream's raw (still encoded) data, deciphered from the source
// file when that is encrypted, into writer->streamData, and puts the length
// of the data proper in `*length`. 0, or error 11 "Stream has no data" for a
// stream without feeds, the source's error, or 4.
int fpWriterReadRawStream(SerialisationInfo* writer, FPStream* stream, std::size_t* length);

// True while strings and stream data of the object being written are
// enciphered: the settings to save are encrypted and the object is not the
// /Encrypt dictionary, whose values other readers take as they stand.
inline bool fpWriterEncrypting(const SerialisationInfo* writer) {
  return writer->encrypt && writer->currentKey && writer->currentKey != writer->plainKey;
}

// The first `*length` bytes of writer->streamData (the stream's data) as the
// object being written is to hold them: when the writer encrypts it with a
// method other than Identity for this stream (secStreamMethod), a new heap
// block in `*enciphered` (freed by the caller) and its length in
// `*length`; else `*enciphered` stays null. 0, or the method's or the
// cipher's error.
int fpWriterEncryptStream(SerialisationInfo* writer, FPStream* stream, uint8_t** enciphered, std::size_t* length);
