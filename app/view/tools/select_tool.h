#pragma once
// The selection tool's hold on the document's selection: a click selects
// the object under the pointer, a drag the objects its rectangle meets;
// the page operations drop or set the selection through it.
#include "doc/content/vis_obj.h"
#include "edit/select/select_record.h"
#include "view/guide_drawing.h"
#include "view/tools/tool_host.h"

class VantaSelectObj {
 public:
  VantaSelectObj(ToolHost* host, FPSelect* select) : host_(host), select_(select) {}
  VantaSelectObj(const VantaSelectObj&) = delete;
  VantaSelectObj& operator=(const VantaSelectObj&) = delete;

  void ClearSelection();
  // Selects `node` of the current page alone: 0 or the engine's error.
  int SelectOnly(VisObj* node);
  void Start(ViewPoint point);
  void Track(int flags, ViewPoint point);
  // A click toggles the object under the press; a drag the objects the
  // band meets. 0 or the engine's error.
  int Finish();
  void Redraw(GuideCanvas& canvas) const;
  FPSelect* GetSelect() const { return select_; }

 private:
  ToolHost* host_;
  FPSelect* select_;
  bool dragging_ = false, moved_ = false;
  FPRect band_ = {};
};
