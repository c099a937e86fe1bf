#pragma once
// The samples an EPS image is written with: the part of the image that the
// area shows, at most at the resolution printing it needs (kEpsImageDpi),
// within a held-bytes budget; the rows the image's data holds decoded first,
// so that an image claiming far more samples than its data holds is not
// written as pages of zeros.
#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry/geometry_types.h"
#include "doc/content/image_info.h"
#include "render/eps/eps_internal.h"

// Dots per inch an area's images are written at, at most.
constexpr double kEpsImageDpi = 300;
// Bytes of written samples held for one image, at most: a grid beyond it is
// halved along both sides until it fits.
constexpr uint64_t kEpsHeldBytes = uint64_t{32} << 20;

// The written grid: `columns` x `rows` samples over the part u0..u1 across
// and t0..t1 down (t from the top row) of the image's unit square, and the
// matrix placing the grid's unit square on the page.
struct EpsImageGrid {
  double u0, u1, t0, t1;
  int32_t columns, rows;
  FPMatrix matrix;
};

// The grid of an image of `sourceColumns` x `sourceRows` samples drawn by
// `ctm`, `pixelBits` bits a written sample: in area mode the part the area
// shows at kEpsImageDpi at most; in clip-path mode and inside glyph
// procedures and pattern cells every sample. False when none of the image
// lies in the area.
bool epsImageGrid(const EpsContext* eps, int32_t sourceColumns, int32_t sourceRows, uint64_t pixelBits,
                  const FPMatrix& ctm, EpsImageGrid* grid);

// The source sample (of `count`) that written sample `index` of `written`
// takes, over the part start..end of the source.
int32_t epsGridSource(double start, double end, int32_t index, int32_t written, int32_t count);

// The matrix of the grid's rows from `first` up to (not including) `end`.
FPMatrix epsGridRows(const EpsImageGrid& grid, int32_t first, int32_t end);

// `count` pixels of `pixelBits` bits each from `in` to `out`: pixel i of
// `out` is pixel `sources[i]` of `in` (rows packed most significant bit
// first); `out` holds (count x pixelBits + 7) / 8 bytes.
void epsPickPixels(const uint8_t* in, const std::vector<int32_t>& sources, uint64_t pixelBits, uint8_t* out);

// How an image's samples are written: as they stand (device families), Lab
// made RGB, or single-component spaces PostScript has no direct form for
// (Indexed, Separation, DeviceN, ICC without a device family) expanded
// through a palette of device colours.
enum class EpsSampleForm { Direct, Lab, Palette };

struct EpsImagePlan {
  EpsSampleForm form = EpsSampleForm::Direct;
  int family = 0;  // output colour space kind 1 to 3; 0 for a mask
  int inComponents = 1;
  int outComponents = 1;
  int inBits = 8;
  int outBits = 8;
  std::vector<uint8_t> palette;  // entries x outComponents bytes
  // One source row (`width` samples) into a row of the written form.
  void (*convert)(const EpsImagePlan&, const FPImageInfo&, const uint8_t*, std::vector<uint8_t>*) = nullptr;
  uint64_t sourceRowBytes(const FPImageInfo& info) const {
    return (uint64_t(info.width) * uint64_t(inComponents) * uint64_t(inBits) + 7) / 8;
  }
  uint64_t pixelBits() const { return uint64_t(outComponents) * uint64_t(outBits); }
};

// The plan for an image; false when it has no form PostScript can take.
bool epsPlanImage(FPPage* page, const FPImageInfo& info, EpsImagePlan* plan);

// The written rows of one source, each the source row the grid gives it
// turned into the written form and sampled to the grid's columns. Rows past
// the end of the source's data are zeros.
struct EpsHeldRows {
  std::vector<uint8_t> bytes;  // rows x rowBytes
  uint64_t rowBytes = 0;
  int32_t rowsWithData = 0;    // the first rows, whose source rows the data held
};

// Reads one source row into the buffer (sized to a row); false at the end
// of the data.
using EpsRowReader = bool (*)(void* source, std::vector<uint8_t>* row);
// A source row turned into a written row of `pixelBits` a sample.
using EpsRowMaker = void (*)(const void* maker, const uint8_t* sourceRow, uint8_t* writtenRow);

// Fills `held` with the grid's rows of a source of `sourceRows` rows of
// `sourceRowBytes`, read top row first (each only as far as the grid's last
// row needs).
void epsHoldRows(const EpsImageGrid& grid, int32_t sourceRows, uint64_t sourceRowBytes, uint64_t writtenRowBytes,
                 EpsRowReader read, void* source, EpsRowMaker make, const void* maker, EpsHeldRows* held);

// The columns of the source (of `count`) that the grid's columns take.
std::vector<int32_t> epsGridColumns(const EpsImageGrid& grid, int32_t count);

// The longest string PostScript holds: an image inside a procedure is one.
constexpr uint64_t kEpsMaxStringBytes = 65535;

// Writes bytes as lower-case hexadecimal pairs, 40 bytes a line, a block at
// a time (the string of an image inside a procedure).
void epsPutHex(EpsContext* eps, const uint8_t* bytes, std::size_t count);

// The data source that reads what epsPutPacked writes after the image
// operator.
extern const char kEpsPackedSource[];
// Writes bytes run-length coded, then in ASCII base-85, ending with the
// base-85 end "~>" and a line end.
void epsPutPacked(EpsContext* eps, const uint8_t* bytes, std::size_t count);

// The image's soft mask or stencil mask written with it as one ImageType 3
// image (PostScript 3, which the file then declares), inside a procedure too
// (its pixels then a string, within kEpsMaxStringBytes): where the mask shows
// the image, its samples; elsewhere what lies under it. 1 when the image
// has such a mask and was written, 0 when it has none (nothing written),
// or -1 with the error.
int epsWriteMaskedImage(EpsContext* eps, VisObj* node, const EpsImagePlan& plan, const FPImageInfo& info,
                        FPStream* stream, const FPMatrix& ctm);
