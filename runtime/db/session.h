// The session: one attachment to a Firebird database, embedded or through a server.
//
// A database named by a file path (or an alias) opens with the embedded engine (no
// server, no password). A name that carries a host ("host:path", "host/port:path",
// "inet://host:port/path") goes to that server, unchanged, with the user and password of
// the settings, else those of the ISC_USER / ISC_PASSWORD environment, which the client
// library reads itself. The connection character set is always UTF8.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <firebird/Interface.h>

namespace tq5::db {

struct ConnectionSettings {
  std::string database;  // file path, or "host:path" / "host/port:path" for a server
  std::string user;      // server: else $ISC_USER; embedded: optional (default: the OS user)
  std::string password;  // server only: else $ISC_PASSWORD. Never part of an error text
  std::string role;      // optional
  int page_size = 8192;  // used when a database is created
  // Seconds a statement waits for a row that another user's unfinished transaction
  // holds, before it fails with Firebird's lock error (0: it fails at once).
  int lock_timeout = 10;
};

// True when `database` names a server ("host:path", "host/port:path", "inet://...")
// rather than a local file ("/path", "./path", "path", "C:\path").
bool names_server(std::string_view database);
// The server's host that `database` names: "dbhost" of "dbhost:/srv/a.fdb",
// "dbhost/3051:/srv/a.fdb" and "inet://dbhost:3051/srv/a.fdb" ("::1" of
// "inet6://[::1]:3051/a.fdb"); "" for a local file or an alias, which no server serves.
std::string server_host(std::string_view database);
// True when `database` is a plain local path ("/path", "./path", "dir/x.fdb", "x.fdb"):
// neither a server nor an alias (a bare name without a folder or an extension, which
// Firebird looks up in its databases.conf).
bool names_file(std::string_view database);

// Firebird's error number for a server that refused the user or the password: attach
// and create then throw DbError with this gds() and the text
// "cannot connect to DATABASE: the server refused the user or password".
long login_refused_error();
class Session {
 public:
  // Attaches to an existing database. Throws DbError when it cannot.
  static std::unique_ptr<Session> attach(const ConnectionSettings& settings);
  // Creates a new database (default character set UTF8, default collation UNICODE so
  // that UPPER and ordering treat accented letters as letters) and stays attached.
  // Throws DbError when it cannot (the file exists, the folder is not writable...).
  static std::unique_ptr<Session> create(const ConnectionSettings& settings);

  ~Session();  // detaches; an open transaction of this attachment is rolled back
  // Deletes the database (the file, on a server too) and ends the attachment. Throws
  // DbError when it cannot (other attachments are open...).
  void drop();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Firebird::IAttachment* attachment() const { return attachment_; }
  bool remote() const { return remote_; }
  const std::string& database() const { return database_; }
  int lock_timeout() const { return lock_timeout_; }

 private:
  Session(Firebird::IAttachment* a, bool remote, const ConnectionSettings& s)
      : attachment_(a), remote_(remote), database_(s.database), lock_timeout_(s.lock_timeout) {}
  Firebird::IAttachment* attachment_;
  bool remote_;
  std::string database_;
  int lock_timeout_;
};

}  // namespace tq5::db
