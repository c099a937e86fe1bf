/*
 * Reads and writes the document information dictionary, and runs short pieces of text through the
 * interpreter to obtain a value. Access to the entries goes through fpDocGetInfo, which creates
 * the dictionary when the cross-reference names none, so even a read can add one. Writers convert
 * UTF-8 to 16-bit text, then to a PDF string in ASCII or marked big-endian form, and put it under
 * its key. Readers undo this, with a separate path for text kept as hexadecimal digits.
 */
#include "doc/model/document_info.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>

#include "core/objects/object_make.h"
#include "core/base/alloc.h"
#include "core/objects/dict.h"
#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "core/parser/interp.h"
#include "core/parser/interp_stacks.h"
#include "core/text/istr.h"
#include "core/text/istr_convert.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/objects/object_table.h"
#include "core/text/pdf_string.h"
#include "core/filters/stream.h"
#include "core/parser/xref.h"
#include "doc/model/change_state.h"
#include "doc/model/dict_link.h"
#include "core/objects/dict_find.h"

namespace {

int hexDigit(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Text kept as "<48656C6C6F>" inside a literal string: one unit per pair.
char16_t* decodeHexText(const FPSTRING* string, uint32_t* length) {
  // The size leaves exact room for the terminator: "<48656C6C6F>" has 12 bytes, which hold 6
  // units, 5 letters and the zero. The string must have passed isHexText, since the bound relies
  // on the closing bracket.
  auto* text = static_cast<char16_t*>(trvMalloc(string->length & ~1u, "hex info string"));
  if (!text) return nullptr;
  uint32_t units = 0;
  for (uint32_t i = 1; i + 1 < string->length; i += 2) {
    int high = hexDigit(string->bytes[i]);
    int low = hexDigit(string->bytes[i + 1]);
    // With an odd number of digits the last pair takes in the closing ">", which is no digit, so
    // the loop ends and the unpaired digit is dropped.
    if (high < 0 || low < 0) break;
    text[units++] = static_cast<char16_t>(high << 4 | low);
  }
  text[units] = 0;
  // The length is in bytes without the terminator, 10 for "Hello".
  if (length) *length = units * 2;
  return text;
}

// Hexadecimal digits between "<" and ">", and nothing else: text that
// merely looks like markup ("<b>x</b>", "<script>") is text.
bool isHexText(const FPSTRING* string) {
  // The length test comes first, since the bracket tests read the first and last bytes. "<>"
  // passes and decodes to an empty text.
  if (string->length < 2 || string->bytes[0] != '<' || string->bytes[string->length - 1] != '>') return false;
  for (uint32_t i = 1; i + 1 < string->length; ++i)
    if (hexDigit(string->bytes[i]) < 0) return false;
  return true;
}

FPDict* infoDict(FPDoc* doc) {
  FPObj* info = fpDocGetInfo(doc);
  return info && info->type == kObjDict ? info->v.dict : nullptr;
}

bool needsUnicode(const char16_t* text) {
  for (; *text; ++text) {
    if (*text >= 0x80) return true;
  }
  return false;
}

// A PDF text string of `text`: its bytes when it is plain ASCII (unless
// `unicode`), else the mark FE FF and the units big-endian.
FPSTRING* textString(FPDoc* doc, const char16_t* text, bool unicode) {
  std::size_t units = istrlen(text);
  if (!unicode && !needsUnicode(text)) {
    FPSTRING* string = fpStringAlloc(doc->mainChain, static_cast<uint32_t>(units));
    if (string) {
      for (std::size_t i = 0; i < units; ++i) string->bytes[i] = static_cast<uint8_t>(text[i]);
    }
    return string;
  }
  // Two bytes are kept for the mark, and dividing the limit rather than doubling the count keeps
  // the test itself from overflowing.
  if (units > (kStringMaxLength - 2) / 2) {
    trvSetError(kErrOutOfRange, "String too large");
    return nullptr;
  }
  FPSTRING* string = fpStringAlloc(doc->mainChain, static_cast<uint32_t>(2 + units * 2));
  if (!string) return nullptr;
  string->bytes[0] = 0xFE;
  string->bytes[1] = 0xFF;
  // The high byte goes first, after the mark: a single U+00E9 is stored as FE FF 00 E9.
  for (std::size_t i = 0; i < units; ++i) {
    string->bytes[2 + 2 * i] = static_cast<uint8_t>(text[i] >> 8);
    string->bytes[3 + 2 * i] = static_cast<uint8_t>(text[i] & 0xFF);
  }
  return string;
}

int putString(FPDict* dict, const char* key, FPSTRING* string) {
  // A null string means that making it failed, so the current error is passed on and the
  // dictionary is left alone.
  if (!string) return trvGetError();
  const FPObj value = fpObjMakeString(string);
  return fpDictPutKey(dict, key, &value);
}

int putText(FPDict* dict, const char* key, const char16_t* text, bool unicode) {
  // A null text leaves the entry as it was and counts as success, whereas an empty text is still
  // put.
  return text ? putString(dict, key, textString(dict->owner, text, unicode)) : 0;
}

}  // namespace

FPObj* fpDocGetInfo(FPDoc* doc) {
  if (!doc) return nullptr;
  FPObjKey key = fpXrefGetInfo(doc);
  if (key == 0) {
    // The key is read again after the creation because the first lookup gave 0.
    if (!fpDocCreateInfo(doc)) return nullptr;
    key = fpXrefGetInfo(doc);
  }
  FPObj* info = fpDocGetObj(doc, key);
  if (!info && fpFeedEof(doc->fileFeed)) fpStreamReset(&doc->head);
  return info;
}

char16_t* fpDocGetInfoString(FPDoc* doc, const char* key, uint32_t* length) {
  FPDict* info = infoDict(doc);
  if (!info) return nullptr;
  FPObj* value = fpDictGetObj(info, key, kObjString);
  if (!value) {
    // Only the type error gets a new message; an error for a missing key reaches the caller
    // unchanged.
    if (trvGetError() == kErrTypeCheck) trvSetError(kErrTypeCheck, "Not a string");
    return nullptr;
  }
  if (isHexText(value->v.string)) return decodeHexText(value->v.string, length);
  return fpObjGetIstr(value, length);
}

int fpDocSetInfoStrings(FPDoc* doc, const char16_t* title, const char16_t* subject, const char16_t* author,
                        const char16_t* keywords) {
  FPDict* info = infoDict(doc);
  if (!info) return trvSetError(kErrNoSuchObject, "Unable to add to info dict");
  const char* keys[] = {"Title", "Subject", "Author", "Keywords"};
  const char16_t* texts[] = {title, subject, author, keywords};
  for (int i = 0; i < 4; ++i) {
    // The first failure ends the loop: texts already put stay in the dictionary, and
    // fpDocSetModified below is not reached.
    if (int rc = putText(info, keys[i], texts[i], false)) return rc;
  }
  fpDocSetModified(doc);
  return 0;
}

int fpDocSetInfo(FPDoc* doc, const char* title, const char* subject, const char* author, const char* keywords) {
  if (!doc) return trvSetError(kErrNoSuchObject, "Unable to add to info dict");
  using Text16 = std::unique_ptr<char16_t, decltype(&std::free)>;
  const Text16 t(utf8toistrAlloc(title), &std::free), s(utf8toistrAlloc(subject), &std::free),
      a(utf8toistrAlloc(author), &std::free), k(utf8toistrAlloc(keywords), &std::free);
  // All four conversions are checked before any entry is put, so a failed one leaves the
  // dictionary untouched. The pointers free their texts on every return.
  if (!t || !s || !a || !k) return trvGetError();
  return fpDocSetInfoStrings(doc, t.get(), s.get(), a.get(), k.get());
}

int fpDocResetInfo(FPDoc* doc, const char* creator, const char16_t* author) {
  FPDict* info = infoDict(doc);
  if (!info) return trvSetError(kErrNoSuchObject, "Unable to add to info dict");
  if (creator) {
    auto length = static_cast<uint32_t>(std::strlen(creator));
    if (int rc = putString(info, "Creator", fpStringCreate(doc->mainChain, creator, length))) return rc;
    // A second string is made so that the two entries do not share one.
    if (int rc = putString(info, "Producer", fpStringCreate(doc->mainChain, creator, length))) return rc;
  }
  if (int rc = fpDictSetCreationDate(info)) return rc;
  if (author) {
    // Forcing Unicode writes the mark even for plain ASCII: "Ann" takes 8 bytes, 2 for the mark
    // and 6 for the letters.
    if (int rc = putText(info, "Author", author, true)) return rc;
  } else {
    fpDictRemoveEntry(info, "Author");
  }
  for (const char* key : {"Title", "Subject", "Keywords", "ModDate", "Trapped"}) fpDictRemoveEntry(info, key);
  return 0;
}

int fpDocEvalString(FPDoc* doc, const char* text, FPObj* result, uint8_t type) {
  FPSTRING* string = fpStringCreate(nullptr, text, static_cast<uint32_t>(std::strlen(text)));
  if (!string) return trvGetError();
  FPFeed* feed = fpMemFeedCreate(string, 1);
  if (!feed) {
    // The string is freed here only while no feed exists; once there is one, only the feed is
    // released.
    std::free(string);
    return trvGetError();
  }
  // This stream lives on the stack and borrows the feed for the length of the run, so the feed may
  // be freed only after the interpreter returns. Freeing it before testing the result covers
  // success and failure alike.
  FPStream file = {};
  file.owner = doc;
  file.topFeed = feed;
  int rc = fpFeedReset(feed);
  if (rc == 0) rc = fpInterpRunFile(doc, &file);
  fpFeedFree(feed);
  if (rc) return rc;
  // Takes only the top operand; if the text leaves two, the lower one stays on the stack.
  FPObj* popped = fpOpStackPop(doc);
  if (!popped) return trvGetError();
  // A value of the wrong type has already been popped by now, and `*result` is left unchanged, as
  // on the earlier errors.
  if (popped->type != type) return trvSetError(kErrTypeCheck, "Wrong type returned from '%s'", text);
  *result = *popped;
  return 0;
}
