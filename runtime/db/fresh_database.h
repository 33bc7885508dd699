// Test fixture: a new database file made from schema/data scripts, in its own
// temporary folder that is removed with the object.
//
// The first request for a given set of scripts (and substitutions) builds a template
// database under the system temp folder, keyed by a hash of their content; every
// request copies that file, which takes milliseconds instead of running the scripts.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/db/fb_transaction.h"
#include "runtime/db/session.h"
#include "runtime/db/sql_script.h"

namespace tq5::db {

// A Firebird server that test databases can be made on: its address ("localhost/3051")
// and a folder of this machine where it opens databases.
struct TestServer {
  std::string address;
  std::filesystem::path folder;
};

// The server that TQ5_TEST_SERVER (address) and TQ5_TEST_SERVER_DATA (folder) name, as
// scripts/test sets them; nullopt when they are not set. The user and password are
// the client's own: ISC_USER / ISC_PASSWORD.
std::optional<TestServer> test_server();

class FreshDatabase {
 public:
  FreshDatabase(std::filesystem::path folder, std::filesystem::path file, std::string server = {})
      : folder_(std::move(folder)), file_(std::move(file)), server_(std::move(server)) {}
  FreshDatabase(FreshDatabase&& other) noexcept;
  FreshDatabase& operator=(FreshDatabase&&) = delete;
  FreshDatabase(const FreshDatabase&) = delete;
  // Removes the folder and the file. Connections to it must be closed first.
  ~FreshDatabase();

  const std::filesystem::path& file() const { return file_; }
  const std::filesystem::path& folder() const { return folder_; }
  // Settings for the embedded engine on this file, or for the server that it was made on.
  ConnectionSettings settings() const;
  // A new transaction attached to the file (the caller owns it). Throws DbError.
  std::unique_ptr<FbTransaction> connect() const;

 private:
  std::filesystem::path folder_;
  std::filesystem::path file_;
  std::string server_;  // "" embedded, else the server's address
};

// A fresh database from script files, run in order, then its indexes' statistics worked
// out over the rows they loaded. Throws DbError when a script cannot be read or fails
// (with its file name and line).
FreshDatabase fresh_database(const std::vector<std::filesystem::path>& scripts, const Substitutions& subs = {});
// The same from script texts.
FreshDatabase fresh_database_from_text(const std::vector<std::string>& scripts, const Substitutions& subs = {});
// The same, opened through `server` (in a folder of its own under server.folder).
FreshDatabase fresh_database_on(const TestServer& server, const std::vector<std::string>& scripts,
                                const Substitutions& subs = {});

}  // namespace tq5::db
