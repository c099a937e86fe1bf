#pragma once
// The Document Security dialog's rules without a window: the choices it
// shows for a document (level, passwords, permissions) and how they are
// applied to the document's security settings for the next save.
#include <string>

#include "core/objects/document_record.h"

// Security levels of the dialog's list: none, 40-bit and 128-bit RC4.
enum SecurityLevel : int { kSecurityNone = 0, kSecurityStandard = 1, kSecurityStrong = 2 };

struct SecurityChoices {
  int level = kSecurityNone;
  bool userRequired = false, ownerRequired = false;
  std::string userPassword, ownerPassword;
  bool editing = true;
  int standardEditing = 2;  // "Content Only", "Comments & Form-Filling", "Everything"
  int strongEditing = 3;    // "Only Document Assembly", ..., "Everything"
  bool printing = true;
  bool lowQualityPrint = false;
  bool copying = true;
  bool accessibility = true;
};

// The choices as the document's settings are now.
SecurityChoices readSecurityChoices(FPDoc* doc);

// True when the owner password the settings hold opens the document's
// security (the dialog may change it).
bool hasOwnerRights(FPDoc* doc);

// Sets passwords, revision and permissions from `choices`. False (the
// passwords and revision set, the permissions not) when a 128-bit document
// would get a user password of 1 to 3 characters: the dialog then says
// kSecurityShortPassword and stays open.
bool applySecurityChoices(FPDoc* doc, const SecurityChoices& choices);

inline constexpr const char* kSecurityShortPassword =
    "Please choose a User Password longer than 3 characters\nor choose a different Security Level.";

// The change level of an editing list's entry under `level`.
int securityChangeLevel(const SecurityChoices& choices);

// A new password (not empty, not `was`) is asked for again under the
// caption "Verify New Password" with the prompt of string `promptId`
// (kStrSpecifyOwnerPassword or kStrSpecifyUserPassword), each mismatch
// asking again with one refusal more (the window then says "Not
// recognised"): true once it is typed the same, or when there is nothing
// to confirm; false when cancelled.
bool confirmNewPassword(const std::string& changed, const std::string& was, int promptId);
