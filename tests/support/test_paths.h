#pragma once
#include <filesystem>
#include <string>

namespace folvo::test {

// The source tree, from FOLVO_SOURCE_DIR (set by CTest) or the build's own knowledge.
std::filesystem::path sourceDir();

// tests/fixtures/<name>.
std::filesystem::path fixture(const std::string& name);

// The shared corpus of public PDFs (FOLVO_CORPUS, else ../shared/corpus beside the
// checkout); empty when it is not on this machine, so corpus tests can skip.
std::filesystem::path corpusDir();

// The shared benchmark documents (FOLVO_BENCH_DIR, else ../shared/bench
// beside the checkout); empty when they are not on this machine.
std::filesystem::path benchDir();

// The file at `relative` inside the data folder that scripts/prepare-data.sh
// assembles beside the build (found above the test executable); empty when
// it has not been assembled.
std::filesystem::path assembledDataFile(const std::string& relative);

// The cmaps folder that scripts/prepare-data.sh assembles beside the build;
// empty when it has not been assembled.
std::filesystem::path assembledCMapDir();

// The built-in fonts folder (fonts.dir and URW's substitute programs) that
// scripts/prepare-data.sh assembles beside the build; empty when it has not
// been assembled.
std::filesystem::path assembledFontsDir();

// The fvprobe program of the build the tests belong to (found above the
// test executable); empty when it has not been built.
std::filesystem::path probeProgram();

// A fresh, empty folder for one test ('/' in the name becomes '_'), removed
// by the caller when it wants to and, at the latest, when the test program
// ends.
std::filesystem::path scratchDir(const std::string& name);

}  // namespace folvo::test
