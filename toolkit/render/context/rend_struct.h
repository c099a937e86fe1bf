#pragma once
// The render context: everything one render of a page (or of an area of
// it) needs, from the output size and the band memory to the clip state,
// the render operations, the colour device and the output sink. Allocated
// zeroed per render and freed at its end; one render runs at a time.
//
// Device units are page units times the scale, y growing upwards. The
// device frame's top is output row 0 and rows grow downwards: a device y
// is output row (output height + device bottom - y), a device x is column
// (x - device left). A band holds the output rows from its first row up to
// (not including) its end row.
#include <cstddef>
#include <cstdint>

#include "core/base/buffer.h"
#include "core/base/chain.h"
#include "core/base/progress.h"
#include "core/geometry/geometry_types.h"
#include "doc/colour/colour_record.h"
#include "doc/page/page_record.h"
#include "render/context/render_request.h"
#include "render/device/colour_device.h"
#include "render/ops/render_ops.h"
#include "render/raster/raster_scratch.h"

struct FontLookup;
struct GlyphSlot;
struct ImageStoreEntry;
struct PicInfo;
struct RenderUndrawn;
struct TextClipPath;

// Saves of the clip state that the stack keeps; deeper saves are counted only.
constexpr int kRenderStateDepth = 50;

// The clip maps of what is drawn into (the band, or the slot or cell a
// redirect draws into), a byte a pixel, owned together: a redirect saves
// and restores them as one.
struct RenderClipMaps {
  uint8_t* map1;          // the clip mask in force, 1 = visible
  uint8_t* map2;          // scratch mask of a new clip path
  std::size_t size;       // bytes of each
  uint8_t* spare;         // a private map 1 a restore gave up, kept for the next clip; null when none
  std::size_t spareSize;  // its bytes
};

// One saved clip state.
struct RenderSavedState {
  uint8_t* clipMap;        // clip map 1 when saved (null once restored)
  FPRect clipRect;
  int32_t clipTop, clipBottom, clipLeft, clipRight;
  uint8_t clipMapActive;
  uint8_t clipMapInSync;   // clip map 1 was all visible: a clip may replace it
};

// What a cell record holds: a pattern cell read with its origin (device
// steps along the device's axes) or through its matrix (device to cell
// units, for steps that the pattern turns or skews).
enum RenderCellKind : uint8_t {
  kCellNone = 0,
  kCellPattern = 1,
  kCellPatternMatrix = 2,
};

// The pattern cell in force, or the bitmap a memory render draws into.
struct RenderCell {
  uint8_t kind;           // RenderCellKind
  uint8_t coloured;       // 1: the cell's pixels carry colours; 0: a stencil
  uint8_t* pixels;
  uint8_t* mask;          // one byte per cell pixel, non-zero where painted; may be null
  int32_t maskStride;
  int32_t rows;
  int32_t width;
  std::size_t dataSize;   // bytes of `pixels`
  FPMatrix matrix;        // kCellPatternMatrix: device units to cell units
  float originX;          // device x of cell column 0
  float originY;          // device y of cell row 0
  // kCellPattern: the exact device steps between tiles; tile k starts at the
  // origin plus k steps, rounded once, so that its width is the step's floor
  // or ceiling (the cell is the ceiling wide) and no drift builds up. 0: the
  // cell's width or rows.
  double xPeriod, yPeriod;
  const FPDict* pattern;  // the pattern drawn into the cell and the device
  FPMatrix device;        // matrix it was drawn for: a later fill reuses it
};

// Pattern cells kept in a render for fills that use their patterns again
// (render/pattern/pattern_cells.h).
constexpr int kRenderKeptCells = 8;
struct RenderKeptCell {
  RenderCell cell;   // owns its pixels and mask
  uint32_t lastUse;
};
struct RenderCellCache {
  RenderKeptCell kept[kRenderKeptCells];
  int32_t count;
  uint32_t clock;
};

// The images decoded in a render (render/image/image_store.h).
struct RenderImageStore {
  ImageStoreEntry* first;
  int64_t bytes;   // samples held
  uint32_t clock;  // uses so far
};

// Where finished bands go. `write` runs at every band end, `close` once
// after the last band, `abort` instead of `close` when the render fails:
// it abandons the output so that no partial file is left.
struct RenderSink {
  int (*write)(RendStruct* context);
  int (*close)(RendStruct* context);
  void (*abort)(RendStruct* context);
  uint8_t keepOpen;  // the caller's image stream stays open after the render
};

// A transparency group being drawn (render/paint/paint_group.h).
struct RenderGroup {
  const VisObj* start;  // the form's FormStart
  uint8_t* backdrop;    // band pixels as the group first touched them
  uint8_t* shape;       // the group's alpha at each band pixel, 0 where it has not painted
  int32_t left, right;  // band columns it touched (right exclusive; empty when left >= right)
  int32_t top, bottom;  // band rows it touched (bottom exclusive)
  uint8_t isolated;     // /I true: members blend with the group alone, not with what lies below it
};

// Transparency of the paint being drawn (render/paint/paint_alpha.h).
struct RenderAlpha {
  float current;           // constant alpha of the paint, 0..1
  uint8_t blendMode;       // VisBlendMode of the paint
  uint8_t active;          // the paint is blended (alpha below 1, a soft mask or a blend mode)
  uint8_t generation;      // a band pixel whose `touched` byte equals it has its backdrop kept
  uint8_t* backdrop;       // the band's pixels as the paint found them (a byte a pixel on one-bit bands)
  uint8_t* touched;        // one byte a band pixel
  uint8_t* mask;           // soft-mask coverage of the band's pixels, 255 opaque; null when none
  const FPDict* maskDict;  // the soft mask that `mask` holds
  int32_t maskRow;         // first output row of the band it was drawn for
  FPMatrix maskSpace;      // the space its group was drawn in
  uint8_t maskInUse;       // the paint uses `mask`
  const VisObj* owner;     // the node whose transparency the paint took
  uint8_t* shapeBefore;    // the innermost group's alpha of each pixel before the paint
  RenderGroup groups[kFormResourcesDepth];  // the groups being drawn, innermost last
  int32_t groupCount;
};

// The display-list walker of one render, walked once per band.
struct Render {
  FPDoc* document;
  VisObj* list;       // the first node
  FPPage* page;
  FPRect mediaBox;
  FPRect cropBox;
  RenderOps ops;
  int parseError;     // the result of reading the page's content
};

struct RendStruct {
  // target
  FPPage* page;
  VisObj* currentNode;
  VisObj* previousNode;
  VisObj* listHead;
  Render* walker;
  const VisObjSet* passOver;  // the request's nodes left out as excluded ones are, or null

  // band memory
  uint8_t* band;
  RenderClipMaps clipMaps;
  int32_t clipStride;         // = output width
  uint8_t clipMap1InSync;     // clip map 1 may be replaced rather than intersected
  uint8_t drawingIntoClipMap;

  // output
  PicInfo* imageStream;       // the caller's TIFF stream (format 'M'), or the sink's own
  int64_t budget;             // band memory in bytes
  int32_t bandNumber;         // 1, 2, ... for full stripes, 0 for the final short stripe
  int32_t bandRows;
  int32_t endRow;             // exclusive
  int32_t firstRow;

  // size
  float requestedHeight;
  float requestedWidth;
  int32_t fullStripeRows;     // rows covered by the full stripes
  int32_t stripeCount;
  int32_t stripeRows;         // rows of a full stripe
  int64_t bandSize;           // bytes of the band buffer
  int64_t rowBytes;           // bytes of one band row

  // scale
  float xScale;
  float yScale;
  const FPRect* area;

  // device frame
  int32_t devTop, devBottom, devLeft, devRight;

  // clip
  FPRect clipRect;
  int32_t clipTop, clipBottom, clipLeft, clipRight;

  // band frame
  FPRect bandRect;

  // pixel size
  int32_t outHeight;
  int32_t outWidth;

  // polygon being drawn: indices of the points that end a subpath
  int32_t* contourEnds;
  int32_t contourCount;

  // the view's callbacks, glyph output among them (all null for file renders)
  RenderDeviceCallbacks glyphOutput;

  // paint
  int16_t paintCode;          // low byte of the path being drawn

  // current operations: the device's slots 0, 3 and 4, or the clip-map writers
  DevicePixelOp curPixel;
  DeviceSpanOp curSpan;
  DeviceRectOp curRect;

  // state stack
  RenderSavedState states[kRenderStateDepth];
  uint8_t clipMapShared;      // clip map 1 is also held by a saved state
  uint8_t clipMapActive;      // a non-rectangular clip is in force
  uint8_t clipMapPending;     // a clip path goes into the maps only if it is not a rectangle
  int32_t depth;
  int32_t overflowSaves;      // saves past the stack, whose restores pop nothing

  RenderOps ops;
  ColourDevice device;
  RenderCell cell;            // the pattern cell in force (held by `cells`), or the one drawn into
  RenderCellCache cells;
  uint8_t cellTarget;         // drawing into the cell record, not the band
  uint8_t tilingPaint;        // the paint just selected reads the pattern cell
  uint8_t shadingPaint;       // the paint just selected is the shading in use
  struct RenderShades* shades;  // shadings read for the render (render/pattern/shading_paint.h)
  const VisObj* shadedRun;    // the shaded path checked last (render/pattern/shading_run.h)
  uint8_t shadedRunPaints;    // whether it paints its shading itself
  RenderSink sink;

  // settings
  const char* outputPath;
  const char* fontsFolder;
  int32_t dpi;
  int32_t jpegQuality;
  const char* firstText;
  const char* secondText;
  TRVBuffer* points;          // RasterPoint records of the path being drawn
  TRVBuffer* scratch[kRasterScratchSlots];  // the rasteriser's reused arrays (made on first use)
  uint8_t greekingSize;
  uint8_t smoothingLimit;

  // glyph state
  uint8_t glyphOutlineMode;   // paths are glyph outlines (own outlines, glyph procedures)
  uint8_t uprightTextOnly;
  uint8_t uncachedGlyph;      // the glyph is drawn straight into the band, not into a slot
  uint8_t smoothingOn;        // the text being drawn is anti-aliased
  uint8_t type3Glyph;         // a Type 3 glyph procedure is being drawn
  uint8_t centreGlyph;        // an uncached substitute glyph is centred on its origin
  float glyphOriginX;         // device units
  float glyphOriginY;
  FontLookup* fontLookup;     // the document's glyph cache (render/glyph/glyph_cache.h)
  RawFont* glyphProgram;      // the program whose outlines are being drawn
  int16_t currentSlot;        // the slot of the current stored font being drawn into
  GlyphSlot* slotTarget;      // the slot whose bitmap a redirected render draws into
  int32_t type3Depth;         // glyph procedures being drawn inside one another
  const FPObj* type3Procedures[4];  // those procedures, outermost first (kType3MaxDepth)
  TextClipPath* textClip;     // the outlines of clipping text gathered so far

  TRVChain* chain;            // 4 KB blocks for the render's small records
  FPColour defaultColours[2]; // copies of the engine's default colour
  uint8_t showClipOutlines;
  int32_t greyBoxPictures;

  // progress
  ProgBar* progress;
  uint8_t imageProgress;
  float progressShare;
  float shareStep;            // share per step
  float shareDone;            // accumulated share
  uint8_t cancelled;
  float stepSize;
  float stepCounter;
  int32_t lastStep;           // whole part of the step counter last advanced
  int32_t lastPercent;        // last image-progress percentage reported

  uint8_t fileRender;         // 1 for file renders, 0 for the view

  // sink state
  uint8_t* sinkRow;           // the row buffer of the image-stream sinks
  void* rawFile;              // the raw sink's output (TRVAtomicFile)
  int32_t* ditherRow;         // the error row carried from band to band
  bool ditherClean;           // the previous dithered row left no error

  // nodes that this build of the renderer cannot draw yet, by kind
  RenderUndrawn* undrawn;

  RenderAlpha alpha;

  // the decoded samples of the render's images (render/image/image_store.h)
  RenderImageStore imageStore;
};
