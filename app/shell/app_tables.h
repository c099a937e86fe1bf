#pragma once
// The tables that the preferences index: ruler units, languages, the colours
// of changed text and the ruler's measurement units.

struct RulerUnit {
  const char* name;        // the "Ruler Units" preference
  const char* sizeFormat;  // a page's width and height in the unit
  const char* suffix;
  double pointsPerUnit;
};

struct LanguageEntry {
  const char* code;  // the "Language" preference
  const char* hyphenationPatterns;
  const char* displayName;
};

struct ChangeColour {
  int red, green, blue;
};

struct RulerMeasure {
  int twipsPerUnit;
  int smallDivision, mediumDivision, largeDivision;
  int minimumMove;
  int abbreviationId;
  bool blankBeforeAbbreviation;
  const char* abbreviation;
};

constexpr int kRulerUnitCount = 4;
constexpr int kLanguageCount = 6;
constexpr int kChangeColourCount = 6;
constexpr int kRulerMeasureCount = 7;

extern const RulerUnit kRulerUnits[kRulerUnitCount];
extern const LanguageEntry kLanguages[kLanguageCount];
extern const ChangeColour kChangeColours[kChangeColourCount];
extern const RulerMeasure kRulerMeasures[kRulerMeasureCount];

// The colour of the "Change Colour" index; an index outside the table gives
// the first colour.
ChangeColour changeColourFor(int index);
