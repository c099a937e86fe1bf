#pragma once
// CFF DICT data: Top DICTs (the font's and each FDArray entry's) and
// Private DICTs, parsed into the dictionaries the toolkit reads a font
// program through, plus the offsets they give.
#include <cstdint>
#include <string>

#include "core/objects/object.h"
#include "fonts/cff/cff_program.h"

// The string INDEX: standard strings below 391, the program's own above.
struct CFFStrings {
  const uint8_t* data;
  const CFFSubrIndex* custom;
};

// The text of string `sid` into `out`; false for a SID past the program's
// strings.
bool cffSidText(const CFFStrings* strings, int32_t sid, std::string* out);

// What a DICT gives besides its dictionary entries (-1 where absent).
struct CFFDictRefs {
  int32_t charset, encoding, charStrings;
  int32_t privateSize, privateOffset;
  int32_t fdArray, fdSelect;
  int32_t registry, ordering;  // SIDs of ROS: a CID-keyed font has them
  int32_t cidCount;
  int32_t subrs;               // Private DICT: local subroutines, from the Private DICT's start
};

// Parses `length` bytes as a Top DICT (`top`) or a Private DICT into
// `dict` (which receives the defaults first) and, for a Top DICT, its
// FontInfo dictionary `fontInfo`, taken from the document's main chain.
// 0, or error 36 for a number or string ID past the data, or 4.
int cffDictParse(FPDoc* doc, const uint8_t* bytes, uint32_t length, bool top, const CFFStrings* strings,
                 CFFDictRefs* refs, FPDict* dict, FPDict* fontInfo);
