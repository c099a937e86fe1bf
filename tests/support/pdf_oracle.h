#pragma once
// qpdf as an oracle for tests: runs it and reads values out of the objects
// it prints (dictionaries in PDF syntax).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace folvo::test {

// True when the qpdf program can be run.
bool qpdfAvailable();

// The standard output of qpdf with `arguments` (each quoted for the shell)
// over `pdf`; nullopt when it exits with an error.
std::optional<std::string> runQpdf(const std::vector<std::string>& arguments, const std::filesystem::path& pdf);

// qpdf's revision and encryption methods of `pdf` opened with `password`
// (its "R = " and "... encryption method: ..." lines); empty when qpdf fails.
std::string qpdfEncryptionMethods(const std::filesystem::path& pdf, const std::string& password);

// The bytes of the string that follows `key` (e.g. "/O") in `text`, literal
// or hexadecimal; nullopt when the key or a string after it is missing.
std::optional<std::string> pdfStringAfter(const std::string& text, const std::string& key);

// The first string inside the array that follows `key` (e.g. "/ID").
std::optional<std::string> pdfFirstArrayString(const std::string& text, const std::string& key);

// The integer after `key`, nullopt when missing; the object number of a
// reference ("/Encrypt 7 0 R") reads the same way.
std::optional<long> pdfIntAfter(const std::string& text, const std::string& key);

// The name after `key` without its slash, nullopt when missing.
std::optional<std::string> pdfNameAfter(const std::string& text, const std::string& key);

// Bytes from hexadecimal digits (white space ignored).
std::string bytesFromHex(const std::string& hex);

}  // namespace folvo::test
