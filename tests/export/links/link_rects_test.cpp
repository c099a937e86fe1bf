// Which link sources an export writes as links: internal links into the
// pages exported, web addresses of http, https and mailto, files named
// relative to the output; never a script or an absolute file.
#include "export/links/link_rects.h"

#include <gtest/gtest.h>

#include <memory>

#include "analysis/layout/layout_doc.h"
#include "export/links/link_sources.h"
#include "export/links/page_targets.h"

namespace folvo::test {
namespace {

TEST(LinkRects, OnlyFollowableLinksAreWritten) {
  auto doc = std::make_unique<TRVDoc>();
  doc->link.firstPage = 2;
  doc->link.lastPage = 4;
  HyperDest target{};
  const struct {
    int kind;
    const char* text;
    int page;
    bool writable;
  } rows[] = {
      {kLinkSourceUri, "http://example.org/a?b=1&c", 0, true},
      {kLinkSourceUri, "HTTPS://example.org", 0, true},
      {kLinkSourceUri, "mailto:someone@example.org", 0, true},
      {kLinkSourceUri, "mailto:", 0, false},
      {kLinkSourceUri, "javascript:alert(1)", 0, false},
      {kLinkSourceUri, "JavaScript:alert(1)", 0, false},
      {kLinkSourceUri, "file:///etc/passwd", 0, false},
      {kLinkSourceUri, "http://a/\nb", 0, false},
      {kLinkSourceLaunch, "chapter2.pdf", 0, true},
      {kLinkSourceGoToR, "docs/guide.pdf#page=3", 0, true},
      {kLinkSourceLaunch, "/bin/sh", 0, false},
      {kLinkSourceLaunch, "C:\\Windows\\notepad.exe", 0, false},
      {kLinkSourceLaunch, "\\\\server\\share", 0, false},
      {kLinkSourceGoToR, "http://example.org/x.pdf", 0, false},
      {kLinkSourceGoTo, nullptr, 3, true},
      {kLinkSourceGoTo, nullptr, 5, false},  // a page not exported
      {kLinkSourceOther, nullptr, 3, false},
  };
  for (const auto& row : rows) {
    LinkSource source{};
    source.kind = row.kind;
    source.text = const_cast<char*>(row.text);
    source.page = row.page;
    source.target = row.kind == kLinkSourceGoTo ? &target : nullptr;
    EXPECT_EQ(linkSourceWritable(doc.get(), &source), row.writable) << (row.text ? row.text : "go-to") << " " << row.page;
  }
}

}  // namespace
}  // namespace folvo::test
