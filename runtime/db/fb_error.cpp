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

SqlError translate(Status& st) {
  SqlError e;
  const ISC_STATUS* vector = st.getErrors();
  const ISC_LONG code = isc_sqlcode(vector);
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
