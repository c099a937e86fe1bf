// The analysis limits of the toolkit record.
#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "core/ravlin/ravlin_internal.h"

namespace {

// One row of the table below: a position in the record's limit array and the value it starts with.
struct LimitDefault {
  int index;
  const char* name;
  int value;
};

// Each row carries its own index, so the order of rows is free and a limit without a row starts at
// 0. The loop in ravlinSetDefaultLimits stops at the null name, so new rows go before the last
// one.
const LimitDefault kLimitDefaults[] = {
    {kLimitMaxWordsInHeading, "MaxWordsInHeading", 30},
    {kLimitMinBuffSize, "MinBuffSize", 4096},
    {kLimitBigGapRatio, "BigGapRatio", 4},
    {kLimitBreakOutLines, "BreakOutLines", 6},
    {kLimitBreakOutLen, "BreakOutLen", 20},
    {kLimitFontSizeDiff, "FontSizeDiff", 20},
    {kLimitParaFontDiff, "ParaFontDiff", 0},
    {kLimitTableSpacingFactor, "TableSpacingFactor", 1},
    {kLimitMinFontSize, "MinFontSize", 40},
    {kLimitMinAnalAccuracy, "MinAnalAccuracy", 0},
    {kLimitFontSizeGapRatio, "FontSizeGapRatio", 89},
    {0, nullptr, 0},
};

// The record when `index` names a limit; else null with error 19 (or 27).
Ravlin* recordFor(int index) {
  Ravlin* record = trvGetRavlin();
  if (!record) {
    ravlinNotStarted();
    return nullptr;
  }
  if (index < 0 || index >= kRavlinLimitCount) {
    trvSetError(kErrOutOfRange, "Limit index %d out of range", index);
    return nullptr;
  }
  return record;
}

}  // namespace

// Clears both arrays before applying the table, so no limit counts as set afterwards:
// kLimitMinBuffSize ends with the value 4096 and the mark 0.
void ravlinSetDefaultLimits(Ravlin* record) {
  for (int i = 0; i < kRavlinLimitCount; ++i) {
    record->limits[i] = 0;
    record->limitSet[i] = 0;
  }
  for (const LimitDefault* limit = kLimitDefaults; limit->name; ++limit) record->limits[limit->index] = limit->value;
}

int trvGetLimit(int index) {
  Ravlin* record = recordFor(index);
  return record ? record->limits[index] : 0;
}

// Stores the value as given and leaves the mark alone; trvMarkLimitSet is a separate step.
int trvSetLimit(int index, int value) {
  Ravlin* record = recordFor(index);
  if (!record) return 0;
  return record->limits[index] = value;
}

// Gives the index back on success; since 0 is a valid index, failure is -1.
int trvMarkLimitSet(int index) {
  Ravlin* record = recordFor(index);
  if (!record) return -1;
  record->limitSet[index] = 1;
  return index;
}

int trvIsLimitSet(int index) {
  Ravlin* record = recordFor(index);
  return record ? record->limitSet[index] : 0;
}
