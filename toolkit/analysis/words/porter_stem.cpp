// The Porter stemming algorithm (M. F. Porter, 1980), in the steps of its
// author's reference implementation, over a lower-case 8-bit word in place.
#include <cstring>
#include <initializer_list>

#include "analysis/words/word_dictionary.h"

namespace {

// Strips English endings from a word in its own buffer, so that related forms share a stem. k_ is
// the index of the word's last letter and j_ the index of the last letter before the ending that
// ends() matched; the measure and the replacement both work from j_. The steps run in a fixed
// order because later ones expect the endings that earlier ones leave. Text past k_ is stale until
// run() writes the terminator. Replacements do not outgrow the letters removed before them, so the
// buffer needs no extra room.
class Stemmer {
 public:
  explicit Stemmer(char* word) : b_(word), k_(static_cast<int>(std::strlen(word)) - 1) {}

  void run() {
    // Words of one or two letters, and the empty word, stay as they are.
    if (k_ <= 1) return;
    step1ab();
    // The later steps read the letter before the last. "ies" has become "i" by now, with k_ at 0,
    // and must skip them.
    if (k_ > 0) {
      step1c();
      step2();
      step3();
      step4();
      step5();
    }
    b_[k_ + 1] = 0;
  }

 private:
  bool cons(int i) const {
    switch (b_[i]) {
      case 'a':
      case 'e':
      case 'i':
      case 'o':
      case 'u': return false;
      // A y is a consonant at the start or after a vowel, as in "toy", and a vowel after a
      // consonant, as in "by".
      case 'y': return i == 0 ? true : !cons(i - 1);
      default: return true;
    }
  }

  // The measure of the stem b[0..j]: the number of vowel-consonant runs.
  int measure() const {
    // Leading consonants are skipped, then n rises at the first consonant after a run of vowels:
    // "tree" gives 0, "trouble" 1 and "oaten" 2. An empty stem, with j_ at -1, gives 0.
    int n = 0, i = 0;
    for (;; ++i) {
      if (i > j_) return n;
      if (!cons(i)) break;
    }
    ++i;
    for (;;) {
      for (;; ++i) {
        if (i > j_) return n;
        if (cons(i)) break;
      }
      ++i;
      ++n;
      for (;; ++i) {
        if (i > j_) return n;
        if (!cons(i)) break;
      }
      ++i;
    }
  }

  bool vowelInStem() const {
    for (int i = 0; i <= j_; ++i)
      if (!cons(i)) return true;
    return false;
  }

  bool doubleConsonant(int j) const { return j >= 1 && b_[j] == b_[j - 1] && cons(j); }

  // True for a consonant, vowel, consonant ending such as "hop", which marks a short stem that
  // wants its final e. "snow", "box" and "tray" are excluded by their last letter.
  bool cvc(int i) const {
    if (i < 2 || !cons(i) || cons(i - 1) || !cons(i - 2)) return false;
    return b_[i] != 'w' && b_[i] != 'x' && b_[i] != 'y';
  }

  bool ends(const char* s) {
    const int length = static_cast<int>(std::strlen(s));
    // The length test comes first, so the comparison cannot start before the word.
    if (length > k_ + 1 || std::memcmp(b_ + k_ - length + 1, s, static_cast<std::size_t>(length)) != 0) return false;
    // Set on a match alone. After a failed test j_ still holds its earlier value, and step1ab
    // relies on that.
    j_ = k_ - length;
    return true;
  }

  void setTo(const char* s) {
    const int length = static_cast<int>(std::strlen(s));
    std::memmove(b_ + j_ + 1, s, static_cast<std::size_t>(length));
    k_ = j_ + length;
  }

  void replace(const char* s) {
    if (measure() > 0) setTo(s);
  }

  // Each pair: an ending and what it becomes when the stem's measure allows.
  bool replaceFirst(const char* const* pairs) {
    for (; *pairs; pairs += 2)
      if (ends(pairs[0])) {
        replace(pairs[1]);
        return true;
      }
    return false;
  }

  void step1ab() {
    if (b_[k_] == 's') {
      // "caresses" becomes "caress", "ponies" becomes "poni" and "cats" becomes "cat", while
      // "caress" keeps its double s.
      if (ends("sses")) k_ -= 2;
      else if (ends("ies")) setTo("i");
      else if (b_[k_ - 1] != 's') --k_;
    }
    if (ends("eed")) {
      // "agreed" loses its d, but "feed" has measure 0 before the ending and stays.
      if (measure() > 0) --k_;
    } else if ((ends("ed") || ends("ing")) && vowelInStem()) {
      // Moves the end to the stem. If the three tests below fail, j_ still equals k_, so measure()
      // covers the whole stem and setTo("e") appends to it: "filing" gives "fil", then "file".
      k_ = j_;
      if (ends("at")) setTo("ate");
      else if (ends("bl")) setTo("ble");
      else if (ends("iz")) setTo("ize");
      else if (doubleConsonant(k_)) {
        --k_;
        // "hopping" ends as "hop", but a double l, s or z is restored, so "falling" gives "fall".
        if (b_[k_] == 'l' || b_[k_] == 's' || b_[k_] == 'z') ++k_;
      } else if (measure() == 1 && cvc(k_)) {
        setTo("e");
      }
    }
  }

  void step1c() {
    // "happy" becomes "happi"; "sky" has no vowel before the y and stays.
    if (ends("y") && vowelInStem()) b_[k_] = 'i';
  }

  void step2() {
    static const char* const kA[] = {"ational", "ate", "tional", "tion", nullptr};
    static const char* const kC[] = {"enci", "ence", "anci", "ance", nullptr};
    static const char* const kE[] = {"izer", "ize", nullptr};
    static const char* const kL[] = {"bli", "ble", "alli", "al", "entli", "ent", "eli", "e", "ousli", "ous", nullptr};
    static const char* const kO[] = {"ization", "ize", "ation", "ate", "ator", "ate", nullptr};
    static const char* const kS[] = {"alism", "al", "iveness", "ive", "fulness", "ful", "ousness", "ous", nullptr};
    static const char* const kT[] = {"aliti", "al", "iviti", "ive", "biliti", "ble", nullptr};
    static const char* const kG[] = {"logi", "log", nullptr};
    // The letter before the last selects the table, so a new ending must go in the table for its
    // own such letter.
    switch (b_[k_ - 1]) {
      case 'a': replaceFirst(kA); break;
      case 'c': replaceFirst(kC); break;
      case 'e': replaceFirst(kE); break;
      case 'l': replaceFirst(kL); break;
      case 'o': replaceFirst(kO); break;
      case 's': replaceFirst(kS); break;
      case 't': replaceFirst(kT); break;
      case 'g': replaceFirst(kG); break;
      default: break;
    }
  }

  void step3() {
    // An empty replacement removes the ending: "goodness" becomes "good".
    static const char* const kE[] = {"icate", "ic", "ative", "", "alize", "al", nullptr};
    static const char* const kI[] = {"iciti", "ic", nullptr};
    static const char* const kL[] = {"ical", "ic", "ful", "", nullptr};
    static const char* const kS[] = {"ness", "", nullptr};
    switch (b_[k_]) {
      case 'e': replaceFirst(kE); break;
      case 'i': replaceFirst(kI); break;
      case 'l': replaceFirst(kL); break;
      case 's': replaceFirst(kS); break;
      default: break;
    }
  }

  bool endsAny(std::initializer_list<const char*> endings) {
    for (const char* ending : endings)
      if (ends(ending)) return true;
    return false;
  }

  void step4() {
    bool found = false;
    switch (b_[k_ - 1]) {
      case 'a': found = ends("al"); break;
      case 'c': found = endsAny({"ance", "ence"}); break;
      case 'e': found = ends("er"); break;
      case 'i': found = ends("ic"); break;
      case 'l': found = endsAny({"able", "ible"}); break;
      // "ement" must be tried before "ment" and "ent", or "replacement" would lose too little and
      // not become "replac".
      case 'n': found = endsAny({"ant", "ement", "ment", "ent"}); break;
      // "ion" goes only after s or t, as in "adoption". The j_ test guards a word that is nothing
      // but the ending.
      case 'o': found = (ends("ion") && j_ >= 0 && (b_[j_] == 's' || b_[j_] == 't')) || ends("ou"); break;
      case 's': found = ends("ism"); break;
      case 't': found = endsAny({"ate", "iti"}); break;
      case 'u': found = ends("ous"); break;
      case 'v': found = ends("ive"); break;
      case 'z': found = ends("ize"); break;
      default: break;
    }
    // Without a match j_ is left over from an earlier test, so found has to be checked first.
    if (found && measure() > 1) k_ = j_;
  }

  void step5() {
    j_ = k_;
    if (b_[k_] == 'e') {
      const int m = measure();
      // "probate" (measure 2) and "cease" (measure 1, stem not short) lose the e. "hope" keeps it
      // because "hop" is short.
      if (m > 1 || (m == 1 && !cvc(k_ - 1))) --k_;
    }
    // "controll" becomes "control", while "roll" has measure 1 and stays. j_ may still point at a
    // dropped e, but a final vowel does not alter the measure.
    if (b_[k_] == 'l' && doubleConsonant(k_) && measure() > 1) --k_;
  }

  char* b_;
  int k_;
  int j_ = 0;
};

}  // namespace

// The word must be writable and in lower case, since the endings are compared byte for byte. Null
// is ignored.
void porterStem(char* word) {
  if (word) Stemmer(word).run();
}
