#pragma once
// The installed fonts: one process-wide list, built on first need from the
// font files that fontconfig lists for the system's and the user's font
// folders (or from one folder's TrueType files), and kept until the
// engine's last stop.
#include <cstdint>

#include "fonts/list/font_list.h"

// Installed fonts whose full name is longer are not listed: names from font
// files stay short enough for font names and menus.
constexpr std::size_t kInstalledFontNameMax = 127;

// The process-wide list of installed fonts, sorted by name
// (case-insensitive), with its count in `*count`; built on the first call
// and then returned as it is. The files are those of `folder`, else of the
// engine's installed-font folder (fpSetFontPath), whose names hold ".ttf" or
// ".TTF"; when neither is set, the files fontconfig lists of TrueType
// (".ttf"), OpenType CFF (".otf") and Type 1 (".pfb", ".pfa", ".t1")
// programs, each entry marked with its format: a CFF or Type 1 file is
// listed once a name, and not where a TrueType file has that name (the
// TrueType files of one name all stay). Each
// entry is a file's full name (nameID 4 of its name table) and its path:
// for fontconfig's files the name its cache holds for the file's first face
// (the English one), so that no file is opened; for a folder's files the
// name table alone, read from the file. Files that cannot be read, without
// a full name or with one over kInstalledFontNameMax bytes are passed over.
// The progress text "Loading fonts..." is reported per file. Owned by the
// engine. Null with a count of 0, the next call trying again, with error 5
// when the folder cannot be listed, 32 when fontconfig fails, 31 when the
// progress bar cancels, or 4. `doc` is not read.
FontList* fpGetSystemFontList(FPDoc* doc, const char* folder, int32_t* count);

// The list when it is built (null otherwise; nothing is built), its count
// in `*count`.
FontList* fpSystemFontListPeek(int32_t* count);

// Forgets the font dictionaries, records and used codes that entries hold
// for `doc` (those of other documents stay); the document's free calls it.
void fpSystemFontListReset(FPDoc* doc);

// Forgets the dictionary, record and used codes of the entry that holds
// `fontDict` (a font no longer whole: its program was trimmed to a subset),
// so that the next request embeds the installed font anew.
void fpSystemFontListForgetDict(const FPDict* fontDict);

// Frees the list (at the engine's last stop); the next request builds it anew.
void fpSystemFontListFree();
