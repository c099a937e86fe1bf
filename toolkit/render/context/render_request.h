#pragma once
// The caller's description of one render: which page (or area of it), at
// what size, in which colour device, into which file format. A plain
// record the caller owns and fills, zeroed first.
#include <cstdint>

#include "core/base/progress.h"
#include "core/geometry/geometry_types.h"
#include "core/objects/document_record.h"
#include "doc/content/vis_obj_set.h"
#include "doc/page/page_record.h"
#include "render/device/colour_device.h"

struct PicInfo;

// Format letters of a file render.
enum RenderFormatLetter : int32_t {
  kRenderFormatPNG = ' ',
  kRenderFormatBMP = '/',
  kRenderFormatTIFF = 'E',
  kRenderFormatTIFFKeepOpen = 'M',  // the caller's TIFF stream, left open for the next page
  kRenderFormatRaw = 'c',
  kRenderFormatJPEG = 'f',
};

// The view's drawing callbacks (a render into a window, not into a file),
// in the order the view fills them.
struct RenderDeviceCallbacks {
  DevicePixelOp pixel;
  DeviceSpanOp span;
  DeviceRectOp rect;
  int (*sinkWrite)(RendStruct* context);
  int (*sinkClose)(RendStruct* context);
  void (*beginOffscreen)(RendStruct* context, const FPPoint* position, int rows, int width, const FPColour* colour);
  void (*endOffscreen)();
  void (*oneBitChar)(RendStruct* context, const FPPoint* position, int rows, int width, const uint8_t* bitmap,
                     const FPColour* colour);
  void (*coverageChar)(RendStruct* context, const FPPoint* position, int rows, int width, const uint8_t* bitmap,
                       const FPColour* colour);
  DeviceRowCopyOp rowBytes;
};

struct RenderRequest {
  FPDoc* document;
  FPPage* page;                 // its index + 1 is the page number in messages
  const char* outputPath;       // UTF-8; null or empty where no file is written
  const char* fontsFolder;      // the built-in fonts folder
  int32_t formatLetter;         // RenderFormatLetter
  uint8_t colourDevice;         // RenderDeviceCode: 5, 15, 99, 100, 101 or 211
  int32_t jpegQuality;
  PicInfo* imageStream;         // the caller's open TIFF stream (format 'M'), or null
  const FPRect* area;           // page-space area; null: the page's crop box
  float width, height;          // output size in pixels (file renders) or device size (view)
  float zoom;                   // view only: pixels per point, used when above 0
  int32_t dpi;                  // written into the file; 0 means 72
  const char* firstText;        // texts handed to the image stream's open
  const char* secondText;
  int32_t memoryBudget;         // band memory in kilobytes
  int32_t greyBoxPictures;      // 1: images drawn as plain grey boxes
  int32_t uprightTextOnly;      // text whose matrix turns, skews or mirrors is skipped
  uint8_t greekingSize;         // text at or below this many pixels drawn as a grey bar; 0: never
  uint8_t smoothingLimit;       // glyphs above this many pixels are not anti-aliased
  RenderDeviceCallbacks callbacks;  // the view's; file renders ignore them
  ProgBar* progress;
  float progressShare;          // the part of the progress range this render fills
  uint8_t imageProgress;        // 1: "Rendering image ... ", message cleared at the end
  uint8_t showClipOutlines;     // 1: clipping paths also stroked, 3 pixels wide
  const VisObjSet* passOver;    // nodes left out of this render as excluded ones are; null: none
};

// Renders the request's area of its page into the output path, in the format
// of the format letter, with the request's colour device, band by band within
// the memory budget. The file is written beside its target and put in place
// only when complete: on any failure (31 "User cancel" included) no file is
// left and the target is untouched. A page whose content was read only in
// part renders what was read and succeeds (the page keeps its incomplete
// mark); a page whose content could not be read at all is drawn blank, and
// the read's error returned once the picture is written. Nodes of kinds the renderer cannot draw yet are left out of the
// picture, which is still written; the call then returns error 26 naming how
// many nodes of each kind were left out. Returns 0 or the error code; only
// one render runs at a time (a second one fails with error 27).
int ripRenderPage(const RenderRequest* request);

// Prepares the display list of the request's page as a render would (the
// paints of its paths, its clip tree and form groups) without drawing it,
// for writers that walk the list themselves: 0 or the preparation's error.
int ripPreparePaths(const RenderRequest* request);

// 1 when the last ripRenderPage put its picture in place (or gave its page
// to the caller's stream), whatever it returned; else 0.
int ripRenderWroteFile();
