#pragma once
// Limits on what an image decoder may allocate for outside data. A decoder
// checks the decoded size here before it allocates anything for an image.
#include <cstdint>

// Largest decoded image, and largest working memory of a decoder, in bytes.
constexpr uint64_t kMaxImageBytes = uint64_t{1} << 30;
// Largest working memory of a decoder that holds a whole image at once
// (JBIG2's page and its regions, JPEG 2000's samples): a header that claims
// a giant image over a few bytes of data must not make one page cost more
// than a render may take, nor minutes of filling.
constexpr uint64_t kMaxWholeImageBytes = uint64_t{5} << 26;
// Largest encoded image that a decoder keeps whole in memory.
constexpr long kMaxEncodedImageBytes = 1L << 28;

// Bytes of `width` x `height` pixels of `components` samples of
// `bitsPerSample` bits, rows padded to whole bytes, into `*bytes`. Returns 0,
// or error 28 "Image too large (%s %u x %u)" (`what` names the decoder) when
// that is above kMaxImageBytes or the counts are out of range (1..64).
int fpImageSizeCheck(uint64_t width, uint64_t height, int components, int bitsPerSample,
                     const char* what, uint64_t* bytes);

// The memory a decoder that expands a whole image at once may take for an
// image whose reader can use `decodedLimit` bytes (0: not known): `factor`
// times that and a megabyte, never above kMaxImageBytes.
uint64_t fpImageWorkBudget(uint64_t decodedLimit, unsigned factor);

// The most encoded bytes a decoder that reads a whole image before decoding
// it (JBIG2, JPEG 2000) keeps for an image whose reader can use
// `decodedLimit` bytes (0: not known): four times that and a megabyte, never
// above kMaxEncodedImageBytes. More is not the image its dictionary
// describes, so an upstream filter that expands is not read further.
long fpImageEncodedBudget(uint64_t decodedLimit);

// Sets error 28 "Image too large (%s %u x %u)" and returns 28.
int fpImageTooLarge(const char* what, uint64_t width, uint64_t height);
