// Two users of one company through the server, meeting on one stored document: a save
// that meets the other user's lock or update rolls back, says so with the database's
// text, keeps every row and flag, and goes through when saved again; a save over a
// change the other user stored since the document was loaded is refused, never
// written over it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "common/datawindow.h"
#include "host/server_test/server_document_support.h"

namespace tq5::server_test {
namespace {

class Conflicts : public ::testing::Test {
 protected:
  void SetUp() override {
    db_ = server_database();
    if (!db_) GTEST_SKIP() << "no test server (scripts/firebird-server start; see scripts/test)";
  }
  Value stored(const char* column) {
    return read_value(*db_, std::string("SELECT ") + column + " FROM documentos_contables WHERE id_documento_contable = 'DOC-1'");
  }
  std::unique_ptr<db::FreshDatabase> db_;
};

// The failed save's box: a title with "Error" and the database's text.
void expect_error_box(const char* contains) {
  auto boxes = script::take_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].title.find("Error"), std::string::npos) << boxes[0].title;
  EXPECT_NE(boxes[0].text.find(contains), std::string::npos) << boxes[0].text;
}

TEST_F(Conflicts, SaveMeetingTheOtherUsersLockRollsBackAndGoesThroughSavedAgain) {
  struct Case {
    const char* what;
    int lock_timeout;        // the window's wait, in seconds
    int other_commits_after; // ms after the save's UPDATE began to wait; -1: only after it gave up
    const char* error;       // in Firebird's text
  };
  for (const Case& c : {Case{"the lock outlasts the wait", 1, -1, "update conflicts"},
                        Case{"the other user commits during the wait", 30, 200, "update conflicts"}}) {
    SCOPED_TRACE(c.what);
    db_ = server_database();
    db::ConnectionSettings settings = db_->settings();
    settings.lock_timeout = c.lock_timeout;
    WindowUser ana(settings, "ana");
    w_documentos_contables& w = ana.open("DOC-1");
    w.idw_encabezado->SetItem(1, "descripcion", "Traslado corregido");
    w.idw_detalle->SetItem(1, "descripcion", "Entrada corregida");
    const int64_t flags = WindowUser::modified(w);

    // The other user changes another column of the same header and has not committed.
    auto other = db_->connect();
    ASSERT_EQ(other->execute("UPDATE documentos_contables SET librado = 'Beto' WHERE id_documento_contable = 'DOC-1'",
                             {}, RowSink()),
              0)
        << other->SQLErrText;
    std::thread committer;
    if (c.other_commits_after >= 0)
      committer = std::thread([&] {
        // Once the window's UPDATE of the header is running (waiting on the lock).
        auto monitor = db_->connect();
        for (int i = 0; i < 200; ++i) {
          const std::vector<Value> none;
          int64_t waiting = 0;
          monitor->execute("SELECT COUNT(*) FROM mon$statements WHERE mon$state = 1 AND mon$attachment_id <> "
                           "CURRENT_CONNECTION AND mon$sql_text STARTING WITH 'UPDATE documentos_contables'",
                           none, [&](SqlRow r) {
                             waiting = r[0].as_long();
                             return false;
                           });
          monitor->COMMIT();  // a new snapshot of the monitoring tables for the next look
          if (waiting > 0) break;
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(c.other_commits_after));
        other->COMMIT();
      });
    EXPECT_FALSE(w.wf_salvar_documento());
    if (committer.joinable()) committer.join();
    expect_error_box(c.error);
    EXPECT_FALSE(ana.transaction().in_unit_of_work());  // rolled back
    EXPECT_EQ(WindowUser::modified(w), flags);
    EXPECT_EQ(w.idw_encabezado->GetItemString(1, "descripcion"), Value("Traslado corregido"));
    EXPECT_EQ(read_value(*db_, "SELECT descripcion FROM detalles_de_diario WHERE id_detalle_de_diario = 'DET-1'"),
              Value("Entrada"));
    other->COMMIT();

    EXPECT_TRUE(w.wf_salvar_documento());
    EXPECT_TRUE(script::take_message_boxes().empty());
    EXPECT_EQ(stored("descripcion"), Value("Traslado corregido"));
    EXPECT_EQ(stored("librado"), Value("Beto"));  // both users' changes are kept
    EXPECT_EQ(read_value(*db_, "SELECT descripcion FROM detalles_de_diario WHERE id_detalle_de_diario = 'DET-1'"),
              Value("Entrada corregida"));
    EXPECT_EQ(WindowUser::modified(w), 0);
  }
}

// The other user loads the same document after this window did, changes it and saves
// first: this window's save of the same header column, or of the same journal line, or
// its deletion of those lines, finds the stored row no longer as it loaded it.
TEST_F(Conflicts, SecondSaveOfTheSameChangeIsRefusedNotWrittenOver) {
  enum class Ana { Header, Lines, DeletesLines };  // the header's description, the amounts of the two lines, or both lines gone
  struct Case {
    const char* what;
    Ana change;
  };
  for (const Case& c : {Case{"header", Ana::Header}, Case{"journal lines", Ana::Lines},
                        Case{"journal lines deleted", Ana::DeletesLines}}) {
    SCOPED_TRACE(c.what);
    db_ = server_database();
    WindowUser ana(db_->settings(), "ana");
    w_documentos_contables& w = ana.open("DOC-1");

    // Beto, with the lists of the same definitions on a connection of his own.
    auto beto = db_->connect();
    DataStore header("d_documentos_contables_encabezado"), lines("d_detalles_de_diario");
    header.SetTransObject(beto.get());
    lines.SetTransObject(beto.get());
    ASSERT_EQ(header.Retrieve("DOC-1"), 1);
    ASSERT_EQ(lines.Retrieve("DOC-1"), 2);
    header.SetItem(1, "descripcion", "Versión de Beto");
    lines.SetItem(1, "debe", dec("250"));
    lines.SetItem(1, "cantidad", dec("250"));
    lines.SetItem(2, "haber", dec("250"));
    lines.SetItem(2, "cantidad", dec("-250"));
    ASSERT_EQ(header.Update(), 1);
    ASSERT_EQ(lines.Update(), 1);
    ASSERT_EQ(beto->COMMIT(), 0);

    if (c.change == Ana::Header) {
      w.idw_encabezado->SetItem(1, "descripcion", "Versión de Ana");
    } else if (c.change == Ana::Lines) {
      w.idw_detalle->SetItem(1, "debe", dec("300"));
      w.idw_detalle->SetItem(1, "cantidad", dec("300"));
      w.idw_detalle->SetItem(2, "haber", dec("300"));
      w.idw_detalle->SetItem(2, "cantidad", dec("-300"));
    } else {
      // Lines that Beto changed since Ana loaded them are not taken away with his change.
      w.idw_detalle->DeleteRow(2);
      w.idw_detalle->DeleteRow(1);
    }
    const int64_t flags = WindowUser::modified(w);
    EXPECT_FALSE(w.wf_salvar_documento());
    expect_error_box("otro usuario");
    EXPECT_EQ(WindowUser::modified(w), flags);
    EXPECT_EQ(stored("descripcion"), Value("Versión de Beto"));
    EXPECT_EQ(compare(read_value(*db_, "SELECT SUM(debe) FROM detalles_de_diario WHERE idf_documento_contable = 'DOC-1'"),
                      dec("250")),
              0);
    // Saving again does not wear the check down.
    EXPECT_FALSE(w.wf_salvar_documento());
    script::take_message_boxes();
    EXPECT_EQ(stored("descripcion"), Value("Versión de Beto"));
  }
}

}  // namespace
}  // namespace tq5::server_test
