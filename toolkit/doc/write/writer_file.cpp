// The beginning of a written file: the header and the Info dictionary's
// stamps; which object's values are written without encryption.
#include <charconv>
#include <cstdlib>
#include <string>

#include "core/objects/dict_find.h"
#include "core/objects/object_make.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "core/objects/object_table.h"
#include "core/objects/repair_notes.h"
#include "core/security/security_write.h"
#include "core/text/pdf_string.h"
#include "core/parser/xref.h"
#include "doc/write/save_steps.h"
#include "doc/write/writer.h"
#include "doc/write/writer_file_internal.h"
#include "doc/write/writer_internal.h"
#include "fonts/encoding/pdfdoc.h"

namespace {

constexpr char16_t kCreatorMark[] = u"(Folvo)";

// The document's version, at least 1.4, and at least what its encryption
// needs when the save encrypts.
void writeHeader(SerialisationInfo* writer) {
  FPDoc* doc = writer->doc;
  float version = doc->version < 1.4f ? 1.4f : doc->version;
  const float needed = writer->encrypt ? fpDocSecurityVersion(&doc->saveSecurity) : 0.0f;
  if (version < needed) version = needed;
  char text[32] = "%PDF-";
  auto result = std::to_chars(text + 5, text + sizeof text - 1, version, std::chars_format::fixed, 1);
  *result.ptr++ = '\n';
  fpWriterLineAdd(writer, text, static_cast<std::size_t>(result.ptr - text));
}

// An /Info that names no object the file holds (never written, or lost
// when the file was cut short) is as none: a reference to it reads as null.
bool infoIsLost(FPDoc* doc, FPObjKey key) {
  if (trvGetError() == kErrOutOfMemory || (fpDocHasObj(doc, key) && !fpXrefIsCutShort(doc))) return false;
  trvClearError();
  return true;
}

// The Info dictionary, made as a new object when the document has none.
FPDict* infoDict(FPDoc* doc) {
  const FPObjKey key = fpXrefGetInfo(doc);
  if (!key) return fpDocCreateInfo(doc);
  FPObj* info = fpDocGetObj(doc, key);
  if (!info) return infoIsLost(doc, key) ? fpDocCreateInfo(doc) : nullptr;
  if (info->type == kObjDict) return info->v.dict;
  // An /Info that is no dictionary holds nothing a reader takes: the saved
  // file gets a new one in its place.
  fpDocNoteRepair(doc, "The trailer's /Info [%u %u] is no dictionary: a new one is written", fpObjKeyNumber(key),
                  fpObjKeyGeneration(key));
  return fpDocCreateInfo(doc);
}

// The /Creator text as a PDF text string decodes it; empty when there is none.
std::u16string creatorText(FPDict* info) {
  FPObj* value = fpDictFind(info, "Creator", kObjString);
  if (!value) return {};
  const FPSTRING* string = value->v.string;
  char16_t* text = fpICharFromPDFDoc(reinterpret_cast<const char*>(string->bytes), string->length);
  std::u16string result = text ? text : u"";
  std::free(text);
  return result;
}

// The document's own values are written without encryption when the save is
// not encrypted; an /Encrypt dictionary left from the source would then only
// mislead readers, so it is left out.
void settleEncryption(SerialisationInfo* writer) {
  FPDoc* doc = writer->doc;
  const FPSecurity& save = doc->saveSecurity;
  writer->encrypt = save.revision != 0 && save.encryptDict != nullptr;
  if (writer->encrypt) {
    writer->plainKey = save.encryptDict->ownKey;
  } else if (FPObjKey stale = fpXrefGetEncrypt(doc)) {
    fpDocMarkObjWritten(doc, stale);
  }
}

}  // namespace

int fpInfoAddCreator(FPDict* info) {
  std::u16string text = creatorText(info);
  if (text.find(kCreatorMark) != std::u16string::npos) return 0;
  text += kCreatorMark;
  std::string bytes = "\xFE\xFF";
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit >> 8);
    bytes += static_cast<char>(unit & 0xFF);
  }
  FPSTRING* string = fpStringCreate(info->owner->mainChain, bytes.data(), static_cast<uint32_t>(bytes.size()));
  if (!string) return trvGetError();
  const FPObj value = fpObjMakeString(string);
  return fpDictPutKey(info, "Creator", &value);
}

SerialisationInfo* fpWriterBegin(const char* path, FPDoc* doc) {
  if (fpSaveRebuildPageTree(doc) != 0) return nullptr;
  SerialisationInfo* writer = fpWriterOpen(path, doc);
  if (!writer) return nullptr;
  settleEncryption(writer);
  writeHeader(writer);
  FPDict* info = infoDict(doc);
  int rc = info ? fpDictSetModDate(info) : trvGetError();
  if (rc == 0) rc = fpInfoAddCreator(info);
  if (rc == 0) rc = fpSaveRecordChangeLog(doc);
  if (rc != 0) {
    fpWriterClose(writer);
    return nullptr;
  }
  writer->objectCount = fpXrefGetCount(doc);
  return writer;
}
