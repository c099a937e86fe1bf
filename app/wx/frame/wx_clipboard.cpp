#include "wx/frame/wx_clipboard.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

bool WxClipboard::open() { return wxTheClipboard->Open(); }

void WxClipboard::close() { wxTheClipboard->Close(); }

bool WxClipboard::has(const std::string& format) {
  return wxTheClipboard->IsSupported(wxDataFormat(wxString::FromUTF8(format)));
}

bool WxClipboard::read(const std::string& format, std::string* bytes) {
  wxCustomDataObject data(wxDataFormat(wxString::FromUTF8(format)));
  if (!wxTheClipboard->GetData(data)) return false;
  bytes->assign(static_cast<const char*>(data.GetData()), data.GetSize());
  return true;
}

void WxClipboard::add(const std::string& format, const std::string& bytes) {
  auto* data = new wxCustomDataObject(wxDataFormat(wxString::FromUTF8(format)));
  data->SetData(bytes.size(), bytes.data());
  wxTheClipboard->AddData(data);
}

void WxClipboard::empty() { wxTheClipboard->Clear(); }
