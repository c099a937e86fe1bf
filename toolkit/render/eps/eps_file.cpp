// The EPS file: the preview rendered first, the PostScript section written
// into a temporary file, both joined behind the DOS EPS header into the
// output only when complete. Temporary files go on every exit.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "core/base/atomic_file.h"
#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "core/geometry/rect.h"
#include "doc/page/page_display.h"
#include "render/eps/eps_clip_paths.h"
#include "render/eps/eps_internal.h"
#include "render/eps/eps_write.h"

namespace {

constexpr std::size_t kCopyBlock = 32 * 1024;
constexpr int kPreviewBudgetKB = 512;
constexpr uint8_t kPreviewGreeking = 7;
constexpr uint8_t kPreviewSmoothing = 60;
constexpr int kPreviewQuality = 85;
constexpr double kPreviewMaxPixels = 4096.0 * 4096.0;

// The scale (at most 1) of a preview of `width` x `height` pixels: a preview
// is only a placement aid, so past 4096 x 4096 pixels it is drawn smaller in
// its proportions rather than costing hundreds of megabytes and minutes.
double epsPreviewScale(double width, double height) {
  // The square root spreads the reduction over both sides: 8192 x 8192 has four times the allowed
  // pixels, so the scale is 0.5 and each side becomes 4096. The inner maximum keeps an empty area
  // from dividing by zero.
  return std::min(1.0, std::sqrt(kPreviewMaxPixels / std::max(1.0, width * height)));
}

// The level digit must stay the last character, since writePostScript works out its offset from
// the length of this text.
constexpr char kLevelComment[] = "%%LanguageLevel: 2";

// Removes a temporary file when it goes out of scope.
class TempFile {
 public:
  // Takes charge of the file under this name, whether or not it exists yet. Copying is disabled so
  // that only one object removes it.
  explicit TempFile(std::string path) : path_(std::move(path)) {}
  ~TempFile() {
    if (!path_.empty()) trvRemove(path_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const char* path() const { return path_.c_str(); }

 private:
  std::string path_;
};

// The box's edges as the bounding-box comment gives them: plus a half,
// truncated.
int dscEdge(float value) { return static_cast<int>(double{value} + 0.5); }

std::string headerComments(FPPage* page, const FPRect& box, int fontList) {
  std::string text = "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: Folvo\n%%BoundingBox: ";
  text += std::to_string(dscEdge(box.left)) + " " + std::to_string(dscEdge(box.bottom)) + " " +
          std::to_string(dscEdge(box.right)) + " " + std::to_string(dscEdge(box.top)) + "\n";
  text += std::string(kLevelComment) + "\n";
  const std::time_t now = std::time(nullptr);
  std::tm parts = {};
  char date[64] = "";
  // The time is UTC, as the Z says. If the conversion fails, the date stays empty and the comment
  // is written without one.
  if (gmtime_r(&now, &parts)) std::strftime(date, sizeof date, "(%Y-%m-%dT%H:%M:%SZ)", &parts);
  text += std::string("%%CreationDate: ") + date + "\n";
  if (fontList) epsWriteDocumentFonts(page->doc, &text);
  return text + "%%EndComments\n%%BeginProlog\n%%EndProlog\n%%BeginSetup\n%%EndSetup\n";
}

// The header's "%%LanguageLevel: 2" made 3 in place at `digit` (the level's
// offset in the file), once the body turned out to need PostScript 3.
int raiseLanguageLevel(FILE* file, long digit) {
  // The end is remembered and returned to, so the stream is left where writing stopped. One
  // character replaces another, so nothing after it moves.
  const long end = std::ftell(file);
  const bool done = end >= 0 && digit >= 0 && std::fseek(file, digit, SEEK_SET) == 0 && std::fputc('3', file) != EOF &&
                    std::fseek(file, end, SEEK_SET) == 0;
  return done ? 0 : trvSetError(kErrWriteFailed, "Write failed: EPS PostScript section");
}

std::string illustrationStart(const FPRect& box) {
  std::string text = "\n% Start of illustration\ngsave\n";
  // `rectclip` takes left, bottom, width and height, not two corners: a box from (10, 20) to (110,
  // 70) gives 10, 20, 100 and 50.
  for (double v : {double{box.left}, double{box.bottom}, double{box.right} - box.left, double{box.top} - box.bottom}) {
    epsAppendNumber(&text, v, 4);
    text += ' ';
  }
  return text + "rectclip\n";
}

// The PostScript section of the nodes into the open file.
int writePostScript(FILE* file, VisObj** nodes, int32_t count, FPPage* page, const FPRect& box, const char* fontsFolder,
                    int clipPathMode, int fontList, VisObj* clipNode) {
  EpsContext eps;
  eps.out = file;
  eps.page = page;
  // A null or empty folder both mean the built-in fonts.
  eps.fontsFolder = fontsFolder && fontsFolder[0] ? fontsFolder : fpGetBuiltInFontDir();
  eps.clipPathMode = clipPathMode;
  eps.clipNode = clipNode;
  eps.hasArea = !clipPathMode;
  eps.area = box;
  const long start = std::ftell(file);
  const std::string header = headerComments(page, box, fontList);
  // `sizeof` counts the terminating null, so subtracting 2 gives the index of the last character,
  // the digit. Adding `start` turns the offset in the header into one in the file.
  const long digit = start + static_cast<long>(header.find(kLevelComment) + sizeof kLevelComment - 2);
  epsPut(&eps, header);
  if (clipPathMode) {
    std::string resource;
    if (int rc = epsWriteClipPathResource(&resource, nodes, count)) return rc;
    epsPut(&eps, resource);
  }
  epsPut(&eps, illustrationStart(box));
  epsStartPage(&eps);
  for (int32_t i = 0; i < count; ++i) {
    if (int rc = epsWriteNode(&eps, nodes[i])) return rc;
  }
  while (eps.top > 0) epsRestore(&eps);
  // The states left open by the nodes are restored first, so this `grestore` pairs with the
  // `gsave` of illustrationStart.
  epsPut(&eps, "showpage\ngrestore\n%%EOF\n");
  // The epsPut calls above are not checked one by one; a failed write is picked up here, before
  // the header is touched.
  if (int rc = epsFlushError(&eps)) return rc;
  // Whether PostScript 3 is needed is known only once the nodes are written, long after the header
  // went out, hence the change in place.
  return eps.needsLevel3 ? raiseLanguageLevel(file, digit) : 0;
}

// Lowest byte first whatever the machine's own order: 0x1234 is stored as 34 12 00 00.
void putLittle32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

RenderRequest epsFileRequest(FPPage* page, const char* path, int formatLetter, int device) {
  RenderRequest request = {};
  request.document = page->doc;
  request.page = page;
  request.outputPath = path;
  request.formatLetter = formatLetter;
  request.colourDevice = static_cast<uint8_t>(device);
  request.dpi = 72;
  return request;
}

// Returns 0 for an unknown format; the callers in this file then use kDeviceRGB.
int epsPreviewDevice(int colourFormat) {
  switch (colourFormat) {
    case 1: return kDeviceMono;
    case 2: return kDeviceDitheredGrey;
    case 3: return kDeviceGrey;
    case 4: return kDeviceRGB;
    case 5: return kDeviceCMYK;
    default: return 0;
  }
}

int epsRenderPreview(FPPage* page, const char* fontsFolder, const char* previewPath, const FPRect* area,
                     int colourFormat, int clipPathMode) {
  int rc = 0;
  // In clip path mode nothing is drawn and the file at `previewPath` is left alone. It must
  // already hold the preview, because epsAssembleFile refuses an empty one.
  if (!clipPathMode) {
    FPRect box = *area;
    fpRectNormalise(&box);
    const int device = epsPreviewDevice(colourFormat);
    RenderRequest request = epsFileRequest(page, previewPath, kRenderFormatTIFF, device ? device : kDeviceRGB);
    request.fontsFolder = fontsFolder;
    request.jpegQuality = kPreviewQuality;
    request.area = &box;
    const double width = box.right - box.left, height = box.top - box.bottom;
    const double scale = epsPreviewScale(width, height);
    // Size and resolution shrink together so that the picture still covers the area: 612 x 792
    // points stay 612 x 792 pixels at 72 dpi, while 8192 x 8192 become 4096 x 4096 at 36 dpi. Each
    // is at least 1, even for an area without width or height.
    request.width = static_cast<float>(std::max(1.0, std::round(width * scale)));
    request.height = static_cast<float>(std::max(1.0, std::round(height * scale)));
    request.dpi = static_cast<int32_t>(std::max(1.0, std::round(72 * scale)));
    request.memoryBudget = kPreviewBudgetKB;
    request.greekingSize = kPreviewGreeking;
    request.smoothingLimit = kPreviewSmoothing;
    rc = ripRenderPage(&request);
    // Nodes the renderer cannot draw yet are left out of the preview only.
    if (rc == kErrNotAvailable) rc = 0;
    if (rc) trvRemove(previewPath);
  }
  return rc;
}

int epsAssembleFile(FILE* out, const char* tiffPath, const char* postScriptPath) {
  const int64_t tiffSize = trvFileSize(tiffPath);
  // The second size is asked for only when the first is good, so an error from the preview is the
  // one reported.
  const int64_t psSize = tiffSize > 0 ? trvFileSize(postScriptPath) : 0;
  if (tiffSize <= 0 || psSize <= 0) return trvGetError() ? trvGetError() : trvSetError(kErrOpenFailed, "Empty EPS part");
  // Written as a subtraction from the limit, so that the header and both parts together fit a
  // signed 32-bit size and the header's offsets cannot wrap.
  if (tiffSize > INT32_MAX || psSize > INT32_MAX - tiffSize - kEpsHeaderSize)
    return trvSetError(kErrLimitCheck, "EPS file too large");
  uint8_t header[kEpsHeaderSize] = {0xC5, 0xD0, 0xD3, 0xC6};
  // Offset and length of the PostScript section, which comes after the preview; the pair at 20 and
  // 24 is the preview's, directly behind the header. The two copies below must keep that order.
  // Fields not set here stay zero.
  putLittle32(header + 4, static_cast<uint32_t>(kEpsHeaderSize + tiffSize));
  putLittle32(header + 8, static_cast<uint32_t>(psSize));
  putLittle32(header + 20, kEpsHeaderSize);
  putLittle32(header + 24, static_cast<uint32_t>(tiffSize));
  // FFFF in the checksum field means that no checksum is given.
  header[28] = header[29] = 0xFF;
  if (std::fwrite(header, 1, sizeof header, out) != sizeof header)
    return trvSetError(kErrWriteFailed, "Write failed: EPS header");
  if (int rc = CopyFile(out, tiffPath)) return rc;
  return CopyFile(out, postScriptPath);
}

int epsWriteFile(FILE* out, VisObj** nodes, int32_t count, FPPage* page, const FPRect* box, const char* fontsFolder,
                 int colourFormat, int clipPathMode, int fontList, VisObj* clipNode, const char* picturePath) {
  // From here on the picture file belongs to this function and is removed on every return,
  // including in clip path mode, where the caller supplied it.
  TempFile preview(picturePath);
  FPRect area = *box;
  fpRectNormalise(&area);
  // An area becomes a preview of one pixel a point (fewer on a huge page): it
  // must be a page's.
  if (!clipPathMode) {
    if (int rc = fpRectCheckPageArea(&area, "EPS area", 1)) return rc;
  }
  if (int rc = epsRenderPreview(page, fontsFolder, picturePath, &area, colourFormat, clipPathMode)) return rc;
  char name[1024];
  if (trvTempName(name, sizeof name) != 0) return trvSetError(kErrCreateFailed, "unable to create temporary file");
  TempFile postScript(name);
  FILE* file = trvFopen(name, "wb");
  if (!file) return trvSetError(kErrOpenFailed, "unable to open temporary file");
  int rc = writePostScript(file, nodes, count, page, area, fontsFolder, clipPathMode, fontList, clipNode);
  // Closed before assembling, because buffered output must reach the file before its size is taken
  // and its bytes are copied. It is closed after a failure too, and the first error is kept.
  if (trvFclose(file) != 0 && rc == 0) rc = trvSetError(kErrWriteFailed, "Write failed: EPS PostScript section");
  if (rc == 0) rc = epsAssembleFile(out, picturePath, name);
  return rc;
}

// Prepares the page's paths with the same colour device as the preview. epsExportPageArea calls it
// before collecting nodes, so that the list is taken from the prepared page.
int epsPrepareDisplayList(FPPage* page, const char* fontsFolder, int colourFormat) {
  const int device = epsPreviewDevice(colourFormat);
  RenderRequest request = epsFileRequest(page, "", kRenderFormatRaw, device ? device : kDeviceRGB);
  request.fontsFolder = fontsFolder;
  const int rc = ripPreparePaths(&request);
  return rc == kErrNotAvailable ? 0 : rc;
}

// Returns the page's node array, shortened in place, which the caller frees. Null means either an
// error or no nodes; the caller tells them apart with trvGetError.
VisObj** epsCollectAreaNodes(FPPage* page, const FPRect* area, int withText, int32_t* countOut) {
  *countOut = 0;
  int32_t count = 0;
  VisObj** nodes = fpPageCollectVisObjects(page, &count);
  if (!nodes) return nullptr;
  FPRect box = *area;
  fpRectNormalise(&box);
  int32_t kept = 0;
  for (int32_t i = 0; i < count; ++i) {
    VisObj* node = nodes[i];
    const FPRect& b = node->bbox;
    // Touching counts as meeting: a node whose left edge is at 100 is kept for an area ending at
    // 100.
    const bool meets = b.left <= box.right && b.right >= box.left && b.bottom <= box.top && b.top >= box.bottom;
    bool keep = false;
    switch (node->kind) {
      case kVisGSave:
      // Saves and restores are kept wherever they are, so that they stay paired. Clipping paths
      // outside the area are kept too, because they limit what later nodes paint.
      case kVisGRestore: keep = true; break;
      case kVisPath: keep = meets || fpPaintCodeClips(fpVisPath(node)->paintCode); break;
      case kVisText: keep = meets && withText; break;
      case kVisImage:
      case kVisInlineImage: keep = meets; break;
      default: keep = false;
    }
    // `kept` never passes `i`, so no node is overwritten before it has been looked at.
    if (keep) nodes[kept++] = node;
  }
  *countOut = kept;
  return nodes;
}

int epsWriteFileAt(const char* outputPath, VisObj** nodes, int32_t count, FPPage* page, const FPRect* box,
                   const char* fontsFolder, int colourFormat, int clipPathMode, int fontList, VisObj* clipNode,
                   const char* picturePath) {
  TRVAtomicFile* file = trvAtomicFileOpen(outputPath);
  if (!file) {
    // epsWriteFile normally removes the picture file; it is not reached on this path, so the
    // removal happens here.
    trvRemove(picturePath);
    return trvGetError();
  }
  file->durable = false;
  const int rc = epsWriteFile(file->stream, nodes, count, page, box, fontsFolder, colourFormat, clipPathMode, fontList,
                              clipNode, picturePath);
  if (rc) {
    // A failed write is abandoned rather than committed, so an incomplete EPS does not become the
    // output.
    trvAtomicFileAbort(file);
    return rc;
  }
  return trvAtomicFileCommit(file);
}

int epsExportPageArea(FPPage* page, const FPRect* area, const char* fontsFolder, int colourFormat, int withText,
                      const char* outputPath) {
  if (int rc = epsPrepareDisplayList(page, fontsFolder, colourFormat)) return rc;
  int32_t count = 0;
  VisObj** nodes = epsCollectAreaNodes(page, area, withText, &count);
  // No nodes and no error is an empty page: it goes on with a count of 0 and still produces a
  // file.
  if (!nodes && trvGetError()) return trvGetError();
  char preview[1024];
  int rc = trvTempName(preview, sizeof preview) != 0 ? trvSetError(kErrCreateFailed, "unable to create temporary file")
                                                     : epsWriteFileAt(outputPath, nodes, count, page, area, fontsFolder,
                                                                      colourFormat, 0, withText, nullptr, preview);
  // Frees only the array, not the nodes it points to. It may be null here.
  std::free(nodes);
  return rc;
}
