#pragma once
// Object values made whole, to be stored or pushed: each call gives its own
// value, unlike the shared objects that fpObjInt, fpObjReal and fpObjName
// return. The records a value points to stay owned by their chain.
#include <cstdint>

#include "core/objects/object.h"

constexpr FPObj fpObjMakeRef(FPObjKey key) { return FPObj{.type = kObjRef, .v = {.key = key}}; }
constexpr FPObj fpObjMakeDict(FPDict* dict) { return FPObj{.type = kObjDict, .v = {.dict = dict}}; }
constexpr FPObj fpObjMakeName(FPName* name) { return FPObj{.type = kObjName, .v = {.name = name}}; }
constexpr FPObj fpObjMakeString(FPSTRING* string) { return FPObj{.type = kObjString, .v = {.string = string}}; }
constexpr FPObj fpObjMakeArray(FPArray* array) { return FPObj{.type = kObjArray, .v = {.array = array}}; }
// An executable array.
constexpr FPObj fpObjMakeProc(FPArray* array) { return FPObj{.type = kObjProc, .v = {.array = array}}; }
// A file object: a stream, or a document's stream head.
constexpr FPObj fpObjMakeFile(FPStream* stream) { return FPObj{.type = kObjFile, .v = {.stream = stream}}; }
constexpr FPObj fpObjMakeInt(int32_t value) { return FPObj{.type = kObjInt, .v = {.integer = value}}; }
constexpr FPObj fpObjMakeReal(float value) { return FPObj{.type = kObjReal, .v = {.real = value}}; }
// 0 false, anything else true (kept as 1).
constexpr FPObj fpObjMakeBool(int value) { return FPObj{.type = kObjBool, .v = {.boolean = value ? 1 : 0}}; }
constexpr FPObj fpObjMakeOperator(FPOpHandler op) { return FPObj{.type = kObjOperator, .v = {.op = op}}; }
// An array or dictionary mark carrying its nesting level.
constexpr FPObj fpObjMakeMark(FPObjType markType, int32_t level) { return FPObj{.type = markType, .v = {.level = level}}; }
// A value of a type that carries nothing: null, mark, stop, loop mark.
constexpr FPObj fpObjMakeBare(FPObjType type) { return FPObj{.type = type, .v = {.ptr = nullptr}}; }
