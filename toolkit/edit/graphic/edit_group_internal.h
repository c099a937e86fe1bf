#pragma once
// The undo group of one edit: opened by the edit or by its caller, ended
// by the edit or left open for the next one. A failed record never leaves
// a group open behind it.
#include "edit/select/select_record.h"

class EditGroup {
 public:
  // `open`: the edit opens a group `label`; `close`: it ends the innermost
  // group when it is done.
  EditGroup(FPSelect* select, const char* label, bool open, bool close)
      : select_(select), label_(label), open_(open), close_(close) {}

  // Opens the group when the edit owns its opening: 0 or the error.
  int begin();

  // After a failed record (nothing changed yet): the group the edit opened
  // is dropped with what it held, or the caller's is ended when the edit
  // was to end it. Returns `rc`.
  int fail(int rc);

  // Ends the group when the edit is to end it. Returns `rc`, else the
  // end's error.
  int finish(int rc);

 private:
  FPSelect* select_;
  const char* label_;
  bool open_;
  bool close_;
};
