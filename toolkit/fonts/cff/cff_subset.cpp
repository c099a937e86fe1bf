// The CFF subset: read, reached, written, checked.
#include "fonts/cff/cff_subset.h"

#include <new>

#include "fonts/cff/cff_subset_internal.h"

// Turns the names in `keep` into glyph numbers, widens them with cffReachOf, then writes and
// checks the new program. The result is built in a local string and moved out last, so a failure,
// even running out of memory, leaves `*subset` alone.
bool cffSubset(const uint8_t* bytes, uint32_t size, const std::set<std::string>& keep, std::string* subset) {
  try {
    CFFSource source;
    if (!bytes || !cffSourceRead(bytes, size, &source)) return false;
    std::vector<int32_t> wanted;
    std::string name;
    // Starts at 1 because cffReachOf queues glyph 0 itself.
    for (std::size_t g = 1; g < source.charset.size(); ++g)
      if (cffSourceString(source, source.charset[g], &name) && keep.count(name))
        wanted.push_back(static_cast<int32_t>(g));
    const CFFReach reach = cffReachOf(source, wanted);
    std::vector<std::string> kept;
    for (std::size_t g = 0; g < reach.glyphs.size(); ++g) {
      if (!reach.glyphs[g]) continue;
      if (g > 0 && !cffSourceString(source, source.charset[g], &name)) return false;
      kept.push_back(g == 0 ? ".notdef" : name);
    }
    std::string made;
    if (!cffSubsetWrite(source, reach, &made) || !cffSubsetMatches(bytes, size, made, kept)) return false;
    *subset = std::move(made);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}
