// The session: one attachment to a Firebird database, embedded or through a server.
//
// A database named by a file path opens with the embedded engine (no server, no
// password). A name that carries a host ("host:path", "host/port:path") goes to that
// server with the user and password of the settings. The connection character set is
// always UTF8.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <firebird/Interface.h>

namespace tq5::db {

struct ConnectionSettings {
  std::string database;  // file path, or "host:path" / "host/port:path" for a server
  std::string user;      // server: required; embedded: optional (default: the OS user)
  std::string password;  // server only
  std::string role;      // optional
  int page_size = 8192;  // used when a database is created
};

// True when `database` names a server ("host:path", "host/port:path", "inet://...")
// rather than a local file ("/path", "./path", "path", "C:\path").
bool names_server(std::string_view database);

class Session {
 public:
  // Attaches to an existing database. Throws DbError when it cannot.
  static std::unique_ptr<Session> attach(const ConnectionSettings& settings);
  // Creates a new database (default character set UTF8, default collation UNICODE so
  // that UPPER and ordering treat accented letters as letters) and stays attached.
  // Throws DbError when it cannot (the file exists, the folder is not writable...).
  static std::unique_ptr<Session> create(const ConnectionSettings& settings);

  ~Session();  // detaches; an open transaction of this attachment is rolled back
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Firebird::IAttachment* attachment() const { return attachment_; }
  bool remote() const { return remote_; }
  const std::string& database() const { return database_; }

 private:
  Session(Firebird::IAttachment* a, bool remote, std::string database)
      : attachment_(a), remote_(remote), database_(std::move(database)) {}
  Firebird::IAttachment* attachment_;
  bool remote_;
  std::string database_;
};

}  // namespace tq5::db
