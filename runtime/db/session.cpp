#include "runtime/db/session.h"

#include <ibase.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "runtime/db/fb_error.h"

namespace tq5::db {

namespace {

// The embedded engine keeps its lock files in /tmp/firebird unless FIREBIRD_LOCK says
// otherwise. That folder is created by whoever used the engine first (often root, with
// mode 0770): a user who cannot write there gets a private lock folder instead. Only
// processes sharing a lock folder may open the same database file, which is what a
// private folder per user gives.
void ensure_lock_folder() {
  static const bool done = [] {
    if (std::getenv("FIREBIRD_LOCK") != nullptr) return true;
    if (::access("/tmp/firebird", F_OK) != 0 || ::access("/tmp/firebird", R_OK | W_OK | X_OK) == 0) return true;
    const std::string own = "/tmp/firebird-" + std::to_string(::getuid());
    ::setenv("FIREBIRD_LOCK", own.c_str(), 0);
    return true;
  }();
  (void)done;
}

struct Dpb {
  Firebird::IXpbBuilder* b;
  explicit Dpb(Status& st) : b(util()->getXpbBuilder(&st, Firebird::IXpbBuilder::DPB, nullptr, 0)) {}
  ~Dpb() {
    if (b) b->dispose();
  }
};

Firebird::IAttachment* open(const ConnectionSettings& s, bool create, bool& remote) {
  remote = names_server(s.database);
  if (!remote) ensure_lock_folder();
  LocalStatus st;
  Dpb dpb(st);
  throw_if_failed(st, "connection parameters");
  // The embedded engine alone for a file (never a server listening on this machine);
  // the remote provider alone for a host.
  dpb.b->insertString(&st, isc_dpb_config, remote ? "Providers=Remote" : "Providers=Engine12");
  dpb.b->insertString(&st, isc_dpb_lc_ctype, "UTF8");
  if (!s.user.empty()) dpb.b->insertString(&st, isc_dpb_user_name, s.user.c_str());
  if (!s.password.empty()) dpb.b->insertString(&st, isc_dpb_password, s.password.c_str());
  if (!s.role.empty()) dpb.b->insertString(&st, isc_dpb_sql_role_name, s.role.c_str());
  if (create) {
    dpb.b->insertString(&st, isc_dpb_set_db_charset, "UTF8");
    dpb.b->insertInt(&st, isc_dpb_page_size, s.page_size);
    dpb.b->insertInt(&st, isc_dpb_sql_dialect, 3);
  }
  throw_if_failed(st, "connection parameters");
  Firebird::IProvider* provider = master()->getDispatcher();
  const unsigned len = dpb.b->getBufferLength(&st);
  const unsigned char* buf = dpb.b->getBuffer(&st);
  Firebird::IAttachment* a = create ? provider->createDatabase(&st, s.database.c_str(), len, buf)
                                    : provider->attachDatabase(&st, s.database.c_str(), len, buf);
  provider->release();
  if (failed(st)) {
    SqlError e = translate(st);
    if (e.gds == isc_login)
      throw DbError(e.code, "cannot connect to " + s.database + ": the server refused the user or password", e.gds);
    throw DbError(e.code, (create ? "cannot create " : "cannot open ") + s.database + ": " + e.text, e.gds);
  }
  return a;
}

}  // namespace

bool names_server(std::string_view database) {
  // A protocol prefix: inet://, inet4://, inet6://, wnet://, xnet://.
  if (const auto scheme = database.find("://"); scheme != std::string_view::npos && scheme > 0 &&
      database.substr(0, scheme).find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789") == std::string_view::npos)
    return true;
  const auto colon = database.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  const std::string_view before = database.substr(0, colon);
  if (before.size() == 1) return false;  // a drive letter
  if (before.front() == '/' || before.front() == '.' || before.front() == '\\') return false;
  // "host" or "host/port": no further slash after the port.
  const auto slash = before.find('/');
  return slash == std::string_view::npos || before.find('/', slash + 1) == std::string_view::npos;
}

std::string server_host(std::string_view database) {
  if (!names_server(database)) return {};
  if (const auto scheme = database.find("://"); scheme != std::string_view::npos) {
    std::string_view rest = database.substr(scheme + 3);
    if (rest.starts_with('[')) return std::string(rest.substr(1, rest.find(']') - 1));
    return std::string(rest.substr(0, rest.find_first_of(":/")));
  }
  return std::string(database.substr(0, database.find_first_of(":/")));
}

bool names_file(std::string_view database) {
  if (database.empty() || names_server(database)) return false;
  return database.find_first_of("/\\.") != std::string_view::npos;
}

long login_refused_error() { return isc_login; }

std::unique_ptr<Session> Session::attach(const ConnectionSettings& settings) {
  bool remote = false;
  Firebird::IAttachment* a = open(settings, false, remote);
  return std::unique_ptr<Session>(new Session(a, remote, settings));
}

std::unique_ptr<Session> Session::create(const ConnectionSettings& settings) {
  bool remote = false;
  Firebird::IAttachment* a = open(settings, true, remote);
  std::unique_ptr<Session> session(new Session(a, remote, settings));
  LocalStatus st;
  Firebird::ITransaction* tra = a->startTransaction(&st, 0, nullptr);
  throw_if_failed(st, "cannot set up " + settings.database);
  a->execute(&st, tra, 0, "ALTER CHARACTER SET UTF8 SET DEFAULT COLLATION UNICODE", 3, nullptr, nullptr,
             nullptr, nullptr);
  if (failed(st)) {
    SqlError e = translate(st);
    LocalStatus st2;
    tra->rollback(&st2);
    throw DbError(e.code, "cannot set up " + settings.database + ": " + e.text);
  }
  tra->commit(&st);
  throw_if_failed(st, "cannot set up " + settings.database);
  return session;
}

void Session::drop() {
  LocalStatus st;
  attachment_->dropDatabase(&st);
  throw_if_failed(st, "cannot drop " + database_);
  attachment_ = nullptr;
}

Session::~Session() {
  if (!attachment_) return;
  LocalStatus st;
  attachment_->detach(&st);
  if (failed(st)) {
    // Still open transactions make detach refuse; dropping the handle ends them.
    attachment_->release();
  }
}

}  // namespace tq5::db
