/*
 * Holds the constant table of the program's commands, a row for each command or run of numbers,
 * and answers questions about it: the row of a number, its prompt, its tool tip, the labels of the
 * Size menu and the single chords of a key field. The answers by number go through findCommandRow,
 * which scans from the top and takes the first row that fits, so the order of rows matters when
 * numbers overlap. Nothing here runs a command or changes a row, and pointers to rows stay good as
 * long as the program runs.
 */
#include "shell/commands/command_rows.h"

#include <string_view>

#include "shell/commands/command_ids.h"

namespace {

using namespace cmd;

// A heading is a path: the part before a "/" names the menu, the part after it the submenu, and
// "&" stands before the mnemonic letter. Rows take their heading from these constants instead of
// spelling it themselves, so that the text, with its "&", is the same in each row of a menu.
constexpr const char* kFile = "&File";
// The rows under this heading do not share one rule: Find, Find Again, Replace and Preferences
// each have their own, Check Spelling goes by rules::page, and the others by rules::edit. A new
// item needs its rule chosen, not copied from the row above.
constexpr const char* kEdit = "&Edit";
// Zooming, page turning and the history items share rules::navigation. The five items that show or
// hide something (bookmarks, tool bar, drawing bar, status bar, format bar) each have a rule of
// their own, so a sixth would need one too if its state is to be told apart.
constexpr const char* kView = "&View";
// The items that change the set, order, size or content of pages mostly go by rules::pageCommand.
// Extract Pages, the two image items and Create Bookmarks go by rules::edit instead, although they
// stand in the same menu.
constexpr const char* kDocument = "&Document";
// A single row stands under this heading and covers the numbers kFontFirst to kFontLast. It has no
// label and no prompt, so code that goes through the rows must expect null there.
constexpr const char* kFont = "&Text/&Font";
// The items are 17 fixed sizes and Other. Their numbers run on from kSizeFirst in steps of one,
// but the sizes do not: kSizeFirst + 6 is 12, kSizeFirst + 7 is 14 and kSizeFirst + 11 is 24, so a
// size can't be reckoned from its number.
constexpr const char* kSize = "&Text/&Size";
// This one is for paragraphs of text; kObjectAlign is the heading for objects on the page. The
// labels Left, Centre and Right occur under both, which is why the row names differ: AlignLeft
// here, AlignObjectsLeft there.
constexpr const char* kAlign = "&Text/&Align";
// Spelled exactly like the first part of the three headings above, since the plain items and the
// submenus belong to the same menu. The rows of the submenus come before the plain items in the
// table.
constexpr const char* kText = "&Text";
// The items that choose a colour go by rules::colours, No Fill and No Line by rules::page, and the
// rest of this menu by rules::edit.
constexpr const char* kObject = "&Object";
// The rows of this submenu stand in the middle of the Object rows, between Remove From Clip and
// Save Selection. The first of them, AlignTop, carries separatorBefore, so a row put in front of
// it has to take that mark over.
constexpr const char* kObjectAlign = "&Object/Ali&gn";
// The mnemonic is the "l" because the bar already uses "T" for Text and "O" for Object.
constexpr const char* kTools = "Too&ls";
// Apart from Quick Start Guide, which has a rule of its own, the items here go by rules::always
// and so need no document.
constexpr const char* kHelp = "&Help";

// The initializers must name their fields in the order the row type declares them, and a field
// left out keeps its default. Chords stand in four fields. One with two jobs stands in textKeys
// for the edited text and in pageKeys or viewKeys for the page, not in keys: Ctrl+R turns pages or
// aligns a paragraph on the right, Ctrl+Home goes to the first page or to the start of the story.
// Bare letters such as "H" occur in pageKeys alone, since in edited text they are typing. Before
// adding a chord, look for it in all four fields.
constexpr CommandRow kRows[] = {
    // File
    {.id = 57600, .name = "New", .menu = kFile, .label = "&New", .prompt = "Make a new document from a blank page",
     .rule = rules::always},
    {.id = kOpen, .name = "Open", .menu = kFile, .label = "&Open...", .keys = "Ctrl+O", .prompt = "Open a PDF file",
     .tip = "Open (Ctrl+O)", .art = "open", .rule = rules::always},
    {.id = kOpenInNewWindow, .name = "OpenInNewWindow", .menu = kFile, .label = "Open in New &Window...",
     .keys = "Ctrl+Shift+O", .prompt = "Open a PDF file in another window", .rule = rules::always},
    {.id = kCloseDocument, .name = "Close", .menu = kFile, .label = "&Close", .keys = "Ctrl+F4",
     .prompt = "Close the document", .rule = rules::document},
    {.id = kSave, .name = "Save", .menu = kFile, .label = "&Save", .separatorBefore = true, .keys = "Ctrl+S",
     .prompt = "Save the active document", .tip = "Save (Ctrl+S)", .art = "save", .rule = rules::save},
    {.id = kSaveAs, .name = "SaveAs", .menu = kFile, .label = "Save &As...", .keys = "Ctrl+Shift+S",
     .prompt = "Save the document under another name", .rule = rules::document},
    {.id = kRevert, .name = "Revert", .menu = kFile, .label = "Re&vert to Saved...",
     .prompt = "Go back to the document as it was last saved", .rule = rules::revert},
    {.id = kExportAs, .name = "ExportAs", .menu = kFile, .label = "&Export As...", .separatorBefore = true,
     .keys = "Ctrl+E", .prompt = "Export the document's content to another format", .tip = "Export Pages (Ctrl+E)",
     .art = "export", .rule = rules::extraction},
    {.id = kExportArticles, .name = "ExportArticles", .menu = kFile, .label = "Export A&rticles...",
     .prompt = "Export the document's article threads, each in the order of its boxes", .rule = rules::articles},
    {.id = kExportImageBox, .name = "ExportImageBox", .menu = kFile, .label = "Export &Image Box...",
     .prompt = "Export the image box of this page as a picture", .rule = rules::pageExtraction},
    {.id = kExportTableBox, .name = "ExportTableBox", .menu = kFile, .label = "Export Ta&ble Box...",
     .prompt = "Export the table of this page's table box", .rule = rules::pageExtraction},
    {.id = kProperties, .name = "Properties", .menu = kFile, .label = "Proper&ties...", .separatorBefore = true,
     .keys = "Ctrl+D", .prompt = "Show and change the document's properties", .rule = rules::document},
    {.id = kSecurity, .name = "Security", .menu = kFile, .label = "&Security...",
     .prompt = "Set the document's passwords and permissions", .rule = rules::security},
    {.id = kChangeLog, .name = "ChangeLog", .menu = kFile, .label = "&Change Log...",
     .prompt = "Show who changed which pages", .rule = rules::document},
    {.id = kPrint, .name = "Print", .menu = kFile, .label = "&Print", .separatorBefore = true, .keys = "Ctrl+P",
     .prompt = "Print a PDF file", .tip = "Print (Ctrl+P)", .art = "print", .rule = rules::document},
    // The recent-file list: the window layer puts its entries before Exit.
    {.id = kRecentFirst, .name = "RecentFile", .prompt = "Open this document", .rule = rules::always,
     .last = kRecentLast},
    {.id = 57665, .name = "Exit", .menu = kFile, .label = "E&xit", .separatorBefore = true, .prompt = "Quit Folvo",
     .rule = rules::always},
    // Edit
    {.id = kUndo, .name = "Undo", .menu = kEdit, .label = "&Undo", .keys = "Ctrl+Z", .prompt = "Undo the last change",
     .rule = rules::edit},
    {.id = kRedo, .name = "Redo", .menu = kEdit, .label = "Red&o", .keys = "Ctrl+Shift+Z", .pageKeys = "Ctrl+Y",
     .prompt = "Redo the last change undone", .rule = rules::edit},
    {.id = kCut, .name = "Cut", .menu = kEdit, .label = "Cu&t", .separatorBefore = true, .keys = "Ctrl+X",
     .prompt = "Move the selection to the clipboard", .rule = rules::edit},
    {.id = kCopy, .name = "Copy", .menu = kEdit, .label = "&Copy", .keys = "Ctrl+C",
     .prompt = "Copy the selection to the clipboard", .rule = rules::edit},
    {.id = kPaste, .name = "Paste", .menu = kEdit, .label = "&Paste", .keys = "Ctrl+V",
     .prompt = "Put the clipboard's objects on the page", .rule = rules::edit},
    {.id = kDeleteSelection, .name = "DeleteSelection", .menu = kEdit, .label = "&Delete Selection",
     .prompt = "Delete the selected objects", .rule = rules::edit},
    {.id = kSelectAll, .name = "SelectAll", .menu = kEdit, .label = "Select &All", .separatorBefore = true,
     .keys = "Ctrl+A", .prompt = "Select every object on the page", .rule = rules::edit},
    {.id = kSelectNone, .name = "SelectNone", .menu = kEdit, .label = "Select &None", .keys = "Ctrl+Shift+A",
     .prompt = "Select nothing",
     .rule = rules::edit},
    {.id = kFind, .name = "Find", .menu = kEdit, .label = "&Find...", .separatorBefore = true, .keys = "Ctrl+F",
     .prompt = "Find text in the document", .rule = rules::find},
    {.id = kFindAgain, .name = "FindAgain", .menu = kEdit, .label = "Find &Again", .keys = "F3",
     .prompt = "Find the text again", .rule = rules::findAgain},
    {.id = kReplace, .name = "Replace", .menu = kEdit, .label = "&Replace...", .keys = "Ctrl+H",
     .prompt = "Find text and replace it", .rule = rules::replace},
    {.id = kSpelling, .name = "CheckSpelling", .menu = kEdit, .label = "Check &Spelling...", .separatorBefore = true,
     .keys = "F7", .prompt = "Check the spelling of the document's text", .rule = rules::page},
    {.id = kPreferences, .name = "Preferences", .menu = kEdit, .label = "Pr&eferences...", .separatorBefore = true,
     .keys = "Ctrl+K", .prompt = "Change Folvo's preferences", .rule = rules::preferences},
    // View
    {.id = kZoomIn, .name = "ZoomIn", .menu = kView, .label = "Zoom &In", .keys = "Ctrl++ Ctrl+=",
     .prompt = "Show the page larger", .rule = rules::navigation},
    {.id = kZoomOut, .name = "ZoomOut", .menu = kView, .label = "Zoom &Out", .keys = "Ctrl+-",
     .prompt = "Show the page smaller", .rule = rules::navigation},
    {.id = kActualSize, .name = "ActualSize", .menu = kView, .label = "&Actual Size", .separatorBefore = true,
     .keys = "Ctrl+1", .prompt = "Zoom to the document's actual size", .tip = "Fit Actual (Ctrl+1)",
     .art = "actual-size", .rule = rules::navigation},
    {.id = kFitInWindow, .name = "FitInWindow", .menu = kView, .label = "&Fit in Window", .keys = "Ctrl+0",
     .prompt = "Zoom to fit the document in the window", .tip = "Fit in Window (Ctrl+0)", .art = "fit-window",
     .rule = rules::navigation},
    {.id = kFitWidth, .name = "FitWidth", .menu = kView, .label = "Fit &Width", .keys = "Ctrl+2",
     .prompt = "Zoom to fit the document's width", .tip = "Fit Width (Ctrl+2)", .art = "fit-width",
     .rule = rules::navigation},
    {.id = kGoToPage, .name = "GoToPage", .menu = kView, .label = "&Go To Page...", .separatorBefore = true,
     .keys = "Ctrl+N", .prompt = "Go to a page by its number", .rule = rules::navigation},
    {.id = kFirstPage, .name = "FirstPage", .menu = kView, .label = "Fi&rst Page", .viewKeys = "Home Ctrl+Home",
     .prompt = "Go to the first page", .rule = rules::navigation},
    {.id = kPreviousPage, .name = "PreviousPage", .menu = kView, .label = "Pre&vious Page",
     .viewKeys = "Left Ctrl+PgUp", .prompt = "Go to the previous page", .rule = rules::navigation},
    {.id = kNextPage, .name = "NextPage", .menu = kView, .label = "&Next Page", .viewKeys = "Right Ctrl+PgDn",
     .prompt = "Go to the next page", .rule = rules::navigation},
    {.id = kLastPage, .name = "LastPage", .menu = kView, .label = "&Last Page", .viewKeys = "End Ctrl+End",
     .prompt = "Go to the last page", .rule = rules::navigation},
    {.id = kHistoryBack, .name = "GoBack", .menu = kView, .label = "Go &Back", .separatorBefore = true,
     .keys = "Alt+Left", .pageKeys = "Ctrl+Left", .prompt = "Go back to the view shown before",
     .rule = rules::navigation},
    {.id = kHistoryForward, .name = "GoForward", .menu = kView, .label = "Go For&ward", .keys = "Alt+Right",
     .pageKeys = "Ctrl+Right", .prompt = "Go forward to the view shown after", .rule = rules::navigation},
    {.id = kShowBookmarks, .name = "ShowBookmarks", .menu = kView, .label = "Show &Bookmarks",
     .separatorBefore = true, .keys = "F9", .prompt = "Show or hide the bookmarks", .rule = rules::bookmarks},
    {.id = kToggleToolBar, .name = "ToggleToolBar", .menu = kView, .label = "Hide &Toolbar", .keys = "F10",
     .prompt = "Show or hide the tool bar", .rule = rules::toolBar},
    {.id = kDrawingBar, .name = "ToggleDrawingBar", .menu = kView, .label = "Show &Drawing Toolbar",
     .prompt = "Show or hide the drawing tool bar", .rule = rules::drawingBar},
    {.id = kToggleStatusBar, .name = "ToggleStatusBar", .menu = kView, .label = "Hide &Status Bar", .keys = "F11",
     .prompt = "Show or hide the status bar", .rule = rules::statusBar},
    {.id = kFormatBar, .name = "ToggleFormatBar", .menu = kView, .label = "Show For&mat Bar",
     .prompt = "Show or hide the format bar", .rule = rules::formatBar},
    // The page view's keys and the navigation bar's zoom box.
    {.id = kPageUp, .name = "PageUp", .viewKeys = "PgUp", .rule = rules::navigation},
    {.id = kPageDown, .name = "PageDown", .viewKeys = "PgDn", .rule = rules::navigation},
    {.id = kLineUp, .name = "LineUp", .viewKeys = "Up", .rule = rules::navigation},
    {.id = kLineDown, .name = "LineDown", .viewKeys = "Down", .rule = rules::navigation},
    {.id = kZoomBox, .name = "ZoomBox", .rule = rules::navigation},
    // Document
    {.id = kInsertDocument, .name = "InsertDocument", .menu = kDocument, .label = "&Insert Document...",
     .prompt = "Insert the pages of another PDF document", .rule = rules::pageCommand},
    {.id = kNewPage, .name = "NewPage", .menu = kDocument, .label = "&New Page...", .keys = "Ctrl+Shift+N",
     .prompt = "Insert a blank page",
     .rule = rules::pageCommand},
    {.id = kPlacePdf, .name = "PlacePdf", .menu = kDocument, .label = "&Place PDF....",
     .prompt = "Place a page of another PDF document on this page", .rule = rules::pageCommand},
    {.id = kDeletePages, .name = "DeletePages", .menu = kDocument, .label = "&Delete Pages...",
     .separatorBefore = true, .prompt = "Delete pages", .rule = rules::pageCommand},
    {.id = kRotatePages, .name = "RotatePages", .menu = kDocument, .label = "&Rotate Pages...", .pageKeys = "Ctrl+R",
     .prompt = "Turn pages", .rule = rules::pageCommand},
    {.id = kResizePages, .name = "ResizePages", .menu = kDocument, .label = "Resi&ze Pages...",
     .pageKeys = "Ctrl+Shift+R", .prompt = "Change the size of pages", .rule = rules::pageCommand},
    {.id = kReorderPages, .name = "ReorderPages", .menu = kDocument, .label = "Re-&order Pages...",
     .prompt = "Move pages to another place in the document", .rule = rules::pageCommand},
    {.id = kExtractPages, .name = "ExtractPages", .menu = kDocument, .label = "&Extract Pages...",
     .prompt = "Save pages as a new document", .rule = rules::edit},
    {.id = kRemoveCrop, .name = "RemoveCrop", .menu = kDocument, .label = "Re&move Crop...", .separatorBefore = true,
     .prompt = "Remove the crop of pages", .rule = rules::pageCommand},
    {.id = kInsertImage, .name = "InsertImage", .menu = kDocument, .label = "Insert &Image...",
     .separatorBefore = true, .keys = "Ctrl+Shift+D", .prompt = "Put a picture from a file on the page", .rule = rules::edit},
    {.id = kReplaceImage, .name = "ReplaceImage", .menu = kDocument, .label = "Re&place Image...",
     .prompt = "Replace the selected picture by one from a file", .rule = rules::edit},
    {.id = kCreateBookmarks, .name = "CreateBookmarks", .menu = kDocument, .label = "Create &Bookmarks",
     .prompt = "Make bookmarks from the document's headings", .rule = rules::edit},
    // Text: the Font items are the view's (the fonts of the document shown).
    {.id = kFontFirst, .name = "Font", .menu = kFont, .rule = rules::text, .last = kFontLast},
    {.id = kSizeFirst, .name = "Size4", .menu = kSize, .label = "4", .rule = rules::text},
    {.id = kSizeFirst + 1, .name = "Size6", .menu = kSize, .label = "6", .rule = rules::text},
    {.id = kSizeFirst + 2, .name = "Size8", .menu = kSize, .label = "8", .rule = rules::text},
    {.id = kSizeFirst + 3, .name = "Size9", .menu = kSize, .label = "9", .rule = rules::text},
    {.id = kSizeFirst + 4, .name = "Size10", .menu = kSize, .label = "10", .rule = rules::text},
    {.id = kSizeFirst + 5, .name = "Size11", .menu = kSize, .label = "11", .rule = rules::text},
    {.id = kSizeFirst + 6, .name = "Size12", .menu = kSize, .label = "12", .rule = rules::text},
    {.id = kSizeFirst + 7, .name = "Size14", .menu = kSize, .label = "14", .rule = rules::text},
    {.id = kSizeFirst + 8, .name = "Size16", .menu = kSize, .label = "16", .rule = rules::text},
    {.id = kSizeFirst + 9, .name = "Size18", .menu = kSize, .label = "18", .rule = rules::text},
    {.id = kSizeFirst + 10, .name = "Size20", .menu = kSize, .label = "20", .rule = rules::text},
    {.id = kSizeFirst + 11, .name = "Size24", .menu = kSize, .label = "24", .rule = rules::text},
    {.id = kSizeFirst + 12, .name = "Size28", .menu = kSize, .label = "28", .rule = rules::text},
    {.id = kSizeFirst + 13, .name = "Size36", .menu = kSize, .label = "36", .rule = rules::text},
    {.id = kSizeFirst + 14, .name = "Size48", .menu = kSize, .label = "48", .rule = rules::text},
    {.id = kSizeFirst + 15, .name = "Size60", .menu = kSize, .label = "60", .rule = rules::text},
    {.id = kSizeFirst + 16, .name = "Size72", .menu = kSize, .label = "72", .rule = rules::text},
    {.id = kSizeOther, .name = "SizeOther", .menu = kSize, .label = "&Other...",
     .prompt = "Choose another size for the selected text", .rule = rules::text},
    {.id = kAlignLeft, .name = "AlignLeft", .menu = kAlign, .label = "&Left", .textKeys = "Ctrl+L",
     .prompt = "Align the paragraph on the left", .rule = rules::text},
    {.id = kAlignCentre, .name = "AlignCentre", .menu = kAlign, .label = "&Centre", .prompt = "Centre the paragraph",
     .rule = rules::text},
    {.id = kAlignRight, .name = "AlignRight", .menu = kAlign, .label = "&Right", .textKeys = "Ctrl+R",
     .prompt = "Align the paragraph on the right", .rule = rules::text},
    {.id = kAlignJustify, .name = "Justify", .menu = kAlign, .label = "&Justify", .textKeys = "Ctrl+J",
     .prompt = "Justify the paragraph", .rule = rules::text},
    {.id = kSuperscript, .name = "Superscript", .menu = kText, .label = "S&uperscript", .textKeys = "F5",
     .prompt = "Raise the selected text", .rule = rules::text},
    {.id = kSubscript, .name = "Subscript", .menu = kText, .label = "Su&bscript", .textKeys = "F6",
     .prompt = "Lower the selected text", .rule = rules::text},
    {.id = kUnderlineOptions, .name = "UnderlineOptions", .menu = kText, .label = "&Underline Options...",
     .separatorBefore = true, .textKeys = "Ctrl+Alt+U", .prompt = "Underline the selected text",
     .rule = rules::text},
    {.id = kStrikethroughOptions, .name = "StrikethroughOptions", .menu = kText,
     .label = "&Strikethrough Options...", .textKeys = "Ctrl+Alt+S", .prompt = "Strike through the selected text",
     .rule = rules::text},
    {.id = kFixLineWidth, .name = "FixLineWidth", .menu = kText, .label = "Fi&x Line Width", .separatorBefore = true,
     .textKeys = "Ctrl+Y", .prompt = "Keep the lines of the text block at their width", .rule = rules::text},
    {.id = kUnfixLineWidth, .name = "UnfixLineWidth", .menu = kText, .label = "Unfix Line &Width",
     .textKeys = "Ctrl+W", .prompt = "Let the lines of the text block take their text's width",
     .rule = rules::text},
    {.id = kLetterSpacing, .name = "LetterSpacing", .menu = kText, .label = "Le&tter Spacing...",
     .separatorBefore = true, .prompt = "Change the spacing of letters and words", .rule = rules::text},
    {.id = kLineSpacing, .name = "LineSpacing", .menu = kText, .label = "&Line Spacing...",
     .prompt = "Change the spacing of lines", .rule = rules::text},
    {.id = kParagraphSpacing, .name = "ParagraphSpacing", .menu = kText, .label = "&Paragraph Spacing...",
     .prompt = "Change the space after paragraphs", .rule = rules::text},
    // Text: keys of the edited text alone.
    {.id = kAlignCentreKey, .name = "CentreKey", .textKeys = "Ctrl+M", .rule = rules::text},
    {.id = kUnderline, .name = "Underline", .textKeys = "Ctrl+U", .rule = rules::text},
    {.id = kFitText, .name = "FitText", .textKeys = "F8", .rule = rules::text},
    {.id = kWordLeft, .name = "WordLeft", .textKeys = "Ctrl+Left", .rule = rules::text},
    {.id = kWordRight, .name = "WordRight", .textKeys = "Ctrl+Right", .rule = rules::text},
    {.id = kStoryStart, .name = "StoryStart", .textKeys = "Ctrl+Home", .rule = rules::text},
    {.id = kStoryEnd, .name = "StoryEnd", .textKeys = "Ctrl+End", .rule = rules::text},
    {.id = kSelectWordLeft, .name = "SelectWordLeft", .textKeys = "Ctrl+Shift+Left", .rule = rules::text},
    {.id = kSelectWordRight, .name = "SelectWordRight", .textKeys = "Ctrl+Shift+Right", .rule = rules::text},
    {.id = kSelectStoryStart, .name = "SelectStoryStart", .textKeys = "Ctrl+Shift+Home", .rule = rules::text},
    {.id = kSelectStoryEnd, .name = "SelectStoryEnd", .textKeys = "Ctrl+Shift+End", .rule = rules::text},
    // Object
    {.id = kObjectAttributes, .name = "ObjectAttributes", .menu = kObject, .label = "Object &Attributes...",
     .pageKeys = "Ctrl+I", .prompt = "Change the colours and line width of the selection", .tip = "Object Attributes",
     .rule = rules::colours},
    {.id = kFillColour, .name = "FillColour", .menu = kObject, .label = "&Fill/Text Colour", .separatorBefore = true,
     .pageKeys = "Ctrl+3", .prompt = "Change the fill or text colour of the selection", .rule = rules::colours},
    {.id = kNoFill, .name = "NoFill", .menu = kObject, .label = "&No Fill", .pageKeys = "Ctrl+4",
     .prompt = "Remove the fill of the selection", .rule = rules::page},
    {.id = kLineColour, .name = "LineColour", .menu = kObject, .label = "&Line Colour",
     .prompt = "Change the line colour of the selection", .rule = rules::colours},
    {.id = kNoLine, .name = "NoLine", .menu = kObject, .label = "No L&ine", .pageKeys = "Ctrl+6",
     .prompt = "Remove the line of the selection", .rule = rules::page},
    {.id = kLineColourKey, .name = "LineColourKey", .pageKeys = "Ctrl+5", .rule = rules::colours},
    {.id = kHideSelection, .name = "HideSelection", .menu = kObject, .label = "&Hide Selection",
     .separatorBefore = true, .pageKeys = "F12", .prompt = "Hide the selected objects", .rule = rules::edit},
    {.id = kShowAll, .name = "ShowAll", .menu = kObject, .label = "Sho&w All", .pageKeys = "Shift+F12",
     .prompt = "Show every hidden object", .rule = rules::edit},
    {.id = kGroupSelection, .name = "GroupSelection", .menu = kObject, .label = "&Group Selection",
     .separatorBefore = true, .pageKeys = "Ctrl+G", .prompt = "Group the selected objects", .rule = rules::edit},
    {.id = kUngroupSelection, .name = "UngroupSelection", .menu = kObject, .label = "Ungroup S&election",
     .pageKeys = "Ctrl+Shift+G", .prompt = "Take the selected group apart", .rule = rules::edit},
    {.id = kBringToFront, .name = "BringToFront", .menu = kObject, .label = "Bring To &Front", .pageKeys = "Ctrl+M",
     .prompt = "Bring the selection in front of the other objects", .rule = rules::edit},
    {.id = kSendToBack, .name = "SendToBack", .menu = kObject, .label = "Send To Bac&k", .pageKeys = "Ctrl+Shift+M",
     .prompt = "Send the selection behind the other objects", .rule = rules::edit},
    {.id = kLockSelection, .name = "LockSelection", .menu = kObject, .label = "&Lock Selection",
     .separatorBefore = true, .pageKeys = "Ctrl+L", .prompt = "Lock the selected objects", .rule = rules::edit},
    {.id = kUnlockAll, .name = "UnlockAll", .menu = kObject, .label = "&Unlock All", .pageKeys = "Ctrl+Shift+L",
     .prompt = "Unlock every locked object", .rule = rules::edit},
    {.id = kConvertToClip, .name = "ConvertToClip", .menu = kObject, .label = "&Convert To Clip",
     .separatorBefore = true, .pageKeys = "Ctrl+7", .prompt = "Make the selected path a clipping path",
     .rule = rules::edit},
    {.id = kConvertFromClip, .name = "ConvertFromClip", .menu = kObject, .label = "Convert &From Clip",
     .pageKeys = "Ctrl+8", .prompt = "Make the clipping path an ordinary path", .rule = rules::edit},
    {.id = kAddToClip, .name = "AddToClip", .menu = kObject, .label = "&Add to Clip",
     .prompt = "Add the selected objects to the clip", .rule = rules::edit},
    {.id = kRemoveFromClip, .name = "RemoveFromClip", .menu = kObject, .label = "&Remove From Clip",
     .prompt = "Take the selected objects out of their clip", .rule = rules::edit},
    {.id = kAlignTop, .name = "AlignTop", .menu = kObjectAlign, .label = "&Top", .separatorBefore = true,
     .prompt = "Align the selected objects at their top", .rule = rules::edit},
    {.id = kAlignMiddle, .name = "AlignMiddle", .menu = kObjectAlign, .label = "&Middle",
     .prompt = "Align the selected objects at their middle", .rule = rules::edit},
    {.id = kAlignBottom, .name = "AlignBottom", .menu = kObjectAlign, .label = "&Bottom",
     .prompt = "Align the selected objects at their bottom", .rule = rules::edit},
    {.id = kAlignObjectsLeft, .name = "AlignObjectsLeft", .menu = kObjectAlign, .label = "&Left",
     .prompt = "Align the selected objects at their left", .rule = rules::edit},
    {.id = kAlignObjectsCentre, .name = "AlignObjectsCentre", .menu = kObjectAlign, .label = "&Centre",
     .prompt = "Align the selected objects at their centre", .rule = rules::edit},
    {.id = kAlignObjectsRight, .name = "AlignObjectsRight", .menu = kObjectAlign, .label = "&Right",
     .prompt = "Align the selected objects at their right", .rule = rules::edit},
    {.id = kSaveSelection, .name = "SaveSelection", .menu = kObject, .label = "Save Selection as P&DF...",
     .separatorBefore = true, .prompt = "Save the selected objects as a new document", .rule = rules::edit},
    // A second Undo, kept for the page view's command numbers.
    {.id = kUndoSecond, .name = "UndoAgain", .rule = rules::edit},
    // Tools
    {.id = kToolHand, .name = "HandTool", .menu = kTools, .label = "&Hand Tool", .pageKeys = "H",
     .prompt = "Click and drag to move around the page", .tip = "Hand tool (H)", .art = "hand", .rule = rules::tool},
    {.id = kToolZoom, .name = "ZoomTool", .menu = kTools, .label = "&Zoom Tool", .pageKeys = "Z",
     .prompt = "Click and drag to zoom an area", .tip = "Zoom tool (Z)  Press Ctrl to zoom out", .art = "zoom",
     .rule = rules::tool},
    {.id = kToolCrop, .name = "CropTool", .menu = kTools, .label = "&Crop Tool", .pageKeys = "C",
     .prompt = "Crop or trim the page to remove unwanted areas", .tip = "Crop Tool (C)", .art = "crop",
     .rule = rules::tool},
    {.id = kToolNote, .name = "NoteTool", .menu = kTools, .label = "&Sticky Note Tool", .pageKeys = "S",
     .prompt = "Creates sticky Notes on the document", .tip = "Sticky Note Tool (S)", .art = "note",
     .rule = rules::tool},
    {.id = kToolArticle, .name = "ArticleTool", .menu = kTools, .label = "&Article Tool", .pageKeys = "A",
     .prompt = "Create article threads to preserve text reading order", .tip = "Article Tool (A)",
     .art = "article", .rule = rules::tool},
    {.id = kToolTableBox, .name = "TableBoxTool", .menu = kTools, .label = "Table &Box Tool", .pageKeys = "B",
     .prompt = "Markup tabular data to preserve its layout", .tip = "Table Box Tool (B)", .art = "table-box",
     .rule = rules::tool},
    {.id = kToolLink, .name = "LinkTool", .menu = kTools, .label = "&Link Tool", .pageKeys = "L",
     .prompt = "Links to the current or different document or to a URL", .tip = "Link tool (L)", .art = "link",
     .rule = rules::tool},
    {.id = kToolImageBox, .name = "ImageBoxTool", .menu = kTools, .label = "&Image Box Tool", .pageKeys = "I",
     .prompt = "Markup areas to be rendered, such as charts", .tip = "Image Box Tool (I)", .art = "image-box",
     .rule = rules::tool},
    {.id = kToolSelection, .name = "SelectionTool", .menu = kTools, .label = "Selection &Tool", .pageKeys = "V",
     .prompt = "Select or move objects", .tip = "Selection Tool (V)", .art = "select", .rule = rules::tool},
    {.id = kToolRotate, .name = "RotateTool", .menu = kTools, .label = "&Rotate Tool", .pageKeys = "R",
     .prompt = "Rotate the selected objects", .art = "rotate", .rule = rules::tool},
    {.id = kToolText, .name = "TextTool", .menu = kTools, .label = "Te&xt Tool", .pageKeys = "T",
     .prompt = "Edit text; drag for a new text box", .art = "text", .rule = rules::tool},
    {.id = kToolConnect, .name = "ConnectTool", .menu = kTools, .label = "Co&nnect Text Blocks",
     .pageKeys = "Shift+T", .prompt = "Connect text blocks so that text flows from one to the next", .art = "connect",
     .rule = rules::tool},
    // The tool bar's picture switch: pictures drawn or grey boxes in their place.
    {.id = kTogglePictures, .name = "TogglePictures", .prompt = "Choose whether or not to view images as grey boxes",
     .tip = "Toggle Pictures", .art = "pictures", .rule = rules::page},
    {.id = kDrawFirst, .name = "Pencil", .menu = kTools, .label = "&Pencil", .separatorBefore = true,
     .prompt = "Draw freehand lines", .art = "pencil", .rule = rules::drawingTool},
    {.id = kDrawRectangle, .name = "Rectangle", .menu = kTools, .label = "R&ectangle",
     .prompt = "Draw rectangles; with Shift, squares", .art = "rectangle", .rule = rules::drawingTool},
    {.id = kDrawLines, .name = "Lines", .menu = kTools, .label = "Li&nes", .prompt = "Draw straight lines",
     .art = "lines", .rule = rules::drawingTool},
    {.id = kDrawCircles, .name = "Circles", .menu = kTools, .label = "Ci&rcles",
     .prompt = "Draw ellipses; with Shift, circles", .art = "circles", .rule = rules::drawingTool},
    {.id = kDrawPen, .name = "Pen", .menu = kTools, .label = "P&en", .prompt = "Draw connected lines; double-click to end",
     .art = "pen", .rule = rules::drawingTool},
    {.id = kSplitBlocks, .name = "SplitTextBlocks", .menu = kTools, .label = "&Split Text Blocks",
     .separatorBefore = true, .prompt = "Split the text blocks picked", .rule = rules::connect},
    {.id = kJoinBlocks, .name = "JoinTextBlocks", .menu = kTools, .label = "&Join Text Blocks",
     .prompt = "Join the text blocks picked", .rule = rules::connect},
    // Help
    {.id = kQuickStart, .name = "QuickStart", .menu = kHelp, .label = "&Quick Start Guide",
     .prompt = "Open the quick start guide", .rule = rules::quickStart},
    {.id = kUserManual, .name = "UserManual", .menu = kHelp, .label = "&User Manual", .prompt = "Open the user manual",
     .rule = rules::always},
    {.id = kFaq, .name = "Faq", .menu = kHelp, .label = "Frequently &Asked Questions...", .separatorBefore = true,
     .prompt = "Read the frequently asked questions on the web", .rule = rules::always},
    {.id = kSuggestions, .name = "Suggestions", .menu = kHelp, .label = "&Suggestions && Feedback...",
     .prompt = "Send your suggestions and feedback", .rule = rules::always},
    {.id = 57664, .name = "About", .menu = kHelp, .label = "&About Folvo...", .separatorBefore = true,
     .prompt = "Show Folvo's version", .rule = rules::always},
};

// A label without its mnemonic's "&" ("&&" stays one "&") and its dots.
std::string plainLabel(std::string_view label) {
  std::string plain;
  // The index is moved on inside the loop as well, so that the character after an "&" is copied
  // without being looked at as a mark itself.
  for (std::size_t i = 0; i < label.size(); ++i) {
    // Steps over the mark, and the next line copies what follows it: "Te&xt Tool" becomes "Text
    // Tool". In "Suggestions && Feedback" the first "&" is stepped over and the second copied,
    // which leaves one. An "&" at the very end has nothing after it; the bounds test keeps it as
    // an ordinary character and keeps the index inside the label.
    if (label[i] == '&' && i + 1 < label.size()) ++i;
    plain += label[i];
  }
  while (!plain.empty() && plain.back() == '.') plain.pop_back();
  // The loop above takes dots from the end only, however many there are: "&Place PDF...." with
  // four and "&Open..." with three both end without a dot, while a dot inside a label would stay.
  // The test for empty comes before back(), which must not be called on an empty string.
  return plain;
}

}  // namespace

// A view of the table itself, not a copy: its rows come in table order, and their addresses are
// the ones findCommandRow returns. The table has static storage, so the span may be kept.
std::span<const CommandRow> commandRows() { return kRows; }

// Finds a row by going through the table from the top, with no index and no sorting needed; rows
// can therefore be kept in the order of their menus. The result points into the constant table, is
// not to be freed, and is null for a number that no row covers, which callers have to test for.
const CommandRow* findCommandRow(int id) {
  for (const CommandRow& row : kRows) {
    // A row fits by its own number or, when it has a last number, by its range with both ends
    // included. Range rows are RecentFile and Font; in the others last stays 0, which switches the
    // second test off. The first fit wins, so a later row whose number lies between kFontFirst and
    // kFontLast would never be found: the Font row would answer for it. Numbers of new commands
    // must stay out of both ranges.
    if (row.id == id || (row.last != 0 && id > row.id && id <= row.last)) return &row;
  }
  // Reached for a number without a row, such as one given out elsewhere; it is an ordinary answer,
  // not an error.
  return nullptr;
}

// Gives an empty text both for an unknown number and for a row without a prompt, such as PageUp or
// the sizes, so a caller can show the result without a test but can't tell the two cases apart.
// Each number of a range gets the same prompt: every recent file has "Open this document".
std::string commandPrompt(int id) {
  const CommandRow* row = findCommandRow(id);
  // The row is tested before its prompt is read, and the prompt before a string is made of it,
  // because a std::string must not be built from null. As one branch is a std::string, the other
  // is converted to it, and the caller gets a text of its own.
  return row && row->prompt ? row->prompt : std::string();
}

// Picks a tip in three steps: none for a row with neither picture nor tip, the row's own tip if it
// has one, and otherwise its label without mark and dots. The pointer leads to a literal or to a
// string kept for the whole run, so the caller may keep it and must not free it.
const char* toolTipText(int id) {
  const CommandRow* row = findCommandRow(id);
  // A picture or a written tip is what entitles a row to a tip text. Save As has neither and gives
  // null although it has a label; Object Attributes has no picture but a tip, and gives that.
  if (!row || !(row->art || row->tip)) return nullptr;
  // A written tip goes before the label because it can say more: the hand tool answers "Hand tool
  // (H)", with its key. Toggle Pictures has no label at all and depends on this line. The drawing
  // tools and the rotate, text and connect tools have a picture but no tip, and go on to the label
  // below.
  if (row->tip) return row->tip;
  // Made once for the rows whose tip is their label's text.
  static const std::vector<std::string> plain = [] {
    // Runs once, on the first call that needs a label's text; C++ makes the start of a static
    // local happen once even when threads meet here. The function returns pointers into these
    // strings, so the vector must not be changed afterwards: a move of its strings could leave
    // earlier results pointing nowhere.
    std::vector<std::string> labels;
    // Each row adds one entry, an empty one when it has no label, because the entries are found by
    // the row's place in the table. Leaving out the rows without a label, such as PageUp, would
    // shift the later entries and give their commands the wrong tips.
    for (const CommandRow& each : kRows) labels.push_back(each.label ? plainLabel(each.label) : std::string());
    return labels;
  }();
  // The distance from the first row is the row's index, and plain has an entry at the same index:
  // the Rotate Tool row leads to "Rotate Tool", the Pencil row to "Pencil". This holds only
  // because findCommandRow returns a pointer into kRows and not to a copy.
  return plain[row - kRows].c_str();
}

// Goes by the numbers, not by the rows' places or their heading, so the labels come in the order
// of the numbers: "4", "6", "8" and so on up to "72", and last "&Other...". They are given as
// written, mark and dots included, unlike the texts made for tool tips.
std::vector<std::string> sizeMenuLabels() {
  std::vector<std::string> labels;
  // Each number from kSizeFirst to kSizeOther must have a row with a label, as neither is tested
  // here. Whoever adds a size must therefore keep the numbers without a gap, put kSizeOther after
  // the last size and give the new row its label.
  for (int id = kSizeFirst; id <= kSizeOther; ++id) labels.push_back(findCommandRow(id)->label);
  return labels;
}

// Cuts a key field at its blanks and hands on the chords from left to right, each in a call of its
// own before the function returns. The "+" is no separator, so "Ctrl++ Ctrl+=" gives "Ctrl++" and
// "Ctrl+=". The chord passed lives only during the call; a callback that wants to keep it has to
// copy it.
void forEachChord(const char* keys, const std::function<void(const std::string& chord)>& take) {
  // A row without keys has null in the field, and a string_view must not be made from null; the
  // empty text stands in for it, the loop does not start and take is not called.
  std::string_view rest = keys ? keys : "";
  while (!rest.empty()) {
    // For "Home Ctrl+Home" the first blank is at 4, which gives "Home" and leaves "Ctrl+Home". In
    // that rest no blank is found, and the result is npos.
    const std::size_t blank = rest.find(' ');
    // With npos as the length, substr takes all that is left, so the last chord needs no branch of
    // its own.
    const std::string_view chord = rest.substr(0, blank);
    // Two blanks in a row, or one at the start, give an empty piece here; it is passed over, so
    // that take gets a real chord each time.
    if (!chord.empty()) take(std::string(chord));
    // After the last chord the rest must become empty by hand: npos + 1 wraps round to 0, and
    // substr(0) would give the same rest again and never end the loop. A blank at the very end is
    // fine, as substr may start at the length and then gives an empty view.
    rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
  }
}
