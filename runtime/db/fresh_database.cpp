/*
 * Makes disposable Firebird test databases by building a database once and copying it for later
 * requests. The public functions reduce their input to texts, names and substitutions for make,
 * which gets a template from template_for and copies it into a new folder. The returned
 * FreshDatabase owns that folder and deletes it in its destructor. Templates stay behind and are
 * shared by processes of the same user, so the hash in the file name alone decides whether one is
 * reused.
 */
#include "runtime/db/fresh_database.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <system_error>

#include "runtime/db/fb_error.h"

namespace tq5::db {

namespace {

namespace fs = std::filesystem;

// Bump when the way templates are built changes, so old ones are not reused.
constexpr std::string_view kTemplateFormat = "tq5-db-template-2";

// 64-bit FNV-1a that takes the running hash, so calls can be chained. Bytes are read as unsigned
// because a signed byte from 0x80 up would be sign-extended and disturb the upper bits of h.
uint64_t fnv1a(uint64_t h, std::string_view s) {
  for (const unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// The separator bytes make boundaries count: the scripts "ab", "c" and "a", "bc" get different
// keys. Script order counts too, but script names are not hashed, so equal texts from different
// files share a template.
std::string key_of(const std::vector<std::string>& scripts, const Substitutions& subs) {
  uint64_t h = fnv1a(14695981039346656037ull, kTemplateFormat);
  for (const std::string& s : scripts) {
    h = fnv1a(h, "\x1e");
    h = fnv1a(h, s);
  }
  for (const auto& [k, v] : subs) {
    h = fnv1a(h, "\x1f");
    h = fnv1a(h, k);
    h = fnv1a(h, "=");
    h = fnv1a(h, v);
  }
  // Sixteen zero-padded hex digits and the terminating NUL.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

fs::path make_folder(const fs::path& parent, const std::string& prefix) {
  std::string pattern = (parent / (prefix + "XXXXXX")).string();
  // mkdtemp fills in the six X's in place, so pattern holds the real path afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) throw DbError(-1, "cannot create a folder under " + parent.string());
  return pattern;
}

fs::path template_for(const std::vector<std::string>& scripts, const std::vector<std::string>& names,
                      const Substitutions& subs) {
  const fs::path dir = fs::temp_directory_path() / ("tq5-db-templates-" + std::to_string(::getuid()));
  std::error_code ec;
  // A failure is not checked here, because make_folder throws below if the folder is absent.
  fs::create_directories(dir, ec);
  const fs::path file = dir / (key_of(scripts, subs) + ".fdb");
  if (fs::exists(file, ec)) return file;

  // Built under a private name and renamed into place, so that a concurrent test
  // process never copies a half-built template.
  const fs::path work = make_folder(dir, "build-");
  const fs::path building = work / "template.fdb";
  try {
    ConnectionSettings s;
    s.database = building.string();
    std::unique_ptr<Session> session = Session::create(s);
    for (size_t i = 0; i < scripts.size(); ++i) {
      try {
        run_script(*session, scripts[i], subs);
      } catch (const DbError& e) {
        throw DbError(e.code(), names[i] + ": " + e.what());
      }
    }
    recompute_index_statistics(*session);
    // The session has to end before the rename, so that the file is not moved under an open
    // connection.
    session.reset();
    // work lies inside dir, which keeps the rename within one file system. When two processes
    // build the same key, the later rename replaces the earlier file with an equivalent one.
    fs::rename(building, file);
  } catch (...) {
    // The error_code overload keeps a cleanup failure from replacing the exception that is
    // rethrown.
    fs::remove_all(work, ec);
    throw;
  }
  fs::remove_all(work, ec);
  return file;
}

FreshDatabase make(const std::vector<std::string>& scripts, const std::vector<std::string>& names,
                   const Substitutions& subs, const TestServer* server = nullptr) {
  const fs::path tmpl = template_for(scripts, names, subs);
  // The server opens this path from its own process, so a relative server folder is made absolute
  // first.
  const fs::path folder = make_folder(server ? fs::absolute(server->folder) : fs::temp_directory_path(), "tq5-db-");
  const fs::path file = folder / "test.fdb";
  std::error_code ec;
  fs::copy_file(tmpl, file, ec);
  if (ec) {
    fs::remove_all(folder, ec);
    throw DbError(-1, "cannot copy the template database " + tmpl.string());
  }
  return FreshDatabase(folder, file, server ? server->address : std::string());
}

// The names of scripts given as text, for messages: "script 1", "script 2", ...
std::vector<std::string> script_names(size_t count) {
  std::vector<std::string> names;
  for (size_t i = 0; i < count; ++i) names.push_back("script " + std::to_string(i + 1));
  return names;
}

}  // namespace

std::optional<TestServer> test_server() {
  const char* address = std::getenv("TQ5_TEST_SERVER");
  const char* folder = std::getenv("TQ5_TEST_SERVER_DATA");
  if (!address || !*address || !folder || !*folder) return std::nullopt;
  return TestServer{address, folder};
}

FreshDatabase::FreshDatabase(FreshDatabase&& other) noexcept
    : folder_(std::move(other.folder_)), file_(std::move(other.file_)), server_(std::move(other.server_)) {
  // A moved-from path has an unspecified value. Clearing it marks the object as owning nothing,
  // which the destructor tests.
  other.folder_.clear();
  other.file_.clear();
}

FreshDatabase::~FreshDatabase() {
  if (folder_.empty()) return;
  std::error_code ec;
  fs::remove_all(folder_, ec);
}

ConnectionSettings FreshDatabase::settings() const {
  ConnectionSettings s;
  // For a server this gives address:path, such as "localhost/3051:/data/tq5-db-a1B2c3/test.fdb".
  s.database = server_.empty() ? file_.string() : server_ + ":" + file_.string();
  return s;
}

std::unique_ptr<FbTransaction> FreshDatabase::connect() const { return FbTransaction::connect(settings()); }

FreshDatabase fresh_database(const std::vector<std::filesystem::path>& scripts, const Substitutions& subs) {
  std::vector<std::string> texts;
  std::vector<std::string> names;
  for (const auto& p : scripts) {
    texts.push_back(read_text_file(p));
    names.push_back(p.filename().string());
  }
  return make(texts, names, subs);
}

FreshDatabase fresh_database_from_text(const std::vector<std::string>& scripts, const Substitutions& subs) {
  return make(scripts, script_names(scripts.size()), subs);
}

FreshDatabase fresh_database_on(const TestServer& server, const std::vector<std::string>& scripts,
                                const Substitutions& subs) {
  return make(scripts, script_names(scripts.size()), subs, &server);
}

}  // namespace tq5::db
