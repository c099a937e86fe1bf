#pragma once
// The security settings a save writes, as the security dialog sets them:
// passwords, revision, permissions and the change level that groups the
// modify, annotate, form and assembly permissions. Every call reads or
// changes the settings to save; a null document gives 0 or does nothing.
#include <cstdint>

#include "core/objects/object.h"

// Permission bits of /P.
constexpr uint32_t kPermPrint = 0x4;
constexpr uint32_t kPermModify = 0x8;
constexpr uint32_t kPermCopy = 0x10;
constexpr uint32_t kPermAnnotate = 0x20;
constexpr uint32_t kPermFillForms = 0x100;      // revision 3
constexpr uint32_t kPermAccessibility = 0x200;  // revision 3
constexpr uint32_t kPermAssemble = 0x400;       // revision 3
constexpr uint32_t kPermPrintHigh = 0x800;      // revision 3

// Change levels, each one choice of the dialog.
enum FPChangeLevel {
  kChangeNone = 0,
  kChangeModifyOnly = 1,
  kChangeAssemblyOnly = 2,  // revision 3
  kChangeFormsOnly = 3,     // revision 3
  kChangeAnnotateOnly = 4,
  kChangeAllButAssembly = 5,
};

// Store at most 32 bytes of the password, zero-terminated, and mark the
// passwords changed so that the save makes /O anew.
void fpDocSetUserPassword(FPDoc* doc, const void* bytes, int length);
void fpDocSetOwnerPassword(FPDoc* doc, const void* bytes, int length);

// 0 (none), 2 or 3; setting 0 also clears the encrypted flag.
int fpDocGetSecurityRevision(FPDoc* doc);
void fpDocSetSecurityRevision(FPDoc* doc, int revision);

// Printing (0x4); `highQuality`, when not null, gets 0x800 under revision 3
// and 1 under any other.
int fpDocCanPrint(FPDoc* doc, int* highQuality);
// Not allowed clears 0x4; allowed sets 0x4 and sets or clears 0x800.
void fpDocSetPrint(FPDoc* doc, int allow, int highQuality);

// Copying and extraction (0x10).
int fpDocCanCopy(FPDoc* doc);
void fpDocSetCopy(FPDoc* doc, int allow);

// Extraction for accessibility: 0x200 under revision 3, 0x10 under others.
int fpDocCanExtractAccess(FPDoc* doc);
void fpDocSetExtractAccess(FPDoc* doc, int allow);

// The change level of the permissions (FPChangeLevel); setting one clears
// 0x528 and sets its bits (levels 2 and 3 only under revision 3).
int fpDocGetChangeLevel(FPDoc* doc);
void fpDocSetChangeLevel(FPDoc* doc, int level);

// Page assembly (insert, delete, extract, rotate, resize, re-order, new and
// placed pages, saving a selection): levels 2, 3 or 5 under revision 2, and
// 1, 2 or 5 under any other revision.
int fpDocCanAssemble(FPDoc* doc);
// Content editing in the page view: levels 4 or 5 under revision 2, and 1, 4
// or 5 under any other revision.
int fpDocCanEdit(FPDoc* doc);
// Levels 1 and 5.
int fpDocCanModify(FPDoc* doc);
