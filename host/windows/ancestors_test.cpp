/*
 * Checks the ancestor windows through small descendants that replace some handlers and extend
 * others. Two records are compared: `steps`, written by the descendants, and the ancestor trace,
 * written by the base handlers; together they show which code ran and in what order. Windows are
 * opened by class name, so each test window is registered, and posted events run only when
 * run_until_idle() is called. That lets a test look at the state between open and the posted work.
 */
#include <cstdlib>

#include "common/host/context.h"
#include "common/registry.h"
#include "host/windows/test_support.h"
#include "runtime/datawindow/definition.h"

namespace tq5 {
namespace {

using testing_host::HostTest;

// Shared by the test classes in this file and emptied by the fixture's SetUp, so one test's
// entries do not reach the next.
std::vector<std::string> steps;

// --- document window -----------------------------------------------------------------

class encabezado_t : public w_documento_base_encabezado {
  TQ5_CLASS(encabezado_t, w_documento_base_encabezado)

 public:
  long itemchanged(int64_t row, std::string dwo, std::string data) override {
    // The ancestor runs first and its result of 0 is discarded; the strings are passed by value,
    // so they are still whole for the entry below.
    Super::itemchanged(row, dwo, data);
    steps.push_back("enc.itemchanged " + dwo + "=" + data);
    // Differs from the ancestor's 0, so the test can tell whose result TriggerEvent hands back.
    return 1;
  }
  void ue_buscar_valor() override { steps.push_back("enc.ue_buscar_valor"); }  // replaces
};
TQ5_HANDLERS(encabezado_t)

class w_doc_t : public w_documento_base {
  TQ5_CLASS(w_doc_t, w_documento_base)

 public:
  std::string is_documento_inicial;
  void open() override {
    Super::open();
    // The parameter is saved during open because ue_inicializar runs later, when Message may
    // already carry something else.
    is_documento_inicial = Message().StringParm.as_string();
    steps.push_back("open");
  }
  void ue_inicializar() override { steps.push_back("ue_inicializar " + is_documento_inicial); }
  // The base raises this event without handling it, so it has to be listed in the handlers below
  // to be reachable by name.
  virtual void ue_plantilla_aplicar_nit() { steps.push_back("ue_plantilla_aplicar_nit"); }

 protected:
  std::unique_ptr<w_documento_base_encabezado> crear_idw_encabezado() override {
    return std::make_unique<encabezado_t>();
  }
};
TQ5_HANDLERS(w_doc_t, TQ5_ON(ue_plantilla_aplicar_nit))
TQ5_REGISTER_CLASS(w_doc_t)

class Ancestors : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    steps.clear();
    // Definitions are added only when the variable is set. The windows tolerate missing ones, so
    // their controls are created either way.
    if (const char* src = std::getenv("TQ5_SOURCE_DIR"))
      dw::DefinitionRegistry::global().add_folder(std::string(src) + "/host/definitions");
  }
};

TEST_F(Ancestors, DocumentBaseRunsInicializarOnceAfterOpenWithTheDescendantsClasses) {
  OpenWithParm("w_doc_t", "D-1");
  auto* w = dynamic_cast<w_doc_t*>(last_opened_window());
  ASSERT_NE(w, nullptr);
  std::vector<std::string> names;
  // Creation order is part of what is checked, not just the presence of the controls.
  for (Control* c : w->controls()) names.push_back(c->name());
  EXPECT_EQ(names, (std::vector<std::string>{"st_fondo", "idw_detalle", "idw_encabezado"}));
  EXPECT_NE(dynamic_cast<encabezado_t*>(w->idw_encabezado), nullptr);
  EXPECT_EQ(steps, (std::vector<std::string>{"open"}));  // posted, not yet run
  run_until_idle();
  EXPECT_EQ(steps, (std::vector<std::string>{"open", "ue_inicializar D-1"}));
  const auto& t = ancestor_trace();
  // Gives the position of an entry, or the list's size when it is absent, so an entry missing on
  // the left of EXPECT_LT fails the check.
  auto at = [&](std::string_view s) { return std::find(t.begin(), t.end(), s) - t.begin(); };
  EXPECT_LT(at("w_documento_base.create"), at("w_documento_base_encabezado.constructor"));
  EXPECT_LT(at("w_documento_base_encabezado.constructor"), at("w_documento_base.open"));
  // The descendant replaces ue_inicializar without calling Super, so the base leaves no entry,
  // while the untouched ue_preparado leaves exactly one.
  EXPECT_EQ(std::count(t.begin(), t.end(), "w_documento_base.ue_inicializar"), 0);  // replaced
  EXPECT_EQ(std::count(t.begin(), t.end(), "w_documento_base.ue_preparado"), 1);
}

TEST_F(Ancestors, DocumentBaseControlHandlersRunTheAncestorsFirst) {
  Open("w_doc_t");
  auto* w = dynamic_cast<w_doc_t*>(last_opened_window());
  run_until_idle();
  // Opening has filled both records; clearing them after the posted events have run leaves only
  // what the calls below cause.
  clear_ancestor_trace();
  steps.clear();
  Value r = w->idw_encabezado->TriggerEvent("itemchanged", {Value(1), Value("nit"), Value("CF")});
  EXPECT_EQ(r, Value(int64_t{1}));
  EXPECT_EQ(ancestor_trace(), (std::vector<std::string>{"w_documento_base_encabezado.itemchanged"}));
  EXPECT_EQ(steps, (std::vector<std::string>{"enc.itemchanged nit=CF"}));

  user::press_key(*w->idw_encabezado, vk::F2);  // on-line help reaches ue_buscar_valor
  // The upper-case name shows that events are found regardless of case.
  w->TriggerEvent("UE_PLANTILLA_APLICAR");
  EXPECT_EQ(steps, (std::vector<std::string>{"enc.itemchanged nit=CF", "enc.ue_buscar_valor",
                                             "ue_plantilla_aplicar_nit"}));
  w->TriggerEvent("ue_cerrar");
  EXPECT_EQ(find_window("w_doc_t"), nullptr);  // closed (and destroyed: `w` is not read again)
}

// --- maintenance window ------------------------------------------------------------------

class NullTransaction : public Transaction {
 public:
  // Succeeds without a database. The assignment in the return sets SQLCode and the result
  // together; `run` reports 100, the usual code for no row found.
  int execute(std::string_view, std::span<const Value>, const RowSink&) override { return SQLCode = 0; }
  int run(std::string_view, std::span<const Value>, std::vector<Value>*) override { return SQLCode = 100; }
  int COMMIT() override { return SQLCode = 0; }
  int ROLLBACK() override { return SQLCode = 0; }
};

class dw_tipos_t : public w_mantenimiento_base_dw_tipos {
  TQ5_CLASS(dw_tipos_t, w_mantenimiento_base_dw_tipos)

 public:
  // Replaces the retrieval, so the load can be followed without reading any data.
  void ue_recuperar_tipos() override { steps.push_back("ue_recuperar_tipos"); }
  void ue_mostrar_cuentas() override { steps.push_back("ue_mostrar_cuentas"); }
  long ue_buscar_cuenta(int key, int flags) override {
    Super::ue_buscar_cuenta(key, flags);
    steps.push_back("ue_buscar_cuenta " + std::to_string(key));
    return 0;
  }
};
TQ5_HANDLERS(dw_tipos_t)

class w_mant_t : public w_mantenimiento_base {
  TQ5_CLASS(w_mant_t, w_mantenimiento_base)

 public:
  void open() override {
    // Super only posts the load, so the settings made below are in place before ue_cargar runs.
    Super::open();
    steps.push_back("open");
    wf_set_bandera(true);
    wf_set_columna_id("id_documento");
    uo_mant->of_configurar(12);
  }
  void wf_buscar() override {
    Super::wf_buscar();
    steps.push_back("wf_buscar");
  }

 protected:
  std::unique_ptr<w_mantenimiento_base_dw_tipos> crear_dw_tipos() override { return std::make_unique<dw_tipos_t>(); }
};
TQ5_HANDLERS(w_mant_t)
TQ5_REGISTER_CLASS(w_mant_t)

TEST_F(Ancestors, MaintenanceBaseLoadsAfterOpenAndRunsItsCommandsFirst) {
  NullTransaction t;
  // gnv_transaccion receives the address of a local object, so the test sets it back to null
  // before that object goes out of scope.
  gnv_transaccion.set(&t);
  Open("w_mant_t");
  auto* w = dynamic_cast<w_mant_t*>(last_opened_window());
  ASSERT_NE(w, nullptr);
  ASSERT_NE(dynamic_cast<dw_tipos_t*>(w->dw_tipos()), nullptr);
  EXPECT_EQ(w->dw_tipos()->GetParent()->name(), "tabpage_1");
  EXPECT_EQ(w->tab_1->page(1)->name(), "tabpage_1");
  run_until_idle();
  // The load follows the end of open, and types come before accounts.
  EXPECT_EQ(steps, (std::vector<std::string>{"open", "ue_recuperar_tipos", "ue_mostrar_cuentas"}));
  EXPECT_TRUE(w->ib_bandera);
  EXPECT_EQ(w->uo_mant->configuracion(), 12);

  steps.clear();
  clear_ancestor_trace();
  user::click(*w->control("cb_buscar"));
  user::press_key(*w->dw_tipos(), vk::F2);
  // 113 is the virtual key code of F2. The key arrives at ue_buscar_cuenta because the base
  // constructor named that event for key presses.
  EXPECT_EQ(steps, (std::vector<std::string>{"wf_buscar", "ue_buscar_cuenta 113"}));
  EXPECT_EQ(ancestor_trace(), (std::vector<std::string>{"w_mantenimiento_base.wf_buscar",
                                                         "w_mantenimiento_base_dw_tipos.ue_buscar_cuenta"}));
  gnv_transaccion.set(nullptr);
}

TEST_F(Ancestors, MaintenanceBaseWithoutTransactionEndsTheLoadWithARuntimeError) {
  Open("w_mant_t");
  run_until_idle();
  // No transaction is set here, so ue_cargar throws before asking for the types and "open" remains
  // the only step. The error of a posted event is recorded, not thrown at the test.
  EXPECT_EQ(steps, (std::vector<std::string>{"open"}));
  ASSERT_FALSE(runtime_errors().empty());
  EXPECT_NE(runtime_errors().back().where.find("ue_cargar"), std::string::npos);
}

// --- panel window -------------------------------------------------------------------------

class grafica_t : public w_panel_base_grafica {
  TQ5_CLASS(grafica_t, w_panel_base_grafica)

 public:
  void constructor() override {
    Super::constructor();
    steps.push_back("grafica.constructor");
  }
};
TQ5_HANDLERS(grafica_t)

class tab_t : public w_panel_base_tab_1 {
  TQ5_CLASS(tab_t, w_panel_base_tab_1)

 public:
  // tabpage_2 is made first, so the ancestor's create leaves the list as 2, 1. The last call puts
  // it back to 1, 2 and must follow Super, which is what makes tabpage_1.
  void create() override {
    add_page("tabpage_2");
    Super::create();
    set_page_list({find_as<TabPage>("tabpage_1"), find_as<TabPage>("tabpage_2")});
  }
  void selectionchanged(int o, int n) override {
    Super::selectionchanged(o, n);
    steps.push_back("selectionchanged " + std::to_string(n));
  }
};
TQ5_HANDLERS(tab_t)

class w_panel_t : public w_panel_base {
  TQ5_CLASS(w_panel_t, w_panel_base)

 public:
  void open() override {
    Super::open();
    // The caption ends in a blank, and the selection in the test has to repeat it.
    wf_agregar_opcion("Gastos ", "ue_gastos_interanual");
    PostEvent("ue_ajustar_izquierda");
    steps.push_back("open");
  }
  void wf_refrescar() override { steps.push_back("wf_refrescar"); }

 protected:
  std::unique_ptr<w_panel_base_tab_1> crear_tab_1() override { return std::make_unique<tab_t>(); }
  std::unique_ptr<w_panel_base_grafica> crear_dw_grafica_interanual() override {
    return std::make_unique<grafica_t>();
  }
};
TQ5_HANDLERS(w_panel_t)
TQ5_REGISTER_CLASS(w_panel_t)

TEST_F(Ancestors, PanelBaseCreatesTheDescendantsControlClasses) {
  Open("w_panel_t");
  auto* w = dynamic_cast<w_panel_t*>(last_opened_window());
  ASSERT_NE(w, nullptr);
  ASSERT_NE(dynamic_cast<tab_t*>(w->tab_1), nullptr);
  EXPECT_EQ(w->tab_1->page(1)->name(), "tabpage_1");
  EXPECT_EQ(w->tab_1->page(2)->name(), "tabpage_2");
  auto* g = w->find_as<grafica_t>("dw_grafica_interanual");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->GetParent()->name(), "tabpage_1");
  run_until_idle();
  EXPECT_EQ(steps, (std::vector<std::string>{"grafica.constructor", "open"}));
  // A reference to the live trace: the searches at the end of the test also see events noted after
  // this line.
  const auto& t = ancestor_trace();
  EXPECT_EQ(t.back(), "w_panel_base.ue_ajustar_izquierda");

  steps.clear();
  w->tab_1->SelectTab(2);
  w->user_select_opcion("Gastos ");
  w->TriggerEvent("ue_refrescar");
  EXPECT_EQ(steps, (std::vector<std::string>{"selectionchanged 2", "wf_refrescar"}));
  // The last entry is still ue_refrescar: the replaced wf_refrescar notes nothing in the trace,
  // and neither do the two wf_vacia events raised after it.
  EXPECT_EQ(ancestor_trace().back(), "w_panel_base.ue_refrescar");
  EXPECT_NE(std::find(t.begin(), t.end(), "w_panel_base_tab_1.selectionchanged"), t.end());
  EXPECT_NE(std::find(t.begin(), t.end(), "w_panel_base.ue_gastos_interanual"), t.end());
}

// An option whose event adds options (growing the list) and then fails.
class w_panel_opciones_t : public w_panel_base {
  TQ5_CLASS(w_panel_opciones_t, w_panel_base)

 public:
  void ue_interanual() override {
    // Sixty-four additions make the vector reallocate while its own option is being handled, and
    // strings of 40 characters exceed the usual inline buffer, so a stale reference to the event
    // name would not go unnoticed.
    for (int i = 0; i < 64; ++i)
      wf_agregar_opcion(std::string(40, static_cast<char>('a' + i % 26)), std::string(40, 'z'));
    throw RuntimeError("sin datos");
  }
};
TQ5_HANDLERS(w_panel_opciones_t)
TQ5_REGISTER_CLASS(w_panel_opciones_t)

TEST_F(Ancestors, PanelOptionWhoseEventAddsOptionsIsNamedByItsEvent) {
  Open("w_panel_opciones_t");
  auto* w = dynamic_cast<w_panel_opciones_t*>(last_opened_window());
  ASSERT_NE(w, nullptr);
  w->wf_agregar_opcion("Interanual", "ue_interanual");
  std::string where;
  try {
    w->user_select_opcion("Interanual");
  } catch (const RuntimeError& e) {
    where = e.where();
  }
  // The error has to name the event that was raised, which needs the name to have survived the
  // growth of the list.
  EXPECT_TRUE(where.ends_with(".ue_interanual")) << where;
  // The first option plus the 64 added before the throw: the failure does not undo them.
  EXPECT_EQ(w->opciones().size(), 65u);
}

}  // namespace
}  // namespace tq5
