#pragma once
// A system library opened at the first call that needs it, not by the
// dynamic loader at every start: a library few commands use (ciphers and
// digests for encrypted documents, the spell checker) then costs the others
// nothing. The library's name is fixed in the code, never taken from input,
// and found on the loader's usual path. What opens it keeps it open for the
// rest of the run.
class SystemLibrary {
 public:
  // Opens `soname` (as "libcrypto.so.3"); `purpose` says what needs it in the
  // error ("Encrypted documents").
  SystemLibrary(const char* soname, const char* purpose);
  SystemLibrary(const SystemLibrary&) = delete;
  SystemLibrary& operator=(const SystemLibrary&) = delete;

  // Finds function `name` into `*slot`; null when the library did not open or
  // has no such function, which leaves the library incomplete.
  template <typename Function>
  void find(const char* name, Function** slot) {
    *slot = reinterpret_cast<Function*>(symbol(name));
  }

  // True when the library opened and had every function asked for.
  bool complete() const { return failure_[0] == 0; }

  // Error 26 "<purpose> need <soname>, which could not be loaded: <reason>"
  // (the loader's reason, or the first function missing); returns 26.
  int reportFailure() const;

 private:
  void* symbol(const char* name);

  const char* soname_;
  const char* purpose_;
  void* handle_ = nullptr;
  char failure_[512] = {};
};

// The functions of system library `soname` in a `Functions` record, which
// `find` fills through SystemLibrary::find. Opened at the first call, once,
// whichever thread calls first; null with the library's error 26 when it is
// incomplete.
template <typename Functions, void (*find)(SystemLibrary& library, Functions& functions)>
const Functions* systemLibraryFunctions(const char* soname, const char* purpose) {
  struct Loaded {
    SystemLibrary library;
    Functions functions{};
    Loaded(const char* soname, const char* purpose) : library(soname, purpose) { find(library, functions); }
  };
  static const Loaded loaded(soname, purpose);
  if (loaded.library.complete()) return &loaded.functions;
  loaded.library.reportFailure();
  return nullptr;
}
