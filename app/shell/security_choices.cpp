/*
 * Translates between a document's security settings and the dialog's choices. Reading turns
 * revision and change level into a list level and list indexes; applying turns them back through
 * the level tables. Passwords travel as byte strings with explicit lengths. A separate check has a
 * newly typed password repeated through the prompt.
 */
#include "shell/security_choices.h"

#include "core/security/security.h"
#include "core/security/security_keys.h"
#include "core/security/security_settings.h"
#include "shell/prompt.h"
#include "shell/string_table.h"

namespace {

// Change levels by list index. The index functions below are the inverse for the listed levels and
// must change together with these tables: level 4 is index 1 here but index 2 in the strong list.
constexpr int kStandardLevels[] = {1, 4, 5};
constexpr int kStrongLevels[] = {2, 3, 4, 5};

int standardIndex(int changeLevel) { return changeLevel == 1 ? 0 : changeLevel == 4 ? 1 : 2; }
int strongIndex(int changeLevel) { return changeLevel == 2 ? 0 : changeLevel == 3 ? 1 : changeLevel == 4 ? 2 : 3; }

std::string passwordOf(FPDoc* doc, bool owner) {
  char buffer[kSecPasswordMaxBytes + 1] = {};
  const int length = owner ? fpDocGetOwnerPassword(doc, buffer) : fpDocGetUserPassword(doc, buffer);
  // The returned length ends the text, so a zero byte inside a password is kept; zero or a
  // negative length gives an empty password.
  return std::string(buffer, static_cast<std::size_t>(length > 0 ? length : 0));
}

int lengthOf(const std::string& text) { return static_cast<int>(text.size()); }

}  // namespace

bool hasOwnerRights(FPDoc* doc) {
  const std::string owner = passwordOf(doc, true);
  return fpDocCheckOwnerPassword(doc, owner.data(), lengthOf(owner)) != 0;
}

SecurityChoices readSecurityChoices(FPDoc* doc) {
  SecurityChoices c;
  // The empty password is tried: if it is refused, a password is required.
  c.userRequired = fpDocCheckUserPassword(doc, "", 0) == 0;
  c.ownerRequired = fpDocCheckOwnerPassword(doc, "", 0) == 0;
  c.userPassword = passwordOf(doc, false);
  c.ownerPassword = passwordOf(doc, true);
  const int revision = fpDocGetSecurityRevision(doc);
  // Without security the level, permissions and editing indexes keep the defaults of
  // SecurityChoices.
  if (revision == 0) return c;
  c.level = revision == 2 ? kSecurityStandard : kSecurityStrong;
  c.accessibility = fpDocCanExtractAccess(doc) != 0;
  c.copying = fpDocCanCopy(doc) != 0;
  int highQuality = 0;
  c.printing = fpDocCanPrint(doc, &highQuality) != 0;
  c.lowQualityPrint = highQuality == 0;
  const int changeLevel = fpDocGetChangeLevel(doc);
  c.editing = changeLevel != 0;
  c.standardEditing = standardIndex(changeLevel);
  c.strongEditing = strongIndex(changeLevel);
  return c;
}

int securityChangeLevel(const SecurityChoices& c) {
  if (!c.editing || c.level == kSecurityNone) return 0;
  // An index outside the list, such as -1, takes the last entry, 5, instead of reading past the
  // table.
  if (c.level == kSecurityStandard) return kStandardLevels[c.standardEditing >= 0 && c.standardEditing < 3 ? c.standardEditing : 2];
  return kStrongLevels[c.strongEditing >= 0 && c.strongEditing < 4 ? c.strongEditing : 3];
}

bool applySecurityChoices(FPDoc* doc, const SecurityChoices& c) {
  // A password whose box is off is set as empty, even when the choices still carry its text.
  const std::string owner = c.ownerRequired ? c.ownerPassword : std::string();
  const std::string user = c.userRequired ? c.userPassword : std::string();
  fpDocSetOwnerPassword(doc, owner.data(), lengthOf(owner));
  fpDocSetUserPassword(doc, user.data(), lengthOf(user));
  fpDocSetSecurityRevision(doc, c.level == kSecurityNone ? 0 : c.level == kSecurityStandard ? 2 : 3);
  if (c.level == kSecurityStrong && !user.empty() && user.size() <= 3) return false;
  fpDocSetExtractAccess(doc, c.accessibility ? 1 : 0);
  fpDocSetCopy(doc, c.copying ? 1 : 0);
  fpDocSetPrint(doc, c.printing ? 1 : 0, c.lowQualityPrint ? 0 : 1);
  // Under 40-bit security accessibility and copying share one bit: copying decides.
  fpDocSetCopy(doc, c.copying ? 1 : 0);
  fpDocSetChangeLevel(doc, securityChangeLevel(c));
  return true;
}

bool confirmNewPassword(const std::string& changed, const std::string& was, int promptId) {
  if (changed.empty() || changed == was) return true;
  PasswordQuestion verify;
  verify.caption = "Verify New Password";
  verify.prompt = loadStringA(promptId);
  // There is no limit on tries: the loop ends on a match or a cancel, and the count rises just
  // after a mismatch.
  for (std::string again; appPrompt().password(verify, &again); ++verify.failedAttempts) {
    if (again == changed) return true;
  }
  return false;
}
