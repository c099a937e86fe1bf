// Note icons: appearances drawn from our icon files (data/icons), recoloured
// and sized; standard icons left to viewers; large icons scaled; nodes
// recoloured; and the icon files themselves as our script writes them.
#include "doc/annots/annot_icon.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/objects/dict.h"
#include "core/objects/object_table.h"
#include "doc/annots/annot.h"
#include "doc/annots/page_annots.h"
#include "doc/annots/vis_recolour.h"
#include "doc/content/path_node.h"
#include "core/objects/dict_find.h"
#include "doc/page/page.h"
#include "pages_fixture.h"
#include "page_doc_test.h"
#include "support/shell.h"
#include "vis_test_support.h"

namespace folvo::test {
namespace {

// Yellow and red differ only in the green component, 1 against 0, so the checks of comps[1] tell
// whether a node was recoloured.
const FPColour kYellow = fpColourMakeRGB(1, 1, 0);
const FPColour kRed = fpColourMakeRGB(1, 0, 0);

std::filesystem::path iconFile(const std::string& name) { return sourceDir() / "data" / "icons" / name; }

class AnnotIconTest : public PageDocTest {
 protected:

  // A new note named `icon` on page 1.
  FPObj* note(const char* icon) {
    // Top, left, bottom, right: a square of 20 by 20.
    const FPRect rect{700, 100, 680, 120};
    const FPRect popupRect{700, 200, 600, 400};
    FPObj* made = fpAnnotCreateTextNote(doc_.get(), page_, &rect, &popupRect, 0);
    EXPECT_NE(made, nullptr) << trvGetErrorMsg();
    // The name decides later whether the note gets an appearance of ours or is left to viewers.
    EXPECT_EQ(fpAnnotSetIconName(doc_.get(), made, icon), 0);
    EXPECT_EQ(fpPageAddAnnot(page_, made), 0);
    return made;
  }

  FPStream* appearance(const FPObj* annot, const char* which) {
    const FPObj* stream = fpDictFind(fpDictFindDict(annot->v.dict, "AP"), which);
    // Gives null for a missing entry and for one that is no stream, so a test can check for the
    // appearance in one step.
    return stream && stream->type == kObjFile ? stream->v.stream : nullptr;
  }

  std::string entry(FPDict* dict, const char* key) {
    const FPObj* value = fpDictFindStored(dict, key);
    // A missing entry becomes a text of its own, so absence can be compared like a value.
    return value ? serialise(doc_.get(), value) : "<none>";
  }
};

TEST_F(AnnotIconTest, CustomIconBecomesTheNotesAppearance) {
  FPDoc* doc = load(pagesBuilder(1));
  FPObj* star = note("Star");
  int height = 0, width = 0;
  // Height comes before width here, but fpAnnotSetIconAppearance takes the width first.
  VisObj* normal = fpAnnotLoadIcon(doc, iconFile("Star.pdf").c_str(), &height, &width);
  ASSERT_NE(normal, nullptr) << trvGetErrorMsg();
  EXPECT_GT(height, 15);
  EXPECT_LE(height, 20);
  EXPECT_GT(width, 15);
  EXPECT_LE(width, 20);
  // Red replaces yellow in the icon's nodes. Of the two numbers after the nodes, the first picks
  // the normal look (0) or the pressed one (1), and the second forces an appearance even when both
  // colours are equal.
  ASSERT_EQ(fpAnnotSetIconAppearance(page_, star, &kRed, &kYellow, normal, 0, 1, width, height), 0)
      << trvGetErrorMsg();
  int downHeight = 0, downWidth = 0;
  VisObj* down = fpAnnotLoadIcon(doc, iconFile("StarDown.pdf").c_str(), &downHeight, &downWidth);
  ASSERT_NE(down, nullptr);
  ASSERT_EQ(fpAnnotSetIconAppearance(page_, star, &kRed, &kYellow, down, 1, 1, downWidth, downHeight), 0);

  FPStream* stream = appearance(star, "N");
  ASSERT_NE(stream, nullptr);
  // The box starts at the origin and has the size of the loaded icon, written as reals.
  const std::string box = "[0.0 0.0 " + std::to_string(width) + ".0 " + std::to_string(height) + ".0]";
  EXPECT_EQ(entry(stream->dict, "BBox"), box);
  EXPECT_EQ(entry(stream->dict, "Subtype"), "/Form");
  EXPECT_EQ(entry(stream->dict, "Matrix"), "[1 0 0 1 0 0]");
  ASSERT_NE(appearance(star, "D"), nullptr);
  EXPECT_EQ(entry(star->v.dict, "C"), "[1.0 0.0 0.0]");

  const std::filesystem::path out = dir_ / "out.pdf";
  ASSERT_NE(saved(doc), "");
  EXPECT_TRUE(qpdfChecks(out));
  // Asks qpdf for the stream by its object number, with the filters undone, so that the drawing
  // operators can be read as text.
  const CommandResult data = runCommand("qpdf --show-object=" + std::to_string(fpObjKeyNumber(stream->dict->ownKey)) +
                                        " --filtered-stream-data " + shellQuote(out.string()));
  // "1 0 0 rg" sets a red fill and "1 1 0 rg" a yellow one: the new colour has to be there and the
  // old one gone.
  EXPECT_NE(data.output.find("1 0 0 rg"), std::string::npos) << data.output;
  EXPECT_EQ(data.output.find("1 1 0 rg"), std::string::npos) << data.output;

  // Read back, the appearance draws the star in the note's colour.
  release();
  doc_.reset(fpDocOpen(out.c_str()));
  ASSERT_NE(doc_, nullptr);
  page_ = fpDocGetPage(doc_.get(), 0);
  FPObj* read = fpPageGetAnnot(page_, 1);
  ASSERT_NE(read, nullptr);
  ASSERT_NE(appearance(read, "N"), nullptr);
  EXPECT_EQ(entry(appearance(read, "N")->dict, "BBox"), box);
  // The nodes of the appearance are made in this chain, so the list must not be used after
  // trvChainFree.
  TRVChain* chain = trvChainCreate(16384);
  VisObj* list = fpAnnotGetAppearance(page_, read, 1, chain);
  ASSERT_NE(list, nullptr) << trvGetErrorMsg();
  // Counted so that a list without filled paths can't pass the loop unnoticed.
  int filled = 0;
  for (VisObj* node = list; node; node = node->next) {
    if (node->kind != kVisPath || !fpPathFills(node)) continue;
    ++filled;
    EXPECT_EQ(fpVisPath(node)->fill.comps[1], 0);
  }
  EXPECT_GT(filled, 0);
  trvChainFree(chain);
}

TEST_F(AnnotIconTest, StandardIconIsLeftToViewers) {
  PdfBuilder builder = pagesBuilder(1);
  // /Key is one of the icon names PDF itself defines, so viewers can draw it; the note starts with
  // an appearance that has to go.
  builder.object(40, "<< /Type /Annot /Subtype /Text /Name /Key /Rect [0 0 20 20] /C [0 0 1] /AP << /N 41 0 R >> >>")
      .stream(41, "<< /Type /XObject /Subtype /Form /BBox [0 0 20 20] >>", "0 0 20 20 re f");
  FPDoc* doc = load(builder);
  FPObj* key = fpDocGetObj(doc, fpObjKeyMake(40, 0));
  ListPage icon;
  icon.addPath(kPaintFill);
  // listHead only anchors the list; the first real node is its next.
  ASSERT_EQ(fpAnnotSetIconAppearance(page_, key, &kRed, &kYellow, icon.get()->listHead.next, 0, 0, 20, 20), 0);
  EXPECT_EQ(entry(key->v.dict, "AP"), "<none>");
  // The note's colour is still set, since viewers use it for the icon they draw.
  EXPECT_EQ(entry(key->v.dict, "C"), "[1.0 0.0 0.0]");
}

// Equal colours change nothing unless forced; a note without /C takes yellow
// for its normal look.
TEST_F(AnnotIconTest, ColourRulesOfAppearances) {
  PdfBuilder builder = pagesBuilder(1);
  builder.object(40, "<< /Type /Annot /Subtype /Text /Name /Pin /Rect [0 0 20 20] >>");
  FPDoc* doc = load(builder);
  FPObj* pin = fpDocGetObj(doc, fpObjKeyMake(40, 0));
  ListPage icon;
  icon.addPath(kPaintFill);
  // Red for red: there is nothing to recolour and nothing is forced, so no appearance is made.
  ASSERT_EQ(fpAnnotSetIconAppearance(page_, pin, &kRed, &kRed, icon.get()->listHead.next, 0, 0, 20, 20), 0);
  EXPECT_EQ(entry(pin->v.dict, "AP"), "<none>");
  // The same call with the force argument at 1 makes the appearance.
  ASSERT_EQ(fpAnnotSetIconAppearance(page_, pin, &kRed, &kRed, icon.get()->listHead.next, 0, 1, 20, 20), 0);
  EXPECT_NE(appearance(pin, "N"), nullptr);
  EXPECT_EQ(entry(pin->v.dict, "C"), "[1.0 1.0 0.0]");
}

TEST_F(AnnotIconTest, LargeIconsAreScaled) {
  PdfBuilder large;
  // One page of 40 by 20, twice as wide as high, so a scale that did not keep the proportions
  // would show.
  large.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 40 20] /Contents 4 0 R >>")
      .stream(4, "<< >>", "1 1 0 rg 0 0 40 20 re f")
      .trailer("/Root 1 0 R");
  OpenDocPtr icon = open(large.build(), "large.pdf");
  ASSERT_NE(icon, nullptr);
  int height = 0, width = 0, unscaledHeight = 0, unscaledWidth = 0;
  ASSERT_NE(fpAnnotScaleIcon(icon.get(), &height, &width, &unscaledHeight, &unscaledWidth), nullptr);
  EXPECT_EQ(unscaledWidth, 40);
  EXPECT_EQ(unscaledHeight, 20);
  // The longer side comes down to 22, a factor of 22 / 40 = 0.55, and the height follows: 20 *
  // 0.55 = 11.
  EXPECT_EQ(width, 22);
  EXPECT_EQ(height, 11);
}

TEST_F(AnnotIconTest, PreparedIconLendsItsResources) {
  PdfBuilder builder = pagesBuilder(1);
  // The note has a normal appearance without /Resources and no pressed one; both facts matter
  // below.
  builder.object(40, "<< /Type /Annot /Subtype /Text /Name /Star /Rect [0 0 20 20] /AP << /N 41 0 R >> >>")
      .stream(41, "<< /Type /XObject /Subtype /Form /BBox [0 0 20 20] >>", "0 0 20 20 re f");
  FPDoc* doc = load(builder);
  FPObj* star = fpDocGetObj(doc, fpObjKeyMake(40, 0));
  const std::filesystem::path withResources = dir_ / "Star.pdf";
  writeFile(withResources, pagesBuilder(1).build());  // pages with a font resource
  EXPECT_NE(fpAnnotPrepareIcon(doc, star, withResources.c_str(), 40, 40), nullptr) << trvGetErrorMsg();
  // The form had no /Resources before, so these come from the icon file.
  EXPECT_NE(fpDictFind(appearance(star, "N")->dict, "Resources"), nullptr);
  EXPECT_EQ(fpAnnotPrepareIcon(doc, star, (dir_ / "StarDown.pdf").c_str(), 20, 20), nullptr);  // no such file
  // The same call fails twice for different reasons: until now the file was missing, and from here
  // on it exists but the note has no /D stream to take the resources.
  writeFile(dir_ / "StarDown.pdf", pagesBuilder(1).build());
  EXPECT_EQ(fpAnnotPrepareIcon(doc, star, (dir_ / "StarDown.pdf").c_str(), 20, 20), nullptr);  // no /AP /D
}

TEST_F(AnnotIconTest, RecolourTouchesOnlyTheOldColour) {
  ListPage page;
  VisObj* filled = page.addPath(kPaintFill);
  VisObj* stroked = page.addPath(kPaintStroke);
  VisObj* blue = page.addPath(kPaintFill);
  VisObj* text = page.add(kVisText);
  fpVisPath(filled)->fill = kYellow;
  fpVisPath(stroked)->stroke = kYellow;
  fpVisPath(stroked)->fill = kYellow;  // not painted: a stroke only
  fpVisPath(blue)->fill = fpColourMakeRGB(0, 0, 1);
  fpVisText(text)->fill = kYellow;
  // The new colour comes before the old one.
  fpVisRecolourList(page.get()->listHead.next, &kRed, &kYellow);
  EXPECT_EQ(fpVisPath(filled)->fill.comps[1], 0);
  EXPECT_EQ(fpVisPath(stroked)->stroke.comps[1], 0);
  // Green is still 1: the path is only stroked, so its fill is not painted and stays yellow.
  EXPECT_EQ(fpVisPath(stroked)->fill.comps[1], 1);
  EXPECT_EQ(fpVisPath(blue)->fill.comps[2], 1);
  EXPECT_EQ(fpVisText(text)->fill.comps[1], 0);
}

// The icon files in data/icons are what scripts/gen-note-icons.py writes.
TEST_F(AnnotIconTest, IconFilesComeFromOurScript) {
  if (!programAvailable("python3")) GTEST_SKIP() << "needs python3";
  const std::filesystem::path made = dir_ / "icons";
  // The script takes the directory to write into, so the files in the source tree are not touched.
  ASSERT_EQ(runCommand("python3 " + shellQuote((sourceDir() / "scripts" / "gen-note-icons.py").string()) + " " +
                       shellQuote(made.string()))
                .status,
            0);
  int compared = 0;
  for (const auto& file : std::filesystem::directory_iterator(made)) {
    // Compares whole files, so the script has to give the same bytes at each run.
    EXPECT_EQ(readFile(file.path()), readFile(iconFile(file.path().filename().string()))) << file.path();
    ++compared;
  }
  // The loop finds files that differ; equal counts also rule out an icon in data/icons that the
  // script does not write. The empty name leaves a trailing slash, so parent_path() is the icon
  // directory itself.
  EXPECT_EQ(compared, static_cast<int>(std::distance(std::filesystem::directory_iterator(iconFile("").parent_path()),
                                                      std::filesystem::directory_iterator())));
}

}  // namespace
}  // namespace folvo::test
