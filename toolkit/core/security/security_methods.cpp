/*
 * Works out which cipher a document uses for its strings, streams and embedded files, and later
 * which one applies to a single stream. secReadMethods chooses by revision and /V between the
 * crypt filters of /CF and plain RC4, and writes methods and key length into the settings.
 * secStreamMethod then reads those fields, but resolves a stream's own /Crypt filter through the
 * stored /Encrypt dictionary. The revision must therefore be set before the first call, and
 * encryptDict before the second.
 */
#include "core/security/security_methods.h"

#include <cstring>
#include <initializer_list>

#include "core/base/error_status.h"
#include "core/objects/array.h"
#include "core/objects/dict_find.h"
#include "core/objects/name.h"
#include "core/security/security_file.h"
#include "core/security/security_record.h"

namespace {

constexpr int kMinKeyBits = 40;
constexpr int kMaxKeyBits = 128;
constexpr char kIdentity[] = "Identity";

struct MethodName {
  const char* cfm;
  SecMethod method;
};

// The /CFM values this handler deciphers.
constexpr MethodName kMethods[] = {{"V2", kSecRC4}, {"AESV2", kSecAESV2}, {"AESV3", kSecAESV3}};

int unsupportedFilter(const char* name) {
  return trvSetError(kErrInvalidArgument, "Crypt filter '%s' is not supported", name);
}

// The method of the crypt filter `name` of the /Encrypt dictionary, or -1
// with the error set.
int filterMethod(FPDict* encryptDict, const char* name) {
  // Tested before /CF is read, so this name needs no entry there and an entry under it is not
  // consulted.
  if (std::strcmp(name, kIdentity) == 0) return kSecIdentity;
  FPDict* filters = fpDictFindDict(encryptDict, "CF");
  FPDict* filter = filters ? fpDictFindDict(filters, name) : nullptr;
  FPName* cfm = filter ? fpDictFindName(filter, "CFM") : nullptr;
  // A missing /CF, filter or /CFM leaves cfm null and ends in the same error as a /CFM outside the
  // table.
  for (const MethodName& method : kMethods)
    if (cfm && std::strcmp(cfm->text, method.cfm) == 0) return method.method;
  unsupportedFilter(name);
  return -1;
}

// The method of the filter that `key` names (Identity when absent), or -1.
int namedMethod(FPDict* encryptDict, const char* key, const char* absent) {
  FPName* name = fpDictFindName(encryptDict, key);
  return filterMethod(encryptDict, name ? name->text : absent);
}

// Each revision enciphers with its own methods (or leaves data plain).
bool methodFits(int method, int revision) {
  if (method == kSecIdentity) return true;
  if (revision >= 5) return method == kSecAESV3;
  return method == kSecRC4 || method == kSecAESV2;
}

int readFilterMethods(FPDict* encryptDict, FPSecurity* settings) {
  // Each lookup runs only when the one before succeeded, so the first failure ends the chain, and
  // the -1 carried into embedded lets one test cover all three. Without /EFF, embedded files take
  // the stream method.
  const int streams = namedMethod(encryptDict, "StmF", kIdentity);
  const int strings = streams < 0 ? -1 : namedMethod(encryptDict, "StrF", kIdentity);
  FPName* files = fpDictFindName(encryptDict, "EFF");
  const int embedded = strings < 0 ? -1 : files ? filterMethod(encryptDict, files->text) : streams;
  if (embedded < 0) return trvGetError();
  // Checked before the fields are written: a refused mix, such as AESV2 under revision 6, leaves
  // the methods in settings untouched.
  for (int method : {streams, strings, embedded})
    if (!methodFits(method, settings->revision))
      return trvSetError(kErrInvalidArgument, "Encryption method %s does not fit revision %d", secMethodName(method),
                         settings->revision);
  settings->streamMethod = static_cast<uint8_t>(streams);
  settings->stringMethod = static_cast<uint8_t>(strings);
  settings->fileMethod = static_cast<uint8_t>(embedded);
  settings->plainMetadata = fpDictBoolOr(encryptDict, "EncryptMetadata", 1) ? 0 : 1;
  // /Length is not read on this path, so a V2 filter also gets 16 bytes.
  settings->keyLength = settings->revision >= 5 ? 32 : 16;
  return 0;
}

// Revisions 2 and 3: RC4 with the key that /Length gives in bits, 40 to
// 128 in steps of 8.
int readRC4Methods(FPDict* encryptDict, FPSecurity* settings) {
  const int32_t bits = secDictInt(encryptDict, "Length", settings->revision == 2 ? kMinKeyBits : kMaxKeyBits);
  // 56 bits give 7 bytes; 60 fails the remainder test, and a length written in bytes, such as 16,
  // falls below the minimum.
  if (bits < kMinKeyBits || bits > kMaxKeyBits || bits % 8 != 0)
    return trvSetError(kErrInvalidArgument, "Encryption key length of %d bits is not supported", bits);
  settings->keyLength = static_cast<uint8_t>(bits / 8);
  settings->streamMethod = settings->stringMethod = settings->fileMethod = kSecRC4;
  settings->plainMetadata = 0;
  return 0;
}

bool isName(FPDict* dict, const char* key, const char* text) {
  FPName* name = fpDictFindName(dict, key);
  return name && std::strcmp(name->text, text) == 0;
}

// The first filter of a stream when it is /Crypt: the name its parameters
// give (Identity when none); null when the stream has no /Crypt filter.
const char* cryptFilterName(FPDict* streamDict) {
  FPObj* filter = fpDictFind(streamDict, "Filter");
  FPObj* parms = fpDictFind(streamDict, "DecodeParms");
  if (filter && filter->type == kObjArray) {
    // Parameters pair with filters by position, so the first entry belongs to the first filter.
    filter = fpArrayCount(filter->v.array) > 0 ? fpArrayGetObj(filter->v.array, 0) : nullptr;
    parms = parms && parms->type == kObjArray && fpArrayCount(parms->v.array) > 0 ? fpArrayGetObj(parms->v.array, 0)
                                                                                   : nullptr;
  }
  if (!filter || filter->type != kObjName || std::strcmp(filter->v.name->text, "Crypt") != 0) return nullptr;
  FPName* name = parms && parms->type == kObjDict ? fpDictFindName(parms->v.dict, "Name") : nullptr;
  return name ? name->text : kIdentity;
}

}  // namespace

int secReadMethods(FPDict* encryptDict, FPSecurity* settings) {
  const int32_t version = secDictInt(encryptDict, "V", 0);
  if (settings->revision >= 5 && version != 5)
    return trvSetError(kErrInvalidArgument, "Encryption version %d does not fit revision %d", static_cast<int>(version),
                       settings->revision);
  // Both tests count: revision 3 with /V 4 still goes to RC4. Revisions 5 and 6 have /V 5 by now
  // and take this branch.
  if (settings->revision >= 4 && version >= 4) return readFilterMethods(encryptDict, settings);
  // Without crypt filters (/V below 4) a revision 4 file is RC4 throughout.
  return readRC4Methods(encryptDict, settings);
}

int secStreamMethod(const FPSecurity* settings, FPDict* streamDict) {
  if (isName(streamDict, "Type", "XRef")) return kSecIdentity;
  // Comes before the metadata and embedded file rules because a stream's own filter overrides
  // them: an embedded file with a nameless /Crypt is Identity whatever fileMethod says.
  if (const char* crypt = cryptFilterName(streamDict)) return filterMethod(settings->encryptDict, crypt);
  if (settings->plainMetadata && isName(streamDict, "Type", "Metadata")) return kSecIdentity;
  if (isName(streamDict, "Type", "EmbeddedFile")) return settings->fileMethod;
  return settings->streamMethod;
}

const char* secMethodName(int method) {
  switch (method) {
    case kSecRC4: return "RC4";
    case kSecAESV2: return "AESV2";
    case kSecAESV3: return "AESV3";
    // Also covers -1, so the text alone does not show a failed lookup.
    default: return kIdentity;
  }
}
