// The recent-file list: the latest first, four at most, each file once,
// kept in the profile for the next run; its menu labels.
#include "shell/recent_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "shell/app_profile.h"

namespace {

using Paths = std::vector<std::string>;

// The list reads and writes through the profile set here, so each test starts from an empty one of
// its own. TearDown unsets it while the member still exists; otherwise the application would keep
// a pointer to a destroyed profile.
class RecentFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { setAppProfile(&profile); }
  void TearDown() override { setAppProfile(nullptr); }
  MemoryProfile profile;
};

TEST_F(RecentFilesTest, TheLatestComesFirstAndTheFifthGoes) {
  RecentFileList recent;
  for (const char* path : {"/d/a.pdf", "/d/b.pdf", "/d/c.pdf", "/d/d.pdf"}) recent.Add(path);
  EXPECT_EQ(recent.Paths(), (Paths{"/d/d.pdf", "/d/c.pdf", "/d/b.pdf", "/d/a.pdf"}));
  // b moves from third place to the front and the others keep their order.
  recent.Add("/d/b.pdf");
  EXPECT_EQ(recent.Paths(), (Paths{"/d/b.pdf", "/d/d.pdf", "/d/c.pdf", "/d/a.pdf"})) << "moved up, not twice";
  // A fifth path pushes out the last entry, a, which is the one used longest ago.
  recent.Add("/d/e.pdf");
  EXPECT_EQ(recent.Paths(), (Paths{"/d/e.pdf", "/d/b.pdf", "/d/d.pdf", "/d/c.pdf"}));
  recent.Add("");
  EXPECT_EQ(recent.Paths().size(), 4u) << "no empty entry";
  recent.Remove("/d/d.pdf");
  EXPECT_EQ(recent.Paths(), (Paths{"/d/e.pdf", "/d/b.pdf", "/d/c.pdf"}));
}

TEST_F(RecentFilesTest, TheProfileKeepsTheListForTheNextRun) {
  RecentFileList recent;
  recent.Add("/d/a.pdf");
  recent.Add("/d/b.pdf");
  // Add writes the profile by itself, with no separate save; File1 is the latest.
  EXPECT_EQ(profile.read("Recent File List", "File1"), "/d/b.pdf");
  EXPECT_EQ(profile.read("Recent File List", "File2"), "/d/a.pdf");
  recent.Remove("/d/b.pdf");
  EXPECT_EQ(profile.read("Recent File List", "File1"), "/d/a.pdf");
  // a moved up from File2 to File1, so a File2 left as it was would name it twice.
  EXPECT_EQ(profile.read("Recent File List", "File2"), "") << "the entry that went is cleared";
  RecentFileList next;
  next.Load();
  EXPECT_EQ(next.Paths(), (Paths{"/d/a.pdf"}));
  // A profile edited by hand: gaps and repeats are left out.
  profile.write("Recent File List", "File1", "/d/x.pdf");
  // File2 is still empty from the Remove above, so the slots read x, empty, x, y. Load has to go
  // on past the gap to reach y.
  profile.write("Recent File List", "File3", "/d/x.pdf");
  profile.write("Recent File List", "File4", "/d/y.pdf");
  next.Load();
  EXPECT_EQ(next.Paths(), (Paths{"/d/x.pdf", "/d/y.pdf"}));
}

TEST_F(RecentFilesTest, LabelsNumberTheEntriesAndShortenThePaths) {
  const char* home = std::getenv("HOME");
  ASSERT_NE(home, nullptr);
  // The index counts from 0 and the label from 1; "&" marks the digit as the mnemonic.
  EXPECT_EQ(recentFileLabel(0, "/srv/a.pdf"), "&1 /srv/a.pdf");
  EXPECT_EQ(recentFileLabel(3, std::string(home) + "/docs/b.pdf"), "&4 ~/docs/b.pdf");
  EXPECT_EQ(recentFileLabel(1, "/srv/R&D.pdf"), "&2 /srv/R&&D.pdf") << "no mnemonic inside the name";
  // The path has 5 + 100 + 8 = 113 characters. It is cut to 60 at most, after the 3 of "&1 ", and
  // the cut falls in the middle so that the start and the file name stay readable.
  const std::string label = recentFileLabel(0, "/srv/" + std::string(100, 'x') + "/end.pdf");
  EXPECT_LE(label.size(), 3u + 60u);
  EXPECT_EQ(label.substr(0, 8), "&1 /srv/");
  EXPECT_EQ(label.substr(label.size() - 8), "/end.pdf");
  EXPECT_NE(label.find("..."), std::string::npos);
}

}  // namespace
