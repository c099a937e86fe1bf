/*
 * Holds one pointer per upper library to the service record it joined. Joining swaps that pointer
 * and is refused while the toolkit record exists; the getters hand it to core code, which tests a
 * slot before calling through it.
 */
#include "core/ravlin/ravlin_layers.h"

#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"

namespace {

const TRVExportServices kNoExport = {};
const TRVAnalysisServices kNoAnalysis = {};
const TRVDocServices kNoDoc = {};

// These start at an empty record and return to it when null is joined, so callers can read a slot
// without testing the pointer first.
const TRVExportServices* gExport = &kNoExport;
const TRVAnalysisServices* gAnalysis = &kNoAnalysis;
const TRVDocServices* gDoc = &kNoDoc;

// The record holds what the services made (expander, roles, lists, items):
// they are freed by the services that made them.
template <typename Services>
int join(const Services** slot, const Services* services, const Services* none) {
  if (ravlinIsStarted())
    return trvSetError(kErrNotReady, "Toolkit services change only while the toolkit record is stopped");
  *slot = services ? services : none;
  return 0;
}

}  // namespace

int trvJoinExportServices(const TRVExportServices* services) { return join(&gExport, services, &kNoExport); }
int trvJoinAnalysisServices(const TRVAnalysisServices* services) { return join(&gAnalysis, services, &kNoAnalysis); }
int trvJoinDocServices(const TRVDocServices* services) { return join(&gDoc, services, &kNoDoc); }

const TRVExportServices* trvExportServices() { return gExport; }
const TRVAnalysisServices* trvAnalysisServices() { return gAnalysis; }
const TRVDocServices* trvDocServices() { return gDoc; }

// Returns the error code so that a caller can report and leave in one statement.
int trvServiceMissing(const char* service) {
  return trvSetError(kErrNotAvailable, "%s is not part of this program", service);
}
