// The Open eBook document styles.
#include "export/oebstyle/oeb_style.h"

#include <string>

#include "export/htmlstyle/html_pieces.h"
#include "export/htmlstyle/html_style_parts.h"
#include "export/htmlstyle/html_styles.h"
#include "export/job/export_job.h"
#include "export/job/page_file_names.h"
#include "export/job/export_pictures.h"
#include "render/files/picture_item.h"

namespace {

constexpr int kGapMode = 1;
// The link modes of the CSS type's list, list item, destination and
// internal link, and those of the type without a style sheet.
constexpr int kCssLinkModes[] = {1, 2, 3, 4};
constexpr int kPlainLinkModes[] = {6, 7, 8, 9};


// The one switch between the two OEB types: the head, the page tail, the link modes and the run
// markup all follow it.
bool withCss(const ExportJob* job) { return job->type == kExportOebCss; }

// Builds the text before the first page with its macros still in brackets. With a file per article
// the title is the article's, otherwise the document's. The pb class defined here is the one the
// page tail in setDocument uses, so the two must keep the same name.
std::string documentHead(const ExportJob* job) {
  std::string head = kOebDocumentStart;
  head += "<head>\r\n";
  head += job->articleCount > 0 && job->filePerPage ? "\t<title>[THREAD]</title>\r\n" : "\t<title>[TITLE]</title>\r\n";
  if (withCss(job))
    head +=
        "\t<style>\r\n\t\t.pb {page-break-before: always}\r\n\t</style>\r\n"
        "<link rel=\"stylesheet\" href=\"" + std::string(kStyleSheetName) + "\" type=\"text/x-oeb1-css\" />\r\n";
  return head + "</head>\r\n<body>\r\n";
}

// Besides the style's document section this sets texts on the job itself, written around articles
// and pages. In article mode the page head is emptied, so pages get no anchor there.
int setDocument(ExportJob* job, TRVStyle* style) {
  if (int rc = trvStyleSetSection(style, kSectionDocument, documentHead(job).c_str(), "</body></html>\r\n")) return rc;
  if (job->articleCount > 0) {
    // With a file per article the title already names it; in a single file each article needs a
    // rule, a heading and an anchor to be told apart and linked to.
    const char* head = job->filePerPage ? "\r\n"
                                        : "<hr /><a name=\"article_[THREAD_ID]\"></a>\r\n<h3><u>Article [THREAD_ID]: "
                                          "[THREAD]</u></h3>\r\n";
    if (int rc = setJobText(&job->articleHead, head)) return rc;
    if (int rc = setJobText(&job->articleTail, "\r\n")) return rc;
    if (int rc = setJobText(&job->pageHead, "")) return rc;
  } else if (int rc = setJobText(&job->pageHead, "<a name=\"page[PAGENUM]\"></a>")) {
    return rc;
  }
  // The style sheet type breaks the page through the pb class; the other type has no such rule and
  // parts pages with an empty paragraph.
  return setJobText(&job->pageTail, withCss(job) ? "<p class=\"pb\"></p>\r\n" : "<p></p>\r\n");
}

int setText(TRVStyle* style) {
  if (int rc = trvStyleSetLineBreak(style, "<br />\r\n")) return rc;
  if (int rc = trvStyleSetSection(style, kSectionPara, "<p>", "</p>\r\n")) return rc;
  // Headlines get no tags of their own here.
  return trvStyleSetSection(style, kSectionHeadline, "", "");
}

// An empty cell holds a no-break space, written as a character reference:
// the documents are XML, which knows no HTML entity names.
int setTables(const ExportJob* job, TRVStyle* style) {
  // Layout tables carry fixed widths and heights and no cell spacing, so that they can place the
  // page's content; plain tables leave the sizes to the reader.
  const bool layout = usesLayoutTables(job->type, job->layout);
  const char* table = layout ? "\r\n<table border=\"[ISTABBORDER 1 0]\" summary=\"\" cellpadding=\"0\" "
                               "cellspacing=\"0\" width=\"[WIDTH]\">\r\n"
                             : "\r\n<table border=\"[ISTABBORDER 1 0]\" summary=\"\">";
  if (int rc = trvStyleSetSection(style, kSectionTable, table, "</table>\r\n")) return rc;
  if (int rc = trvStyleSetSection(style, kSectionRow, "\t<tr>\r\n", "\t</tr>\r\n")) return rc;
  // The plain cell turns sections off in its opening and on again in its closing, so the two texts
  // must be changed as a pair or sections stay off after the cell. The filler for an empty cell is
  // in the plain form only.
  const int rc = layout ? trvStyleSetSection(style, kSectionCell,
                                             "\t\t<td colspan=\"[COLSPAN]\" rowspan=\"[ROWSPAN]\" width=\"[WIDTH]\" "
                                             "height=\"[HEIGHT]\" valign=\"top\">\r\n\t\t\t",
                                             "\r\n\t\t</td>\r\n")
                        : trvStyleSetSection(style, kSectionCell,
                                             "\t\t[SECTION off]<td colspan=\"[COLSPAN]\" rowspan=\"[ROWSPAN]\" "
                                             "valign=\"top\">[ISEMPTYCELL \"&#160;\"]\r\n\t\t\t",
                                             "\r\n\t\t</td>[SECTION on]\r\n\r\n");
  if (rc) return rc;
  trvStyleSetCellSpanOptions(style, 1, 1);
  return 0;
}

// Markup and sections are switched off around the caption and back on in reverse order within the
// same text, so nothing after it is affected.
constexpr char kCaptionLine[] = "Image:[MARKUP off][SECTION off][CAPTION][SECTION on][MARKUP on]<br />\r\n";

// JPEG and PNG pictures are shown; others are listed in the package only.
int setPictures(const ExportJob* job, TRVStyle* style) {
  // Three outcomes: a picture that can be shown gets an image tag, with its caption after it
  // unless layout tables are used; one that cannot gets the caption line in its place if captions
  // are wanted; otherwise no picture text is set.
  const uint32_t formats = getPictureFormatFlags(job);
  if (job->picturesOn && (formats & (kPicStyleJPEG | kPicStylePNG))) {
    const std::string source = pictureSourceMacro(job);
    std::string text = "<img src=\"" + source + "\" alt=\"" + source + "\" />\r\n";
    if (wantsCaptions(job) && !usesLayoutTables(job->type, job->layout)) text += kCaptionLine;
    return trvStyleSetSection(style, kSectionPic, text.c_str(), "");
  }
  if (!wantsCaptions(job)) return 0;
  if (int rc = trvStyleSetSection(style, kSectionCaption, "", "<br />")) return rc;
  return trvStyleSetSection(style, kSectionPic, kCaptionLine, "");
}

// Links into the document lead to the page file, named as the page pass
// names it, with a file per page.
int setLinks(const ExportJob* job, TRVStyle* style) {
  const int* modes = withCss(job) ? kCssLinkModes : kPlainLinkModes;
  // Kept in a named variable because the list below holds a pointer into it, which must stay valid
  // through the call.
  const std::string internal = internalLinkOpening(job, job->filePerPage);
  // Both mode arrays have the same four positions, so one list serves either type; three of the
  // entries share the destination mode.
  return setLinkTexts(style, {{0, "<ul>", "</ul>\r\n", modes[0]},
                              {1, "<li>", "</li>\r\n", modes[1]},
                              {5, "", "", modes[2]},
                              {4, "", "", modes[2]},
                              {3, "<a name=\"[HYPERDEST]\">", "</a>", modes[2]},
                              {2, internal.c_str(), "</a>", modes[3]}});
}

// A run's span closes without a line end: a line end is a space to the
// reader, and runs meet inside words.
int setCssMarkup(TRVStyle* style) {
  // The class carries font, weight, slant and colour, so the six plain attribute entries are
  // empty. The last number is the priority: the span at 5 lies outside superscript at 7, so a
  // change of class also closes an open superscript and reopens it inside the new span.
  if (int rc = setMarkups(style, {{8, "<span class=\"textStyle[GENSETINDEX]\">", "</span>", 5},
                                  {0, "", "", 6},
                                  {1, "", "", 6},
                                  {2, "", "", 6},
                                  {3, "", "", 6},
                                  {4, "", "", 6},
                                  {5, "<sup>", "</sup>", 7},
                                  {6, "<sub>", "</sub>", 8}}))
    return rc;
  // The same name is linked from the document head and listed in the package, so all three must
  // agree.
  if (int rc = trvStyleSetCssPath(style, kStyleSheetName)) return rc;
  // GenSetDef in the template names the key defined just below; the two spellings must match for
  // the rules to be filled in.
  if (int rc = trvStyleSetCssTemplate(
          style, crlf("\nbody {font-size: [FONTBASESIZE 1.5]px;}\np {font-size: [FONTBASESIZE 1.5]px;}\n"
                          "[INFOTABLE GenSetDef]\n")
                     .c_str()))
    return rc;
  // Each class rule's name has to come out as the span's class does, "textStyle" and the index.
  // The font size is a percentage, relative to the base size the template gives body and
  // paragraphs.
  return trvStyleSetCssKey(
      style, "GenSetDef",
      crlf(".textStyle[IINDEX] {\n[IGISMONOSPC \"\tfont-family: monospace;\n\"\t\"\tfont-family: '[FONTNAME]', "
               "[FONTFAMILY], [FONTFAMILY html];\n\"]\tfont-size: [FONTSIZE %]%;\n[IGISBOLD \"\tfont-weight: "
               "bold;\n\"][IGISITALIC \"\tfont-style: italic;\n\"][IGISSUPSCR \"\tvertical-align: "
               "super;\n\"][IGISSUBSCR \"\tvertical-align: sub;\n\"][IGISBASECOL \"*\" \"\tcolor: #[COLOR];\n\"]}\n")
          .c_str());
}

int setPlainMarkup(TRVStyle* style) {
  // The bands have priority 0 and the attributes 1 to 5, so the font tag is outermost and a change
  // of band closes bold, italic and the rest before it. The second band's opening names no font,
  // so fonts can change inside it without closing it.
  if (int rc = setFontBands(style, 1,
                            {{1, "<FONT FACE=\"[FONTNAME], [FONTFAMILY], [HTMLFONTFAMILY]\" SIZE=\"[FONTSIZE html]\">",
                              "</FONT>", 0},
                             {2, "<small>", "</small>", 0}}))
    return rc;
  // The two empty entries write nothing, yet their priority of 2 still counts in the close
  // threshold: a change in them closes and reopens code, superscript and subscript, which lie
  // deeper.
  return setMarkups(style, {{0, "<b>", "</b>", 1},
                            {1, "<i>", "</i>", 2},
                            {3, "", "", 2},
                            {4, "", "", 2},
                            {2, "<code>", "</code>", 3},
                            {5, "<sup>", "</sup>", 4},
                            {6, "<sub>", "</sub>", 5}});
}

int fillOeb(ExportJob* job, TRVStyle* style) {
  trvStyleSetGapMode(style, kGapMode);
  // Makes each run take its line's first word size, so that a smaller word inside a line does not
  // switch the font band.
  trvStyleSetLineSizeFlag(style, 1);
  if (int rc = setDocument(job, style)) return rc;
  if (int rc = setText(style)) return rc;
  if (int rc = setTables(job, style)) return rc;
  if (int rc = setPictures(job, style)) return rc;
  if (int rc = setLinks(job, style)) return rc;
  // One of the two markup sets is applied, never both, and the first failing step ends the fill
  // with its error.
  return withCss(job) ? setCssMarkup(style) : setPlainMarkup(style);
}

}  // namespace

// The document type's published identifier, as the OEB 1.0 documents name it.
const char kOebDocumentStart[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<!DOCTYPE html PUBLIC \"+//ISBN 0-9673008-1-9//DTD OEB 1.0 Document//EN\" "
    "\"http://openebook.org/dtds/oeb-1.0/oebdoc1.dtd\">\r\n<html>\r\n";

// Both OEB types come through here; fillOeb is passed on as the step that fills in the new style.
TRVStyle* createOebStyle(ExportJob* job) { return buildHtmlStyle(job, fillOeb); }

// The job is not looked at: both types write their characters through the HTML map.
OutputMap* createOebOutputMap(const ExportJob*) { return createMarkupOutputMap(kExportMapHtml); }
