#pragma once
// The CMap construction operators, added to the interpreter's table by the
// fonts library's engine part; they act only while CMap text is read.
#include "core/objects/object.h"

int fpfBegincmap(FPDoc* doc);
int fpfBeginnotdefrange(FPDoc* doc);
int fpfBegincodespacerange(FPDoc* doc);
int fpfEndcodespacerange(FPDoc* doc);
int fpfBegincidrange(FPDoc* doc);
int fpfEndcidrange(FPDoc* doc);
int fpfBeginbfrange(FPDoc* doc);
int fpfEndbfrange(FPDoc* doc);
int fpfBeginbfchar(FPDoc* doc);     // beginbfchar, begincidchar
int fpfEndbfchar(FPDoc* doc);       // endbfchar, endcidchar
int fpfUsecmap(FPDoc* doc);
