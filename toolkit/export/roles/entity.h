#pragma once
// Roles (entities) of display items: "Text", "Headline", "Caption", ... Each
// role has opening, middle and closing texts (templates of the macro
// language) that the export writes around the items of the role, a colour
// and flags. The roles live in the toolkit record's entity table; a role's id
// is its index there. The id 255 means "no role" wherever an item's role is
// tested and is never given to a role.
#include <cstdint>

struct FPDoc;

struct Entity {
  int32_t id;
  char* name;         // owned
  char16_t* opening;  // owned; null: empty
  char16_t* middle;   // owned; null: empty
  char16_t* closing;  // owned; null: empty
  int32_t value;
  int32_t colour;     // 0xRRGGBB
  int32_t mergeable;  // galleys of the role may be chained with neighbours
  int32_t plain;      // no opening or closing texts around galleys and paragraphs
  int32_t caption;    // a picture caption
};

constexpr int kEntityNone = 255;
constexpr int kEntityAny = 0;
constexpr int kEntityMaxId = 998;

// The id of the role `name` (a new one, or the one that has the name). -1
// with error 28 "Too many entities" when no id up to 998 is left, 4 "No
// memory for new section", or 27 when the toolkit is not started.
int entityCreate(const char* name);

// The id of the role named exactly `name`, else 0 ("Any").
int entityFindByName(const char* name);

// Valid while the role lives (until the toolkit's release); null with error
// 19 "Entity id out of range".
const char* entityGetName(int id);

// Setters: 0, or 19 "Entity id out of range".
int entitySetColour(int id, int value);
int entitySetMergeable(int id, int value);
int entitySetPlain(int id, int value);
int entitySetCaptionFlag(int id, int value);
int entityGetCaptionFlagChecked(int id, int* value);

// The opening and closing texts (valid until they are set again); 0 or 19.
int entityGetTexts(int id, const char16_t** opening, const char16_t** closing);

// Replaces the three texts with 16-bit copies (null: empty) and sets the
// value: 0, 19, or 4 with the role unchanged.
int entitySetTexts(int id, const char* opening, const char* middle, const char* closing, int value);

// Tests of an item's role. Ids out of range, 255 among them, are no role:
// not mergeable and plain.
int entityIsMergeable(int id);
int entityIsPlain(int id);
int entityIsPhoto(int id);    // named "Photo", case ignored
int entityIsHeading(int id);  // name holds "head", case ignored
int entityIsByline(int id);   // name holds "byline", case ignored
int entityIsBody(int id);     // "Text", or name holds "body", case ignored
int entityGetCaptionFlag(int id);  // 0 out of range

// The role's font rules (which nothing adds: the list is not kept): 0 or 19.
int entityClearFontRules(int id);

// Every role's texts emptied and value 0: 0, or the first failure's code
// with "Error in clearing entities".
int entitiesClearAll();

// Frees a role and what it owns; null is ignored.
void entityFree(Entity* entity);

// The role's name.
const char* entityName(const Entity* entity);

// The default roles "Any", "Text", "Headline", "BreakOut", "SubHead",
// "Byline", "Caption" and "Photo" (ids 0 to 7 in a fresh record), with
// their colours and flags: the last id, or -1 with the error set.
int entitiesCreateDefaults();

// A role for every tag name of the document's structure that has none yet,
// written between "<name>" and "</name>" lines. The tag name (cut to 89
// characters) is document text: in the texts its '[' is written "[[" so it
// stays literal, and characters that would break the markup of an export
// format ('<', '>', '&', quotes, '\', '{', '}', controls) become '_'. 0;
// a role that cannot be made ends the loop with its error set.
int entitiesFromStructure(FPDoc* doc);
