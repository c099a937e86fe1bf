/*
 * Checks the preferences store in memory, without files: how setters place entries in sections and
 * how the typed getters read the stored text. A store is a linked list of sections, each with a
 * linked list of entries, and some tests walk these lists because order and duplicates do not show
 * through the getters. Numbers and flags are stored as text and interpreted when read. The last
 * test limits allocation to check that a failed set loses nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/prefs/prefs.h"
#include "prefs_test_support.h"

using folvo::test::PrefsPtr;
using folvo::test::storedString;

namespace {

std::u16string stored(const Prefs* prefs, const char* section, const char* key) {
  const char16_t* value = prefsGetIstr(prefs, section, key);
  return value ? value : u"<none>";
}

// Counts duplicates too, which a getter would hide by giving only one value. Section names are
// compared with case.
int entryCount(const Prefs* prefs, const char* name) {
  int count = 0;
  for (const PrefsSection* s = prefs->sections; s; s = s->next)
    if (std::string(s->name) == name)
      for (const PrefsSectionEntry* e = s->entries; e; e = e->next) ++count;
  return count;
}

}  // namespace

TEST(PrefsStore, LastSetWinsOutsideFilterSections) {
  PrefsPtr prefs(prefsCreate("Folvo", 1));
  ASSERT_TRUE(prefs);
  ASSERT_EQ(prefsSetString(prefs.get(), "PREFS", "Language", "en"), 0);
  ASSERT_EQ(prefsSetString(prefs.get(), "PREFS", "Other", "x"), 0);
  ASSERT_EQ(prefsSetString(prefs.get(), "PREFS", "LANGUAGE", "de"), 0);
  // "LANGUAGE" replaced "Language" because keys ignore case, leaving it and "Other". The spelling
  // of the latest set is the one kept.
  EXPECT_EQ(entryCount(prefs.get(), "PREFS"), 2);
  EXPECT_EQ(storedString(prefs.get(), "PREFS", "language"), "de");
  // The replaced entry moves to the end.
  EXPECT_STREQ(prefs->sections->entries->next->key, "LANGUAGE");
}

TEST(PrefsStore, FilterSectionsKeepEveryValue) {
  PrefsPtr prefs(prefsCreate("Folvo", 1));
  ASSERT_EQ(prefsSetString(prefs.get(), "FILTER:", "ext", "pdf"), 0);
  ASSERT_EQ(prefsSetString(prefs.get(), "FILTER:", "ext", "tif"), 0);
  EXPECT_EQ(entryCount(prefs.get(), "FILTER:"), 2);
  // With both values kept, a lookup gives the one set first. Reading the others means walking the
  // entries.
  EXPECT_EQ(storedString(prefs.get(), "FILTER:", "EXT"), "pdf");
}

TEST(PrefsStore, KeysIgnoreCaseSectionsDoNot) {
  PrefsPtr prefs(prefsCreate("Folvo", 1));
  ASSERT_EQ(prefsSetIstr(prefs.get(), "Prefs", "Ruler Units", u"cm \u20ac"), 0);
  EXPECT_EQ(stored(prefs.get(), "Prefs", "RULER UNITS"), u"cm \u20ac");
  EXPECT_EQ(prefsGetIstr(prefs.get(), "PREFS", "Ruler Units"), nullptr);
  EXPECT_EQ(prefsGetIstr(prefs.get(), "Prefs", "Missing"), nullptr);
  EXPECT_EQ(prefsGetString(prefs.get(), "Prefs", "Missing"), nullptr);
}

TEST(PrefsStore, NewSectionsComeFirstAndEmptyOnesStay) {
  PrefsPtr prefs(prefsCreate("Folvo", 1));
  // A null key and value create the section without an entry.
  ASSERT_EQ(prefsSectionPut("A", prefs.get(), nullptr, nullptr), 0);
  ASSERT_EQ(prefsSetInt(prefs.get(), "B", "n", 5), 0);
  ASSERT_TRUE(prefs->sections && prefs->sections->next);
  EXPECT_STREQ(prefs->sections->name, "B");
  EXPECT_STREQ(prefs->sections->next->name, "A");
  EXPECT_EQ(prefs->sections->next->entries, nullptr);
}

TEST(PrefsStore, NullValueChangesNothing) {
  PrefsPtr prefs(prefsCreate("Folvo", 1));
  EXPECT_EQ(prefsSetString(prefs.get(), "S", "k", nullptr), 0);
  // The null is turned away before the section is created, although the call reports success.
  EXPECT_EQ(prefs->sections, nullptr);
}

TEST(PrefsStore, IntegersReadAsDecimal) {
  // Reading stops at the first character that is not a digit, so "0x10" gives 0 and "5 apples"
  // gives 5, and a leading zero does not mean octal. The flag is 1 for "true" in any case after
  // leading spaces; otherwise it is the number itself when positive, so "09" gives 9 and not 1,
  // while "-7" gives 0.
  const struct {
    const char* text;
    int value;
    int flag;
  } cases[] = {
      {"09", 9, 9},   {" \t12", 12, 12}, {"-7", -7, 0},   {"0x10", 0, 0},  {"true", 0, 1},
      {"TRUE", 0, 1}, {"  True", 0, 1},  {"yes", 0, 0},  {"", 0, 0},      {"5 apples", 5, 5},
  };
  PrefsPtr prefs(prefsCreate("Folvo", 1));
  for (const auto& c : cases) {
    ASSERT_EQ(prefsSetString(prefs.get(), "S", "k", c.text), 0);
    EXPECT_EQ(prefsGetInt(prefs.get(), "S", "k"), c.value) << '"' << c.text << '"';
    EXPECT_EQ(prefsGetBool(prefs.get(), "S", "k"), c.flag) << '"' << c.text << '"';
  }
  EXPECT_EQ(prefsGetInt(prefs.get(), "S", "none"), 0);
  EXPECT_EQ(prefsGetBool(prefs.get(), "S", "none"), 0);
}

TEST(PrefsStore, SettersWriteTheirTexts) {
  PrefsPtr prefs(prefsCreate("Folvo", 1));
  ASSERT_EQ(prefsSetInt(prefs.get(), "S", "n", -42), 0);
  ASSERT_EQ(prefsSetBool(prefs.get(), "S", "on", 1), 0);
  ASSERT_EQ(prefsSetBool(prefs.get(), "S", "off", 0), 0);
  EXPECT_EQ(storedString(prefs.get(), "S", "n"), "-42");
  EXPECT_EQ(storedString(prefs.get(), "S", "on"), "true");
  EXPECT_EQ(storedString(prefs.get(), "S", "off"), "false");
}

TEST(PrefsStore, FailedSetKeepsTheOldValue) {
  PrefsPtr prefs(prefsCreate("Folvo", 1));
  ASSERT_EQ(prefsSetString(prefs.get(), "S", "k", "old"), 0);
  // The new value must be complete before the old entry is given up, or a failure here would lose
  // both.
  trvSetAllocationLimit(1);
  EXPECT_EQ(prefsSetString(prefs.get(), "S", "k", "new"), kErrOutOfMemory);
  trvSetAllocationLimit(-1);
  EXPECT_EQ(storedString(prefs.get(), "S", "k"), "old");
  trvSetAllocationLimit(0);
  EXPECT_EQ(prefsCreate("Folvo", 1), nullptr);
  trvSetAllocationLimit(-1);
  // The message left by the failed creation names what could not be allocated, and lifting the
  // limit does not clear it.
  EXPECT_STREQ(trvGetErrorMsg(), "Prefs structure");
}
