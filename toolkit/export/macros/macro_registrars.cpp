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
void registerHeadTailMacros(Srep* srep) { addPendingTargets(srep, {"HEAD", "TAIL"}); }
void registerPageMacros(Srep* srep) { addPendingTargets(srep, {"PAGENUM", "PAGECOUNT", "PAGELABEL"}); }

void registerDocInfoMacros(Srep* srep) {
  addPendingTargets(srep, {"AUTHOR|CREATED|CREATOR|PRODUCER|TITLE|SUBJECT|KEYWORDS|MODIFIED", "KEY"}, kThroughMap);
}

void registerIncludeMacros(Srep* srep) {
  addPendingTargets(srep, {"INCLUDE", "INCLUDELINE", "INCLUDEFROM", "INCLUDETO"});
}

void registerColourMacro(Srep* srep) { addPendingTargets(srep, {"COLOR|COLOUR"}); }
void registerColourIndexMacro(Srep* srep) { addPendingTargets(srep, {"COLORINDEX|COLOURINDEX"}); }
void registerFontNameMacro(Srep* srep) { addPendingTargets(srep, {"FONTNAME|FONTBASENAME"}); }
void registerFontFamilyMacro(Srep* srep) { addPendingTargets(srep, {"FONTFAMILY|FONTBASEFAMILY"}); }
void registerFontSizeMacro(Srep* srep) { addPendingTargets(srep, {"FONTSIZE|FONTBASESIZE"}); }
void registerStoryNumMacro(Srep* srep) { addPendingTargets(srep, {"STORY_NUM"}); }

void registerPictureMacros(Srep* srep) {
  addPendingTargets(srep, {"PIC_COUNT", "PIC_NUM", "PIC_SPACE", "PIC_DEPTH", "CAPTION", "PIX_WIDTH|PIX_HEIGHT",
                           "PIC_EXT", "BYTES_PER_LINE", "NUM_BYTES", "PIC_DISP_NUM", "OPI", "OPINAME", "PIC_REZ"});
}

void registerRtfTableMacros(Srep* srep) { addPendingTargets(srep, {"RTFFONTTABLE", "RTFCOLORTABLE"}); }
void registerRepeatMacro(Srep* srep) { addPendingTargets(srep, {"REPEAT"}); }
void registerIndentMacros(Srep* srep) { addPendingTargets(srep, {"INDENT", "INDENTSIZE", "MARGINSIZE"}); }
void registerFtruncMacro(Srep* srep) { addPendingTargets(srep, {"FTRUNC"}); }
void registerChcaseMacro(Srep* srep) { addPendingTargets(srep, {"CHCASE"}); }
void registerMarkupMacro(Srep* srep) { addPendingTargets(srep, {"MARKUP"}); }

void registerHtmlMacros(Srep* srep) { addPendingTargets(srep, {"HTMLFONTFAMILY", "HTTP_SAFE"}); }

void registerIndexMacros(Srep* srep) {
  addPendingTargets(srep, {"INFOTABLE", "GALLEYINDEX", "IMAGEINDEX", "PARAINDEX",
                           "IGISBOLD|IGISITALIC|IGISMONOSPC|IGISBASECOL|IGISSUPSCR|IGISSUBSCR", "GENSETINDEX",
                           "FONTINDEX|FONTBASEINDEX", "IINDEX", "LEADING"});
}

void registerPosMacros(Srep* srep) {
  addPendingTargets(srep, {"HEIGHT|WIDTH|POSX|POSY|PAGEPOSY|PAGEPOSX|PAGEWIDTH|PAGEHEIGHT|POSYR"});
}

void registerValueMacro(Srep* srep) { addPendingTargets(srep, {"VALUE"}); }
void registerBylineMacro(Srep* srep) { addPendingTargets(srep, {"BYLINE"}); }
void registerPathnameMacro(Srep* srep) { addPendingTargets(srep, {"PATHNAME"}); }
void registerCleanFilenameMacro(Srep* srep) { addPendingTargets(srep, {"CLEAN_FILENAME"}); }
void registerFilenameMacro(Srep* srep) { addPendingTargets(srep, {"FILENAME"}); }

void registerThreadMacros(Srep* srep) {
  addPendingTargets(srep, {"THREAD|THREAD_TITLE|THREAD_SUBJECT|THREAD_AUTHOR|THREAD_KEY"}, kThroughMap);
  addPendingTargets(srep, {"THREAD_ID"});
}

void registerMediaMacro(Srep* srep) { addPendingTargets(srep, {"MEDIACHANGE|MEDIARESET"}); }
void registerSingleLineParaMacro(Srep* srep) { addPendingTargets(srep, {"ISSNGLLINEPARA"}); }

