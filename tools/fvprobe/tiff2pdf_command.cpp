// fvprobe tiff2pdf: a TIFF file converted into a PDF of one page per image.
#include <cstdio>

#include "fvprobe/commands.h"
#include "fvprobe/probe_engine.h"
#include "render/files/tiff_glue.h"
#include "render/tiff2pdf/tiff2pdf.h"

int probeTiff2Pdf(int argc, char** argv) {
  if (argc != 2) return probeUsage();
  ProbeEngine engine;
  if (engine.code() != 0) return probeFail("engine");
  tiffGlueClearError();
  if (t2p_convert_file(argv[0], argv[1]) == 0) return 0;
  std::fprintf(stderr, "fvprobe: tiff2pdf: %s\n", tiffGlueFirstError());
  return 1;
}
