#pragma once
// What the fuzz targets share: parameters taken from the front of the input,
// a memory feed over the rest, and a bounded read of a feed in one of a few
// styles (byte by byte against blocks, before and after a reset, or mixed with
// push-backs, seeks and resets).
#include <cstddef>
#include <cstdint>

struct FPFeed;

namespace folvo::fuzz {

// The most decoded bytes one read pass takes: small inputs may expand a
// thousandfold (Flate, LZW, fax rows), and the fuzzer wants many runs a second.
constexpr long kReadCap = 1L << 22;

// Takes parameter bytes from the front of the input; once it is used up,
// every byte reads as 0.
class InputBytes {
 public:
  InputBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t byte() {
    if (size_ == 0) return 0;
    --size_;
    return *data_++;
  }
  uint16_t word() {
    uint16_t high = byte();
    return static_cast<uint16_t>(high << 8 | byte());
  }
  const uint8_t* rest() const { return data_; }
  size_t restSize() const { return size_; }

 private:
  const uint8_t* data_;
  size_t size_;
};

// Reports a broken promise of the code under test and aborts, which the
// fuzzer and the replaying tests both count as a failure.
[[noreturn]] void checkFailed(const char* what);

// Starts the engine on the first call and keeps it for the process, as the
// fuzzer runs a target many times; false when the start failed.
bool engineReady();

// A memory feed owning a copy of the bytes, ready to deliver; owned by the
// caller. Null only without memory.
FPFeed* memFeedOver(const uint8_t* data, size_t size);

// Resets the feed and reads it in the style `style` picks, taking at most
// kReadCap bytes per pass; the feed stays with the caller. Two styles read
// the data twice and trap when the readings differ: byte by byte against
// blocks, and a part read before a close and reset against the whole after.
void readFeed(FPFeed* feed, uint8_t style);

}  // namespace folvo::fuzz
