/*
 * Makes a shading the current paint of a render and supplies the writers that lay it down pixel by
 * pixel. Selecting a shading finds or reads its entry, works out the matrices between shading
 * space and device units and, for a mesh, draws the triangles into the use's pixel buffer. The
 * writers then ask shadeColourAt for each pixel and pass what it gives to the device. The entries,
 * the mesh cuts and the one current use live in the context's RenderShades, made when first
 * needed, so a selection has to come before any painting that relies on it.
 */
#include "render/pattern/shading_paint.h"

#include <algorithm>
#include <new>

#include "core/base/error_status.h"
#include "core/geometry/matrix.h"
#include "doc/colour/colour_space.h"
#include "doc/content/vis_flags.h"
#include "doc/content/vis_obj.h"
#include "render/ops/render_clip.h"
#include "render/pattern/shading_state_internal.h"

namespace {

// Shadings kept for a render; the oldest goes first.
constexpr std::size_t kShadesKept = 8;
// Meshes cut for fills kept for a render, up to about this many bytes
// (the newest always), the oldest going first.
constexpr std::size_t kMeshCutBytesKept = std::size_t{128} << 20;

RenderShades* shadesOf(RendStruct* context) {
  if (!context->shades) context->shades = new (std::nothrow) RenderShades();
  return context->shades;
}

// The shading read for the context's device: kept, or read now.
int entryFor(RendStruct* context, RenderShades* shades, FPDict* dict, const FPObj* data, VisObj* node,
             std::shared_ptr<const ShadeEntry>* out) {
  for (const auto& entry : shades->entries) {
    // Entries are matched by the dictionary's address and the device code, as the stored colours
    // are the device's: one shading drawn for two devices has two entries.
    if (entry->dict != dict || entry->device != context->device.code) continue;
    if (entry->unreadable) return trvSetError(kErrNoSuchObject, "shading that cannot be read");
    *out = entry;
    return 0;
  }
  auto entry = std::make_shared<ShadeEntry>();
  int rc = shadeEntryBuild(context, dict, data, node, entry.get());
  // These two errors say nothing about the shading itself, so no entry is kept and a later fill
  // tries the read again.
  if (rc == kErrOutOfMemory || rc == kErrUserCancel) return rc;
  // A shading that cannot be read is read once: its later fills fail at once.
  entry->unreadable = rc != 0;
  // Dropping an entry here does not pull it from under a use or a mesh cut that still refers to
  // it: they share its ownership.
  if (shades->entries.size() >= kShadesKept) shades->entries.pop_front();
  shades->entries.push_back(entry);
  if (rc) return rc;
  *out = entry;
  return 0;
}

std::size_t cutBytes(const MeshRows& rows) {
  return rows.vertices.size() * sizeof(DeviceVertex) + rows.triangles.size() * sizeof(DeviceTriangle) +
         (rows.groupStart.size() + rows.listed.size()) * sizeof(uint32_t);
}

// The mesh of the use's shading cut for its matrix on the context's page:
// kept from an earlier band, or cut now.
int meshCutFor(const RendStruct* context, RenderShades* shades, std::shared_ptr<const ShadeMeshCut>* out) {
  const ShadeUse& use = shades->use;
  const FPMatrix& m = use.device;
  // Device y of the page's top edge, which leaves out the band's first row so that each band of a
  // page finds the same cut. With 800 rows and devBottom 10 it is 810.
  const double rowBase = static_cast<double>(context->outHeight) + context->devBottom;
  for (const auto& cut : shades->cuts) {
    const FPMatrix& c = cut->rows.device;
    // The matrix has to match exactly, since the cut's vertices are already in device units. The
    // cut holds its entry, so an equal pointer cannot be a newer entry at a reused address.
    if (cut->entry == use.entry && c.a == m.a && c.b == m.b && c.c == m.c && c.d == m.d && c.e == m.e && c.f == m.f &&
        cut->rows.rowBase == rowBase && cut->rows.pageRows == context->outHeight) {
      *out = cut;
      return 0;
    }
  }
  auto cut = std::make_shared<ShadeMeshCut>();
  cut->entry = use.entry;
  if (int rc = meshRowsCut(use.entry->mesh, m, rowBase, context->outHeight, context->bandRows, &cut->rows)) return rc;
  // The new cut is counted first. With 60 and 50 MiB kept and 40 MiB new, the sum of 150 passes
  // 128, so the oldest goes and 90 remain.
  std::size_t kept = cutBytes(cut->rows);
  for (const auto& older : shades->cuts) kept += cutBytes(older->rows);
  while (!shades->cuts.empty() && kept > kMeshCutBytesKept) {
    kept -= cutBytes(shades->cuts.front()->rows);
    shades->cuts.pop_front();
  }
  shades->cuts.push_back(cut);
  *out = cut;
  return 0;
}

// The matrices of a fill: shading space to device units and back.
bool placeUse(const RendStruct* context, const FPMatrix& toPage, ShadeUse* use) {
  const FPMatrix scale = {context->xScale, 0, 0, context->yScale, 0, 0};
  // Only the scale is applied: the offset of the device area, devLeft and devBottom, is added in
  // pixelCentre when a pixel is looked up.
  fpMatrixConcat(&use->device, &toPage, &scale);
  if (calcInverseMatrix(&use->toShading, &use->device)) return false;
  const ShadingRecord& s = use->entry->record;
  if (s.shadingType != kShadingFunction) return true;
  FPMatrix domainToDevice;
  fpMatrixConcat(&domainToDevice, &s.functionMatrix, &use->device);
  return calcInverseMatrix(&use->toDomain, &domainToDevice) == 0;
}

// The colour handed in is ignored. A pixel the shading does not reach is not written, so what lies
// beneath stays.
void shadePixel(RendStruct* context, int x, int y, const FPColour*) {
  FPColour painted;
  if (shadeColourAt(context, context->shades->use, x, y, &painted)) context->device.targetPixel(context, x, y, &painted);
}

void shadeSpan(RendStruct* context, int x, int y, int count, const FPColour* colour) {
  for (int n = 0; n < count; ++n) shadePixel(context, x + n, y, colour);
}

// x1 and y1 are exclusive, and rows below 0 are skipped.
void shadeRect(RendStruct* context, int x0, int x1, int y0, int y1, const FPColour* colour) {
  for (int y = std::max(y0, 0); y < y1; ++y) shadeSpan(context, x0, y, x1 - x0, colour);
}

// The device area the fill of `node` may paint: its box within the clip.
FPRect paintedArea(const RendStruct* context, const VisObj* node) {
  // The box is widened by one device unit a side before it is cut to the clip, so pixels on its
  // edge are not lost to rounding. A box ending at 150.5 under a clip ending at 200 gives 151.5.
  // Without a node the whole clip counts.
  FPRect box = context->clipRect;
  if (!node) return box;
  FPRect scaled;
  renderScaleBox(context, fpVisGetBBox(const_cast<VisObj*>(node)), &scaled);
  return {std::min(box.top, scaled.top + 1), std::max(box.left, scaled.left - 1), std::max(box.bottom, scaled.bottom - 1),
          std::min(box.right, scaled.right + 1)};
}

}  // namespace

int shadingPaintSelect(RendStruct* context, FPDict* dict, const FPObj* data, const FPMatrix* toPage, VisObj* node,
                       FPColour* out) {
  RenderShades* shades = shadesOf(context);
  if (!shades) return trvSetError(kErrOutOfMemory, "shading");
  ShadeUse& use = shades->use;
  // Cleared first, so a selection that fails part way leaves no entry of the previous fill to
  // paint with.
  use = ShadeUse{};
  *out = *fpColourGetBlack();
  if (int rc = entryFor(context, shades, dict, data, node, &use.entry)) return rc;
  *out = use.entry->plain;
  if (!placeUse(context, *toPage, &use)) {
    use.entry = nullptr;  // a matrix that collapses the shading paints nothing
  } else if (!use.entry->mesh.triangles.empty() || !use.entry->mesh.patches.empty()) {
    std::shared_ptr<const ShadeMeshCut> cut;
    if (int rc = meshCutFor(context, shades, &cut)) return rc;
    // Only this step depends on the band and the node's box; the cut before it serves the whole
    // page. `meeting` is a list kept in the shades and refilled for each draw.
    if (int rc = shadeMeshDraw(context, paintedArea(context, node), cut->rows, &shades->meeting, &use)) return rc;
  }
  context->shadingPaint = 1;
  return 0;
}

int shadingPaintNothing(RendStruct* context) {
  RenderShades* shades = shadesOf(context);
  if (!shades) return trvSetError(kErrOutOfMemory, "shading");
  // With no entry in the use, shadeColourAt refuses each pixel.
  shades->use = ShadeUse{};
  context->shadingPaint = 1;
  return 0;
}

// Goes through the same entries as a selection but leaves the current use alone, so it can be
// called while another shading is selected.
int shadingPaintEndColour(RendStruct* context, FPDict* dict, const FPObj* data, VisObj* node, FPColour* out) {
  RenderShades* shades = shadesOf(context);
  if (!shades) return trvSetError(kErrOutOfMemory, "shading");
  std::shared_ptr<const ShadeEntry> entry;
  if (int rc = entryFor(context, shades, dict, data, node, &entry)) return rc;
  const ShadingRecord& s = entry->record;
  if (s.shadingType != kShadingAxial && s.shadingType != kShadingRadial)
    return trvSetError(kErrNoSuchObject, "unsupported type2 pattern\n");
  return shadingFunctionColour(&s, &s.t1, 1, out);
}

// The device's writers go in first and three of them are then replaced. Without shades they all
// stay, because shadePixel reads the use through that pointer.
void shadingPaintUseWriters(RendStruct* context) {
  renderUseDeviceWriters(context);
  if (!context->shades) return;
  context->curPixel = shadePixel;
  context->curSpan = shadeSpan;
  context->curRect = shadeRect;
}

void shadingPaintFree(RendStruct* context) {
  // Cleared after the delete so that shadesOf makes a new set if the context is used again.
  delete context->shades;
  context->shades = nullptr;
}

ShadingPaintKeep::ShadingPaintKeep(RendStruct* context)
    : context_(context), kept_(nullptr), inUse_(context->shadingPaint) {
  if (RenderShades* shades = context->shades) kept_ = new (std::nothrow) ShadeUse(std::move(shades->use));
}

ShadingPaintKeep::~ShadingPaintKeep() {
  context_->shadingPaint = inUse_;
  auto* kept = static_cast<ShadeUse*>(kept_);
  if (!kept) return;
  // If the shades were freed in the meantime there is nowhere to put the use back, and it is only
  // deleted.
  if (context_->shades) context_->shades->use = std::move(*kept);
  delete kept;
}
