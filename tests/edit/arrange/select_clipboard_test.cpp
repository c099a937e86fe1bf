// Copy and paste: the clipboard list pasted as independent copies, centred
// on their targets, and the copy's PDF file, which holds the selection
// alone and is the only kind of file a paste places.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "core/geometry/rect.h"
#include "doc/content/vis_flags.h"
#include "doc/model/change_state.h"
#include "doc/page/page_state.h"
#include "doc/save_test_support.h"
#include "edit/arrange/select_arrange.h"
#include "edit/query/select_query.h"
#include "edit/select/select.h"
#include "edit/undo/undo.h"
#include "edit_page_test.h"
#include "support/page_oracle.h"
#include "support/pnm.h"

namespace folvo::test {
namespace {

// The fixture selects on the three squares page, copies, and pastes either from the clipboard
// list, with a null path, or from a named file. Targets are given as top, left, bottom, right.
class SelectClipboardTest : public EditPageTest {
 protected:
  void SetUp() override {
    EditPageTest::SetUp();
    loadContent(kThreeSquares);
  }
  void toggle(VisObj* node) { ASSERT_EQ(fpSelectToggleObject(select(), node, page), 0) << trvGetErrorMsg(); }
  std::string copy() {
    // The buffer starts with a word of its own so that a copy that never writes it can be told
    // from one that returns an empty path.
    char path[kSelectCopyPathSize] = "unset";
    EXPECT_EQ(fpSelectCopy(select(), 0, path), 0) << trvGetErrorMsg();
    return path;
  }
  // Pastes in a group "paste", as the application does.
  int paste(const char* path, const FPRect& target, FPRect* out) {
    // The group makes everything one paste adds a single undo step. It is closed before the code
    // is returned, so a refused paste doesn't leave it open.
    fpSelectUndoBegin(select(), "paste");
    const int rc = fpSelectPaste(select(), 0, path, &target, out, 0);
    fpSelectUndoEnd(select());
    return rc;
  }
  static FPPoint centre(const FPRect& rect) {
    FPPoint point;
    fpRectCentre(&point, &rect);
    return point;
  }
};

TEST_F(SelectClipboardTest, TwoPastesAreTwoIndependentCentredCopies) {
  const size_t before = nodes().size();
  toggle(nth(kVisPath, 0));
  // A path that isn't empty shows that the copy also has its file, though the pastes below pass
  // null and use the list.
  ASSERT_NE(copy(), "");
  EXPECT_EQ(fpPageIsModified(page), 0) << "copying changes nothing";
  EXPECT_EQ(fpDocIsModified(doc), 0);
  EXPECT_EQ(fpSelectCanPaste(select()), 1);
  // The targets have their centres at (115, 75) and (170, 60), and the copies must land on those
  // points whatever their own size. The 115 checked further down is the first of them.
  const FPRect targets[2] = {{90, 100, 60, 130}, {80, 150, 40, 190}};
  std::vector<VisObj*> pasted;
  for (const FPRect& target : targets) {
    FPRect out = {};
    ASSERT_EQ(paste(nullptr, target, &out), 0) << trvGetErrorMsg();
    ASSERT_EQ(fpSelectCount(select()), 1);
    const FPRect box = *fpSelectGetBBox(select(), 0);
    EXPECT_FLOAT_EQ(centre(box).x, centre(target).x);
    EXPECT_FLOAT_EQ(centre(box).y, centre(target).y);
    EXPECT_FLOAT_EQ(out.left, box.left);
    // A paste adds its object at the end of the page's list, so the last node is the new copy.
    pasted.push_back(nodes().back());
  }
  EXPECT_EQ(nodes().size(), before + 2);
  ASSERT_NE(pasted[0], pasted[1]);
  EXPECT_FLOAT_EQ(centre(pasted[0]->bbox).x, 115) << "the second paste left the first alone";
  EXPECT_FLOAT_EQ(nth(kVisPath, 0)->bbox.left, 10) << "the original stays";
  // The selection holds the second copy, so it is emptied before the step. One step takes back one
  // paste: the count falls by one and the first copy is the last node again.
  fpSelectClear(select());
  InfoPtr info(fpSelectUndoStep(select()));
  ASSERT_NE(info, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(nodes().size(), before + 1);
  EXPECT_EQ(nodes().back(), pasted[0]);
}

TEST_F(SelectClipboardTest, AClipGroupPastesWholeAndLeavesItsSaveLevelsUnselected) {
  loadContent("q 0 0 100 100 re W n 0 g 10 10 20 20 re f Q\n");
  const size_t before = nodes().size();
  // Path 0 is the clipping rectangle and path 1 the square inside it. Both are selected, but not
  // the q and Q around them, which the paste has to bring along by itself.
  toggle(nth(kVisPath, 0));
  toggle(nth(kVisPath, 1));
  ASSERT_NE(copy(), "");
  ASSERT_EQ(paste(nullptr, {100, 100, 0, 200}, nullptr), 0) << trvGetErrorMsg();
  const std::vector<VisObj*> all = nodes();
  ASSERT_EQ(all.size(), before * 2);
  EXPECT_EQ(all[before]->kind, kVisGSave);
  EXPECT_EQ(all.back()->kind, kVisGRestore);
  // The pasted nodes follow the originals in the same order: save, clip, square, restore. The
  // pasted square has to point at the pasted clip; a link to the original would tie the copy to an
  // object that can be deleted on its own.
  EXPECT_EQ(all[before + 2]->clipParent, all[before + 1]) << "the pasted clip clips the pasted member";
  EXPECT_EQ(fpSelectCount(select()), 2) << "the path and its clip, no save levels";
}

TEST_F(SelectClipboardTest, TheCopysFileHoldsTheSelectionAlone) {
  if (!pageOraclesAvailable()) GTEST_SKIP() << "needs poppler's tools and qpdf";
  toggle(nth(kVisPath, 1));
  const std::string file = copy();
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_TRUE(qpdfChecks(file));
  // At 72 dots per inch a pixel is a point, so page coordinates can be used as pixel positions.
  ASSERT_TRUE(renderPage(file, 1, 72, dir_ / "copy.ppm"));
  const Pnm picture = readPnm(dir_ / "copy.ppm");
  ASSERT_EQ(picture.components, 3);
  // The samples lie row by row with three components a pixel, and the first one is enough to tell
  // black from white.
  auto dark = [&](int x, int y) { return picture.samples[(static_cast<size_t>(y) * picture.width + x) * 3] < 128; };
  // Rows count from the top of the picture and y from the bottom of the page. This row is at y =
  // 20, half way up the squares, and x = 20, 50 and 80 are their centres.
  const int row = picture.height - 20;
  EXPECT_TRUE(dark(50, row)) << "the copied square";
  EXPECT_FALSE(dark(20, row)) << "a square left out";
  EXPECT_FALSE(dark(80, row)) << "a square left out";
}

TEST_F(SelectClipboardTest, OnlyTheCopysFileIsPlaced) {
  const size_t before = nodes().size();
  const auto stranger = dir_ / "other.pdf";
  // This is a valid PDF, the test's own document under another name, so the refusal comes from
  // where the file is and what it is called, not from its contents.
  std::filesystem::copy_file(dir_ / "test.pdf", stranger);
  EXPECT_EQ(paste(stranger.c_str(), {100, 100, 0, 200}, nullptr), kErrPermissionDenied);
  EXPECT_EQ(nodes().size(), before);
  toggle(nth(kVisPath, 2));
  const std::string file = copy();
  ASSERT_EQ(paste(file.c_str(), {100, 100, 0, 200}, nullptr), 0) << trvGetErrorMsg();
  EXPECT_GT(nodes().size(), before) << "the page of the copy is placed";
  EXPECT_GE(fpSelectCount(select()), 1);
  fpSelectClear(select());
  // The placed page may bring several nodes, and one step has to take them all out again.
  InfoPtr info(fpSelectUndoStep(select()));
  ASSERT_NE(info, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(nodes().size(), before);
}

// A copy outlives its document (a save opens the document anew, another
// may take its place): it is pasted into the next one, and the next copy
// takes its file's place.
TEST_F(SelectClipboardTest, ACopyOutlivesItsDocument) {
  toggle(nth(kVisPath, 0));
  const std::string first = copy();
  // Loading replaces the document while the copy is still pending; only the file's path is carried
  // over.
  loadContent(kThreeSquares);
  ASSERT_TRUE(std::filesystem::exists(first)) << "the document it came from is closed";
  const size_t before = nodes().size();
  ASSERT_EQ(paste(first.c_str(), {100, 100, 0, 200}, nullptr), 0) << trvGetErrorMsg();
  EXPECT_GT(nodes().size(), before);
  // The paste left its own objects selected. Without this the second copy would hold them as well.
  fpSelectClear(select());
  toggle(nth(kVisPath, 1));
  const std::string second = copy();
  EXPECT_TRUE(std::filesystem::exists(second));
  EXPECT_FALSE(std::filesystem::exists(first)) << "the earlier copy's file is removed";
}

// Another running instance's copy is a file of the program's in the same
// temporary folder; a file of that folder without the program's prefix,
// or the program's name beside another folder, is not placed.
TEST_F(SelectClipboardTest, AnotherInstancesCopyIsPlaced) {
  const size_t before = nodes().size();
  toggle(nth(kVisPath, 2));
  const std::filesystem::path file = copy();
  // A name from the program's own generator stands in for a copy made by another instance: right
  // folder, right prefix, but not the file this process wrote.
  char foreign[256];
  ASSERT_EQ(trvTempName(foreign, sizeof foreign), 0);
  std::filesystem::copy_file(file, foreign, std::filesystem::copy_options::overwrite_existing);
  // Each of the two refused files breaks one condition alone. This one is in the right folder, but
  // the added text means its name no longer begins with the prefix; the next one keeps the name
  // and lies in the test's folder.
  const std::filesystem::path unprefixed = file.parent_path() / ("copy-of-" + file.filename().string());
  std::filesystem::copy_file(file, unprefixed);
  const std::filesystem::path beside = dir_ / file.filename();
  std::filesystem::copy_file(file, beside);
  EXPECT_EQ(paste(unprefixed.c_str(), {100, 100, 0, 200}, nullptr), kErrPermissionDenied);
  EXPECT_EQ(paste(beside.c_str(), {100, 100, 0, 200}, nullptr), kErrPermissionDenied);
  EXPECT_EQ(nodes().size(), before);
  ASSERT_EQ(paste(foreign, {100, 100, 0, 200}, nullptr), 0) << trvGetErrorMsg();
  EXPECT_GT(nodes().size(), before);
  // These two lie in the shared temporary folder, outside the test's own, so they are removed by
  // hand.
  std::filesystem::remove(foreign);
  std::filesystem::remove(unprefixed);
}

}  // namespace
}  // namespace folvo::test
