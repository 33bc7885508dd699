// Binding of outputs: a fetched row of Firebird's output message into Values.
//
// NUMERIC/DECIMAL become Decimals with the column's scale (exactly, from the scaled
// integer), whole numbers Longs, CHAR loses its padding, VARCHAR stays as is,
// DATE/TIME/TIMESTAMP their own types, BLOB (text or not) a String, BOOLEAN a Boolean.
// A null column gives a null of that type.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <firebird/Interface.h>

#include "common/value.h"

namespace tq5::db {

class OutputReader {
 public:
  // `described` is the statement's output metadata (may be null); the reader holds its
  // own reference and one buffer reused for every fetched row.
  explicit OutputReader(Firebird::IMessageMetadata* described);
  ~OutputReader();
  OutputReader(const OutputReader&) = delete;
  OutputReader& operator=(const OutputReader&) = delete;

  unsigned count() const { return static_cast<unsigned>(columns_.size()); }
  Firebird::IMessageMetadata* metadata() const { return meta_; }
  unsigned char* buffer() { return buffer_.empty() ? nullptr : buffer_.data(); }

  // Converts the buffer into `row` (resized to count()). Reads blobs on att/tra.
  // Returns false with `error` set when a blob cannot be read.
  bool read(Firebird::IAttachment* att, Firebird::ITransaction* tra, std::vector<Value>& row,
            std::string& error);

 private:
  enum class Kind : uint8_t { Text, Varying, Short, Long, Int64, Scaled, Float, Double, Date, Time, Stamp, Bool, Blob, Null };
  struct Column {
    Kind kind;
    ValueType type;
    int scale;  // fractional digits, for Scaled
    unsigned length;
    unsigned offset;
    unsigned null_offset;
  };
  Firebird::IMessageMetadata* meta_ = nullptr;
  std::vector<Column> columns_;
  std::vector<unsigned char> buffer_;
};

}  // namespace tq5::db
