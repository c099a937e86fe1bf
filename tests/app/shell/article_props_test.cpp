// The Article Properties dialog's record over real threads of a document:
// the four entries loaded in their order ("Untitled" for a thread without
// any), saved back, and the keys it knows.
#include "shell/article_props.h"

#include <gtest/gtest.h>

#include <string>

#include "app_test_helpers.h"
#include "core/base/error_status.h"
#include "doc/threads/thread.h"

namespace {

// One document with four threads serves the tests: thread 0 has no /I dictionary, 1 has only a
// subject, 2 has all four entries and 3 has an overlong title. Each test fetches its threads by
// index from the open document and passes them to the load and save calls.
class ArticleProps : public folvo::test::AppDocumentTest {
 protected:
  void SetUp() override {
    AppDocumentTest::SetUp();
    // 600 characters exceed the 510 that a load keeps, so thread 3 must come back cut.
    const std::string longTitle(600, 'x');
    // The order in /Threads gives the index that Thread() takes: object 10 is 0, object 13 is 3.
    // The hex title of object 12 is UTF-16 big-endian after its byte-order mark, ending in 03A9,
    // the Omega expected below.
    const auto file = folvo::test::appPagesBuilder({"/MediaBox [0 0 612 792]"}, "/Threads [10 0 R 11 0 R 12 0 R 13 0 R]")
                          .object(10, "<< /Type /Thread >>")
                          .object(11, "<< /Type /Thread /I << /Subject (Only the subject) >> >>")
                          .object(12, "<< /Type /Thread /I << /Title <FEFF00530074006F00720079002003A9> /Author (Ann) "
                                      "/Keywords (one two) /Subject (Sub) >> >>")
                          .object(13, "<< /Type /Thread /I << /Title (" + longTitle + ") >> >>")
                          .write(dir / "threads.pdf");
    ASSERT_NO_FATAL_FAILURE(OpenDocument(file));
  }
  const FPObj* Thread(int index) { return fpDocGetThread(doc->GetFPDoc(), index); }
};

TEST_F(ArticleProps, EntriesLoadInTheirFields) {
  ArticleInfo info;
  ASSERT_EQ(LoadFromThread(&info, Thread(0)), 0);
  EXPECT_EQ(info.title, u"Untitled") << "no entry at all";
  EXPECT_EQ(info.subject, u"");
  // The record is reused on purpose: "Untitled" from the load before must be replaced by an empty
  // title.
  ASSERT_EQ(LoadFromThread(&info, Thread(1)), 0);
  EXPECT_EQ(info.title, u"") << "another entry is there";
  EXPECT_EQ(info.subject, u"Only the subject");
  ASSERT_EQ(LoadFromThread(&info, Thread(2)), 0);
  EXPECT_EQ(info.title, u"Story \u03A9");
  EXPECT_EQ(info.subject, u"Sub");
  EXPECT_EQ(info.author, u"Ann");
  EXPECT_EQ(info.keywords, u"one two");
  ASSERT_EQ(LoadFromThread(&info, Thread(3)), 0);
  EXPECT_EQ(info.title, std::u16string(510, u'x')) << "an entry is read up to 510 characters";
}

TEST_F(ArticleProps, FieldsSaveIntoTheThread) {
  ArticleInfo info;
  info.title = u"New \u00E9t\u00E9";
  info.author = u"Bo";
  // Thread 1 starts with a subject, so reading back an empty one proves that the save overwrote
  // it.
  ASSERT_EQ(SaveToThread(info, Thread(1)), 0);
  ArticleInfo read;
  ASSERT_EQ(LoadFromThread(&read, Thread(1)), 0);
  EXPECT_EQ(read.title, info.title);
  EXPECT_EQ(read.subject, u"") << "every field is written, an empty one too";
  EXPECT_EQ(read.author, u"Bo");
  EXPECT_EQ(read.keywords, u"");
}

TEST_F(ArticleProps, WithoutAThreadOrWithAnUnknownKeyNothingHappens) {
  ArticleInfo info;
  info.title = u"kept";
  // The title set above shows that a failed load leaves the record alone.
  EXPECT_EQ(LoadFromThread(&info, nullptr), kErrDoesNotExist);
  EXPECT_STREQ(trvGetErrorMsg(), "No thread provided to load data from.");
  EXPECT_EQ(info.title, u"kept");
  EXPECT_EQ(SaveToThread(info, nullptr), kErrDoesNotExist);
  EXPECT_STREQ(trvGetErrorMsg(), "No thread provided to save data to.");
  EXPECT_EQ(FieldForKey(&info, "Creator"), nullptr);
  EXPECT_EQ(trvGetError(), kErrInvalidArgument);
  EXPECT_STREQ(trvGetErrorMsg(), "Invalid info key");
  EXPECT_EQ(SetFieldForKey(&info, "title", u"x"), kErrInvalidArgument) << "keys are case-sensitive";
  EXPECT_EQ(SetFieldForKey(&info, "Keywords", nullptr), 0);
  EXPECT_EQ(info.keywords, u"");
  // The result points into the record itself, so it is valid only as long as the record.
  EXPECT_EQ(FieldForKey(&info, "Title"), &info.title);
}

}  // namespace
