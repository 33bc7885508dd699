// Binding of inputs: script Values into a statement's input message.
//
// Each "?" gets the Value's own type (Long as BIGINT, Decimal as a scaled BIGINT,
// text as UTF-8 VARCHAR, dates, times, timestamps, doubles, booleans) and Firebird
// converts it to the parameter's type, so a wrong value fails the way SQL says
// (string truncation, numeric overflow, conversion error). A Decimal bound to a
// NUMERIC/DECIMAL parameter is scaled to the parameter's scale here, exactly (half
// away from zero), never through a double. A null Value binds SQL NULL. Times keep
// Firebird's precision of 1/10000 s (microseconds are truncated to it).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <firebird/Interface.h>

#include "common/value.h"

namespace tq5::db {

// The mantissa of `d` at `scale` fractional digits (rounded half away from zero),
// or nullopt when it does not fit a 64-bit integer.
std::optional<int64_t> scaled_int64(const Decimal& d, int scale);

class InputBinder {
 public:
  // `described` is the statement's input metadata (may be null for no parameters);
  // the binder holds its own reference.
  explicit InputBinder(Firebird::IMessageMetadata* described);
  ~InputBinder();
  InputBinder(const InputBinder&) = delete;
  InputBinder& operator=(const InputBinder&) = delete;

  unsigned count() const { return static_cast<unsigned>(described_fields_.size()); }

  // Writes `params` into the message (creating blobs on att/tra for BLOB parameters).
  // Returns false with `error` set when the count differs or a value cannot be bound.
  bool bind(Firebird::IAttachment* att, Firebird::ITransaction* tra, std::span<const Value> params,
            std::string& error);

  // The layout and the buffer of the last bind (null when there are no parameters).
  Firebird::IMessageMetadata* metadata() const { return current_; }
  const unsigned char* buffer() const { return buffer_.empty() ? nullptr : buffer_.data(); }

 private:
  struct Field {
    unsigned type = 0;
    int sub_type = 0;
    unsigned length = 0;
    unsigned charset = 0;
    int scale = 0;
    unsigned offset = 0;
    unsigned null_offset = 0;
    bool same_layout(const Field& o) const {
      return type == o.type && sub_type == o.sub_type && length == o.length && charset == o.charset &&
             scale == o.scale;
    }
  };
  // The field a non-null value wants, given what the parameter was described as.
  Field wanted(const Field& described, const Field& current, const Value& v) const;
  bool relayout(std::string& error);

  Firebird::IMessageMetadata* described_ = nullptr;
  Firebird::IMessageMetadata* current_ = nullptr;
  std::vector<Field> described_fields_;
  std::vector<Field> fields_;
  std::vector<Field> next_;
  std::vector<unsigned char> buffer_;
};

}  // namespace tq5::db
