// The identity CMaps, made here rather than read from the CMap folder: the
// fonts that name them are the most common CID-keyed fonts, and they must
// read wherever the folder is missing or lacks them.
#include "fonts/cmap/cmap_load_internal.h"

#include <cstring>

std::string fpCMapBuiltInText(const char* name) {
  if (!name) return "";
  const bool vertical = std::strcmp(name, "Identity-V") == 0;
  if (!vertical && std::strcmp(name, "Identity-H") != 0) return "";
  // Two-byte codes, each its own CID; Identity-V writes vertically.
  return std::string("/CIDInit /ProcSet findresource begin\n"
                     "12 dict begin\n"
                     "begincmap\n"
                     "/CIDSystemInfo 3 dict dup begin /Registry (Adobe) def /Ordering (Identity) def "
                     "/Supplement 0 def end def\n"
                     "/CMapType 1 def\n") +
         (vertical ? "/WMode 1 def\n" : "") +
         "1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
         "1 begincidrange <0000> <FFFF> 0 endcidrange\n"
         "endcmap\n"
         "end end\n";
}
