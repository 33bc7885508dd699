/*
 * Reads Firebird status vectors into the SqlError that callers report or throw. throw_if_failed
 * tests the status before it calls translate, which keeps translate's precondition. The interfaces
 * come from statics fetched on first use and shared by the process.
 */
#include "runtime/db/fb_error.h"

#include <ibase.h>

namespace tq5::db {

Firebird::IMaster* master() {
  static Firebird::IMaster* const m = Firebird::fb_get_master_interface();
  return m;
}

Firebird::IUtil* util() {
  static Firebird::IUtil* const u = master()->getUtilInterface();
  return u;
}

namespace {

// Whether the status vector names one of the errors of a connection that is gone.
bool names_lost_connection(const ISC_STATUS* v) {
  static const ISC_STATUS lost[] = {isc_att_shutdown, isc_shutdown,      isc_network_error, isc_net_read_err,
                                    isc_net_write_err, isc_lost_db_connection, isc_conn_lost};
  // Each kind is followed by one value slot, except isc_arg_cstring, which has a length and a
  // pointer; skipping only one there would read the pointer as a kind.
  while (v && *v != isc_arg_end) {
    const ISC_STATUS kind = *v++;
    if (kind == isc_arg_gds) {
      for (ISC_STATUS code : lost)
        if (*v == code) return true;
      ++v;
    } else if (kind == isc_arg_cstring) {
      v += 2;
    } else {
      ++v;
    }
  }
  return false;
}

}  // namespace

SqlError translate(Status& st) {
  SqlError e;
  const ISC_STATUS* vector = st.getErrors();
  e.connection_lost = names_lost_connection(vector);
  const ISC_LONG code = isc_sqlcode(vector);
  // A non-negative SQLCODE becomes -1, since callers take only a code below zero for a failure.
  e.code = code < 0 ? static_cast<int>(code) : -1;
  if (vector[0] == isc_arg_gds) e.gds = static_cast<long>(vector[1]);
  char buf[2048];
  util()->formatStatus(buf, sizeof buf, &st);
  e.text = buf;
  while (!e.text.empty() && (e.text.back() == '\n' || e.text.back() == ' ')) e.text.pop_back();
  if (e.text.empty()) e.text = "database error";
  return e;
}

void throw_if_failed(Status& st, const std::string& context) {
  if (!failed(st)) return;
  SqlError e = translate(st);
  throw DbError(e.code, context.empty() ? e.text : context + ": " + e.text, e.gds);
}

}  // namespace tq5::db
