/*
 * Changes and reports the passwords, revision and permission bits that the next save writes, all
 * held in doc->saveSecurity; the settings as opened are not touched. Setters end by marking the
 * document modified. The change level is not stored but derived from the permission bits and the
 * revision at each call, and the assemble, edit and modify answers rest on it. Changing the
 * revision can therefore change those answers while the bits stay the same.
 */
#include "core/security/security_settings.h"

#include "core/base/engine_parts.h"
#include "core/objects/document_record.h"
#include "core/security/security_file.h"

namespace {

constexpr uint32_t kChangeBits = kPermModify | kPermAnnotate | kPermFillForms | kPermAssemble;

bool isRevision3(const FPSecurity& settings) { return settings.revision == 3; }

bool has(const FPDoc* doc, uint32_t bits) { return doc && (doc->saveSecurity.permissions & bits) == bits; }

// Every change of the settings to save is a change of the document.
void changed(FPDoc* doc) { fpEnginePartsMarkModified(doc); }

void set(FPDoc* doc, uint32_t bits, bool on) {
  if (!doc) return;
  uint32_t& word = doc->saveSecurity.permissions;
  word = on ? word | bits : word & ~bits;
  changed(doc);
}

// Dereferences doc, so callers test for null first.
uint32_t accessBit(const FPDoc* doc) { return isRevision3(doc->saveSecurity) ? kPermAccessibility : kPermCopy; }

}  // namespace

void fpDocSetUserPassword(FPDoc* doc, const void* bytes, int length) {
  if (!doc) return;
  FPSecurity& save = doc->saveSecurity;
  secStorePassword(save.userPassword, &save.userPasswordLength, bytes, length);
  // /O depends on both passwords, so a new user password also calls for a new /O. This flag is
  // separate from changed(doc), which marks the document itself.
  save.changed = 1;
  changed(doc);
}

void fpDocSetOwnerPassword(FPDoc* doc, const void* bytes, int length) {
  if (!doc) return;
  FPSecurity& save = doc->saveSecurity;
  secStorePassword(save.ownerPassword, &save.ownerPasswordLength, bytes, length);
  save.changed = 1;
  changed(doc);
}

int fpDocGetSecurityRevision(FPDoc* doc) { return doc ? doc->saveSecurity.revision : 0; }

void fpDocSetSecurityRevision(FPDoc* doc, int revision) {
  if (!doc) return;
  doc->saveSecurity.revision = static_cast<uint8_t>(revision);
  if (revision == 0) doc->saveSecurity.encrypted = 0;
  changed(doc);
}

int fpDocCanPrint(FPDoc* doc, int* highQuality) {
  if (highQuality) *highQuality = doc && isRevision3(doc->saveSecurity) ? has(doc, kPermPrintHigh) : 1;
  return has(doc, kPermPrint);
}

void fpDocSetPrint(FPDoc* doc, int allow, int highQuality) {
  set(doc, kPermPrint, allow);
  // Refusing print leaves 0x800 as it was, so under revision 3 fpDocCanPrint can still report high
  // quality while returning 0.
  if (allow) set(doc, kPermPrintHigh, highQuality);
}

int fpDocCanCopy(FPDoc* doc) { return has(doc, kPermCopy); }

void fpDocSetCopy(FPDoc* doc, int allow) { set(doc, kPermCopy, allow); }

int fpDocCanExtractAccess(FPDoc* doc) { return doc && has(doc, accessBit(doc)); }

void fpDocSetExtractAccess(FPDoc* doc, int allow) {
  if (doc) set(doc, accessBit(doc), allow);
}

int fpDocGetChangeLevel(FPDoc* doc) {
  if (!doc) return kChangeNone;
  const uint32_t bits = doc->saveSecurity.permissions & kChangeBits;
  // The whole group is compared, so these levels need their bit to stand alone: 0x400 is assembly
  // only, but 0x408 falls through to modify only.
  if (isRevision3(doc->saveSecurity)) {
    if (bits == kPermAssemble) return kChangeAssemblyOnly;
    if (bits == kPermFillForms) return kChangeFormsOnly;
  }
  const bool modify = bits & kPermModify, annotate = bits & kPermAnnotate;
  if (modify && annotate) return kChangeAllButAssembly;
  if (annotate) return kChangeAnnotateOnly;
  if (modify) return kChangeModifyOnly;
  return kChangeNone;
}

void fpDocSetChangeLevel(FPDoc* doc, int level) {
  if (!doc) return;
  const bool revision3 = isRevision3(doc->saveSecurity);
  // Stays 0 for an unknown level or one the revision lacks, which then grants nothing. The group
  // is cleared before these bits are set: going from level 5 to 2 without that would leave 0x528,
  // which reads back as 5.
  uint32_t bits = 0;
  switch (level) {
    case kChangeAssemblyOnly: bits = revision3 ? kPermAssemble : 0; break;
    case kChangeFormsOnly: bits = revision3 ? kPermFillForms : 0; break;
    case kChangeAllButAssembly: bits = kPermFillForms | kPermAnnotate | kPermModify; break;
    case kChangeAnnotateOnly: bits = kPermAnnotate; break;
    case kChangeModifyOnly: bits = kPermModify; break;
    default: break;
  }
  set(doc, kChangeBits, false);
  set(doc, bits, true);
}

int fpDocCanAssemble(FPDoc* doc) {
  const int level = fpDocGetChangeLevel(doc);
  if (doc && doc->saveSecurity.revision == 2)
    return level == kChangeAssemblyOnly || level == kChangeFormsOnly || level == kChangeAllButAssembly;
  return level == kChangeModifyOnly || level == kChangeAssemblyOnly || level == kChangeAllButAssembly;
}

int fpDocCanEdit(FPDoc* doc) {
  const int level = fpDocGetChangeLevel(doc);
  // Permissions of 0x8 alone give level 1: refused here under revision 2 and accepted under
  // revision 3, while fpDocCanModify accepts it under both.
  if (doc && doc->saveSecurity.revision == 2) return level == kChangeAnnotateOnly || level == kChangeAllButAssembly;
  return level == kChangeModifyOnly || level == kChangeAnnotateOnly || level == kChangeAllButAssembly;
}

int fpDocCanModify(FPDoc* doc) {
  const int level = fpDocGetChangeLevel(doc);
  return level == kChangeModifyOnly || level == kChangeAllButAssembly;
}
