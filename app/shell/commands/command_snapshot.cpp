#include "shell/commands/command_snapshot.h"

#include "core/security/security.h"
#include "doc/model/document_access.h"
#include "shell/app_context.h"
#include "shell/app_state.h"
#include "shell/commands/object_commands.h"
#include "shell/sollex_doc.h"

FrameCommandState readCommandState(const CSollexVantaDoc* doc, int pageNumber) {
  FrameCommandState s;
  s.quickStartExists = fileExists(getQuickStartPath()) != 0;
  s.document = doc != nullptr;
  FPDoc* pdf = doc ? doc->GetFPDoc() : nullptr;
  if (!pdf) return s;
  s.toolkitDocument = true;
  s.pageCount = doc->GetPageCount();
  s.page = pageNumber >= 0 && pageNumber < s.pageCount;
  s.pageNumber = s.page ? pageNumber : -1;
  s.ownerPassword = fpDocOwnerPasswordValid(pdf) != 0;
  s.permissions = fpDocGetFlags(pdf);
  s.canAssemble = fpDocCanAssemble(pdf) != 0;
  s.canGoBack = doc->CanGoBack();
  s.canGoForward = doc->CanGoForward();
  s.untitled = doc->IsUntitled();
  s.needsSave = doc->IsModified();
  s.edit = readEditFacts(pdf, s.pageNumber);
  return s;
}
