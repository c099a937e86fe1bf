#pragma once
// The toolkit record: the process-wide state of the layers above the PDF
// layer, made by the first ravlinInit and released by the last ravlinTerm.
// It holds the analysis limits, the export's roles, templates and lookup
// lists, the macro expander, the stack of output sinks, the progress record
// and input map in force, the active layout document and export style, the
// display items being written, the picture files written, the word
// dictionary and the annotation items of batch export. What the libraries
// above core make for it they make through their joined services
// (core/ravlin/ravlin_layers.h). One thread; nothing here is locked.
#include <cstdint>

#include "core/ravlin/ravlin_layers.h"

struct TRVBuffer;
struct Nozzle;
struct ProgBar;
struct InputMap;
struct TRVDoc;

constexpr int kRavlinLimitCount = 11;
constexpr int kRavlinEntityCapacity = 1000;
constexpr int kRavlinProFormaCapacity = 50;
constexpr int kRavlinLookupCapacity = 50;
constexpr int kRavlinNozzleCapacity = 40;

// Indices of the limits, with their defaults.
enum RavlinLimit {
  kLimitMaxWordsInHeading = 0,  // 30
  kLimitMinBuffSize = 1,        // 4096: also the first size of a macro-expansion buffer
  kLimitBigGapRatio = 2,        // 4
  kLimitBreakOutLines = 3,      // 6
  kLimitBreakOutLen = 4,        // 20
  kLimitFontSizeDiff = 5,       // 20
  kLimitParaFontDiff = 6,       // 0
  kLimitTableSpacingFactor = 7, // 1
  kLimitMinFontSize = 8,        // 40
  kLimitMinAnalAccuracy = 9,    // 0
  kLimitFontSizeGapRatio = 10,  // 89
};

struct Ravlin {
  char* wordListPath;  // owned; the found word list, empty when none
  WordDictionary wordDictionary;  // read at its first ask (trvWordDictionary)
  int32_t wordCount;
  uint8_t wordDictionaryAsked;  // 1 once the word list was read or failed
  // When set, de-hyphenation asks this instead of the word dictionary.
  int (*wordLookup)(const char16_t* word);
  Entity* entities[kRavlinEntityCapacity];  // id 255 means "no role": its slot stays empty
  int32_t entityCount;
  ProForma* proFormas[kRavlinProFormaCapacity];
  int32_t proFormaCount;
  LookupList* lookups[kRavlinLookupCapacity];
  char* lookupNames[kRavlinLookupCapacity];  // owned
  int32_t lookupCount;
  AnnotItem* annotItems;  // batch export's annotation items
  int32_t limits[kRavlinLimitCount];
  uint8_t limitSet[kRavlinLimitCount];
  uint8_t writingThread;  // 1 while export writes the items of one article thread
  // 1 while the editing engine prepares a text edit: page analysis then
  // keeps words that lie outside the analysis box.
  uint8_t textEditAnalysis;
  DItem** dItems;         // the data of dItemBuffer
  int32_t dItemCount;
  TRVBuffer* dItemBuffer;
  int32_t activeProForma;  // -1: none
  TRVDoc* activeDoc;
  TRVStyle* activeStyle;
  Srep* srep;
  void* exportBuffer;  // the export library's own
  Nozzle* nozzles[kRavlinNozzleCapacity];
  int32_t nozzleTop;  // -1: empty
  ProgBar* progress;
  InputMap* inputMap;
  TRVBuffer* imageNames;  // names one after another, each with its zero byte
  int32_t imageNameCount;
  char* workPath;  // owned; folder for the temporary files of picture rendering
};

// Starts the toolkit record, or counts one more start when it exists. The
// first start starts the engine, sets the limits, makes the macro expander
// with its macro targets, calls `start` (when given) with `argument`, finds
// the word list `wordList` (expanded as a macro text, then looked up beside
// `reference`) and makes the default roles and template; the word
// dictionary waits for its first ask. 0, or the failing step's code with
// nothing left behind and the
// count as it was: 4 "Cannot create Ravlin", 18 "Failed to initialise
// toolkit", 5 "Wordlist '<name>'", 26 for a missing library service, or the
// code of `start`.
int ravlinInit(const char* wordList, int (*start)(void* argument), void* argument, const char* reference);

// Undoes one start; the last releases everything (sinks closed top first).
// A stop without a start does nothing.
void ravlinTerm();

// 1 when the record exists, else 0.
int ravlinIsStarted();

// The record, or null when it is not started.
Ravlin* trvGetRavlin();

// The record's word dictionary, its words' number in `*count`: read from the
// word list at the first ask (only de-hyphenation reads it, so the start
// does not wait for its tens of thousands of words). Null with a count of 0
// without a record or a word list, or when the list cannot be read (the
// load's error is set then, once; later asks do not read it again).
WordDictionary trvWordDictionary(int32_t* count);

// Limits. An index outside 0 to 10 sets error 19 "Limit index <n> out of
// range" and gives 0 (get, set, is-set) or -1 (mark), changing nothing.
int trvGetLimit(int index);
int trvSetLimit(int index, int value);  // the value
int trvMarkLimitSet(int index);         // the index
int trvIsLimitSet(int index);           // 0 or 1

// Roles and templates of the export.
int trvGetEntityCount();
int trvEntityIndex(const char* name);  // exact; -1 when none
// Empties the texts of every role and frees its items; the first failure
// sets "Error in clearing entities" under its code, which is returned.
int trvClearEntities();
int trvGetProFormaCount();
int trvProFormaIndex(const char* name);  // -1 when none
int trvGetProFormaId();                  // the active template, -1 when none

// Loads the lookup list in `file` under `name`, replacing a list of that
// name. An empty file name does nothing. 0, the loader's error, or 28 "Too
// many luts loaded" when 50 other lists are loaded (the new one is freed).
int trvLoadLookup(const char* file, const char* name);
LookupList* trvFindLookup(const char* name);  // null when none
void trvFreeLookups();

// Annotation items of batch export.
AnnotItem* trvSetAnnotItems(AnnotItem* list);  // the old list is not freed
int trvAddAnnotItem(const char* kind, const char* range, const TRVRect* rect, int flags);
AnnotItem* trvDropAnnotItem();  // frees the first item; the new head

// Display items being written (the items are the analysis library's).
void trvClearDItems();
// Appends `count` item pointers: 0, or the buffer's error with nothing changed.
int trvAddDItems(DItem* const* items, int count);
// Clears the written marks along every chain (and galley continuation); then
// resets the active template's scheme counters. 0, or -1 without a template.
int trvResetDItemMarks();
// Clears the written marks along the chains (and galley continuations) that
// start at the `count` items of `lists`: 0, or 26 when the analysis library's
// display items are not there.
int resetDItemOutputFlags(DItem* const* lists, int count);
// Writes every item not yet written, chain by chain, through `style`: 0 or
// the first failure.
int trvOutputDItems(TRVStyle* style);

// Scope of the macro language.
void trvSetActiveDoc(TRVDoc* doc);
TRVDoc* trvGetActiveDoc();
TRVStyle* trvSetActiveStyle(TRVStyle* style);
TRVStyle* trvGetActiveStyle();
void trvSetSchemeMode(int on);
int trvGetSchemeMode();

// Expands the macros of the 8-bit `text` in the active scope into a new 8-bit
// text for the caller to free (units of 256 and above as escapes), its length
// in units in `*length`. The buffer starts at MinBuffSize units and doubles
// while the output does not fit. Null when the expansion fails (its error
// stands) or needs 2,072,576 units or more (error 1 "Macro expansion of
// '<text>' does not fit"); never a part of the text. Error 4 "macro expansion"
// when memory runs out.
char* trvExpandText(const char* text, int* length);

// Output sinks: a stack of 40 that does not own its sinks. Push: 0, or 20
// "Too many nozzles" with the stack unchanged. Pop: closes the top sink; 0,
// or 21 "Nozzle stack" when empty.
int trvNozzlePush(Nozzle* nozzle);
int trvNozzlePop();
void trvNozzlePopAll();

// Other settings.
void trvSetProgress(ProgBar* progress);
ProgBar* trvGetProgress();
void trvSetInputMap(InputMap* map);
InputMap* trvGetInputMap();
void trvClearImageNames();
int trvAddImageName(const char* name);             // 0 or the buffer's error
const char* trvGetImageNames(int* count);          // names one after another
int trvSetWorkPath(const char* path);              // 0, or 4 (the old path stays)
// The application's word lookup: kept for the process, so that each later
// start of the record takes it too (the application registers it once, at
// its own start, before any export starts the record).
void trvSetWordLookup(int (*lookup)(const char16_t* word));
int (*trvGetWordLookup())(const char16_t* word);
