// The main window on an X display (run under Xvfb): its menus as trimmed,
// the bars' start-up state, its minimum width, and the bookmark pane on a
// real outline, edited through the tree's own events and saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dnd.h>
#include <wx/anybutton.h>
#include <wx/menu.h>

#include "app/shell/app_test_helpers.h"
#include "wx/dialogs/find_rep_dialog.h"
#include "doc/write/save.h"
#include "shell/app_state.h"
#include "shell/commands/command_ids.h"
#include "shell/commands/command_rows.h"
#include "shell/key_router.h"
#include "view/view_context_menu.h"
#include "shell/app_profile.h"
#include "shell/navigation_texts.h"
#include "shell/sollex_doc.h"
#include "wx/frame/bookmark_splitter.h"
#include "wx/frame/bookmark_view.h"
#include "wx/frame/format_bar.h"
#include "wx/frame/frame_bars.h"
#include "wx/frame/ruler_bar.h"
#include "wx/frame/main_frame.h"
#include "wx/frame/navigation_bar.h"
#include "wx/frame/modeless_windows.h"
#include "wx/view/sollex_view.h"
#include "support/pdf_builder.h"
#include "frame_window.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;
using folvo::test::runCommand;
using folvo::test::shellQuote;

// Adds helpers that read and drive the bookmark tree to the base fixture. TreeJson turns the tree
// into a string to compare, Child finds an item by position, and Send hands a made-up tree event
// to the tree's own handlers, so a test can check the result at once. They go through the frame,
// which is null until Open has run.
class MainFrameWindow : public FrameWindowTest {
 protected:
  // The bookmark tree under `item` in qpdf's form: [[title, [children]], ...].
  std::string TreeJson(const wxTreeItemId& parent) {
    CSollexVantaBookMrkView* tree = frame->GetSplitter()->GetBookmarkView();
    std::string out = "[";
    wxTreeItemIdValue cookie;
    // The cookie holds the place among the siblings, so GetNextChild must get the one
    // GetFirstChild filled. Each level of the recursion has its own.
    for (wxTreeItemId item = tree->GetFirstChild(parent, cookie); item.IsOk(); item = tree->GetNextChild(parent, cookie)) {
      // A size above 1 means something already follows the opening bracket, so the comma goes
      // before every child but the first. A with child A1, then B, gives
      // [["A",[["A1",[]]]],["B",[]]].
      if (out.size() > 1) out += ",";
      // The title goes in as it stands, without JSON escaping, so comparisons suit titles free of
      // quotes and backslashes.
      out += "[\"" + tree->GetItemText(item).utf8_string() + "\"," + TreeJson(item) + "]";
    }
    return out + "]";
  }
  // The index counts from 0. An index past the last child ends the walk with an item whose IsOk is
  // false.
  wxTreeItemId Child(const wxTreeItemId& parent, int index) {
    CSollexVantaBookMrkView* tree = frame->GetSplitter()->GetBookmarkView();
    wxTreeItemIdValue cookie;
    wxTreeItemId item = tree->GetFirstChild(parent, cookie);
    while (index-- > 0 && item.IsOk()) item = tree->GetNextChild(parent, cookie);
    return item;
  }
  void Send(wxTreeEvent& event) {
    CSollexVantaBookMrkView* tree = frame->GetSplitter()->GetBookmarkView();
    event.SetEventObject(tree);
    // The handlers run before this call returns, so no event loop is needed between sending an
    // event and checking what it did.
    tree->ProcessWindowEvent(event);
  }

};

bool isSeparatorItem(const wxMenuItem* item) { return item->IsSeparator(); }

// Looks at the direct items of each top-level menu without entering submenus. A separator may
// neither open a menu nor follow another one.
TEST_F(MainFrameWindow, MenusHaveNoRemapEntriesNorStraySeparators) {
  Open(folvo::test::fixture("app/two-pages.pdf"));
  wxMenuBar* bar = frame->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->GetMenuCount(), 8u);
  for (std::size_t m = 0; m < bar->GetMenuCount(); ++m) {
    const wxMenuItemList& items = bar->GetMenu(m)->GetMenuItems();
    ASSERT_FALSE(items.empty());
    EXPECT_FALSE(isSeparatorItem(items.front())) << bar->GetMenuLabelText(m);
    const wxMenuItem* before = nullptr;
    for (const wxMenuItem* item : items) {
      // The label text comes without the mnemonic mark and the shortcut, either of which could
      // hide a match or clutter the failure message.
      const std::string label = item->GetItemLabelText().utf8_string();
      for (const char* gone : {"Remap Characters", "Remap Selection", "Character Map"}) {
        EXPECT_EQ(label.find(gone), std::string::npos) << label;
      }
      // The previous item is null on the first pass, so pairs are compared from the second item
      // on.
      EXPECT_FALSE(before && isSeparatorItem(before) && isSeparatorItem(item)) << bar->GetMenuLabelText(m);
      before = item;
    }
  }
}

TEST_F(MainFrameWindow, FormatBarStoredAsShownStartsHidden) {
  // The states must be in the profile before Open, because Open is what constructs the frame.
  profile.write("Control Bar State2", "Formatting", "1");
  profile.write("Control Bar State2", "Drawing", "0");
  Open(folvo::test::fixture("app/two-pages.pdf"));
  const CFormatBar* format = frame->GetFormatBar();
  // A format bar that was not made counts as hidden too, so the pointer is tested before IsShown.
  EXPECT_TRUE(!format || !format->IsShown());
  EXPECT_FALSE(frame->GetRulerBar()->IsShown());
  EXPECT_FALSE(frame->GetDrawingToolBar()->IsShown());
  EXPECT_TRUE(frame->GetMainToolBar()->IsShown());
  // The drawing attributes must exist even while the drawing bar is hidden.
  EXPECT_NE(frame->GetDrawAttributes(), nullptr);
}

TEST_F(MainFrameWindow, KeepsItsMinimumWidth) {
  Open(folvo::test::fixture("app/two-pages.pdf"));
  // Asks for far less than the minimum. The resulting width may be above 364, but the minimum
  // itself must be exactly that.
  frame->SetSize(100, 500);
  wxTheApp->ProcessIdle();
  EXPECT_GE(frame->GetSize().x, 364);
  EXPECT_EQ(frame->GetMinSize().x, 364);
}

// qpdf's reading of the same file is the reference. The jq filter cuts each outline entry down to
// its title and its children, the same compact form TreeJson builds, so the two can be compared as
// plain strings.
TEST_F(MainFrameWindow, BookmarkTreeIsQpdfsOutline) {
  const fs::path file = folvo::test::corpusDir() / "pdfjs/nested_outline.pdf";
  // With no corpus directory the path above would be a relative one, which could exist by chance
  // under the working directory, so emptiness is tested as well.
  if (folvo::test::corpusDir().empty() || !fs::exists(file)) GTEST_SKIP() << "no corpus";
  if (!folvo::test::programAvailable("qpdf") || !folvo::test::programAvailable("jq")) GTEST_SKIP() << "no qpdf/jq";
  Open(file);
  // This command toggles the bookmark column: this run shows it, and the second run at the end of
  // the test hides it again.
  ASSERT_TRUE(frame->RunCommand(1194));
  ASSERT_TRUE(frame->GetSplitter()->IsBookmarkColumnShown());
  const std::string qpdf = runCommand("qpdf --json=2 --json-key=outlines " + shellQuote(file.string()) +
                                      " | jq -c 'def t: [.title, (.kids | map(t))]; [.outlines[] | t]'")
                               .output;
  CSollexVantaBookMrkView* tree = frame->GetSplitter()->GetBookmarkView();
  // jq ends its output with a newline, which TreeJson does not write.
  EXPECT_EQ(TreeJson(tree->GetRootItem()) + "\n", qpdf);
  ASSERT_TRUE(frame->RunCommand(1194));
  EXPECT_FALSE(frame->GetSplitter()->IsBookmarkColumnShown());
}

// Three pages; A (page 1) holds A1 (page 2); B (page 3) follows.
fs::path writeWindowOutline(const fs::path& path) {
  const std::string box = "/MediaBox [0 0 200 100]";
  // The three pages are objects 3, 4 and 5, as the destinations below show, so the outline starts
  // at 10 to stay clear of them. The root's Count of 3 takes in A, A1 and B, because A's positive
  // Count marks it as open.
  return folvo::test::appPagesBuilder({box, box, box}, "/Outlines 10 0 R")
      .object(10, "<< /Type /Outlines /First 11 0 R /Last 13 0 R /Count 3 >>")
      .object(11, "<< /Title (A) /Parent 10 0 R /Next 13 0 R /First 12 0 R /Last 12 0 R /Count 1 "
                  "/Dest [3 0 R /XYZ 0 100 0] >>")
      .object(12, "<< /Title (A1) /Parent 11 0 R /Dest [4 0 R /XYZ 0 100 0] >>")
      .object(13, "<< /Title (B) /Parent 10 0 R /Prev 11 0 R /Dest [5 0 R /Fit] >>")
      .write(path);
}

// Rename, move and delete act on one tree in turn, each starting from the result of the one
// before. The tree is checked along the way, and the saved file is read back at the end.
TEST_F(MainFrameWindow, RenameMoveAndDeleteThroughTheTreeAreSaved) {
  const fs::path dir = folvo::test::scratchDir("frame-bookmarks");
  Open(writeWindowOutline(dir / "outline.pdf"));
  ASSERT_TRUE(frame->RunCommand(1194));
  CSollexVantaBookMrkView* tree = frame->GetSplitter()->GetBookmarkView();
  // Only the root is kept across the edits. The other items are looked up by position each time,
  // so the test does not depend on their handles outliving a move.
  const wxTreeItemId root = tree->GetRootItem();
  ASSERT_EQ(TreeJson(root), R"([["A",[["A1",[]]]],["B",[]]])");

  // Only the end of a label edit is played: the event carries the item and the new text, and no
  // edit box opens. The new title in the tree is checked after the move below.
  wxTreeEvent rename(wxEVT_TREE_END_LABEL_EDIT, tree, Child(Child(root, 0), 0));
  rename.SetLabel("Renamed");
  Send(rename);
  EXPECT_TRUE(doc.IsModified());

  // B dropped on A's title becomes A's last child.
  tree->ExpandAll();
  // The items need an up-to-date layout before their rectangles are asked for, and GetBoundingRect
  // fails for an item that is not visible.
  wxTheApp->ProcessIdle();
  // The begin event names the dragged item and the end event names the item under the drop, so the
  // tree has to remember the first until the second arrives. Sending only the end would leave
  // nothing to move.
  wxTreeEvent begin(wxEVT_TREE_BEGIN_DRAG, tree, Child(root, 1));
  Send(begin);
  wxRect label;
  // The last argument asks for the rectangle of the label text alone, not of the whole row, so the
  // point taken from it lies on the title.
  ASSERT_TRUE(tree->GetBoundingRect(Child(root, 0), label, true));
  wxTreeEvent end(wxEVT_TREE_END_DRAG, tree, Child(root, 0));
  // The middle of the label: one at 20, 4 that is 30 wide and 16 high gives the point 35, 12.
  end.SetPoint(wxPoint(label.x + label.width / 2, label.y + label.height / 2));
  Send(end);
  EXPECT_EQ(TreeJson(root), R"([["A",[["Renamed",[]],["B",[]]]]])");
  // The moved bookmark is selected, without following it.
  EXPECT_EQ(tree->GetSelection(), Child(Child(root, 0), 1));
  // B leads to page 3, index 2, so following it would have moved the view away from index 0.
  EXPECT_EQ(frame->GetView()->GetPageNumber(), 0);

  // Delete on the renamed child, answered Yes.
  tree->SelectItem(Child(Child(root, 0), 0));
  // The event names no item, so what Delete removes has to come from the selection made just
  // above.
  wxTreeEvent remove(wxEVT_TREE_KEY_DOWN, tree);
  wxKeyEvent key(wxEVT_KEY_DOWN);
  key.m_keyCode = WXK_DELETE;
  remove.SetKeyEvent(key);
  Send(remove);
  EXPECT_EQ(TreeJson(root), R"([["A",[["B",[]]]]])");

  const fs::path saved = dir / "saved.pdf";
  // Saves through the library call rather than the frame's command, so no question is asked. It
  // returns 0 on success.
  ASSERT_EQ(fpDocSave(saved.string().c_str(), doc.GetFPDoc(), 0, 0, 0), 0);
  // The checks on the tree in memory have already run by now; without the probe only the reading
  // of the saved file is left out.
  if (folvo::test::probeProgram().empty()) GTEST_SKIP() << "no probe";
  // The probe prints title, tab and page number counted from 1, indented by two spaces per level.
  // B therefore shows as a child of A that still leads to page 3.
  EXPECT_EQ(runCommand(shellQuote(folvo::test::probeProgram().string()) + " outline " + shellQuote(saved.string()), 60,
                       false)
                .output,
            "A\t1\n  B\t3\n");
}

// The Font submenu is filled when a menu first opens: the document's fonts
// from 10000 on, disabled while no text is edited.
TEST_F(MainFrameWindow, FontMenuListsTheDocumentsFonts) {
  const fs::path dir = folvo::test::scratchDir("frame-font-menu");
  const std::string page = "/MediaBox [0 0 200 200] /Resources << /Font << /F1 4 0 R >> >>";
  // A single page takes object 3, which leaves 4 free for the font the page's resources refer to.
  Open(folvo::test::appPagesBuilder({page})
           .object(4, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>")
           .write(dir / "font.pdf"));
  wxMenuBar* bar = frame->GetMenuBar();
  // The Font submenu is the first entry of the Text menu.
  wxMenu* font = bar->GetMenu(bar->FindMenu("Text"))->FindItemByPosition(0)->GetSubMenu();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetMenuItemCount(), 0u);
  // The opening is only reported to the frame and nothing pops up, so the test does not block in a
  // menu loop.
  wxMenuEvent open(wxEVT_MENU_OPEN, 0, font);
  frame->ProcessWindowEvent(open);
  ASSERT_GE(font->GetMenuItemCount(), 2u);
  EXPECT_EQ(font->FindItemByPosition(0)->GetItemLabel(), "Courier");
  EXPECT_EQ(font->FindItemByPosition(0)->GetId(), 10000);
  EXPECT_TRUE(font->FindItemByPosition(1)->IsSeparator());
  // Menu items get their enabled state from update events, so these have to be sent before
  // IsEnabled tells anything.
  frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
  bar->UpdateMenus();
  EXPECT_FALSE(font->IsEnabled(10000));
}

// The frame's commands ask every modal dialog through the prompt (a dialog
// made here instead would wait for a user who never comes); cancelled,
// none of them changes the document.
TEST_F(MainFrameWindow, ModalDialogsAreAskedThroughThePrompt) {
  Open(folvo::test::fixture("app/two-pages.pdf"));
  // Writing int{...} gives the list a single element type, which the loop needs to deduce it.
  for (int command : {int{cmd::kPreferences}, int{cmd::kProperties}, int{cmd::kChangeLog}, int{cmd::kOpen}})
    EXPECT_TRUE(frame->RunCommand(command)) << command;
  // Queued only after the loop, since file choosers are answered from the same list: any earlier,
  // the Open command could take the name as its file.
  prompt.texts.push_back("Ann");  // the user name a save asks for first
  EXPECT_TRUE(frame->RunCommand(cmd::kSaveAs));
  EXPECT_EQ(prompt.prefsOffers.size(), 1u);
  ASSERT_EQ(prompt.propertiesShown.size(), 1u);
  EXPECT_EQ(prompt.propertiesShown[0].pageCount, "2");
  EXPECT_EQ(prompt.changeLogs.size(), 2u) << "the Properties' Details and the Change Log";
  // The questions stand in the order asked: Open's file chooser, then the user name and the file
  // chooser of Save As. Preferences, Properties and Change Log are recorded in lists of their own.
  EXPECT_EQ(prompt.questions, (std::vector<std::string>{"Select PDF file to edit", "user name", doc.GetTitle()}));
  EXPECT_FALSE(doc.IsModified());
}

// Insert Document (Document menu) after the first page: the chosen file's
// pages follow it, as qpdf counts them and as pdftotext reads them.
TEST_F(MainFrameWindow, InsertDocumentPutsTheFilesPagesAfterThePageChosen) {
  const fs::path source = folvo::test::corpusDir() / "normalized/pypdf/004-pdflatex-4-pages/pdflatex-4-pages.pdf";
  if (folvo::test::corpusDir().empty() || !fs::exists(source)) GTEST_SKIP() << "no corpus";
  if (!folvo::test::programAvailable("qpdf") || !folvo::test::programAvailable("pdftotext"))
    GTEST_SKIP() << "no qpdf/pdftotext";
  const fs::path dir = folvo::test::scratchDir("frame-insert-document");
  // Works on a copy in the scratch directory. Without the overwrite option, a copy left there by
  // an earlier run would make this call throw.
  fs::copy_file(folvo::test::fixture("app/two-pages.pdf"), dir / "two.pdf", fs::copy_options::overwrite_existing);
  Open(dir / "two.pdf");
  prompt.texts.push_back(source.string());
  prompt.inserts.push_back({InsertPlace::Page, 1, false});  // after page 1
  ASSERT_TRUE(frame->RunCommand(553));
  ASSERT_EQ(prompt.questions, (std::vector<std::string>{"Select PDF file to insert into document"}));
  // A message here means the insertion complained, so each one fails the test with its own text.
  for (const PromptMessage& message : prompt.messages) ADD_FAILURE() << message.text;
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(frame->GetView()->GetPageNumber(), 0);

  const fs::path saved = dir / "saved.pdf";
  ASSERT_EQ(fpDocSave(saved.string().c_str(), doc.GetFPDoc(), 0, 0, 0), 0);
  // The two pages of the document and the four inserted ones make 6.
  EXPECT_EQ(runCommand("qpdf --show-npages " + shellQuote(saved.string()), 60, false).output, "6\n");
  // Page 1 stays first, so the inserted pages are 2 to 5 and the old page 2 becomes page 6, which
  // is compared further down.
  const std::string inserted =
      runCommand("pdftotext -layout -f 2 -l 5 " + shellQuote(saved.string()) + " -", 60, false).output;
  const std::string original = runCommand("pdftotext -layout " + shellQuote(source.string()) + " -", 60, false).output;
  // Two empty texts would compare equal, so the source must yield some text for the next check to
  // mean anything.
  EXPECT_FALSE(original.empty());
  EXPECT_EQ(inserted, original);
  const std::string kept = runCommand("pdftotext -layout -f 6 -l 6 " + shellQuote(saved.string()) + " -", 60, false).output;
  EXPECT_EQ(kept, runCommand("pdftotext -layout -f 2 -l 2 " + shellQuote((dir / "two.pdf").string()) + " -", 60, false)
                      .output);
}

// A PDF dropped on the page view is inserted when the dropped-file dialog
// says so: after the page the insertion dialog chooses.
TEST_F(MainFrameWindow, ADroppedPdfIsInsertedAsTheDialogSays) {
  const fs::path dir = folvo::test::scratchDir("frame-drop");
  fs::copy_file(folvo::test::fixture("app/two-pages.pdf"), dir / "two.pdf", fs::copy_options::overwrite_existing);
  Open(dir / "two.pdf");
  // Takes the drop target the view has registered and calls it directly, in place of a real drag
  // from another window.
  auto* target = dynamic_cast<wxFileDropTarget*>(frame->GetView()->GetDropTarget());
  ASSERT_NE(target, nullptr) << "the page view takes dropped files";
  const std::string dropped = folvo::test::fixture("app/two-pages.pdf").string();
  // Both answers are queued before the drop, as the dialogs ask for them while it is being
  // handled.
  prompt.dropAnswers.push_back(kDropInsert);
  prompt.inserts.push_back({InsertPlace::Last, 0, false});
  wxArrayString files;
  files.Add(wxString::FromUTF8(dropped));
  EXPECT_TRUE(target->OnDropFiles(10, 10, files));
  // Runs whatever the drop handler queued for later; the checks below need that work done.
  wxTheApp->ProcessPendingEvents();
  EXPECT_EQ(prompt.dropAsked, std::vector<std::string>{dropped + " 0"});
  ASSERT_EQ(prompt.insertQuestions.size(), 1u);
  EXPECT_EQ(prompt.insertQuestions[0].path, dropped);
  // The dropped file is the same two-page fixture the document was copied from, so 2 and 2 make 4.
  EXPECT_EQ(doc.GetFPDoc()->pageCount, 4);
  EXPECT_TRUE(doc.IsModified());
  for (const PromptMessage& message : prompt.messages) ADD_FAILURE() << message.text;
}

// Edit > Find opens the find window; Find Next walks the hits of a real
// paper as fvprobe finds them, the view going to each hit's page, and the
// document stays unmodified.
TEST_F(MainFrameWindow, FindOpensTheWindowAndFindNextGoesToEachHitsPage) {
  const fs::path paper = folvo::test::corpusDir() / "normalized/pypdf/004-pdflatex-4-pages/pdflatex-4-pages.pdf";
  if (folvo::test::corpusDir().empty() || !fs::exists(paper)) GTEST_SKIP() << "no corpus on this machine";
  if (folvo::test::probeProgram().empty()) GTEST_SKIP() << "no probe";
  std::vector<int> pages;
  std::istringstream hits(runCommand(shellQuote(folvo::test::probeProgram().string()) + " find " +
                                         shellQuote(paper.string()) + " nonsense", 300, false)
                              .output);
  // The probe prints one line per hit, beginning with the page number. stoi stops at the first
  // character that is no digit, and the 1 taken off matches the view's count from 0.
  for (std::string line; std::getline(hits, line);) pages.push_back(std::stoi(line) - 1);
  // A hit on page 2 makes sure the walk has to leave the first page.
  ASSERT_GT(std::count(pages.begin(), pages.end(), 1), 0) << "hits on page 2";
  Open(paper);
  ASSERT_TRUE(frame->RunCommand(cmd::kFind));
  CFindRepDialog* dialog = nullptr;
  for (wxWindow* child : frame->GetChildren())
    if (auto* found = dynamic_cast<CFindRepDialog*>(child)) dialog = found;
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog, &frame->GetModeless().Find()) << "the frame's one find window";
  EXPECT_TRUE(dialog->IsShown());
  wxComboBox* text = nullptr;
  wxButton* findNext = nullptr;
  for (wxWindow* child : dialog->GetChildren()) {
    // The first combo box is the one for the text to find; a later one holds the replacement, so
    // it must not overwrite this pointer.
    if (auto* combo = dynamic_cast<wxComboBox*>(child); combo && !text) text = combo;
    // GetLabel keeps the mnemonic mark, so the ampersand is part of the comparison.
    if (auto* button = dynamic_cast<wxButton*>(child); button && button->GetLabel() == "&Find Next") findNext = button;
  }
  ASSERT_NE(text, nullptr);
  ASSERT_NE(findNext, nullptr);
  EXPECT_FALSE(findNext->IsEnabled()) << "no text yet";
  // SetValue sends a text event of its own, so the button's state can be checked straight after
  // it.
  text->SetValue("nonsense");
  ASSERT_TRUE(findNext->IsEnabled());
  // The number of clicks up to and including the first hit on page 2. With pages 0, 0, 1, 1 that
  // hit has index 2, which gives 3 clicks.
  const std::size_t onFirstPages = std::find(pages.begin(), pages.end(), 1) - pages.begin() + 1;
  for (std::size_t i = 0; i < onFirstPages; ++i) {
    wxCommandEvent click(wxEVT_BUTTON, findNext->GetId());
    click.SetEventObject(findNext);
    findNext->ProcessWindowEvent(click);
    EXPECT_EQ(frame->GetView()->GetPageNumber(), pages[i]) << "hit " << i + 1;
  }
  EXPECT_TRUE(frame->RunCommand(cmd::kFindAgain)) << "Find Again goes on with the search";
  // Find Again must reach the hit after the last one clicked: in the example of 0, 0, 1, 1 the
  // clicks used indexes 0 to 2 and this is index 3. The paper therefore needs one more hit after
  // the first on page 2.
  EXPECT_EQ(frame->GetView()->GetPageNumber(), pages[onFirstPages]);
  wxTheApp->ProcessIdle();
  EXPECT_FALSE(doc.IsModified());
}

// Edit > Replace over a real paper: the replacement's box cleared sets its
// text aside (Replace All then has nothing to put in place) and ticked
// brings it back; Replace All asks first, Cancel changes nothing, OK
// replaces every hit, which the saved file shows.
TEST_F(MainFrameWindow, ReplaceAllAsksAndReplacesEveryHit) {
  const fs::path paper = folvo::test::corpusDir() / "normalized/pypdf/004-pdflatex-4-pages/pdflatex-4-pages.pdf";
  if (folvo::test::corpusDir().empty() || !fs::exists(paper)) GTEST_SKIP() << "no corpus on this machine";
  if (runCommand("pdftotext -v", 30, false).status != 0) GTEST_SKIP() << "needs pdftotext";
  // Counts the word in the extracted text, also inside longer words. The search goes on one
  // character after each match, so overlapping matches would count too.
  const auto count = [](const fs::path& pdf, const std::string& word) {
    const std::string text = runCommand("pdftotext " + shellQuote(pdf.string()) + " -", 60, false).output;
    int n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
  };
  // This count serves twice: the closing message must name it, and the saved file must hold the
  // new word that many times.
  const int before = count(paper, "nonsense");
  ASSERT_GT(before, 0);
  Open(paper);
  ASSERT_TRUE(frame->RunCommand(cmd::kReplace));
  CFindRepDialog& dialog = frame->GetModeless().Find();
  ASSERT_TRUE(dialog.IsShown());
  std::vector<wxComboBox*> combos;
  wxButton* replaceAll = nullptr;
  for (wxWindow* child : dialog.GetChildren()) {
    // The boxes are collected in child order: index 0 is the text to find, index 1 the
    // replacement.
    if (auto* combo = dynamic_cast<wxComboBox*>(child)) combos.push_back(combo);
    if (auto* button = dynamic_cast<wxButton*>(child); button && button->GetLabel() == "Replace &All...") replaceAll = button;
  }
  auto* replaceInUse = dynamic_cast<wxCheckBox*>(dialog.FindWindow(1133));
  ASSERT_EQ(combos.size(), 2u);
  ASSERT_NE(replaceAll, nullptr);
  ASSERT_NE(replaceInUse, nullptr);
  combos[0]->SetValue("nonsense");
  combos[1]->SetValue("rubbish");
  ASSERT_TRUE(replaceAll->IsEnabled());
  // Setting a check box from code sends no event, so one is made by hand. SetInt carries the new
  // state, which is what a handler reads through IsChecked.
  const auto tick = [&](bool on) {
    replaceInUse->SetValue(on);
    wxCommandEvent event(wxEVT_CHECKBOX, replaceInUse->GetId());
    event.SetEventObject(replaceInUse);
    event.SetInt(on);
    replaceInUse->ProcessWindowEvent(event);
  };
  tick(false);
  EXPECT_FALSE(combos[1]->IsEnabled());
  EXPECT_EQ(combos[1]->GetValue(), "");
  EXPECT_FALSE(replaceAll->IsEnabled()) << "nothing to put in place";
  tick(true);
  EXPECT_EQ(combos[1]->GetValue(), "rubbish");
  ASSERT_TRUE(replaceAll->IsEnabled());
  // A button event sent this way reaches the handler even if the button is disabled, which is why
  // its enabled state is asserted before clicking.
  const auto click = [&] {
    wxCommandEvent event(wxEVT_BUTTON, replaceAll->GetId());
    event.SetEventObject(replaceAll);
    replaceAll->ProcessWindowEvent(event);
  };
  // Clears earlier messages so that the counts below start from zero.
  prompt.messages.clear();
  prompt.answers = {PromptAnswer::Cancel};
  click();
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0].text, "You will not be able to Undo these changes.\n\nAre you sure you want to continue?");
  EXPECT_FALSE(doc.IsModified());
  prompt.answers = {PromptAnswer::Ok};
  click();
  // The list was not cleared between the two clicks: the cancelled question, the question answered
  // OK and the closing report make 3, with the report at index 2.
  ASSERT_EQ(prompt.messages.size(), 3u);
  EXPECT_EQ(prompt.messages[2].text, "Replaced " + std::to_string(before) + " occurances");
  EXPECT_TRUE(doc.IsModified());
  const fs::path saved = folvo::test::scratchDir("frame-replace-all") / "replaced.pdf";
  ASSERT_EQ(fpDocSave(saved.string().c_str(), doc.GetFPDoc(), 0, 0, 0), 0);
  // The old word gone and the new one there as often as the old one was: together these rule out
  // both missed hits and deleted ones.
  EXPECT_EQ(count(saved, "rubbish"), before);
  EXPECT_EQ(count(saved, "nonsense"), 0);
}

// The bars' own updates leave them enabled, so that their buttons take
// clicks, and the mode buttons of both show the view's mode alone.
TEST_F(MainFrameWindow, ToolBarsTakeClicksAndShowTheModeAlone) {
  Open(folvo::test::fixture("app/two-pages.pdf"));
  CToolBar* main = frame->GetMainToolBar();
  CToolBar* drawing = frame->GetDrawingToolBar();
  // Lists the commands of the pressed buttons, the main bar's first and then the drawing bar's,
  // each in bar order. The idle pass comes first because the bars bring their buttons up to date
  // then.
  const auto pressed = [&] {
    wxTheApp->ProcessIdle();
    std::vector<int> out;
    for (CToolBar* bar : {main, drawing}) {
      for (std::size_t i = 0; i < bar->GetToolsCount(); ++i) {
        const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(i));
        // Tools carry window ids, which are turned back into command numbers so the lists below
        // can be written in commands.
        if (tool->CanBeToggled() && tool->IsToggled()) out.push_back(commandForWindowId(tool->GetId()));
      }
    }
    return out;
  };
  EXPECT_EQ(pressed(), (std::vector<int>{1172, 1070, 1078})) << "fit width, the Hand and the pictures shown";
  EXPECT_TRUE(main->IsEnabled());
  EXPECT_TRUE(drawing->IsEnabled());
  EXPECT_TRUE(main->GetToolEnabled(windowIdForCommand(cmd::kOpen)));
  // A click on the Rectangle as the bar reports it.
  wxCommandEvent click(wxEVT_TOOL, windowIdForCommand(1229));
  click.SetEventObject(drawing);
  click.SetInt(1);
  drawing->ProcessWindowEvent(click);
  EXPECT_EQ(frame->GetView()->GetMouseMode(), 14);
  // The Hand, 1070, has gone from the main bar, and the Rectangle stands last because the drawing
  // bar is read second.
  EXPECT_EQ(pressed(), (std::vector<int>{1172, 1078, 1229}));
  ASSERT_TRUE(frame->RunCommand(cmd::kToolSelection));
  ASSERT_TRUE(frame->RunCommand(cmd::kFitInWindow));
  EXPECT_EQ(pressed(), (std::vector<int>{1171, 1079, 1078}));
  // Toggle Pictures: grey boxes in the pictures' place, the button released.
  SollexAppState app;
  // The state is a local, so the pointer must be taken back before the test ends. The checks in
  // between are EXPECTs, which do not return early and skip that.
  setAppState(&app);
  EXPECT_TRUE(frame->RunCommand(cmd::kTogglePictures));
  EXPECT_EQ(pressed(), (std::vector<int>{1171, 1079}));
  EXPECT_EQ(app.GetShowImages(), 0);
  EXPECT_TRUE(frame->RunCommand(cmd::kTogglePictures));
  EXPECT_EQ(app.GetShowImages(), 1);
  setAppState(nullptr);
}

// The zoom box shows the view's zoom as it is (a fitted zoom in whole
// percent, not the preset below it) and applies a zoom typed and entered;
// what it cannot read leaves the zoom and is replaced by it.
TEST_F(MainFrameWindow, ZoomBoxShowsTheZoomAndTakesATypedOne) {
  Open(folvo::test::fixture("app/two-pages.pdf"));
  wxComboBox* box = dynamic_cast<wxComboBox*>(frame->GetNavigationBar()->FindWindow(1236));
  ASSERT_NE(box, nullptr);
  // The box gets its text in idle time, so an idle pass has to run before it is read.
  const auto shows = [&] {
    wxTheApp->ProcessIdle();
    return box->GetValue().utf8_string();
  };
  ASSERT_TRUE(frame->RunCommand(cmd::kFitWidth));
  const float fitted = frame->GetView()->GetZoom();
  // Had the fitted zoom been a preset, showing the nearest preset would look right too and the
  // next check would prove nothing.
  ASSERT_EQ(zoomPresetOf(fitted), -1) << "a fitted zoom that is no preset";
  EXPECT_EQ(shows(), zoomBoxText(fitted));
  const auto enter = [&](const char* typed) {
    box->SetValue(typed);
    // Setting the text does not count as entering it; the Enter key is reported by this separate
    // event.
    wxCommandEvent event(wxEVT_TEXT_ENTER, box->GetId());
    event.SetEventObject(box);
    box->ProcessWindowEvent(event);
  };
  enter("300");
  EXPECT_FLOAT_EQ(frame->GetView()->GetZoom(), 3.0f);
  // A typed zoom ends the fitting, so the view no longer follows the window's width.
  EXPECT_EQ(frame->GetView()->GetFitMode(), kFitExplicit);
  EXPECT_EQ(shows(), "300 %");
  enter("137 %");
  EXPECT_NEAR(frame->GetView()->GetZoom(), 1.37f, 1e-5);
  EXPECT_EQ(shows(), "137 %");
  enter("lots");
  EXPECT_NEAR(frame->GetView()->GetZoom(), 1.37f, 1e-5);
  EXPECT_EQ(shows(), "137 %");
}

// The arrow keys turn the page when the view's tool does not take them
// (Home and End go to the ends); the Hand shows a hand; the Article and
// Image Box tools have their buttons; after Close the zoom box shows 100 %.
TEST_F(MainFrameWindow, ArrowKeysHandCursorBoxButtonsAndZoomAfterClose) {
  Open(folvo::test::fixture("app/two-pages.pdf"));
  CSollexVantaView* view = frame->GetView();
  // Sends the key to the view as a key press would and returns the page it then shows, counted
  // from 0.
  const auto press = [&](int code) {
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = code;
    key.SetEventObject(view);
    view->ProcessWindowEvent(key);
    return view->GetPageNumber();
  };
  ASSERT_EQ(view->GetPageNumber(), 0);
  EXPECT_EQ(press(WXK_RIGHT), 1);
  EXPECT_EQ(press(WXK_RIGHT), 1) << "the last page";
  EXPECT_EQ(press(WXK_LEFT), 0);
  EXPECT_EQ(press(WXK_END), 1);
  EXPECT_EQ(press(WXK_HOME), 0);
  EXPECT_TRUE(view->GetCursor().IsOk()) << "the Hand's cursor";
  CToolBar* bar = frame->GetMainToolBar();
  EXPECT_NE(bar->FindById(windowIdForCommand(cmd::kToolArticle)), nullptr);
  EXPECT_NE(bar->FindById(windowIdForCommand(cmd::kToolImageBox)), nullptr);
  auto* box = dynamic_cast<wxComboBox*>(frame->GetNavigationBar()->FindWindow(cmd::kZoomBox));
  ASSERT_NE(box, nullptr);
  // Moves the zoom away from 100 % first; otherwise the box showing 100 % after the close would
  // prove nothing.
  ASSERT_TRUE(frame->RunCommand(cmd::kZoomIn));
  wxTheApp->ProcessIdle();
  EXPECT_NE(box->GetValue().utf8_string(), "100 %");
  // What Close does once the document went (FrameCommands::OnCloseDocument).
  doc.OnCloseDocument();
  // The frame lets go of the document only after it has closed. TearDown closes it once more, so
  // OnCloseDocument has to bear a second call.
  frame->ShowDocument(nullptr);
  wxTheApp->ProcessIdle();
  EXPECT_EQ(box->GetValue().utf8_string(), "100 %");
}

// Every menu item, tool-bar button, navigation-bar button and key of the
// frame, and every item of the page view's context menus, reaches a command
// row with an enabling rule and a handler.
TEST_F(MainFrameWindow, EveryItemButtonAndKeyHasAHandlerAndARule) {
  Open(folvo::test::fixture("app/two-pages.pdf"));
  // Fills the Font menu, so that the font items are there for the walk below.
  frame->GetView()->LoadFontMenu(doc.GetFPDoc());
  std::vector<std::string> missing;
  std::set<int> reached;
  // Notes each command reached and collects the failures instead of stopping at the first, so that
  // one run lists everything that lacks a row, a rule or a handler.
  const auto check = [&](int command, const std::string& where) {
    const CommandRow* row = findCommandRow(command);
    reached.insert(command);
    if (!row || !row->rule || !frame->GetCommands().HasHandler(command))
      missing.push_back(where + " (" + std::to_string(command) + ")");
  };
  // The lambda calls itself for submenus, so it needs a named std::function type; with auto it
  // could not refer to itself.
  std::function<void(wxMenu*, const std::string&)> walk = [&](wxMenu* menu, const std::string& path) {
    for (wxMenuItem* item : menu->GetMenuItems()) {
      const std::string label = path + "/" + item->GetItemLabelText().utf8_string();
      // An entry that opens a submenu runs no command itself, so only the items inside it are
      // checked.
      if (item->IsSubMenu()) walk(item->GetSubMenu(), label);
      else if (!item->IsSeparator()) check(commandForWindowId(item->GetId()), label);
    }
  };
  wxMenuBar* bar = frame->GetMenuBar();
  for (std::size_t m = 0; m < bar->GetMenuCount(); ++m) walk(bar->GetMenu(m), bar->GetMenuLabelText(m).utf8_string());
  // The set counts different commands, and this lower bound keeps an almost empty walk from
  // passing unnoticed.
  EXPECT_GT(reached.size(), 150u) << "the menus, the Font items among them";
  for (CToolBar* tools : {static_cast<CToolBar*>(frame->GetMainToolBar()), frame->GetDrawingToolBar()}) {
    for (std::size_t i = 0; i < tools->GetToolsCount(); ++i) {
      const wxToolBarToolBase* tool = tools->GetToolByPos(static_cast<int>(i));
      if (!tool->IsSeparator()) check(commandForWindowId(tool->GetId()), tools->GetName().utf8_string() + " button");
    }
  }
  for (wxWindow* child : frame->GetNavigationBar()->GetChildren()) {
    // Children that are neither buttons nor combo boxes are passed over, as they are not expected
    // to run a command.
    if (dynamic_cast<wxAnyButton*>(child) || dynamic_cast<wxComboBox*>(child))
      check(child->GetId(), "navigation bar " + child->GetName().utf8_string());
  }
  for (const CommandRow& row : commandRows()) {
    for (const char* keys : {row.keys, row.pageKeys, row.textKeys}) {
      forEachChord(keys, [&](const std::string& chord) {
        for (int table : {kAccelTemplate, kAccelNormal, kAccelTextEdit, kAccelTool}) {
          // A chord is tried in all four tables, and 0 means that table does not have it. A chord
          // found in none of them is not reported.
          if (const int command = accelCommand(table, chord)) check(command, "key " + chord);
        }
      });
    }
    // Unlike the keys above, the result is not tested for 0 first, so a view key that leads to no
    // command is reported as missing.
    forEachChord(row.viewKeys, [&](const std::string& chord) { check(viewKeyCommand(chord), "view key " + chord); });
  }
  for (int item = 1; item <= 26; ++item) {
    // Item numbers without a command give 0 and are skipped.
    if (const int command = contextMenuCommand(item)) check(command, "context menu item " + std::to_string(item));
  }
  std::string list;
  for (const std::string& each : missing) list += "\n  " + each;
  EXPECT_TRUE(missing.empty()) << "without a handler or a rule:" << list;
}

}  // namespace

// A main of its own, because the toolkit must be running before a test makes a window. No main
// loop is ever entered, which is why the tests run pending events and idle work themselves.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // The application object must be in place before wxEntryStart, which would otherwise look for
  // one to create. wxEntryCleanup deletes it.
  wxApp::SetInstance(new wxApp);
  // Starting fails when there is no display to connect to, for example, and the program then ends
  // with 1 before running a test.
  if (!wxEntryStart(argc, argv)) return 1;
  setUpToolkitData("");
  // The result is kept so that the toolkit can be shut down before it becomes the exit code.
  const int result = RUN_ALL_TESTS();
  wxEntryCleanup();
  return result;
}
