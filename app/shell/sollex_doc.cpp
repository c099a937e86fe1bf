#include "shell/sollex_doc.h"

#include <filesystem>

#include "core/base/app_services.h"
#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "render/context/render_engine.h"
#include "shell/prompt.h"

namespace {

CSollexVantaDoc* gCurrent = nullptr;
std::string gDataRoot;

// A password is asked for at most this often before the open gives up.
constexpr int kPasswordTries = 16;

void setDataPaths() {
  if (gDataRoot.empty()) return;
  std::filesystem::path data = gDataRoot;
  fpSetCMapDir((data / "cmaps").c_str());
  fpSetUniFontPath((data / "fonts" / "unifont.ufnt").c_str());
  fpSetBuiltInFontDir((data / "fonts").c_str());
  trvClearError();
}

std::string fileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

void setUpToolkitData(const std::string& dataRoot) {
  gDataRoot = dataRoot;
  fpRenderAddEngineParts();
}

CSollexVantaDoc::~CSollexVantaDoc() {
  if (gCurrent == this) {
    gCurrent = nullptr;
    setDocumentPath(nullptr);
  }
}

int CSollexVantaDoc::OnOpenDocument(const std::string& path) {
  if (engine_.code()) return engine_.code();
  setDataPaths();
  fpSetOpenPassword(nullptr, 0);
  for (int tries = 0;; ++tries) {
    doc_.reset(fpDocOpen(path.c_str()));
    if (doc_) break;
    if (trvGetError() != kErrMismatch) return trvGetError();
    std::string password;
    if (tries == kPasswordTries || !appPrompt().password("Password for " + fileNameOf(path), &password)) {
      return trvSetError(kErrUserCancel, "User cancelled");
    }
    fpSetOpenPassword(password.data(), static_cast<int>(password.size()));
    fpSetOpenOwnerPassword(password.data(), static_cast<int>(password.size()));
  }
  path_ = path;
  gCurrent = this;
  setDocumentPath(path.c_str());
  return 0;
}

std::string CSollexVantaDoc::GetTitle() const { return fileNameOf(path_); }

int CSollexVantaDoc::GetPageCount() const { return doc_ ? doc_->pageCount : 0; }

CSollexVantaDoc* getDocInstance() { return gCurrent; }
