/*
 * Decodes fetched rows from Firebird's raw message buffer into script Values. The constructor
 * walks the metadata once and turns each column into a small decoding plan (kind, value type,
 * offsets), so that reading a row needs no further metadata calls. The caller fetches into
 * buffer() and then calls read() before the next fetch overwrites the same bytes. A blob column
 * holds just an id in the message, so its content is fetched during read() through the attachment
 * and transaction passed in.
 */
#include "runtime/db/output_binding.h"

#include <cstring>

#include "runtime/db/fb_error.h"

namespace tq5::db {

namespace {

// Copies the bytes out instead of casting the pointer, so a field can sit at any offset without
// breaking alignment or aliasing rules.
template <typename T>
T get(const unsigned char* at) {
  T v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

Date to_date(ISC_DATE d) {
  unsigned y = 0, m = 0, day = 0;
  util()->decodeDate(d, &y, &m, &day);
  return Date{static_cast<int>(y), static_cast<int>(m), static_cast<int>(day)};
}

// Firebird counts fractions in 1/10000 s; times 100 makes them microseconds, so a fraction of 1234
// becomes 123400.
Time to_time(ISC_TIME t) {
  unsigned h = 0, m = 0, s = 0, f = 0;
  util()->decodeTime(t, &h, &m, &s, &f);
  return Time{static_cast<int>(h), static_cast<int>(m), static_cast<int>(s), static_cast<int>(f) * 100};
}

// Appends the blob piece by piece to `out`, which is cleared first, so an empty blob gives an
// empty string. On false, `out` may hold a partial text and `error` says why.
bool read_blob(Firebird::IAttachment* att, Firebird::ITransaction* tra, ISC_QUAD id, std::string& out,
               std::string& error) {
  LocalStatus st;
  out.clear();
  Firebird::IBlob* blob = att->openBlob(&st, tra, &id, 0, nullptr);
  if (failed(st)) {
    error = translate(st).text;
    return false;
  }
  char chunk[16384];
  for (;;) {
    unsigned got = 0;
    const int r = blob->getSegment(&st, sizeof chunk, chunk, &got);
    // RESULT_SEGMENT means the segment was longer than the chunk and its rest comes with the next
    // call, so both results append and go on. Any other result leaves the loop, and the status
    // checked afterwards tells a normal end from an error.
    if (r == Firebird::IStatus::RESULT_OK || r == Firebird::IStatus::RESULT_SEGMENT) {
      out.append(chunk, got);
      continue;
    }
    break;
  }
  if (failed(st)) {
    error = translate(st).text;
    blob->release();
    return false;
  }
  // A successful close also frees the handle, so release is needed only when close fails. The text
  // is already complete by then, so that failure does not fail the read.
  blob->close(&st);
  if (failed(st)) blob->release();
  return true;
}

}  // namespace

// With null metadata there are no columns and no buffer, and read() gives an empty row. The
// reference taken here is given back in the destructor.
OutputReader::OutputReader(Firebird::IMessageMetadata* described) : meta_(described) {
  if (!meta_) return;
  meta_->addRef();
  LocalStatus st;
  const unsigned n = meta_->getCount(&st);
  columns_.resize(n);
  for (unsigned i = 0; i < n; ++i) {
    Column& c = columns_[i];
    const unsigned t = meta_->getType(&st, i);
    const int scale = meta_->getScale(&st, i);
    // Firebird gives the scale as a power of ten: NUMERIC(9,2) reports -2, kept here as 2
    // fractional digits.
    c.scale = -scale;
    c.length = meta_->getLength(&st, i);
    c.offset = meta_->getOffset(&st, i);
    c.null_offset = meta_->getNullOffset(&st, i);
    switch (t) {
      case SQL_TEXT: c.kind = Kind::Text; c.type = ValueType::String; break;
      case SQL_VARYING: c.kind = Kind::Varying; c.type = ValueType::String; break;
      case SQL_SHORT: c.kind = scale < 0 ? Kind::Scaled : Kind::Short; break;
      case SQL_LONG: c.kind = scale < 0 ? Kind::Scaled : Kind::Long; break;
      case SQL_INT64: c.kind = scale < 0 ? Kind::Scaled : Kind::Int64; break;
      case SQL_FLOAT: c.kind = Kind::Float; c.type = ValueType::Double; break;
      case SQL_DOUBLE: case SQL_D_FLOAT: c.kind = Kind::Double; c.type = ValueType::Double; break;
      case SQL_TYPE_DATE: c.kind = Kind::Date; c.type = ValueType::Date; break;
      case SQL_TYPE_TIME: c.kind = Kind::Time; c.type = ValueType::Time; break;
      case SQL_TIMESTAMP: c.kind = Kind::Stamp; c.type = ValueType::DateTime; break;
      case SQL_BOOLEAN: c.kind = Kind::Bool; c.type = ValueType::Boolean; break;
      case SQL_BLOB: c.kind = Kind::Blob; c.type = ValueType::String; break;
      // A type not handled above reads as a null of type Any instead of failing the whole
      // statement.
      default: c.kind = Kind::Null; c.type = ValueType::Any; break;
    }
    if (t == SQL_SHORT || t == SQL_LONG || t == SQL_INT64) {
      c.type = scale < 0 ? ValueType::Decimal : ValueType::Long;
    }
    // A scaled SHORT/LONG is read as its own width below; remember which.
    if (c.kind == Kind::Scaled) c.length = t == SQL_SHORT ? 2 : (t == SQL_LONG ? 4 : 8);
  }
  // One message holds the data and the null flags of all columns, so a single buffer of the
  // message length covers every offset.
  buffer_.assign(meta_->getMessageLength(&st), 0);
}

OutputReader::~OutputReader() {
  if (meta_) meta_->release();
}

// Overwrites `row` in place, so a caller can reuse one vector between rows. When a blob fails, the
// columns before it are already new and the later ones still old, so the row must not be used
// after false.
bool OutputReader::read(Firebird::IAttachment* att, Firebird::ITransaction* tra, std::vector<Value>& row,
                        std::string& error) {
  if (row.size() != columns_.size()) row.resize(columns_.size());
  const unsigned char* buf = buffer_.data();
  for (size_t i = 0; i < columns_.size(); ++i) {
    const Column& c = columns_[i];
    Value& out = row[i];
    // The null flag is tested before any data is decoded, because the data bytes of a null column
    // carry no value. The typed null keeps the column's type known to the script.
    if (c.kind == Kind::Null || get<int16_t>(buf + c.null_offset) != 0) {
      out = Value::null(c.type);
      continue;
    }
    const unsigned char* at = buf + c.offset;
    switch (c.kind) {
      case Kind::Text: {
        const char* p = reinterpret_cast<const char*>(at);
        // CHAR data fills its whole length in bytes with spaces, so "ab" followed by padding
        // becomes "ab" and an all-blank value becomes empty.
        size_t n = c.length;
        while (n > 0 && p[n - 1] == ' ') --n;
        out = Value(std::string_view(p, n));
        break;
      }
      // A VARCHAR starts with a 2-byte length, and only that many bytes after it belong to the
      // value.
      case Kind::Varying:
        out = Value(std::string_view(reinterpret_cast<const char*>(at) + 2, get<uint16_t>(at)));
        break;
      case Kind::Short: out = Value(static_cast<int64_t>(get<int16_t>(at))); break;
      case Kind::Long: out = Value(static_cast<int64_t>(get<int32_t>(at))); break;
      case Kind::Int64: out = Value(get<int64_t>(at)); break;
      case Kind::Scaled: {
        // Reads the integer at its stored width, widened to 64 bits with its sign: a mantissa of
        // 12345 with scale 2 gives 123.45.
        const int64_t m = c.length == 2 ? get<int16_t>(at) : (c.length == 4 ? get<int32_t>(at) : get<int64_t>(at));
        out = Value(Decimal::from_parts(m, c.scale));
        break;
      }
      case Kind::Float: out = Value(static_cast<double>(get<float>(at))); break;
      case Kind::Double: out = Value(get<double>(at)); break;
      case Kind::Date: out = Value(to_date(get<ISC_DATE>(at))); break;
      case Kind::Time: out = Value(to_time(get<ISC_TIME>(at))); break;
      case Kind::Stamp: {
        const auto ts = get<ISC_TIMESTAMP>(at);
        out = Value(DateTime{to_date(ts.timestamp_date), to_time(ts.timestamp_time)});
        break;
      }
      case Kind::Bool: out = Value(*at != 0); break;
      case Kind::Blob: {
        std::string text;
        if (!read_blob(att, tra, get<ISC_QUAD>(at), text, error)) return false;
        out = Value(std::move(text));
        break;
      }
      case Kind::Null: break;
    }
  }
  return true;
}

}  // namespace tq5::db
