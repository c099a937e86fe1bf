#pragma once
// The document record: one PDF document with its file, its loaded objects,
// the arenas its objects live in and the interpreter's stacks on which its
// objects and content are read. Later layers add their fields here.
#include <cstddef>
#include <cstdint>

#include "core/objects/object.h"
#include "core/security/security_record.h"
#include "core/filters/stream_record.h"

struct BuiltInFonts;
struct CMapShelf;
struct FPDocLink;
struct FPFeed;
struct FPFont;
struct FPObjLoad;
struct FPRunBudget;
struct FPPage;
struct FPPageLink;
struct FPSelect;
struct FPTempFile;
struct FPXref;
struct FontList;
struct NameCache;
struct NamedObjectArray;
struct PageInherit;
struct RawFont;
struct RepairNotes;
struct RenderCache;
struct TagInfo;
struct TmpResMap;
struct TRVBuffer;
struct TRVChain;
struct VisObj;

// What the interpreter is reading; each has the vocabulary of its format
// (core/parser/operator_table.h). The document file is its trailers and any
// text of the file read as a whole; an object is one indirect object. A
// form's content is page content.
enum FPReadMode : uint8_t {
  kReadDocumentFile = 0,
  kReadObject = 1,
  kReadPageContent = 2,
  kReadCMap = 3,
  kReadFontProgram = 4,
  kReadCalculator = 5,
};
constexpr int kReadModeCount = 6;

// The operand stack's first room; it grows past it for arrays and
// dictionaries of more objects, while the running budget allows.
constexpr int kOpStackSize = 65536;
constexpr int kDictStackSize = 512;
constexpr int kExecStackSize = 100;
constexpr int kTagStackSize = 4000;
constexpr std::size_t kMainChainBlockSize = 48 * 1024;
constexpr std::size_t kTokenBufferInitialSize = 64 * 1024;
constexpr uint32_t kDefaultPermissions = 0xFFFC;
constexpr int kFontMemoSlots = 64;

struct FPDoc {
  // First, so that &doc->head stands for the document as a file object:
  // head.owner is the document and head.topFeed its file feed.
  FPStream head;
  FPFeed* fileFeed;
  char* fileName;       // heap copy of the path it was opened from, or null
  float version;        // the number after "%PDF-"
  int32_t headerOffset; // where "%PDF-" starts; cross-reference offsets count from it
  FPXref* xref;         // null until a cross-reference is read or made
  uint8_t xrefRepaired; // the directory was rebuilt from the file's object headers
  RepairNotes* repairNotes;  // what reading mended (core/objects/repair_notes.h), null when nothing
  FPObjLoad* objLoads;  // the object loads in progress, innermost first (on the stack)
  FPDict* catalog;      // the /Root dictionary; null until the document is opened
  NamedObjectArray* objects;
  // Counts the objects stored and unloaded and the rebuilds of the
  // directory: what is kept of the objects' values (the name cache) holds
  // only while it stands still.
  uint32_t objectChanges;
  TRVChain* mainChain;     // every object record of the document
  TRVChain* currentChain;  // where new strings go: the main chain or a page's chain

  // Interpreter stacks; each top index is -1 when the stack is empty.
  FPObj* opStack;  // opCapacity slots, kOpStackSize at first
  int32_t opCapacity;
  int32_t opTop;
  int32_t opFloor;  // pops stop above this index (-1: the whole stack is open)
  FPDict* dictStack[kDictStackSize];
  int32_t dictTop;
  // Dictionaries at or below this index belong to the reads the current one
  // runs inside: its names are looked up, defined and ended above it only.
  int32_t dictFloor;
  FPObj execStack[kExecStackSize];
  int32_t execTop;
  TagInfo* tagInfo;
  FPObj* tagStack;  // kTagStackSize slots
  int32_t tagTop;

  int32_t procDepth;      // open '{' while a procedure is collected
  int32_t compatDepth;    // BX ... EX nesting
  int32_t arrayLevel;     // nesting of '[' and '{' marks
  int32_t dictLevel;      // nesting of '<<' marks
  int32_t objNumber;      // the object being read; non-zero while one is
  int32_t objGeneration;
  int32_t strayTokens;    // stray tokens the read of an object or trailer passed over
  // The budget of the innermost interpreter run in progress, null between
  // runs (core/parser/run_budget.h); the work every run has done so far, and
  // the use of the main chain past which runs fail (set with the file feed).
  FPRunBudget* runBudget;
  int64_t workDone;
  std::size_t mainChainCeiling;
  FPReadMode readMode;

  // The scanner's token buffer; it also holds the last token read, terminated.
  char* token;
  std::size_t tokenLength;
  std::size_t tokenCapacity;
  FPObj nextObject;  // the object fpNextObject returned last

  // Fonts that font programs define: kept apart from the dictionary stack,
  // so that a document's programs never replace names that later reads use.
  FPDict* fontDirectory;  // null until the first definefont
  FPName* lastFontName;   // the font the last program read defined, or null
  FPDict* lastFontDict;

  // Security settings as opened and to save; both permission words are
  // preset to kDefaultPermissions.
  FPSecurity openedSecurity;
  FPSecurity saveSecurity;

  // The document model (toolkit/doc): zero until the open or the parts that
  // use them set them; the document close frees them.
  FPObjKey* pageRefs;       // one per page in page order (main chain)
  FPPage** pages;           // heap, pageCount slots, null until a page is loaded
  int32_t pageCount;
  int32_t pageRefCapacity;  // slots of pageRefs in a document made from nothing
  uint8_t pageTreeChanged;  // the writer rebuilds /Pages
  FPPage* currentPage;      // handed out last by fpDocGetPage, or set
  TRVChain* layoutChain;    // galleys and lines under text editing
  FPDict* styles;           // text and paragraph styles by name
  TRVBuffer* anonDicts;     // style dictionaries without a name (FPDict pointers)
  int32_t anonDictStart;    // where fpDocForEachAnonDict starts
  int32_t styleCounter;     // the number of the last generated style name
  TRVBuffer* workBuffer;    // the editing engine's second work buffer
  uint8_t layoutFlag;
  uint8_t hyphenationOff;   // text layout breaks no word with a hyphen
  uint8_t textUndoOff;      // fine-grained text-layout undo records are not made while 1
  int32_t caretRef;
  int32_t caretPos;
  // The text caret of the editing engine: its character, and whether it
  // stands after that character (the reference above holds no pointer).
  VisObj* caretNode;
  uint8_t caretAtEnd;
  RenderCache* renderCache;  // owned by the renderer
  FPSelect* select;          // the selection: the entry to editing, owns the undo stack
  FPDocLink* sourceDocs;     // documents opened to take pages or objects from
  FPPageLink* borrowedPages; // pages of other documents held by this one
  FPTempFile* tempFiles;     // removed when the document closes
  FPDict** extGList;         // the ExtGState dictionaries in force while a page is parsed or written
  int32_t extGLast;          // index of the last entry of extGList, -1: none
  uint8_t trackingSuspended; // nodes are stamped with the change id only while 0
  int16_t changeId;          // the change-log entry of this session
  uint16_t modified;         // changed since the last save or clear
  int16_t showFirstChange;   // change ids to highlight; 0 and 0: none
  int16_t showLastChange;
  int32_t writing;           // the intermediate flag of the save in progress
  NameCache* nameCache;      // names looked up in the name trees (doc/navigate/name_cache.h)
  PageInherit* pageInherit;  // what pages inherit, found once per tree node (doc/page/page_inherit_internal.h)
  TmpResMap* tmpResMaps;     // names given to resources not yet put into their dictionaries (main chain)
  // How the last read of the layout annotation items (doc/annotitems) ended:
  // 0 never read, 1 whole, 2 failed. Links that no item refers to are
  // deleted only after a whole read.
  uint8_t annotItemsRead;

  // Fonts (fonts library, fonts/font/document_fonts.h): every font record loaded
  // from the document, newest first; the control font that new text starts
  // in (made by the open); the counter behind the names of unnamed fonts.
  FPFont* fonts;
  FPFont* controlFont;
  int32_t unnamedFontCount;
  // Fonts lately found by their dictionary, a slot per dictionary address:
  // a content stream's `Tf` finds its font without walking the list.
  // Emptied whenever the list changes.
  FPFont* fontMemo[kFontMemoSlots];
  // Font matching and font lists (fonts library): the index of the built-in
  // fonts folder, read on the first substitution; the sorted list of the
  // fonts the pages use, built on first request, with its count; the
  // installed font embedded as the fallback of fonts without a usable
  // program, with its file's path (heap). The fonts' own free releases them.
  BuiltInFonts* builtInFonts;
  FontList* fontList;
  int32_t fontListCount;
  RawFont* fallbackSystemFont;
  char* fallbackSystemPath;
  // CMaps read for the fonts, by CMap file name or stream, shared by every
  // font that names the same one (fonts/cmap/cmap_shelf_internal.h).
  CMapShelf* cmapShelf;
};

// A new, empty document record: zeroed, tag "FPDoc", with its main chain,
// stacks, token buffer, object table and a base dictionary at the bottom of
// its dictionary stack. Owned by the caller (fpDocFreeRecord); null with the
// error status set (4) when memory runs out.
FPDoc* fpDocAllocate();

// Frees the record and everything it owns: first the fields of the libraries
// above core, each through its engine part (last added first), then loaded
// streams' feeds, the object table, the cross-reference's heap parts, the
// main and text-layout chains, the style work buffers, stacks, token buffer,
// file feed and file name. The document close (fpDocClose) ends here.
// A null document is ignored.
void fpDocFreeRecord(FPDoc* doc);

// Makes `feed` the document's file feed (owned by the document from now on)
// and the feed of the document's own file object, &doc->head.
void fpDocSetFileFeed(FPDoc* doc, FPFeed* feed);

// The base dictionary at the bottom of the dictionary stack (never null for
// a record made by fpDocAllocate).
FPDict* fpDocBaseDict(FPDoc* doc);
