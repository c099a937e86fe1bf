// Loading a whole document: open it, load every object of its
// cross-reference and decode every stream that is not for a renderer only
// (the work of `qpdf --check`). One benchmark per file of the benchmark
// documents (bench_paths.h).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_paths.h"
#include "core/objects/document_raii.h"
#include "core/base/error_status.h"
#include "doc/model/doc_engine.h"
#include "doc/model/document_raii.h"
#include "doc/model/object_walk.h"

namespace {

struct LoadCounts {
  long objects = 0;
  long streams = 0;
  long decodedBytes = 0;
};

// Called for each object of the walk with the LoadCounts as `user`; objects that are not streams,
// and streams left to a renderer, count only as objects.
int loadObject(FPObjKey, FPObj* object, void* user) {
  auto* counts = static_cast<LoadCounts*>(user);
  ++counts->objects;
  if (object->type != kObjFile || fpStreamNeedsRenderer(object->v.stream)) return 0;
  long decoded = fpStreamDrain(object, nullptr, nullptr);
  // A failed drain may leave no error recorded; the fallback code keeps the result from being 0,
  // which would read as success.
  if (decoded < 0) return trvGetError() ? trvGetError() : kErrReadFailed;
  ++counts->streams;
  counts->decodedBytes += decoded;
  return 0;
}

void loadEverything(benchmark::State& state, const std::string& path) {
  // Outside the loop, so the engine's start is not timed, while opening and closing the document
  // are.
  folvo::EngineScope engine;
  LoadCounts counts;
  for (auto _ : state) {
    // Reset so the counters describe one load: three iterations over 500 objects report 500, not
    // 1500.
    counts = {};
    folvo::OpenDocPtr doc(fpDocOpen(path.c_str()));
    if (!doc || fpDocForEachObject(doc.get(), loadObject, &counts) != 0) {
      state.SkipWithError(trvGetErrorMsg());
      return;
    }
  }
  state.counters["objects"] = static_cast<double>(counts.objects);
  state.counters["streams"] = static_cast<double>(counts.streams);
  state.counters["decoded_MB"] = static_cast<double>(counts.decodedBytes) / 1e6;
  // This rate counts the file's size on disk once per iteration, unlike decoded_MB.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(path)));
}

}  // namespace

int main(int argc, char** argv) {
  if (fpDocAddEngineParts() != 0) return 1;
  for (const std::filesystem::path& file : folvo::bench::benchFiles()) {
    // Captured by copy below, because the benchmarks run after this loop has ended.
    std::string path = file.string();
    benchmark::RegisterBenchmark(("LoadEverything/" + file.filename().string()).c_str(),
                                 [path](benchmark::State& state) { loadEverything(state, path); })
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
