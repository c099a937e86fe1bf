/*
 * Carries the preferences from the context into a plain record for the dialog and back.
 * askPreferences fills the record and lets the prompt edit that copy; on OK applyPrefsChoices
 * checks its rows and texts, stores them in the context and ends by handing the engine its
 * options. A cancel leaves the context as it was. chooseLanguage is the separate check for a
 * language picked from the list, and it changes nothing in the context.
 */
#include "shell/prefs_choices.h"

#include <charconv>
#include <cstdio>
#include <optional>

#include "core/base/engine_settings.h"
#include "core/base/file_utils.h"
#include "doc/colour/colour_settings.h"
#include "shell/app_context.h"
#include "shell/app_tables.h"
#include "shell/link_opener.h"
#include "shell/prompt.h"
#include "shell/string_table.h"
#include "shell/spell_language.h"
#include "shell/window_position.h"

namespace {

constexpr int kDefaultAutoSaveMinutes = 9;
constexpr std::size_t kUserNameCharacters = 99;
constexpr const char* kLanguageDownloadPage = "https://www.tarvel.example/site/langDownload2.php?lang=";

// `text` cut after `count` characters (UTF-8 sequences, never split).
std::string firstCharacters(const std::string& text, std::size_t count) {
  std::size_t end = 0;
  // Each round takes one lead byte and then its continuation bytes (10xxxxxx), so a two-byte "é"
  // counts once; a shorter text comes back whole.
  for (std::size_t seen = 0; end < text.size() && seen < count; ++seen) {
    ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  }
  return text.substr(0, end);
}

// The query value of a display name: letters and digits as they are, every
// other byte %-escaped ("English (UK)" holds blanks and brackets).
std::string queryValue(const char* text) {
  std::string out;
  for (const char* c = text; *c; ++c) {
    // Unsigned, because a negative char would reach %02X as a negative int and print as FFFFFF..,
    // which the buffer would cut to "%FF".
    const unsigned char byte = static_cast<unsigned char>(*c);
    if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')) {
      out += *c;
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
      out += escaped;
    }
  }
  return out;
}

bool validRow(int row, int count) { return row >= 0 && row < count; }

}  // namespace

PrefsChoices prefsChoicesFromContext(const AppContext* context) {
  const AppPrefs& prefs = context->prefs;
  PrefsChoices choices;
  choices.hyphenation = prefs.hyphenation != 0;
  choices.ignoreUpperCase = prefs.ignoreUpperCase != 0;
  choices.ignoreNumbers = prefs.ignoreNumbers != 0;
  choices.language = spellLanguageRow(context);
  if (hasUserName()) choices.userName = getUserName();
  choices.showChanges = prefs.showChanges != 0;
  choices.changeColour = prefs.changeColour;
  choices.doAutoSave = prefs.doAutoSave != 0;
  choices.minutes = std::to_string(prefs.autoSaveInterval);
  // The stored flag has the opposite sense, so it is inverted here and again in applyPrefsChoices.
  choices.extendSingleLineParas = prefs.wordWrapSingleLineParas == 0;
  choices.removeRedundantClips = prefs.removeRedundantClips != 0;
  choices.rulerUnit = getRulerUnitIndex(context);
  choices.greekText = prefs.greekText != 0;
  return choices;
}

bool isLanguageInstalled(const std::string& folder, int language) {
  if (!validRow(language, kLanguageCount)) return false;
  return trvFileExists(joinPath(folder, kLanguages[language].hyphenationPatterns).c_str()) != 0;
}

std::string languageDownloadAddress(int language) {
  return kLanguageDownloadPage + queryValue(kLanguages[language].displayName);
}

int chooseLanguage(const std::string& folder, int chosen, int accepted) {
  if (!validRow(chosen, kLanguageCount)) return accepted;
  if (isLanguageInstalled(folder, chosen)) return chosen;
  const char* name = kLanguages[chosen].displayName;
  char text[1024];
  // The loaded string is the format, so its placeholders must agree with the three names passed; a
  // text over 1023 bytes is cut.
  std::snprintf(text, sizeof text, loadStringA(kStrLanguageNotInstalled), name, name, name);
  const PromptMessage offer{text, loadStringA(kStrAppTitle), PromptIcon::Question, PromptButtons::YesNo};
  if (appPrompt().message(offer) == PromptAnswer::Yes) {
    const std::string address = languageDownloadAddress(chosen);
    // Without an opener no page is opened, but the message below still shows the address.
    if (LinkOpener* opener = linkOpener()) opener->openUri(address);
    std::snprintf(text, sizeof text, loadStringA(kStrLanguageDownload), name, address.c_str());
    appPrompt().message({text, loadStringA(kStrAppTitle), PromptIcon::Exclamation});
  }
  // Even after Yes the old row stays, since opening a page does not put the patterns in the
  // folder.
  return accepted;
}

int autoSaveMinutes(const std::string& typed) {
  int minutes = 0;
  // Reading stops at the first character that is no digit, so "15 min" gives 15; " 15" and "+15"
  // fail and give the default, as "-5" does by its sign.
  const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), minutes);
  (void)end;
  return error != std::errc() || minutes <= 0 ? kDefaultAutoSaveMinutes : minutes;
}

PrefsApplied applyPrefsChoices(AppContext* context, const PrefsChoices& choices) {
  AppPrefs& prefs = context->prefs;
  PrefsApplied applied;
  // Compared before the store below, which would otherwise hide the change.
  applied.hyphenationChanged = (prefs.hyphenation != 0) != choices.hyphenation;
  prefs.hyphenation = choices.hyphenation;
  prefs.wordWrapSingleLineParas = choices.extendSingleLineParas ? 0 : 1;
  prefs.removeRedundantClips = choices.removeRedundantClips;
  // The row is settled before the comparison, so an invalid one, taken as 0, counts as a change
  // only when the stored row is not 0.
  const int colour = validRow(choices.changeColour, kChangeColourCount) ? choices.changeColour : 0;
  applied.repaint = (prefs.showChanges != 0) != choices.showChanges || prefs.changeColour != colour ||
                    (prefs.greekText != 0) != choices.greekText;
  prefs.greekText = choices.greekText;
  prefs.showChanges = choices.showChanges;
  prefs.changeColour = colour;
  prefs.doAutoSave = choices.doAutoSave;
  prefs.autoSaveInterval = autoSaveMinutes(choices.minutes);
  setUserName(firstCharacters(choices.userName, kUserNameCharacters));
  prefs.ignoreUpperCase = choices.ignoreUpperCase;
  prefs.ignoreNumbers = choices.ignoreNumbers;
  prefs.rulerUnits = kRulerUnits[validRow(choices.rulerUnit, kRulerUnitCount) ? choices.rulerUnit : 0].name;
  prefs.language = kLanguages[validRow(choices.language, kLanguageCount) ? choices.language : 0].code;
  // Comes last because it reads the values just stored in the context.
  applyEnginePrefs(context);
  return applied;
}

void applyEnginePrefs(const AppContext* context) {
  const AppPrefs& prefs = context->prefs;
  fpSetRemoveRedundantClips(prefs.removeRedundantClips);
  fpSetSubsetFonts(prefs.subsetFonts);
  fpSetWordWrapSingleLineParas(prefs.wordWrapSingleLineParas);
  const ChangeColour colour = changeColourFor(prefs.changeColour);
  // Dividing by 255 scales the components: 255 gives 1.0 and 51 gives 0.2.
  fpSetChangeCol(colour.red / 255.0f, colour.green / 255.0f, colour.blue / 255.0f);
}

bool askPreferences(AppContext* context, PrefsApplied* applied) {
  PrefsChoices choices = prefsChoicesFromContext(context);
  if (!appPrompt().preferences(&choices)) return false;
  *applied = applyPrefsChoices(context, choices);
  return true;
}
