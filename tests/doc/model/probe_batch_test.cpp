// `fvprobe batch` runs several commands in one process: each writes what it
// would print alone, none inherits the password of the one before, and a
// line without a command stops the batch.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "probe_run.h"
#include "support/file_io.h"
#include "support/pdf_builder.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

// Drives the batch command through a list file whose lines hold an output path, a command and its
// arguments, parted by tabs. The probe's own output is then one line for each command run, its
// status and its output path, while the command's text goes to that path. The tests check both
// against a two-page file made in SetUp.
class ProbeBatchTest : public testing::Test {
 protected:
  void SetUp() override {
    if (probeProgram().empty()) GTEST_SKIP() << "the probe is not built";
    dir_ = scratchDir("ProbeBatchTest");
    writeHelveticaPages((dir_ / "plain.pdf").string(), {"BT /F1 12 Tf 72 700 Td (One) Tj ET", "BT /F1 12 Tf 72 700 Td (Two) Tj ET"});
  }
  // Runs after a skip in SetUp too; dir_ is then empty and remove_all finds nothing to remove.
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  CommandResult batch(const std::string& lines) {
    // The unnamed stream closes at the end of this statement, so the list is fully written before
    // the probe reads it.
    std::ofstream(dir_ / "list") << lines;
    return runProbe("batch " + shellQuote(path("list")));
  }

  std::filesystem::path dir_;
};

TEST_F(ProbeBatchTest, EachCommandWritesWhatItPrintsAlone) {
  const std::string pdf = path("plain.pdf");
  // The blank line yields no result line, and the file that is not there gives its own line status
  // 1 while the batch still ends with 0.
  const CommandResult ran = batch(path("info") + "\tinfo\t" + pdf + "\n\n" + path("fonts") + "\tfonts\t" + pdf +
                                  "\n" + path("missing") + "\tinfo\t" + path("none.pdf") + "\n");
  ASSERT_EQ(ran.status, 0);
  EXPECT_EQ(ran.output, "0\t" + path("info") + "\n0\t" + path("fonts") + "\n1\t" + path("missing") + "\n");
  EXPECT_EQ(readFile(path("info")), runProbe("info " + shellQuote(pdf)).output);
  EXPECT_EQ(readFile(path("fonts")), runProbe("fonts " + shellQuote(pdf)).output);
}

TEST_F(ProbeBatchTest, NoCommandInheritsAPassword) {
  if (!programAvailable("qpdf")) GTEST_SKIP() << "qpdf missing";
  const std::string locked = path("locked.pdf");
  ASSERT_EQ(runCommand("qpdf --encrypt U O 256 -- " + shellQuote(path("plain.pdf")) + " " + shellQuote(locked)).status, 0);
  // Same file twice, the password given only the first time: the second must fail with 1.
  const CommandResult ran =
      batch(path("a") + "\tinfo\t" + locked + "\t--password\tU\n" + path("b") + "\tinfo\t" + locked + "\n");
  EXPECT_EQ(ran.output, "0\t" + path("a") + "\n1\t" + path("b") + "\n");
}

TEST_F(ProbeBatchTest, ALineWithoutACommandStopsTheBatch) {
  // "batch" is refused inside a batch just like an unknown word. The empty output shows that the
  // valid second line was not run either.
  for (const char* command : {"nosuch", "batch"}) {
    SCOPED_TRACE(command);
    const CommandResult ran = batch(path("a") + "\t" + command + "\t" + path("list") + "\n" + path("b") + "\tinfo\t" +
                                    path("plain.pdf") + "\n");
    EXPECT_EQ(ran.status, 2);
    EXPECT_EQ(ran.output, "");
  }
}

}  // namespace
}  // namespace folvo::test
