/*
 * Supplies the services that the toolkit record calls, built on small heap objects hidden behind
 * the record's opaque types and cast back on each use. The functions share gLayers, where they
 * count calls and live objects and where a test sets which role or page is to fail. Objects are
 * counted when made and uncounted when freed, so liveRecords returns to zero only if the record
 * released everything. joinFakeLayers hands over the three tables before a start, and
 * leaveFakeLayers withdraws them after the last stop.
 */
#include "ravlin_test_layers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "core/ravlin/ravlin_layers.h"

namespace folvo::test {
namespace {

// One global, because the services are plain functions without a context argument.
FakeLayers gLayers;

// Stands for both a role and a template; a template leaves its texts empty.
struct Named {
  std::string name;
  std::string texts;
};

// Returns its argument so that it can wrap a new expression. It is applied before the cast to the
// opaque type.
template <typename Record>
Record* counted(Record* record) {
  ++gLayers.liveRecords;
  return record;
}

// The pointer must first be cast back to the type it was created with, or delete would run on the
// wrong type. Null is ignored and leaves the count alone.
template <typename Record>
void uncount(Record* record) {
  if (!record) return;
  --gLayers.liveRecords;
  delete record;
}

// The expander is a single int that holds the scheme mode, 0 at first.
Srep* srepCreate() { return reinterpret_cast<Srep*>(counted(new int(0))); }
void registerMacros(Srep*) { ++gLayers.registerCalls; }
void srepFree(Srep* srep) { uncount(reinterpret_cast<int*>(srep)); }
int srepGetSchemeMode(const Srep* srep) { return *reinterpret_cast<const int*>(srep); }
void srepSetSchemeMode(Srep* srep, int on) { *reinterpret_cast<int*>(srep) = on; }

// "[REPEAT n c]" gives n times c, "[FAIL]" fails; other text stays.
int srepExpand(Srep*, char16_t* out, int* capacity, const char16_t* text, OutputMap*) {
  // Attempts that end in "too small" count as well, which lets a test see how often the buffer
  // grew.
  ++gLayers.expandCalls;
  std::u16string source = text, result;
  if (source == u"[FAIL]") return trvSetError(kErrUnknownMacro, "Unknown macro 'FAIL'");
  if (source.rfind(u"[REPEAT ", 0) == 0) {
    // 8 is the length of "[REPEAT ". In "[REPEAT 100 z]" the digits move the index from 8 to 11,
    // the space, so the character to repeat is at 12.
    std::size_t at = 8;
    std::size_t count = 0;
    while (source[at] >= u'0' && source[at] <= u'9') count = count * 10 + (source[at++] - u'0');
    result.assign(count, source[at + 1]);
  } else {
    result = source;
  }
  // 1 tells the caller to come again with a larger buffer. The capacity counts 16-bit units and
  // includes the terminator: 10000 characters need 10001.
  if (result.size() + 1 > static_cast<std::size_t>(*capacity)) return 1;
  std::copy(result.begin(), result.end(), out);
  out[result.size()] = 0;
  return 0;
}

// Writes straight into the record, which must therefore exist already. The order of the names
// fixes the indices, and the result is the last index, 7 for a fresh record.
int entitiesCreateDefaults() {
  Ravlin* record = trvGetRavlin();
  for (const char* name : {"Any", "Text", "Headline", "BreakOut", "SubHead", "Byline", "Caption", "Photo"})
    record->entities[record->entityCount++] = reinterpret_cast<Entity*>(counted(new Named{name, "texts"}));
  return record->entityCount - 1;
}

int schemesInit() {
  Ravlin* record = trvGetRavlin();
  record->proFormas[record->proFormaCount++] = reinterpret_cast<ProForma*>(counted(new Named{"Story", ""}));
  return 0;
}

const char* entityName(const Entity* entity) { return reinterpret_cast<const Named*>(entity)->name.c_str(); }
const char* proFormaName(const ProForma* proForma) { return reinterpret_cast<const Named*>(proForma)->name.c_str(); }
void entityFree(Entity* entity) { uncount(reinterpret_cast<Named*>(entity)); }
void proFormaFree(ProForma* proForma) { uncount(reinterpret_cast<Named*>(proForma)); }

// The check comes before the store, so a role that fails keeps its old texts. The default of -1
// for failResetAt matches no role.
int entitySetTexts(int index, const char* opening, const char* middle, const char* closing, int) {
  if (index == gLayers.failResetAt) return trvSetError(kErrOutOfRange, "Entity id out of range");
  reinterpret_cast<Named*>(trvGetRavlin()->entities[index])->texts = std::string(opening) + middle + closing;
  return 0;
}

int entityClearFontRules(int) { return 0; }
// Every template shares the one counter inside gLayers; it is not on the heap and must not be
// freed.
Scheme* proFormaGetScheme(int) { return reinterpret_cast<Scheme*>(&gLayers.schemeCounter); }
void schemeResetCounts(Scheme* list) { *reinterpret_cast<int*>(list) = 0; }

// Opening the file only proves that it exists; the list is just a copy of its path. A failure sets
// the error and counts nothing.
LookupList* lookupListLoad(const char* path) {
  FILE* file = std::fopen(path, "rb");
  if (!file) {
    trvSetError(kErrOpenFailed, "Failed to open %s", path);
    return nullptr;
  }
  std::fclose(file);
  gLayers.loadedLists.push_back(path);
  return reinterpret_cast<LookupList*>(counted(new std::string(path)));
}

void lookupListFree(LookupList* list) { uncount(reinterpret_cast<std::string*>(list)); }

FakeItem* fake(const DItem* item) { return reinterpret_cast<FakeItem*>(const_cast<DItem*>(item)); }

// A failing item is neither marked nor added to the written pages.
int outputDItem(DItem* item, TRVStyle*, int) {
  if (fake(item)->page == gLayers.failWriteAt) return trvSetError(kErrWriteFailed, "Write failed: fake");
  fake(item)->written = 1;
  gLayers.writtenPages.push_back(fake(item)->page);
  return 0;
}

// One word, the list's path; a list that is gone fails as the real load does.
char** wordDictionaryLoad(int* count, const char* path) {
  *count = 0;
  if (!std::filesystem::exists(path)) {
    trvSetError(kErrOpenFailed, "Problem openning word list '%s'", path);
    return nullptr;
  }
  *count = 1;
  // The array comes from new[] and the word from strdup, so each needs its own kind of release.
  return counted(new char*[1]{strdup(path)});
}

// Does not go through uncount, whose plain delete would not fit an array. The argument must not be
// null, as its first word is read at once.
void wordDictionaryFree(char** words) {
  std::free(words[0]);
  --gLayers.liveRecords;
  delete[] words;
}

struct FakeAnnot {
  std::string kind;
  FakeAnnot* next;
};

// Every kind but "Bogus" is accepted; the other arguments are ignored.
AnnotItem* annotCreate(const char* kind, const char*, const TRVRect*, int) {
  if (std::string(kind) == "Bogus") {
    trvSetError(kErrUnexpectedFormat, "Unknown annotation type '%s'", kind);
    return nullptr;
  }
  return reinterpret_cast<AnnotItem*>(counted(new FakeAnnot{kind, nullptr}));
}

// The new item becomes the head, so the caller must keep the returned pointer as its list.
AnnotItem* annotPrepend(AnnotItem* list, AnnotItem* item) {
  reinterpret_cast<FakeAnnot*>(item)->next = reinterpret_cast<FakeAnnot*>(list);
  return item;
}

AnnotItem* annotNext(const AnnotItem* item) {
  return reinterpret_cast<AnnotItem*>(reinterpret_cast<const FakeAnnot*>(item)->next);
}

void annotFree(AnnotItem* item) { uncount(reinterpret_cast<FakeAnnot*>(item)); }

// The link is read before its item is freed. The null result lets the caller clear its list in the
// same statement.
AnnotItem* annotFreeList(AnnotItem* list) {
  while (list) {
    AnnotItem* next = annotNext(list);
    annotFree(list);
    list = next;
  }
  return nullptr;
}

// Designated initialisers must keep the order in which the struct declares its members.
const TRVExportServices kExport = {
    .srepCreate = srepCreate,
    .registerMacros = registerMacros,
    .srepFree = srepFree,
    .srepGetSchemeMode = srepGetSchemeMode,
    .srepSetSchemeMode = srepSetSchemeMode,
    .srepExpand = srepExpand,
    .entitiesCreateDefaults = entitiesCreateDefaults,
    .schemesInit = schemesInit,
    .entityName = entityName,
    .proFormaName = proFormaName,
    .entityFree = entityFree,
    .proFormaFree = proFormaFree,
    .entitySetTexts = entitySetTexts,
    .entityClearFontRules = entityClearFontRules,
    .proFormaGetScheme = proFormaGetScheme,
    .schemeResetCounts = schemeResetCounts,
    .lookupListLoad = lookupListLoad,
    .lookupListFree = lookupListFree,
    .outputDItem = outputDItem,
};

const TRVAnalysisServices kAnalysis = withFakeItems({
    .wordDictionaryLoad = wordDictionaryLoad,
    .wordDictionaryFree = wordDictionaryFree,
});

const TRVDocServices kDoc = {
    .annotCreate = annotCreate,
    .annotPrepend = annotPrepend,
    .annotNext = annotNext,
    .annotFree = annotFree,
    .annotFreeList = annotFreeList,
};

}  // namespace

FakeLayers& fakeLayers() { return gLayers; }

// Call it only while no record runs: the reset would forget objects still alive, and the toolkit
// refuses to exchange services then.
void joinFakeLayers() {
  gLayers = FakeLayers();
  fakeItemState() = FakeItemState();
  trvJoinExportServices(&kExport);
  trvJoinAnalysisServices(&kAnalysis);
  trvJoinDocServices(&kDoc);
}

// The counters are left as they are and can still be read afterwards.
void leaveFakeLayers() {
  trvJoinExportServices(nullptr);
  trvJoinAnalysisServices(nullptr);
  trvJoinDocServices(nullptr);
}

}  // namespace folvo::test
