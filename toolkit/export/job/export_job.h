#pragma once
// The export job: one record that says what an export writes (its type,
// pages, encoding, files and options) and holds what it made while it runs
// (layout document, style, output map, progress record). Filled by the
// caller, run by exportJobRun (export/job/export_run.h).
#include <cstdint>

struct FPDoc;
struct InputMap;
struct OutputMap;
struct ProgBar;
struct TRVDoc;
struct TRVPage;
struct TRVStyle;
struct EncodingRow;
struct AnnotItem;
struct TRVPicStyle;
struct JobOutputs;

enum ExportType : int32_t {
  kExportPlainText = 0,
  kExportSimpleHtml = 1,
  kExportHtml32 = 2,
  kExportHtml4 = 3,
  kExportHtml4Css = 4,
  kExportOeb = 5,
  kExportOebCss = 6,
  kExportRtf = 7,
  kExportPalm = 8,
  kExportSylk = 9,
};

// The file kinds of an export's pictures.
enum PictureKind : int32_t {
  kPictureKindJpeg = 0,
  kPictureKindJpegProgressive = 1,
  kPictureKindTiff = 2,
  kPictureKindMultiPageTiff = 3,
  kPictureKindBmp = 4,
  kPictureKindPng = 5,
  kPictureKindEps = 6,
};

// The resolution mode in which `resolutionIndex` decides.
constexpr int32_t kResolutionByIndex = 4;

// The row of the encodings table that the Export As preset selects.
constexpr int32_t kDefaultEncodingIndex = 33;

constexpr int kExportPathSize = 256;

struct ExportJob {
  int32_t captions;
  int32_t findArticles;
  int32_t textOn;
  int32_t type;  // ExportType
  int32_t filePerPage;
  int32_t keepLineBreaks;
  int32_t rightToLeft;
  int32_t imagesOnly;
  int32_t encodingIndex;  // row of `encodings`; -1 none
  EncodingRow* encodings; // owned (freeEncodings)
  int32_t encodingCount;  // -1 when loading failed
  int32_t listItems;
  int32_t picturesOn;
  int32_t pageAreaPictures;
  int32_t resolutionIndex;  // picture resolution by index (getResolution) in kResolutionByIndex mode
  int32_t pictureOption;
  int32_t pictureKind;      // PictureKind
  const char* wordListPath;  // not owned; null: the toolkit's default
  int32_t dpiX, dpiY;       // the pictures' resolution unless the mode is kResolutionByIndex
  int32_t resolutionMode;
  int32_t colourFormat;     // of the picture files: 1 bilevel, 2 dithered, 3 grey, 4 RGB, 5 CMYK
  int32_t headerOn, footerOn;
  const char* headerPath;    // not owned
  const char* footerPath;    // not owned
  int32_t gatherLinks;
  int32_t bookmarksOn;
  int32_t opiNames;         // pictures named after their OPI file names
  const char16_t* prevLabel;   // not owned: labels of the navigation bar; null or empty: left out
  const char16_t* firstLabel;
  const char16_t* nextLabel;
  int32_t imageBorder;      // pictures get a one-pixel border in HTML
  int32_t navigationBar;    // page files of an HTML site link to the previous, first and next page
  int32_t overwrite;        // the job's files may replace files of their names (the user chose so for all)
  int32_t targetAgreed;     // the user agreed to replace the job's own file (the save question asked)
  const char* bgColour;  // not owned: the HTML body's background colour; null: none
  const char* bgImage;   // not owned: the HTML body's background image; null: none
  int32_t separatorOn;
  const char16_t* separatorText;  // not owned; null or empty: "<HR>" for HTML
  int32_t analysisBit0;
  int32_t frames;
  int32_t minFontSize;  // 0: 20
  int32_t firstPage, lastPage;  // from 0, inclusive
  char folder[kExportPathSize];
  int32_t cssInSubfolder;     // the style sheet lies in a folder named after the document
  int32_t imagesInSubfolder;  // pictures go to the folder "images" of the output folder
  char fileName[kExportPathSize];
  const char* extension;  // not owned: of the page files; null: getExportExtension(type)
  int32_t articleCount;
  int32_t layout;
  int32_t tabTable;  // in layout mode of a type that writes a page as a table: the page set on tab stops
  const char* sourcePath;  // the PDF file exported (UTF-8); null: `sourceDoc`
  FPDoc* sourceDoc;        // not owned: the open document exported
  TRVDoc* layoutDoc;
  TRVPage* currentPage;
  TRVStyle* style;
  OutputMap* outputMap;
  InputMap* inputMap;
  const InputMap* extraInputMap;  // not owned: entries merged into `inputMap`; null: none
  TRVPicStyle* picStyle;          // made by the start when pictures are on, freed by the end
  // The callbacks the progress record gets (any may be null) and their data.
  void (*progressMessage)(void* data, int id, const char* text);
  void (*progressPercent)(void* data, int percent);
  int (*progressCancel)(void* data);
  void* progressData;
  ProgBar* progress;  // made by the job's start, freed by its end
  float pageShare;
  float totalShare;
  int32_t keepProgress;  // the start leaves the toolkit's progress record as it is
  char* articleHead;  // owned
  char* articleTail;  // owned
  char* pageHead;     // owned
  char* pageTail;     // owned
  const char* wordMapPath;  // not owned; null: no word map
  AnnotItem* annotItems;    // not owned: boxes (table boxes) the analysis reads besides the document's
  // Asked once, before anything is written, with the `count` files of the
  // names the job writes that are there already: nonzero lets the job
  // replace them, 0 stops it (31). Null: the job refuses them (16) unless
  // `overwrite` is set.
  int (*confirmReplace)(void* data, const char* const* paths, int count);
  void* confirmData;
  JobOutputs* outputs;  // the files the running job writes (export/job/job_outputs.h)
};

// The predicates below read the type's row of the format table
// (export/job/export_formats.h).

// The extension of the type's text files (".txt" for a number that is no
// type).
const char* getExportExtension(int type);

// A type placed by position (HTML 4 CSS) with the layout option outside
// article mode, else the file-per-page option.
int isFilePerPage(const ExportJob* job);
// The layout option, except for a type that ignores it (Palm) and in
// article mode.
int isLayoutMode(const ExportJob* job);
int wantsCaptions(const ExportJob* job);
// Images-only off, a type placed by position, layout mode and text on.
int isCssLayoutWithText(const ExportJob* job);
// A type whose layout mode makes each page a table (HTML 3.2, HTML 4,
// Open eBook) with `flag` set.
int usesLayoutTables(int type, int flag);
// Text on and a type that writes a small web site (HTML, Open eBook).
int wantsSiteFiles(const ExportJob* job);

// Article mode writes a file per article with the file-per-page option,
// and where the output is a folder (no file name): the layout that makes a
// folder of pages does not apply to articles.
int isFilePerArticle(const ExportJob* job);
// isFilePerPage, or the frames option.
int isFilePerPageOrFrames(const ExportJob* job);
// Frees the four owned texts and clears them.
void freeExportStrings(ExportJob* job);
