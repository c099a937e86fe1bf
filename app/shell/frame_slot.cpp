/*
 * Gives window-free code a way to reach the frame: the navigation, zoom, tool, find and highlight
 * helpers test one shared pointer and forward the call. The slot owns nothing, so
 * setMainFrame(nullptr) must run before the frame is destroyed. Status texts and hyphenation do
 * not consult the slot here.
 */
#include "shell/frame_slot.h"

#include "core/base/app_services.h"
#include "core/base/engine_settings.h"
#include "shell/app_context.h"
#include "shell/app_tables.h"
#include "shell/progress_callbacks.h"
#include "shell/spell_language.h"
#include "shell/string_table.h"

namespace {

FrameServices* gMainFrame = nullptr;

}  // namespace

FrameServices* mainFrame() { return gMainFrame; }

void setMainFrame(FrameServices* frame) { gMainFrame = frame; }

void setStatusTextId(int id) { setStatusText(loadStringA(id)); }

void refreshNavigationBar() {
  if (gMainFrame) gMainFrame->UpdateNavigationBar();
}

void checkZoomButton(int kind) {
  if (gMainFrame) gMainFrame->CheckZoomButton(kind);
}

void updateZoomDisplay() {
  if (gMainFrame) gMainFrame->UpdateZoomCombo();
}

void selectToolForMode(int mode) {
  if (gMainFrame) gMainFrame->SetToolForMode(mode);
}

void resetFindState() {
  if (gMainFrame) gMainFrame->ResetSearch();
}

void clearHighlightRect() {
  if (gMainFrame) gMainFrame->ClearHighlightRect();
}

int loadHyphenationPatterns() {
  char folder[4096];
  if (const int rc = getDataFolder(folder, sizeof folder)) return rc;
  // The row indexes kLanguages directly, so spellLanguageRow has to give a valid index whatever
  // language is set.
  const char* patterns = kLanguages[spellLanguageRow(getAppContext())].hyphenationPatterns;
  const std::string path = std::string(folder) + "/" + patterns;
  return fpSetHyphenationDict(path.c_str());
}
