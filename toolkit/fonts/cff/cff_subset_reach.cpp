// What the kept glyphs of a subset reach: each charstring is followed
// through its subroutine calls (the operand stack kept, the stem hints
// counted so that hint masks are passed over) to find the subroutines it
// calls and the glyphs an endchar accent builds from. A charstring that
// computes (the arithmetic and storage operators) cannot be followed
// safely: then every subroutine stays.
#include <map>
#include <string>

#include "fonts/cff/cff_numbers.h"
#include "fonts/cff/cff_subset_internal.h"
#include "fonts/cff/type2_ops.h"
#include "fonts/encoding/encoding.h"

namespace {

constexpr std::size_t kMaxStack = 48;
constexpr int kMaxDepth = 10;            // subroutine calls nest no deeper
constexpr int32_t kOperatorBudget = 1 << 16;  // per glyph, across its subroutines
constexpr int kAccentOperands = 4;       // adx ady bchar achar
constexpr int kFirstNumber = 32, kFixed = 255;

enum class Step { kGoOn, kEnd, kFail };

class GlyphScan {
 public:
  GlyphScan(const CFFSource& source, CFFReach* reach, std::vector<int32_t>* accentCodes)
      : source_(source), reach_(reach), accentCodes_(accentCodes) {}

  // False when the charstring cannot be followed.
  bool run(int32_t glyph) { return scan(source_.charStrings[static_cast<std::size_t>(glyph)], 0) != Step::kFail; }

 private:
  // The number at `p` pushed, `*size` its bytes. False when cut short or
  // the stack is full.
  bool push(const uint8_t* p, uint32_t left, uint32_t* size) {
    const uint8_t b = p[0];
    double value = b - 139;
    *size = b == kShortInt ? 3 : b == kFixed ? 5 : b >= 247 ? 2 : 1;
    if (*size > left || stack_.size() >= kMaxStack) return false;
    if (b == kShortInt) value = static_cast<int16_t>(cffCard16(p + 1));
    else if (b == kFixed) value = static_cast<int32_t>(cffOffset32(p + 1)) / 65536.0;
    else if (b >= 251) value = -(b - 251) * 256 - p[1] - 108;
    else if (b >= 247) value = (b - 247) * 256 + p[1] + 108;
    stack_.push_back(value);
    return true;
  }

  void countStems() { stems_ += static_cast<int32_t>(stack_.size() / 2); }

  Step call(bool global, int depth) {
    const std::vector<CFFSubrLocation>& subrs = global ? source_.globalSubrs : source_.localSubrs;
    std::vector<bool>& used = global ? reach_->globalSubrs : reach_->localSubrs;
    if (stack_.empty() || depth >= kMaxDepth) return Step::kFail;
    const double operand = stack_.back();
    stack_.pop_back();
    const auto count = static_cast<int32_t>(subrs.size());
    const double number = operand + cffSubrBias(count);
    if (number != static_cast<int32_t>(number) || number < 0 || number >= count) return Step::kFail;
    used[static_cast<std::size_t>(number)] = true;
    return scan(subrs[static_cast<std::size_t>(number)], depth + 1);
  }

  // The codes of the base and accent characters of an endchar with them.
  void accent() {
    if (stack_.size() < kAccentOperands) return;
    for (std::size_t k = stack_.size() - 2; k < stack_.size(); ++k)
      accentCodes_->push_back(static_cast<int32_t>(stack_[k]));
  }

  Step op(int32_t code, uint32_t left, uint32_t* size, int depth) {
    switch (code) {
      case kHStem: case kVStem: case kHStemHM: case kVStemHM:
        countStems();
        break;
      case kHintMask: case kCntrMask:
        countStems();
        *size += static_cast<uint32_t>((stems_ + 7) / 8);
        if (*size > left) return Step::kFail;
        break;
      case kCallSubr: case kCallGSubr:
        return call(code == kCallGSubr, depth);
      case kReturn:
        return depth > 0 ? Step::kEnd : Step::kFail;
      case kEndChar:
        accent();
        ended_ = true;
        return Step::kEnd;
      case kRMoveTo: case kHMoveTo: case kVMoveTo: case kRLineTo: case kHLineTo: case kVLineTo:
      case kRRCurveTo: case kRCurveLine: case kRLineCurve: case kVVCurveTo: case kHHCurveTo:
      case kVHCurveTo: case kHVCurveTo: case kHFlex: case kFlex: case kHFlex1: case kFlex1:
      case kEscapedBase:  // dotsection
        break;
      default:
        return Step::kFail;
    }
    stack_.clear();
    return Step::kGoOn;
  }

  // One charstring or subroutine. kEnd for a subroutine's return; after
  // an endchar the glyph is over (`ended_`).
  Step scan(const CFFSubrLocation& at, int depth) {
    const uint8_t* bytes = source_.data + at.offset;
    for (uint32_t k = 0; k < at.length;) {
      if (++operators_ > kOperatorBudget) return Step::kFail;
      const uint8_t b = bytes[k];
      uint32_t size = 1;
      if (b >= kFirstNumber || b == kShortInt) {
        if (!push(bytes + k, at.length - k, &size)) return Step::kFail;
        k += size;
        continue;
      }
      int32_t code = b;
      if (b == kEscape) {
        if (at.length - k < 2) return Step::kFail;
        code = kEscapedBase + bytes[k + 1];
        size = 2;
      }
      const Step step = op(code, at.length - k, &size, depth);
      if (step == Step::kFail) return step;
      if (ended_) return Step::kEnd;
      if (step == Step::kEnd) return depth > 0 ? Step::kGoOn : Step::kFail;
      k += size;
    }
    // A subroutine may end without return; a glyph must end with endchar.
    return depth > 0 ? Step::kGoOn : Step::kFail;
  }

  const CFFSource& source_;
  CFFReach* reach_;
  std::vector<int32_t>* accentCodes_;
  std::vector<double> stack_;
  int32_t stems_ = 0;
  int32_t operators_ = 0;
  bool ended_ = false;
};

// The glyph of each name, by the charset.
std::map<std::string, int32_t> glyphsByName(const CFFSource& source) {
  std::map<std::string, int32_t> glyphs;
  std::string name;
  for (std::size_t g = 0; g < source.charset.size(); ++g)
    if (cffSourceString(source, source.charset[g], &name)) glyphs.emplace(name, static_cast<int32_t>(g));
  return glyphs;
}

}  // namespace

CFFReach cffReachOf(const CFFSource& source, const std::vector<int32_t>& wanted) {
  CFFReach reach;
  reach.glyphs.assign(source.charStrings.size(), false);
  reach.globalSubrs.assign(source.globalSubrs.size(), false);
  reach.localSubrs.assign(source.localSubrs.size(), false);
  std::vector<int32_t> queue = {0};
  for (int32_t glyph : wanted)
    if (glyph > 0 && static_cast<std::size_t>(glyph) < source.charStrings.size()) queue.push_back(glyph);
  std::map<std::string, int32_t> byName;
  while (!queue.empty()) {
    const int32_t glyph = queue.back();
    queue.pop_back();
    if (reach.glyphs[static_cast<std::size_t>(glyph)]) continue;
    reach.glyphs[static_cast<std::size_t>(glyph)] = true;
    std::vector<int32_t> accentCodes;
    if (!GlyphScan(source, &reach, &accentCodes).run(glyph)) reach.subrsKnown = false;
    if (!accentCodes.empty() && byName.empty()) byName = glyphsByName(source);
    for (int32_t code : accentCodes) {
      const char* name = code >= 0 && code < 256 ? fpEncodingGlyphName(code, kEncodingStandard) : nullptr;
      const auto found = name ? byName.find(name) : byName.end();
      if (found != byName.end()) queue.push_back(found->second);
    }
  }
  return reach;
}
