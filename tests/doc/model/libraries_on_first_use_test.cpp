// The libraries few commands need (the ciphers of encrypted documents, the
// spell checker) are loaded by the first command that needs them, not at
// every start: a plain document's probe never maps them, and the commands
// that need them still work.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "probe_run.h"
#include "support/pdf_builder.h"

using namespace folvo::test;

namespace {

namespace fs = std::filesystem;

struct ProbeRun {
  CommandResult result;
  std::string loaded;  // the dynamic loader's report of the files it loaded
};

// Runs fvprobe with `arguments` (quoted) under the loader's file report,
// written into `dir`.
ProbeRun runReportingLoads(const fs::path& dir, const std::string& arguments) {
  const fs::path report = dir / "loads";
  fs::create_directories(report);
  ProbeRun run;
  run.result = runCommand("env LD_DEBUG=files LD_DEBUG_OUTPUT=" + shellQuote((report / "ld").string()) + " " +
                              shellQuote(probeProgram().string()) + " " + arguments,
                          60, false);
  for (const auto& entry : fs::directory_iterator(report)) {
    std::ifstream in(entry.path());
    std::ostringstream text;
    text << in.rdbuf();
    run.loaded += text.str();
  }
  fs::remove_all(report);
  return run;
}

bool loads(const ProbeRun& run, const std::string& soname) {
  return run.loaded.find("file=" + soname + " ") != std::string::npos;
}

class ProbeLibrariesOnFirstUse : public ::testing::Test {
 protected:
  void SetUp() override {
    if (probeProgram().empty()) GTEST_SKIP() << "fvprobe not built";
    dir_ = scratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    plain_ = parsePageBuilder("5 0 R").stream(5, "<< >>", "0 0 1 rg 10 10 50 50 re f").write(dir_ / "plain.pdf");
  }

  fs::path dir_, plain_;
};

TEST_F(ProbeLibrariesOnFirstUse, PlainDocumentLoadsNeitherCiphersNorSpellChecker) {
  for (const std::string command : {"info", "render"}) {
    std::string arguments = command + " " + shellQuote(plain_.string());
    if (command == "render") arguments += " " + shellQuote((dir_ / "page.png").string());
    const ProbeRun run = runReportingLoads(dir_, arguments);
    ASSERT_EQ(run.result.status, 0) << command;
    // The report is there: the libraries every command links are in it.
    ASSERT_TRUE(loads(run, "libfreetype.so.6")) << run.loaded;
    EXPECT_FALSE(loads(run, "libcrypto.so.3")) << command;
    EXPECT_FALSE(loads(run, "libaspell.so.15")) << command;
  }
}

TEST_F(ProbeLibrariesOnFirstUse, EncryptedDocumentLoadsTheCiphersAndOpens) {
  if (!programAvailable("qpdf")) GTEST_SKIP() << "qpdf not on this machine";
  const fs::path locked = dir_ / "locked.pdf";
  ASSERT_EQ(runCommand("qpdf --encrypt user owner 256 -- " + shellQuote(plain_.string()) + " " +
                       shellQuote(locked.string()))
                .status,
            0);
  const ProbeRun run = runReportingLoads(dir_, "info " + shellQuote(locked.string()) + " --password user");
  ASSERT_EQ(run.result.status, 0);
  EXPECT_NE(run.result.output.find("encrypted: R6 256"), std::string::npos) << run.result.output;
  EXPECT_TRUE(loads(run, "libcrypto.so.3"));
  EXPECT_FALSE(loads(run, "libaspell.so.15"));
}

TEST_F(ProbeLibrariesOnFirstUse, SpellingLoadsTheSpellChecker) {
  const ProbeRun run = runReportingLoads(dir_, "spell hello --lang en_US");
  EXPECT_TRUE(loads(run, "libaspell.so.15"));
  EXPECT_FALSE(loads(run, "libcrypto.so.3"));
}

}  // namespace
