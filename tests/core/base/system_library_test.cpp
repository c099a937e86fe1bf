/*
 * Checks loading a system library at run time and looking up its functions by name, with zlib as
 * the library that is there and an invented name as the one that is not. Lookups do not report
 * errors themselves: complete() tells whether all went well, and reportFailure() then sets the
 * error.
 */
#include "core/base/system_library.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "core/base/error_status.h"

namespace {

// The library's error names what needs it, the library and why it failed.
void expectFailure(const SystemLibrary& library, const std::string& reason) {
  EXPECT_FALSE(library.complete());
  trvClearError();
  EXPECT_EQ(library.reportFailure(), kErrNotAvailable);
  EXPECT_EQ(trvGetError(), kErrNotAvailable);
  const std::string message = trvGetErrorMsg();
  EXPECT_NE(message.find("Compressed pictures need"), std::string::npos) << message;
  EXPECT_NE(message.find(reason), std::string::npos) << message;
}

TEST(SystemLibrary, FoundFunctionsAreTheLibrarysOwn) {
  // zlib is on every machine the program builds on.
  SystemLibrary zlib("libz.so.1", "Compressed pictures");
  // Takes the type from zlib's own header, so the looked-up pointer has the right signature.
  decltype(&zlibVersion) version = nullptr;
  zlib.find("zlibVersion", &version);
  ASSERT_TRUE(zlib.complete());
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(std::string(version()), std::string(zlibVersion()));
}

TEST(SystemLibrary, MissingLibraryLeavesNullFunctionsAndSaysSo) {
  SystemLibrary absent("libfolvo-absent.so.0", "Compressed pictures");
  // Starts out non-null, so the null seen afterwards must have been written by find.
  decltype(&zlibVersion) version = &zlibVersion;
  absent.find("zlibVersion", &version);
  EXPECT_EQ(version, nullptr);
  expectFailure(absent, "libfolvo-absent.so.0");
}

TEST(SystemLibrary, MissingFunctionMakesTheLibraryIncompleteNamingTheFirst) {
  SystemLibrary zlib("libz.so.1", "Compressed pictures");
  decltype(&zlibVersion) version = nullptr, missing = &zlibVersion, later = &zlibVersion;
  zlib.find("zlibVersion", &version);
  zlib.find("folvoNoSuchFunction", &missing);
  // A lookup after a failed one still clears its pointer, so no stale address is left to call.
  zlib.find("folvoNoSuchFunctionEither", &later);
  EXPECT_NE(version, nullptr);
  EXPECT_EQ(missing, nullptr);
  EXPECT_EQ(later, nullptr);
  expectFailure(zlib, "libz.so.1, which could not be loaded: it has no function folvoNoSuchFunction");
}

struct ZlibFunctions {
  decltype(&zlibVersion) version;
};

// Passed as a template argument below, to fill the table once the library is loaded.
void findZlibVersion(SystemLibrary& library, ZlibFunctions& functions) {
  library.find("zlibVersion", &functions.version);
}

TEST(SystemLibrary, FunctionsOfAMissingLibraryAreRefusedAtEveryCall) {
  // Loaded once: the second call repeats the first one's error.
  for (int call = 0; call < 2; ++call) {
    trvClearError();
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ((systemLibraryFunctions<ZlibFunctions, findZlibVersion>("libfolvo-absent.so.0", "Compressed pictures")),
              nullptr);
    EXPECT_EQ(trvGetError(), kErrNotAvailable) << call;
    EXPECT_NE(std::string(trvGetErrorMsg()).find("libfolvo-absent.so.0"), std::string::npos) << call;
  }
}

}  // namespace
