#pragma once
// The article frame: a page box (view/tools/page_box.h) that marks a bead
// of one of the document's article threads. Threads chain beads
// (rectangles) across pages into a reading order. A new frame makes a
// bead: a new thread titled "Untitled" unless the box is extending the
// marked thread, where it goes right after the marked bead. Beads are
// moved, resized and deleted (the thread's last bead deletes the thread),
// and a thread's entries are edited in the Article Properties dialog.
// Threads and beads belong to the document; the box only points at them.
#include "view/tools/page_box.h"

class ArticleBox : public PageBox {
 public:
  explicit ArticleBox(ToolHost* host) : PageBox(host) {}

  // The bead's rectangle (upright) on its page; false with error 3
  // "ArticleRect does not currently reference any article" without a bead.
  bool GetRect(FPRect* rect, PageRange* range, bool* visible) const override;
  PageRGB GetColour() const override { return {0, 0, 0}; }
  // A new bead over the frame (CreateBead), marked and extended from.
  int Create(int mode, int page) override;
  // The bead takes the frame's rectangle; 3 "There is no bead to resize" without one.
  int Commit() override;
  bool HasObject() const override { return bead_ != nullptr; }
  bool DrawAll(BoxFrame* frame) const override { return DrawWithLabel(true, frame); }

  // Marks `bead` (null: nothing); true when a bead is marked after. A bead
  // without a thread is not marked.
  bool SetBead(FPObj* bead);
  FPObj* GetBead() const { return bead_; }
  FPObj* GetThread() const { return thread_; }
  // Whether `bead` is the marked bead or one of its thread.
  bool SameThread(const FPObj* bead) const;
  // Whether `bead` is the marked bead; whether the marked bead is of `thread`.
  bool Marks(const FPObj* bead) const;
  bool InThread(const FPObj* thread) const;
  // The frame back on the marked bead, no drag (a click made no bead).
  void Restore();
  // New beads go into the marked thread (after the marked bead).
  void SetExtending(bool extending) { extending_ = extending; }
  bool IsExtending() const { return extending_; }
  // A new frame from `point`; unless extending, the box marks nothing first.
  void BeginNew(ViewPoint point);
  // A move of the marked bead, its frame shown with its handles.
  void BeginMoveAndDraw();
  // Whether `point` lies on the marked bead's "+" (within 10 pixels of the
  // point 30 left of its right edge and 10 above its bottom edge).
  bool HitPlus(ViewPoint point) const;
  // The corner handle of the marked bead under `point` (PageBox::HitHandle),
  // 0 when the bead is on another page than the one shown.
  int HitBeadHandle(ViewPoint point) const;

  // A bead over the frame in the marked thread (a new one unless
  // extending), after the marked bead when that is not the thread's last;
  // null with the error (a new thread that failed is deleted again).
  FPObj* CreateBead();
  // Deletes `bead` (the thread with it when it is the thread's only
  // bead): the bead to mark next, or null.
  FPObj* DeleteBead(FPDoc* doc, FPObj* bead);
  // The marked thread's entries into the thread from the Article
  // Properties dialog (with `showDialog`; else as they are): 0 (then no
  // longer extending), 31 when the dialog was cancelled, or the error.
  int EditProperties(bool showDialog);
  // Delete or Backspace: the Delete Article dialog ("&Box" disabled for a
  // thread of one bead) deletes the marked bead (the bead after it marked
  // next) or its whole thread. 0, 31 when cancelled, or the error.
  int DeleteWithChoice();
  // The marked bead's frame with its number ("thread-bead" from 1) and,
  // with `handles`, its corner handles and the "+" that extends its
  // thread. False when it is not drawn solid on this page.
  bool DrawWithLabel(bool handles, BoxFrame* frame) const;

 private:
  FPDoc* Document() const;
  // Marks nothing, without repainting (what was marked may be gone).
  void Forget();
  // The frame on the marked bead's rectangle.
  void FrameBead();
  bool IsOnPageShown() const;

  FPObj* bead_ = nullptr;
  FPObj* thread_ = nullptr;
  bool extending_ = false;
};

// The last bead of `thread`'s ring, or null.
FPObj* lastBeadOf(const FPObj* thread);
