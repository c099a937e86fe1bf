#pragma once
// Small questions about an open document. A null document gives 0 or null.
#include <cstdint>

#include "core/objects/document_record.h"

struct FPFont;

// The path the document was opened from, owned by the document; null for none.
const char* fpDocGetFileName(FPDoc* doc);

// 1 when `path` names the file the document reads from (the same file on
// disk, whatever the name: links and other spellings included); 0 otherwise
// and when either cannot be found.
int fpDocIsOwnFile(FPDoc* doc, const char* path);

// The number after "%PDF-" in the header.
float fpDocGetVersion(FPDoc* doc);

// /Count of the catalog's /Pages; -1 when /Pages or its integer /Count is
// missing (the error status then says which).
int fpDocGetPageCount(FPDoc* doc);

// Writes `count` as /Count of the catalog's /Pages when both exist.
void fpDocSetPageCount(FPDoc* doc, int32_t count);

// The /Encrypt dictionary named by the cross-reference, owned by the
// document; null when the file is not encrypted or it cannot be loaded.
FPDict* fpDocGetEncryptDict(FPDoc* doc);

// The permission word of the security settings to save.
uint32_t fpDocGetFlags(FPDoc* doc);

// 1 when the settings to save are not encrypted, else their copy bit (0x10).
uint32_t fpDocCopyAllowed(FPDoc* doc);

// 1 unless the private catalog dictionary holds a true /LimitLocking; then
// whether the owner password held passes (fpDocOwnerPasswordValid).
int fpDocLockAllowed(FPDoc* doc);

// 1 when the first object of the newest cross-reference section is a
// dictionary with a numeric /Linearized and an integer /L equal to the
// file's size in bytes.
int fpDocIsLinearized(FPDoc* doc);

// The catalog's /MarkInfo /Marked; 0 when missing.
int fpDocIsMarked(FPDoc* doc);

// A dictionary object holding the catalog, in one object shared by every
// call and valid until the next.
FPObj* fpDocGetCatalogObj(FPDoc* doc);

FPSelect* fpDocGetSelect(FPDoc* doc);
TagInfo* fpDocGetTagInfo(FPDoc* doc);

// The font for new text: null while the engine's edit-font name is empty,
// which it always is.
FPFont* fpDocGetEditFont(FPDoc* doc);
