#pragma once
// The find and spelling windows' host over a test's page view: the Text
// tool of its view tools takes each found text as its selection.
#include <string>

#include "shell/found_text_host.h"
#include "view/tools/text_view_host.h"

namespace folvo::test {

class ToolFoundHost : public FoundTextHost {
 public:
  ToolFoundHost(TextViewHost& view, PageViewTools& tools) : view_(view), tools_(tools) {}
  TRVDoc* GetLayoutDoc() override { return view_.layout; }
  int GetPageNumber() const override { return view_.model.GetPageNumber(); }
  void ShowMatch(int page, const FPRect&) override { shownPage = page; }
  void SetModified() override { view_.modified = true; }
  bool SelectFoundText(TLSelect* found) override { return tools_.SelectFoundText(found); }
  bool TextMovedSinceFind() const override { return tools_.MovedSinceFind(); }
  bool TextSearchStart(TLine** line, int32_t* index) const override { return tools_.TextSearchStart(line, index); }
  TLSelect* TextSelection() const override {
    const auto* tool = dynamic_cast<const VantaTextObj*>(tools_.GetModeTool());
    return tool && tool->HasTextSelection() ? tool->SelectionOrCaretWord() : nullptr;
  }
  bool MayEdit() const override { return mayEdit; }
  int shownPage = -1;
  bool mayEdit = true;

 private:
  TextViewHost& view_;
  PageViewTools& tools_;
};

}  // namespace folvo::test
