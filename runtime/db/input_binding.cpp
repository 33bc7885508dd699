/*
 * Turns a list of Value parameters into the binary input message of a Firebird statement. The
 * constructor records the parameter fields as the server described them; bind then asks wanted
 * which field type suits each value, lets relayout build new metadata when a field differs, and
 * writes the values into buffer_. fields_, current_ and buffer_ describe one layout and must
 * change together. That layout is kept between calls, so repeated binds with similar values reuse
 * it. Metadata objects are reference counted, and described_ and current_ each hold a reference of
 * their own.
 */
#include "runtime/db/input_binding.h"

#include <algorithm>
#include <cstring>

#include "runtime/db/fb_error.h"

namespace tq5::db {

namespace {

// Firebird's character set id for UTF8.
constexpr unsigned kUtf8 = 4;

bool is_integer_type(unsigned t) { return t == SQL_SHORT || t == SQL_LONG || t == SQL_INT64; }
bool is_text_type(unsigned t) { return t == SQL_TEXT || t == SQL_VARYING; }

int128 pow10(int n) {
  int128 p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// Copies bytes instead of writing through a cast pointer, so the target needs no particular
// alignment.
template <typename T>
void put(unsigned char* at, T v) {
  std::memcpy(at, &v, sizeof v);
}

}  // namespace

// Returns the mantissa that d has with the given number of decimal places, or nullopt if it does
// not fit in 64 bits. Dropped digits are rounded half away from zero. Here scale is positive for
// decimal places, while Firebird's field scale is negative, so callers negate the latter.
std::optional<int64_t> scaled_int64(const Decimal& d, int scale) {
  int128 m = d.mantissa();
  const int have = d.scale();
  if (scale >= have) {
    const int up = scale - have;
    // 10^38 is the largest power of ten that an int128 holds, so pow10 must not be asked for more.
    // Zero stays zero at any scale.
    if (up > 38) return m == 0 ? std::optional<int64_t>(0) : std::nullopt;
    const int128 f = pow10(up);
    // Checked before multiplying, so the product cannot overflow. For two more places f is 100 and
    // limit is 92233720368547758.
    const int128 limit = static_cast<int128>(INT64_MAX) / f;
    if (m > limit || m < -limit) return std::nullopt;
    m *= f;
  } else {
    const int128 f = pow10(have - scale);
    const int128 q = m / f;
    const int128 r = m % f;
    m = q;
    // With 12.345 (mantissa 12345, scale 3) taken to scale 2, f is 10, q is 1234 and r is 5; 5 * 2
    // >= 10 raises the result to 1235. The remainder has the sign of m, so -12345 gives -1235
    // through the next test.
    if (r * 2 >= f) ++m;
    if (r * 2 <= -f) --m;
  }
  if (m > INT64_MAX || m < INT64_MIN) return std::nullopt;
  return static_cast<int64_t>(m);
}

// A null described leaves the binder without fields. Otherwise current_ starts as the same object
// as described_ and takes a second reference, so the destructor can release both whether or not
// relayout has replaced current_.
InputBinder::InputBinder(Firebird::IMessageMetadata* described) : described_(described) {
  if (!described_) return;
  described_->addRef();
  LocalStatus st;
  const unsigned n = described_->getCount(&st);
  described_fields_.resize(n);
  for (unsigned i = 0; i < n; ++i) {
    Field& f = described_fields_[i];
    f.type = described_->getType(&st, i);
    f.sub_type = described_->getSubType(&st, i);
    f.length = described_->getLength(&st, i);
    f.charset = described_->getCharSet(&st, i);
    f.scale = described_->getScale(&st, i);
    f.offset = described_->getOffset(&st, i);
    f.null_offset = described_->getNullOffset(&st, i);
  }
  fields_ = described_fields_;
  current_ = described_;
  current_->addRef();
  buffer_.assign(described_->getMessageLength(&st), 0);
}

InputBinder::~InputBinder() {
  if (current_) current_->release();
  if (described_) described_->release();
}

// Chooses the message field for a value v, given the described field d and the field cur now in
// use. Where the value's type differs from the column's, the message carries the value's own type
// and Firebird converts it.
InputBinder::Field InputBinder::wanted(const Field& d, const Field& cur, const Value& v) const {
  Field w;
  switch (v.type()) {
    case ValueType::String: {
      if (d.type == SQL_BLOB) return d;
      w.type = SQL_VARYING;
      w.charset = is_text_type(d.type) ? d.charset : kUtf8;
      // Room for four bytes per character: Firebird checks an input message's text by
      // characters (length / 4 for UTF8), and a text longer than the column it is
      // compared with must simply not match; an assignment still reports truncation.
      const size_t bytes = v.as_string().size();
      const unsigned need = static_cast<unsigned>(std::min<size_t>(bytes * 4, 32764));
      unsigned len = is_text_type(d.type) ? std::max(d.length, 64u) : 64u;
      // A length that has grown is kept, which avoids a new layout for each shorter text. With
      // d.length 40, a text of 30 bytes needs 120, so len goes from 64 to 128; a later text of 20
      // bytes needs 80 and stays at 128.
      if (cur.type == SQL_VARYING && cur.length > len) len = cur.length;
      while (len < need) len *= 2;
      w.length = std::min(len, 32764u);
      // Near the VARCHAR limit the four-fold room is given up and the byte count itself is used. A
      // text above 32765 bytes still gets 32765, and bind then refuses it.
      if (bytes > w.length) w.length = static_cast<unsigned>(std::min<size_t>(bytes, 32765));
      return w;
    }
    case ValueType::Long:
      w.type = SQL_INT64;
      w.length = 8;
      return w;
    case ValueType::Decimal: {
      w.type = SQL_INT64;
      w.length = 8;
      const Decimal dec = v.as_decimal();
      if (is_integer_type(d.type)) {
        w.scale = d.scale;
        // Rounds to the column's scale: for a scale of -2, 12.345 is sent as 1235. bind repeats
        // this conversion and dereferences the result unchecked, so a field may become SQL_INT64
        // for a decimal only after this test succeeds.
        if (scaled_int64(dec, -d.scale)) return w;
      } else if (d.type != SQL_DOUBLE && d.type != SQL_FLOAT) {
        // For other columns, such as text, the decimal keeps its own scale and loses no digits.
        w.scale = -dec.scale();
        if (scaled_int64(dec, dec.scale())) return w;
      }
      if (d.type == SQL_DOUBLE || d.type == SQL_FLOAT) {
        w.type = SQL_DOUBLE;
        w.scale = 0;
        return w;
      }
      // Too many digits for a BIGINT: as text, and Firebird reports the overflow.
      w.type = SQL_VARYING;
      w.scale = 0;
      w.charset = kUtf8;
      w.length = 64;
      return w;
    }
    case ValueType::Double:
      w.type = SQL_DOUBLE;
      w.length = 8;
      return w;
    case ValueType::Boolean:
      if (d.type == SQL_BOOLEAN) return d;
      w.type = SQL_INT64;
      w.length = 8;
      return w;
    case ValueType::Date:
      w.type = SQL_TYPE_DATE;
      w.length = 4;
      return w;
    case ValueType::Time:
      w.type = SQL_TYPE_TIME;
      w.length = 4;
      return w;
    case ValueType::DateTime:
      w.type = SQL_TIMESTAMP;
      w.length = 8;
      return w;
    case ValueType::Any:
      break;
  }
  return cur;
}

// Builds metadata from next_ and makes it current. Members other than next_ are replaced only
// after the builder has succeeded, so a failure leaves the old layout and buffer in use.
bool InputBinder::relayout(std::string& error) {
  LocalStatus st;
  Firebird::IMetadataBuilder* b = described_->getBuilder(&st);
  if (failed(st)) {
    error = translate(st).text;
    return false;
  }
  for (unsigned i = 0; i < next_.size(); ++i) {
    const Field& f = next_[i];
    b->setType(&st, i, f.type);
    b->setSubType(&st, i, f.sub_type);
    b->setLength(&st, i, f.length);
    b->setCharSet(&st, i, f.charset);
    b->setScale(&st, i, f.scale);
  }
  Firebird::IMessageMetadata* m = failed(st) ? nullptr : b->getMetadata(&st);
  b->release();
  if (failed(st)) {
    error = translate(st).text;
    if (m) m->release();
    return false;
  }
  for (unsigned i = 0; i < next_.size(); ++i) {
    // Offsets are known only once the builder has produced the metadata, since they depend on the
    // fields before them.
    next_[i].offset = m->getOffset(&st, i);
    next_[i].null_offset = m->getNullOffset(&st, i);
  }
  buffer_.assign(m->getMessageLength(&st), 0);
  current_->release();
  // Takes over the reference that getMetadata returned, so no addRef is needed.
  current_ = m;
  fields_ = next_;
  return true;
}

// Works in two passes: the first settles the layout for all parameters, the second writes the
// values, because a relayout moves offsets and clears the buffer. After a false return the buffer
// may be partly filled and must not be executed.
bool InputBinder::bind(Firebird::IAttachment* att, Firebird::ITransaction* tra, std::span<const Value> params,
                       std::string& error) {
  const unsigned n = count();
  if (params.size() != n) {
    error = "the statement has " + std::to_string(n) + " parameters and " + std::to_string(params.size()) +
            " values were given";
    return false;
  }
  if (n == 0) return true;
  next_ = fields_;
  bool changed = false;
  for (unsigned i = 0; i < n; ++i) {
    // A NULL fits any field type, so it keeps the present layout.
    if (params[i].is_null()) continue;
    next_[i] = wanted(described_fields_[i], fields_[i], params[i]);
    if (!next_[i].same_layout(fields_[i])) changed = true;
  }
  if (changed && !relayout(error)) return false;

  unsigned char* buf = buffer_.data();
  for (unsigned i = 0; i < n; ++i) {
    const Field& f = fields_[i];
    const Value& v = params[i];
    // The indicator is -1 for NULL and 0 for a value. It is written on every bind because the
    // buffer still holds the previous one.
    put<int16_t>(buf + f.null_offset, v.is_null() ? -1 : 0);
    if (v.is_null()) continue;
    unsigned char* at = buf + f.offset;
    switch (f.type) {
      case SQL_VARYING: {
        const std::string text = v.type() == ValueType::Decimal ? v.as_decimal().to_string() : std::string();
        const std::string& s = v.type() == ValueType::String ? v.as_string() : text;
        if (s.size() > f.length) {
          error = "parameter " + std::to_string(i + 1) + ": text of " + std::to_string(s.size()) +
                  " bytes is too long for a VARCHAR parameter";
          return false;
        }
        // A VARCHAR field is a two-byte length followed by the bytes, without a terminator;
        // f.length does not count the prefix.
        put<uint16_t>(at, static_cast<uint16_t>(s.size()));
        std::memcpy(at + 2, s.data(), s.size());
        break;
      }
      case SQL_INT64: {
        int64_t x = 0;
        if (v.type() == ValueType::Decimal) {
          x = *scaled_int64(v.as_decimal(), -f.scale);
        } else if (v.type() == ValueType::Boolean) {
          x = v.as_bool() ? 1 : 0;
        } else {
          x = v.as_long();
        }
        put<int64_t>(at, x);
        break;
      }
      case SQL_DOUBLE:
        put<double>(at, v.as_double());
        break;
      case SQL_BOOLEAN:
        *at = v.as_bool() ? 1 : 0;
        break;
      case SQL_TYPE_DATE: {
        const Date d = v.as_date();
        put<ISC_DATE>(at, util()->encodeDate(d.year, d.month, d.day));
        break;
      }
      case SQL_TYPE_TIME: {
        const Time t = v.as_time();
        // Firebird counts time in units of 1/10000 second, so 123456 microseconds become 1234 and
        // the rest is cut off.
        put<ISC_TIME>(at, util()->encodeTime(t.hour, t.minute, t.second, t.microsecond / 100));
        break;
      }
      case SQL_TIMESTAMP: {
        const DateTime dt = v.as_datetime();
        ISC_TIMESTAMP ts;
        ts.timestamp_date = util()->encodeDate(dt.date.year, dt.date.month, dt.date.day);
        ts.timestamp_time = util()->encodeTime(dt.time.hour, dt.time.minute, dt.time.second,
                                               dt.time.microsecond / 100);
        put<ISC_TIMESTAMP>(at, ts);
        break;
      }
      case SQL_BLOB: {
        const std::string& s = v.as_string();
        LocalStatus st;
        ISC_QUAD id{};
        // The text goes into a new blob in this transaction and the message carries only its id,
        // so the statement has to run in the same transaction.
        Firebird::IBlob* blob = att->createBlob(&st, tra, &id, 0, nullptr);
        // Written in pieces of at most 32768 bytes: 70000 bytes go as 32768, 32768 and 4464.
        // Testing the status first also keeps a blob that was not created from being used.
        for (size_t pos = 0; !failed(st) && pos < s.size(); pos += 32768) {
          const size_t len = std::min<size_t>(32768, s.size() - pos);
          blob->putSegment(&st, static_cast<unsigned>(len), s.data() + pos);
        }
        if (blob) {
          if (!failed(st)) {
            blob->close(&st);
          } else {
            // A separate status keeps the first error in st for the message below.
            LocalStatus st2;
            blob->cancel(&st2);
          }
        }
        if (failed(st)) {
          error = translate(st).text;
          return false;
        }
        put<ISC_QUAD>(at, id);
        break;
      }
      default:
        error = "parameter " + std::to_string(i + 1) + " cannot take a " + std::string(type_name(v.type()));
        return false;
    }
  }
  return true;
}

}  // namespace tq5::db
