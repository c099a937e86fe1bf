// The RTF export style.
#include "export/rtfstyle/rtf_style.h"

#include <strings.h>

#include <string>

#include "core/base/scoped_free.h"
#include "core/text/istr_convert.h"
#include "export/htmlstyle/html_pieces.h"
#include "export/htmlstyle/html_style_parts.h"
#include "export/job/export_job.h"
#include "export/job/export_pictures.h"
#include "export/outmap/export_output_map.h"
#include "render/files/picture_item.h"
#include "export/textstyle/encodings.h"

namespace {

constexpr int kLinkMode = 3;
constexpr int kMarkupPriority = 2;
constexpr int kScriptPriority = 15;
constexpr int kBandPriority = 1;
constexpr int kNormalBand = 4;

// Null when the index is negative, the job has no table, or the index lies past its end; callers
// then do without a charset.
const EncodingRow* encodingRow(const ExportJob* job) {
  const int row = job->encodingIndex;
  return row >= 0 && job->encodings && row < job->encodingCount ? &job->encodings[row] : nullptr;
}

// Opens the RTF group that setDocument's closing text ends, so its braces must stay one short of
// balanced. The names in square brackets are macros, filled in when the style is written.
std::string documentHead(const ExportJob* job) {
  std::string head = isMacEncoding(job) ? "{\\rtf1\\mac\\deff0\\uc0\\subfontbysize\\truncatefontheight "
                                        : "{\\rtf1\\ansi\\deff0\\uc0\\subfontbysize\\truncatefontheight ";
  const EncodingRow* row = encodingRow(job);
  head += row ? "[RTFFONTTABLE " + std::to_string(row->rtfCharset) + "]" : std::string("[RTFFONTTABLE]");
  // Colour 0 is black and colour 1 blue, which the \cf0 and \cf1 of the other texts rely on; the
  // document's own colours come after them. Styles 253 to 255 are the headings that setBands
  // refers to by number.
  head += crlf(
      "{\\colortbl \n{\\red0\\green0\\blue0;}\n{\\red0\\green0\\blue255;}\n[INFOTABLE ColorDef]}{\\stylesheet "
      "\n{\\f0\\fs[FONTBASESIZE rtf] \\sbasedon222 Normal;}\n[INFOTABLE FontDef]{\\s253 \\level3 \\sbasedon0\\snext0 "
      "heading 3;}\n{\\s254 \\level2 \\sbasedon0\\snext0 heading 2;}\n{\\s255 \\level1 \\sbasedon0\\snext0 heading "
      "1;}\n}[MEDIARESET]");
  // With a file for each page of an article, the title names the article and the document's title
  // moves into the comment.
  if (job->articleCount > 0 && job->filePerPage)
    return head +
           "{\\info{\\title [THREAD_ID] [THREAD]}{\\subject [SUBJECT]}{\\author [AUTHOR]}{\\keywords "
           "[KEYWORDS]}{\\comment Original Document: [TITLE] Creator: [CREATOR] Producer: [PRODUCER]}}";
  return head + crlf("{\\info{\\title [TITLE]}{\\subject [SUBJECT]}{\\author [AUTHOR]}{\\keywords "
                     "[KEYWORDS]}{\\comment Creator: [CREATOR] Producer: [PRODUCER]}}\n");
}

int setDocument(ExportJob* job, TRVStyle* style) {
  // Articles that share one file are set apart by a heading in style 255, which documentHead
  // defines as heading 1.
  if (job->articleCount > 0 && !job->filePerPage) {
    if (int rc = setJobText(&job->articleHead, "\\par\\s255{Article [THREAD_ID]: [THREAD]}\\pard\r\n")) return rc;
    if (int rc = setJobText(&job->articleTail, "\r\n")) return rc;
  }
  return trvStyleSetSection(style, kSectionDocument, documentHead(job).c_str(), crlf("}\n").c_str());
}

// Page breaks are needed only where pages share a file. In layout mode the head carries the page
// size and lets MEDIACHANGE choose between a new section and a plain page break; otherwise the
// tail holds the \page. RTF counts font sizes in half points, so \fs24 is 12 points.
int setPageTexts(ExportJob* job) {
  std::string head, tail;
  if (job->layout) {
    tail = "\\par \\pard";
    head = job->filePerPage ? "\\pgwsxn[PAGEWIDTH tw] \\pghsxn[PAGEHEIGHT tw] \\f0\\fs24 "
                            : "\\pard [MEDIACHANGE \"\\sect\\sectd\" \"\\page\"]\\pgwsxn[PAGEWIDTH tw] \\pghsxn[PAGEHEIGHT "
                              "tw] \\f0\\fs24 ";
  } else if (job->filePerPage || !job->separatorOn) {
    head = "\\f0\\fs24 ";
    tail = "\\par \\pard";
  } else {
    head = "\\pard \\f0\\fs24 ";
    tail = "\\par \\page \\pard";
  }
  if (int rc = setJobText(&job->pageHead, head)) return rc;
  return setJobText(&job->pageTail, tail);
}

// Layout paragraphs end with their own \par inside a positioned frame, while flowing ones begin
// with \par\pard and so shed the formatting of the paragraph before. The frame exists only in
// layout mode, so flowing text leaves the galley section unset here.
int setText(const ExportJob* job, TRVStyle* style) {
  const int rc = job->layout
                     ? trvStyleSetSection(style, kSectionPara,
                                          "\\plain\\pncf0\\faauto\\li[MARGINSIZE left 20]\\fi[MARGINSIZE first "
                                          "20]\\sl[LEADING rtf]\\slmult0",
                                          crlf("\\cf0 \\par\n").c_str())
                     : trvStyleSetSection(style, kSectionPara,
                                          "\\par\\pard\\plain\\nowidctlpar\\pncf0\\faauto\\sl[LEADING "
                                          "rtf]\\slmult0\\li[MARGINSIZE left 20]\\fi[MARGINSIZE first "
                                          "20]\\ri[MARGINSIZE right 20]\\s[FONTINDEX 1] ",
                                          "\r\n");
  if (rc) return rc;
  if (int code = trvStyleSetSection(style, kSectionHeadline, "", "")) return code;
  if (int code = trvStyleSetLineBreak(style, crlf("{\\f0\\fs[FONTBASESIZE rtf]\\line}\n").c_str())) return code;
  if (!job->layout) return 0;
  // Kept line breaks ask for the larger width figure, as a line that wrapped inside its frame
  // would add a break of its own.
  const char* width = job->keepLineBreaks ? "[WIDTH tw 1.3]" : "[WIDTH tw 1.05]";
  const std::string galley = std::string("\\par\\pard\\absw") + width +
                             "\\absh[HEIGHT tw]\\phpg\\posx[POSX tw]\\pvpg\\posy[POSY tw]\\overlay ";
  return trvStyleSetSection(style, kSectionGalley, galley.c_str(), "");
}

const char* kCaption = " \\par\\pard\\plain\\s2 [CAPTION]\\par";

// The picture: a marker naming its file, which the merge replaces by the
// file's bytes. Pictures go out as JPEG or PNG only.
std::string pictureText(const ExportJob* job, uint32_t formats) {
  // JPEG wins when both formats are on. PNG is the only other case, since setPictures calls this
  // with at least one of the two set.
  const bool jpeg = formats & kPicStyleJPEG;
  std::string text = job->layout ? "\\par [ISINTABLE \"*\" \"\\pard \\absw[WIDTH tw clip]\\absh[HEIGHT tw "
                                   "clip]\\phpg\\posx[POSX tw]\\pvpg\\posy[POSY tw]\\nowrap\\dfrtext200\"] {"
                                 : "\\par [ISINTABLE \"*\" \"\\pard\"] \\nowidctlpar \\pncf0\\faauto \\plain \\qc "
                                   "\\f0\\fs24\\cf1  {";
  text += jpeg ? "\\pict\\jpegblip" : "\\pict\\pngblip";
  // \picw and \pich are in pixels, the goal sizes in twips, 1440 to the inch.
  text += "\\picw[PIX_WIDTH]\\pich[PIX_HEIGHT]\\picwgoal[WIDTH tw]\\pichgoal[HEIGHT tw] ";
  // The macro's result has to be the very name the picture is saved under, because the merge looks
  // that name up among the job's files. The marker stands inside the \pict group, so the digits
  // that replace it are read as picture data.
  text += std::string(kRtfPictureStart) + "[FTRUNC _T_[CLEAN_FILENAME][PAGENUM]-[PIC_NUM]" + (jpeg ? ".jpg" : ".png") +
          "]" + kRtfPictureEnd + crlf(" \n}");
  if (wantsCaptions(job)) text += kCaption;
  return text;
}

// Without a usable format the section still carries the caption if captions are wanted, and is not
// touched otherwise.
int setPictures(const ExportJob* job, TRVStyle* style) {
  const uint32_t formats = getPictureFormatFlags(job);
  if (job->picturesOn && (formats & (kPicStyleJPEG | kPicStylePNG)))
    return trvStyleSetSection(style, kSectionPic, pictureText(job, formats).c_str(), "");
  if (wantsCaptions(job)) return trvStyleSetSection(style, kSectionPic, kCaption, "");
  return 0;
}

// Bold, italic and colour are switched off by their own control words, super- and subscript by
// closing the group they opened. The space after a control word ends it and does not show in the
// text.
int setMarkup(TRVStyle* style) {
  return setMarkups(style, {{0, "\\b ", "\\b0 ", kMarkupPriority},
                            {1, "\\i ", "\\i0 ", kMarkupPriority},
                            {7, "\\cf[COLORINDEX 2] ", "\\cf0 ", kMarkupPriority},
                            {4, "", "", kMarkupPriority},
                            {3, "", "", kMarkupPriority},
                            {2, "", "", kMarkupPriority},
                            {5, "{\\super ", "}", kScriptPriority},
                            {6, "{\\sub ", "}", kScriptPriority}});
}

// Top, left, bottom and right edge of a cell, each 10 twips wide, which is half a point.
constexpr char kBorder[] =
    "[ISTABBORDER \"\\clbrdrt\\brdrs\\brdrw10 \\clbrdrl\\brdrs\\brdrw10 \\clbrdrb\\brdrs\\brdrw10 "
    "\\clbrdrr\\brdrs\\brdrw10\"]";

// \trowd starts each row from default settings and \row ends it. In a cell, \clvmgf marks the
// first of vertically merged cells and \clvmrg those that continue it. The SECTION off at a cell's
// start is matched by the SECTION on at its end, so the two texts must be changed together.
int setTables(const ExportJob* job, TRVStyle* style) {
  const int rc = job->layout
                     ? trvStyleSetSection(style, kSectionTable,
                                          "\\par \\pard \\phpg\\posx[POSX tw]\\pvpg\\posy[POSY tw]\\overlay ",
                                          crlf("\\pard\n\\par\n").c_str())
                     : trvStyleSetSection(style, kSectionTable, "\\par\r\n", crlf("\\pard\n\\par\n").c_str());
  if (rc) return rc;
  if (int code = trvStyleSetSection(style, kSectionRow,
                                    "\\trowd \\trkeep [ISTABBORDER \"\\trbrdrt\\brdrs\\brdrw10 \\trbrdrl\\brdrs\\brdrw10 "
                                    "\\trbrdrb\\brdrs\\brdrw10 \\trbrdrr\\brdrs\\brdrw10 \\trbrdrh\\brdrs\\brdrw10 "
                                    "\\trbrdrv\\brdrs\\brdrw10\"] ",
                                    "\\row\r\n"))
    return code;
  const std::string cell = std::string("[SECTION off][ISROWSPAN \"\\clvmgf \" \"\\clvmrg \"]") + kBorder +
                           (job->layout ? "\\cellx[COLRIGHT 20] \\intbl " : "\\cellx[COLRIGHT 20]\\intbl\\li0 ");
  if (int code = trvStyleSetSection(style, kSectionCell, cell.c_str(), "\\cell [SECTION on]")) return code;
  trvStyleSetCellSpanOptions(style, 1, 0);
  return 0;
}

// Bands 1 to 3 take the heading styles 255, 254 and 253; band 4 takes the numbered style that the
// FontDef row defines. The brace that ends each opening text is closed by the band's "}".
int setBands(const ExportJob* job, TRVStyle* style) {
  const std::string size = job->layout ? "[FONTSIZE rtf adjust]" : "[FONTSIZE rtf]";
  const std::string font = "\\f[FONTNAME index]\\fs" + size + " {";
  // Named strings, because the rows below hold bare pointers into them until setFontBands returns.
  const std::string b1 = "\\s255" + font, b2 = "\\s254" + font, b3 = "\\s253" + font, b4 = "\\s[FONTINDEX 1]" + font;
  return setFontBands(style, kNormalBand,
                      {{1, b1.c_str(), "}", kBandPriority},
                       {2, b2.c_str(), "}", kBandPriority},
                       {3, b3.c_str(), "}", kBandPriority},
                       {4, b4.c_str(), "}", kBandPriority}});
}

// The opening text of a field leaves three groups open, \field, \fldrslt and the run inside it,
// hence the "}}}". In kind 2 the doubled backslash reaches the file as two, which RTF reads as
// one, so the field sees the switch \l and jumps to a bookmark such as kind 3 writes.
int setLinks(TRVStyle* style) {
  return setLinkTexts(
      style, {{1, "", "", kLinkMode},
              {0, "", "", kLinkMode},
              {5, "{\\field{\\*\\fldinst { HYPERLINK \"[RTF_URL]\" }}{\\fldrslt {\\cs15\\ul\\cf1 ", "}}}", kLinkMode},
              {4, "{\\field{\\*\\fldinst { HYPERLINK \"[URL]\" }}{\\fldrslt {\\ul\\cf2 ", "}}}", kLinkMode},
              {3, "{\\*\\bkmkstart [HYPERDEST]}", "{\\*\\bkmkend [HYPERDEST]}", kLinkMode},
              {2, "{\\field{\\*\\fldinst { HYPERLINK \\\\l \"[TARGET]\" }}{\\fldrslt {\\ul\\cf1 ", "}}}", kLinkMode}});
}

// FontDef and ColorDef are the rows that the INFOTABLE macros in documentHead ask for, so the keys
// must match there. The style number and the size macro must also agree with those in setBands, or
// text would refer to a style defined differently.
int setStyleSheetRows(const ExportJob* job, TRVStyle* style) {
  if (int rc = trvStyleSetCssPath(style, "NONE")) return rc;
  if (int rc = trvStyleSetCssTemplate(style, "")) return rc;
  const std::string fontDef = std::string("{\\s[FONTINDEX 1] \\f[FONTINDEX]\\fs") +
                              (job->layout ? "[FONTSIZE rtf adjust]" : "[FONTSIZE rtf]") +
                              " \\sbasedon0\\snext0 Style[FONTINDEX];}";
  if (int rc = trvStyleSetCssKey(style, "FontDef", fontDef.c_str())) return rc;
  return trvStyleSetCssKey(style, "ColorDef", "{\\red[COLOR red dec]\\green[COLOR grn dec]\\blue[COLOR blu dec];}");
}

// Stops at the first part that fails and passes its code on; parts set before it stay set in the
// style.
int fillRtf(ExportJob* job, TRVStyle* style) {
  trvStyleSetGapMode(style, 1);
  if (int rc = setDocument(job, style)) return rc;
  if (int rc = setPageTexts(job)) return rc;
  if (int rc = setText(job, style)) return rc;
  if (int rc = setPictures(job, style)) return rc;
  if (int rc = setMarkup(style)) return rc;
  if (int rc = setTables(job, style)) return rc;
  if (int rc = setBands(job, style)) return rc;
  if (int rc = setLinks(style)) return rc;
  return setStyleSheetRows(job, style);
}

}  // namespace

// Searches the display name at each position, ignoring case, so "Roman (Mac)" matches. Without an
// encoding row, or when the name cannot be converted, the answer is false and documentHead writes
// \ansi.
bool isMacEncoding(const ExportJob* job) {
  const EncodingRow* row = encodingRow(job);
  if (!row) return false;
  ScopedFree<char> name(istrtoUTF8Alloc(row->displayName));
  if (!name) return false;
  for (const char* at = name.get(); *at; ++at)
    if (strncasecmp(at, "(MAC)", 5) == 0) return true;
  return false;
}

// fillRtf runs as a callback of the HTML style's builder.
TRVStyle* createRtfStyle(ExportJob* job) { return buildHtmlStyle(job, fillRtf); }

// The job plays no part: each one gets the same kind of map.
OutputMap* createRtfOutputMap(const ExportJob*) { return createExportOutputMap(kExportMapRtf); }
