/*
 * Turns a filter's parameter dictionary into a plain struct, then passes the struct to the feed's
 * constructor. The struct is filled with defaults first, and the lookups other than /Rows use
 * those as their fallback, so a missing key changes nothing. JBIG2 differs: its parameter is a
 * stream, which is read whole into memory before the feed is made.
 */
#include "core/filters/filter_params_internal.h"

#include <cstdlib>

#include "core/filters/ccitt_feed.h"
#include "core/objects/dict.h"
#include "core/filters/filter_feed_internal.h"
#include "core/filters/jbig2_feed_internal.h"
#include "core/objects/dict_find.h"
#include "core/objects/object_access.h"
#include "core/filters/stream.h"

FPPredictorParams fpPredictorParamsFromDict(FPDict* parms) {
  FPPredictorParams params = kPredictorDefaults;
  if (!parms) return params;
  params.predictor = fpDictIntOr(parms, "Predictor", params.predictor);
  params.colors = fpDictIntOr(parms, "Colors", params.colors);
  params.bitsPerComponent = fpDictIntOr(parms, "BitsPerComponent", params.bitsPerComponent);
  params.columns = fpDictIntOr(parms, "Columns", params.columns);
  // Any nonzero value becomes 1, so 2 and -1 both select early widening.
  params.earlyChange = fpDictIntOr(parms, "EarlyChange", params.earlyChange) != 0;
  return params;
}

FPFaxParams fpFaxParamsFromDict(FPDict* parms) {
  FPFaxParams params;
  fpFaxParamsInit(&params);
  if (!parms) return params;
  params.k = fpDictIntOr(parms, "K", static_cast<int32_t>(params.k));
  params.columns = fpDictIntOr(parms, "Columns", static_cast<int32_t>(params.columns));
  int32_t rows = fpDictIntOr(parms, "Rows", 0);
  params.rows = rows > 0 ? rows : 0;
  params.blackIs1 = static_cast<uint8_t>(fpDictBoolOr(parms, "BlackIs1", params.blackIs1));
  params.encodedByteAlign = static_cast<uint8_t>(fpDictBoolOr(parms, "EncodedByteAlign", params.encodedByteAlign));
  params.endOfLine = static_cast<uint8_t>(fpDictBoolOr(parms, "EndOfLine", params.endOfLine));
  params.endOfBlock = static_cast<uint8_t>(fpDictBoolOr(parms, "EndOfBlock", params.endOfBlock));
  return params;
}

FPFeed* fpFlateFeedCreate(FPFeed* upstream, long limit, FPDict* decodeParms) {
  FPPredictorParams params = fpPredictorParamsFromDict(decodeParms);
  return fpFlateFeedCreateWithParams(upstream, limit, &params);
}

FPFeed* fpLZWFeedCreateFromDict(FPFeed* upstream, FPDict* decodeParms) {
  FPPredictorParams params = fpPredictorParamsFromDict(decodeParms);
  return fpLZWFeedCreate(upstream, &params);
}

FPFeed* fpCCITTFeedCreateFromDict(FPFeed* upstream, long limit, FPDict* decodeParms) {
  FPFaxParams params = fpFaxParamsFromDict(decodeParms);
  return fpCCITTFeedCreate(upstream, limit, &params);
}

FPFeed* fpJBIG2FeedCreateFromDict(FPFeed* upstream, long limit, FPDict* decodeParms) {
  FPObj* value = fpDictFind(decodeParms, "JBIG2Globals", kObjFile);
  if (!value) return fpJBIG2FeedCreate(upstream, limit, nullptr, 0);
  FPStream* globals = fpObjGetStream(value);
  if (!globals) return nullptr;
  std::size_t length = 0;
  // An empty globals stream still gives a non-null block of length 0, so null means failure only.
  uint8_t* bytes = fpFeedReadAll(globals->topFeed, kMaxJBIG2GlobalsBytes, "JBIG2Globals", &length);
  // Closed before the null check so that both outcomes release the stream; the bytes are a
  // separate block and outlive it.
  fpStreamClose(globals);
  if (!bytes) return nullptr;
  FPFeed* feed = fpJBIG2FeedCreate(upstream, limit, bytes, length);  // the feed keeps a copy
  // Freed whether or not a feed was made; when feed is null the upstream still belongs to the
  // caller, as on the earlier null returns.
  std::free(bytes);
  return feed;
}
