// Preparation steps of a save. Until page records exist no page can be
// loaded, edited or moved, so none of these finds work to do.
#include "doc/save_steps.h"

int fpDocTidyFonts(FPDoc*) { return 0; }
int fpSaveSubsetFonts(FPDoc*) { return 0; }
int fpDocProcessPages(FPDoc*, int) { return 0; }
int fpDocMarkEditedPages(FPDoc*) { return 0; }
void fpDocClearPageMarks(FPDoc*) {}
int fpSaveRecordChangeLog(FPDoc*) { return 0; }
int fpSaveRebuildPageTree(FPDoc*) { return 0; }
