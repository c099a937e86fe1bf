#include "wx/frame/wx_clipboard.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

bool WxClipboard::open() { return wxTheClipboard->Open(); }

void WxClipboard::close() {
  if (pending_) wxTheClipboard->SetData(pending_);
  pending_ = nullptr;
  wxTheClipboard->Close();
}

namespace {

// Text goes in the system's own text format, which other programs read.
bool isText(const std::string& format) { return format == kClipboardTextFormat; }

}  // namespace

bool WxClipboard::has(const std::string& format) {
  if (isText(format)) return wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT);
  return wxTheClipboard->IsSupported(wxDataFormat(wxString::FromUTF8(format)));
}

bool WxClipboard::read(const std::string& format, std::string* bytes) {
  if (isText(format)) {
    wxTextDataObject text;
    if (!wxTheClipboard->GetData(text)) return false;
    const wxString got = text.GetText();
    const wxScopedCharBuffer utf8 = got.utf8_str();
    bytes->assign(utf8.data(), utf8.length());
    return true;
  }
  wxCustomDataObject data(wxDataFormat(wxString::FromUTF8(format)));
  if (!wxTheClipboard->GetData(data)) return false;
  bytes->assign(static_cast<const char*>(data.GetData()), data.GetSize());
  return true;
}

void WxClipboard::add(const std::string& format, const std::string& bytes) {
  if (!pending_) pending_ = new wxDataObjectComposite;
  if (isText(format)) {
    pending_->Add(new wxTextDataObject(wxString::FromUTF8(bytes.data(), bytes.size())), true);
    return;
  }
  auto* data = new wxCustomDataObject(wxDataFormat(wxString::FromUTF8(format)));
  data->SetData(bytes.size(), bytes.data());
  pending_->Add(data);
}

void WxClipboard::empty() {
  delete pending_;
  pending_ = nullptr;
  wxTheClipboard->Clear();
}
