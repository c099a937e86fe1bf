/*
 * Checks the text of a crash report's system section, the limit of the buffer it is written into,
 * and the turning of version strings into one number and back into digits and text. The report
 * tests start from the same filled record, and the missing-facts test sets some of its pointers to
 * null before writing. The version test needs no record and runs from a table.
 */
#include "shell/crash_report.h"

#include <gtest/gtest.h>

#include "shell/product_version.h"

namespace {

CrashFacts sampleFacts() {
  CrashFacts facts{};
  // Single digits on purpose: the report leaves the date bare but pads the time, 3/7/2026
  // 09:05:08.
  facts.month = 3;
  facts.day = 7;
  facts.year = 2026;
  facts.hour = 9;
  facts.minute = 5;
  facts.second = 8;
  facts.programPath = "/opt/folvo/folvo";
  facts.userName = "ann";
  facts.version = parseProductVersion("4, 3, 0, 0");
  facts.build = "build 17";
  facts.osName = "Linux";
  facts.osVersion = "6.1.0";
  facts.processors = 8;
  facts.processorType = 8664;
  facts.memoryLoad = 42;
  facts.physical = 1048576ULL * 1024;
  // One byte past 1 MB reads as 2 MBytes, since sizes round up to whole megabytes. So 1 byte and
  // 1048575 bytes both read as 1, and 0 stays 0.
  facts.physicalFree = 1048577;
  facts.paging = 0;
  facts.pagingFree = 1;
  facts.addressSpace = 1048576ULL * 3;
  facts.addressSpaceFree = 1048575;
  return facts;
}

TEST(CrashReport, SystemInformation) {
  CrashText text;
  writeCrashSystemInfo(sampleFacts(), &text);
  EXPECT_EQ(std::string(text.data(), text.size()),
            "Error occurred at 3/7/2026 09:05:08.\n"
            "/opt/folvo/folvo, run by ann.\n"
            "Version:  4.3\n"
            "Build:  build 17\n"
            "Operating system:  Linux (6.1.0).\n"
            "8 processor(s), type 8664.\n"
            "42% memory in use.\n"
            "1024 MBytes physical memory.\n"
            "2 MBytes physical memory free.\n"
            "0 MBytes paging file.\n"
            "1 MBytes paging file free.\n"
            "3 MBytes user address space.\n"
            "1 MBytes user address space free.\n");
}

TEST(CrashReport, MissingFacts) {
  CrashFacts facts = sampleFacts();
  facts.programPath = nullptr;
  facts.userName = nullptr;
  facts.build = nullptr;
  CrashText text;
  writeCrashSystemInfo(facts, &text);
  std::string report(text.data(), text.size());
  // A null path or name is replaced by a word, while a null build drops its whole line.
  EXPECT_NE(report.find("\nUnknown, run by Unknown.\n"), std::string::npos);
  EXPECT_EQ(report.find("Build:"), std::string::npos);
}

TEST(CrashReport, TextStopsAtItsBuffer) {
  CrashText text;
  std::string line(1000, 'x');
  for (int i = 0; i < 10; ++i) text.add(line.c_str());
  // 10000 characters are offered. 4095 is no multiple of 1000, so text that fits in part is cut,
  // not dropped, and the last byte is kept for the terminator.
  EXPECT_EQ(text.size(), 4095u);
  EXPECT_EQ(text.data()[4095], '\0');
}

TEST(ProductVersion, Texts) {
  struct Case {
    const char* text;
    int whole, tenth;
    const char* about;
  };
  // Each number after the first is one decimal place, so 2, 0, 5, 1 gives 2 + 0/10 + 5/100 +
  // 1/1000 = 2.051. Commas and points both separate, and text without a number gives 0.
  const Case cases[] = {
      {"4, 3, 0, 0", 4, 3, "Version 4.300"}, {"0.1.0", 0, 1, "Version 0.100"},
      {"2, 0, 5, 1", 2, 0, "Version 2.051"}, {"x", 0, 0, "Version 0.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    float version = parseProductVersion(c.text);
    // No case expects -1, so an output left unset fails even where 0 is right.
    int whole = -1, tenth = -1;
    versionDigits(version, &whole, &tenth);
    EXPECT_EQ(whole, c.whole);
    EXPECT_EQ(tenth, c.tenth);
    EXPECT_EQ(aboutVersionText(version), c.about);
  }
}

}  // namespace
