// The registration order of the macro targets: the first target that
// answers a name wins, so the order is part of the behaviour.
#include "export/macros/macro_registrars.h"

void registerExportMacros(Srep* srep) {
  registerAlignMacro(srep);
  registerHeadTailMacros(srep);
  registerPageMacros(srep);
  registerDocInfoMacros(srep);
  registerIncludeMacros(srep);
  registerColourMacro(srep);
  registerColourIndexMacro(srep);
  registerFontNameMacro(srep);
  registerFontFamilyMacro(srep);
  registerFontSizeMacro(srep);
  registerStoryNumMacro(srep);
  registerPictureMacros(srep);
  registerRtfTableMacros(srep);
  registerRepeatMacro(srep);
  registerIndentMacros(srep);
  registerFtruncMacro(srep);
  registerChcaseMacro(srep);
  registerMarkupMacro(srep);
  registerSectionMacro(srep);
  registerTableMacros(srep);
  registerHtmlMacros(srep);
  registerIndexMacros(srep);
  registerPosMacros(srep);
  registerValueMacro(srep);
  registerBylineMacro(srep);
  registerPathnameMacro(srep);
  registerCleanFilenameMacro(srep);
  registerFilenameMacro(srep);
  registerLinkMacros(srep);
  registerThreadMacros(srep);
  registerMathsMacro(srep);
  registerMediaMacro(srep);
  registerSingleLineParaMacro(srep);
  registerEntityMacro(srep);
  registerWidgetMacros(srep);
}
