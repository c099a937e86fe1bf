#pragma once
// The registrars of the export's macro targets. Each creates its family's
// targets and adds them to the expander; a target that cannot be made is
// left out. The order of registration decides which target answers a name
// two of them accept (the earlier), so registerExportMacros keeps it fixed.
#include <cstdint>

#include "export/macro/srep.h"

// Every registrar below, in the fixed order (after the date target that
// srepCreate registers): 91 targets in all.
void registerExportMacros(Srep* srep);

void registerAlignMacro(Srep* srep);
void registerHeadTailMacros(Srep* srep);
void registerPageMacros(Srep* srep);
void registerDocInfoMacros(Srep* srep);
void registerIncludeMacros(Srep* srep);
void registerColourMacro(Srep* srep);
void registerColourIndexMacro(Srep* srep);
void registerFontNameMacro(Srep* srep);
void registerFontFamilyMacro(Srep* srep);
void registerFontSizeMacro(Srep* srep);
void registerStoryNumMacro(Srep* srep);
void registerPictureMacros(Srep* srep);
void registerRtfTableMacros(Srep* srep);
void registerRepeatMacro(Srep* srep);
void registerIndentMacros(Srep* srep);
void registerFtruncMacro(Srep* srep);
void registerChcaseMacro(Srep* srep);
void registerMarkupMacro(Srep* srep);
void registerSectionMacro(Srep* srep);
void registerTableMacros(Srep* srep);
void registerHtmlMacros(Srep* srep);
void registerIndexMacros(Srep* srep);
void registerLeadingMacro(Srep* srep);
void registerPosMacros(Srep* srep);
void registerValueMacro(Srep* srep);
void registerBylineMacro(Srep* srep);
void registerPathnameMacro(Srep* srep);
void registerCleanFilenameMacro(Srep* srep);
void registerFilenameMacro(Srep* srep);
void registerLinkMacros(Srep* srep);
void registerThreadMacros(Srep* srep);
void registerMathsMacro(Srep* srep);
void registerMediaMacro(Srep* srep);
void registerSingleLineParaMacro(Srep* srep);
void registerEntityMacro(Srep* srep);
void registerWidgetMacros(Srep* srep);

// The depth of the bookmark being written (0 at the outline's top level),
// which NESTING writes.
int32_t* trvNestingCounter();
// The counter one deeper, one shallower, and back at the top level.
void bookmarkNestingEnter();
void bookmarkNestingLeave();
void bookmarkNestingReset();
