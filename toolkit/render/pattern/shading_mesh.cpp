#include "render/pattern/shading_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/base/error_status.h"
#include "core/base/work_counter.h"
#include "core/filters/stream.h"
#include "core/objects/object_access.h"

namespace {

// The mesh's data, read MSB first, n bits at a time.
class BitReader {
 public:
  explicit BitReader(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  bool has(int64_t bits) const { return position_ + bits <= int64_t(bytes_.size()) * 8; }
  uint32_t read(int bits) {
    uint32_t value = 0;
    for (int i = 0; i < bits; ++i, ++position_)
      value = value << 1 | ((bytes_[std::size_t(position_ / 8)] >> (7 - position_ % 8)) & 1);
    return value;
  }
  void align() { position_ = (position_ + 7) / 8 * 8; }

 private:
  std::vector<uint8_t> bytes_;
  int64_t position_ = 0;
};

int readData(const FPObj* data, std::vector<uint8_t>* out) {
  FPStream* stream = fpObjGetStream(data);
  if (!stream) return trvSetError(kErrNoSuchObject, "mesh shading: unable to read its data");
  uint8_t chunk[4096];
  for (long got; out->size() < kMeshMaxDataBytes && (got = fpStreamRead(stream, chunk, sizeof chunk)) > 0;) {
    out->insert(out->end(), chunk, chunk + std::min<std::size_t>(std::size_t(got), kMeshMaxDataBytes - out->size()));
    trvWorkAdd(std::size_t(got));
  }
  fpStreamClose(stream);
  return 0;
}

// Reads the values of a mesh's vertices and patches.
class MeshReader {
 public:
  MeshReader(const ShadingRecord& shading, const MeshColourConvert& convert, std::vector<uint8_t> bytes)
      : s_(shading), convert_(convert), bits_(std::move(bytes)) {}

  // Whether the data holds a flag (when `flag`), `points` points and
  // `colours` colours more.
  bool has(bool flag, int points, int colours) const {
    return bits_.has((flag ? s_.bitsPerFlag : 0) + 2 * points * int64_t{s_.bitsPerCoordinate} +
                     colours * int64_t{s_.values} * s_.bitsPerComponent);
  }
  bool hasVertex(bool flag) const { return has(flag, 1, 1); }
  uint32_t flag() { return bits_.read(s_.bitsPerFlag) & 3; }
  FPPoint point() {
    const float x = decoded(s_.bitsPerCoordinate, 0), y = decoded(s_.bitsPerCoordinate, 2);
    return {x, y};
  }
  int colour(MeshColour* out) {
    float values[kColourMaxComponents] = {};
    for (int i = 0; i < s_.values; ++i) values[i] = decoded(s_.bitsPerComponent, 4 + 2 * i);
    return convert_(values, out);
  }
  int vertex(MeshVertex* out) {
    out->p = point();
    return colour(&out->c);
  }
  void align() { bits_.align(); }

 private:
  // A value of `bits` bits mapped by the Decode pair at `pair`.
  float decoded(int bits, int pair) {
    const double maximum = bits >= 32 ? 4294967295.0 : double((uint64_t{1} << bits) - 1);
    const double raw = bits_.read(bits);
    return static_cast<float>(s_.decode[pair] + raw * (double{s_.decode[pair + 1]} - s_.decode[pair]) / maximum);
  }

  const ShadingRecord& s_;
  const MeshColourConvert& convert_;
  BitReader bits_;
};

// Free-form triangles: a flag of 0 starts a triangle of three new vertices;
// 1 and 2 make a triangle of the last one's second or first vertex, its
// third and a new one. Each vertex starts on a byte.
int readFreeForm(MeshReader* in, MeshData* out) {
  MeshTriangle last = {};
  bool started = false;
  while (in->hasVertex(true) && out->triangles.size() < kMeshMaxTriangles) {
    const uint32_t flag = in->flag();
    MeshVertex vertex;
    if (int rc = in->vertex(&vertex)) return rc;
    in->align();
    if (flag == 0) {
      MeshTriangle triangle = {{vertex, {}, {}}};
      for (int k = 1; k < 3; ++k) {
        if (!in->hasVertex(true)) return 0;
        in->flag();
        if (int rc = in->vertex(&triangle.v[k])) return rc;
        in->align();
      }
      last = triangle;
      started = true;
    } else if (started) {
      last = {{flag == 1 ? last.v[1] : last.v[0], last.v[2], vertex}};
    } else {
      continue;  // a triangle that continues none
    }
    out->triangles.push_back(last);
  }
  return 0;
}

// A lattice: rows of VerticesPerRow vertices, each square of two rows' two
// neighbours two triangles.
int readLattice(MeshReader* in, int32_t perRow, MeshData* out) {
  std::vector<MeshVertex> previous, row;
  while (out->triangles.size() < kMeshMaxTriangles) {
    row.clear();
    for (int32_t k = 0; k < perRow; ++k) {
      if (!in->hasVertex(false)) return 0;
      MeshVertex vertex;
      if (int rc = in->vertex(&vertex)) return rc;
      in->align();
      row.push_back(vertex);
    }
    for (std::size_t k = 0; !previous.empty() && k + 1 < row.size(); ++k) {
      out->triangles.push_back({{previous[k], previous[k + 1], row[k]}});
      out->triangles.push_back({{previous[k + 1], row[k + 1], row[k]}});
    }
    previous.swap(row);
  }
  return 0;
}

// The control points of a Coons patch's inside, from its edges.
void coonsInside(FPPoint p[4][4]) {
  auto mix = [](std::initializer_list<std::pair<float, FPPoint>> terms) {
    FPPoint sum = {0, 0};
    for (const auto& [weight, point] : terms) sum.x += weight * point.x, sum.y += weight * point.y;
    return FPPoint{sum.x / 9, sum.y / 9};
  };
  const FPPoint p00 = p[0][0], p01 = p[0][1], p02 = p[0][2], p03 = p[0][3];
  const FPPoint p10 = p[1][0], p13 = p[1][3], p20 = p[2][0], p23 = p[2][3];
  const FPPoint p30 = p[3][0], p31 = p[3][1], p32 = p[3][2], p33 = p[3][3];
  p[1][1] = mix({{-4, p00}, {6, p01}, {6, p10}, {-2, p03}, {-2, p30}, {3, p31}, {3, p13}, {-1, p33}});
  p[1][2] = mix({{-4, p03}, {6, p02}, {6, p13}, {-2, p00}, {-2, p33}, {3, p32}, {3, p10}, {-1, p30}});
  p[2][1] = mix({{-4, p30}, {6, p31}, {6, p20}, {-2, p33}, {-2, p00}, {3, p01}, {3, p23}, {-1, p03}});
  p[2][2] = mix({{-4, p33}, {6, p32}, {6, p23}, {-2, p30}, {-2, p03}, {3, p02}, {3, p20}, {-1, p00}});
}

// The boundary points of a patch in the order the data gives them.
constexpr int kEdgeU[12] = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3, 2, 1};
constexpr int kEdgeV[12] = {0, 1, 2, 3, 3, 3, 3, 2, 1, 0, 0, 0};
// The inside points of a tensor patch, in that order.
constexpr int kInsideU[4] = {1, 1, 2, 2};
constexpr int kInsideV[4] = {1, 2, 2, 1};

// Coons and tensor patches: a flag of 0 starts a patch of its own; 1 to 3
// share an edge (four points, two colours) of the last one.
int readPatches(MeshReader* in, bool tensor, MeshData* out) {
  FPPoint edge[12] = {};
  MeshColour corners[4] = {};
  bool started = false;
  const int inner = tensor ? 4 : 0;
  while (in->has(true, 8 + inner, 2) && out->patches.size() < kMeshMaxPatches) {
    const uint32_t flag = in->flag();
    if (flag != 0 && !started) return 0;  // a patch that continues none: the data cannot be followed
    if (flag == 0 && !in->has(false, 12 + inner, 4)) return 0;
    FPPoint shared[4];
    MeshColour sharedColours[2];
    for (int i = 0; i < 4; ++i) shared[i] = edge[(3 * flag + i) % 12];
    sharedColours[0] = corners[flag], sharedColours[1] = corners[(flag + 1) % 4];
    const int first = flag == 0 ? 0 : 4;
    for (int i = 0; i < first; ++i) edge[i] = shared[i];
    if (flag != 0) corners[0] = sharedColours[0], corners[1] = sharedColours[1];
    MeshPatch patch = {};
    for (int i = first; i < 12; ++i) edge[i] = in->point();
    FPPoint inside[4] = {};
    for (int i = 0; i < inner; ++i) inside[i] = in->point();
    for (int i = flag == 0 ? 0 : 2; i < 4; ++i)
      if (int rc = in->colour(&corners[i])) return rc;
    for (int i = 0; i < 12; ++i) patch.p[kEdgeU[i]][kEdgeV[i]] = edge[i];
    if (tensor) {
      for (int i = 0; i < 4; ++i) patch.p[kInsideU[i]][kInsideV[i]] = inside[i];
    } else {
      coonsInside(patch.p);
    }
    std::copy(corners, corners + 4, patch.corner);
    out->patches.push_back(patch);
    started = true;
  }
  return 0;
}

float bernstein(int i, float t) {
  const float s = 1 - t;
  switch (i) {
    case 0: return s * s * s;
    case 1: return 3 * t * s * s;
    case 2: return 3 * t * t * s;
    default: return t * t * t;
  }
}

}  // namespace

int meshRead(const ShadingRecord& shading, const MeshColourConvert& convert, MeshData* out) {
  std::vector<uint8_t> bytes;
  if (int rc = readData(shading.data, &bytes)) return rc;
  MeshReader in(shading, convert, std::move(bytes));
  switch (shading.shadingType) {
    case kShadingFreeMesh: return readFreeForm(&in, out);
    case kShadingLatticeMesh: return readLattice(&in, shading.verticesPerRow, out);
    default: return readPatches(&in, shading.shadingType == kShadingTensorMesh, out);
  }
}

FPPoint meshPatchPoint(const MeshPatch& patch, float u, float v) {
  FPPoint sum = {0, 0};
  for (int i = 0; i < 4; ++i) {
    const float bu = bernstein(i, u);
    for (int j = 0; j < 4; ++j) {
      const float w = bu * bernstein(j, v);
      sum.x += w * patch.p[i][j].x;
      sum.y += w * patch.p[i][j].y;
    }
  }
  return sum;
}

MeshColour meshPatchColour(const MeshPatch& patch, float u, float v) {
  // corner[0] (0, 0), [1] (0, 1), [2] (1, 1), [3] (1, 0).
  const float w[4] = {(1 - u) * (1 - v), (1 - u) * v, u * v, u * (1 - v)};
  MeshColour out = {};
  for (int k = 0; k < kMeshColourValues; ++k)
    for (int c = 0; c < 4; ++c) out.v[k] += w[c] * patch.corner[c].v[k];
  return out;
}
