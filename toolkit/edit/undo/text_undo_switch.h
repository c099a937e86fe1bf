#pragma once
// The document's switch for fine-grained text-layout undo records: re-flow,
// galley joins, overset flow and story building turn it off while they
// move text, whose whole state snapshots and structure records keep.
#include "core/objects/document_record.h"

void fpDocSetTextUndoOff(FPDoc* doc, int off);
// 1 when the document exists and its switch is on.
int fpDocTextUndoOn(const FPDoc* doc);

// Turns the switch off for its lifetime and back to what it was.
class TextUndoOff {
 public:
  explicit TextUndoOff(FPDoc* doc) : doc_(doc), was_(doc ? doc->textUndoOff : 0) { fpDocSetTextUndoOff(doc, 1); }
  ~TextUndoOff() { fpDocSetTextUndoOff(doc_, was_); }
  TextUndoOff(const TextUndoOff&) = delete;
  TextUndoOff& operator=(const TextUndoOff&) = delete;

 private:
  FPDoc* doc_;
  int was_;
};

// Turns the switch on for its lifetime (fine-grained records kept) and back
// to what it was.
class TextUndoOn {
 public:
  explicit TextUndoOn(FPDoc* doc) : doc_(doc), was_(doc ? doc->textUndoOff : 0) { fpDocSetTextUndoOff(doc, 0); }
  ~TextUndoOn() { fpDocSetTextUndoOff(doc_, was_); }
  TextUndoOn(const TextUndoOn&) = delete;
  TextUndoOn& operator=(const TextUndoOn&) = delete;

 private:
  FPDoc* doc_;
  int was_;
};
