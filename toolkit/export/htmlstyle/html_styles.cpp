// Simple HTML, HTML 3.2, HTML 4 and HTML 4 with a style sheet.
#include "export/htmlstyle/html_styles.h"

#include <string>

#include "core/base/error_status.h"
#include "export/htmlstyle/html_pieces.h"
#include "export/htmlstyle/html_style_parts.h"
#include "export/job/export_job.h"
#include "export/job/page_file_names.h"
#include "export/outmap/export_output_map.h"
#include "export/outmap/output_map.h"
#include "export/textstyle/text_styles.h"

namespace {

// Used for the simple link texts except the internal link, which takes kLinkModeAll.
constexpr int kLinkMode = 3;
constexpr int kLinkModeAll = 9;
constexpr int kCssGapMode = 2;

// Simple HTML links to the picture file instead of showing it. The caption is added only when
// captions are wanted and the job's type and layout do not use layout tables.
std::string simplePictureSection(const ExportJob* job) {
  const bool plain = !wantsCaptions(job) || usesLayoutTables(job->type, job->layout);
  return "<a href=\"" + pictureSourceMacro(job) + "\">" +
         (plain ? "Image [PIC_NUM]</a><br>\r\n" : "Image [PIC_NUM]:[CAPTION]</a><br>\r\n");
}

// Builds the texts around each page. With layout on and a separator without custom text, the head
// is the opening PRE and the tail is the closing PRE followed by an HR, so the separator always
// stands outside the preformatted grid.
int setSimplePageTexts(ExportJob* job) {
  std::string head = job->layout ? "<PRE>" : "";
  std::string tail = job->layout ? "</PRE>" : "";
  if (job->separatorOn) {
    // Null and empty separator text both fall back to the HR.
    const bool custom = job->separatorText && *job->separatorText;
    tail += custom ? resolvedSeparatorText(job->separatorText) + "\n" : "<HR>\n";
  }
  if (int rc = setJobText(&job->pageHead, head)) return rc;
  return setJobText(&job->pageTail, tail);
}

int setSimpleDocument(ExportJob* job, TRVStyle* style) {
  std::string head = "<HTML><HEAD>\r\n" + charsetMetaTag(job);
  // Each page's grid closes its own <PRE>: the document's end closes none.
  std::string tail;
  // Besides filling head and tail, this call stores the article texts on the job when there are
  // articles. A fill that later frees the job's strings has to set them again.
  if (int rc = appendHtmlMeta(job, &head, &tail)) return rc;
  head += "</HEAD>\r\n";
  // Simple HTML keeps the background colour but leaves out the image.
  appendBodyTag(job, &head, false);
  tail += "</HTML>\r\n";
  return trvStyleSetSection(style, kSectionDocument, head.c_str(), tail.c_str());
}

// Every opening that switches sections off is paired with a closing that switches them on again;
// changing one without the other would leave the state wrong for the text that follows. Without
// layout a table becomes a paragraph, with a tab after each cell and a line break after each row.
int setSimpleTables(ExportJob* job, TRVStyle* style) {
  if (job->layout) return trvStyleSetSection(style, kSectionTable, "[SECTION off]", "[SECTION on]");
  if (int rc = trvStyleSetSection(style, kSectionTable, "<P>", "</P>\r\n\r\n")) return rc;
  if (int rc = trvStyleSetSection(style, kSectionRow, "", "<BR>\r\n")) return rc;
  return trvStyleSetSection(style, kSectionCell, "[SECTION off]", "[SECTION on]\t");
}

// Pictures on gives a link, pictures off with captions gives just the caption line, and with
// neither the section is not set at all.
int setSimplePictures(ExportJob* job, TRVStyle* style) {
  if (job->picturesOn) return trvStyleSetSection(style, kSectionPic, simplePictureSection(job).c_str(), "");
  if (wantsCaptions(job)) return trvStyleSetSection(style, kSectionPic, "Image:[CAPTION]<br>\r\n", "");
  return 0;
}

// In the grid, heading tags would break the fixed character rows, so layout uses a single band
// without tags. Otherwise bands 1 to 3 become headings, band 4 is the unmarked normal text and
// band 5 is small.
int setSimpleBands(ExportJob* job, TRVStyle* style) {
  if (job->layout) return setFontBands(style, 1, {{1, "", "", 0}});
  return setFontBands(style, 4,
                      {{1, "<H1>", "</H1>", 0}, {2, "<H2>", "</H2>", 0}, {3, "<H3>", "</H3>", 0}, {4, "", "", 0},
                       {5, "<small>", "</small>", 0}});
}

int setSimpleLinks(const ExportJob* job, TRVStyle* style) {
  // A link needs a file name only when pages are split into files and there are no articles. With
  // filePerPage set and no articles it names the target page's file; with filePerPage set and two
  // articles it is just the anchor.
  const bool samePage = !job->filePerPage || job->articleCount > 0;
  const std::string internal = internalLinkOpening(job, !samePage);
  return setLinkTexts(style, {{1, "<LI>", "</LI>\r\n", kLinkMode},
                              {0, "<UL>", "</UL>\r\n", kLinkMode},
                              {5, "<a href=\"file:[URL]\">", "</a>", kLinkMode},
                              {4, "<a href=\"[URL]\">", "</a>", kLinkMode},
                              {3, "<a name=\"[HYPERDEST]\">", "</a>", kLinkMode},
                              {2, internal.c_str(), "</a>", kLinkModeAll}});
}

// Has to run after freeExportStrings in fillHtml32, because appendHtmlMeta stores the article
// texts on the job here and a later free would lose them. Unlike the simple document it also
// passes the background image on.
int setHtml32Document(ExportJob* job, TRVStyle* style) {
  std::string head = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\"><HTML><HEAD>";
  std::string tail = "\r\n";
  if (int rc = appendHtmlMeta(job, &head, &tail)) return rc;
  head += charsetMetaTag(job) + "</HEAD>\r\n";
  tail += "</HTML>\r\n";
  appendBodyTag(job, &head, true);
  return trvStyleSetSection(style, kSectionDocument, head.c_str(), tail.c_str());
}

int setHtml32PageTexts(ExportJob* job) {
  // A file per page has nothing to separate, so the separator option counts only when pages share
  // a file. Custom separator text is not used from HTML 3.2 on.
  const bool none = job->filePerPage || !job->separatorOn;
  if (int rc = setJobText(&job->pageHead, none ? "" : "\r\n")) return rc;
  return setJobText(&job->pageTail, none ? "" : "<HR>\r\n");
}

int setHtml32Text(const ExportJob* job, TRVStyle* style) {
  if (int rc = trvStyleSetSection(style, kSectionHeadline, "", "")) return rc;
  // With layout on, the direction attribute is left out even for a right-to-left job.
  const bool rtl = job->rightToLeft && !job->layout;
  if (int rc = trvStyleSetSection(style, kSectionPara, rtl ? "\r\n<P dir=rtl>" : "\r\n<P>", "</P>\r\n")) return rc;
  return trvStyleSetLineBreak(style, " <BR>");
}

int setHtml32Tables(TRVStyle* style) {
  if (int rc = trvStyleSetSection(style, kSectionTable, "\r\n<CENTER><TABLE BORDER=\"[ISTABBORDER \"1\" \"0\"]\">",
                                  "</TABLE></CENTER>\r\n"))
    return rc;
  if (int rc = trvStyleSetSection(style, kSectionRow, "\t<TR>\r\n", "\t</TR>\r\n")) return rc;
  // Sections are switched off inside a cell, so the closing text must switch them on again before
  // the next cell or paragraph.
  return trvStyleSetSection(style, kSectionCell,
                            "<TD COLSPAN=\"[COLSPAN]\" ROWSPAN=\"[ROWSPAN]\" VALIGN=\"TOP\">[ISEMPTYCELL \" \"][SECTION "
                            "off]\r\n",
                            "\r\n[SECTION on]</TD>\r\n\r\n");
}

// Adds the colour markup in slot 7 at priority 1 and moves the tagged slots of the simple style up
// by one, for example bold from 3 to 4 and superscript from 5 to 6, so their order among
// themselves is unchanged.
int setHtml32Markup(TRVStyle* style) {
  if (int rc = setMarkups(style, {{7, "<FONT COLOR=\"#[COLOR]\">", "</FONT>", 1},
                                  {5, "<sup>", "</sup>", 6},
                                  {6, "<sub>", "</sub>", 5},
                                  {0, "<B>", "</B>", 4},
                                  {1, "<I>", "</I>", 3},
                                  {2, "<CODE>", "</CODE>", 2},
                                  {3, "", "", 2},
                                  {4, "", "", 2}}))
    return rc;
  // Set whatever the layout option says, so a layout job with articles gets the headings in place
  // of the single bare band from setSimpleBands.
  return setFontBands(style, 4,
                      {{1, "<H1>", "</H1>", 0}, {2, "<H2>", "</H2>", 0}, {3, "<H3>", "</H3>", 0}, {4, "", "", 0},
                       {5, "<SMALL>", "</SMALL>", 0}});
}

// HTML 3.2 with two changes: one band whose FONT tag carries face and size replaces the heading
// bands, and the paragraph tag also aligns right-to-left text to the right.
int fillHtml4(ExportJob* job, TRVStyle* style) {
  if (int rc = fillHtml32(job, style)) return rc;
  if (int rc = setFontBands(style, 1,
                            {{1, "<FONT FACE=\"[FONTNAME],[FONTFAMILY],[HTMLFONTFAMILY]\" SIZE=\"[FONTSIZE html]\">",
                              "</FONT>", 0}}))
    return rc;
  return trvStyleSetSection(style, kSectionPara, job->rightToLeft ? "<p dir=rtl align=right>" : "<p>", "</p>\r\n\r\n");
}

// The row of a font style in the style sheet; `size` is the FONTSIZE macro.
std::string genSetRow(const char* size) {
  // The percent sign after the size is added here, so the macro passed in must yield the bare
  // number. The selector has to match the SPAN ID that fillHtml4Css writes with GENSETINDEX.
  return crlf(std::string("#textStyle[IINDEX] {\n[IGISMONOSPC \"\tfont-family: monospace;\n\"\t\"\tfont-family: "
                          "'[FONTNAME]', [FONTFAMILY], [HTMLFONTFAMILY];\n\"]\tfont-size: ") +
              size +
              "%;\n[IGISBOLD \"\tfont-weight:bold;\n\"][IGISITALIC \"\tfont-style:italic;\n\"][IGISSUPSCR "
              "\"\tvertical-align:super;\n\"][IGISSUBSCR \"\tvertical-align:sub;\n\"][IGISBASECOL \"*\" "
              "\"\tcolor:#[COLOR];\n\"]}\n");
}

// Leaves the HEAD element open, since setCssDocument still has to add the sheet link or the inline
// rules before closing it.
std::string cssHead(const ExportJob* job) {
  std::string head = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 //EN\"><HTML><HEAD>";
  head += crlf(job->articleCount > 0 ? "\n<TITLE>[THREAD]</TITLE>" : "\n<TITLE>[TITLE]</TITLE>");
  head += crlf(
      "<META NAME=\"description\" CONTENT=\"[SUBJECT]\">\n<META NAME=\"keywords\" CONTENT=\"[KEYWORDS]\">\n<META "
      "NAME=\"author\" CONTENT=\"[AUTHOR]\">\n<META NAME=\"generator\" CONTENT=\"Tarvel: Sollex\">\n");
  return head + charsetMetaTag(job);
}

// Shared by the inline and the linked sheet so that both give the same base rules apart from the
// DIV margin. The rtl text is either empty or a complete declaration with its own line end, as it
// is spliced in the middle of the P rule.
std::string cssSheetBody(const std::string& rtl, const char* divMargin) {
  return crlf("BODY {font-size: [FONTBASESIZE 1.5]px;\n\t\tpadding-left: 0pt;}\nDIV {font-size: [FONTBASESIZE "
              "1.5]px;\n\t\tpadding: 0px 0px 0px 0px;\n\t\tmargin: " +
              std::string(divMargin) + ";}\nP {font-size: [FONTBASESIZE 1.5]px;\n\t" + rtl + "\tmargin: 8px;}\n");
}

// Decides where the rules live. With several files they go into the linked sheet and the head
// holds only the paragraph rows; with a single file everything is inline. setCssSheet tests the
// same filePerPage option and must stay in step, or rules would be missing or doubled.
int setCssDocument(ExportJob* job, TRVStyle* style, const std::string& rtl) {
  std::string head = cssHead(job);
  std::string tail;
  if (job->filePerPage) {
    tail += "</BODY>\r\n";
    head += std::string("<LINK REL=STYLESHEET HREF=\"") + kStyleSheetName + "\">\r\n";
    // Article files skip the paragraph rows because setCssParagraph gives their paragraphs no ID
    // to match.
    if (job->articleCount == 0) head += "<STYLE>\r\n[INFOTABLE ParaDef]\r\n</STYLE>\r\n";
  } else {
    head += crlf("<STYLE TYPE=\"text/css\">\n") + cssSheetBody(rtl, "0.1") +
            "SPAN {font-size: inherit;}\r\n[INFOTABLE GenSetDef]\r\n</STYLE>\r\n";
    tail += "</BODY>\r\n";
    // Sets the heading again after fillHtml4Css has freed the one stored by the HTML 3.2 fill; a
    // file per article gets none.
    if (job->articleCount > 0)
      if (int rc = setJobText(&job->articleHead,
                              "<a name=\"article_[THREAD_ID]\">\r\n<h3>Article [THREAD_ID]: [THREAD]</h3></a>\r\n"))
        return rc;
  }
  head += "</HEAD>\r\n";
  appendBodyTag(job, &head, true);
  tail += "</HTML>\r\n";
  return trvStyleSetSection(style, kSectionDocument, head.c_str(), tail.c_str());
}

int setCssSheet(const ExportJob* job, TRVStyle* style, const std::string& rtl) {
  // The single file already carries its rules in the head, so the template is empty and the path
  // is the word NONE.
  if (!job->filePerPage) {
    if (int rc = trvStyleSetCssTemplate(style, "")) return rc;
    return trvStyleSetCssPath(style, "NONE");
  }
  const std::string sheet = crlf("\n") + cssSheetBody(rtl, "0.1 0.1 0.1 0.1") +
                            crlf("SPAN {font-size: inherit;}\n[INFOTABLE GenSetDef]\n");
  if (int rc = trvStyleSetCssTemplate(style, sheet.c_str())) return rc;
  if (int rc = trvStyleSetCssPath(style, kStyleSheetName)) return rc;
  // The selector repeats the ID from setCssParagraph: paragraph 7 of page 3 is pStyle3X7. The X
  // keeps page 1, paragraph 12 apart from page 11, paragraph 2, which would both read 112 without
  // it.
  return trvStyleSetCssKey(style, "ParaDef", "#pStyle[PAGENUM]X[IINDEX] {text-indent: [MARGINSIZE first 1.5]px; }");
}

// Articles are tested first: their paragraphs show the indent with non-breaking spaces, whether or
// not there are several files. Only page files without articles get an ID, whose rule supplies the
// indent.
int setCssParagraph(const ExportJob* job, TRVStyle* style) {
  const std::string dir = job->rightToLeft ? " dir=rtl" : "";
  std::string open;
  if (job->articleCount > 0) open = "<P" + dir + ">[INDENT &nbsp;&nbsp;]";
  else if (job->filePerPage) open = "<P ID=\"pStyle[PAGENUM]X[PARAINDEX]\"" + dir + ">";
  else open = "<P " + dir + ">";
  return trvStyleSetSection(style, kSectionPara, open.c_str(), "</P>\r\n\r\n");
}

// Third layer over the simple and HTML 3.2 fills. The job's strings are freed after those have
// run, so their page and article texts do not survive, and the document and page texts are then
// set for this form.
int fillHtml4Css(ExportJob* job, TRVStyle* style) {
  if (int rc = fillHtml32(job, style)) return rc;
  freeExportStrings(job);
  trvStyleSetGapMode(style, kCssGapMode);
  const std::string rtl = job->rightToLeft ? "text-align:right;\n" : "";
  if (int rc = setCssDocument(job, style, rtl)) return rc;
  const bool noRule = job->filePerPage || !job->separatorOn;
  if (int rc = setJobText(&job->pageHead, "")) return rc;
  if (int rc = setJobText(&job->pageTail, noRule ? "<BR>\r\n" : "<BR><HR><BR>\r\n")) return rc;
  if (int rc = trvStyleSetSection(style, kSectionTable, "\r\n<TABLE ALIGN=\"CENTER\" BORDER=\"[ISTABBORDER \"1\" \"0\"]\">",
                                  "</TABLE>\r\n\r\n"))
    return rc;
  if (int rc = trvStyleSetSection(style, kSectionCell,
                                  "\t\t<TD COLSPAN=[COLSPAN] ROWSPAN=[ROWSPAN] VALIGN=TOP>[ISEMPTYCELL \"&nbsp;\"]\r\n",
                                  "\r\n\t\t</TD>\r\n"))
    return rc;
  // Bold, italic and code lose their tags because the span's style sheet row expresses them;
  // superscript and subscript keep theirs.
  if (int rc = setMarkups(style, {{8, "<SPAN ID=\"textStyle[GENSETINDEX]\">", "</SPAN>", 10},
                                  {0, "", "", 2},
                                  {1, "", "", 2},
                                  {2, "", "", 2},
                                  {3, "", "", 2},
                                  {4, "", "", 2},
                                  {5, "<sup>", "</sup>", 2},
                                  {6, "<sub>", "</sub>", 2}}))
    return rc;
  if (int rc = trvStyleSetSection(style, kSectionHeadline, "", "")) return rc;
  if (int rc = trvStyleSetSection(style, kSectionGalley, "", "")) return rc;
  if (int rc = setCssSheet(job, style, rtl)) return rc;
  if (int rc = setCssParagraph(job, style)) return rc;
  // The key must equal the name in the GenSetDef INFOTABLE macro, which stands in the head for a
  // single file and in the linked sheet for several.
  return trvStyleSetCssKey(style, "GenSetDef", genSetRow("[FONTSIZE %]").c_str());
}

}  // namespace

// The common base of the HTML fills except the positioned one. Since those fills also run this
// code, anything meant for simple HTML alone has to test the job's type, as the form field
// sections do. A change here reaches each derived style that does not set the same text again.
int fillSimpleHtml(ExportJob* job, TRVStyle* style) {
  if (int rc = trvStyleSetLineBreak(style, job->layout ? " <BR>" : " \r\n")) return rc;
  if (int rc = setSimpleDocument(job, style)) return rc;
  if (int rc = trvStyleSetSection(style, kSectionPara, job->rightToLeft ? "<P align=right dir=rtl>" : "<P>",
                                  "</P>\r\n\r\n"))
    return rc;
  if (int rc = setSimplePageTexts(job)) return rc;
  if (int rc = trvStyleSetSection(style, kSectionHeadline, "", "<BR>\r\n")) return rc;
  if (int rc = setSimpleTables(job, style)) return rc;
  trvStyleSetCellSpanOptions(style, 1, 1);
  if (int rc = setSimplePictures(job, style)) return rc;
  if (int rc = setMarkups(style, {{5, "<sup>", "</sup>", 5},
                                  {6, "<sub>", "</sub>", 4},
                                  {0, "<B>", "</B>", 3},
                                  {1, "<I>", "</I>", 2},
                                  {2, "<CODE>", "</CODE>", 1},
                                  {3, "", "", 2},
                                  {4, "", "", 2},
                                  {7, "", "", 2}}))
    return rc;
  if (int rc = setSimpleBands(job, style)) return rc;
  trvStyleSetLineSizeFlag(style, 1);
  if (int rc = setSimpleLinks(job, style)) return rc;
  // Simple HTML is text with line breaks: a form field's value stands in it
  // as in plain text (the grid ends its lines itself).
  if (job->type == kExportSimpleHtml)
    if (int rc = setFieldValueSections(style, job->layout ? "" : "<BR>\r\n")) return rc;
  // The closing text undoes the two switches in reverse order, so text after the caption is
  // formatted as before.
  return trvStyleSetSection(style, kSectionCaption, "[MARKUP off][SECTION off]", "[SECTION on][MARKUP on]<br>");
}

// Lays the HTML 3.2 texts over the simple ones. The free in between removes page and article texts
// of the simple form; the document step then stores the article texts afresh, so these steps
// cannot be swapped.
int fillHtml32(ExportJob* job, TRVStyle* style) {
  if (int rc = fillSimpleHtml(job, style)) return rc;
  freeExportStrings(job);
  if (int rc = setHtml32Document(job, style)) return rc;
  if (int rc = setHtml32PageTexts(job)) return rc;
  if (int rc = setHtml32Text(job, style)) return rc;
  if (int rc = setHtml32Tables(style)) return rc;
  // With pictures off the simple section stays, so a wanted caption is still written.
  if (job->picturesOn)
    if (int rc = setHtml32PictureSection(job, style)) return rc;
  return setHtml32Markup(style);
}

int setHtml32PictureSection(const ExportJob* job, TRVStyle* style) {
  const std::string source = pictureSourceMacro(job);
  const std::string image = imageTagOpening(job) + "SRC=\"" + source +
                            "\" WIDTH=\"[WIDTH]\" HEIGHT=\"[HEIGHT]\" BORDER=0 ALT=\"" + source +
                            " [PIX_WIDTH]x[PIX_HEIGHT] (pixels)\">";
  const std::string open =
      wantsCaptions(job)
          ? crlf("\n<CENTER><TABLE border=0>\n<CAPTION ALIGN=bottom>[CAPTION]</CAPTION>\n<TR><TD>\n") + image +
                "\r\n</TD></TR></TABLE></CENTER>\r\n"
          : crlf("\n<P><CENTER>") + image + "</CENTER></P>\r\n";
  return trvStyleSetSection(style, kSectionPic, open.c_str(), "");
}

// The style is owned by StylePtr until the fill succeeds, so a failed fill frees it, and on
// success it passes to the caller. Texts a failed fill has already stored on the job remain there
// until the job's strings are next freed, which the next build does first.
TRVStyle* buildHtmlStyle(ExportJob* job, int (*fill)(ExportJob*, TRVStyle*)) {
  StylePtr style(trvStyleCreate());
  if (!style) return nullptr;
  freeExportStrings(job);
  if (fill(job, style.get()) != 0) return nullptr;
  return style.release();
}

// Stops at the first failing row; the rows before it are already set, which does no harm as
// buildHtmlStyle discards the style on error.
int setMarkups(TRVStyle* style, std::initializer_list<MarkupText> markups) {
  for (const MarkupText& m : markups)
    if (int rc = trvStyleSetMarkup(style, m.slot, m.open, m.close, m.priority)) return rc;
  return 0;
}

int setLinkTexts(TRVStyle* style, std::initializer_list<LinkTextRow> links) {
  for (const LinkTextRow& l : links)
    if (int rc = trvStyleSetLinkText(style, l.kind, l.open, l.close, l.mode)) return rc;
  return 0;
}

int setFontBands(TRVStyle* style, int normal, std::initializer_list<MarkupText> bands) {
  // The count comes from the list, so slots should run from 1 to its length, and normal is one of
  // those slot numbers, not an offset: 4 of 5 for the heading bands.
  if (int rc = trvStyleSetFontBands(style, static_cast<int>(bands.size()), normal)) return rc;
  for (const MarkupText& band : bands)
    if (int rc = trvStyleSetFontBand(style, band.slot, band.open, band.close, band.priority)) return rc;
  return 0;
}

TRVStyle* createSimpleHtmlStyle(ExportJob* job) { return buildHtmlStyle(job, fillSimpleHtml); }

// The layout table is used only without articles. A layout job with articles takes the flowing
// HTML 3.2 form, so fillHtml32 and the steps below it must still cope with layout being on.
TRVStyle* createHtml32Style(ExportJob* job) {
  if (job->layout && job->articleCount == 0) return createHtmlTableLayoutStyle(job);
  return buildHtmlStyle(job, fillHtml32);
}

TRVStyle* createHtml4Style(ExportJob* job) {
  if (job->layout && job->articleCount == 0) return createHtmlTableLayoutStyle(job);
  return buildHtmlStyle(job, fillHtml4);
}

// Same test as for the other two versions, but layout leads to paragraphs placed by position
// instead of a table.
TRVStyle* createHtml4CssStyle(ExportJob* job) {
  if (job->layout && job->articleCount == 0) return createHtml4CssLayoutStyle(job);
  return buildHtmlStyle(job, fillHtml4Css);
}

// A negative encoding index also makes charsetMetaTag declare no charset, and the entities table
// is chosen to go with that.
OutputMap* createHtmlOutputMap(const ExportJob* job) {
  return createMarkupOutputMap(job->encodingIndex < 0 ? kExportMapHtmlEntities : kExportMapHtml);
}

// Makes a line feed come out as CR LF, in line with the line ends in the style texts. If that
// entry cannot be set the map is freed and null returned, so the caller never gets a half-prepared
// map.
OutputMap* createMarkupOutputMap(ExportMapTable table) {
  OutputMap* map = createExportOutputMap(table);
  if (map && trvOutputMapSetC(map, 10, "\r\n") != 0) {
    trvOutputMapFree(map);
    return nullptr;
  }
  return map;
}
