// The registration order, and the families whose macros are not built yet
// (their targets answer their names and fail with error 26 when expanded).
#include "export/macros/macro_registrars.h"

#include "export/macros/pending_macro.h"

namespace {

// The targets whose results go through the output map at the top level.
constexpr int kThroughMap = 1;

}  // namespace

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

void registerAlignMacro(Srep* srep) { addPendingTargets(srep, {"ALIGN"}); }

void registerIncludeMacros(Srep* srep) {
  addPendingTargets(srep, {"INCLUDE", "INCLUDELINE", "INCLUDEFROM", "INCLUDETO"});
}

void registerPictureMacros(Srep* srep) {
  addPendingTargets(srep, {"PIC_COUNT", "PIC_NUM", "PIC_SPACE", "PIC_DEPTH", "CAPTION", "PIX_WIDTH|PIX_HEIGHT",
                           "PIC_EXT", "BYTES_PER_LINE", "NUM_BYTES", "PIC_DISP_NUM", "OPI", "OPINAME", "PIC_REZ"});
}

void registerIndentMacros(Srep* srep) { addPendingTargets(srep, {"INDENT", "INDENTSIZE", "MARGINSIZE"}); }
void registerMarkupMacro(Srep* srep) { addPendingTargets(srep, {"MARKUP"}); }

void registerIndexMacros(Srep* srep) {
  addPendingTargets(srep, {"INFOTABLE", "GALLEYINDEX", "IMAGEINDEX", "PARAINDEX",
                           "IGISBOLD|IGISITALIC|IGISMONOSPC|IGISBASECOL|IGISSUPSCR|IGISSUBSCR", "GENSETINDEX",
                           "FONTINDEX|FONTBASEINDEX", "IINDEX", "LEADING"});
}

void registerPosMacros(Srep* srep) {
  addPendingTargets(srep, {"HEIGHT|WIDTH|POSX|POSY|PAGEPOSY|PAGEPOSX|PAGEWIDTH|PAGEHEIGHT|POSYR"});
}

void registerBylineMacro(Srep* srep) { addPendingTargets(srep, {"BYLINE"}); }

void registerThreadMacros(Srep* srep) {
  addPendingTargets(srep, {"THREAD|THREAD_TITLE|THREAD_SUBJECT|THREAD_AUTHOR|THREAD_KEY"}, kThroughMap);
  addPendingTargets(srep, {"THREAD_ID"});
}

void registerMediaMacro(Srep* srep) { addPendingTargets(srep, {"MEDIACHANGE|MEDIARESET"}); }
void registerSingleLineParaMacro(Srep* srep) { addPendingTargets(srep, {"ISSNGLLINEPARA"}); }

void registerWidgetMacros(Srep* srep) {
  addPendingTargets(srep, {"WIDGETEXPORTVALUE", "WIDGETINDEX", "ISEQUAL", "WIDGETKEY", "WIDGETOPTION"}, kThroughMap);
}
