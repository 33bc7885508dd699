// The controllable clock: real local time until a script takes it over.
#include <chrono>
#include <ctime>
#include <stdexcept>

#include "common/services.h"
#include "runtime/services/internal.h"

namespace tq5 {
namespace {

using steady = std::chrono::steady_clock;

// Shared by every function here that reads or sets the time. While scripted is false the two
// scripted counts are stale and the system clocks answer; once it is true both counts stand still
// until script code moves them.
struct ClockState {
  bool scripted = false;
  int64_t wall_ms = 0;       // scripted wall clock: local milliseconds since 1970-01-01
  int64_t mono_ms = 0;       // scripted monotonic count
  // Keeps clock_ms() from running backwards after a script hands the clock back; use_real_clock()
  // only ever raises it.
  int64_t mono_offset = 0;   // added to the real steady count
};

ClockState g_clock;
const steady::time_point g_start = steady::now();

int64_t steady_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(steady::now() - g_start).count();
}

// Milliseconds since the Unix epoch, re-expressed in the local calendar.
int64_t local_ms_from_unix_ms(int64_t ms) {
  // Rounds down before 1970 too, to match the non-negative remainder below: for ms = -1, secs is
  // -1 and sub is 999, which add up to -1 again.
  std::time_t secs = static_cast<std::time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
  std::tm tm{};
  localtime_r(&secs, &tm);
  int64_t days = services_detail::days_from_civil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  int64_t sub = ms % 1000;
  if (sub < 0) sub += 1000;
  return ((days * 24 + tm.tm_hour) * 60 + tm.tm_min) * 60000 + int64_t{tm.tm_sec} * 1000 + sub;
}

int64_t real_local_ms() {
  auto now = std::chrono::system_clock::now();
  return local_ms_from_unix_ms(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count());
}

// Division rounding towards minus infinity, where C++ rounds towards zero. floor_div(-1, 86400000)
// is -1, so from_local_ms() gets a rest of 86399999, 23:59:59.999 of the day before, and not a
// negative time of day.
int64_t floor_div(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

DateTime from_local_ms(int64_t ms) {
  int64_t days = floor_div(ms, 86400000);
  int64_t rest = ms - days * 86400000;
  DateTime dt;
  dt.date = services_detail::civil_from_days(days);
  dt.time.hour = static_cast<int>(rest / 3600000);
  dt.time.minute = static_cast<int>(rest / 60000 % 60);
  dt.time.second = static_cast<int>(rest / 1000 % 60);
  dt.time.microsecond = static_cast<int>(rest % 1000) * 1000;
  return dt;
}

// Inverse of from_local_ms() down to the millisecond; microseconds below that are dropped.
int64_t to_local_ms(const DateTime& dt) {
  int64_t days = services_detail::days_from_civil(dt.date.year, dt.date.month, dt.date.day);
  return ((days * 24 + dt.time.hour) * 60 + dt.time.minute) * 60000 + int64_t{dt.time.second} * 1000 +
         dt.time.microsecond / 1000;
}

// Freezes both clocks at their present values. The flag must be set last, since clock_ms() would
// otherwise return the stale scripted count. A second call changes nothing.
void take_over() {
  if (g_clock.scripted) return;
  g_clock.mono_ms = clock_ms();
  g_clock.wall_ms = real_local_ms();
  g_clock.scripted = true;
}

}  // namespace

namespace services_detail {

// Howard Hinnant's civil-calendar algorithms.
int64_t days_from_civil(int y, int m, int d) {
  // Years are counted from March, so that the leap day falls at the end. 1970-01-01 becomes year
  // 1969, day 306: era 4 and doe 135080 give 584388 + 135080 - 719468 = 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct Date civil_from_days(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February belong to the March-based year before, hence the added 1.
  const int y = static_cast<int>(yoe + era * 400 + (m <= 2));
  struct Date out;
  out.year = y;
  out.month = m;
  out.day = d;
  return out;
}

struct DateTime local_datetime_from_unix_ms(int64_t ms) { return from_local_ms(local_ms_from_unix_ms(ms)); }

void reset_clock() { script::use_real_clock(); }

}  // namespace services_detail

struct Date Today() { return Now().date; }

struct DateTime Now() { return from_local_ms(g_clock.scripted ? g_clock.wall_ms : real_local_ms()); }

int64_t clock_ms() { return g_clock.scripted ? g_clock.mono_ms : steady_ms() + g_clock.mono_offset; }

namespace script {

// Moves only the wall clock; the monotonic count is frozen but keeps its value.
void set_now(const struct DateTime& now) {
  take_over();
  g_clock.wall_ms = to_local_ms(now);
}

void advance_clock(int64_t ms) {
  // Checked before take_over(), so a refused call leaves a real clock running. An interval of 0 is
  // accepted and freezes the clock.
  if (ms < 0) throw std::invalid_argument("advance_clock: negative interval");
  take_over();
  g_clock.wall_ms += ms;
  g_clock.mono_ms += ms;
}

void use_real_clock() {
  if (!g_clock.scripted) return;
  // If a script advanced the count to 5000 while the real one stands at 200, the offset becomes
  // 4800 and clock_ms() goes on from 5000.
  int64_t behind = g_clock.mono_ms - steady_ms();
  if (behind > g_clock.mono_offset) g_clock.mono_offset = behind;
  g_clock.scripted = false;
}

bool clock_is_scripted() { return g_clock.scripted; }

}  // namespace script
}  // namespace tq5
