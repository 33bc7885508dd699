// Two users saving documents in the same period at once, each from a process of its own
// through the server, for a while (TQ5_CONCURRENCY_SECONDS; 60 s, 5 s when CI is set).
// Every document a user saw saved must be in the database whole (header, lines and
// applications, balanced), none may be there that was not reported saved, and no two may
// share an id or an entry number. Now and then both also change the same stored
// document, so that their saves meet each other's locks.
//
// The program is also the user: `--worker DB USER SECONDS OUT` runs one user's loop.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/server_test/server_document_support.h"

extern char** environ;

namespace tq5::server_test {
namespace {

namespace fs = std::filesystem;

// One saved document as its user reports it.
struct Saved {
  std::string id;
  int64_t lines = 0;
  int64_t applications = 0;
  std::string total;  // valor, as text
};

// A save that failed and went through on a later try; its user reports each first
// failure's text.
struct Worker {
  std::vector<Saved> saved;
  std::vector<std::string> failures;
};

// The user's loop: a new balanced document of 1 to 12 lines and one application, saved;
// every third time also a change of its own column of DOC-1. A failed save must show an
// "Error" box and keep every flag; it is saved again until it goes through.
int run_worker(const std::string& database, const std::string& user, int seconds, const std::string& out_path) {
  std::ofstream out(out_path);
  db::ConnectionSettings settings;
  settings.database = database;
  WindowUser window_user(settings, user.c_str());
  w_documentos_contables& w = window_user.open("");
  std::mt19937 random(std::random_device{}());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);

  auto save = [&](const char* what) {
    const int64_t flags = WindowUser::modified(w);
    for (int attempt = 1; attempt <= 20; ++attempt) {
      if (w.wf_salvar_documento()) return true;
      const auto boxes = script::take_message_boxes();
      if (boxes.empty() || boxes.back().title.find("Error") == std::string::npos) {
        out << "BAD " << what << ": a failed save without an Error box\n";
        return false;
      }
      if (WindowUser::modified(w) != flags) {
        out << "BAD " << what << ": a failed save changed the flags\n";
        return false;
      }
      std::string text = boxes.back().text;
      for (char& ch : text)
        if (ch == '\n') ch = ' ';
      out << "FAILED " << what << " " << text << "\n";
    }
    out << "BAD " << what << ": not saved in 20 tries\n";
    return false;
  };

  for (int n = 1; std::chrono::steady_clock::now() < deadline; ++n) {
    w.ue_limpiar();
    w.ue_nuevo();
    script::take_message_boxes();
    const Value id = w.idw_encabezado->GetItemString(1, "id_documento_contable");
    const int lines = 1 + static_cast<int>(random() % 12);
    Decimal total(0);
    for (int i = 0; i < lines; ++i) {
      const Value amount(Decimal::from_parts(100 + static_cast<int64_t>(random() % 100000), 2));
      total = total + amount.as_decimal();
      WindowUser::line(w, "CC-BANCO", amount, Value());
    }
    WindowUser::line(w, "CC-CAJA", Value(), Value(total));
    w.idw_encabezado->SetItem(1, "valor", Value(total));
    w.idw_encabezado->SetItem(1, "descripcion", user + " " + std::to_string(n));
    DataWindow& list = *w.idw_cxx_1;
    const int64_t row = list.InsertRow(0);
    list.SetItem(row, "id_aplicacion", gf_nuevo_id());
    list.SetItem(row, "idf_documento_aplicacion", id);
    list.SetItem(row, "cxx", 1);
    list.SetItem(row, "idf_documento_aplicado", "DOC-PREVIO");
    list.SetItem(row, "valor", Value(total));
    if (!save("new")) return 1;
    out << "SAVED " << id.as_string() << " " << lines + 1 << " 1 " << Value(total).to_display() << "\n";

    if (n % 3 == 0) {
      w.ue_limpiar();
      w.wf_cargar_documento("DOC-1");
      w.idw_encabezado->SetItem(1, user == "ana" ? "referencia" : "librado", user + " " + std::to_string(n));
      if (!save("DOC-1")) return 1;
    }
    out.flush();
  }
  return 0;
}

Worker read_worker(const std::string& path) {
  Worker w;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "SAVED") {
      Saved s;
      words >> s.id >> s.lines >> s.applications >> s.total;
      w.saved.push_back(s);
    } else {
      w.failures.push_back(line);
    }
  }
  return w;
}

int seconds_to_run() {
  if (const char* s = std::getenv("TQ5_CONCURRENCY_SECONDS"); s && *s) return std::max(1, std::atoi(s));
  const char* ci = std::getenv("CI");
  return ci && *ci ? 5 : 60;
}

TEST(ConcurrentSaves, TwoUsersInOnePeriodLoseNothingAndNeverShareANumber) {
  std::unique_ptr<db::FreshDatabase> db = server_database();
  if (!db) GTEST_SKIP() << "no test server (scripts/firebird-server start; see scripts/test)";
  const int seconds = seconds_to_run();
  const std::string database = db->settings().database;
  const std::string self = fs::read_symlink("/proc/self/exe").string();

  std::vector<std::string> users = {"ana", "beto"};
  std::vector<pid_t> pids;
  std::vector<std::string> outputs;
  for (const std::string& user : users) {
    outputs.push_back((db->folder() / (user + ".out")).string());
    std::vector<std::string> args = {self, "--worker", database, user, std::to_string(seconds), outputs.back()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    pids.push_back(pid);
  }
  for (size_t i = 0; i < pids.size(); ++i) {
    int status = 0;
    ASSERT_EQ(waitpid(pids[i], &status, 0), pids[i]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << users[i] << " stopped: status " << status;
  }

  std::map<std::string, Saved> reported;
  size_t failures = 0;
  for (size_t i = 0; i < users.size(); ++i) {
    const Worker w = read_worker(outputs[i]);
    EXPECT_FALSE(w.saved.empty()) << users[i] << " saved nothing";
    for (const std::string& f : w.failures) {
      EXPECT_EQ(f.rfind("BAD", 0), std::string::npos) << users[i] << ": " << f;
      ++failures;
    }
    for (const Saved& s : w.saved) EXPECT_TRUE(reported.emplace(s.id, s).second) << "id saved twice: " << s.id;
  }
  std::cout << "[ saved    ] " << reported.size() << " documents in " << seconds << " s; " << failures
            << " saves met the other user and went through when saved again\n";

  // What the database holds of the period, besides the two fixture documents.
  auto tr = db->connect();
  std::map<std::string, Saved> stored;
  std::set<int64_t> numbers;
  int64_t null_numbers = 0, shared_numbers = 0;
  tr->execute(
      "SELECT d.id_documento_contable, d.secuencia, d.valor,"
      "  (SELECT COUNT(*) FROM detalles_de_diario l WHERE l.idf_documento_contable = d.id_documento_contable),"
      "  (SELECT COALESCE(SUM(l.cantidad), 0) FROM detalles_de_diario l WHERE l.idf_documento_contable = d.id_documento_contable),"
      "  (SELECT COALESCE(SUM(l.debe), 0) FROM detalles_de_diario l WHERE l.idf_documento_contable = d.id_documento_contable),"
      "  (SELECT COUNT(*) FROM aplicaciones a WHERE a.idf_documento_aplicacion = d.id_documento_contable)"
      " FROM documentos_contables d WHERE d.idf_periodo_mensual = 'PM-T-03'",
      {}, [&](SqlRow r) {
        const std::string id = r[0].as_string();
        if (r[1].is_null()) ++null_numbers;
        else if (!numbers.insert(r[1].as_long()).second) ++shared_numbers;
        if (id == "DOC-PREVIO" || id == "DOC-1") return true;
        EXPECT_EQ(compare(r[4], Value(0)), 0) << id << " does not balance";
        EXPECT_EQ(compare(r[5], r[2]), 0) << id << ": lines of " << r[5].to_display() << ", total " << r[2].to_display();
        stored[id] = Saved{id, r[3].as_long(), r[6].as_long(), r[2].to_display()};
        return true;
      });
  ASSERT_EQ(tr->SQLCode, 0) << tr->SQLErrText;
  EXPECT_EQ(null_numbers, 0);
  EXPECT_EQ(shared_numbers, 0) << "two documents share an entry number";
  EXPECT_EQ(stored.size(), reported.size());
  for (const auto& [id, s] : reported) {
    auto it = stored.find(id);
    if (it == stored.end()) {
      ADD_FAILURE() << "lost: " << id;
      continue;
    }
    EXPECT_EQ(it->second.lines, s.lines) << id;
    EXPECT_EQ(it->second.applications, s.applications) << id;
    EXPECT_EQ(compare(Value(*Decimal::parse(it->second.total)), Value(*Decimal::parse(s.total))), 0) << id;
  }
  for (const auto& [id, s] : stored) EXPECT_TRUE(reported.count(id)) << "stored but never reported saved: " << id;
  tr->ROLLBACK();
}

}  // namespace
}  // namespace tq5::server_test

int main(int argc, char** argv) {
  if (argc == 6 && std::string(argv[1]) == "--worker") {
    try {
      return tq5::server_test::run_worker(argv[2], argv[3], std::atoi(argv[4]), argv[5]);
    } catch (const std::exception& e) {
      std::ofstream(argv[5], std::ios::app) << "BAD " << e.what() << "\n";
      return 1;
    }
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
