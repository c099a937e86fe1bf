// The layout forms of the HTML styles: each page one table of galleys and
// pictures (HTML 3.2 and 4), or each paragraph and picture of a page file
// placed by position (HTML 4 with a style sheet).
#include <cstdio>
#include <string>

#include "export/htmlstyle/html_pieces.h"
#include "export/htmlstyle/html_style_parts.h"
#include "export/htmlstyle/html_styles.h"
#include "export/job/export_job.h"
#include "export/job/page_file_names.h"

namespace {

// Passed with every link kind of the positioned form, where the simple HTML texts use 3 for all
// kinds but the internal link.
constexpr int kLinkModeAll = 9;
constexpr int kCssGapMode = 2;
// The label of the exported range (the application's string 119).
constexpr char kPagesExtracted[] = "Pages extracted:";

// Writes the title and META lines itself instead of through appendHtmlMeta, so it sets no article
// texts on the job. The HTML 3.2 and HTML 4 entry points choose this form only for a job without
// articles. The BODY that appendBodyTag opens at the end of the head is closed by the section's
// closing text.
int setTableLayoutDocument(ExportJob* job, TRVStyle* style) {
  std::string head = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\"><HTML><HEAD>" +
                     crlf("\n<TITLE>[TITLE]</TITLE>\n") + metaLines("Tarvel: Sollex") + charsetMetaTag(job) +
                     "</HEAD>\r\n";
  appendBodyTag(job, &head, true);
  return trvStyleSetSection(style, kSectionDocument, head.c_str(), "</BODY></HTML>\r\n");
}

// Starts from the simple HTML texts and sets again what differs, so whatever is not named below,
// such as the link texts, the headline and the caption, stays as fillSimpleHtml left it. The
// overrides must therefore come after that call.
int fillTableLayout(ExportJob* job, TRVStyle* style) {
  if (int rc = fillSimpleHtml(job, style)) return rc;
  // With layout on, the simple fill has put PRE tags into the page texts; they must not end up
  // around the table, so they are dropped and both page texts set anew below.
  freeExportStrings(job);
  if (int rc = setTableLayoutDocument(job, style)) return rc;
  // The rule separates pages that share a file: with a file per page the tail is empty even when
  // separatorOn is set. The job's own separator text is not consulted in this form.
  const bool noRule = job->filePerPage || !job->separatorOn;
  if (int rc = setJobText(&job->pageHead, "")) return rc;
  if (int rc = setJobText(&job->pageTail, noRule ? "" : "<HR>\r\n")) return rc;
  if (int rc = trvStyleSetLineBreak(style, "&nbsp;<BR>")) return rc;
  if (int rc = trvStyleSetSection(style, kSectionTable, "<TABLE BORDER=0 CELLPADDING=0 CELLSPACING=0 WIDTH=[WIDTH 2]>\r\n",
                                  "</TABLE>"))
    return rc;
  if (int rc = trvStyleSetSection(style, kSectionRow, "\t<TR>\r\n", "\t</TR>\r\n")) return rc;
  if (int rc = trvStyleSetSection(
          style, kSectionCell,
          "\t\t<TD COLSPAN=[COLSPAN] ROWSPAN=[ROWSPAN] WIDTH=[WIDTH 2] HEIGHT=[HEIGHT 2] VALIGN=TOP>\r\n\t\t\t",
          "\r\n\t\t</TD>\r\n"))
    return rc;
  // With pictures off, the section set by setSimplePictures stays: the caption line if captions
  // are wanted, otherwise nothing.
  if (job->picturesOn) {
    const std::string source = pictureSourceMacro(job);
    const std::string open = "<CENTER>" + imageTagOpening(job) + "SRC=\"" + source +
                             "\" WIDTH=\"[WIDTH]\" HEIGHT=\"[HEIGHT]\" BORDER=0 ALT=\"" + source +
                             " [PIX_WIDTH]x[PIX_HEIGHT] (pixels)\"></CENTER>\n";
    if (int rc = trvStyleSetSection(style, kSectionPic, open.c_str(), "")) return rc;
  }
  if (int rc = setMarkups(style, {{7, "<FONT COLOR=\"#[COLOR]\">", "</FONT>", 1},
                                  {5, "<sup>", "</sup>", 5},
                                  {6, "<sub>", "</sub>", 4},
                                  {0, "<B>", "</B>", 3},
                                  {1, "<I>", "</I>", 2},
                                  {2, "<CODE>", "</CODE>", 1}}))
    return rc;
  // One band for all sizes, since the FONT tag itself carries face and size; no heading tags are
  // used in this form.
  if (int rc = setFontBands(style, 1,
                            {{1, "<FONT FACE=\"[FONTNAME], [FONTFAMILY], [HTMLFONTFAMILY]\" SIZE=\"[FONTSIZE html]\">",
                              "</FONT>", 0}}))
    return rc;
  trvStyleSetSymbolFlag(style, 1);
  return trvStyleSetSection(style, kSectionPara, job->rightToLeft ? "<p dir=rtl align=right>" : "<p>", "</p>\r\n\r\n");
}

std::string positionedHead(ExportJob* job) {
  char range[160];
  // The job counts pages from 0 and the tag from 1: firstPage 0 and lastPage 4 are written as 1 -
  // 5. The longest result is about 80 characters, well inside the buffer.
  std::snprintf(range, sizeof range, "<META NAME=\"pageRange\" CONTENT=\"%s : %d - %d\">\r\n", kPagesExtracted,
                job->firstPage + 1, job->lastPage + 1);
  std::string head = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 //EN\">\r\n<HTML><HEAD>\r\n<TITLE>[TITLE]</TITLE>\r\n" +
                     metaLines("Tarvel: Sollex") + range +
                     "<LINK REL=STYLESHEET HREF=\"" + std::string(kStyleSheetName) + "\">\r\n<STYLE TYPE=\"text/css\">\r\n";
  // Same condition as for the picture elements in fillPositioned: their position rules are listed
  // only when such elements are written.
  if (job->picturesOn) head += "[INFOTABLE PictureDef]\r\n";
  // Absolutely positioned elements take no room in the normal flow, so the page-sized pageSizer
  // element, stacked beneath the rest, gives the document its extent. The factor 1.5 used here
  // recurs in the positions and font sizes of setPositionedSheet; changing it in one place alone
  // would pull page and contents apart.
  head +=
      "[INFOTABLE ParaDef]\r\n\r\n#pageSizer { position: absolute; left: 0px; top: 0px; width: [PAGEWIDTH 1.5]px; "
      "height: [PAGEHEIGHT 1.5]px; z-index: -20; }\r\n#navSel { position: absolute; left: 0px; top: [ADD 20 "
      "[PAGEHEIGHT 1.5]]px; width: [PAGEWIDTH 1.5]px; z-index: 1000000;}\r\n</STYLE>\r\n";
  head += charsetMetaTag(job) + "</HEAD>\r\n";
  appendBodyTag(job, &head, true);
  return head + crlf("<DIV ID=\"pageSizer\">&nbsp;</DIV>\n");
}

// Splits the rules between two places: the linked sheet holds the general rules and the GenSetDef
// rows, while the ParaDef and PictureDef rows registered here are listed in each document's head
// by positionedHead. Each key must be spelled exactly as in its INFOTABLE macro.
int setPositionedSheet(const ExportJob* job, TRVStyle* style) {
  const std::string rtl = job->rightToLeft ? "\ttext-align: right;\n" : "";
  const std::string sheet =
      "\r\nBODY {font-size: [FONTBASESIZE 1.5]px;\r\n\t\tpadding-left: 0pt;}\r\nDIV {font-size: [FONTBASESIZE "
      "1.5]px;\r\n\t\tpadding: 0px 0px 0px 0px;\r\n\t\tmargin: 0 0 0 0;\r\n}\r\nP {margin: 0 0 0 0;\r\n" +
      rtl + "\tfont-size: [FONTBASESIZE 1.5]px;}\r\nSPAN {font-size: inherit;}\r\n\r\n[INFOTABLE GenSetDef]\r\n\r\n";
  if (int rc = trvStyleSetCssPath(style, kStyleSheetName)) return rc;
  if (int rc = trvStyleSetCssTemplate(style, sheet.c_str())) return rc;
  if (int rc = trvStyleSetCssKey(style, "GenSetDef",
                                 crlf("#textStyle[IINDEX] {\n[IGISMONOSPC \"\tfont-family: monospace;\n\"\t\"\tfont-family: "
                                      "'[FONTNAME]', [FONTFAMILY], [HTMLFONTFAMILY];\n\"]\tfont-size: [FONTSIZE % "
                                      "adjust]%;\n[IGISBOLD \"\tfont-weight:bold;\n\"][IGISITALIC \"\tfont-style:italic;\n\"]"
                                      "[IGISSUPSCR \"\tvertical-align:super;\n\"][IGISSUBSCR \"\tvertical-align:sub;\n\"]"
                                      "[IGISBASECOL \"*\" \"\tcolor:#[COLOR];\n\"]}\n")
                                     .c_str()))
    return rc;
  // The selector must match the paragraph ID written by fillPositioned. The index is pasted after
  // the digits 100 in the z-index, not added to it: paragraph 7 gets 1007 and paragraph 12 gets
  // 10012.
  if (int rc = trvStyleSetCssKey(style, "ParaDef",
                                 "#p[IINDEX] {position: absolute; left: [POSX 1.5]px; top: [PLUS [POSY 1.5] 30]px; width: "
                                 "[WIDTH 2]px; height: [HEIGHT 1.5]px; z-index: 100[IINDEX];}"))
    return rc;
  const char* picture =
      job->picturesOn
          ? "#i[IINDEX] {position: absolute; left: [POSX 1.5]px; top: [PLUS [POSY 1.5] 30]px; width: [WIDTH 1.5]px; "
            "height: [HEIGHT 1.5]px; z-index: [PIC_DISP_NUM];}"
          : "#i[IINDEX] {position: absolute; left: [POSX 1.5]px; top: [PLUS [POSY 1.5] 30]px; width: [WIDTH 1.5]px; "
            "height: [HEIGHT 1.5]px; clip: rect(0px, [WIDTH 1.5]px, [HEIGHT 1.5]px, 0px); z-index: [PIC_DISP_NUM]; "
            "border : medium solid Black; text-align : center;}";
  return trvStyleSetCssKey(style, "PictureDef", picture);
}

// Unlike the other HTML fills this one does not build on fillSimpleHtml, so it inherits no texts
// and has to set links, markups and page texts itself. The job's old texts have already been freed
// by buildHtmlStyle.
int fillPositioned(ExportJob* job, TRVStyle* style) {
  if (int rc = trvStyleSetLineBreak(style, "")) return rc;
  trvStyleSetGapMode(style, kCssGapMode);
  if (int rc = trvStyleSetSection(style, kSectionDocument, positionedHead(job).c_str(), "</BODY>\r\n</HTML>\r\n"))
    return rc;
  // Both page texts stay empty whatever the separator option says: a rule in the normal flow would
  // not land below content that is placed by position.
  if (int rc = setJobText(&job->pageHead, "")) return rc;
  if (int rc = setJobText(&job->pageTail, "")) return rc;
  // The bdo element makes the browser keep the characters in written order, left to right, instead
  // of reordering right-to-left runs itself. This holds for right-to-left jobs too, for which the
  // sheet only changes the alignment.
  if (int rc = trvStyleSetSection(style, kSectionPara, "<P ID=\"p[PARAINDEX]\"><bdo dir=ltr>", "</bdo></p>\r\n\r\n"))
    return rc;
  if (int rc = trvStyleSetSection(style, kSectionHeadline, "", "")) return rc;
  if (int rc = trvStyleSetSection(style, kSectionTable, "", "")) return rc;
  const std::string picture = job->picturesOn ? "<DIV ID=\"i[IMAGEINDEX]\">\r\n<IMG SRC=\"" + pictureSourceMacro(job) +
                                                    "\" WIDTH=\"[WIDTH 1.5]\" HEIGHT=\"[HEIGHT 1.5]\" BORDER=0 "
                                                    "ALT=\"Background for [FTRUNC [CLEAN_FILENAME]] page [PAGENUM] "
                                                    "[PIX_WIDTH]x[PIX_HEIGHT]\">\n</DIV>\r\n"
                                              : "";
  if (int rc = trvStyleSetSection(style, kSectionPic, picture.c_str(), "")) return rc;
  if (int rc = setMarkups(style, {{5, "<sup>", "</sup>", 11},
                                  {6, "<sub>", "</sub>", 11},
                                  {8, "<SPAN ID=\"textStyle[GENSETINDEX]\">", "</SPAN>", 10}}))
    return rc;
  trvStyleSetLineSizeFlag(style, 0);
  // Internal links name the target page's file without looking at filePerPage, unlike those of
  // setSimpleLinks.
  const std::string internal = internalLinkOpening(job, true);
  if (int rc = setLinkTexts(style, {{1, "<LI>", "</LI>\r\n", kLinkModeAll},
                                    {0, "<UL>", "</UL>\r\n\r\n", kLinkModeAll},
                                    {5, "<a href=\"file:[URL]\">", "</a>", kLinkModeAll},
                                    {4, "<a href=\"[URL]\">", "</a>", kLinkModeAll},
                                    {3, "<a name=\"[HYPERDEST]\">", "</a>", kLinkModeAll},
                                    {2, internal.c_str(), "</a>", kLinkModeAll}}))
    return rc;
  if (int rc = trvStyleSetSection(style, kSectionGalley, "<DIV>\r\n", "</DIV>\r\n\r\n")) return rc;
  return setPositionedSheet(job, style);
}

}  // namespace

// Neither creator looks at the layout option; choosing between these forms and the flowing ones is
// left to the creators in html_styles.cpp.
TRVStyle* createHtmlTableLayoutStyle(ExportJob* job) { return buildHtmlStyle(job, fillTableLayout); }
TRVStyle* createHtml4CssLayoutStyle(ExportJob* job) { return buildHtmlStyle(job, fillPositioned); }
