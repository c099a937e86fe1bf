#pragma once
// The probe's sub-commands: each takes the arguments after its name and
// returns the process exit code.

struct ProbeCommand {
  const char* name;
  const char* usage;
  int (*run)(int argc, char** argv);
};

// The table of commands, ended by an entry with a null name.
const ProbeCommand* probeCommands();

// Prints the usage of every command to standard error; returns 2.
int probeUsage();

// Prints "fvprobe: <toolkit error text>: <message>" to standard error; returns 1.
int probeFail(const char* what);

// fvprobe info FILE [--password P]: version, page count, encryption.
int probeInfo(int argc, char** argv);
// fvprobe xref FILE [--password P]: number, generation and absolute file
// offset of each entry in use, without loading the objects.
int probeXref(int argc, char** argv);
// fvprobe objects FILE [--password P]: one line per object in use.
int probeObjects(int argc, char** argv);
// fvprobe stream FILE NUM [--password P]: the decoded data of a stream object.
int probeStream(int argc, char** argv);
// fvprobe fonts FILE [--password P]: the document's font list, one line per
// font dictionary: number, generation, name, type as pdffonts spells it, and
// whether its program is embedded, its name has a subset tag and it has a
// ToUnicode map.
int probeFonts(int argc, char** argv);
// fvprobe fontfiles FILE [--password P]: one line per embedded font program.
int probeFontFiles(int argc, char** argv);
// fvprobe sysfonts: the installed TrueType fonts, "<full name>\t<path>".
int probeSysFonts(int argc, char** argv);
// fvprobe glyphs FILE FONTNUM [--password P]: one line per glyph the font
// dictionary object FONTNUM can show, with its advance and outline box in
// units of 1/1000 em, from the toolkit's own outlines.
int probeGlyphs(int argc, char** argv);
// fvprobe subset FONTFILE OUT CHARS: the TrueType subset of the font file
// for the UTF-8 characters CHARS, checked with FreeType; prints the glyph
// count and each character's new glyph.
int probeSubset(int argc, char** argv);
// fvprobe t1 FILE FONTNUM OUT [--password P]: the CFF program of font
// dictionary FONTNUM written as a Type 1 font.
int probeType1(int argc, char** argv);
// fvprobe t42 FILE FONTNUM OUT [--password P]: the TrueType program of font
// dictionary FONTNUM written as a Type 42 font.
int probeType42(int argc, char** argv);
// fvprobe parse FILE [--password P]: one line per page with the nodes of its
// display list by kind and whether all of its content was read; a page whose
// parse fails prints its line and its error, and the exit code is then 1.
int probeParse(int argc, char** argv);
// fvprobe save IN OUT [--password P] [--rebuild-pages]: opens IN and saves it
// as OUT (which may be IN). --rebuild-pages saves every page as an edited
// one: each page whose content is read whole gets it written anew from its
// display list (the others keep theirs), each list dropped once written.
int probeSave(int argc, char** argv);
// fvprobe pages IN OUT [--password P] OPERATION...: applies the operations
// in order and saves the result as OUT (with `extract RANGE`, the last
// operation, OUT is the extracted document instead); prints "pages: N".
// Page numbers count from 1; AT and AFTER 0 mean the front.
int probePages(int argc, char** argv);
// fvprobe pageops IN OUT STEP...: the page view's page operations, then saved.
int probePageOps(int argc, char** argv);
// fvprobe render FILE [PAGE] OUT [options]: renders page PAGE (from 1; every
// page when omitted, OUT then naming each page's file with "%d", or one
// multi-page file for TIFF) at --dpi (72), one line per page written:
// "page N: WxH PATH complete=yes|no". A page with nodes the renderer cannot
// draw yet is written and its error printed; the exit code is then 1.
int probeRender(int argc, char** argv);
// fvprobe eps FILE OUT --page N [--area X0,Y0,X1,Y1] [--clip-paths]: the
// area (default: the crop box) as a DOS EPS file, or with --clip-paths the
// first image meeting it as a picture with its clipping paths; prints
// "page N: [x0 y0 x1 y1] OUT tiff=BYTES postscript=BYTES" (the bounding box
// written, in samples for a picture).
int probeEps(int argc, char** argv);
// fvprobe picture FILE OUT --page N [--zone X0,Y0,X1,Y1] [--format
// png|jpeg|tiff|bmp|eps] [--colour mono|dither|grey|rgb|cmyk]: the zone
// (all zeros or none: the crop box) as a picture at one pixel a point, as
// the page is seen; prints "page N: WxH OUT".
int probePicture(int argc, char** argv);
// fvprobe view FILE OUT.png [--page N] [--zoom Z] [--fit page|width]
// [--rotate 0|90|180|270] [--size WxH]: the page as the page view paints it
// in a window of that client size (margins, centring and workspace bands
// included), written as a PNG picture; one line with the page, the size,
// the zoom, the fit mode, the rotation and the page's rectangle.
int probeView(int argc, char** argv);
// fvprobe outline FILE [--password P]: the outline in reading order, one
// item a line: two spaces per level, the title, a tab and the page its
// destination leads to (from 1; empty when it leads to no page).
int probeOutline(int argc, char** argv);
// fvprobe objedit FILE OUT --page N STEP...: the page prepared as showing
// it does, then each step (a selection, an edit or undo=K) in order, each
// edit one undo step; prints "count=<items> bbox=[box] undo=<records>" of
// the selection and the undo stack, then saves OUT.
int probeObjEdit(int argc, char** argv);
// fvprobe select FILE --page N (--point X,Y | --rect X0,Y0,X1,Y1 | --all)
// [--group] [--ungroup]: the page prepared as showing it does, then a
// click, a rectangle or everything selected and grouped or ungrouped in the
// order given; one line of what the selection reports, then one line per
// selected item: "<plain|group|clip> <kind of its first node> [box]".
int probeSelect(int argc, char** argv);
// fvprobe edit-outline IN OUT [--password P] OPERATION...: applies the
// bookmark operations in order (items numbered from 1 in reading order as
// the outline stands before each one) and saves OUT; prints "bookmarks: N".
int probeEditOutline(int argc, char** argv);
// fvprobe links FILE [--password P]: one line per link and note, "page <n>:
// <kind> <rect> <target>": the link's action in lower case (uri, goto,
// gotor, launch, ...; link without one) or note, the /Rect, and what it
// leads to (the web address, the page from 1, the file; a note's icon name).
int probeLinks(int argc, char** argv);
// fvprobe annots FILE [--password P] [--rewrite OUT]: the annotation items
// as layout reads them, in page order, "page <n>: <kind> <rect> <text>": the
// link's action in lower case, note, or the box (image-box, table-box,
// crop-box, order-box); the rectangle in the page's upright space; a link's
// target, a note's contents or a box's pages. With --rewrite the items are
// written back unchanged and the document saved as OUT; prints "annots: N".
int probeAnnots(int argc, char** argv);
// fvprobe expand TEMPLATE [--map html|rtf|text|sylk] [--case upper|lower|title]:
// the template expanded by the export's macro language (the targets built so
// far), the results of the macros that ask for it through the format's
// output map, printed with a line end; on failure "error <code>: <message>"
// and exit code 1.
int probeExpand(int argc, char** argv);
// fvprobe analyse FILE [--page N] [--password P]: each page's galleys in
// reading order, "galley <n> [x0 y0 x1 y1] paras=<k> font=<name>
// size=<pt>" with each line of its paragraphs indented by two spaces, then
// "stats body=<size> levels=<size>,..." (the sizes of the heading levels).
int probeAnalyse(int argc, char** argv);
// fvprobe words FILE --page N [--password P]: the page's words, one a line,
// "<text>\t<x0> <y0> <x1> <y1>" in page space.
int probeWords(int argc, char** argv);
// fvprobe export FILE OUT [--type text|sylk] [--encoding NAME] [--pages A-B]
// [--password P]: an export job as the application's Export As runs it.
int probeExport(int argc, char** argv);
// fvprobe tiff2pdf IN OUT: the TIFF file IN converted into the PDF OUT, one
// page per TIFF page; on failure the conversion's last error and exit 1.
int probeTiff2Pdf(int argc, char** argv);
// fvprobe insert-image FILE OUT --page N IMAGE [--replace X,Y] [--area
// X0,Y0,X1,Y1]: the picture file IMAGE put onto page N (in place of the image
// at the point, or fitted into the area, by default the crop box), FILE
// saved as OUT; prints the new image's size in samples and its box.
int probeInsertImage(int argc, char** argv);

// fvprobe lines FILE --page N [--explode-save OUT] [--password P]: the
// page's text exploded into text-layout lines of single-glyph nodes, one
// line a line, "<galley> <line> [x0 y0 x1 y1] size=<pt> <text>"; with
// --explode-save the page so held is saved as OUT.
int probeLines(int argc, char** argv);

// fvprobe spell WORD... [--lang en_GB|en_US] [--folder DIR]: each word
// checked by the spell checker of the language (en_US) with the personal
// word list of the folder (the user's data folder): "<word> ok" or
// "<word> bad: suggestion, suggestion, ...".
int probeSpell(int argc, char** argv);

// fvprobe find FILE TEXT [--case] [--word] [--wildcards] [--pages A-B]
// [--from PAGE[,CHAR]] [--even|--odd] [--font NAME] [--size S] [--password P]:
// each hit (in the font, subset tag aside, and size to a tenth of a point
// when given), in search order,
// as "<page> <story>:<start>-<end> <context>": the page (from 1), the
// story's number on it (from 1), the characters' positions in the story
// (end excluded) and the story's text around the hit with the hit in
// brackets. --from searches from the top of PAGE to the end and round
// from the first page back to it; with CHAR, from that character of the
// page's first story round to it.
int probeFind(int argc, char** argv);
// fvprobe replace FILE OUT FIND REPLACE [--all] [--keep-case] [--case]
// [--word]: the first match of FIND (every match with --all) replaced by
// REPLACE, each story re-flowed; prints how many were replaced, saves OUT.
int probeReplace(int argc, char** argv);
// fvprobe hyphenate WORD... [--lang en-gb|en-us]: each word on a line of
// its own with a '-' at every place the language's patterns allow a break.
int probeHyphenate(int argc, char** argv);
// Makes the patterns of `language` ("en-gb" or "en-us") from the data
// folder the engine's hyphenation dictionary: 0 or the error code.
int probeHyphenationSetUp(const char* language);

// fvprobe reflow FILE OUT --page N [--width-scale F] [--password P]: the
// page's text as `lines` builds it, every paragraph justified again by its
// alignment in its galley (the galley's width scaled by F), saved as OUT;
// prints the lines as `lines` does.
int probeReflow(int argc, char** argv);

// fvprobe format FILE OUT --page N --select STORY:START-END [--password P]
// STEP...: the characters START to END (excluded) of story STORY of page N
// (stories and positions as `find` counts them) formatted by each step in
// turn, each an undo group with the story re-flowed (undo=K takes K groups
// back), saved as OUT; prints the selection's format before and after.
int probeFormat(int argc, char** argv);
// fvprobe edit FILE OUT --page N [--timings] [--password P] STEP...: text editing
// started on page N, then each step in order: caret=STORY:INDEX (the
// INDEX-th character of story STORY, paragraph ends counted, from 0),
// caret-at=X,Y (page space), type=TEXT (UTF-8, one keystroke and one undo
// group per character; \n a paragraph end, \r a forced break), delete=K
// and backspace=K (K characters after or before the caret), undo=K (K undo
// steps). Prints "story S para P: TEXT" for every paragraph of every story
// and "undo depth: N", and saves the document as OUT; with --timings last
// "keystrokes=<n> median-ms=<ms> worst-ms=<ms> save-ms=<ms>".
int probeEdit(int argc, char** argv);
// fvprobe batch LIST: runs each line of LIST (OUT, a command and its
// arguments, separated by tabs) with its standard output in the file OUT,
// and prints "<exit code>\t<OUT>" for each.
int probeBatch(int argc, char** argv);
