// A save either puts a complete file in place or leaves the target as it
// was, with the reason in the error status: objects that cannot be loaded,
// folders that cannot be written, a full disk, a cancel. Saving over the
// document's own file keeps the document readable.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "core/objects/repair_notes.h"
#include "core/base/alloc.h"
#include "core/base/engine_settings.h"
#include "core/filters/feed.h"
#include "core/objects/object_table.h"
#include "core/base/progress.h"
#include "core/parser/xref.h"
#include "doc/model/object_walk.h"
#include "save_test_support.h"
#include "support/pdf_builder.h"

namespace {

using folvo::test::PdfBuilder;

PdfBuilder smallDoc() {
  PdfBuilder pdf;
  pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>")
      .stream(4, "<< >>", "0 0 m 100 100 l S")
      .object(5, "(a value nobody has read yet)")
      .trailer("/Root 1 0 R");
  return pdf;
}

class SaveFailureTest : public folvo::test::SaveTest {
 protected:
  // A target holding `bytes` before the save.
  std::filesystem::path existingTarget(const std::string& bytes = "the previous file") {
    const auto target = dir_ / "target" / "out.pdf";
    std::filesystem::create_directories(target.parent_path());
    folvo::test::writeFile(target, bytes);
    return target;
  }

  // The target still holds its old bytes and nothing else is left beside it.
  void expectUntouched(const std::filesystem::path& target, const std::string& bytes = "the previous file") {
    EXPECT_EQ(folvo::test::readFile(target), bytes);
    EXPECT_EQ(folvo::test::filesIn(target.parent_path()), std::vector<std::string>{target.filename().string()});
  }
};

// An object that cannot be loaded is saved as null, as other writers pass
// over it, and the repair says why: the stray '>>' is passed over, so the
// array runs into the object's end.
TEST_F(SaveFailureTest, AnObjectThatCannotBeLoadedIsSavedAsNull) {
  auto doc = open(smallDoc().object(6, "[1 2 >>").build());
  ASSERT_NE(doc, nullptr);
  const std::string out = saved(doc.get());
  ASSERT_FALSE(out.empty()) << trvGetErrorMsg();
  EXPECT_NE(out.find("6 0 obj\nnull"), std::string::npos) << out;
  const std::string note = fpDocRepairNote(doc.get(), fpDocRepairCount(doc.get()) - 1);
  EXPECT_NE(note.find("Object 6 0 cannot be read: saved as null"), std::string::npos) << note;
  EXPECT_NE(note.find("'endobj'"), std::string::npos) << note;
  EXPECT_TRUE(folvo::test::qpdfChecks(dir_ / "out.pdf"));
}

TEST_F(SaveFailureTest, FreeAndDeletedEntriesAreNoObjectsToWrite) {
  auto doc = open(smallDoc().freeEntry(6, 2).build());
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(fpDocDeleteObj(doc.get(), fpObjKeyMake(5, 0)), 0);
  const std::string out = saved(doc.get());
  ASSERT_FALSE(out.empty()) << trvGetErrorMsg();
  EXPECT_EQ(out.find("5 0 obj"), std::string::npos);
  EXPECT_TRUE(folvo::test::qpdfChecks(dir_ / "out.pdf"));
}

TEST_F(SaveFailureTest, TargetsThatCannotBeWrittenFailCleanly) {
  auto doc = open(smallDoc().build());
  ASSERT_NE(doc, nullptr);
  // A folder given as the target.
  std::filesystem::create_directories(dir_ / "folder");
  EXPECT_EQ(fpDocSave((dir_ / "folder").c_str(), doc.get(), 0, 0, 0), kErrOpenFailed);
  EXPECT_TRUE(folvo::test::filesIn(dir_ / "folder").empty());
  // A folder that cannot be made, as a file stands in its path.
  folvo::test::writeFile(dir_ / "plain", "x");
  EXPECT_EQ(fpDocSave((dir_ / "plain" / "sub" / "out.pdf").c_str(), doc.get(), 0, 0, 0), kErrCreateFailed);
  EXPECT_EQ(folvo::test::readFile(dir_ / "plain"), "x");
  // A missing folder is made.
  EXPECT_EQ(fpDocSave((dir_ / "new" / "deeper" / "out.pdf").c_str(), doc.get(), 0, 0, 0), 0) << trvGetErrorMsg();
  EXPECT_TRUE(folvo::test::qpdfChecks(dir_ / "new" / "deeper" / "out.pdf"));
}

TEST_F(SaveFailureTest, AFolderWithoutWritePermissionFailsAndKeepsNoTemporaryFile) {
  auto doc = open(smallDoc().build());
  ASSERT_NE(doc, nullptr);
  const auto target = existingTarget();
  ASSERT_EQ(chmod(target.parent_path().c_str(), 0555), 0);
  // The superuser writes anywhere: the save then runs in a child that has
  // given up those rights.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
    const int rc = fpDocSave(target.c_str(), doc.get(), 0, 0, 0);
    const std::string expected = "'" + target.string() + "', reason: " + std::strerror(EACCES);
    _exit(rc == kErrOpenFailed && expected == trvGetErrorMsg() ? 0 : 101);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  chmod(target.parent_path().c_str(), 0755);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  expectUntouched(target);
}

TEST_F(SaveFailureTest, AFullDiskLeavesTheTargetAsItWas) {
  // More than the writer collects before it writes, so that the failure
  // meets a write in the middle of the objects.
  std::string data;
  for (int i = 0; data.size() < 700000; ++i) data.append(std::to_string(i * 7919 % 100003)).append(" 0 m\n");
  auto doc = open(smallDoc().stream(6, "<< >>", data).build());
  ASSERT_NE(doc, nullptr);
  const auto target = existingTarget();
  rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  struct sigaction ignore = {}, previous = {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  for (rlim_t limit : {rlim_t{100000}, rlim_t{300000}, rlim_t{650000}}) {
    rlimit small = old;
    small.rlim_cur = limit;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int rc = fpDocSave(target.c_str(), doc.get(), 0, 0, 0);
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(rc, kErrWriteFailed) << limit;
    EXPECT_NE(std::string(trvGetErrorMsg()).find("Write failed"), std::string::npos) << trvGetErrorMsg();
    expectUntouched(target);
  }
  sigaction(SIGXFSZ, &previous, nullptr);
  EXPECT_EQ(fpDocSave(target.c_str(), doc.get(), 0, 0, 0), 0);
  EXPECT_TRUE(folvo::test::qpdfChecks(target));
}

TEST_F(SaveFailureTest, MemoryRunningOutAnywhereFailsCleanly) {
  const std::string source = smallDoc().object(6, "<< /Title (t) /Author <feff0041> >>").trailer("/Root 1 0 R /Info 6 0 R").build();
  const auto target = existingTarget();
  int rc = -1;
  long allowed = 0;
  for (; rc != 0 && allowed < 5000; ++allowed) {
    auto doc = open(source);
    ASSERT_NE(doc, nullptr);
    trvSetAllocationLimit(allowed);
    rc = fpDocSave(target.c_str(), doc.get(), 0, 0, 0);
    trvSetAllocationLimit(-1);
    if (rc != 0) {
      EXPECT_EQ(rc, kErrOutOfMemory) << allowed << ": " << trvGetErrorMsg();
      expectUntouched(target);
    }
  }
  EXPECT_EQ(rc, 0) << "still failing after " << allowed << " allocations";
  EXPECT_TRUE(folvo::test::qpdfChecks(target));
}

int cancelAlways(void*) { return 1; }

TEST_F(SaveFailureTest, ACancelThroughTheProgressBarStopsTheSave) {
  auto doc = open(smallDoc().build());
  ASSERT_NE(doc, nullptr);
  const auto target = existingTarget();
  ProgBar* bar = trvProgressCreate(100);
  trvProgressSetCallbacks(bar, [](void*, int, const char*) {}, nullptr, cancelAlways, nullptr, nullptr);
  fpSetProgress(bar, 0, nullptr);
  EXPECT_EQ(fpDocSave(target.c_str(), doc.get(), 0, 0, 0), kErrUserCancel);
  fpSetProgress(nullptr, 0, nullptr);
  trvProgressFree(bar);
  expectUntouched(target);
}

// The objects of the file as the probe's walk sees them: number, type and
// decoded length.
std::vector<std::string> objectSummary(FPDoc* doc) {
  std::vector<std::string> lines;
  fpDocForEachObject(
      doc,
      [](FPObjKey key, FPObj* object, void* user) {
        std::string line = std::to_string(fpObjKeyNumber(key));
        line.append(" ").append(std::to_string(object->type));
        if (object->type == kObjFile) line.append(" ").append(std::to_string(fpStreamDrain(object, nullptr, nullptr)));
        if (object->type == kObjString)
          line.append(" ").append(reinterpret_cast<char*>(object->v.string->bytes), object->v.string->length);
        static_cast<std::vector<std::string>*>(user)->push_back(line);
        return 0;
      },
      &lines);
  return lines;
}

TEST_F(SaveFailureTest, SavingOverTheSourceKeepsTheDocumentReadable) {
  auto doc = open(smallDoc().build(), "source.pdf");
  ASSERT_NE(doc, nullptr);
  const auto source = dir_ / "source.pdf";
  ASSERT_EQ(fpDocSave(source.c_str(), doc.get(), 0, 0, 0), 0) << trvGetErrorMsg();
  EXPECT_TRUE(folvo::test::qpdfChecks(source));
  EXPECT_EQ(folvo::test::readFile(source).substr(0, 17), "%PDF-1.4\n1 0 obj\n");
  // Objects not read before the save come from the file as it was opened,
  // also once the document's feed has met the end of the file and let go of
  // it.
  fpFeedClose(doc->fileFeed);
  FPObj* late = fpDocGetObj(doc.get(), fpObjKeyMake(5, 0));
  ASSERT_NE(late, nullptr) << trvGetErrorMsg();
  ASSERT_EQ(late->type, kObjString);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(late->v.string->bytes), late->v.string->length),
            "a value nobody has read yet");
  // And the document saves again, over the new file.
  ASSERT_EQ(fpDocSave(source.c_str(), doc.get(), 0, 0, 0), 0) << trvGetErrorMsg();
  EXPECT_EQ(folvo::test::filesIn(dir_), std::vector<std::string>{"source.pdf"});
  auto reopened = folvo::OpenDocPtr(fpDocOpen(source.c_str()));
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(objectSummary(reopened.get()), objectSummary(doc.get()));
}

}  // namespace
