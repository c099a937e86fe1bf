#pragma once
// Where the benchmark programs find the benchmark documents.
#include <filesystem>
#include <vector>

namespace folvo::bench {

// $FOLVO_BENCH_DIR, else the shared "bench" folder beside the checkout or
// one of its parents; empty when there is none.
std::filesystem::path benchDir();

// The PDF files of benchDir(), in the order the folder lists them.
std::vector<std::filesystem::path> benchFiles();

}  // namespace folvo::bench
