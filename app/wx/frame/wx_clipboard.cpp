#include "wx/frame/wx_clipboard.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

bool WxClipboard::open() {
  pending_.clear();
  return wxTheClipboard->Open();
}

void WxClipboard::close() {
  if (!pending_.empty()) {
    auto* data = new wxDataObjectComposite;
    for (const auto& [format, bytes] : pending_) {
      auto* part = new wxCustomDataObject(wxDataFormat(wxString::FromUTF8(format)));
      part->SetData(bytes.size(), bytes.data());
      data->Add(part);
    }
    wxTheClipboard->SetData(data);
    pending_.clear();
  }
  wxTheClipboard->Close();
}

bool WxClipboard::has(const std::string& format) {
  return wxTheClipboard->IsSupported(wxDataFormat(wxString::FromUTF8(format)));
}

bool WxClipboard::read(const std::string& format, std::string* bytes) {
  wxCustomDataObject data(wxDataFormat(wxString::FromUTF8(format)));
  if (!wxTheClipboard->GetData(data)) return false;
  bytes->assign(static_cast<const char*>(data.GetData()), data.GetSize());
  return true;
}

void WxClipboard::add(const std::string& format, const std::string& bytes) { pending_.emplace_back(format, bytes); }

void WxClipboard::empty() {
  pending_.clear();
  wxTheClipboard->Clear();
}
