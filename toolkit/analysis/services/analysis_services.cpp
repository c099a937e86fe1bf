#include "analysis/services/analysis_services.h"

#include "analysis/words/word_dictionary.h"
#include "core/ravlin/ravlin_layers.h"

namespace {

const TRVAnalysisServices kAnalysisServices = {
    .wordDictionaryLoad = wordDictionaryLoad,
    .wordDictionaryFree = wordDictionaryFree,
};

}  // namespace

int trvAnalysisJoinToolkit() { return trvJoinAnalysisServices(&kAnalysisServices); }
