#pragma once
// The fuzz targets: each runs one decoder or parser over one input and
// returns 0. A fault shows as a crash or a sanitizer report. The fuzzer
// calls them through LLVMFuzzerTestOneInput; the ordinary tests replay the
// kept inputs through the same functions.
#include <cstddef>
#include <cstdint>

int fuzzScanner(const uint8_t* data, size_t size);
int fuzzInterpDocument(const uint8_t* data, size_t size);
int fuzzInterpObject(const uint8_t* data, size_t size);
int fuzzInterpContent(const uint8_t* data, size_t size);
int fuzzInterpCMap(const uint8_t* data, size_t size);
int fuzzInterpType1(const uint8_t* data, size_t size);
int fuzzInterpCalculator(const uint8_t* data, size_t size);
int fuzzAHx(const uint8_t* data, size_t size);
int fuzzA85(const uint8_t* data, size_t size);
int fuzzLZW(const uint8_t* data, size_t size);
int fuzzFlate(const uint8_t* data, size_t size);
int fuzzRunLength(const uint8_t* data, size_t size);
int fuzzEexec(const uint8_t* data, size_t size);
int fuzzCCITT(const uint8_t* data, size_t size);
int fuzzPageContent(const uint8_t* data, size_t size);
int fuzzDocument(const uint8_t* data, size_t size);
int fuzzXrefStreams(const uint8_t* data, size_t size);
int fuzzCMap(const uint8_t* data, size_t size);
int fuzzTrueType(const uint8_t* data, size_t size);
int fuzzType1(const uint8_t* data, size_t size);
int fuzzDCT(const uint8_t* data, size_t size);
int fuzzJPX(const uint8_t* data, size_t size);
int fuzzJBIG2(const uint8_t* data, size_t size);
int fuzzResources(const uint8_t* data, size_t size);
int fuzzNavigation(const uint8_t* data, size_t size);
int fuzzType1CharString(const uint8_t* data, size_t size);
int fuzzTrueTypeGlyphs(const uint8_t* data, size_t size);
int fuzzCFFProgram(const uint8_t* data, size_t size);
int fuzzCFFSubset(const uint8_t* data, size_t size);
int fuzzType2CharString(const uint8_t* data, size_t size);
int fuzzPageRange(const uint8_t* data, size_t size);
int fuzzRenderContent(const uint8_t* data, size_t size);
int fuzzFontsDir(const uint8_t* data, size_t size);
int fuzzTrueTypeSubset(const uint8_t* data, size_t size);
int fuzzType1Writer(const uint8_t* data, size_t size);
int fuzzTiff2Pdf(const uint8_t* data, size_t size);
int fuzzImageFile(const uint8_t* data, size_t size);
int fuzzLayoutExport(const uint8_t* data, size_t size);
int fuzzEditTyping(const uint8_t* data, size_t size);
int fuzzFindReplace(const uint8_t* data, size_t size);
int fuzzEpsPicture(const uint8_t* data, size_t size);
int fuzzMacro(const uint8_t* data, size_t size);
int fuzzPageOps(const uint8_t* data, size_t size);

struct FuzzTarget {
  const char* name;  // the folder of its seeds and regressions, and its program's suffix
  int (*run)(const uint8_t* data, size_t size);
};

// Every target, in no particular order; kFuzzTargetCount entries.
extern const FuzzTarget kFuzzTargets[];
extern const size_t kFuzzTargetCount;

// The target called `name`; null when there is none.
const FuzzTarget* fuzzTargetFind(const char* name);
