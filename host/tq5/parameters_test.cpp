// What windows receive and what stands in for them: structures of every type, DataStores
// made by the script, the frame or a control as the object parameter; stand-ins for
// classes no library registers; faults injected into named statements, Updates and the
// COMMIT; and `nowait` / `idle` around posted events.
#include <gtest/gtest.h>

#include "common/controls.h"
#include "common/datawindow_control.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/host/windows.h"
#include "common/registry.h"
#include "common/structures/str_documento_fel.h"
#include "common/structures/str_filtra_facil.h"
#include "common/structures/str_opciones.h"
#include "common/structures/str_parametro_fel.h"
#include "common/window.h"
#include "host/tq5/structures.h"
#include "host/tq5/test_support.h"
#include "runtime/datawindow/definition.h"

namespace tq5 {
namespace {

// Feeds short scripts to the replay fixture and checks three things: the exit code, the lines of
// the transcript and the exact text of errors, which name the script and line. The windows
// registered here are the scripts' counterparts; each puts what it received or computed into a
// title or a static text, where `expect` can read it. The fixture adds the DataWindow definitions
// first, since scripts and controls refer to them by name. The first tests need no database; the
// last one connects to the demo database, injects faults into it and must detach from it before it
// ends.
constexpr const char* kNombres = R"json({
  "columns": [
    {"name": "nombre", "type": "char(20)", "tab": 1, "edit": {"style": "edit"}},
    {"name": "edad", "type": "long", "tab": 2, "edit": {"style": "edit"}}
  ]
})json";

// Shows in its title what it received as the object parameter.
class w_tq5_recibe : public Window {
  TQ5_CLASS(w_tq5_recibe, Window)
 public:
  // Tries the object parameter as one type after another and stops at the first that fits, so the
  // title's first word tells which branch ran; "nada" means that none did. Row 1 of a DataStore is
  // read at once, so the script must add a row before it opens this window with one.
  void open() override {
    const ObjectParm& p = Message().PowerObjectParm;
    if (auto* ds = p.object<DataStore>()) {
      // With one row holding "ana" and 30 the title becomes "ds d_tq5_param_nombres 1 ana 30". The
      // test compares this text literally, so a change to the spacing here breaks its `expect
      // title`.
      Title("ds " + ds->DataObject() + " " + std::to_string(ds->RowCount()) + " " +
            ds->GetItemString(1, "nombre").to_display() + " " + ds->GetItemString(1, "edad").to_display());
    } else if (auto* w = p.object<Window>()) {
      Title("ventana " + w->ClassName());
    } else if (const auto* ff = p.structure<str_filtra_facil>()) {
      // The field holds a reference to a control, which may be unset; the path names the window as
      // well as the control, as in "w_tq5_llama.dw_1".
      Title("ff " + (ff->dw_datos.get() ? ff->dw_datos.get()->path() : std::string("null")));
    } else if (const auto* fel = p.structure<str_parametro_fel>()) {
      Title("fel " + std::to_string(fel->ds_documentos->RowCount()) + " " + fel->parametros.to_display());
    } else {
      Title("nada");
    }
  }
};
TQ5_HANDLERS(w_tq5_recibe)
TQ5_REGISTER_CLASS(w_tq5_recibe)

// Opens windows no library has, and posts an event that runs later.
class w_tq5_llama : public Window {
  TQ5_CLASS(w_tq5_llama, Window)
 public:
  void create() override {
    add_control<StaticText>("st_r");
    add_control<DataWindow>("dw_1");
  }
  virtual void ue_abrir_falta() {
    OpenWithParm("ws_tq5_falta", "abc");
    control("st_r")->Text(Message().StringParm.is_null() ? "(nulo)" : Message().StringParm.as_string());
  }
  // Sets two fields and leaves the others as built, so that the test can also check how untouched
  // ones are reported: fila_inicial as null and comentarios as "".
  virtual void ue_abrir_estructura() {
    str_opciones o;
    o.titulo = Value("T");
    o.opciones = {Value("a"), Value("b")};
    OpenWithParm("ws_tq5_falta", o);
  }
  // The text is set before the post, so "antes" stays visible for as long as the posted event
  // waits in the queue. Once the queue is drained, ue_tarde replaces it with "después".
  virtual void ue_posteo() {
    control("st_r")->Text("antes");
    PostEvent("ue_tarde");
  }
  virtual void ue_tarde() { control("st_r")->Text("después"); }
};
// ue_tarde is listed too, although no script calls it directly: PostEvent reaches it by its name.
TQ5_HANDLERS(w_tq5_llama, TQ5_ON(ue_abrir_falta), TQ5_ON(ue_abrir_estructura), TQ5_ON(ue_posteo), TQ5_ON(ue_tarde))
TQ5_REGISTER_CLASS(w_tq5_llama)

constexpr const char* kCuentas = R"json({
  "sql": "SELECT FIRST 3 id_cuenta_contable FROM cuentas_contables ORDER BY 1",
  "columns": [{"name": "id_cuenta_contable", "type": "char(20)"}]
})json";

// Reads three accounts into its list, showing how many came.
class w_tq5_lee : public Window {
  TQ5_CLASS(w_tq5_lee, Window)
 public:
  void create() override {
    add_control<StaticText>("st_filas");
    add_control<DataWindow>("dw_1").DataObject("d_tq5_param_cuentas");
  }
  // The open counts as the first retrieval. A fault set for the second one therefore spares it and
  // strikes at the first `event ue_leer`.
  void open() override { ue_leer(); }
  virtual void ue_leer() {
    auto* dw = control<DataWindow>("dw_1");
    // The transaction is handed over before each Retrieve, and is taken from gnv_transaccion at
    // that moment, so the window needs a connected database when it opens.
    dw->SetTransObject(&gnv_transaccion.of_transaccion());
    // Shows the return value as it comes: "3" for the three rows the query is limited to, "-1"
    // when the retrieval fails.
    control("st_filas")->Text(std::to_string(dw->Retrieve()));
  }
};
TQ5_HANDLERS(w_tq5_lee, TQ5_ON(ue_leer))
TQ5_REGISTER_CLASS(w_tq5_lee)

// Retrieves in its open as the smart search does: each fetched row lets the event loop
// run, a stop request ends the retrieval, and the window cannot close while it runs.
class dw_tq5_consulta : public DataWindow {
  TQ5_CLASS(dw_tq5_consulta, DataWindow)
 public:
  // Set by the stop button while retrieverow is inside Yield, and never cleared, so a stopped
  // control would end a later retrieval at its first row.
  bool detener = false;
  // The event loop runs before the flag is tested, so a stop clicked during row 2 takes effect at
  // row 2 and not one row later. The rows fetched up to there still count, which is why the test
  // expects "2".
  long retrieverow(int64_t) override {
    Yield();
    return detener ? -1 : 0;
  }
};
TQ5_HANDLERS(dw_tq5_consulta)

class cb_tq5_detener : public CommandButton {
  TQ5_CLASS(cb_tq5_detener, CommandButton)
 public:
  // Raises the flag first and then asks to close. The close is still refused, because this click
  // runs inside the retrieval and buscando is true until Retrieve returns; the window therefore
  // stays open after the stop.
  int clicked() override {
    owner_window()->control<dw_tq5_consulta>("dw_consultas")->detener = true;
    Close(*owner_window());
    return 0;
  }
};
TQ5_HANDLERS(cb_tq5_detener)

class w_tq5_busca : public Window {
  TQ5_CLASS(w_tq5_busca, Window)
 public:
  // True exactly while Retrieve is on the stack. closequery reads it when a close arrives through
  // the Yield of a fetched row.
  bool buscando = false;
  void create() override {
    add_control<StaticText>("st_filas");
    add_control<dw_tq5_consulta>("dw_consultas").DataObject("d_tq5_param_cuentas");
    add_control<cb_tq5_detener>("cb_detener");
  }
  void open() override {
    auto* dw = control<DataWindow>("dw_consultas");
    dw->SetTransObject(&gnv_transaccion.of_transaccion());
    // Must be set before Retrieve and cleared after it. Set later, a close during row 1 would go
    // through while open is still using the window; left set, the window could never be closed.
    buscando = true;
    control("st_filas")->Text(std::to_string(dw->Retrieve()));
    buscando = false;
  }
  // 1 refuses the close and 0 lets it go on.
  int closequery() override { return buscando ? 1 : 0; }
};
TQ5_HANDLERS(w_tq5_busca)
TQ5_REGISTER_CLASS(w_tq5_busca)

class Parameters : public cmd::testing::Replay {
 protected:
  // Runs before each test, so every script can name these two definitions; d_no_existe is left out
  // on purpose of the error case below.
  void SetUp() override {
    Replay::SetUp();
    dw::DefinitionRegistry::global().add("d_tq5_param_nombres", kNombres);
    dw::DefinitionRegistry::global().add("d_tq5_param_cuentas", kCuentas);
  }
};

TEST_F(Parameters, DataStoresTheFrameAndControlsAsObjectParameters) {
  // The frame must exist before the script runs, since `object frame` passes it as the parameter
  // and its class, w_marco, is expected in the title.
  open_frame();
  // The DataStore is made once and passed twice, the second time inside a structure after other
  // windows have closed, so it must outlive the windows that receive it. The word dw_1 is looked
  // up in the window open at that moment, w_tq5_llama, as the expected path shows.
  int rc = run(
      "datastore ds d_tq5_param_nombres\n"
      "row ds nombre \"ana\" edad 30\n"
      "open w_tq5_recibe object ds\n"
      "expect title \"ds d_tq5_param_nombres 1 ana 30\"\n"
      "show opened w_tq5_recibe\n"
      "close\n"
      "open w_tq5_recibe object frame\n"
      "expect title \"ventana w_marco\"\n"
      "close\n"
      "open w_tq5_llama\n"
      "open w_tq5_recibe struct str_filtra_facil dw_datos dw_1\n"
      "expect title \"ff w_tq5_llama.dw_1\"\n"
      "open w_tq5_recibe struct str_parametro_fel ds_documentos ds parametros \"1|P|T\"\n"
      "expect title \"fel 1 1|P|T\"\n"
      "show opened w_tq5_recibe\n");
  EXPECT_EQ(rc, cmd::kPassed) << both();
  EXPECT_TRUE(shows("[opened] w_tq5_recibe \"\" DataStore(d_tq5_param_nombres)\n")) << transcript();
  EXPECT_TRUE(shows("[opened] w_tq5_recibe \"\" str_parametro_fel{ds_documentos d_tq5_param_nombres parametros "
                    "\"1|P|T\"}\n"))
      << transcript();

  // Each call is a script of its own. The third one fails with "no DataStore ds" although the
  // script above made a ds, so DataStores do not carry over from one script to the next.
  expect_stop("open w_tq5_recibe object nada\n", "t.tq5:1: open: no DataStore, control or window nada");
  expect_stop("datastore ds d_no_existe\n", "t.tq5:1: datastore: ");
  expect_stop("row ds nombre \"x\"\n", "t.tq5:1: row: no DataStore ds");
  expect_stop("datastore ds d_tq5_param_nombres\nrow ds edad \"muchos\"\n", "t.tq5:2: row: ds takes no muchos in edad");
  open_frame();
  // Here dw_1 does exist, but as a control of the open window; the field wants a DataStore and the
  // error names both the field and the word given.
  expect_stop("open w_tq5_llama\nopen w_tq5_recibe struct str_parametro_fel ds_documentos dw_1\n",
              "t.tq5:2: open: ds_documentos: dw_1 is not a DataStore");
}

// Every type of the structure table builds from its fields' texts and describes itself;
// a text that does not fit its field is refused.
TEST(ScriptStructures, EveryTypeBuildsAndDescribesItself) {
  for (const std::string& type : cmd::structure_types()) {
    auto s = cmd::build_structure(type, {});
    // Stops the test on a null result, because the next lines dereference it.
    ASSERT_TRUE(s) << type;
    EXPECT_EQ(s->ClassName(), type);
    EXPECT_TRUE(cmd::describe_structure(*s).starts_with(type + "{")) << type;
  }
  // The texts are converted by field type and written back in a normal form: iva "12.50" comes
  // back as "12.5" and elegido as a bare true, while numero stays a quoted text. Fields not given
  // read null.
  auto fel = cmd::build_structure("str_documento_fel", {{"elegido", "true"}, {"fecha", "05/03/2030"},
                                                        {"numero", "17"}, {"iva", "12.50"}, {"nit", "6-K"}});
  EXPECT_TRUE(cmd::describe_structure(*fel).starts_with(
      "str_documento_fel{elegido true fecha \"05/03/2030\" tipo null serie null numero \"17\" nit \"6-K\" "
      "nombre null iva \"12.5\""))
      << cmd::describe_structure(*fel);
  auto pregunta = cmd::build_structure("str_pregunta_botones", {{"texto", "¿Anular?"}, {"boton_defecto", "2"}});
  const auto& p = dynamic_cast<const str_pregunta_botones&>(*pregunta);
  EXPECT_EQ(p.texto, Value("¿Anular?"));
  EXPECT_EQ(p.boton_defecto, Value(int64_t{2}));
  // One pair per kind of refusal: a date not in dd/mm/yyyy order, a word for a decimal, "si" for a
  // boolean, a letter for a whole number, and a field the type does not have.
  const std::vector<std::pair<std::string, cmd::StructField>> bad = {
      {"str_documento_fel", {"fecha", "2030-03-05"}}, {"str_documento_fel", {"iva", "doce"}},
      {"str_documento_fel", {"elegido", "si"}},       {"str_pregunta_botones", {"boton_defecto", "x"}},
      {"str_opciones", {"nada", "1"}},
  };
  for (const auto& [type, field] : bad)
    EXPECT_THROW(cmd::build_structure(type, {field}), cmd::StructError) << type << " " << field.first;
}

TEST_F(Parameters, StandInsAnswerForClassesNoLibraryRegisters) {
  int rc = run(
      "open w_tq5_llama\n"
      "when ws_tq5_falta return \"42\"\n"
      "event ue_abrir_falta\n"
      "expect text st_r \"42\"\n"
      "expect result \"42\"\n"
      "expect opened ws_tq5_falta \"abc\"\n"
      "when ws_tq5_falta return-null\n"
      "event ue_abrir_falta\n"
      "expect text st_r \"(nulo)\"\n"
      "when ws_tq5_falta close\n"
      "event ue_abrir_estructura\n"
      // The structure's fields, as the stand-in received them.
      "expect opened ws_tq5_falta titulo \"T\"\n"
      "expect opened ws_tq5_falta opciones \"a;b\"\n"
      "expect opened ws_tq5_falta fila_inicial null\n"
      "expect not opened ws_tq5_falta titulo \"U\"\n");
  EXPECT_EQ(rc, cmd::kPassed) << both();
  EXPECT_TRUE(shows("[stand-in] ws_tq5_falta \"abc\" -> \"42\"\n")) << transcript();
  EXPECT_TRUE(shows("[stand-in] ws_tq5_falta \"abc\" -> null\n")) << transcript();
  // A structure leaves the text parameter null, and `close` without a return value answers "",
  // unlike `return-null` above.
  EXPECT_TRUE(
      shows("[stand-in] ws_tq5_falta null str_opciones{titulo \"T\" opciones \"a;b\" comentarios \"\" fila_inicial "
            "null} -> \"\"\n"))
      << transcript();

  // Without a stand-in, a class no library registers stops the script.
  expect_stop("open ws_tq5_falta\nexpect window ws_tq5_falta open\n",
              "t.tq5:1: no library registers the class ws_tq5_falta");
  expect_stop("open w_tq5_llama\nevent ue_abrir_falta\nclose\n",
              "t.tq5:2: no library registers the class ws_tq5_falta");
  expect_stop("when ws_tq5_falta pick 1\n", "t.tq5:1: when: no library registers ws_tq5_falta");
  expect_stop("open w_tq5_llama\nwhen ws_tq5_falta close\nevent ue_abrir_estructura\n"
              "expect opened ws_tq5_falta nada \"x\"\n",
              "t.tq5:4: str_opciones has no field nada");
  expect_stop("open w_tq5_llama\nwhen ws_tq5_falta close\nevent ue_abrir_falta\nexpect opened ws_tq5_falta titulo \"x\"\n",
              "t.tq5:4: ws_tq5_falta received no structure");
}

// Returns the invoice the user chose as a structure, as the FEL window does.
class w_tq5_elige : public Window {
  TQ5_CLASS(w_tq5_elige, Window)
 public:
  // Fills three fields and closes with the structure as the result. total is written as "112.50"
  // but expected as "112.5", and nombre is never set, so the test can check that it reads null.
  virtual void ue_elegir() {
    str_documento_fel d;
    d.elegido = true;
    d.serie = Value("A1");
    d.total = Value(*Decimal::parse("112.50"));
    CloseWithReturn(*this, d);
  }
};
TQ5_HANDLERS(w_tq5_elige, TQ5_ON(ue_elegir))
TQ5_REGISTER_CLASS(w_tq5_elige)

TEST_F(Parameters, TheFieldsOfAStructureAWindowReturned) {
  int rc = run(
      "open w_tq5_elige\n"
      "event ue_elegir\n"
      "expect result elegido true\n"
      "expect result serie \"A1\"\n"
      "expect result total \"112.5\"\n"
      "expect result nombre null\n"
      "expect not result elegido false\n");
  EXPECT_EQ(rc, cmd::kPassed) << both();
  // A plain close returns no structure, so asking for one of its fields is an error in the script
  // and not a failed expectation.
  expect_stop("open w_tq5_elige\nclose\nexpect result elegido true\n", "t.tq5:3: the last close left no structure");
}

TEST_F(Parameters, NowaitLeavesPostedEventsForIdle) {
  // `nowait` leaves ue_tarde queued, so "antes" can be seen until `idle` drains the queue. The
  // second half checks the other way to drain it: an ordinary action, here an event st_r has no
  // handler for, also lets the waiting ue_tarde run.
  int rc = run(
      "open w_tq5_llama\n"
      "nowait event ue_posteo\n"
      "expect text st_r \"antes\"\n"
      "idle\n"
      "expect text st_r \"después\"\n"
      "nowait event ue_posteo\n"
      "event st_r ue_nada\n"
      "expect text st_r \"después\"\n");
  EXPECT_EQ(rc, cmd::kPassed) << both();
  EXPECT_EQ(queued_events(), 0u);
}

// `fail` against the demo database: the company change's statement and COMMIT fail
// with the database's error, each printed as it happens.
TEST_F(Parameters, FaultsInNamedStatementsAndTheCommit) {
  // Without a connection there is no COMMIT to fail, so the command itself is refused.
  EXPECT_EQ(run("fail commit\n"), cmd::kScriptError);
  EXPECT_NE(errors().find("t.tq5:1: fail: no database is connected"), std::string::npos) << both();

  // A fatal failure inside a helper returns from the helper alone; this macro ends the test too,
  // so the scripts below do not run without a database.
  ASSERT_NO_FATAL_FAILURE(open_demo_database());
  // Three attempts at the same company change. The first loses its COMMIT and the second its
  // statement, so the stored value must still be EMP-DEMO after each; the third succeeds, which
  // proves that a fault is used up once it has struck. Without a count and a code, `fail` strikes
  // the next run with SQLCODE -1.
  int rc = run(
      "user mlopez\n"
      "fail commit 1 -901\n"
      "company EMP-DEMO-2\n"
      "expect sql \"SELECT valor FROM ultimos_valores WHERE idf_usuario = 'mlopez' AND clave = 'EMPRESA'\" "
      "\"EMP-DEMO\"\n"
      "fail guardar_ultimo_valor\n"
      "company EMP-DEMO-2\n"
      "expect sql \"SELECT valor FROM ultimos_valores WHERE idf_usuario = 'mlopez' AND clave = 'EMPRESA'\" "
      "\"EMP-DEMO\"\n"
      "company EMP-DEMO-2\n"
      "expect sql \"SELECT valor FROM ultimos_valores WHERE idf_usuario = 'mlopez' AND clave = 'EMPRESA'\" "
      "\"EMP-DEMO-2\"\n");
  EXPECT_EQ(rc, cmd::kPassed) << both();
  EXPECT_TRUE(shows("[fault] COMMIT fails: SQLCODE -901 injected failure\n")) << transcript();
  EXPECT_TRUE(shows("[fault] guardar_ultimo_valor fails: SQLCODE -1 injected failure\n")) << transcript();
  EXPECT_EQ(run("fail nada 2\n"), cmd::kScriptError);
  EXPECT_NE(errors().find("t.tq5:1: fail: no named statement or DataWindow definition nada"), std::string::npos);

  // A definition's retrieval: the second one fails with the database's error box.
  rc = run(
      "fail retrieve d_tq5_param_cuentas 2 -902\n"
      "open w_tq5_lee\n"
      "expect text st_filas \"3\"\n"
      "event ue_leer\n"
      "expect text st_filas \"-1\"\n"
      "expect message \"Error\" \"Error en la base de datos:\\ninjected failure\"\n"
      "event ue_leer\n"
      "expect text st_filas \"3\"\n");
  EXPECT_EQ(rc, cmd::kPassed) << both();
  EXPECT_TRUE(shows("[fault] retrieve d_tq5_param_cuentas fails: SQLCODE -902 injected failure\n")) << transcript();
  expect_stop("fail retrieve nada\n", "t.tq5:1: fail retrieve: no DataWindow definition nada");

  // Acting while a retrieval runs: a close is refused, the stop ends it at that row.
  rc = run(
      "during dw_consultas 1 close\n"
      "during DW_CONSULTAS 2 click cb_detener\n"
      "open w_tq5_busca\n"
      "expect window w_tq5_busca open\n"
      "expect text st_filas \"2\"\n"
      // Without a handler that yields, the action comes once the retrieving event is over.
      "during dw_1 1 event ue_leer\n"
      "open w_tq5_lee\n");
  EXPECT_EQ(rc, cmd::kPassed) << both();
  EXPECT_TRUE(shows("[during] dw_consultas row 1\n> close\n[refused] close\n[during] DW_CONSULTAS row 2\n"
                    "> click cb_detener\n"))
      << transcript();
  const size_t opened = transcript().find("[open] w_tq5_lee");
  EXPECT_LT(opened, transcript().find("[during] dw_1 row 1\n> event ue_leer\n")) << transcript();
  // A `during` that never came ends with its session.
  EXPECT_EQ(run("during dw_1 1 event ue_leer\n"), cmd::kPassed) << both();
  EXPECT_EQ(run("open w_tq5_lee\n"), cmd::kPassed) << both();
  // The second session does fetch row 1 into a dw_1, so a `during` left over from the first would
  // have shown here.
  EXPECT_FALSE(shows("[during]")) << transcript();
  expect_stop("during dw_1 0 close\n", "t.tq5:1: the row must be a whole number from 1, not \"0\"");
  expect_stop("during dw_1 1 expect rows dw_1 1\n", "t.tq5:1: during: expect is not a user action");
  expect_stop("during dw_1 1 fly\n", "t.tq5:1: during: unknown command \"fly\"");
  expect_stop("fail retrieve\n", "t.tq5:1: wrong arguments: fail STATEMENT|DEFINITION|commit|retrieve DEFINITION");
  expect_stop("fail retrieve d_tq5_param_cuentas 1 -1 5\n", "t.tq5:1: wrong arguments: fail ");
  // The rollback comes first, while the connection is still in use. gnv_transaccion is shared by
  // the windows of all tests, so it must not keep pointing at this test's transaction.
  t_->ROLLBACK();
  gnv_transaccion.set(nullptr);
  reset_context();
}

}  // namespace
}  // namespace tq5
