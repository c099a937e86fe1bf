#include "core/parser/operator_table.h"

#include <cstring>

#include "core/base/error_status.h"
#include "core/parser/operators.h"
#include "core/base/sort.h"

namespace {

// Every operator the interpreter knows, in no particular order.
const FPOperator kAllOperators[] = {
    {"mark", fpfMark},
    {"cleartomark", fpfClearToMark},
    {"endnotdefrange", fpfClearToMark},
    {"count", fpfCount},
    {"index", fpfIndex},
    {"exch", fpfExch},
    {"copy", fpfCopy},
    {"type", fpfType},
    {"cvx", fpfCvx},
    {"exec", fpfExec},
    {"null", fpfNull},
    {"CMapName", fpfNull},
    {"CIDSystemInfo", fpfCIDSystemInfo},
    {"true", fpfTrue},
    {"false", fpfFalse},
    {"not", fpfNot},
    {"eq", fpfEq},
    {"ne", fpfNe},
    {"gt", fpfGt},
    {"ge", fpfGe},
    {"lt", fpfLt},
    {"le", fpfLe},
    {"[", fpfArrayOpen},
    {"]", fpfArrayClose},
    {"{", fpfProcOpen},
    {"}", fpfProcClose},
    {"array", fpfArray},
    {"string", fpfString},
    {"get", fpfGet},
    {"put", fpfPut},
    {"readstring", fpfReadstring},
    {"currentfile", fpfCurrentfile},
    {"if", fpfIf},
    {"ifelse", fpfIfelse},
    {"for", fpfFor},
    {"BX", fpfBX},
    {"EX", fpfEX},
    {"stop", fpfStop},
    {"startxref", fpfStartxref},
    {"xref", fpfXref},
    {"<<", fpfDictOpen},
    {"BI", fpfDictOpen},
    {">>", fpfDictClose},
    {"known", fpfKnown},
    {"currentdict", fpfCurrentdict},
    {"userdict", fpfUserdict},
    {"systemdict", fpfUserdict},
    {"FontDirectory", fpfUserdict},
    {"obj", fpfObj},
    {"endobj", fpfEndobj},
    {"R", fpfR},
    {"save", fpNoOp},
    {"restore", fpNoOp},
    {"bind", fpNoOp},
    {"noaccess", fpNoOp},
    {"executeonly", fpNoOp},
    {"readonly", fpNoOp},
    {"endcmap", fpNoOp},
    {"EI", fpNoOp},
    {"usecmap", fpfUsecmap},
    {"idiv", fpfIdiv},
    {"cvr", fpfCvr},
    {"div", fpfDiv},
    {"exp", fpfExp},
    {"floor", fpfFloor},
    {"ln", fpfLn},
    {"log", fpfLog},
    {"mod", fpfMod},
    {"mul", fpfMul},
    {"roll", fpfRoll},
    {"neg", fpfNeg},
    {"or", fpfOr},
    {"round", fpfRound},
    {"sin", fpfSin},
    {"bitshift", fpfBitshift},
    {"ceiling", fpfCeiling},
    {"cos", fpfCos},
    {"cvi", fpfCvi},
    {"sqrt", fpfSqrt},
    {"sub", fpfSub},
    {"truncate", fpfTruncate},
    {"xor", fpfXor},
    {"abs", fpfAbs},
    {"add", fpfAdd},
    {"and", fpfAnd},
    {"atan", fpfAtan},
    {"closefile", fpfClosefile},
    {"eexec", fpfEexec},
    {"definefont", fpfDefinefont},
    {"StandardEncoding", fpfStandardEncoding},
    {"begincmap", fpfBegincmap},
    {"beginnotdefrange", fpfBeginnotdefrange},
    {"begincodespacerange", fpfBegincodespacerange},
    {"endcodespacerange", fpfEndcodespacerange},
    {"begincidrange", fpfBegincidrange},
    {"endcidrange", fpfEndcidrange},
    {"beginbfrange", fpfBeginbfrange},
    {"endbfrange", fpfEndbfrange},
    {"beginbfchar", fpfBeginbfchar},
    // Not in the classic vocabulary, but the UTF and several CJK CMaps that
    // ship with the system map single codes to CIDs with them.
    {"begincidchar", fpfBeginbfchar},
    {"endcidchar", fpfEndbfchar},
    {"endbfchar", fpfEndbfchar},
    {"findresource", fpfFindresource},
    {"defineresource", fpfDefineresource},
    {"dup", fpfDup},
    {"pop", fpfPop},
    {"dict", fpfDict},
    {"def", fpfDef},
    {"begin", fpfBegin},
    {"end", fpfEnd},
    {"stream", fpfStream},
    {"endstream", fpfEndstream},
    {"BDC", fpfBeginMarkedProps},
    {"BMC", fpfBeginMarked},
    {"DP", fpfMarkPointProps},
    {"MP", fpfMarkPoint},
    {"EMC", fpfEndMarked},
    {"b", fpfCloseFillStroke},
    {"B", fpfFillStroke},
    {"b*", fpfCloseEOFillStroke},
    {"B*", fpfEOFillStroke},
    {"c", fpfCurveTo},
    {"f", fpfFill},
    {"F", fpfFillOld},
    {"f*", fpfEOFill},
    {"h", fpfClosePath},
    {"l", fpfLineTo},
    {"m", fpfMoveTo},
    {"n", fpfEndPath},
    {"re", fpfRectangle},
    {"s", fpfCloseStroke},
    {"S", fpfStroke},
    {"sh", fpfShade},
    {"v", fpfCurveToV},
    {"W", fpfClip},
    {"W*", fpfEOClip},
    {"y", fpfCurveToY},
    {"q", fpfGSave},
    {"Q", fpfGRestore},
    {"BT", fpfBeginText},
    {"ET", fpfEndText},
    {"Tc", fpfCharSpacing},
    {"Td", fpfTextMove},
    {"TD", fpfTextMoveLeading},
    {"Tf", fpfTextFont},
    {"Tj", fpfShowText},
    {"TJ", fpfShowTextArray},
    {"TL", fpfTextLeading},
    {"Tm", fpfTextMatrix},
    {"Tr", fpfTextRender},
    {"Ts", fpfTextRise},
    {"Tw", fpfWordSpacing},
    {"Tz", fpfHorizScale},
    {"T*", fpfNextLine},
    {"'", fpfNextLineShow},
    {"\"", fpfNextLineShowSpaced},
    {"d0", fpfGlyphWidth},
    {"d1", fpfGlyphWidthBox},
    {"cs", fpfFillSpace},
    {"CS", fpfStrokeSpace},
    {"g", fpfFillGray},
    {"G", fpfStrokeGray},
    {"k", fpfFillCMYK},
    {"K", fpfStrokeCMYK},
    {"rg", fpfFillRGB},
    {"RG", fpfStrokeRGB},
    {"sc", fpfFillColour},
    {"SC", fpfStrokeColour},
    {"scn", fpfFillColourN},
    {"SCN", fpfStrokeColourN},
    {"ID", fpfInlineImageData},
    {"cm", fpfConcat},
    {"d", fpfDash},
    {"i", fpfFlatness},
    {"j", fpfLineJoin},
    {"J", fpfLineCap},
    {"w", fpfLineWidth},
    {"M", fpfMiterLimit},
    {"ri", fpfRenderingIntent},
    {"gs", fpfExtGState},
    {"Do", fpfDo},
};
static_assert(sizeof kAllOperators / sizeof kAllOperators[0] == kOperatorCount);

struct OperatorTable {
  FPOperator entries[kOperatorCount];
  int count;
};

OperatorTable gOperators = {};

}  // namespace

int fpOperatorCompare(const void* a, const void* b) {
  return std::strcmp(static_cast<const FPOperator*>(a)->name, static_cast<const FPOperator*>(b)->name);
}

int fpOperatorAdd(const char* name, FPOpHandler handler) {
  if (gOperators.count >= kOperatorCount) return trvSetError(kErrLimitCheck, "Operator table full");
  gOperators.entries[gOperators.count++] = {name, handler};
  return 0;
}

void fpOperatorTableClear() { gOperators.count = 0; }

int fpOperatorTableBuild() {
  fpOperatorTableClear();
  for (const FPOperator& op : kAllOperators) fpOperatorAdd(op.name, op.handler);
  if (shellSort(gOperators.entries, gOperators.count, sizeof(FPOperator), fpOperatorCompare) < 0) {
    fpOperatorTableClear();
    return trvGetError();
  }
  return 0;
}

int fpOperatorCount() { return gOperators.count; }

FPOpHandler fpOperatorFind(const char* name) {
  int low = 0, high = gOperators.count - 1;
  while (low <= high) {
    int middle = (low + high) / 2;
    int order = std::strcmp(name, gOperators.entries[middle].name);
    if (order == 0) return gOperators.entries[middle].handler;
    if (order < 0)
      high = middle - 1;
    else
      low = middle + 1;
  }
  return nullptr;
}

const char* fpOperatorName(FPOpHandler handler) {
  for (int i = 0; i < gOperators.count; ++i)
    if (gOperators.entries[i].handler == handler) return gOperators.entries[i].name;
  return nullptr;
}

int fpNoOp(FPDoc*) { return 0; }
