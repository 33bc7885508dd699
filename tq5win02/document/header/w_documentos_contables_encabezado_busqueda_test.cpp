// The header's column lookups and its related-documents button, against a real
// database: what each lookup opens, what its answer writes and when the header's checks
// run on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/message.h"
#include "common/structures/str_opciones.h"
#include "tq5win02/document/header/encabezado_test_base.h"

namespace tq5 {
namespace {

using namespace encabezado_test;
using namespace script;
using documento_test::dec;

// The event log names its target by this path, so item-changed events of the window's other
// DataWindows stay out of the counts below.
const char* const kEncabezado = "w_documentos_contables.idw_encabezado";

// Counts the header's item-changed events of one kind. A triggered event runs inside the caller
// and a posted one waits in the queue, so the kind tells whether a lookup had its value checked at
// once or later.
int itemchanged(EventRecord::Kind kind) {
  int n = 0;
  for (const auto& e : event_log()) n += e.kind == kind && e.name == "itemchanged" && e.target == kEncabezado;
  return n;
}

// The tests build their state with preparar, and some call it several times. The record of opened
// windows keeps growing across those calls, so marca_ separates the openings under test from
// earlier ones.
class BusquedaTest : public EncabezadoTestBase {
 protected:
  // A new sale invoice with a branch, a cross-check account and the three NITs, the
  // cursor on `columna`; every record cleared.
  w_documentos_contables& preparar(const char* columna, const char* tipo = "TD-FV") {
    w_documentos_contables& w = nuevo(tipo);
    DataWindow& h = *w.idw_encabezado;
    h.SetItem(1, "sucursal", "1");
    // SetItem raises no item-changed event, so the branch's key, which the branch check would
    // otherwise fill in, is set by hand to match branch "1".
    h.SetItem(1, "idf_sucursal", "SUC-E-1");
    h.SetItem(1, "idf_cuenta_cuadratica", "CC-CAJA");
    h.SetItem(1, "nit", "12345679");
    h.SetItem(1, "nit_cxx", "12345679");
    h.SetItem(1, "nit2_cxx", "3141592K");
    h.SetItem(1, "tipo_fiscal", "DTE:FACT");
    // ue_buscar_valor chooses the lookup from GetColumnName, so the cursor must already be on the
    // column when the event runs.
    h.SetFocus();
    EXPECT_EQ(h.SetColumn(columna), 1) << columna;
    clear_host_calls();
    clear_event_log();
    // Taken last, so that windows opened while the document was being created fall before the
    // mark.
    marca_ = opened_windows().size();
    return w;
  }

  // The windows opened since the last preparar (or the last call of marcar).
  std::vector<OpenRecord> abiertas() const {
    // Returns a copy of the tail of the record, so a result already held does not change when
    // further windows open.
    return {opened_windows().begin() + static_cast<std::ptrdiff_t>(marca_), opened_windows().end()};
  }
  // Moves the mark past whatever the test's own preparation opened after preparar, such as the
  // loading of a stored document.
  void marcar() { marca_ = opened_windows().size(); }

  // A snapshot of the columns a lookup writes, plus `idf_sucursal`, which the branch check writes.
  // Comparing two snapshots shows a stray write to a neighbouring column as well.
  static std::vector<Value> fila(DataWindow& h) {
    std::vector<Value> out;
    for (const char* c : {"sucursal", "idf_sucursal", "idf_cuenta_cuadratica", "nit", "nit_cxx", "nit2_cxx",
                          "tipo_fiscal", "valor"}) {
      out.push_back(h.GetItem(1, c));
    }
    return out;
  }

  size_t marca_ = 0;
};

TEST_F(BusquedaTest, ALookupClosedWithoutAChoiceChangesNothing) {
  struct Caso {
    const char* columna;
    const char* ventana;
    Value respuesta;
  };
  // Null counts as no choice in the NIT lookup. The branch and cross-check lookups write a null
  // answer into the column, so their cases here use "" and "(NULL!ID)" instead.
  const Value nulo = Value::null(ValueType::String);
  const Caso casos[] = {
      {"sucursal", "ws_sucursales", Value("")},
      {"sucursal", "ws_sucursales", Value("(NULL!ID)")},
      {"idf_cuenta_cuadratica", "ws_cuentas_cuadraticas", Value("")},
      {"idf_cuenta_cuadratica", "ws_cuentas_cuadraticas", Value("(NULL!ID)")},
      {"nit", "ws_clientes_y_proveedores", Value("")},
      {"nit_cxx", "ws_clientes_y_proveedores", nulo},
      {"nit2_cxx", "ws_clientes_y_proveedores", Value("")},
      {"tipo_fiscal", "ws_multiselector", Value("(NULL)")},
  };
  for (const Caso& c : casos) {
    w_documentos_contables& w = preparar(c.columna);
    DataWindow& h = *w.idw_encabezado;
    const std::vector<Value> antes = fila(h);
    // A lookup writes the row and the edit text separately, so both are kept for comparison.
    const std::string texto = h.GetText();
    user::stub_open(c.ventana, user::Result::returning(c.respuesta));
    // The lookup must blank StringParm before it opens its window. Otherwise the window would find
    // "ESCAPE", and closing it without an answer could pass that text off as the choice.
    Message().StringParm = "ESCAPE";  // left by an earlier exchange
    h.TriggerEvent("ue_buscar_valor");
    // The fiscal type's check is posted, so the queue is emptied before the comparison to let any
    // late write show.
    run_until_idle();
    const std::string etiqueta = std::string(c.columna) + " " + c.respuesta.to_display();
    EXPECT_EQ(aperturas(c.ventana), 1) << etiqueta;
    EXPECT_EQ(opened_windows().back().string_parm, Value("")) << etiqueta;
    EXPECT_EQ(fila(h), antes) << etiqueta;
    EXPECT_EQ(h.GetText(), texto) << etiqueta;
    EXPECT_EQ(itemchanged(EventRecord::Kind::Triggered) + itemchanged(EventRecord::Kind::Posted), 0) << etiqueta;
  }

  // Without a current row, or on a column without a lookup, nothing opens.
  w_documentos_contables& w = preparar("fecha");
  w.idw_encabezado->TriggerEvent("ue_buscar_valor");
  // Reset leaves the header without rows, so GetRow gives 0 and the event returns before it
  // compares column names.
  w.idw_encabezado->Reset();
  w.idw_encabezado->TriggerEvent("ue_buscar_valor");
  EXPECT_TRUE(abiertas().empty());
}

TEST_F(BusquedaTest, AChosenBranchOrCrossCheckAccountIsWrittenAndValidated) {
  w_documentos_contables& w = preparar("sucursal");
  DataWindow& h = *w.idw_encabezado;
  // Both columns are emptied so that the "SUC-E-1" found afterwards can come only from the check
  // run on the chosen branch, not from preparar.
  h.SetItem(1, "sucursal", Value::null(ValueType::String));
  h.SetItem(1, "idf_sucursal", Value::null(ValueType::String));
  user::stub_open("ws_sucursales", user::Result::returning(Value("1")));
  h.TriggerEvent("ue_buscar_valor");
  EXPECT_EQ(h.GetItemString(1, "sucursal"), Value("1"));
  EXPECT_EQ(h.GetText(), "1");
  EXPECT_EQ(h.GetItemString(1, "idf_sucursal"), Value("SUC-E-1")) << "validated at once";

  // "Sin cuenta cuadrática" answers null, which empties the column.
  ASSERT_EQ(h.SetColumn("idf_cuenta_cuadratica"), 1);
  // Drops the branch's item-changed record, so the count of 1 below belongs to the cross-check
  // account alone.
  clear_event_log();
  user::stub_open("ws_cuentas_cuadraticas", user::Result::returning(Value::null(ValueType::String)));
  h.TriggerEvent("ue_buscar_valor");
  EXPECT_TRUE(h.GetItemString(1, "idf_cuenta_cuadratica").is_null());
  EXPECT_EQ(itemchanged(EventRecord::Kind::Triggered), 1);
}

TEST_F(BusquedaTest, TheNitGoesIntoTheColumnHoldingTheCursorFromTheLookupShiftChooses) {
  struct Caso {
    int flags;
    const char* ventana;
  };
  for (const Caso& c : {Caso{keyflags::Shift, "ws_clientes_y_proveedores_empresa"},
                        Caso{keyflags::None, "ws_clientes_y_proveedores"}}) {
    // The cursor's column starts with 3141592K and the other two NIT columns with 12345679. The
    // answer differs from both, so a write to the wrong column would show.
    w_documentos_contables& w = preparar("nit2_cxx");
    DataWindow& h = *w.idw_encabezado;
    user::stub_open(c.ventana, user::Result::returning(Value("70123454")));
    // F2 and Shift+F2 reach the lookup through the on-line help.
    user::press_key(h, vk::F2, c.flags);
    EXPECT_EQ(aperturas(c.ventana), 1) << c.ventana;
    // Counts openings of whatever class: the lookup for the other Shift state must not have opened
    // too.
    EXPECT_EQ(abiertas().size(), 1u) << c.ventana;
    EXPECT_EQ(h.GetItemString(1, "nit2_cxx"), Value("70123454")) << c.ventana;
    EXPECT_EQ(h.GetItemString(1, "nit"), Value("12345679")) << c.ventana;
    EXPECT_EQ(h.GetItemString(1, "nit_cxx"), Value("12345679")) << c.ventana;
    ASSERT_EQ(llamadas("gf_existe_nit"), 1) << "the counterpart NIT's check ran";
    for (const HostCall& llamada : host_calls()) {
      // The check must receive the NIT just chosen, not the 3141592K that the column held before.
      if (llamada.function == "gf_existe_nit") {
        EXPECT_EQ(llamada.args.at(0), Value("70123454"));
      }
    }
  }
}

TEST_F(BusquedaTest, TheAmountCalculatorOpensOnlyForVatTypesOrTheCalculatedMode) {
  struct Caso {
    const char* tipo;
    Value modo;  // replaces the type's amount-entry mode when not null
    bool abre;
  };
  const Value sin_cambio = Value::null(ValueType::Long);
  // TD-PD appears twice, differing only in the mode. Its VAT code does not open the calculator, so
  // the second case shows that mode 4 is enough by itself.
  for (const Caso& c : {Caso{"TD-FV", sin_cambio, true}, Caso{"TD-FC4", sin_cambio, true},
                        Caso{"TD-PD", sin_cambio, false}, Caso{"TD-PD", Value(4), true}}) {
    w_documentos_contables& w = preparar("valor", c.tipo);
    DataWindow& h = *w.idw_encabezado;
    if (!c.modo.is_null()) w.ii_modo_valor = c.modo;
    // Opened and answered "", the question is asked again; not opened, it stays as it was.
    w.ib_preguntar_columna = !c.abre;
    user::type_in_cell(h, "560.25");
    // The expectations inside the stub run only if the window opens. This flag makes a missing or
    // an unwanted opening fail the test.
    bool visto = false;
    // The stub runs while ue_buscar_valor is waiting on the window, so it sees the header exactly
    // as the calculator would.
    user::stub_open(std::string(kVentanaCalculadoraValor), [&](const OpenRecord&) {
      visto = true;
      const auto* p = Message().PowerObjectParm.structure<str_calculadora_valor>();
      EXPECT_NE(p, nullptr);
      // An ASSERT returns void and cannot be used in a lambda that returns a result, so a null
      // pointer is guarded against by hand.
      if (p) {
        EXPECT_EQ(p->dw_encabezado.get(), &h);
        EXPECT_EQ(p->nit, Value("12345679"));
        EXPECT_EQ(p->signo, w.ii_signo_contable);
        EXPECT_EQ(p->periodo, Value("PM-E-03"));
      }
      // The typed amount is already the header's, and no check has run on it.
      EXPECT_EQ(compare(h.GetItemDecimal(1, "valor"), dec("560.25")), 0);
      EXPECT_FALSE(w.ib_preguntar_columna);
      // Accepting an amount writes journal lines through regla_valor, so an empty detail shows
      // that the amount was only stored.
      EXPECT_EQ(w.idw_detalle->RowCount(), 0);
      return user::Result::returning(Value(""));
    });
    h.TriggerEvent("ue_buscar_valor");
    EXPECT_EQ(visto, c.abre) << c.tipo;
    EXPECT_EQ(w.ib_preguntar_columna, true) << c.tipo;
    // Unlike the other lookups, this one raises no item-changed event after its window closes.
    EXPECT_EQ(itemchanged(EventRecord::Kind::Triggered), 0) << c.tipo;
  }

  // Any answer other than "" leaves the question off.
  w_documentos_contables& w = preparar("valor");
  user::stub_open(std::string(kVentanaCalculadoraValor), user::Result::returning(Value("560.25")));
  w.idw_encabezado->TriggerEvent("ue_buscar_valor");
  // The flag stays off until the next amount is accepted: regla_valor then skips the
  // goods/services/fuel question once and turns it on again.
  EXPECT_FALSE(w.ib_preguntar_columna);
}

TEST_F(BusquedaTest, TheChosenFiscalTypeIsCheckedAfterTheEvent) {
  w_documentos_contables& w = preparar("tipo_fiscal");
  DataWindow& h = *w.idw_encabezado;
  user::stub_open("ws_multiselector", [](const OpenRecord&) {
    const auto* o = Message().PowerObjectParm.structure<str_opciones>();
    EXPECT_NE(o, nullptr);
    if (o) {
      EXPECT_EQ(o->titulo, Value("Selección del tipo fiscal del documento"));
      EXPECT_EQ(o->fila_inicial, Value(1));
      EXPECT_EQ(o->opciones.size(), gs_tipos_fiscales.size());
      // Comparing the second entry as well as the sizes shows that codes and descriptions were
      // copied in order, so each description still stands beside its code.
      EXPECT_EQ(o->opciones.at(1), Value("DTE:FCAM"));
      EXPECT_EQ(o->comentarios.size(), gs_tipos_fiscales_descripcion.size());
      EXPECT_EQ(o->comentarios.at(1), Value(gs_tipos_fiscales_descripcion.at(1)));
    }
    return user::Result::returning(Value("DTE:FCAM"));
  });
  h.TriggerEvent("ue_buscar_valor");
  EXPECT_EQ(h.GetItemString(1, "tipo_fiscal"), Value("DTE:FCAM"));
  EXPECT_EQ(h.GetText(), "DTE:FCAM");
  EXPECT_EQ(itemchanged(EventRecord::Kind::Triggered), 0);
  EXPECT_EQ(itemchanged(EventRecord::Kind::Posted), 1);
  // itemchanged is what records the last value. The store is still null although the row is
  // already written, which proves that the check is waiting in the queue.
  EXPECT_TRUE(w.ids_ultimos_valores->GetItemString(1, "tipo_fiscal").is_null());
  run_until_idle();
  EXPECT_EQ(w.ids_ultimos_valores->GetItemString(1, "tipo_fiscal"), Value("DTE:FCAM"));
}

TEST_F(BusquedaTest, RelatedDocumentsOpenAsASheetByTheFirstListsKind) {
  struct Caso {
    Value clase;
    const char* boton;
    bool sin_clave;
    const char* hoja;  // nullptr: nothing opens
  };
  const Value nula = Value::null(ValueType::String);
  // The last letter of the kind decides: "PB" gives B and "CA" gives A, while "XX" and null match
  // neither. The two "CB" cases would open the B window but for the missing key and the other
  // button.
  for (const Caso& c : {Caso{Value("PB"), "b_relacionados", false, "w_documentos_relacionados_b"},
                        Caso{Value("CA"), "b_relacionados", false, "w_documentos_relacionados_a"},
                        Caso{Value("XX"), "b_relacionados", false, nullptr},
                        Caso{nula, "b_relacionados", false, nullptr},
                        Caso{Value("CB"), "b_relacionados", true, nullptr},
                        Caso{Value("CB"), "b_otro", false, nullptr}}) {
    w_documentos_contables& w = preparar("fecha");
    DataWindow& h = *w.idw_encabezado;
    w.wf_cargar_documento("DOC-E-41");
    marcar();
    // Loading the document may run ancestor events too. Clearing the trace here leaves only those
    // of the button press.
    clear_ancestor_trace();
    // Set after the load, so that the case's kind and not the loaded document's is in force when
    // the button is pressed.
    w.is_clase_cxx_1 = c.clase;
    if (c.sin_clave) h.SetItem(1, "id_documento_contable", Value::null(ValueType::String));
    const std::string etiqueta = c.clase.to_display() + " " + c.boton;
    user::press_button(h, 1, c.boton);
    // The ancestor's handler is called before the button's name is tested, so it is expected for
    // "b_otro" and for the cases that open nothing.
    EXPECT_EQ(ancestor_trace(), std::vector<std::string>{"w_documento_base_encabezado.buttonclicked"}) << etiqueta;
    if (!c.hoja) {
      EXPECT_TRUE(abiertas().empty()) << etiqueta;
      continue;
    }
    // Stops the test when nothing opened, since reading element 0 of an empty vector is undefined.
    ASSERT_EQ(abiertas().size(), 1u) << etiqueta;
    const OpenRecord o = abiertas()[0];
    EXPECT_EQ(o.class_name, c.hoja);
    EXPECT_EQ(o.string_parm, Value("DOC-E-41"));
    EXPECT_TRUE(o.sheet);
    EXPECT_EQ(o.parent_class, "w_marco");
    EXPECT_NE(find_window(c.hoja), nullptr) << "the sheet stays open beside the document";
  }
}

}  // namespace
}  // namespace tq5
