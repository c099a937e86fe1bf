#pragma once
// Bit reader of the fax decoder. Bytes are fetched from the source only when
// a code cannot be told without them, so the decoder never reads past the
// byte that holds the last bit it uses (inline images are followed by
// content-stream text that must stay unread).
#include <cstdint>

// The coded bytes, one per call: 0..255, or -1 at the end of the input.
typedef int (*FPFaxByteSource)(void* context);

struct FaxBits {
  FPFaxByteSource source;
  void* context;
  uint64_t bits;    // unread bits, left-aligned
  int count;        // number of unread bits in `bits`
  bool ended;       // the source has reported its end
};

// Fetches one more byte; false at the end of the input.
inline bool faxFetch(FaxBits* in) {
  if (in->ended) return false;
  int byte = in->source(in->context);
  if (byte < 0) {
    in->ended = true;
    return false;
  }
  in->bits |= static_cast<uint64_t>(byte & 0xFF) << (56 - in->count);
  in->count += 8;
  return true;
}

// Fetches until at least `n` (at most 48) bits are unread; false when the input ends first.
inline bool faxNeed(FaxBits* in, int n) {
  while (in->count < n)
    if (!faxFetch(in)) return false;
  return true;
}

// The next `n` (1..32) bits; bits beyond the unread ones read as zeros.
inline uint32_t faxPeek(const FaxBits* in, int n) {
  return static_cast<uint32_t>(in->bits >> (64 - n));
}

// True when the next `n` (1..32) bits are `value`; fetches only while the
// bits read so far agree with it.
inline bool faxNextBitsAre(FaxBits* in, uint32_t value, int n) {
  while (in->count < n) {
    if (in->count > 0 && faxPeek(in, in->count) != value >> (n - in->count)) return false;
    if (!faxFetch(in)) return false;
  }
  return faxPeek(in, n) == value;
}

// Drops `n` unread bits (n <= count).
inline void faxSkip(FaxBits* in, int n) {
  in->bits = n >= 64 ? 0 : in->bits << n;
  in->count -= n;
}

// Drops the rest of the byte being read.
inline void faxAlign(FaxBits* in) { faxSkip(in, in->count % 8); }
