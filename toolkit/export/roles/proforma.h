#pragma once
// Story schemes (ProFormas): templates that arrange the items of a story by
// role, such as "[Headline*][SubHead*][Byline][Text*][Photo*]". They live in
// the toolkit record's ProForma table; an id is the index there. The scheme
// pass turns each scheme text into its list of role references.
#include <cstdint>

struct Scheme;

struct ProForma {
  int32_t id;
  char* name;            // owned
  char16_t* schemeText;  // owned; null: empty
  Scheme* schemes;       // owned; the text's last role macro first
};

constexpr int kProFormaMax = 49;

// The id of the scheme `name` (a new one, or the one that has the name). -1
// with error 28 "Too many proFormas" when 49 exist, 4 "No memory for new
// proForma", or 27 when the toolkit is not started.
int proFormaCreate(const char* name);

// The name, valid while the scheme lives; null with 19 "ProForma id out of range".
const char* proFormaGetName(int id);

// The scheme text (valid until it is set again): 0 or 19 "ProForma id out of range".
int proFormaGetText(int id, const char16_t** text);

// Replaces the scheme text with a 16-bit copy: 0, 19, or 4 (text unchanged).
int proFormaSetText(int id, const char* text);

// Puts `scheme` at the head of the scheme's list, which owns it from then
// on: 0, or 19 "Invalid ProForma id" (the caller keeps it).
int proFormaAddScheme(int id, Scheme* scheme);

// The list; null with 19 "Invalid proforma id".
Scheme* proFormaGetScheme(int id);
// 1 when the template's scheme names role `entity`.
int proFormaHasRole(int id, int entity);

// Frees the list, texts, name and record; null is ignored.
void proFormaFree(ProForma* proForma);

const char* proFormaName(const ProForma* proForma);

struct TRVDoc;
struct TRVStyle;

// Writes the toolkit record's current items through scheme `id` and `style`
// (in `doc`, or without one in the document of the first item): their
// written marks cleared, the scheme made the active one, the first item's
// page the current page, then the scheme text written through the style,
// whose role macros pick the items of their roles. 0 (also for no items); 19
// "ProForma id out of range"; 26 without the analysis library's items; or
// the writing's error.
int trvDocApplyProForma(TRVDoc* doc, int id, TRVStyle* style);

// Makes the scheme "Story" with its default text and runs the scheme pass
// over every scheme: 0, or the expander's code with "Scheme failed in '%s';
// %s\n" (the scheme's name, the expander's message).
int schemesInit();
