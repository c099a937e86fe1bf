#pragma once
// The picture files of an export job: the picture style its kind and
// resolution make, the files' names, and the pictures of a page written.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct DItem;
struct ExportJob;

// ".jpg" (kinds 0, 1), ".tif" (2, 3), ".bmp" (4), ".png" (5), ".eps" (6); "" otherwise.
const char* getImageExtension(int kind);
// "jpeg", "tiff", "bmp", "png"; "" for EPS and otherwise.
const char* getImageMediaType(int kind);
// The picture style's option word of a kind (0x1001, 0x1041, 0x2004,
// 0x402004, 0x20, 0x10, 0x2; 0 otherwise).
uint32_t getPictureFormatFlags(const ExportJob* job);
// Dots per inch of a resolution index: 1 100, 2 150, 3 300, 4 400, 5 600,
// 6 720, 7 800, 8 1200; 72 otherwise.
int32_t getResolution(int32_t index);

// The job's picture style (owned by the job, referred to by its style):
// the kind's option word, the colour format (grey at least for JPEG, RGB
// for CMYK outside TIFF, kept in the job too), the size by the job's
// resolution, the caption and credit texts of the files. 0, or 4.
int exportCreatePicStyle(ExportJob* job);
// Frees the job's picture style, closing a stream it keeps.
void exportFreePicStyle(ExportJob* job);

// The file name of a picture (a template of the picture's scope): the
// document's cleaned base name made safe for a web address, the page
// number from 1 and the picture's number on its page in two digits each,
// the kind's extension, shortened to the file system's limit. The HTML
// styles name the picture so.
constexpr char kPictureName[] = "[FTRUNC [HTTP_SAFE [CLEAN_FILENAME]][PAGENUM]-[PIC_NUM][PIC_EXT]]";
// The name of a picture an RTF file embeds, found by its marker.
constexpr char kEmbeddedPictureName[] = "[FTRUNC _T_[CLEAN_FILENAME][PAGENUM]-[PIC_NUM][PIC_EXT]]";

// Whether the job's text file holds its pictures (RTF): they are written
// only while the job runs.
bool embedsPictures(const ExportJob* job);

// The file a picture of the current page is written to: the output folder
// (its "images" folder with imagesInSubfolder) and the picture's name. 0,
// or the expansion's error.
int makePictureFileName(ExportJob* job, DItem* picture, std::string* out);

// The folders the job's picture files go to (none when it writes none or
// embeds them), and the test whether a file name there is one that the
// pictures of the job's pages may take.
std::vector<std::string> pictureFolders(const ExportJob* job);
std::function<bool(const std::string& name)> pictureFileNameTest(const ExportJob* job);
// The one TIFF of an images-only job of multi-page TIFF ("<name>.tif" in
// the pictures' folder); "" for another job.
std::string multiPageTiffPath(const ExportJob* job);

// Writes each picture of the current page to its file, one of the job's
// outputs (export/job/job_outputs.h; RTF's, which are embedded, only while
// the job runs), its name joining the toolkit's image names; `share` of the
// progress among them: render zones rendered (or written as EPS), images
// at their output size (or as EPS pictures). 0, the first error, or 31 on
// a cancel request after a picture.
int exportPictures(ExportJob* job, DItem** pictures, int32_t count, float share);

// The one TIFF of an images-only job of multi-page TIFF closed; nothing
// for another job. 0, or the close's error.
int finishMultiPageTiff(ExportJob* job);
