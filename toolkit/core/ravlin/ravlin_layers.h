#pragma once
// What the toolkit record and the input maps use of the libraries above core:
// the export library's output maps, macro expander, roles, templates, lookup
// lists and item writer; the analysis library's word dictionary and display
// items; the document library's annotation items. The document library's
// annotation items use the layout documents and pages of the analysis
// library and the link destinations of the export library through the same
// records (doc/annotitems). Each library joins its
// record (a static const record that lives as long as the process) before the
// toolkit record starts; an empty slot is a service that is not there, and
// whatever needs it fails with error 26 naming it. Core never names what is
// above it: it calls these slots.
#include <cstdint>

struct OutputMap;
struct Srep;
struct Entity;
struct ProForma;
struct Scheme;
struct LookupList;
struct DItem;
struct TRVStyle;
struct AnnotItem;
struct TRVRect;
struct FPRect;
struct FPDoc;
struct TRVDoc;
struct TRVPage;
struct HyperDest;

struct TRVExportServices {
  // Output maps. Create: a new empty map, or null with the error set.
  OutputMap* (*outputMapCreate)() = nullptr;
  void (*outputMapFree)(OutputMap* map) = nullptr;
  // The replacement of one code: 0 or an error code.
  int (*outputMapSet)(OutputMap* map, int code, const char16_t* text) = nullptr;
  // The replacement of `code` into `out` of `size` units: its length, or -1.
  int (*outputMapLookup)(const OutputMap* map, int code, char16_t* out, int size) = nullptr;
  // `text` through the map into [out, end): the length, or -1 with error 1.
  int (*outputMapText)(OutputMap* map, char16_t* out, const char16_t* end, const char16_t* text) = nullptr;
  int (*outputMapMerge)(OutputMap* target, const OutputMap* source) = nullptr;

  // The macro expander: created (null with the error set), given its macro
  // targets by the registrars in their order, and freed.
  Srep* (*srepCreate)() = nullptr;
  void (*registerMacros)(Srep* srep) = nullptr;
  void (*srepFree)(Srep* srep) = nullptr;
  int (*srepGetSchemeMode)(const Srep* srep) = nullptr;
  void (*srepSetSchemeMode)(Srep* srep, int on) = nullptr;
  // Expands the macros of `text` in the active scope into `out` of
  // `*capacity` units, the results of the macros that ask for it through
  // `map` (null: unchanged): 0 done, 1 the output did not fit, else an error
  // code with the error set.
  int (*srepExpand)(Srep* srep, char16_t* out, int* capacity, const char16_t* text, OutputMap* map) = nullptr;

  // Roles (entities) and templates (ProFormas) of the record's tables.
  int (*entitiesCreateDefaults)() = nullptr;  // the last index, or -1 with the error set
  int (*schemesInit)() = nullptr;             // the default template and the scheme pass: 0 or an error code
  // Names of a table's records (null for the empty role slot 255).
  const char* (*entityName)(const Entity* entity) = nullptr;
  const char* (*proFormaName)(const ProForma* proForma) = nullptr;
  void (*entityFree)(Entity* entity) = nullptr;  // null is ignored
  void (*proFormaFree)(ProForma* proForma) = nullptr;
  int (*entitySetTexts)(int index, const char* opening, const char* middle, const char* closing, int value) = nullptr;
  int (*entityClearFontRules)(int index) = nullptr;
  Scheme* (*proFormaGetScheme)(int index) = nullptr;
  void (*schemeResetCounts)(Scheme* list) = nullptr;

  // Lookup lists: loaded from a file (null with the error set) and freed.
  LookupList* (*lookupListLoad)(const char* path) = nullptr;
  void (*lookupListFree)(LookupList* list) = nullptr;

  // Writes one display item through a style to the top output sink.
  int (*outputDItem)(DItem* item, TRVStyle* style, int flag) = nullptr;

  // The hyperlink destination gathered on a layout page whose rectangle
  // covers `rect` (wider than 90 percent of the rectangle's width or of its
  // own, taller than 70 percent of the rectangle's height), or null; what it
  // leads to (a web address or file, "" for none) and, for a go-to
  // destination, the page it leads to.
  HyperDest* (*findHyperDestForRect)(TRVPage* page, const FPRect* rect) = nullptr;
  const char* (*hyperDestTarget)(const HyperDest* dest) = nullptr;
  int32_t (*hyperDestPage)(const HyperDest* dest) = nullptr;

  // Free a layout document's link sources and its page targets with
  // their list arrays, before the document record goes.
  void (*docFreeLinks)(TRVDoc* doc) = nullptr;
  void (*docFreePageTargets)(TRVDoc* doc) = nullptr;
  // Whether role `id` is a heading role (its name holds "head"), a byline
  // role (its name holds "byline"), a role whose galleys may be chained
  // with their neighbours, and a picture caption's role.
  int (*entityIsHeading)(int id) = nullptr;
  int (*entityIsByline)(int id) = nullptr;
  int (*entityIsMergeable)(int id) = nullptr;
  int (*entityGetCaptionFlag)(int id) = nullptr;
  // Whether template `proForma`'s scheme names role `entity`.
  int (*proFormaHasRole)(int proForma, int entity) = nullptr;
  // The synthetic bookmarks of an analysed page's headings, added to its
  // layout document's list: 0 or an error code.
  int (*buildSyntheticBookmarks)(TRVPage* page) = nullptr;
  // The area of a link source gathered on the page that the export writes
  // and that crosses `rect` (covers most of its height, only part of its
  // width) into `*area`: 1, or 0 when none does.
  int (*findHyperSrcCrossingRect)(TRVPage* page, const FPRect* rect, FPRect* area) = nullptr;
  // The page's items under the beads of each article thread on it, chained
  // in bead order: 0 or an error code.
  int (*pageGatherThreads)(TRVPage* page) = nullptr;
  // A role for every tag name of the document's structure tree that has
  // none yet: 0 (a role that cannot be made leaves its error set).
  int (*entitiesFromStructure)(FPDoc* doc) = nullptr;
};

// The layout-document option that gives every page a whole-page image box.
constexpr uint32_t kTRVDocFullPageRenderZone = 0x4000000;

// The de-hyphenation word dictionary: pointers to the words of the word list,
// in byte order.
using WordDictionary = char**;

struct TRVAnalysisServices {
  // The words of the word list at `path` for wordDictionaryFree, their number
  // in `*count`; null with the error set on failure.
  WordDictionary (*wordDictionaryLoad)(int* count, const char* path) = nullptr;
  void (*wordDictionaryFree)(WordDictionary words) = nullptr;

  // Display items: kind (1 galley), the next item of a chain, a galley's next
  // part along its own continuation, the written mark, making the item's
  // page the current page of its layout document, and that document.
  int (*itemKind)(const DItem* item) = nullptr;
  DItem* (*itemNext)(const DItem* item) = nullptr;
  DItem* (*itemContinuation)(const DItem* item) = nullptr;
  int (*itemWritten)(const DItem* item) = nullptr;
  void (*itemClearWritten)(DItem* item) = nullptr;
  void (*itemSelectPage)(DItem* item) = nullptr;
  TRVDoc* (*itemDoc)(const DItem* item) = nullptr;

  // Layout documents: the PDF document one is made over, its page count and
  // options word (kTRVDocFullPageRenderZone), and its layout page `index`,
  // made on first use (null with error 19 "Invalid page number - <n>" for a
  // bad index) and given back with pageFree; a layout page's box in the
  // upright space of its page.
  FPDoc* (*docPDF)(TRVDoc* doc) = nullptr;
  int32_t (*docPageCount)(TRVDoc* doc) = nullptr;
  uint32_t (*docOptions)(TRVDoc* doc) = nullptr;
  TRVPage* (*docGetPage)(TRVDoc* doc, int32_t index) = nullptr;
  void (*pageFree)(TRVPage* page) = nullptr;
  void (*pageBox)(const TRVPage* page, FPRect* box) = nullptr;
};

struct TRVDocServices {
  // A new annotation item of a kind over the pages of a range text, neither
  // visible nor tied to a PDF annotation; null with the error set.
  AnnotItem* (*annotCreate)(const char* kind, const char* range, const TRVRect* rect, int flags) = nullptr;
  // The item in front of the list: the new head.
  AnnotItem* (*annotPrepend)(AnnotItem* list, AnnotItem* item) = nullptr;
  AnnotItem* (*annotNext)(const AnnotItem* item) = nullptr;
  void (*annotFree)(AnnotItem* item) = nullptr;
  // Frees a list up to its first join; returns what follows the join.
  AnnotItem* (*annotFreeList)(AnnotItem* list) = nullptr;
};

// Joins a library's services (null: takes them out). 0, or error 27
// "Toolkit services change only while the toolkit record is stopped".
int trvJoinExportServices(const TRVExportServices* services);
int trvJoinAnalysisServices(const TRVAnalysisServices* services);
int trvJoinDocServices(const TRVDocServices* services);

// The joined records; a record with every slot empty when none is joined.
const TRVExportServices* trvExportServices();
const TRVAnalysisServices* trvAnalysisServices();
const TRVDocServices* trvDocServices();

// Sets error 26 "<service> is not part of this program" and returns 26.
int trvServiceMissing(const char* service);
