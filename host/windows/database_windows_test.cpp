// The host's start-up and the host windows that read or write the database, against a
// real embedded database made from the schema and the demo company.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/host/context.h"
#include "host/windows/host_windows.h"
#include "host/windows/test_support.h"
#include "runtime/datawindow/definition.h"
#include "runtime/db/fresh_database.h"
#include "runtime/db/sql_catalogue.h"

namespace tq5 {
namespace {

namespace fs = std::filesystem;
using testing_host::HostTest;

// The schema, demo data and definitions are read from the source tree. Unlike the ancestor tests,
// these cannot run without it, so an unset variable is an error.
fs::path host_dir() {
  const char* dir = std::getenv("TQ5_SOURCE_DIR");
  if (dir == nullptr) throw std::runtime_error("TQ5_SOURCE_DIR is not set");
  return fs::path(dir) / "host";
}

TEST(HostStartup, LoadsCatalogueAndDefinitionsAndOpensTheFrame) {
  reset_runtime();
  // Definitions loaded by an earlier test would hide a start-up that loads none; the lookup below
  // confirms that the registry really starts empty.
  dw::DefinitionRegistry::global().clear();
  std::string error;
  ASSERT_EQ(dw::DefinitionRegistry::global().find("d_detalles_de_diario", &error), nullptr);

  // With false as second argument the catalogue and the definitions are loaded but no frame is
  // opened.
  HostStartup without = host_startup(host_dir(), false);
  EXPECT_EQ(without.frame, nullptr);
  EXPECT_EQ(frame_window(), nullptr);
  ASSERT_NE(without.catalogue, nullptr);
  EXPECT_NE(without.catalogue->find("nit_de_empresa"), nullptr);
  EXPECT_NE(without.catalogue->find("contexto_de_empresa"), nullptr);
  EXPECT_NE(dw::DefinitionRegistry::global().find("d_detalles_de_diario", &error), nullptr) << error;

  HostStartup with = host_startup(host_dir());
  ASSERT_NE(with.frame, nullptr);
  EXPECT_EQ(with.frame, frame_window());
  EXPECT_EQ(host_startup(host_dir()).frame, with.frame);  // an open frame is not opened again

  EXPECT_THROW(host_startup(fs::path("/nonexistent-host-folder"), false), std::runtime_error);
  // Leaves no frame or other runtime state behind for the tests that follow.
  reset_runtime();
}

class HostWindowsDatabase : public HostTest {
 protected:
  // The database is built once for the suite, and what one test commits is visible to the next.
  // Tests that register a NIT therefore use one that no other test stores. The year 2031 fills the
  // demo script's placeholders and shows up in the expected texts.
  static void SetUpTestSuite() {
    db_.emplace(db::fresh_database({host_dir() / "sql" / "schema.sql", host_dir() / "sql" / "demo.sql"},
                                   demo_placeholders(2031)));
  }
  // Releases the database when the suite ends instead of leaving it to static destruction at exit.
  static void TearDownTestSuite() { db_.reset(); }

  void SetUp() override {
    HostTest::SetUp();
    reset_context();
    // Start-up comes first because it supplies the catalogue that the connection needs for its
    // named statements. The company is set after reset_context(), so that the reset cannot undo
    // it.
    catalogue_ = host_startup(host_dir(), false).catalogue;
    t_ = db_->connect();
    t_->set_catalogue(catalogue_);
    gnv_transaccion.set(t_.get());
    gs_empresa = Value("EMP-DEMO");
  }
  void TearDown() override {
    HostTest::TearDown();  // windows go before the transaction they are bound to
    // Reset while t_ still exists, because gnv_transaccion holds its address.
    reset_context();
    t_.reset();
  }

  // Whether the demo company has the NIT registered, read on a connection of its own
  // (so only committed rows count).
  bool committed_nit(const char* nit) {
    std::unique_ptr<db::FbTransaction> other = db_->connect();
    other->set_catalogue(catalogue_);
    std::vector<Value> out;
    Value in[] = {Value("EMP-DEMO"), Value(nit)};
    // The conditions run in order, so out[0] is read only after a successful query that returned
    // something. A failed query counts as not registered.
    bool found = other->run("conteo_de_nit", in, &out) == 0 && !out.empty() && out[0].as_long() > 0;
    // Ends the transaction the read was made in, before the connection goes.
    other->ROLLBACK();
    return found;
  }

  static inline std::optional<db::FreshDatabase> db_;
  std::shared_ptr<const db::SqlCatalogue> catalogue_;
  std::unique_ptr<db::FbTransaction> t_;
};

TEST_F(HostWindowsDatabase, ReadOnlyDocumentShowsHeaderAndJournalLines) {
  open_frame();
  // The window takes the document's id from Message, so it has to be set before the window is
  // opened.
  Message().StringParm = Value("DOC-DEMO-0001");
  gnv_ventanas.of_abrir_ventana(kVentanaDocumentoLectura);
  auto* w = dynamic_cast<wr_documento_contable*>(find_window(kVentanaDocumentoLectura));
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->dw_encabezado->RowCount(), 1);
  EXPECT_EQ(w->dw_encabezado->GetItemString(1, "descripcion"), Value("Partida de apertura del ejercicio 2031"));
  // The demo document has six journal lines; the first and last are checked, which covers their
  // order as well.
  ASSERT_EQ(w->dw_detalle->RowCount(), 6);
  EXPECT_EQ(w->dw_detalle->GetItemString(1, "id_detalle_de_diario"), Value("DET-DEMO-0001-1"));
  EXPECT_EQ(w->dw_detalle->GetItemString(6, "cuenta"), Value("3101001"));

  // Every cell is protected: typing changes nothing.
  for (DataWindow* dw : {w->dw_detalle, w->dw_encabezado}) {
    user::focus_cell(*dw, 1, "descripcion");
    // The refused typing returns -1, and the count after AcceptText shows that no edit was left
    // pending.
    EXPECT_EQ(user::type_in_cell(*dw, "otra cosa"), -1) << dw->name();
    dw->AcceptText();
    EXPECT_EQ(dw->ModifiedCount(), 0) << dw->name();
  }
  EXPECT_EQ(w->dw_detalle->GetItemString(1, "descripcion"), Value("Saldo inicial de caja general"));
}

TEST_F(HostWindowsDatabase, ReadOnlyDocumentStaysEmptyForAnUnknownIdOrWithoutTransaction) {
  struct Case {
    Value id;
    bool transaction;
  };
  for (const Case& c : {Case{Value("DOC-NO-EXISTE"), true}, Case{Value::null(ValueType::String), true},
                        Case{Value("DOC-DEMO-0001"), false}}) {
    // Set anew in each round, so the case without a transaction does not depend on the previous
    // one. An unknown id, a null id and a missing transaction must all end as an empty window, not
    // as an error.
    gnv_transaccion.set(c.transaction ? t_.get() : nullptr);
    OpenWithParm(kVentanaDocumentoLectura, c.id);
    auto* w = dynamic_cast<wr_documento_contable*>(last_opened_window());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->dw_encabezado->RowCount(), 0) << c.id.to_display();
    EXPECT_EQ(w->dw_detalle->RowCount(), 0) << c.id.to_display();
    // Closed within the round, so that last_opened_window() in the next one can only mean the new
    // window.
    Close(*w);
  }
  EXPECT_TRUE(runtime_errors().empty());
}

TEST_F(HostWindowsDatabase, NitRegistrationStoresTheClientAndCommits) {
  user::when_opens(std::string(kVentanaRegistroNit),
                   {user::type("sle_nombre", "  Ferretería El Martillo  "), user::click("cb_aceptar")});
  OpenWithParm(kVentanaRegistroNit, " 1234561-k ");  // stored upper-cased, without the blanks
  // The window is already closed when OpenWithParm returns, which is why the user's actions are
  // queued before it.
  EXPECT_EQ(find_window(kVentanaRegistroNit), nullptr);
  EXPECT_TRUE(host_questions().empty());  // a valid NIT is not asked about
  // The name was typed with blanks around it and is stored without them.
  EXPECT_EQ(gf_nombre_de_nit(Value("1234561-K")), Value("Ferretería El Martillo"));
  EXPECT_TRUE(committed_nit("1234561-K"));

  // The same NIT again: the store fails, the user is told why and the window stays open.
  user::when_opens(std::string(kVentanaRegistroNit),
                   {user::type("sle_nombre", "Otro nombre"), user::click("cb_aceptar"),
                    [](Window& w) { EXPECT_FALSE(w.is_closed()); }, user::click("cb_cancelar")});
  // The queued steps check that the window is still open after the failed store, then cancel it;
  // otherwise it would stay open.
  OpenWithParm(kVentanaRegistroNit, "1234561-K");
  ASSERT_FALSE(script::message_boxes().empty());
  EXPECT_EQ(script::message_boxes().back().title, "Registro de NIT");
  EXPECT_NE(script::message_boxes().back().text.find("1234561-K"), std::string::npos);
  // The second attempt has not overwritten the first name.
  EXPECT_EQ(gf_nombre_de_nit(Value("1234561-K")), Value("Ferretería El Martillo"));
}

TEST_F(HostWindowsDatabase, NitRegistrationAsksAboutAnInvalidNitAndRefusesAnEmptyName) {
  // An empty name is refused without a question; "No" keeps the window open and stores
  // nothing; "Si" stores the NIT as typed.
  script::answer_message_box_when_title(std::string(kTituloPregunta), 2, 1);
  // Answers are used in the order given: button 2, "No", for the first question and button 1,
  // "Si", for the second.
  script::answer_message_box_when_title(std::string(kTituloPregunta), 1, 1);
  // They start at 0, which is neither of the results expected below, so a step that never ran
  // would be noticed.
  int refused_empty = 0, refused_no = 0, accepted = 0;
  user::when_opens(std::string(kVentanaRegistroNit),
                   {[&](Window& w) { refused_empty = dynamic_cast<w_registro_nit&>(w).wf_aceptar(); },
                    user::type("sle_nombre", "Nombre"),
                    [&](Window& w) { refused_no = dynamic_cast<w_registro_nit&>(w).wf_aceptar(); },
                    [&](Window& w) { accepted = dynamic_cast<w_registro_nit&>(w).wf_aceptar(); }});
  OpenWithParm(kVentanaRegistroNit, "1234567-8");  // wrong check digit
  EXPECT_EQ(refused_empty, -1);
  EXPECT_EQ(refused_no, -1);
  EXPECT_EQ(accepted, 1);
  // Three attempts but two questions: the empty name is refused before the NIT is asked about.
  ASSERT_EQ(host_questions().size(), 2u);
  EXPECT_EQ(host_questions()[0].text, "El NIT '1234567-8' no es válido. ¿Desea registrarlo de todos modos?");
  EXPECT_EQ(host_questions()[0].captions, (std::vector<std::string>{"Si", "No"}));
  // Button 2 is "No", so the default answer stores nothing.
  EXPECT_EQ(host_questions()[0].default_button, 2);
  EXPECT_TRUE(committed_nit("1234567-8"));
}

TEST_F(HostWindowsDatabase, NitRegistrationEventsAcceptAndCancel) {
  user::when_opens(std::string(kVentanaRegistroNit), {user::trigger("ue_cerrar")});
  OpenWithParm(kVentanaRegistroNit, "7654321-0");
  // ue_cerrar leaves the window without storing, whereas ue_seleccionar below does the same as
  // accepting.
  EXPECT_FALSE(committed_nit("7654321-0"));
  user::when_opens(std::string(kVentanaRegistroNit),
                   {user::type("sle_nombre", "Librería Central"), user::trigger("ue_seleccionar")});
  OpenWithParm(kVentanaRegistroNit, "1234567-9");
  EXPECT_TRUE(committed_nit("1234567-9"));
}

// A registration failing at its store or its COMMIT, each with a NIT of its own (the
// demo database is shared by the suite).
struct RegistrationFault {
  const char* name;
  // Must differ between the cases: a NIT committed by one of them stays in the database for the
  // other.
  const char* nit;
  const char* fault;  // the statement that fails, or "commit"
};

// Lets GoogleTest print the case by its name instead of the bytes of the struct.
void PrintTo(const RegistrationFault& f, std::ostream* os) { *os << f.name; }

class NitRegistrationFailingAt : public HostWindowsDatabase,
                                 public ::testing::WithParamInterface<RegistrationFault> {};

// The window stays open with the database's text, nothing is stored (not even by a
// later COMMIT); accepting again registers the NIT once and closes.
TEST_P(NitRegistrationFailingAt, StoresNothingAndTheNextAcceptRegistersOnce) {
  const RegistrationFault& f = GetParam();
  int first = 0, second = 0;
  bool open_after_failure = false;
  user::when_opens(std::string(kVentanaRegistroNit),
                   {user::type("sle_nombre", "Papelería La Pluma"),
                    [&](Window& w) {
                      // The failure is set up inside the step, just before the first accept, so
                      // nothing done while the window opens can use it up. It applies once, and
                      // the second accept goes through.
                      t_->fail_named(f.fault, 1, "falla inyectada");
                      first = dynamic_cast<w_registro_nit&>(w).wf_aceptar();
                      open_after_failure = !w.is_closed();
                      // If the failed registration had left its insert pending in the transaction,
                      // this COMMIT would store it, and the check below would find the NIT.
                      EXPECT_EQ(t_->COMMIT(), 0);  // a later, unrelated COMMIT
                      EXPECT_FALSE(committed_nit(f.nit));
                    },
                    [&](Window& w) { second = dynamic_cast<w_registro_nit&>(w).wf_aceptar(); }});
  OpenWithParm(kVentanaRegistroNit, f.nit);
  EXPECT_EQ(first, -1);
  EXPECT_TRUE(open_after_failure);
  ASSERT_EQ(script::message_boxes().size(), 1u);
  EXPECT_EQ(script::message_boxes()[0].title, "Registro de NIT");
  EXPECT_EQ(script::message_boxes()[0].text, "No se pudo registrar el NIT '" + std::string(f.nit) + "'.\nfalla inyectada");
  EXPECT_EQ(second, 1);
  EXPECT_EQ(find_window(kVentanaRegistroNit), nullptr);
  // A separate connection counts only what has been committed.
  std::unique_ptr<db::FbTransaction> other = db_->connect();
  Value count;
  other->execute("SELECT COUNT(*) FROM clientes_y_proveedores WHERE idf_empresa = 'EMP-DEMO' AND nit = ?",
                 std::vector<Value>{Value(f.nit)}, [&](SqlRow row) {
                   count = row[0];
                   return false;
                 });
  // Exactly one: 0 would mean the second accept stored nothing, 2 that the first had left a row as
  // well.
  EXPECT_EQ(count.as_long(), 1);
}

// One case fails at the insert and the other at the COMMIT, the two points where a registration
// can stop half-way. The names become part of the test names, so they must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(EveryPoint, NitRegistrationFailingAt,
                         ::testing::Values(RegistrationFault{"Store", "123456-0", "registrar_cliente_o_proveedor"},
                                           RegistrationFault{"Commit", "654321-9", "commit"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tq5
