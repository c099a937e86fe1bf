// Values in PDF syntax: numbers, names, strings, arrays, dictionaries,
// references and streams.
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "core/base/buffer.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/security/security_write.h"
#include "core/parser/xref.h"
#include "doc/write/content_writer.h"
#include "doc/write/writer.h"
#include "doc/write/writer_internal.h"

namespace {

// Turns object values into PDF syntax, sending text through the writer's line buffer and the bytes
// of literal strings and streams straight to the output. fpWriterWriteValue is the hub: it writes
// scalars itself and passes arrays, dictionaries and streams to writeComposite, whose writers call
// back into it for each element or entry. Its topLevel flag parts an object's own body from a
// value inside another, where a dictionary with a key of its own, or a stream, becomes a
// reference. When the output is encrypted, strings and stream data are enciphered with
// writer->currentKey, so that key must be set before the object is written.
constexpr char kHexDigits[] = "0123456789abcdef";
constexpr char kLengthKey[] = "Length";

bool nameNeedsEscape(unsigned char c) {
  return c <= 32 || c >= 127 || std::strchr("#%()/<>[]{}", c) != nullptr;
}

void addInt(SerialisationInfo* writer, long value) {
  // The longest 64-bit value, -9223372036854775808, takes 20 characters, so to_chars cannot run
  // out of room; it adds no terminator, hence the length from result.ptr.
  char text[24];
  auto result = std::to_chars(text, text + sizeof text, value);
  fpWriterLineAdd(writer, text, static_cast<std::size_t>(result.ptr - text));
}

void addName(SerialisationInfo* writer, const char* text, std::size_t length) {
  // The worst case is a slash, three characters for every byte and the terminator. Longer names
  // are cut to kNameMaxLength first, because fpNameEscapeTo checks no bounds.
  char escaped[3 * kNameMaxLength + 2];
  if (length > kNameMaxLength) length = kNameMaxLength;
  fpWriterLineAdd(writer, escaped, fpNameEscapeTo(text, length, escaped));
}

// Two digits a byte, so 0x4f gives "4f". PDF ignores white space inside a hex string, so this form
// can go through the line where writeLiteral cannot.
void writeHex(SerialisationInfo* writer, const uint8_t* bytes, uint32_t length) {
  fpWriterLineAdd(writer, "<", 1);
  for (uint32_t i = 0; i < length; ++i) {
    const char pair[2] = {kHexDigits[bytes[i] >> 4], kHexDigits[bytes[i] & 15]};
    fpWriterLineAdd(writer, pair, 2);
  }
  fpWriterLineAdd(writer, ">", 1);
}

// Literal strings go around the line, so that their bytes are never broken
// by a line end.
void writeLiteral(SerialisationInfo* writer, const uint8_t* bytes, uint32_t length) {
  // Text still waiting in the line belongs before the string, so it must go out before the direct
  // writes.
  fpWriterFlush(writer, 0);
  char chunk[4096];
  std::size_t used = 0;
  chunk[used++] = '(';
  for (uint32_t i = 0; i < length; ++i) {
    // Room for the longest escape and the closing parenthesis after it.
    if (used + 5 > sizeof chunk) {
      fpWriterWrite(writer, chunk, used);
      used = 0;
    }
    const uint8_t c = bytes[i];
    // Always three octal digits, so a digit that follows in the string is not read as part of the
    // escape: byte 10 gives \012.
    if (c < 32 || c >= 127) {
      chunk[used++] = '\\';
      chunk[used++] = static_cast<char>('0' + (c >> 6));
      chunk[used++] = static_cast<char>('0' + ((c >> 3) & 7));
      chunk[used++] = static_cast<char>('0' + (c & 7));
    } else {
      if (c == '(' || c == ')' || c == '\\') chunk[used++] = '\\';
      chunk[used++] = static_cast<char>(c);
    }
  }
  chunk[used++] = ')';
  fpWriterWrite(writer, chunk, used);
}

int writeString(SerialisationInfo* writer, const FPSTRING* string) {
  const uint8_t* bytes = string->bytes;
  uint32_t length = string->length;
  uint8_t* enciphered = nullptr;
  // An empty string is written as it is. Otherwise length becomes that of the enciphered bytes,
  // which may differ from string->length.
  if (fpWriterEncrypting(writer) && string->length > 0) {
    enciphered = encryptString(writer->doc, string, static_cast<int32_t>(fpObjKeyNumber(writer->currentKey)),
                               static_cast<int32_t>(fpObjKeyGeneration(writer->currentKey)), &length);
    if (!enciphered) return trvGetError();
    bytes = enciphered;
  }
  if (string->isHex)
    writeHex(writer, bytes, length);
  else
    writeLiteral(writer, bytes, length);
  std::free(enciphered);
  return 0;
}

int writeArray(SerialisationInfo* writer, const FPArray* array) {
  fpWriterLineAdd(writer, "[", 1);
  for (int32_t i = 0; i < array->count; ++i) {
    if (i > 0) fpWriterLineAdd(writer, " ", 1);
    if (int rc = fpWriterWriteValue(writer, &array->elements[i], 0)) return rc;
  }
  fpWriterLineAdd(writer, "]", 1);
  return 0;
}

struct DictWrite {
  SerialisationInfo* writer;
  const char* separator;  // after each entry: a newline or a space
  long streamLength;      // the /Length to write for a stream's dictionary; -1 for none
  bool lengthDone;
};

// Called from writeEntry at the place of the key in the order, or from writeDict when the walk
// ends without reaching it; lengthDone keeps it to one entry.
void writeStreamLength(DictWrite* walk) {
  addName(walk->writer, kLengthKey, sizeof kLengthKey - 1);
  fpWriterLineAdd(walk->writer, " ", 1);
  addInt(walk->writer, walk->streamLength);
  fpWriterLineAdd(walk->writer, walk->separator, 1);
  walk->lengthDone = true;
}

// A stream's /Length is its real length, written directly, whatever the
// source said (an indirect object, or a value the reader had to repair).
// An entry whose value has no written form is left out whole: its key alone
// would take the next key as its value.
int writeEntry(DictWrite* walk, const FPDictEntry* entry) {
  if (!fpObjHasPdfForm(&entry->value)) return 0;
  // With the keys Filter and Type, Filter sorts before Length and is written as usual, then Type
  // triggers the length first. A Length entry of the source triggers it too and is then dropped.
  // This relies on the walk being in strcmp order: if a later key came first, the source's own
  // Length would be written as a second one.
  if (walk->streamLength >= 0 && !walk->lengthDone) {
    const int order = std::strcmp(entry->key->text, kLengthKey);
    if (order >= 0) writeStreamLength(walk);
    if (order == 0) return 0;
  }
  addName(walk->writer, entry->key->text, entry->key->length);
  fpWriterLineAdd(walk->writer, " ", 1);
  if (int rc = fpWriterWriteValue(walk->writer, &entry->value, 0)) return rc;
  fpWriterLineAdd(walk->writer, walk->separator, 1);
  return 0;
}

// In key order; the tree of a dictionary is balanced, so its depth is small.
int writeEntries(DictWrite* walk, const FPDictEntry* entry) {
  if (!entry) return 0;
  if (int rc = writeEntries(walk, entry->left)) return rc;
  if (int rc = writeEntry(walk, entry)) return rc;
  return writeEntries(walk, entry->right);
}

int writeDict(SerialisationInfo* writer, const FPDict* dict, bool topLevel, long streamLength) {
  DictWrite walk = {writer, topLevel ? "\n" : " ", streamLength, false};
  fpWriterLineAdd(writer, topLevel ? "<<\n" : "<<", topLevel ? 3 : 2);
  if (int rc = writeEntries(&walk, dict->entries)) return rc;
  // Reached when every written key sorts before Length, or there are none. A stream of 0 bytes
  // still gets its entry, as only -1 means no stream.
  if (streamLength >= 0 && !walk.lengthDone) writeStreamLength(&walk);
  fpWriterLineAdd(writer, ">>", 2);
  return 0;
}

int writeStream(SerialisationInfo* writer, FPStream* stream) {
  if (!stream || !stream->dict) return trvSetError(kErrInvalidArgument, "A stream without a dictionary");
  // Comes before the data is read and the dictionary written, so that both are taken from the
  // stream as this call leaves it.
  if (int rc = fpStreamDeflateHeld(stream)) return rc;
  std::size_t length = 0;
  if (int rc = fpWriterReadRawStream(writer, stream, &length)) return rc;
  const char* data = writer->streamData->data;
  uint8_t* enciphered = nullptr;
  // Enciphering can change length, so it comes before writeDict, which states the final count.
  // data may point into writer->streamData while the dictionary is written; that holds because
  // streams met inside it become references and never refill the buffer.
  if (int rc = fpWriterEncryptStream(writer, stream, &enciphered, &length)) return rc;
  if (enciphered) data = reinterpret_cast<const char*>(enciphered);
  int rc = writeDict(writer, stream->dict, true, static_cast<long>(length));
  if (rc == 0) {
    fpWriterLineAdd(writer, "\nstream\n", 8);
    fpWriterFlush(writer, 0);
    fpWriterWrite(writer, data, length);
    // The line end before the keyword is not counted in /Length.
    fpWriterLineAdd(writer, "\nendstream\n", 11);
  }
  std::free(enciphered);
  return rc;
}

// A stream inside another value cannot be written in place: it is named by
// a reference, or refused when it has no object of its own.
int writeNestedStream(SerialisationInfo* writer, const FPStream* stream) {
  const FPObjKey key = stream->dict ? stream->dict->ownKey : 0;
  if (!key) return trvSetError(kErrInvalidArgument, "A stream must be an object of its own");
  fpWriterWriteRef(writer, key);
  return 0;
}

int writeComposite(SerialisationInfo* writer, const FPObj* value, bool topLevel) {
  switch (value->type) {
    case kObjArray:
    case kObjProc:
      return writeArray(writer, value->v.array);
    case kObjDict:
      // A nested dictionary without a key of its own is written in place. At top level the key is
      // ignored, or the object's body would be a reference to itself.
      if (!topLevel && value->v.dict->ownKey) {
        fpWriterWriteRef(writer, value->v.dict->ownKey);
        return 0;
      }
      return writeDict(writer, value->v.dict, topLevel, -1);
    default:
      return topLevel ? writeStream(writer, value->v.stream) : writeNestedStream(writer, value->v.stream);
  }
}

}  // namespace

// Writes the slash, the escaped name and a terminator that the result does not count: "A B" gives
// "/A#20B" and 6. The caller provides 3 * length + 2 bytes. Bytes are taken as unsigned, so that
// 0xe9 indexes the digits as 14 and 9, not with a negative number.
std::size_t fpNameEscapeTo(const char* text, std::size_t length, char* out) {
  std::size_t used = 0;
  out[used++] = '/';
  for (std::size_t i = 0; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!nameNeedsEscape(c)) {
      out[used++] = static_cast<char>(c);
      continue;
    }
    out[used++] = '#';
    out[used++] = kHexDigits[c >> 4];
    out[used++] = kHexDigits[c & 15];
  }
  out[used] = '\0';
  return used;
}

// The result lies in one static buffer and holds only until the next call.
const char* fpNameEscape(const char* text) {
  static char escaped[3 * kNameMaxLength + 2];
  std::size_t length = std::strlen(text);
  fpNameEscapeTo(text, length > kNameMaxLength ? kNameMaxLength : length, escaped);
  return escaped;
}

void fpWriterWriteRef(SerialisationInfo* writer, FPObjKey key) {
  // PDF treats a reference to a missing object as null, so null is written and the key is not
  // recorded.
  if (!fpDocHasObj(writer->doc, key)) {
    fpWriterLineAdd(writer, "null", 4);
    return;
  }
  // Keys are appended as raw FPObjKey values in the order written, and one referred to twice
  // appears twice.
  if (writer->references) trvBufferAdd(writer->references, &key, sizeof key);
  addInt(writer, fpObjKeyNumber(key));
  fpWriterLineAdd(writer, " ", 1);
  addInt(writer, fpObjKeyGeneration(key));
  fpWriterLineAdd(writer, " R", 2);
}

int fpObjHasPdfForm(const FPObj* value) {
  switch (value->type) {
    case kObjNull:
    case kObjBool:
    case kObjInt:
    case kObjReal:
    case kObjName:
    case kObjString:
    case kObjRef:
    case kObjArray:
    case kObjProc:
    case kObjDict:
    case kObjFile: return 1;
    default: return 0;
  }
}

int fpWriterWriteValue(SerialisationInfo* writer, const FPObj* value, int topLevel) {
  switch (value->type) {
    case kObjNull:
      fpWriterLineAdd(writer, "null", 4);
      return 0;
    case kObjBool:
      fpWriterLineAdd(writer, value->v.boolean ? "true" : "false", value->v.boolean ? 4 : 5);
      return 0;
    case kObjInt:
      addInt(writer, value->v.integer);
      return 0;
    case kObjReal:
      fpWriterPrintReal(writer, value->v.real);
      return 0;
    case kObjName:
      addName(writer, value->v.name->text, value->v.name->length);
      return 0;
    case kObjString:
      return writeString(writer, value->v.string);
    case kObjRef:
      fpWriterWriteRef(writer, value->v.key);
      return 0;
    case kObjArray:
    case kObjProc:
    case kObjDict:
    case kObjFile:
      break;
    case kObjOperator:  // nothing, as in a procedure
      return 0;
    default:  // a mark or the like: null keeps what follows readable
      fpWriterLineAdd(writer, "null", 4);
      return 0;
  }
  // Only composites count: in [[1]] the inner array is at depth 2 and the number adds nothing. The
  // limit also ends an array that contains itself. The depth is restored on errors too.
  if (writer->depth >= kWriterMaxDepth) return trvSetError(kErrLimitCheck, "Object nested too deeply");
  ++writer->depth;
  int rc = writeComposite(writer, value, topLevel != 0);
  --writer->depth;
  return rc;
}
