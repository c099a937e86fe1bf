/*
 * Offers several formats to the system clipboard as one object, and tests for or reads a single
 * format. Between open and close, add just queues pairs in pending_, and close builds the
 * composite from them. Reading and setting data need wxTheClipboard open, so callers bracket their
 * work with open and close.
 */
#include "wx/frame/wx_clipboard.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

namespace {

// Text goes in the system's own text format, which other programs read.
bool isText(const std::string& format) { return format == kClipboardTextFormat; }

// The caller owns the new object; close hands it on to the composite.
wxDataObjectSimple* part(const std::string& format, const std::string& bytes) {
  if (isText(format)) return new wxTextDataObject(wxString::FromUTF8(bytes.data(), bytes.size()));
  auto* data = new wxCustomDataObject(wxDataFormat(wxString::FromUTF8(format)));
  data->SetData(bytes.size(), bytes.data());
  return data;
}

}  // namespace

bool WxClipboard::open() {
  pending_.clear();
  return wxTheClipboard->Open();
}

void WxClipboard::close() {
  // With nothing queued, SetData is skipped, so opening just to read leaves the contents alone.
  // wxTheClipboard takes ownership of the composite.
  if (!pending_.empty()) {
    auto* data = new wxDataObjectComposite;
    for (const auto& [format, bytes] : pending_) data->Add(part(format, bytes), isText(format));
    wxTheClipboard->SetData(data);
    pending_.clear();
  }
  wxTheClipboard->Close();
}

bool WxClipboard::has(const std::string& format) {
  if (isText(format)) return wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT);
  return wxTheClipboard->IsSupported(wxDataFormat(wxString::FromUTF8(format)));
}

bool WxClipboard::read(const std::string& format, std::string* bytes) {
  if (isText(format)) {
    wxTextDataObject text;
    if (!wxTheClipboard->GetData(text)) return false;
    const wxString got = text.GetText();
    // The buffer may point into the string, so the string has to outlive it.
    const wxScopedCharBuffer utf8 = got.utf8_str();
    bytes->assign(utf8.data(), utf8.length());
    return true;
  }
  wxCustomDataObject data(wxDataFormat(wxString::FromUTF8(format)));
  if (!wxTheClipboard->GetData(data)) return false;
  bytes->assign(static_cast<const char*>(data.GetData()), data.GetSize());
  return true;
}

void WxClipboard::add(const std::string& format, const std::string& bytes) { pending_.emplace_back(format, bytes); }

void WxClipboard::empty() {
  // Otherwise close would put the queued parts back.
  pending_.clear();
  wxTheClipboard->Clear();
}
