// Picture files of an export job.
#include "export/job/export_pictures.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/pictures/pictures.h"
#include "core/base/error_status.h"
#include "core/base/path_utils.h"
#include "core/base/file_utils.h"
#include "core/base/progress.h"
#include "core/base/scoped_free.h"
#include "core/ravlin/ravlin.h"
#include "core/text/istr_write.h"
#include "export/job/job_outputs.h"
#include "export/job/export_formats.h"
#include "export/job/export_job.h"
#include "export/job/page_file_names.h"
#include "export/pictures/pic_style.h"
#include "export/style/trv_style.h"
#include "render/files/picture_item.h"

namespace {

struct KindRow {
  const char* extension;
  const char* mediaType;
  uint32_t flags;
};

constexpr KindRow kKinds[] = {{".jpg", "jpeg", 0x1001}, {".jpg", "jpeg", 0x1041}, {".tif", "tiff", 0x2004},
                              {".tif", "tiff", 0x402004}, {".bmp", "bmp", 0x20},   {".png", "png", 0x10},
                              {".eps", "", 0x2}};
constexpr int32_t kResolutions[] = {72, 100, 150, 300, 400, 600, 720, 800, 1200};
constexpr int kColourGrey = 3, kColourRGB = 4, kColourCMYK = 5;

// The multi-page TIFF of an images-only job: the file its pictures go
// into while the job runs (named after the document); empty until its
// first picture.
std::string gMultiPagePath;

int32_t kindOf(const ExportJob* job) {
  // A text file that embeds its pictures takes only JPEG and PNG.
  const bool embedded = embedsPictures(job);
  return embedded && job->pictureKind != kPictureKindJpeg && job->pictureKind != kPictureKindJpegProgressive
             ? kPictureKindPng
             : job->pictureKind;
}

const KindRow* kindRow(int kind) { return kind >= kPictureKindJpeg && kind <= kPictureKindEps ? &kKinds[kind] : nullptr; }

// The folder the pictures go to, with its separator.
std::string pictureFolder(const ExportJob* job) {
  std::string folder = job->folder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (!folder.empty()) folder += '/';
  if (job->imagesInSubfolder && !embedsPictures(job)) folder += "images/";
  return folder;
}

// An images-only job of multi-page TIFF puts every picture into one file.
bool oneFileForAll(const ExportJob* job) { return job->imagesOnly && kindOf(job) == kPictureKindMultiPageTiff; }

bool allDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// The numbers of the pictures of a page (from 0) as its pass finds them,
// each page looked at once; a page that cannot be looked at may take any
// number (its files are named rather than passed over).
class PagePictures {
 public:
  explicit PagePictures(const ExportJob* job) : job_(job) {}

  bool written(int32_t page, long number) {
    auto found = pages_.find(page);
    if (found == pages_.end()) found = pages_.emplace(page, numbersOf(page)).first;
    return !found->second || found->second->count(number) > 0;
  }

 private:
  std::optional<std::set<long>> numbersOf(int32_t index) {
    TRVPage* page = trvDocGetPage(job_->layoutDoc, index);
    if (!page) return std::nullopt;
    trvPageSetProgressSpan(page, 0);
    int32_t count = -1;
    DItem** pictures = trvPageRefresh(page) == 0 ? trvPageGetImages(page, kAnyZone, &count, 0, 0) : nullptr;
    std::optional<std::set<long>> numbers;
    if (count >= 0) {
      numbers.emplace();
      for (int32_t i = 0; i < count; ++i) numbers->insert(pictures[i]->picture.pageSerial);
    }
    std::free(pictures);
    trvPageFree(page);
    trvClearError();
    return numbers;
  }

  const ExportJob* job_;
  std::map<int32_t, std::optional<std::set<long>>> pages_;
};

// "<page>-<number>" of a picture the job writes of a page in its range.
bool pictureNumbers(const ExportJob* job, const std::string& text, PagePictures* pictures) {
  const std::size_t dash = text.find('-');
  if (dash == std::string::npos || !allDigits(text.substr(0, dash)) || !allDigits(text.substr(dash + 1))) return false;
  if (job->articleCount > 0) return true;
  const long page = std::strtol(text.substr(0, dash).c_str(), nullptr, 10);
  if (page < job->firstPage + 1 || page > job->lastPage + 1) return false;
  return pictures->written(static_cast<int32_t>(page - 1), std::strtol(text.substr(dash + 1).c_str(), nullptr, 10));
}

}  // namespace

const char* getImageExtension(int kind) { return kindRow(kind) ? kindRow(kind)->extension : ""; }
const char* getImageMediaType(int kind) { return kindRow(kind) ? kindRow(kind)->mediaType : ""; }

uint32_t getPictureFormatFlags(const ExportJob* job) { return kindRow(kindOf(job)) ? kindRow(kindOf(job))->flags : 0; }

int32_t getResolution(int32_t index) { return index >= 1 && index <= 8 ? kResolutions[index] : kResolutions[0]; }

int exportCreatePicStyle(ExportJob* job) {
  exportFreePicStyle(job);
  gMultiPagePath.clear();
  job->picStyle = trvPicStyleCreate();
  if (!job->picStyle) return trvGetError();
  const uint32_t flags = getPictureFormatFlags(job);
  trvPicStyleSetFlags(job->picStyle, flags);
  if ((flags & kPicStyleJPEG) && job->colourFormat < kColourGrey) job->colourFormat = kColourGrey;
  if (job->colourFormat == kColourCMYK && !(flags & kPicStyleTIFF)) job->colourFormat = kColourRGB;
  if (job->colourFormat <= 0) job->colourFormat = kColourRGB;
  job->picStyle->colourFormat = static_cast<uint8_t>(job->colourFormat);
  if (job->resolutionMode == kResolutionByIndex)
    trvPicStyleSetSize(job->picStyle, getResolution(job->resolutionIndex), 0, kResolutionByIndex);
  else trvPicStyleSetSize(job->picStyle, job->dpiX, job->dpiY, job->resolutionMode);
  const bool plain = !wantsCaptions(job) || usesLayoutTables(job->type, job->layout);
  trvPicStyleSetTemplates(job->picStyle, plain ? "Extracted on [TODAY]" : "Caption:[CAPTION]",
                          plain ? "Taken from:[FILENAME], [TITLE] page [PAGENUM]" : "Taken from:'[TITLE]' page [PAGENUM]");
  if (job->style) trvStyleSetPicStyle(job->style, job->picStyle);
  return 0;
}

void exportFreePicStyle(ExportJob* job) {
  if (!job->picStyle) return;
  if (job->style) trvStyleSetPicStyle(job->style, nullptr);
  trvPicStyleFree(job->picStyle);
  job->picStyle = nullptr;
}

bool embedsPictures(const ExportJob* job) { return exportFormat(job->type).pictures == kPicturesEmbedded && job->textOn; }

int makePictureFileName(ExportJob* job, DItem* picture, std::string* out) {
  if (embedsPictures(job)) {
    // The merge finds the file by the name its marker holds in the text:
    // the bytes the text's writer makes of the same expansion.
    ScopedFree<char16_t> name(pictureNameText(picture, job->style, kEmbeddedPictureName));
    if (!name) return trvGetError();
    *out = pictureFolder(job) + istrWrittenBytes(name.get());
    return 0;
  }
  ScopedFree<char> path(pictureFileName(picture, job->style, (templateLiteral(pictureFolder(job)) + kPictureName).c_str()));
  if (!path) return trvGetError();
  *out = path.get();
  return 0;
}

std::string multiPageTiffPath(const ExportJob* job) {
  if (!oneFileForAll(job)) return "";
  std::string name = expandJobName(job, "[FILENAME].tif");
  pathShorten(name.data());
  return pictureFolder(job) + name.c_str();
}

std::vector<std::string> pictureFolders(const ExportJob* job) {
  if (!job->picturesOn || embedsPictures(job)) return {};
  return {pictureFolder(job)};
}

std::function<bool(const std::string& name)> pictureFileNameTest(const ExportJob* job) {
  const std::string extension = getImageExtension(kindOf(job));
  const std::string prefix = expandJobName(job, "[HTTP_SAFE [CLEAN_FILENAME]]");
  auto pictures = std::make_shared<PagePictures>(job);
  return [job, extension, prefix, pictures](const std::string& name) {
    if (extension.empty() || name.size() <= extension.size() ||
        name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
      return false;
    const std::string stem = name.substr(0, name.size() - extension.size());
    if (stem.compare(0, prefix.size(), prefix) == 0 && pictureNumbers(job, stem.substr(prefix.size()), pictures.get()))
      return true;
    // A name shortened to the limit keeps the start of the document's name
    // and the numbers at its end.
    constexpr std::size_t kKeptStart = 64;
    const std::size_t dash = stem.rfind('-');
    if (name.size() != kMaxNameBytes || prefix.size() <= kKeptStart || dash == std::string::npos ||
        stem.compare(0, kKeptStart, prefix, 0, kKeptStart) != 0)
      return false;
    std::size_t digits = dash;
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(stem[digits - 1]))) --digits;
    return digits < dash && allDigits(stem.substr(dash + 1));
  };
}

// The file a picture is written to: the temporary file of its own name,
// or of the job's one TIFF; its name joins the toolkit's image names.
int pictureFile(ExportJob* job, DItem* picture, std::string* temporary) {
  std::string path = multiPageTiffPath(job);
  if (path.empty())
    if (int rc = makePictureFileName(job, picture, &path)) return rc;
  const bool added = isJobOutput(job, path);
  const int rc = embedsPictures(job) ? stageJobScratch(job, path, temporary) : stageJobOutput(job, path, temporary);
  if (rc) return rc;
  if (oneFileForAll(job)) gMultiPagePath = *temporary;
  return added ? 0 : trvAddImageName(path.c_str());
}

int exportPictures(ExportJob* job, DItem** pictures, int32_t count, float share) {
  if (count <= 0) return 0;
  const float each = share / static_cast<float>(count);
  for (int32_t i = 0; i < count; ++i) {
    std::string temporary;
    if (int rc = pictureFile(job, pictures[i], &temporary)) return rc;
    if (int rc = writePictureFile(pictures[i], job->style, temporary.c_str(), each)) return rc;
    if (!oneFileForAll(job))
      if (int rc = trvPicStyleCloseStream(job->picStyle)) return rc;
    if (trvProgressCheckCancel(job->progress)) return kErrUserCancel;
  }
  return 0;
}

int finishMultiPageTiff(ExportJob* job) {
  if (!job->picStyle || gMultiPagePath.empty()) return 0;
  gMultiPagePath.clear();
  return trvPicStyleCloseStream(job->picStyle);
}
