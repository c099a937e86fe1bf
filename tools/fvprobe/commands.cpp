/*
 * Holds the table of sub-commands and the two ways a command reports that it did not succeed. A
 * caller walks the table from probeCommands() to the row with a null name and calls the run
 * function of the row it wants with the words after the command's name. Bad arguments end in
 * probeUsage(), which yields 2, and a failed operation ends in probeFail(), which yields 1, so a
 * command can return either call directly as its exit code. Both write to stderr, which keeps
 * stdout for results; batch mode depends on this, as it sends only stdout to the output file.
 */
#include "fvprobe/commands.h"

#include <cstdio>

#include "core/base/error_status.h"

#ifndef FOLVO_VERSION
// Fallback for a build that defines no version; such a build prints "fvprobe 0.0.0".
#define FOLVO_VERSION "0.0.0"
#endif

namespace {

// Takes the common run signature so that it fits the table, and ignores its words: extra ones are
// no error here.
int runVersion(int, char**) {
  std::printf("fvprobe %s\n", FOLVO_VERSION);
  return 0;
}

// Each row gives the name to match, the usage text and the function to run. The usage text repeats
// the name, because the usage list prints only that text after "fvprobe". A usage text that spans
// lines carries its own line breaks and indent. Rows are printed in table order. A new row has to
// stand before the null row, since the walks stop there and would neither find nor print it.
const ProbeCommand kCommands[] = {
    {"version", "version", runVersion},
    {"info", "info FILE [--password P]", probeInfo},
    {"xref", "xref FILE [--password P]", probeXref},
    {"objects", "objects FILE [--password P]", probeObjects},
    {"stream", "stream FILE NUM [--password P]", probeStream},
    {"parse", "parse FILE [--password P]", probeParse},
    {"save", "save IN OUT [--password P] [--rebuild-pages [--check]]", probeSave},
    {"fonts", "fonts FILE [--password P]", probeFonts},
    {"fontfiles", "fontfiles FILE [--password P]", probeFontFiles},
    {"sysfonts", "sysfonts", probeSysFonts},
    {"glyphs", "glyphs FILE FONTNUM [--password P]", probeGlyphs},
    {"subset", "subset FONTFILE OUT CHARS", probeSubset},
    {"t1", "t1 FILE FONTNUM OUT [--password P]", probeType1},
    {"t42", "t42 FILE FONTNUM OUT [--password P]", probeType42},
    {"pages", "pages IN OUT [--password P] OPERATION... (blank AT | delete RANGE | move RANGE AFTER |\n"
              "        insert FILE RANGE AT | extract RANGE | place FILE PAGE ONTO)", probePages},
    {"pageops", "pageops IN OUT [--password P] STEP... (view=N | delete=RANGE | rotate=RANGE:DEG |\n"
                "        crop=RANGE[:X0,Y0,X1,Y1] | reorder=LIST | resize=RANGE:SX,SY | insert-blank=AT |\n"
                "        insert=AT:OTHER.pdf:RANGE | place=PAGE:OTHER.pdf:N | extract=RANGE:NEW.pdf | undo=K)",
     probePageOps},
    {"render",
     "render FILE [PAGE] OUT [--page N] [--dpi D] [--device rgb|rgb32|grey|dither|mono|cmyk] "
     "[--format png|bmp|tiff|jpeg|raw] [--budget KB] [--smooth PX] [--greek PX] [--password P]",
     probeRender},
    {"eps", "eps FILE OUT.eps --page N [--area X0,Y0,X1,Y1] [--clip-paths] [--password P]", probeEps},
    {"picture", "picture FILE OUT --page N [--zone X0,Y0,X1,Y1] [--format png|jpeg|tiff|bmp|eps] "
                "[--colour mono|dither|grey|rgb|cmyk] [--password P]", probePicture},
    {"view", "view FILE OUT.png [--page N] [--zoom Z] [--fit page|width] [--rotate 0|90|180|270] [--size WxH] [--password P]",
     probeView},
    {"outline", "outline FILE [--password P]", probeOutline},
    {"select", "select FILE --page N (--point X,Y | --rect X0,Y0,X1,Y1 | --all) [--group] [--ungroup] [--password P]",
     probeSelect},
    {"objedit", "objedit FILE OUT --page N [--password P] STEP... (select=point:X,Y|rect:X0,Y0,X1,Y1|all |\n"
                "        fill=R,G,B | stroke=R,G,B | width=W | nofill | nostroke | hide | lock | front | back |\n"
                "        move=DX,DY | rotate=DEG | scale=SX,SY | align=L|C|R|T|M|B | copy | paste[=X0,Y0,X1,Y1] |\n"
                "        pastepage[=X0,Y0,X1,Y1] | delete | clip | unclip |\n"
                "        addclip | removeclip | pop | delclip | shapefill=R,G,B | line=X0,Y0,X1,Y1 | rect=X0,Y0,X1,Y1 |\n"
                "        ellipse=X0,Y0,X1,Y1 | polygon=X,Y;X,Y;... | undo=K)",
     probeObjEdit},
    {"links", "links FILE [--password P]", probeLinks},
    {"annots", "annots FILE [--password P] [--rewrite OUT]", probeAnnots},
    {"edit-outline", "edit-outline IN OUT [--password P] OPERATION... (add TITLE PAGE | rename N TITLE | delete N |\n"
                     "        move N AFTER M | move N INTO M)", probeEditOutline},
    {"expand", "expand TEMPLATE [--map html|rtf|text|sylk] [--case upper|lower|title]", probeExpand},
    {"tiff2pdf", "tiff2pdf IN.tif OUT.pdf", probeTiff2Pdf},
    {"insert-image", "insert-image FILE OUT --page N IMAGE [--replace X,Y] [--area X0,Y0,X1,Y1] [--password P]",
     probeInsertImage},
    {"analyse", "analyse FILE [--page N] [--password P]", probeAnalyse},
    {"words", "words FILE --page N [--password P]", probeWords},
    {"export",
     "export FILE OUT [--type KEY] [--preset NAME] [--encoding NAME] [--pages A-B] [--layout [--tab-table]] "
     "[--file-per-page] [--pictures] [--bookmarks] [--frames] [--overwrite] [--table-box X0,Y0,X1,Y1 [--box-only]] "
     "[--image-box X0,Y0,X1,Y1] [--password P]",
     probeExport},
    {"lines", "lines FILE --page N [--explode-save OUT] [--password P]", probeLines},
    {"find", "find FILE TEXT [--case] [--word] [--wildcards] [--pages A-B] [--from PAGE[,CHAR]] [--even|--odd]\n"
             "        [--font NAME] [--size S] [--password P]",
     probeFind},
    {"replace", "replace FILE OUT FIND REPLACE [--all] [--keep-case] [--case] [--word] [--wildcards] [--password P]", probeReplace},
    {"spell", "spell WORD... [--lang en_GB|en_US] [--folder DIR]", probeSpell},
    {"hyphenate", "hyphenate WORD... [--lang en-gb|en-us]", probeHyphenate},
    {"reflow", "reflow FILE OUT --page N [--width-scale F] [--password P]", probeReflow},
    {"format", "format FILE OUT --page N --select STORY:START-END [--password P] STEP...", probeFormat},
    {"edit", "edit FILE OUT --page N [--timings] [--password P] STEP... (caret=STORY:INDEX | caret-at=X,Y | type=TEXT |\n"
             "        delete=K | backspace=K | undo=K)",
     probeEdit},
    {"batch", "batch LIST (lines of OUT<tab>COMMAND<tab>ARG...)", probeBatch},
    {nullptr, nullptr, nullptr},
};

}  // namespace

// Gives other files access to the table, which is local to this one. No count goes with it, so the
// null name is the only sign of its end.
const ProbeCommand* probeCommands() { return kCommands; }

// Returns 2, so a script can tell a wrongly written command line from a failed operation, which
// gives 1. Batch mode prints these codes beside each output name and keeps negative values for an
// output it could not open, so a command should not return one.
int probeUsage() {
  std::fprintf(stderr, "usage:\n");
  // Tests the name and not the pointer: the last row is a real element whose name is null.
  for (const ProbeCommand* command = kCommands; command->name; ++command)
    std::fprintf(stderr, "  fvprobe %s\n", command->usage);
  return 2;
}

// Prints the error that is current at the time of the call, so it must come straight after the
// failure, before another library call can replace that error. Code that finds a problem by itself
// sets an error first, as probeStream does for an object number that is not there. `what` names
// the thing that failed, such as a file, a step or an object.
int probeFail(const char* what) {
  std::fprintf(stderr, "fvprobe: %s: %s: %s\n", what, trvErrorString(), trvGetErrorMsg());
  return 1;
}
