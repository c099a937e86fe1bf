#pragma once
// The Note Properties dialog's record, without a window: what it shows of
// a note (its texts, colour and the icons to choose from) and what the
// user chose, and the icon files it offers.
#include <cstdint>
#include <string>
#include <vector>

// An icon offered: its name and its picture (4 bytes a pixel, rows from
// the top, the fourth byte 0 where the icon draws; none when it could not
// be drawn).
struct NoteIconEntry {
  std::string name;
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
};

struct NoteProperties {
  std::u16string title, author;
  std::u16string modified;  // shown, not edited
  float colour[3] = {1, 1, 0};  // red, green and blue from 0 to 1
  // The icons offered, and the one chosen (-1: none, as when the note's
  // own icon is not offered).
  std::vector<NoteIconEntry> icons;
  int icon = -1;
};

// The icon files of `folder` the dialog offers: every "*.pdf" file whose
// name holds no "Down" (the pressed twins), by name. None for a folder
// that cannot be read.
std::vector<std::string> noteIconFiles(const std::string& folder);

// A file's name without its folders, up to its first ".": the icon's name.
std::string noteIconName(const std::string& path);

// The pressed twin of an icon file: its path up to the name's first "."
// followed by "Down.pdf".
std::string noteDownIconFile(const std::string& path);
