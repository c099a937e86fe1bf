/*
 * Checks what is derived from a single visual node and how such a node is copied. The first group
 * covers queries and setters whose answer depends on the node's kind, along with the links to
 * enclosing forms and clips. The second group copies nodes into a memory chain and checks which
 * parts get records of their own there and which stay shared. It ends with copies that run out of
 * memory partway.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/base/alloc.h"
#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/objects/array.h"
#include "core/objects/object_make.h"
#include "doc/content/vis_copy.h"
#include "doc/content/vis_flags.h"
#include "vis_test_support.h"

namespace {

using folvo::test::ListPage;

TEST(VisNode, KindNames) {
  const char* names[] = {"Text", "Path", "Image", "GSave", "GRestore", "InlineImage", "FormStart", "FormEnd",
                         "BDC", "BMC", "MP", "DP", "EMC", "WidgetStart", "WidgetEnd", "TextGalley"};
  VisObj node = {};
  // Named kinds start at 1, so kind k is found at names[k - 1]: 1 is Text and 16 is TextGalley.
  // Other values put their number in the text.
  for (int kind = 1; kind <= 16; ++kind) {
    node.kind = static_cast<uint8_t>(kind);
    EXPECT_STREQ(fpVisKindName(&node), names[kind - 1]);
  }
  node.kind = 0;
  EXPECT_STREQ(fpVisKindName(&node), "Unknown: 0");
  node.kind = 42;
  EXPECT_STREQ(fpVisKindName(&node), "Unknown: 42");
  EXPECT_STREQ(fpVisKindName(nullptr), "***NULL PTR***");
}

TEST(VisNode, EveryKindAllocatesItsOwnRecord) {
  ListPage page;
  // Kind 0 can be allocated too, although it has no name of its own. Each new node must start with
  // extGDepth at -1, not at zero.
  for (int kind = 0; kind < kVisKindCount; ++kind) {
    SCOPED_TRACE(kind);
    VisObj* node = page.make(kind);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->kind, kind);
    EXPECT_EQ(node->extGDepth, -1);
    EXPECT_GE(fpVisNodeSize(kind), sizeof(VisObj));
  }
  // 17 lies past the last kind: the result is null and the reason is left in the error status.
  EXPECT_EQ(page.make(17), nullptr);
  EXPECT_EQ(trvGetError(), kErrOutOfRange);
}

TEST(VisNode, VisualNodesByKindAndPaintCode) {
  ListPage page;
  for (int kind : {kVisText, kVisImage, kVisInlineImage}) EXPECT_TRUE(fpVisIsVisual(page.make(kind))) << kind;
  for (int kind : {kVisGSave, kVisFormStart, kVisBDC, kVisEMC, kVisWidgetStart, kVisTextGalley}) {
    EXPECT_FALSE(fpVisIsVisual(page.make(kind))) << kind;
  }
  // The sweep includes the codes that do not count as visual, such as 0, 2, 4, 7 to 9 and 24, so a
  // change to any code from 0 to 25 shows up here.
  for (int code = 0; code <= 25; ++code) {
    VisObj* path = page.make(kVisPath);
    fpVisPath(path)->paintCode = static_cast<int16_t>(code);
    bool visual = code == 1 || code == 3 || code == 5 || code == 6 || code == 10 || code == 15 ||
                  (code >= 17 && code <= 23);
    EXPECT_EQ(fpVisIsVisual(path), visual ? 1 : 0) << code;
  }
  EXPECT_TRUE(fpVisIsMarkedContent(page.make(kVisEMC)));
  EXPECT_FALSE(fpVisIsMarkedContent(page.make(kVisWidgetStart)));
}

TEST(VisNode, FlagsAndTheirSpecialCases) {
  ListPage page;
  VisObj* text = page.make(kVisText);
  EXPECT_FALSE(fpVisIsExcluded(text));
  // Text has a flag word of its own, and the invisible flag there is enough to make the node count
  // as excluded.
  fpVisText(text)->textFlags = kTextInvisible;
  EXPECT_TRUE(fpVisIsExcluded(text));
  VisObj* path = page.make(kVisPath);
  fpVisSetExcluded(path, kVisGalleyMember);
  EXPECT_TRUE(fpVisIsExcluded(path));

  VisObj* galley = page.make(kVisTextGalley);
  EXPECT_TRUE(fpVisIsHidden(galley)) << "an empty galley counts as hidden";
  EXPECT_FALSE(fpVisIsLocked(galley));
  fpVisSetHidden(path, 1);
  EXPECT_TRUE(fpVisIsHidden(path));
}

// A change of the lock climbs the formParent links and marks the forms on the way: text lies in
// inner and inner in outer, so both end with modified at 1.
TEST(VisNode, LockingMarksTheEnclosingFormsModified) {
  ListPage page;
  VisObj* outer = page.make(kVisFormStart);
  VisObj* inner = page.make(kVisFormStart);
  inner->formParent = outer;
  VisObj* text = page.make(kVisText);
  text->formParent = inner;
  fpVisSetLocked(text, 0);
  EXPECT_EQ(fpVisForm(inner)->modified, 0) << "no change, no mark";
  fpVisSetLocked(text, 1);
  EXPECT_TRUE(fpVisIsLocked(text));
  EXPECT_EQ(fpVisForm(inner)->modified, 1);
  EXPECT_EQ(fpVisForm(outer)->modified, 1);

  VisObj* widget = page.make(kVisWidgetStart);
  // With a widget above the outer form, the climb passes both forms and hands back the widget.
  outer->formParent = widget;
  EXPECT_EQ(markFormsModified(text), widget);
}

TEST(VisNode, MatrixAndLineWidthByKind) {
  ListPage page;
  VisObj* text = page.make(kVisText);
  VisObj* path = page.make(kVisPath);
  VisObj* image = page.make(kVisInlineImage);
  VisObj* galley = page.make(kVisTextGalley);
  // The result points into the node's own record, so writing through it changes the node. Kinds
  // without a matrix give null, which callers must expect.
  EXPECT_EQ(fpVisGetMatrix(text), &fpVisText(text)->textMatrix);
  EXPECT_EQ(fpVisGetMatrix(path), &fpVisPath(path)->ctm);
  EXPECT_EQ(fpVisGetMatrix(image), &fpVisImage(image)->info.ctm);
  EXPECT_EQ(fpVisGetMatrix(galley), &fpVisGalley(galley)->galleyMatrix);
  EXPECT_EQ(fpVisGetMatrix(page.make(kVisGSave)), nullptr);

  // A path stores both numbers, the width and setLineWidth, while reading a text's width gives
  // back the first. An image has no line width and reads as 0.
  fpVisSetLineWidth(page.get(), text, 2, 3);
  fpVisSetLineWidth(page.get(), path, 4, 5);
  EXPECT_EQ(fpVisGetLineWidth(text), 2);
  EXPECT_EQ(fpVisPath(path)->lineWidth, 4);
  EXPECT_EQ(fpVisPath(path)->setLineWidth, 5);
  EXPECT_EQ(fpVisGetLineWidth(image), 0);
}

TEST(VisNode, ClipBoxComesFromTheClipParent) {
  ListPage page;
  VisObj* clip = page.addPath(kPaintClip, 1, 2, 3, 4);
  VisObj* text = page.add(kVisText);
  EXPECT_EQ(fpVisGetClipBBox(text), nullptr);
  text->clipParent = clip;
  // The box is the clip node's own and not a copy, so it follows later changes to that node.
  EXPECT_EQ(fpVisGetClipBBox(text), &clip->bbox);
}

TEST(VisNode, ImageDataIsFreedForImageXObjectsOnly) {
  ListPage page;
  VisObj* image = page.add(kVisImage);
  VisObj* inlineImage = page.add(kVisInlineImage);
  // These bytes live on the stack, so freeing them would be an error; the call must leave the
  // inline image's pointer alone.
  uint8_t inlineBytes[4] = {};
  fpVisImage(image)->data = static_cast<uint8_t*>(trvMalloc(16, "test image"));
  fpVisImage(image)->dataLength = 16;
  fpVisImage(inlineImage)->data = inlineBytes;
  fpVisImage(inlineImage)->dataLength = 4;
  EXPECT_EQ(fpVisListFreeImageData(page.get()->listHead.next), nullptr);
  EXPECT_EQ(fpVisImage(image)->data, nullptr);
  EXPECT_EQ(fpVisImage(image)->dataLength, 0u);
  EXPECT_EQ(fpVisImage(inlineImage)->data, inlineBytes);
}

// Segment i holds the point (i, 10 * i): a count of 4 gives (0, 0), (1, 10), (2, 20) and (3, 30),
// the first a move and the rest lines. link is the slot for the next record, at first the path's
// segments field and then the last record's next, which keeps the order without a special first
// case.
VisObj* pathWithSegments(ListPage& page, int count) {
  VisObj* path = page.add(kVisPath);
  PathOp** link = &fpVisPath(path)->segments;
  for (int i = 0; i < count; ++i) {
    auto* op = static_cast<PathOp*>(trvChainAllocr(page.chain(), pathOpSize(2)));
    op->header = pathOpHeader(i == 0 ? kPathMoveTo : kPathLineTo, 2);
    op->values[0] = static_cast<float>(i);
    op->values[1] = static_cast<float>(i * 10);
    op->next = nullptr;
    *link = op;
    link = &op->next;
  }
  return path;
}

TEST(VisCopy, APathCopiesEverySegmentAndItsDashPattern) {
  ListPage page;
  VisObj* path = pathWithSegments(page, 4);
  FPArray* dash = fpArrayCreateInChain(nullptr, page.chain(), 2);
  ASSERT_NE(dash, nullptr);
  dash->elements[0] = fpObjMakeInt(3);
  dash->elements[1] = fpObjMakeInt(1);
  fpVisPath(path)->dashArray = dash;
  // The copy goes into a chain separate from the page's, so ownership by target proves that a
  // record was really duplicated.
  TRVChain* target = trvChainCreate(4096);
  VisObj* copy = fpVisCopy(page.get(), target, path);
  ASSERT_NE(copy, nullptr);
  const FPArray* copiedDash = fpVisPath(copy)->dashArray;
  ASSERT_NE(copiedDash, dash);
  EXPECT_TRUE(trvChainOwns(target, copiedDash));
  ASSERT_EQ(copiedDash->count, 2);
  EXPECT_EQ(copiedDash->elements[1].v.integer, 1);
  EXPECT_EQ(copy->next, nullptr) << "a copy for a page is linked by its caller";
  // prev still names the original's predecessor while next is null, so the caller has to set both
  // links when it inserts the copy.
  EXPECT_EQ(copy->prev, path->prev);
  int count = 0;
  const PathOp* original = fpVisPath(path)->segments;
  // Copy and original advance in step. The count after the loop catches a copy that ends early,
  // which the comparisons inside would miss.
  for (const PathOp* op = fpVisPath(copy)->segments; op; op = op->next, original = original->next, ++count) {
    EXPECT_NE(op, original);
    EXPECT_TRUE(trvChainOwns(target, op));
    EXPECT_EQ(op->header, original->header);
    EXPECT_EQ(op->values[0], original->values[0]);
    EXPECT_EQ(op->values[1], original->values[1]);
  }
  EXPECT_EQ(count, 4);
  trvChainFree(target);
}

TEST(VisCopy, TextGetsItsOwnGlyphsAndNoContinuation) {
  ListPage page;
  VisObj* text = page.add(kVisText);
  VisObj* piece = page.add(kVisText);
  auto* glyphs = static_cast<FPCharString*>(trvChainAllocr(page.chain(), fpCharStringSize(2)));
  glyphs->count = 2;
  glyphs->entries[0] = {65, 0, 0, 5, 0};
  glyphs->entries[1] = {66, 5, 0, 10, 0};
  fpVisText(text)->glyphs = glyphs;
  fpVisText(text)->continuation = piece;
  VisObj* copy = fpVisCopy(nullptr, page.chain(), text);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->next, piece) << "without a page the copy keeps the links";
  // If continuation were kept, the original and its copy would both lead to the same following
  // piece.
  EXPECT_EQ(fpVisText(copy)->continuation, nullptr);
  ASSERT_NE(fpVisText(copy)->glyphs, glyphs);
  EXPECT_EQ(fpVisText(copy)->glyphs->count, 2);
  EXPECT_EQ(fpVisText(copy)->glyphs->entries[1].code, 66);
}

TEST(VisCopy, ImagesShareTheirDataAndOtherKindsAreNotCopied) {
  ListPage page;
  VisObj* image = page.add(kVisImage);
  uint8_t bytes[8] = {};
  fpVisImage(image)->data = bytes;
  VisObj* copy = fpVisCopy(page.get(), page.chain(), image);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(fpVisImage(copy)->data, bytes);
  // bytes is a local array, so the image on the page's list drops its pointer before the array
  // goes out of scope.
  fpVisImage(image)->data = nullptr;
  EXPECT_NE(fpVisCopy(page.get(), page.chain(), page.add(kVisGSave)), nullptr);
  EXPECT_NE(fpVisCopy(page.get(), page.chain(), page.add(kVisTextGalley)), nullptr);
  // For these kinds null means that the kind is not copied, so a caller cannot take each null for
  // a lack of memory.
  for (int kind : {kVisFormStart, kVisFormEnd, kVisBDC, kVisEMC, kVisWidgetStart}) {
    EXPECT_EQ(fpVisCopy(page.get(), page.chain(), page.add(kind)), nullptr) << kind;
  }
}

TEST(VisCopy, AFailedAllocationGivesNull) {
  ListPage page;
  VisObj* path = pathWithSegments(page, 3);
  bool failed = false;
  bool copied = false;
  // The limit grows by one each round until a copy succeeds, so the failure strikes at different
  // points of the copy. The bound of 8 ends the loop even if none succeeds.
  for (long limit = 0; limit < 8 && !copied; ++limit) {
    // Blocks smaller than a segment: every record needs a new one.
    TRVChain* target = trvChainCreate(16);
    // The limit is set after the chain exists and lifted right after the copy, so it cannot
    // disturb the test's own allocations.
    trvSetAllocationLimit(limit);
    VisObj* copy = fpVisCopy(page.get(), target, path);
    trvSetAllocationLimit(-1);
    if (copy) {
      copied = true;
    } else {
      failed = true;
      EXPECT_EQ(trvGetError(), kErrOutOfMemory);
    }
    // Whatever a failed copy had already placed in the chain is released with it.
    trvChainFree(target);
  }
  EXPECT_TRUE(failed);
  EXPECT_TRUE(copied);
}

}  // namespace
