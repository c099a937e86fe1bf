#pragma once
// A reader of Palm document databases written from the format's public
// description, independent of the writer: the 78-byte header, the record
// list, record 0 and the text records, PalmDoc-compressed or not.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace folvo::test {

// PalmDoc decompression: 0x01-0x08 take that many literal bytes; 0x00 and
// 0x09-0x7F stand for themselves; 0xC0-0xFF are a space and the byte xor
// 0x80; 0x80-0xBF and the next byte are a back-reference of 11 bits of
// distance and 3 bits of length less 3. Empty on a malformed stream.
inline std::optional<std::string> palmDecompress(const std::string& in) {
  std::string out;
  for (std::size_t i = 0; i < in.size();) {
    const unsigned char c = static_cast<unsigned char>(in[i++]);
    if (c >= 1 && c <= 8) {
      if (i + c > in.size()) return std::nullopt;
      out.append(in, i, c);
      i += c;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c >= 0xC0) {
      out += ' ';
      out += static_cast<char>(c ^ 0x80);
    } else {
      if (i >= in.size()) return std::nullopt;
      const unsigned pair = (static_cast<unsigned>(c) << 8) | static_cast<unsigned char>(in[i++]);
      const std::size_t distance = (pair >> 3) & 0x7FF, length = (pair & 7) + 3;
      if (distance == 0 || distance > out.size()) return std::nullopt;
      for (std::size_t k = 0; k < length; ++k) out += out[out.size() - distance];
    }
  }
  return out;
}

struct PalmRecordEntry {
  uint32_t offset;
  unsigned attributes;
  uint32_t uniqueId;
};

struct PalmDatabase {
  std::string name;  // up to the first zero of the name field
  std::string nameField;
  std::string type, creator;
  std::string created, modified;  // the four date bytes
  std::vector<PalmRecordEntry> entries;
  unsigned compression = 0;
  uint32_t textLength = 0;
  unsigned recordCount = 0;
  unsigned recordSize = 0;
  std::vector<std::string> records;  // the text records, decompressed
  std::string text;
  std::string error;  // what is wrong; empty when the file reads
};

inline uint32_t palmNumber(const std::string& bytes, std::size_t at, int size) {
  uint32_t value = 0;
  for (int i = 0; i < size; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

inline PalmDatabase readPalmDatabase(const std::string& file) {
  PalmDatabase db;
  if (file.size() < 78) {
    db.error = "shorter than the header";
    return db;
  }
  db.nameField = file.substr(0, 32);
  db.name = db.nameField.substr(0, db.nameField.find('\0'));
  db.created = file.substr(36, 4);
  db.modified = file.substr(40, 4);
  db.type = file.substr(60, 4);
  db.creator = file.substr(64, 4);
  const unsigned count = palmNumber(file, 76, 2);
  if (file.size() < 78 + 8 * static_cast<std::size_t>(count)) {
    db.error = "record list cut short";
    return db;
  }
  for (unsigned i = 0; i < count; ++i)
    db.entries.push_back({palmNumber(file, 78 + 8 * i, 4), static_cast<unsigned char>(file[78 + 8 * i + 4]),
                          palmNumber(file, 78 + 8 * i + 5, 3)});
  if (count == 0 || db.entries[0].offset + 16 > file.size()) {
    db.error = "no record 0";
    return db;
  }
  const std::size_t zero = db.entries[0].offset;
  db.compression = palmNumber(file, zero, 2);
  db.textLength = palmNumber(file, zero + 4, 4);
  db.recordCount = palmNumber(file, zero + 8, 2);
  db.recordSize = palmNumber(file, zero + 10, 2);
  for (unsigned i = 1; i < count; ++i) {
    const std::size_t from = db.entries[i].offset, to = i + 1 < count ? db.entries[i + 1].offset : file.size();
    if (from < db.entries[i - 1].offset || to < from || to > file.size()) {
      db.error = "record " + std::to_string(i) + " out of place";
      return db;
    }
    std::string record = file.substr(from, to - from);
    if (db.compression == 2) {
      const std::optional<std::string> plain = palmDecompress(record);
      if (!plain) {
        db.error = "record " + std::to_string(i) + " does not decompress";
        return db;
      }
      record = *plain;
    }
    db.records.push_back(record);
    db.text += record;
  }
  return db;
}

}  // namespace folvo::test
