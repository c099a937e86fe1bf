// The toolkit's word lookup answered by the application: the spell checker
// of the preferred language and the user's data folder, or "unknown" when
// no checker can be made.
#include "shell/spell_lookup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app_test_helpers.h"
#include "edit/spell/spell_checker.h"
#include "export/appcalls/app_calls.h"
#include "shell/app_context.h"

namespace {

// SetUp points the user's data folder at the scratch folder, so the personal lists a lookup
// creates land there, not in the tester's own data.
class SpellLookupTest : public folvo::test::AppScratchTest {
 protected:
  void SetUp() override {
    AppScratchTest::SetUp();
    // The value is copied into a string before setenv runs, because setenv may invalidate the
    // pointer getenv returned. The flag beside it tells an unset variable from an empty one, so
    // TearDown restores exactly what was there.
    const char* old = std::getenv("XDG_DATA_HOME");
    if (old) savedDataHome_ = old;
    hadDataHome_ = old != nullptr;
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
    installToolkitCalls();
  }
  void TearDown() override {
    // The toolkit's calls and the checker are global and outlive the test object, so both are
    // dropped before the data folder changes back.
    trvSetAppCalls(nullptr);
    appCloseSpellChecker();
    getAppContext()->prefs.language.reset();
    if (hadDataHome_) {
      setenv("XDG_DATA_HOME", savedDataHome_.c_str(), 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
    AppScratchTest::TearDown();
  }
  std::string savedDataHome_;
  bool hadDataHome_ = false;
};

TEST_F(SpellLookupTest, TheToolkitAsksThePreferredLanguage) {
  getAppContext()->prefs.language = "en_GB";
  // A known word gives a non-zero answer. A correctly spelt British word answered with 0 therefore
  // means there is no usable dictionary, and the test is skipped.
  if (!checkWordCallback(u"colour")) GTEST_SKIP() << "no British dictionary for Aspell";
  EXPECT_EQ(checkWordCallback(u"colr"), 0);
  EXPECT_EQ(trvSpellCheckerHolders(), 0) << "each lookup releases the checker";
  EXPECT_TRUE(std::filesystem::exists(dir / "Tarvel" / "Folvo" / "spellcheck" / "pers"))
      << "the personal lists live in the user's data folder";
}

TEST_F(SpellLookupTest, NoCheckerMeansEveryWordIsUnknown) {
  // The word is correctly spelt, so the 0 comes from the made-up language and not from the
  // spelling.
  getAppContext()->prefs.language = "xx_NOPE";
  EXPECT_EQ(checkWordCallback(u"colour"), 0);
}

}  // namespace
