/*
 * An unsaved a.pdf gives "*a.pdf - " followed by the title from the string table.
 */
#include "shell/frame_title.h"

#include "shell/string_table.h"

std::string frameTitle(const std::string& documentName, bool modified) {
  const std::string app = loadStringA(kStrAppTitle);
  if (documentName.empty()) return app;
  return (modified ? "*" : "") + documentName + " - " + app;
}
