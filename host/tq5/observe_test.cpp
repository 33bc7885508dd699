// What a script can look at: properties (per row where they are expressions), message
// boxes by position and since the last expect, the parameters a window opened with,
// the focus, the current and selected rows, row and item status, the window as the
// user sees it, and read-only queries on the database.
#include <gtest/gtest.h>

#include "common/controls.h"
#include "common/datawindow_control.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/host/windows.h"
#include "common/registry.h"
#include "common/services.h"
#include "common/window.h"
#include "host/tq5/test_support.h"
#include "runtime/datawindow/definition.h"

namespace tq5 {
namespace {

constexpr const char* kVista = R"json({
  "columns": [
    {"name": "nombre", "type": "char(20)", "tab": 1, "edit": {"style": "edit"},
     "protect": "0\tif(nombre = 'fijo', 1, 0)"},
    {"name": "valor", "type": "decimal(2)", "tab": 2, "edit": {"style": "edit"},
     "background.color": "16777215\tif(valor < 0, 255, 16777215)"}
  ],
  "datawindow": {"color": "12632256"}
})json";

constexpr const char* kPagos = R"json({
  "columns": [{"name": "moneda", "type": "char(3)", "tab": 1, "edit": {"style": "dropdowndw", "dddw": "d_tq5_monedas"}}]
})json";
constexpr const char* kMonedas = R"json({
  "columns": [{"name": "codigo", "type": "char(3)"}, {"name": "nombre", "type": "char(20)"}],
  "datawindow": {"color": "65535"}
})json";

class w_tq5_vista : public Window {
  TQ5_CLASS(w_tq5_vista, Window)
 public:
  void create() override {
    add_control<StaticText>("st_aviso").Text("Aviso");
    auto& oculto = add_control<StaticText>("st_oculto");
    oculto.Text("oculto");
    oculto.Visible(false);
    add_control<SingleLineEdit>("sle_nombre");
    auto& ok = add_control<CommandButton>("cb_ok");
    ok.Text("Aceptar");
    ok.X(10);
    auto& no = add_control<CommandButton>("cb_no");
    no.Text("No");
    no.Enabled(false);
    auto& cbx = add_control<CheckBox>("cbx");
    cbx.Text("Activo");
    cbx.Checked(true);
    add_control<uo_barra_botones>("uo_barra").of_agregar_boton(1, "Save.png", "", "ue_guardar", "Guardar");
    auto& dw = add_control<DataWindow>("dw_1");
    dw.DataObject("d_tq5_vista");
    int64_t r = dw.InsertRow(0);
    dw.SetItem(r, "nombre", Value("libre"));
    dw.SetItem(r, "valor", Value(Decimal(5)));
    r = dw.InsertRow(0);
    dw.SetItem(r, "nombre", Value("fijo"));
    dw.SetItem(r, "valor", Value(Decimal(-3)));
    dw.ResetUpdate();
    auto& pagos = add_control<DataWindow>("dw_pagos");
    pagos.DataObject("d_tq5_pagos");
    DataWindowChild monedas;
    pagos.GetChild("moneda", monedas);
    for (const char* m : {"GTQ", "USD"}) monedas->SetItem(monedas.InsertRow(0), "codigo", Value(m));
    auto& sat = add_control<StaticHyperLink>("shl_sat");
    sat.Text("Portal SAT");
    sat.URL("https://portal.sat.gob.gt");
    auto& ayuda = add_control<PictureHyperLink>("phl_ayuda");
    ayuda.URL("https://ayuda.example.gt");
    ayuda.DisabledName("AyudaGris!");
    Resize(800, 600);
  }
  void open() override { Title("Vista"); }
  virtual void ue_url() { f_abrir_url(Value("https://portal.sat.gob.gt")); }
  virtual void ue_guardar() { control("st_aviso")->Text("guardado"); }
  virtual void ue_avisos() {
    MessageBox("A", "uno");
    MessageBox("B", "dos");
    MessageBox("C", "tres");
  }
  virtual void ue_preguntas() {
    const int columna = gf_pregunta3(Value("¿Columna?"), Value("Bienes"), Value("Servicios"), Value("Otros"), Value(1));
    const int seguir = MessageBox("Seguir", "¿Seguir?", Icon::Question, Buttons::OKCancel);
    control("st_aviso")->Text(std::to_string(columna) + " " + std::to_string(seguir));
  }
  virtual void ue_conexion() {
    Value version, base, protocolo, direccion;
    const Value r = gf_info_conexion(version, base, protocolo, direccion);
    std::string t = r.to_display();
    for (const Value* v : {&version, &base, &protocolo, &direccion}) t += "|" + (v->is_null() ? "null" : v->to_display());
    control("st_aviso")->Text(t);
  }
  virtual void ue_seleccionar_dos() {
    control<DataWindow>("dw_1")->SelectRow(1, true);
    control<DataWindow>("dw_1")->SelectRow(2, true);
  }
};
TQ5_HANDLERS(w_tq5_vista, TQ5_ON(ue_avisos), TQ5_ON(ue_preguntas), TQ5_ON(ue_conexion), TQ5_ON(ue_url), TQ5_ON(ue_seleccionar_dos), TQ5_ON(ue_guardar))
TQ5_REGISTER_CLASS(w_tq5_vista)

class Observe : public cmd::testing::Replay {
 protected:
  void SetUp() override {
    Replay::SetUp();
    dw::DefinitionRegistry::global().add("d_tq5_vista", kVista);
    dw::DefinitionRegistry::global().add("d_tq5_pagos", kPagos);
    dw::DefinitionRegistry::global().add("d_tq5_monedas", kMonedas);
  }
};

TEST_F(Observe, PropertiesOfControlsDataWindowsAndToolbarButtons) {
  int rc = run(
      "open w_tq5_vista\n"
      "show property dw_1 nombre.protect\n"
      "expect property dw_1 1 nombre.protect \"0\"\n"
      "expect property dw_1 2 nombre.protect \"1\"\n"
      "expect property dw_1 2 valor.background.color \"255\"\n"
      "expect property dw_1 datawindow.color \"12632256\"\n"
      "expect property dw_1 nombre.nada \"!\"\n"
      "expect property dw_1 dataobject \"d_tq5_vista\"\n"
      "expect property st_oculto visible \"0\"\n"
      "expect property cb_no enabled \"0\"\n"
      "expect property cb_ok text \"Aceptar\"\n"
      "expect property cb_ok x \"10\"\n"
      "expect property cbx checked \"1\"\n"
      "expect property uo_barra 1.picture \"Save.png\"\n"
      "expect property uo_barra 1.tip \"Guardar\"\n"
      "expect property cb_ok width \"99\"\n");
  EXPECT_EQ(rc, cmd::kFailed) << both();
  EXPECT_TRUE(shows("[property] dw_1 nombre.protect = \"0\tif(nombre = 'fijo', 1, 0)\"\n")) << transcript();
  EXPECT_TRUE(shows("t.tq5:16: expected \"99\", found \"0\"\n")) << transcript();
  EXPECT_EQ(transcript().find("t.tq5:1"), transcript().find("t.tq5:16")) << transcript();  // the only failure

  expect_stop("open w_tq5_vista\nshow property cb_ok color\n", "t.tq5:2: no property color of cb_ok");
  expect_stop("open w_tq5_vista\nshow property uo_barra 3.picture\n", "t.tq5:2: uo_barra has no button 3");
  expect_stop("open w_tq5_vista\nshow property dw_1 5 nombre.protect\n", "t.tq5:2: dw_1 has 2 rows");
}

TEST_F(Observe, ToolbarButtonsFireTheirEvents) {
  EXPECT_EQ(run("open w_tq5_vista\ntoolbar 1\nexpect text st_aviso \"guardado\"\n"), cmd::kPassed) << both();
  expect_stop("open w_tq5_vista\ntoolbar 2\n", "t.tq5:2: toolbar: w_tq5_vista has no button 2");
}

TEST_F(Observe, MessagesByPositionAndSinceTheLastExpect) {
  int rc = run(
      "open w_tq5_vista\n"
      "expect no message\n"
      "event ue_avisos\n"
      "expect messages 3\n"
      "expect message 1 \"A\" \"uno\"\n"
      "expect message -2 \"dos\"\n"
      "expect message \"C\" \"tres\"\n"
      "expect no message\n"
      "expect messages 0\n"
      "event ue_avisos\n"
      "expect no message\n"
      "expect message 9 \"x\"\n");
  EXPECT_EQ(rc, cmd::kFailed) << both();
  EXPECT_TRUE(shows("t.tq5:11: expected no message box since the last expect, found \"C\" \"tres\"\n"))
      << transcript();
  EXPECT_TRUE(shows("t.tq5:12: expected message 9 \"x\", found 6 message boxes\n")) << transcript();
  EXPECT_FALSE(shows("t.tq5:4:") || shows("t.tq5:5:") || shows("t.tq5:6:") || shows("t.tq5:7:") ||
               shows("t.tq5:8:") || shows("t.tq5:9:"))
      << transcript();
}

// `answer ... close`: the host's question closed without a button answers none of its
// buttons; a box with a Cancel button closed answers it.
TEST_F(Observe, QuestionsAndBoxesClosedWithoutAButton) {
  int rc = run(
      "open w_tq5_vista\n"
      "answer Pregunta close\n"
      "answer close\n"
      "event ue_preguntas\n"
      "expect text st_aviso \"0 2\"\n");
  EXPECT_EQ(rc, cmd::kPassed) << both();
  EXPECT_TRUE(shows("[box] Pregunta: ¿Columna? -> close\n[box] Seguir: ¿Seguir? -> close (2)\n")) << transcript();
  expect_stop("answer Pregunta cerrar\n", "t.tq5:1: the button must be a whole number from 1, not \"cerrar\"");
}

// The host's values that windows read, null and out of range included, and a host
// function's answers (its by-reference arguments too) for the rest of the session.
TEST_F(Observe, ContextValuesAndHostFunctionAnswers) {
  int rc = run(
      "open w_marco\n"
      "context gl_color_campo null\n"
      "context GI_NIVEL_CUENTAS 99999999999\n"
      "context gs_version \"9.1\"\n"
      "context gs_compilado null\n"
      "context frame.toolbaralignment -7\n"
      "context frame.toolbarvisible null\n"
      "context application.toolbartips false\n"
      "open w_tq5_vista\n"
      "host gf_info_conexion 1 \"WI-V3.0\" \"demo.fdb\" \"TCPv4\" null\n"
      "event ue_conexion\n"
      "expect text st_aviso \"1|WI-V3.0|demo.fdb|TCPv4|null\"\n"
      "host gf_info_conexion -1\n"
      "event ue_conexion\n"
      "expect text st_aviso \"-1|null|null|null|null\"\n"
      "show context frame.toolbaralignment\n"
      "expect context gl_color_campo null\n"
      "expect context gs_version \"9.1\"\n"
      "expect context frame.toolbarvisible null\n"
      "expect context application.toolbartips false\n"
      "expect not context application.toolbartext false\n");
  EXPECT_EQ(rc, cmd::kPassed) << both();
  EXPECT_TRUE(shows("[host] gf_info_conexion -> \"1\" \"WI-V3.0\" \"demo.fdb\" \"TCPv4\" null\n")) << transcript();
  EXPECT_TRUE(shows("[context] frame.toolbaralignment = \"-7\"\n")) << transcript();
  EXPECT_TRUE(gl_color_campo.is_null());
  EXPECT_EQ(gi_nivel_cuentas.as_long(), 99999999999);
  EXPECT_EQ(gs_version, Value("9.1"));
  EXPECT_TRUE(gs_compilado.is_null());
  ASSERT_NE(frame_window(), nullptr);
  EXPECT_EQ(frame_window()->ToolbarAlignment().as_long(), -7);
  EXPECT_TRUE(frame_window()->ToolbarVisible().is_null());
  EXPECT_FALSE(GetApplication().ToolbarTips.as_bool());
  // The answers end with the session: the next one reaches the host's own function,
  // which asks for the transaction this test has not set.
  EXPECT_EQ(run("open w_tq5_vista\nevent ue_conexion\n"), cmd::kPassed) << both();
  EXPECT_FALSE(shows("[host]")) << transcript();
  EXPECT_TRUE(shows("[error] w_tq5_vista.ue_conexion: gnv_transaccion.of_transaccion(): el host no ha asignado"))
      << transcript();

  const char* stops[][2] = {
      {"context gl_nada 1\n", "t.tq5:1: context: no host value gl_nada (one of gs_empresa, "},
      {"context gl_color_campo rojo\n", "t.tq5:1: context: gl_color_campo takes a whole number or null, not \"rojo\""},
      {"context application.toolbartext 1\n", "application.toolbartext takes true or false or null"},
      {"context frame.toolbarvisible true\n", "t.tq5:1: context: no frame is open for frame.toolbarvisible"},
      {"show context frame.toolbarvisible\n", "t.tq5:1: show context: no frame is open for frame.toolbarvisible"},
      {"expect context gl_nada 1\n", "t.tq5:1: context: no host value gl_nada"},
      {"host nada 1\n", "t.tq5:1: host: a host function is named gf_... or f_..., not \"nada\""},
  };
  for (const auto& [script, report] : stops) expect_stop(script, report);
}

TEST_F(Observe, OpeningParametersFocusRowsSelectionAndStatus) {
  int rc = run(
      "open w_tq5_vista \"hola\"\n"
      "show opened w_tq5_vista\n"
      "expect opened w_tq5_vista \"hola\"\n"
      "focus sle_nombre\n"
      "expect focus sle_nombre\n"
      "focus dw_1 2 valor\n"
      "show focus\n"
      "expect focus dw_1 valor\n"
      "expect row dw_1 2\n"
      "show selected dw_1\n"
      "expect selected dw_1\n"
      "event ue_seleccionar_dos\n"
      "expect selected dw_1 1 2\n"
      "expect status dw_1 2 NotModified\n"
      "type \"7\"\n"
      "key Tab\n"
      "expect status dw_1 2 DataModified\n"
      "expect status dw_1 2 valor DataModified!\n"
      "expect status dw_1 2 nombre NotModified\n"
      "show status dw_1 2\n"
      "show row dw_1\n"
      "expect opened ws_nada \"x\"\n"
      "expect focus sle_nombre\n");
  EXPECT_EQ(rc, cmd::kFailed) << both();
  EXPECT_TRUE(shows("[opened] w_tq5_vista \"hola\"\n")) << transcript();
  EXPECT_TRUE(shows("[focus] w_tq5_vista.dw_1 2 valor\n")) << transcript();
  EXPECT_TRUE(shows("[selected] dw_1 = none\n")) << transcript();
  EXPECT_TRUE(shows("[status] dw_1 2 = DataModified!\n")) << transcript();
  EXPECT_TRUE(shows("[row] dw_1 = 2\n")) << transcript();  // Tab from the last cell stays in the row
  EXPECT_TRUE(shows("t.tq5:22: expected ws_nada opened with \"x\", found not opened\n")) << transcript();
  EXPECT_TRUE(shows("t.tq5:23: expected focus on sle_nombre, found w_tq5_vista.dw_1 ")) << transcript();
  EXPECT_EQ(transcript().find("t.tq5:"), transcript().find("t.tq5:22")) << transcript();  // the first failure

  expect_stop("open w_tq5_vista\nshow status dw_1 1 nada\n", "t.tq5:2: dw_1 has no column nada");
  expect_stop("open w_tq5_vista\nexpect row sle_nombre 1\n", "t.tq5:2: sle_nombre is not a DataWindow");
}

TEST_F(Observe, TheWindowAsTheUserSeesIt) {
  int rc = run(
      "open w_tq5_vista\n"
      "show window\n"
      "expect window \"Aceptar\"\n"
      "expect window \"Vista\"\n"
      "expect window \"Guardar\"\n"
      "expect window \"oculto\"\n");
  EXPECT_EQ(rc, cmd::kFailed) << both();
  for (const char* line :
       {"[window] w_tq5_vista \"Vista\"\n", "  text st_aviso \"Aviso\"\n", "  edit sle_nombre \"\"\n",
        "  button cb_ok \"Aceptar\"\n", "  button cb_no (disabled) \"No\"\n", "  check cbx [x] \"Activo\"\n",
        "  toolbar 1 \"Guardar\" \"\"\n", "  list dw_1 2 rows \"d_tq5_vista\"\n"})
    EXPECT_TRUE(shows(line)) << line << transcript();
  EXPECT_FALSE(shows("st_oculto")) << transcript();
  EXPECT_TRUE(shows("t.tq5:6: expected window showing \"oculto\", found w_tq5_vista \"Vista\"\n")) << transcript();
  EXPECT_TRUE(shows("  link shl_sat \"https://portal.sat.gob.gt\" \"Portal SAT\"\n  link phl_ayuda "
                    "\"https://ayuda.example.gt\" \"\"\n"))
      << transcript();

  // The window's own size, a picture's disabled picture, a link's address, a column's
  // drop-down list.
  rc = run(
      "open w_tq5_vista\n"
      "expect property w_tq5_vista width \"800\"\n"
      "expect property w_tq5_vista height \"600\"\n"
      "expect property w_tq5_vista title \"Vista\"\n"
      "expect property phl_ayuda disabledname \"AyudaGris!\"\n"
      "expect property shl_sat url \"https://portal.sat.gob.gt\"\n"
      "show rows dw_pagos.moneda\n"
      "expect rows dw_pagos.moneda 2\n"
      "expect value dw_pagos.moneda 2 codigo \"USD\"\n"
      "expect property dw_pagos.moneda datawindow.color \"65535\"\n"
      "expect property dw_pagos.moneda 1 codigo.protect \"0\"\n");
  EXPECT_EQ(rc, cmd::kPassed) << both();
  EXPECT_TRUE(shows("[rows] dw_pagos.moneda (d_tq5_monedas): 2 rows\n")) << transcript();
  expect_stop("open w_tq5_vista\nshow rows dw_1.nombre\n", "t.tq5:2: dw_1 has no drop-down list in nombre");
  expect_stop("open w_tq5_vista\nshow property w_tq5_vista color\n",
              "t.tq5:2: no property color of the window w_tq5_vista");
}

// `expect not ...`: holds where the expect would fail, for any expect.
TEST_F(Observe, NegatedExpects) {
  int rc = run(
      "open w_tq5_vista\n"
      "expect not window \"oculto\"\n"
      "expect not title \"Otra\"\n"
      "expect not rows dw_1 3\n"
      "expect not value dw_1 1 nombre \"fijo\"\n"
      "expect not window ws_nada open\n"
      "event ue_avisos\n"
      "expect not no message\n"
      "expect not message \"A\" \"dos\"\n"
      "expect not rows dw_1 2\n");
  EXPECT_EQ(rc, cmd::kFailed) << both();
  EXPECT_TRUE(shows("> expect not rows dw_1 2\nt.tq5:10: expected not 2 rows, found 2\n")) << transcript();
  EXPECT_EQ(transcript().find("t.tq5:"), transcript().find("t.tq5:10:")) << transcript();  // the only failure
}

// What the host received: its functions, the window opener, the frame; in order.
TEST_F(Observe, CallsTheHostReceived) {
  int rc = run(
      "open w_marco\n"
      "event ue_mastersearch\n"
      "open w_tq5_vista \"abc\"\n"
      "event ue_url\n"
      "show calls\n"
      "show calls of_abrir_ventana\n"
      "show calls ue_open_clientes\n"
      "show calls gw_marco\n"
      "expect call gw_marco.ue_mastersearch\n"
      "expect call of_abrir_ventana \"w_tq5_vista\" \"abc\"\n"
      "expect call f_abrir_url \"https://portal.sat.gob.gt\"\n"
      "expect not call ue_open_clientes\n"
      "expect not call gnv_ventanas.of_abrir_ventana \"w_marco\" \"x\"\n"
      "expect call f_abrir_url \"https://otra.gt\"\n");
  EXPECT_EQ(rc, cmd::kFailed) << both();
  EXPECT_TRUE(shows("> show calls\n[call] gnv_ventanas.of_abrir_ventana \"w_marco\" \"\"\n"
                    "[call] gw_marco.ue_mastersearch\n"
                    "[call] gnv_ventanas.of_abrir_ventana \"w_tq5_vista\" \"abc\"\n"
                    "[call] f_abrir_url \"https://portal.sat.gob.gt\"\n"))
      << transcript();
  EXPECT_TRUE(shows("> show calls ue_open_clientes\n[call] ue_open_clientes: none\n")) << transcript();
  EXPECT_TRUE(shows("> show calls gw_marco\n[call] gw_marco.ue_mastersearch\n>")) << transcript();
  EXPECT_TRUE(shows("t.tq5:14: expected call f_abrir_url \"https://otra.gt\", found f_abrir_url "
                    "\"https://portal.sat.gob.gt\"\n"))
      << transcript();
  EXPECT_EQ(transcript().find("t.tq5:"), transcript().find("t.tq5:14:")) << transcript();
}

// `sql` against the demo database: rows as text, values bound, nothing but a SELECT,
// and only what is committed.
TEST_F(Observe, ReadOnlyQueriesOnTheDatabase) {
  // A procedure that moves the key generator, as one of the database's own might.
  ASSERT_NO_FATAL_FAILURE(open_demo_database(
      "SET TERM ^ ;\n"
      "CREATE PROCEDURE p_siguiente RETURNS (n BIGINT) AS BEGIN n = GEN_ID(sec_nuevo_id, 1); SUSPEND; END^\n"
      "SET TERM ; ^\n"));
  auto generator = [this] {
    std::vector<Value> out;
    t_->execute("SELECT GEN_ID(sec_nuevo_id, 0) FROM rdb$database", {}, [&out](SqlRow r) {
      out.assign(r.begin(), r.end());
      return false;
    });
    return out.empty() ? Value() : out[0];
  };
  const Value generator_before = generator();
  // Not committed: the query does not see it, and the unit of work stays open.
  const Value row[] = {Value("EMP-TQ5"), Value("1-T"), Value("Prueba")};
  ASSERT_EQ(t_->execute("INSERT INTO empresas (id_empresa, nit, nombre) VALUES (?, ?, ?)", row, {}), 0)
      << t_->SQLErrText;

  int rc = run(
      "show sql \"SELECT id_empresa, nit FROM empresas WHERE id_empresa = ?\" \"EMP-DEMO\"\n"
      "expect sql \"SELECT COUNT(*) FROM empresas WHERE id_empresa = ?\" \"EMP-TQ5\" \"0\"\n"
      "expect sql \"SELECT id_empresa FROM empresas WHERE id_empresa IN (?, ?) ORDER BY 1\" \"EMP-DEMO-2\" "
      "\"EMP-DEMO\" \"EMP-DEMO\\nEMP-DEMO-2\"\n"
      "expect sql \"select nombre from empresas where id_empresa = ?\" \"nada\" \"\"\n");
  EXPECT_EQ(rc, cmd::kPassed) << both();
  EXPECT_TRUE(shows("[sql] 1 row\n    ID_EMPRESA|NIT\n  EMP-DEMO|98765434\n")) << transcript();
  EXPECT_TRUE(t_->in_unit_of_work());

  const char* refused[][2] = {
      {"show sql \"DELETE FROM empresas\"\n", "t.tq5:1: sql: only a single SELECT is run"},
      {"show sql \"  EXECUTE BLOCK AS BEGIN DELETE FROM empresas; END\"\n", "only a single SELECT"},
      {"show sql \"SELECT nombre FROM empresas FOR UPDATE\"\n", "only a single SELECT"},
      {"show sql \"SELECT 1 FROM rdb$database; DELETE FROM empresas\"\n", "t.tq5:1: sql: "},
      {"show sql \"SELECT nombre FROM empresas WHERE nit = ?\"\n", "the query has 1 markers (?) and 0 values"},
      {"show sql \"SELECT nombre FROM tabla_que_no_existe\"\n", "t.tq5:1: sql: "},
      // What a read-only transaction does not keep from changing.
      {"show sql \"SELECT gen_id(sec_nuevo_id, 1000) FROM rdb$database\"\n",
       "t.tq5:1: sql: only a query that changes nothing is run: GEN_ID moves a generator\n"},
      {"expect sql \"SELECT NEXT\\n VALUE /* */ FOR sec_nuevo_id FROM rdb$database\" \"1\"\n",
       "NEXT VALUE FOR moves a generator"},
      {"show sql \"SELECT rdb$set_context('USER_SESSION', 'x', '1') FROM rdb$database\"\n",
       "RDB$SET_CONTEXT changes the session's context"},
      {"show sql \"SELECT n FROM p_siguiente\"\n", "P_SIGUIENTE is a procedure or function of the database"},
      {"show sql \"SELECT n FROM \\\"P_SIGUIENTE\\\"\"\n", "P_SIGUIENTE is a procedure"},
  };
  for (const auto& [script, report] : refused) {
    EXPECT_EQ(run(script), cmd::kScriptError) << script;
    EXPECT_NE(errors().find(report), std::string::npos) << script << both();
  }
  EXPECT_EQ(generator(), generator_before);
  // The same words inside a text or a comment, or as part of a name, are only words.
  EXPECT_EQ(run("expect sql \"SELECT 'gen_id(x, 1)' /* NEXT VALUE FOR */ FROM rdb$database -- rdb$set_context\" "
                "\"gen_id(x, 1)\"\n"
                "expect sql \"SELECT COUNT(*) AS p_siguientes FROM rdb$database WHERE 'x' <> 'It''s gen_id'\" \"1\"\n"),
            cmd::kPassed)
      << both();
  ASSERT_EQ(t_->COMMIT(), 0);
  EXPECT_EQ(run("expect sql \"SELECT COUNT(*) FROM empresas\" \"5\"\n"), cmd::kPassed) << both();
  gnv_transaccion.set(nullptr);
}

}  // namespace
}  // namespace tq5
