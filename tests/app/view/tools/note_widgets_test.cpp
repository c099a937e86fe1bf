// The sticky-note widgets over real note annotations on pages turned every
// way: hit testing at two zooms, click and drag selection, moves written
// back into the annotation and through a save, opening, deleting, and the
// note's text line ends.
#include <gtest/gtest.h>

#include <functional>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "doc/model/document_open.h"
#include "doc/model/document_raii.h"
#include "doc/annotitems/annot_item.h"
#include "doc/annotitems/annot_item_io.h"
#include "doc/annots/page_annots.h"
#include "doc/page/page.h"
#include "edit/undo/redo.h"
#include "edit/undo/undo.h"
#include "shell/app_state.h"
#include "shell/app_test_helpers.h"
#include "shell/commands/command_ids.h"
#include "shell/page_notes.h"
#include "shell/sollex_doc.h"
#include "support/pdf_builder.h"
#include "support/test_paths.h"
#include "view/page_paint.h"
#include "view/tools/fake_view_host.h"
#include "view/tools/note_widgets.h"
#include "view/tools/view_tools.h"

namespace {

namespace fs = std::filesystem;

// Four pages of 612 x 792 turned by 0, 90, 180 and 270 degrees, each with
// one note (icon at [100 600 120 620]) and its closed popup.
fs::path writeNotePages(const fs::path& path) {
  std::vector<std::string> pages;
  for (int i = 0; i < 4; ++i) {
    pages.push_back("/MediaBox [0 0 612 792] /Rotate " + std::to_string(90 * i) + " /Annots [" +
                    std::to_string(20 + 2 * i) + " 0 R " + std::to_string(21 + 2 * i) + " 0 R]");
  }
  folvo::test::PdfBuilder builder = folvo::test::appPagesBuilder(pages);
  for (int i = 0; i < 4; ++i) {
    const std::string note = std::to_string(20 + 2 * i), popup = std::to_string(21 + 2 * i);
    builder.object(20 + 2 * i, "<< /Type /Annot /Subtype /Text /Rect [100 600 120 620] /T (Ann) /Subj (Plan) "
                               "/Contents (one\\rtwo) /Name /Comment /C [1 1 0] /Popup " + popup + " 0 R >>");
    builder.object(21 + 2 * i, "<< /Type /Annot /Subtype /Popup /Rect [200 500 400 600] /Open false /Parent " + note +
                                   " 0 R >>");
  }
  return builder.write(path);
}

class FakePopup : public NotePopup {
 public:
  void ShowPopup(bool shown) override { this->shown = shown; }
  bool IsPopupShown() const override { return shown; }
  void Place(const ViewRect& client) override { placed.push_back(client); }
  void TitleChanged() override { ++titles; }
  void FocusText() override { focused = true; }
  bool shown = false;
  std::vector<ViewRect> placed;
  int titles = 0;
  bool focused = false;
};

// The view as the notes see it: an 800 x 1000 window, the page at zoom 1.
class ScriptedNoteHost : public NoteWidgetHost {
 public:
  const PageViewModel& Model() const override { return model; }
  FPDoc* Document() const override { return doc; }
  void BeginDragCapture() override { ++captures; }
  void EndDragCapture() override { --captures; }
  void SetModified() override { modified = true; }
  void InvalidateClient(const ViewRect& rect) override { invalidated.push_back(rect); }
  std::unique_ptr<NotePopup> MakeNotePopup(NoteWidget*) override {
    auto popup = std::make_unique<FakePopup>();
    popups.push_back(popup.get());
    return popup;
  }
  int DeleteNoteAnnot(AnnotItem* item) override {
    if (int rc = deleteAnnotFromPage(page, item)) return rc;
    return trvAnnotDeletePopup(page, item);
  }
  int ChooseNoteCommand(bool shown, ViewPoint) override {
    menus.push_back(shown);
    return command;
  }
  std::string UserName() const override { return userName; }
  // The User Name dialog: `nameGiven` typed (empty: cancelled).
  void AskUserName() override {
    ++nameQuestions;
    userName = nameGiven;
  }
  std::string IconsFolder() const override { return iconsFolder; }
  void ShowNotePage(int index) override {
    if (showPage) showPage(index);
  }

  PageViewModel model;
  FPDoc* doc = nullptr;
  FPPage* page = nullptr;
  int captures = 0;
  bool modified = false;
  std::vector<ViewRect> invalidated;
  std::vector<FakePopup*> popups;
  std::vector<bool> menus;  // each menu's "shown" state
  int command = kNoteMenuNone;
  std::string userName = "Tester";
  std::string nameGiven;
  int nameQuestions = 0;
  std::string iconsFolder;
  std::function<void(int)> showPage;
};

// The document's view: the notes' changes go in before a save.
class NotesDocView : public DocumentView {
 public:
  explicit NotesDocView(NoteWidgetList* list) : list(list) {}
  DocViewPosition GetPosition() const override { return {}; }
  void ShowDocument(FPDoc*, const DocViewPosition&) override { list->Clear(); }
  void DeleteTools() override { list->Clear(); }
  int SaveNoteWidgets() override { return list->SaveAll(); }
  NoteWidgetList* list;
};

class NoteWidgets : public folvo::test::AppDocumentTest {
 protected:
  void SetUp() override {
    AppDocumentTest::SetUp();
    file = writeNotePages(dir / "notes.pdf");
    ASSERT_NO_FATAL_FAILURE(OpenDocument(file));
    host.doc = doc->GetFPDoc();
  }
  void TearDown() override {
    doc->SetView(nullptr);
    list.Clear();
    if (host.page) fpPageRelease(host.page);
    AppDocumentTest::TearDown();
  }
  // Saves the notes shown first, as the view does before a page changes.
  void ShowPage(int index, float zoom = 1.0f) {
    ASSERT_EQ(list.SaveAll(), 0) << trvGetErrorMsg();
    if (host.page) fpPageRelease(host.page);
    host.page = fpDocGetPage(host.doc, index);
    ASSERT_NE(host.page, nullptr);
    host.model.SetClientSize(800, 1000);
    host.model.SetDocument(4, documentPageBoxes(host.doc));
    host.model.LoadPage(index);
    host.model.SetZoom(zoom, kFitExplicit);
    host.model.UpdateScrollSizes();
    list.CreateNoteWidgets(readPageNotes(host.page).release(), index, 4);
    ASSERT_EQ(list.Widgets().size(), 1u);
  }
  NoteWidget& Note() { return static_cast<NoteWidget&>(*list.Widgets().front()); }
  // The scroll point of the icon's top left corner moved by (dx, dy) pixels.
  ViewPoint IconPoint(float dx, float dy) {
    const FPRect& r = Note().IconRect();
    const ViewPoint at = host.model.PagePointToScroll({r.left, r.top});
    return {at.x + dx, at.y + dy};
  }
  void Drag(ViewPoint from, ViewPoint to) {
    ASSERT_TRUE(list.OnButtonDown(cmd::kModeHand, from));
    EXPECT_TRUE(list.OnMouseMove(cmd::kModeHand, {(from.x + to.x) / 2, (from.y + to.y) / 2}));
    EXPECT_TRUE(list.OnMouseMove(cmd::kModeHand, to));
    EXPECT_TRUE(list.OnButtonUp());
  }
  // Saves the document as saved.pdf and opens that file on its own. The
  // save reopens the document: the page held here goes first.
  void SaveAndOpen(folvo::OpenDocPtr* saved) {
    fpPageRelease(host.page);
    host.page = nullptr;
    const fs::path target = dir / "saved.pdf";
    ASSERT_TRUE(doc->OnSaveDocument(target.string()));
    host.doc = doc->GetFPDoc();
    saved->reset(fpDocOpen(target.string().c_str()));
    ASSERT_NE(*saved, nullptr);
  }
  // What the saved file holds of page 1's note.
  struct SavedNote {
    std::u16string title, subject, contents;
    std::string icon;
    float colour[3];
  };
  // Saves the document (SaveAndOpen) and compares page 1's note with `expected`.
  void ExpectSavedNote(const SavedNote& expected) {
    folvo::OpenDocPtr saved;
    ASSERT_NO_FATAL_FAILURE(SaveAndOpen(&saved));
    FPPage* page = fpDocGetPage(saved.get(), 0);
    AnnotListPtr notes = readPageNotes(page);
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(std::u16string(notes->title), expected.title);
    EXPECT_EQ(std::u16string(notes->subject), expected.subject);
    EXPECT_EQ(std::u16string(notes->contents), expected.contents);
    EXPECT_STREQ(trvAnnotGetIconName(notes.get()), expected.icon.c_str());
    float rgb[3] = {};
    trvAnnotGetColour(notes.get(), &rgb[0], &rgb[1], &rgb[2]);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(rgb[i], expected.colour[i], 0.001f) << i;
    fpPageRelease(page);
  }
  // The note of page `index` of `pdf` as read back.
  static FPRect ReadNoteRect(FPDoc* pdf, int index) {
    FPPage* page = fpDocGetPage(pdf, index);
    AnnotListPtr notes = readPageNotes(page);
    FPRect rect = notes ? notes->rect : FPRect{};
    fpPageRelease(page);
    return rect;
  }

  fs::path file;
  ScriptedNoteHost host;
  NoteWidgetList list{&host};
};

TEST_F(NoteWidgets, IconIsHitOnItsEdgesAndKeepsItsPixelSizeAtEveryZoom) {
  ShowPage(0);
  const int w = Note().IconWidth(), h = Note().IconHeight();
  EXPECT_TRUE(Note().HitTest(IconPoint(0, 0)));
  EXPECT_TRUE(Note().HitTest(IconPoint(static_cast<float>(w), static_cast<float>(h))));
  EXPECT_FALSE(Note().HitTest(IconPoint(-1.5f, 0)));
  EXPECT_FALSE(Note().HitTest(IconPoint(0, static_cast<float>(h) + 1.5f)));
  const float width1 = Note().IconRect().right - Note().IconRect().left;
  ShowPage(0, 2.0f);
  std::vector<NoteIconOverlay> icons;
  WidgetCanvas canvas = {&icons, nullptr};
  ASSERT_TRUE(list.DrawAll(canvas));
  EXPECT_NEAR(Note().IconRect().right - Note().IconRect().left, width1 / 2, 0.01f);
  EXPECT_TRUE(Note().HitTest(IconPoint(static_cast<float>(w), static_cast<float>(h))));
  EXPECT_FALSE(Note().HitTest(IconPoint(static_cast<float>(w) + 1.5f, 0)));
}

TEST_F(NoteWidgets, ClickSelectsSecondClickDeselectsDragKeepsSelection) {
  ShowPage(0);
  NoteWidget* note = &Note();
  ASSERT_TRUE(list.OnButtonDown(cmd::kModeHand, IconPoint(3, 3)));
  EXPECT_EQ(host.captures, 1);
  EXPECT_TRUE(list.OnButtonUp());
  EXPECT_EQ(host.captures, 0);
  EXPECT_TRUE(list.IsSelected(note));
  ASSERT_TRUE(list.OnButtonDown(cmd::kModeHand, IconPoint(3, 3)));
  EXPECT_TRUE(list.OnButtonUp());
  EXPECT_FALSE(list.IsSelected(note));
  Drag(IconPoint(3, 3), IconPoint(43, 23));
  EXPECT_TRUE(list.IsSelected(note));
  Drag(IconPoint(3, 3), IconPoint(13, 13));
  EXPECT_TRUE(list.IsSelected(note));
  // A click is no change of the note; the drags were.
  EXPECT_TRUE(host.modified);
  EXPECT_FALSE(note->ChangeDate().empty());
}

// The view also reports the release point as a move: at the press point
// that is still a click.
TEST_F(NoteWidgets, ReleaseWherePressedIsAClick) {
  ShowPage(0);
  ASSERT_TRUE(list.OnButtonDown(cmd::kModeHand, IconPoint(3, 3)));
  EXPECT_TRUE(list.OnMouseMove(cmd::kModeHand, IconPoint(3, 3)));
  EXPECT_TRUE(list.OnButtonUp());
  EXPECT_TRUE(list.IsSelected(&Note()));
  EXPECT_FALSE(host.modified);
  EXPECT_TRUE(Note().ChangeDate().empty());
}

TEST_F(NoteWidgets, PressesOutsideTheIconOrInOtherModesAreLeftToTheView) {
  ShowPage(0);
  EXPECT_FALSE(list.OnButtonDown(cmd::kModeHand, IconPoint(-30, -30)));
  EXPECT_FALSE(list.OnButtonDown(9, IconPoint(3, 3)));
  EXPECT_EQ(host.captures, 0);
  EXPECT_FALSE(list.OnButtonUp());
  EXPECT_TRUE(list.OnMouseMove(cmd::kModeHand, IconPoint(3, 3)));
  EXPECT_EQ(list.HoverCursor(), kNoteCursorArrow);
  EXPECT_FALSE(list.OnMouseMove(cmd::kModeHand, IconPoint(-30, -30)));
  EXPECT_EQ(list.HoverCursor(), 0);
  EXPECT_FALSE(host.modified);
}

// The frame follows the pointer while the icon stays; the release puts the
// icon under it, in the page's upright space whatever the page's turn.
TEST_F(NoteWidgets, DragMovesTheNoteOnPagesTurnedEveryWay) {
  for (int index = 0; index < 4; ++index) {
    SCOPED_TRACE(index);
    ShowPage(index);
    const FPRect before = Note().IconRect();
    Drag(IconPoint(3, 3), IconPoint(53, 33));
    const FPRect after = Note().IconRect();
    EXPECT_NEAR(after.left, before.left + 50, 1.0f);
    EXPECT_NEAR(after.top, before.top - 30, 1.0f);
    ASSERT_EQ(list.SaveAll(), 0) << trvGetErrorMsg();
    const FPRect written = ReadNoteRect(host.doc, index);
    EXPECT_NEAR(written.left, after.left, 0.01f);
    EXPECT_NEAR(written.top, after.top, 0.01f);
    EXPECT_NEAR(written.right - written.left, static_cast<float>(Note().IconWidth()), 0.01f);
    EXPECT_NEAR(written.top - written.bottom, static_cast<float>(Note().IconHeight()), 0.01f);
  }
}

// At zoom 2 a drag of 40 pixels moves the note by 20 points.
TEST_F(NoteWidgets, DragDistanceFollowsTheZoom) {
  ShowPage(1, 2.0f);
  const FPRect before = Note().IconRect();
  Drag(IconPoint(3, 3), IconPoint(43, 3));
  EXPECT_NEAR(Note().IconRect().left, before.left + 20, 0.5f);
  EXPECT_NEAR(Note().IconRect().top, before.top, 0.5f);
}

TEST_F(NoteWidgets, MovedEditedAndDeletedNotesReachTheSavedFile) {
  NotesDocView view(&list);
  doc->SetView(&view);
  ShowPage(0);
  Drag(IconPoint(3, 3), IconPoint(103, 53));
  const FPRect moved = Note().IconRect();
  Note().SetContents(u"changed\r\ntext");
  ShowPage(2);
  list.Select(&Note());
  list.DeleteSelected(cmd::kModeNote);
  EXPECT_TRUE(list.Widgets().empty());
  const FPRect unmoved = ReadNoteRect(host.doc, 1);
  folvo::OpenDocPtr saved;
  ASSERT_NO_FATAL_FAILURE(SaveAndOpen(&saved));
  const FPRect written = ReadNoteRect(saved.get(), 0);
  EXPECT_NEAR(written.left, moved.left, 0.01f);
  EXPECT_NEAR(written.top, moved.top, 0.01f);
  FPPage* page = fpDocGetPage(saved.get(), 0);
  AnnotListPtr notes = readPageNotes(page);
  ASSERT_NE(notes, nullptr);
  EXPECT_EQ(std::u16string(notes->contents), u"changed\rtext");
  fpPageRelease(page);
  // The deleted note and its popup are gone; the unmoved notes stay.
  FPPage* deleted = fpDocGetPage(saved.get(), 2);
  EXPECT_EQ(fpPageGetAnnotCount(deleted), 0);
  fpPageRelease(deleted);
  EXPECT_NEAR(ReadNoteRect(saved.get(), 1).top, unmoved.top, 0.01f);
  EXPECT_NEAR(ReadNoteRect(saved.get(), 1).left, unmoved.left, 0.01f);
}

// A page with a note and two links; the document's annotation list (read
// before the note moved) is written on save too: its changed link goes in,
// its note as read does not undo the move.
fs::path writeNoteAndLinks(const fs::path& path) {
  return folvo::test::appPagesBuilder({"/MediaBox [0 0 612 792] /Annots [20 0 R 22 0 R 23 0 R]"})
      .object(20, "<< /Type /Annot /Subtype /Text /Rect [100 600 120 620] /Contents (n) /Name /Note >>")
      .object(22, "<< /Type /Annot /Subtype /Link /Rect [10 10 50 30] /A << /S /URI /URI (https://a.example) >> >>")
      .object(23, "<< /Type /Annot /Subtype /Link /Rect [60 10 90 30] /A << /S /URI /URI (https://b.example) >> >>")
      .write(path);
}

TEST_F(NoteWidgets, SaveWritesTheListsLinksWithoutUndoingTheNotesMove) {
  list.Clear();
  ASSERT_NO_FATAL_FAILURE(OpenDocument(writeNoteAndLinks(dir / "links.pdf")));
  host.doc = doc->GetFPDoc();
  NotesDocView view(&list);
  doc->SetView(&view);
  // The list holds the note as it was, and both links.
  AnnotItem* links = doc->GetAnnotList();
  ASSERT_NE(links, nullptr);
  AnnotItem* first = nullptr;
  AnnotItem* second = nullptr;
  for (AnnotItem* item = links; item; item = trvAnnotNext(item)) {
    if (item->action && item->rect.left == 10) first = item;
    if (item->action && item->rect.left == 60) second = item;
  }
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  const TRVRect wider = {30, 10, 10, 80};
  ASSERT_EQ(trvAnnotAlter(first, nullptr, &wider, nullptr, nullptr), 0);
  ShowPage(0);
  const FPRect before = Note().IconRect();
  Drag(IconPoint(3, 3), IconPoint(53, 3));
  fpPageRelease(host.page);
  host.page = nullptr;
  const fs::path target = dir / "links-saved.pdf";
  ASSERT_TRUE(doc->OnSaveDocument(target.string()));
  host.doc = doc->GetFPDoc();
  folvo::OpenDocPtr saved(fpDocOpen(target.string().c_str()));
  ASSERT_NE(saved, nullptr);
  EXPECT_NEAR(ReadNoteRect(saved.get(), 0).left, before.left + 50, 1.0f);
  AnnotItem* read = trvAnnotReadFromDoc(nullptr, saved.get());
  int linkCount = 0;
  for (AnnotItem* item = read; item; item = trvAnnotNext(item)) {
    if (item->action == nullptr) continue;
    ++linkCount;
    EXPECT_NEAR(item->rect.right, item->rect.left == 10 ? 80 : 90, 0.01f) << item->rect.left;
  }
  EXPECT_EQ(linkCount, 2);
  trvAnnotFreeList(read);
}

// An icon drawn from the note's appearance at 17.5 x 18.25 points is 17 x
// 18 pixels: a move keeps the note's own size.
TEST_F(NoteWidgets, MoveKeepsTheSizeOfANoteDrawnFromItsAppearance) {
  list.Clear();
  const fs::path path = folvo::test::appPagesBuilder({"/MediaBox [0 0 612 792] /Annots [20 0 R]"})
                            .object(20, "<< /Type /Annot /Subtype /Text /Rect [100 600 117.5 618.25] "
                                        "/AP << /N 21 0 R >> >>")
                            .stream(21, "<< /Type /XObject /Subtype /Form /BBox [0 0 17.5 18.25] >>",
                                    "1 1 0 rg 0 0 17.5 18.25 re f")
                            .write(dir / "appearance.pdf");
  ASSERT_NO_FATAL_FAILURE(OpenDocument(path));
  host.doc = doc->GetFPDoc();
  ShowPage(0);
  if (!Note().Item()->normalIcon.bitmap) GTEST_SKIP() << "icons are drawn only where the renderer joined";
  EXPECT_EQ(Note().IconWidth(), 17);
  EXPECT_EQ(Note().IconHeight(), 18);
  Drag(IconPoint(3, 3), IconPoint(23, 3));
  ASSERT_EQ(list.SaveAll(), 0) << trvGetErrorMsg();
  const FPRect written = ReadNoteRect(host.doc, 0);
  EXPECT_NEAR(written.left, 120, 1.0f);
  EXPECT_NEAR(written.right - written.left, 17.5f, 0.001f);
  EXPECT_NEAR(written.top - written.bottom, 18.25f, 0.001f);
}

TEST_F(NoteWidgets, DeleteActsOnlyInTheStickyNoteModeCall) {
  ShowPage(0);
  EXPECT_FALSE(list.DeleteSelected(cmd::kModeNote));
  list.Select(&Note());
  EXPECT_FALSE(list.DeleteSelected(cmd::kModeHand));
  ASSERT_EQ(list.Widgets().size(), 1u);
  EXPECT_EQ(fpPageGetAnnotCount(host.page), 2);
  EXPECT_TRUE(list.DeleteSelected(cmd::kModeNote));
  EXPECT_TRUE(list.Widgets().empty());
  EXPECT_EQ(fpPageGetAnnotCount(host.page), 0);
  EXPECT_TRUE(host.modified);
}

TEST_F(NoteWidgets, DoubleClickOpensAndClosesTheNoteWindow) {
  ShowPage(0);
  ASSERT_EQ(host.popups.size(), 1u);
  FakePopup* popup = host.popups.front();
  EXPECT_FALSE(popup->shown);
  ASSERT_TRUE(list.OnDoubleClick(cmd::kModeHand, IconPoint(3, 3)));
  EXPECT_TRUE(popup->shown);
  EXPECT_TRUE(Note().IsOpen());
  EXPECT_GT(popup->titles, 0);
  FPPage* page = fpDocGetPage(host.doc, 0);
  AnnotListPtr notes = readPageNotes(page);
  fpPageRelease(page);
  ASSERT_NE(notes, nullptr);
  EXPECT_EQ(notes->visible, 1);
  ASSERT_TRUE(list.OnDoubleClick(cmd::kModeHand, IconPoint(3, 3)));
  EXPECT_FALSE(popup->shown);
  EXPECT_FALSE(Note().IsOpen());
  EXPECT_FALSE(list.OnDoubleClick(cmd::kModeHand, IconPoint(-30, -30)));
}

TEST_F(NoteWidgets, NoteReadsItsTextsAndPlacesItsWindowWithThePage) {
  ShowPage(0);
  EXPECT_EQ(Note().Author(), u"Ann");
  EXPECT_EQ(Note().Title(), u"Plan");
  // The edit control's line ends.
  EXPECT_EQ(Note().Contents(), u"one\r\ntwo");
  const ViewRect at = Note().PopupClientRect();
  EXPECT_EQ(at.right - at.left, 200);
  EXPECT_EQ(at.bottom - at.top, 100);
  host.model.SetZoom(2.0f, kFitExplicit);
  std::vector<NoteIconOverlay> icons;
  WidgetCanvas canvas = {&icons, nullptr};
  list.DrawAll(canvas);
  FakePopup* popup = host.popups.back();
  ASSERT_FALSE(popup->placed.empty());
  const ViewRect last = popup->placed.back();
  EXPECT_EQ(last.left, Note().PopupClientRect().left);
  EXPECT_EQ(last.top, Note().PopupClientRect().top);
}

TEST_F(NoteWidgets, MenuOpensClosesAndDeletesTheNote) {
  ShowPage(0);
  FakePopup* popup = host.popups.front();
  host.command = kNoteMenuOpen;
  ASSERT_TRUE(list.OnContextMenu(cmd::kModeHand, IconPoint(3, 3)));
  EXPECT_TRUE(popup->shown);
  EXPECT_TRUE(Note().IsOpen());
  host.command = kNoteMenuClose;
  ASSERT_TRUE(list.OnContextMenu(cmd::kModeHand, IconPoint(3, 3)));
  EXPECT_FALSE(popup->shown);
  EXPECT_EQ(host.menus, (std::vector<bool>{false, true}));
  EXPECT_FALSE(list.OnContextMenu(cmd::kModeHand, IconPoint(-30, -30)));
  host.command = kNoteMenuDelete;
  ASSERT_TRUE(list.OnContextMenu(cmd::kModeHand, IconPoint(3, 3)));
  EXPECT_TRUE(list.Widgets().empty());
  EXPECT_EQ(fpPageGetAnnotCount(host.page), 0);
}

// The window (200 x 100 pixels) moved by its title bar keeps its size; sized
// by its grip it never gets below 65 pixels a side; the icon keeps its size.
TEST_F(NoteWidgets, WindowMovesAndSizesThroughTheNotesDrag) {
  ShowPage(0);
  const int iconWidth = Note().IconWidth();
  const ViewRect before = Note().PopupClientRect();
  const auto scrollOf = [&](int x, int y) {
    return host.model.ClientToScroll({static_cast<float>(x), static_cast<float>(y)});
  };
  Note().BeginPopupDrag(scrollOf(before.left + 50, before.top + 5), false);
  EXPECT_EQ(host.captures, 1);
  EXPECT_TRUE(list.OnMouseMove(cmd::kModeHand, scrollOf(before.left + 80, before.top + 45)));
  EXPECT_TRUE(list.OnButtonUp());
  ViewRect moved = Note().PopupClientRect();
  EXPECT_NEAR(moved.left, before.left + 30, 1);
  EXPECT_NEAR(moved.top, before.top + 40, 1);
  EXPECT_EQ(moved.right - moved.left, 200);
  EXPECT_EQ(Note().IconWidth(), iconWidth);
  EXPECT_TRUE(host.modified);
  Note().BeginPopupDrag(scrollOf(moved.right - 2, moved.bottom - 2), true);
  EXPECT_TRUE(list.OnMouseMove(cmd::kModeHand, scrollOf(moved.left + 10, moved.bottom + 20)));
  EXPECT_TRUE(list.OnButtonUp());
  const ViewRect sized = Note().PopupClientRect();
  EXPECT_NEAR(sized.left, moved.left, 1);
  EXPECT_EQ(sized.right - sized.left, kNoteSmallestSide);
  EXPECT_NEAR(sized.bottom - sized.top, 122, 1);
  EXPECT_EQ(Note().IconWidth(), iconWidth);
  EXPECT_EQ(host.popups.front()->placed.back().right - host.popups.front()->placed.back().left, kNoteSmallestSide);
}

// A press of the Sticky note tool off the icons makes a note there: its
// icon 11 pixels up and left, its window sized by the drag (200 x 200 after
// a click), written into the page and its text given the keyboard.
TEST_F(NoteWidgets, StickyNoteToolMakesANoteWhereItIsPressed) {
  host.iconsFolder = (folvo::test::sourceDir() / "data" / "icons").string();
  ShowPage(0);
  const int32_t before = fpPageGetAnnotCount(host.page);
  const ViewPoint press = host.model.PagePointToScroll({300, 400});
  ASSERT_TRUE(list.OnButtonDown(cmd::kModeNote, press));
  ASSERT_EQ(list.Widgets().size(), 2u);
  NoteWidget& made = Note();
  EXPECT_EQ(made.Author(), u"Tester");
  EXPECT_TRUE(made.IsOpen());
  EXPECT_EQ(host.captures, 1);
  EXPECT_TRUE(list.OnButtonUp());
  EXPECT_EQ(host.captures, 0);
  const ViewRect window = made.PopupClientRect();
  EXPECT_EQ(window.right - window.left, 200);
  EXPECT_EQ(window.bottom - window.top, 200);
  EXPECT_TRUE(host.popups.back()->focused);
  const ViewPoint corner = host.model.PagePointToScroll({made.IconRect().left, made.IconRect().top});
  EXPECT_NEAR(corner.x, press.x - 11, 1);
  EXPECT_NEAR(corner.y, press.y - 11, 1);
  // The note and its popup are on the page.
  EXPECT_EQ(fpPageGetAnnotCount(host.page), before + 2);
  EXPECT_TRUE(host.modified);
}

TEST_F(NoteWidgets, StickyNoteDragSizesItsWindowAtLeastSixtyFiveASide) {
  host.iconsFolder = (folvo::test::sourceDir() / "data" / "icons").string();
  ShowPage(0);
  const ViewPoint press = host.model.PagePointToScroll({300, 400});
  ASSERT_TRUE(list.OnButtonDown(cmd::kModeNote, press));
  EXPECT_TRUE(list.OnMouseMove(cmd::kModeNote, {press.x + 120, press.y + 20}));
  EXPECT_TRUE(list.OnButtonUp());
  const ViewRect window = Note().PopupClientRect();
  EXPECT_NEAR(window.right - window.left, 120, 2);
  EXPECT_EQ(window.bottom - window.top, kNoteSmallestSide);
}

// A press whose pointer shakes by a pixel or two before the release is a
// click: the window is 200 x 200, not the smallest a drag makes.
TEST_F(NoteWidgets, StickyNoteClickThatShakesIsStillAClick) {
  host.iconsFolder = (folvo::test::sourceDir() / "data" / "icons").string();
  ShowPage(0);
  const ViewPoint press = host.model.PagePointToScroll({300, 400});
  ASSERT_TRUE(list.OnButtonDown(cmd::kModeNote, press));
  EXPECT_TRUE(list.OnMouseMove(cmd::kModeNote, {press.x + 1, press.y + 1}));
  EXPECT_TRUE(list.OnMouseMove(cmd::kModeNote, {press.x + 2, press.y - 2}));
  EXPECT_TRUE(list.OnButtonUp());
  const ViewRect window = Note().PopupClientRect();
  EXPECT_EQ(window.right - window.left, 200);
  EXPECT_EQ(window.bottom - window.top, 200);
}

// Without a user name a press asks for it and makes no note, whether the
// name is given or not; once it is known, the next press makes the note,
// 200 x 200 after a click, its text given the keyboard.
TEST_F(NoteWidgets, StickyNoteWithoutAUserNameAsksForItAndMakesNone) {
  host.iconsFolder = (folvo::test::sourceDir() / "data" / "icons").string();
  host.userName.clear();
  ShowPage(0);
  EXPECT_TRUE(list.OnButtonDown(cmd::kModeNote, IconPoint(-100, -100)));
  EXPECT_EQ(host.nameQuestions, 1);
  EXPECT_EQ(list.Widgets().size(), 1u) << "cancelled: no note";
  EXPECT_EQ(host.captures, 0);
  // In the Hand mode such a press is the view's.
  EXPECT_FALSE(list.OnButtonDown(cmd::kModeHand, IconPoint(-100, -100)));
  host.nameGiven = "Tester";
  const ViewPoint press = host.model.PagePointToScroll({300, 400});
  EXPECT_TRUE(list.OnButtonDown(cmd::kModeNote, press));
  EXPECT_EQ(host.nameQuestions, 2);
  EXPECT_EQ(list.Widgets().size(), 1u) << "the name given: still no note";
  EXPECT_EQ(host.captures, 0);
  EXPECT_TRUE(list.OnButtonDown(cmd::kModeNote, press));
  EXPECT_EQ(host.nameQuestions, 2);
  ASSERT_EQ(list.Widgets().size(), 2u);
  EXPECT_EQ(Note().Author(), u"Tester");
  EXPECT_TRUE(list.OnButtonUp());
  const ViewRect window = Note().PopupClientRect();
  EXPECT_EQ(window.right - window.left, 200);
  EXPECT_EQ(window.bottom - window.top, 200);
  EXPECT_TRUE(host.popups.back()->focused);
  EXPECT_TRUE(host.modified);
  list.OnButtonDown(cmd::kModeNote, {press.x + 300, press.y});
  EXPECT_EQ(host.nameQuestions, 2) << "the name is asked once";
}

// A press on a note's open window in the Sticky note mode (where the
// window lets it through) makes no other note: the note's text takes the
// keyboard. On a closed note's place it makes one.
TEST_F(NoteWidgets, APressOnAnOpenNoteWindowMakesNoNote) {
  host.iconsFolder = (folvo::test::sourceDir() / "data" / "icons").string();
  ShowPage(0);
  const ViewPoint press = host.model.PagePointToScroll({300, 400});
  ASSERT_TRUE(list.OnButtonDown(cmd::kModeNote, press));
  ASSERT_TRUE(list.OnButtonUp());
  ASSERT_EQ(list.Widgets().size(), 2u);
  FakePopup* popup = host.popups.back();
  popup->focused = false;
  const ViewPoint inText = {press.x + 100, press.y + 100};
  EXPECT_TRUE(list.OnButtonDown(cmd::kModeNote, inText));
  EXPECT_EQ(list.Widgets().size(), 2u);
  EXPECT_TRUE(popup->focused);
  EXPECT_EQ(host.captures, 0);
  popup->shown = false;
  EXPECT_TRUE(list.OnButtonDown(cmd::kModeNote, inText));
  EXPECT_EQ(list.Widgets().size(), 3u);
  list.OnButtonUp();
}

// A note made by a click and saved without a word typed keeps the window
// it was given: its popup is written 200 x 200, not the 1 x 1 it starts as.
TEST_F(NoteWidgets, ANoteMadeByAClickIsSavedWithItsWindowsSize) {
  host.iconsFolder = (folvo::test::sourceDir() / "data" / "icons").string();
  NotesDocView view(&list);
  doc->SetView(&view);
  ShowPage(0);
  const ViewPoint press = host.model.PagePointToScroll({300, 400});
  ASSERT_TRUE(list.OnButtonDown(cmd::kModeNote, press));
  ASSERT_TRUE(list.OnButtonUp());
  folvo::OpenDocPtr saved;
  ASSERT_NO_FATAL_FAILURE(SaveAndOpen(&saved));
  FPPage* page = fpDocGetPage(saved.get(), 0);
  AnnotListPtr notes = readPageNotes(page);
  fpPageRelease(page);
  int made = 0;
  for (AnnotItem* item = notes.get(); item; item = trvAnnotNext(item)) {
    if (item->rect.left == 100) continue;  // the page's own note
    ++made;
    EXPECT_NEAR(item->popupRect.right - item->popupRect.left, 200, 0.01f);
    EXPECT_NEAR(item->popupRect.top - item->popupRect.bottom, 200, 0.01f);
    EXPECT_NEAR(item->popupRect.left, 299, 1);
  }
  EXPECT_EQ(made, 1);
}

// The Sticky note tool's press on the grey beside the page makes no note
// (nor asks for a name); the press is the tool's all the same.
TEST_F(NoteWidgets, APressBesideThePageMakesNoNote) {
  host.iconsFolder = (folvo::test::sourceDir() / "data" / "icons").string();
  host.userName.clear();
  ShowPage(0);
  const float width = static_cast<float>(host.model.PixelWidth()), height = static_cast<float>(host.model.PixelHeight());
  for (ViewPoint beside : {ViewPoint{-20, 100}, ViewPoint{width + 5, 100}, ViewPoint{100, height + 2},
                           ViewPoint{100, -3}}) {
    EXPECT_TRUE(list.OnButtonDown(cmd::kModeNote, beside));
    EXPECT_FALSE(list.OnButtonUp());
  }
  EXPECT_EQ(list.Widgets().size(), 1u);
  EXPECT_EQ(host.nameQuestions, 0);
  EXPECT_EQ(fpPageGetAnnotCount(host.page), 2);
  EXPECT_FALSE(host.modified);
}

// Moving a note's icon, moving its window and sizing it are an undo step
// each; Undo puts each back (the window where it stood, at its size) and
// Redo moves the icon again. A click on the icon is no step.
TEST_F(NoteWidgets, MovingANoteAndSizingItsWindowAreUndoSteps) {
  NotesDocView view(&list);
  doc->SetView(&view);
  ShowPage(0);
  FPSelect* select = fpDocGetSelect(host.doc);
  const int32_t depth = fpSelectUndoCount(select);
  const FPRect icon = Note().IconRect();
  const ViewRect window = Note().PopupClientRect();
  ASSERT_TRUE(list.OnButtonDown(cmd::kModeHand, IconPoint(3, 3)));
  ASSERT_TRUE(list.OnButtonUp());
  EXPECT_EQ(fpSelectUndoCount(select), depth);
  Drag(IconPoint(3, 3), IconPoint(53, 33));
  EXPECT_STREQ(fpSelectUndoGetLabel(select), "move note");
  const auto scrollOf = [&](int x, int y) {
    return host.model.ClientToScroll({static_cast<float>(x), static_cast<float>(y)});
  };
  Note().BeginPopupDrag(scrollOf(window.left + 50, window.top + 5), false);
  list.OnMouseMove(cmd::kModeHand, scrollOf(window.left + 90, window.top + 65));
  list.OnButtonUp();
  EXPECT_STREQ(fpSelectUndoGetLabel(select), "note window");
  const ViewRect moved = Note().PopupClientRect();
  Note().BeginPopupDrag(scrollOf(moved.right - 2, moved.bottom - 2), true);
  list.OnMouseMove(cmd::kModeHand, scrollOf(moved.right + 98, moved.bottom + 48));
  list.OnButtonUp();
  EXPECT_EQ(fpSelectUndoCount(select), depth + 3);
  EXPECT_EQ(Note().PopupClientRect().right - Note().PopupClientRect().left, 300);
  const auto step = [&](FPUndoInfo* (*take)(FPSelect*)) {
    std::unique_ptr<FPUndoInfo, void (*)(FPUndoInfo*)> info(take(select), fpUndoInfoFree);
    ASSERT_NE(info, nullptr) << trvGetErrorMsg();
  };
  step(fpSelectUndoStep);
  EXPECT_EQ(Note().PopupClientRect().right - Note().PopupClientRect().left, 200);
  EXPECT_EQ(Note().PopupClientRect().left, moved.left);
  step(fpSelectUndoStep);
  EXPECT_EQ(Note().PopupClientRect().left, window.left);
  EXPECT_EQ(Note().PopupClientRect().top, window.top);
  step(fpSelectUndoStep);
  EXPECT_NEAR(Note().IconRect().left, icon.left, 0.01f);
  EXPECT_NEAR(Note().IconRect().top, icon.top, 0.01f);
  ASSERT_EQ(list.SaveAll(), 0) << trvGetErrorMsg();
  EXPECT_NEAR(ReadNoteRect(host.doc, 0).left, icon.left, 0.01f) << "the note written back where it was";
  step(fpSelectRedoStep);
  EXPECT_NEAR(Note().IconRect().left, icon.left + 50, 1.0f);
}

// The view's tools in any mode: the pointer's moves and release after a
// press on a note window's title bar (which the window took, not the
// tools) move the window and end its drag, the release point the last.
class NoteDragViewHost : public folvo::test::FakeViewHost {
 public:
  NoteWidgetList* NoteWidgets() const override { return notes; }
  NoteWidgetList* notes = nullptr;
};

TEST_F(NoteWidgets, AWindowDragBegunOnItsTitleBarEndsAtTheViewsRelease) {
  ShowPage(0);
  NoteDragViewHost view;
  view.notes = &list;
  view.page = host.page;
  view.select = fpDocGetSelect(host.doc);
  view.model = host.model;
  PageViewTools tools(&view);
  view.tools = &tools;
  const auto scrollOf = [&](int x, int y) {
    return host.model.ClientToScroll({static_cast<float>(x), static_cast<float>(y)});
  };
  for (int mode : {cmd::kModeSelection, cmd::kModeHand, cmd::kModeCrop}) {
    SCOPED_TRACE(mode);
    ASSERT_TRUE(tools.SetMouseMode(mode));
    const ViewRect before = Note().PopupClientRect();
    Note().BeginPopupDrag(scrollOf(before.left + 50, before.top + 5), false);
    tools.HandleMouseMove(0, scrollOf(before.left + 70, before.top + 35), true);
    EXPECT_TRUE(tools.HandleLButtonUp(0, scrollOf(before.left + 80, before.top + 45)));
    EXPECT_FALSE(list.HasCapture()) << "the drag ended with the release";
    const ViewRect after = Note().PopupClientRect();
    EXPECT_NEAR(after.left, before.left + 30, 1);
    EXPECT_NEAR(after.top, before.top + 40, 1);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    // The next moves are the tool's: the window stays.
    tools.HandleMouseMove(0, scrollOf(after.left + 200, after.top + 200), false);
    EXPECT_EQ(Note().PopupClientRect().left, after.left);
  }
}

TEST_F(NoteWidgets, UnchangedNotesAreNotWritten) {
  ShowPage(0);
  EXPECT_EQ(list.SaveAll(), 0);
  EXPECT_FALSE(host.modified);
  EXPECT_TRUE(Note().ChangeDate().empty());
}

TEST_F(NoteWidgets, LastIconPathKeepsTheLatestOne) {
  list.updateLastAnnot("/icons/Key.pdf");
  list.updateLastAnnot(nullptr);
  EXPECT_EQ(list.LastIconPath(), "/icons/Key.pdf");
}

// Note Properties from the note's menu: the dialog is offered the note's
// texts, colour and the icons of the icons folder (its own chosen); the
// icon, colour, title and author chosen reach the saved annotation (/Name,
// /C, /Subj, /T) with the text left as it was. Cancel changes nothing.
TEST_F(NoteWidgets, PropertiesChangeIconColourTitleAndAuthor) {
  host.iconsFolder = (folvo::test::sourceDir() / "data" / "icons").string();
  NotesDocView view(&list);
  doc->SetView(&view);
  ShowPage(0);
  host.command = kNoteMenuProperties;
  ASSERT_TRUE(list.OnContextMenu(cmd::kModeHand, IconPoint(3, 3)));
  ASSERT_EQ(prompt.noteOffers.size(), 1u);
  EXPECT_FALSE(host.modified);
  const NoteProperties& offered = prompt.noteOffers[0];
  EXPECT_EQ(offered.title, u"Plan");
  EXPECT_EQ(offered.author, u"Ann");
  EXPECT_EQ(offered.colour[0], 1);
  EXPECT_EQ(offered.colour[2], 0);
  std::vector<std::string> names;
  for (const NoteIconEntry& icon : offered.icons) {
    names.push_back(icon.name);
    EXPECT_EQ(icon.pixels.size(), static_cast<size_t>(icon.width * icon.height * 4)) << icon.name;
    EXPECT_GT(icon.width, 0) << icon.name;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Check", "Comment", "Cross", "Help", "Insert", "Key", "NewParagraph",
                                             "Note", "Paragraph", "Pin", "Star"}));
  ASSERT_EQ(offered.icon, 1);
  prompt.noteEdits.push_back([](NoteProperties* chosen) {
    chosen->title = u"Schedule";
    chosen->author = u"Bea";
    chosen->colour[0] = 0;
    chosen->colour[1] = 0.5f;
    chosen->colour[2] = 1;
    chosen->icon = 10;
  });
  ASSERT_TRUE(list.OnContextMenu(cmd::kModeHand, IconPoint(3, 3)));
  EXPECT_TRUE(host.modified);
  EXPECT_FALSE(Note().ChangeDate().empty());
  EXPECT_EQ(Note().Title(), u"Schedule");
  EXPECT_EQ(Note().Author(), u"Bea");
  EXPECT_STREQ(trvAnnotGetIconName(Note().Item()), "Star");
  EXPECT_EQ(list.LastIconPath(), host.iconsFolder + "/Star.pdf");
  EXPECT_EQ(host.popups.front()->titles, 1);
  ASSERT_NO_FATAL_FAILURE(ExpectSavedNote({u"Bea", u"Schedule", u"one\rtwo", "Star", {0, 0.5f, 1}}));
  // Cancelled, nothing changes and nothing is recorded.
  ShowPage(0);
  host.modified = false;
  ASSERT_TRUE(list.OnContextMenu(cmd::kModeHand, IconPoint(3, 3)));
  EXPECT_EQ(prompt.noteOffers.size(), 3u);
  EXPECT_FALSE(host.modified);
  EXPECT_EQ(prompt.noteOffers.back().icon, 10);
}

// Typing into a note's window is one undo step, and so is Note
// Properties; Undo puts the note back as it was (its page shown again
// first) and Redo puts the change back. Saved after the text was redone
// and the properties undone: the file's /Contents holds the new text, and
// /C, /Subj and /T are the note's own again.
TEST_F(NoteWidgets, NoteChangesAreUndoneAndRedoneOneStepEach) {
  host.iconsFolder = (folvo::test::sourceDir() / "data" / "icons").string();
  host.showPage = [this](int index) { ShowPage(index); };
  NotesDocView view(&list);
  doc->SetView(&view);
  ShowPage(0);
  FPSelect* select = fpDocGetSelect(host.doc);
  const int32_t depth = fpSelectUndoCount(select);
  for (const char16_t* typed : {u"o", u"on", u"one more"}) Note().SetContents(typed);
  EXPECT_EQ(fpSelectUndoCount(select), depth + 1) << "the typing is one step";
  EXPECT_STREQ(fpSelectUndoGetLabel(select), "note text");
  host.command = kNoteMenuProperties;
  prompt.noteEdits.push_back([](NoteProperties* chosen) {
    chosen->title = u"Schedule";
    chosen->colour[0] = 0;
    chosen->colour[1] = 0.5f;
    chosen->colour[2] = 1;
    chosen->icon = 10;
  });
  ASSERT_TRUE(list.OnContextMenu(cmd::kModeHand, IconPoint(3, 3)));
  EXPECT_EQ(fpSelectUndoCount(select), depth + 2);
  EXPECT_STREQ(fpSelectUndoGetLabel(select), "note properties");
  ShowPage(1);
  const auto step = [&](FPUndoInfo* (*take)(FPSelect*)) {
    std::unique_ptr<FPUndoInfo, void (*)(FPUndoInfo*)> info(take(select), fpUndoInfoFree);
    ASSERT_NE(info, nullptr) << trvGetErrorMsg();
  };
  step(fpSelectUndoStep);
  EXPECT_EQ(host.model.GetPageNumber(), 0) << "the note's page shown again";
  EXPECT_EQ(Note().Title(), u"Plan");
  EXPECT_EQ(Note().Colour()[2], 0);
  EXPECT_STREQ(trvAnnotGetIconName(Note().Item()), "Comment");
  EXPECT_EQ(Note().Contents(), u"one more");
  step(fpSelectUndoStep);
  EXPECT_EQ(Note().Contents(), u"one\r\ntwo");
  step(fpSelectRedoStep);
  EXPECT_EQ(Note().Contents(), u"one more");
  step(fpSelectRedoStep);
  EXPECT_EQ(Note().Title(), u"Schedule");
  EXPECT_STREQ(trvAnnotGetIconName(Note().Item()), "Star");
  EXPECT_FALSE(fpSelectCanRedo(select));
  step(fpSelectUndoStep);
  ASSERT_NO_FATAL_FAILURE(ExpectSavedNote({u"Ann", u"Plan", u"one more", "Comment", {1, 1, 0}}));
}

}  // namespace
