#pragma once
// Operands and results of the calculator operators: numbers are popped as
// copies, integer results that leave the 32-bit range become reals, and real
// results that are no number or leave the real range are errors.
#include <cstdint>

#include "core/objects/object.h"

bool calcIsNumber(const FPObj& object);
// The value of an integer or real.
double calcValue(const FPObj& object);

// Pops the top operand into `*object`: 0, or error 21 when the stack is empty.
int calcPop(FPDoc* doc, FPObj* object);
// Pops `*b` (the top) and then `*a`: 0, or error 21.
int calcPopPair(FPDoc* doc, FPObj* a, FPObj* b);

int calcPushInt(FPDoc* doc, int32_t value);
int calcPushBool(FPDoc* doc, bool value);
// An integer result: an integer object when it fits 32 bits, else a real.
int calcPushWide(FPDoc* doc, int64_t value);
// A real result; NaN, infinities and values beyond the real range give error
// 19 "'%s': undefined result" with the operator's name.
int calcPushReal(FPDoc* doc, double value, const char* opName);
