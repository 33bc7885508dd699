// ws_documentos_fel over the embedded database: the kept list and the row it starts
// on, booked and pending marks, the duplicate question, the list written back on
// accept (the search filter cleared first), where the document's text goes, cancel,
// the options and the toolbar.
#include <string>
#include <vector>

#include "runtime/datawindow/definition.h"
#include "tq5ws01/fel/fel_test_support.h"

namespace tq5::fel::testing {
namespace {

using Compartidas = ws_documentos_fel::VariablesDeClase;
Compartidas& compartidas() { return *ws_documentos_fel::compartidas; }

// Rows in the list's order (date, series, number): A-1 is pending, B-2 booked twice,
// C-3 once.
class FelVentana : public FelTest {
 protected:
  void guardar_tres() {
    guardar({"C", 3, "2026-03-12"});
    guardar({"A", 1, "2026-03-10"});
    guardar({"B", 2, "2026-03-11"});
  }
};

TEST_F(FelVentana, FirstOpeningOnAnEmptyListHidesTheOptionsAndMarksNothing) {
  bool visto = false;
  auto r = abrir({[&](Window& w) {
                    auto& f = fel(w);
                    visto = true;
                    EXPECT_EQ(f.is_modo, "6");
                    EXPECT_FALSE(f.gb_productos->Visible());
                    EXPECT_FALSE(f.rb_comentario->Visible());
                    EXPECT_FALSE(f.rb_descripcion->Visible());
                    EXPECT_TRUE(f.rb_todos->Checked());
                    EXPECT_FALSE(f.rb_solopendientes->Checked());
                    EXPECT_TRUE(f.istr_fel.serie.is_null());
                    EXPECT_TRUE(f.istr_fel.numero.is_null());
                  },
                  user::trigger("ue_seleccionar")});
  EXPECT_TRUE(visto);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->elegido);
  EXPECT_EQ(guardados->RowCount(), 0);
  EXPECT_TRUE(script::message_boxes().empty());
}

TEST_F(FelVentana, LoadSortsAndMarksBookedAndPending) {
  guardar_tres();
  guardados->SetItem(1, "estado", "ERROR");  // re-marked like any other
  abrir({[&](Window& w) {
    auto& f = fel(w);
    EXPECT_EQ(column_texts(*f.dw_1, "serie"), textos({"A", "B", "C"}));
    EXPECT_EQ(column_texts(*f.dw_1, "estado"), textos({"PENDIENTE", "OPERADO", "OPERADO"}));
    EXPECT_EQ(f.dw_1->GetSelectedRow(0), 1);
    EXPECT_EQ(f.istr_fel.serie, Value("A"));
  }});
  EXPECT_EQ(guardados->RowCount(), 3);  // the kept rows were copied, not moved

  compartidas().sb_solo_pendientes = true;
  abrir({[&](Window& w) {
    auto& f = fel(w);
    EXPECT_TRUE(f.rb_solopendientes->Checked());
    EXPECT_EQ(column_texts(*f.dw_1, "serie"), textos({"A"}));
  }});
}

// The row to start on, after the document accepted last (found among the first 1000
// rows of the sorted list).
TEST_F(FelVentana, StartsOnTheRowAfterTheDocumentAcceptedLast) {
  struct Caso {
    const char* serie;
    int64_t numero;
    int filas;
    int64_t marcada;
  } casos[] = {
      {"S", 3, 5, 4},      // row k: k + 1
      {"S", 5, 5, 5},      // the last row: itself
      {"X", 3, 5, 1},      // not found
      {"", 0, 5, 1},       // nothing accepted yet
      {"S", 1001, 1002, 1},  // beyond row 1000
      {"S", 999, 1002, 1000},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.serie) + "-" + std::to_string(c.numero));
    guardados->Reset();
    for (int i = c.filas; i >= 1; --i) guardar({"S", i, "2026-03-10"});
    compartidas().ss_ultima_serie = Value(c.serie);
    compartidas().sll_ultimo_numero = Value(c.numero);
    abrir({[&](Window& w) {
      auto& f = fel(w);
      EXPECT_EQ(f.dw_1->GetRow(), c.marcada);
      EXPECT_EQ(f.dw_1->GetSelectedRow(0), c.marcada);
      EXPECT_EQ(f.istr_fel.numero, Value(c.marcada));
    }});
  }
}

// A series with a quote (series come from outside files) is found like any other.
TEST_F(FelVentana, AcceptedSeriesWithAQuoteIsFoundAgain) {
  guardar({"A'1", 1, "2026-03-10"});
  guardar({"Z", 9, "2026-03-11"});
  script::answer_message_box_when_title("Duplicado", 1);  // A'1 is booked once
  auto r = abrir({[&](Window& w) { fel(w).dw_1_doubleclicked(1, "serie"); }});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->serie, Value("A'1"));
  abrir({[&](Window& w) { EXPECT_EQ(fel(w).istr_fel.serie, Value("Z")); }});
}

TEST_F(FelVentana, AcceptingReturnsTheMarkedDocumentAndWritesTheListBack) {
  guardar_tres();
  guardar({"E", 5, "2026-03-13", "1234567", "Cliente", "250.75", "Venta", "V", "2"});
  auto r = abrir({[&](Window& w) {
                    auto& f = fel(w);
                    f.wf_marcar_fila(4);
                    EXPECT_EQ(f.istr_fel.sucursal, Value("2"));
                    f.wf_marcar_fila(1);  // a purchase after a sale: no branch left over
                    EXPECT_EQ(f.istr_fel.sucursal, Value(""));
                    f.dw_1->SetRow(4);
                    f.wf_cambiar_Retorno(0);  // 0 and rows beyond the list copy the current row
                    EXPECT_EQ(f.istr_fel.serie, Value("E"));
                    f.wf_cambiar_Retorno(99);
                    EXPECT_EQ(f.istr_fel.serie, Value("E"));
                  },
                  user::trigger("ue_seleccionar")});
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->elegido);
  EXPECT_EQ(r->serie, Value("E"));
  EXPECT_EQ(r->numero, Value(int64_t{5}));
  EXPECT_EQ(r->nit, Value("1234567"));
  EXPECT_EQ(r->nombre, Value("Cliente"));
  EXPECT_EQ(r->tipo, Value("FACT"));
  EXPECT_EQ(r->fecha, Date(Value("2026-03-13")));
  EXPECT_EQ(r->total, Value(*Decimal::parse("250.75")));
  EXPECT_EQ(r->sucursal, Value("2"));
  EXPECT_EQ(r->moneda, Value("GTQ"));
  EXPECT_EQ(compare(r->tasa_de_cambio, Value(1)), 0);  // the definition's initial rate
  EXPECT_EQ(r->comentario, Value("Venta"));  // the option group is hidden
  EXPECT_EQ(r->descripcion, Value(""));
  EXPECT_TRUE(script::message_boxes().empty());
  EXPECT_EQ(column_texts(*guardados, "serie"), textos({"A", "B", "C", "E"}));
  EXPECT_EQ(column_texts(*guardados, "estado"), textos({"PENDIENTE", "OPERADO", "OPERADO", "PENDIENTE"}));
  EXPECT_EQ(compartidas().ss_ultima_serie, Value("E"));
  EXPECT_EQ(compartidas().sll_ultimo_numero, Value(int64_t{5}));
}

TEST_F(FelVentana, BookedDocumentAsksAndNoKeepsTheWindowOpen) {
  guardar_tres();
  script::answer_message_box_when_title("Duplicado", 2, 1);
  script::answer_message_box_when_title("Duplicado", 1, 1);
  bool abierta = false;
  auto r = abrir({[&](Window& w) { fel(w).wf_marcar_fila(2); }, user::trigger("ue_seleccionar"),
                  [&](Window& w) {
                    abierta = !w.is_closed();
                    EXPECT_EQ(fel(w).dw_1->RowCount(), 3);
                  },
                  user::trigger("ue_seleccionar")});
  EXPECT_TRUE(abierta);
  auto cajas = script::take_message_boxes();
  ASSERT_EQ(cajas.size(), 2u);
  EXPECT_EQ(cajas[0].text, "¿Está seguro que desea operar este documento aunque esté duplicado?");
  EXPECT_EQ(cajas[0].icon, Icon::Question);
  EXPECT_EQ(cajas[0].buttons, Buttons::YesNo);
  EXPECT_EQ(cajas[0].default_button, 2);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->elegido);
  EXPECT_EQ(r->serie, Value("B"));
}

// The filter is cleared before the list is written back: a search that hides every
// row loses none of the documents, but nothing is chosen.
TEST_F(FelVentana, SearchHidingRowsLosesNoDocument) {
  guardar_tres();
  compartidas().ss_ultima_serie = Value("Q");
  auto r = abrir({user::type("sle_buscar", "zzz"), user::trigger("ue_seleccionar")});
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->elegido);
  EXPECT_EQ(guardados->RowCount(), 3);
  EXPECT_EQ(compartidas().ss_ultima_serie, Value("Q"));

  script::answer_message_box_when_title("Duplicado", 1);  // C-3 is booked
  r = abrir({user::type("sle_buscar", "C"), [&](Window& w) { EXPECT_EQ(fel(w).dw_1->RowCount(), 1); },
             user::trigger("ue_seleccionar")});
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->elegido);
  EXPECT_EQ(r->serie, Value("C"));
  EXPECT_EQ(column_texts(*guardados, "serie"), textos({"A", "B", "C"}));
  EXPECT_EQ(compartidas().ss_ultima_serie, Value("C"));
}

// --- a booked count that fails ---------------------------------------------------------

constexpr const char* kConteo = "conteo_de_documentos_por_serie_y_numero";

// The load counts from the last row up (C, B, A). A document whose count fails is
// "ERROR", never "PENDIENTE", and stays in the list also while only pending documents
// are shown; the database's text is shown once. The next opening marks it again.
TEST_F(FelVentana, AFailedCountAtTheLoadMarksTheDocumentAnErrorAndIsReportedOnce) {
  struct Caso {
    const char* nombre;
    std::vector<int> fallan;  // the counts of the load that fail
    bool solo_pendientes;
    std::vector<std::string> series, estados, despues;
  };
  const Caso casos[] = {
      {"booked", {2}, false, {"A", "B", "C"}, {"PENDIENTE", "ERROR", "OPERADO"}, {"PENDIENTE", "OPERADO", "OPERADO"}},
      {"pending", {3}, false, {"A", "B", "C"}, {"ERROR", "OPERADO", "OPERADO"}, {"PENDIENTE", "OPERADO", "OPERADO"}},
      {"pending, only pending shown", {3}, true, {"A"}, {"ERROR"}, {"PENDIENTE"}},
      {"every count, only pending shown", {1, 2, 3}, true, {"A", "B", "C"}, {"ERROR", "ERROR", "ERROR"}, {"PENDIENTE"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    guardados->Reset();
    guardar_tres();
    compartidas().sb_solo_pendientes = c.solo_pendientes;
    for (int n : c.fallan) tr_->fail_named(kConteo, n, "falla inyectada");
    std::vector<std::string> series, estados;
    abrir({[&](Window& w) {
      series = column_texts(*fel(w).dw_1, "serie");
      estados = column_texts(*fel(w).dw_1, "estado");
    }});
    EXPECT_EQ(series, c.series);
    EXPECT_EQ(estados, c.estados);
    const auto cajas = script::take_message_boxes();
    ASSERT_EQ(cajas.size(), 1u);
    EXPECT_EQ(cajas[0].title, "Error");
    EXPECT_EQ(cajas[0].text, "falla inyectada");
    abrir({[&](Window& w) { estados = column_texts(*fel(w).dw_1, "estado"); }});
    EXPECT_EQ(estados, c.despues);
    EXPECT_TRUE(script::take_message_boxes().empty());
  }
}

// The duplicate check's count fails: the database's text, the window stays open, and
// nothing is written back or remembered. Accepting again closes and writes every row
// back once.
TEST_F(FelVentana, AFailedDuplicateCheckAcceptsNothingAndTheNextAcceptWritesBackOnce) {
  guardar_tres();
  compartidas().ss_ultima_serie = Value("X");
  compartidas().sll_ultimo_numero = Value(int64_t{7});
  bool abierta = false;
  std::vector<std::string> guardadas;
  Value serie_recordada;
  std::vector<script::MessageBoxRecord> cajas;
  auto r = abrir({[&](Window&) { tr_->fail_named(kConteo, 1, "falla inyectada"); }, user::trigger("ue_seleccionar"),
                  [&](Window& w) {
                    abierta = !w.is_closed();
                    guardadas = column_texts(*guardados, "serie");
                    serie_recordada = compartidas().ss_ultima_serie;
                    cajas = script::take_message_boxes();
                  },
                  user::trigger("ue_seleccionar")});
  EXPECT_TRUE(abierta);
  EXPECT_EQ(guardadas, textos({"C", "A", "B"}));  // as the caller kept them
  EXPECT_EQ(serie_recordada, Value("X"));
  ASSERT_EQ(cajas.size(), 1u);
  EXPECT_EQ(cajas[0].title, "Error");
  EXPECT_EQ(cajas[0].text, "falla inyectada");
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->elegido);
  EXPECT_EQ(r->serie, Value("A"));
  EXPECT_TRUE(script::message_boxes().empty());  // A is pending: no question
  EXPECT_EQ(column_texts(*guardados, "serie"), textos({"A", "B", "C"}));
  EXPECT_EQ(compartidas().ss_ultima_serie, Value("A"));
}

// The six search columns: a date, a series, a number, a name, a NIT, an amount.
TEST_F(FelVentana, SearchFindsByEachColumn) {
  guardar({"A", 1, "2026-03-10", "111", "Papelera"});
  guardar({"B", 22, "2026-03-11", "222", "Ferretería", "1234.50"});
  abrir({[&](Window& w) {
    auto& f = fel(w);
    for (const char* t : {"11/03/2026", "B", "22", "ferreteria", "222", "1234.50"}) {
      f.sle_buscar->Text(t);
      f.sle_buscar_change();
      EXPECT_EQ(column_texts(*f.dw_1, "serie"), textos({"B"})) << t;
      EXPECT_EQ(f.istr_fel.serie, Value("B")) << t;
    }
  }});
}

TEST_F(FelVentana, DocumentTextGoesToTheOptionChosen) {
  struct Caso {
    bool visible;
    bool descripcion;
    const char* comentario;
    const char* en_descripcion;
  } casos[] = {{true, true, "", "Compra de papel"}, {true, false, "Compra de papel", ""}, {false, true, "Compra de papel", ""}};
  for (const Caso& c : casos) {
    guardados->Reset();
    guardar({"A", 1});
    auto r = abrir({[&](Window& w) {
                      auto& f = fel(w);
                      f.gb_productos->Visible(c.visible);
                      if (c.descripcion) user::click(*f.rb_descripcion);
                      EXPECT_EQ(f.rb_comentario->Checked(), !c.descripcion);
                      EXPECT_EQ(f.rb_todos->Checked(), true);  // another group
                    },
                    user::trigger("ue_seleccionar")});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->comentario, Value(c.comentario));
    EXPECT_EQ(r->descripcion, Value(c.en_descripcion));
  }
}

// Only-pending takes booked documents out of the kept list on accept; cancel keeps them.
TEST_F(FelVentana, CancelLeavesTheKeptListAsItWas) {
  guardar_tres();
  compartidas().sb_solo_pendientes = true;
  auto r = abrir({[&](Window& w) { EXPECT_EQ(fel(w).dw_1->RowCount(), 1); },
                  user::press("sle_buscar", vk::Escape)});
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->elegido);
  EXPECT_EQ(guardados->RowCount(), 3);

  r = abrir({user::trigger("ue_seleccionar")});
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->elegido);
  EXPECT_EQ(column_texts(*guardados, "serie"), textos({"A"}));
}

TEST_F(FelVentana, OptionClicksTakeEffectAtTheNextOpening) {
  guardar_tres();
  abrir({[&](Window& w) {
           auto& f = fel(w);
           user::click(*f.rb_solopendientes);
           EXPECT_TRUE(compartidas().sb_solo_pendientes);
           EXPECT_EQ(f.dw_1->RowCount(), 3);
           user::click(*f.rb_todos);
           EXPECT_FALSE(compartidas().sb_solo_pendientes);
           user::click(*f.rb_solopendientes);
         },
         user::trigger("ue_cerrar")});
  abrir({[&](Window& w) { EXPECT_EQ(fel(w).dw_1->RowCount(), 1); }});
}

// Rows are copied and moved between the two lists and the caller's DataStore: their
// definitions must hold the same columns in the same order.
TEST_F(FelVentana, TheThreeListDefinitionsShareOneRowLayout) {
  auto columnas = [](const char* nombre) {
    std::string error;
    auto d = dw::DefinitionRegistry::global().find(nombre, &error);
    EXPECT_TRUE(d) << error;
    std::vector<std::string> out;
    if (d)
      for (const auto& c : d->columns) out.push_back(c.name + " " + c.coltype);
    return out;
  };
  const auto guardado = columnas("ds_archivos_fel");
  EXPECT_EQ(guardado.size(), 17u);
  EXPECT_EQ(columnas("dw_documentos_fel"), guardado);
  EXPECT_EQ(columnas("dw_documentos_fel_aparte"), guardado);
}

TEST_F(FelVentana, ToolbarHoldsTheThreeImports) {
  abrir({[&](Window& w) {
    const auto& botones = fel(w).uo_1->botones();
    ASSERT_EQ(botones.size(), 3u);
    const char* eventos[] = {"ue_xml", "ue_csv", "ue_xls"};
    const char* ayudas[] = {"Leer archivos XML", "Leer archivo CSV", "Leer archivo Excel (XLS)"};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(botones[i].numero, i + 3);
      EXPECT_EQ(botones[i].evento, eventos[i]);
      EXPECT_EQ(botones[i].ayuda, ayudas[i]);
    }
    // Each button runs its import, whose dialog the user cancels here.
    for (int n : {3, 4, 5}) fel(w).uo_1->user_click_boton(n);
  }});
  auto dialogos = script::take_dialogs();
  ASSERT_EQ(dialogos.size(), 3u);
  EXPECT_EQ(dialogos[0].title, "Directorio de XMLs");
  EXPECT_EQ(dialogos[1].filter, "Archivos CSV (*.CSV),*.CSV");
  EXPECT_EQ(dialogos[2].filter, "Archivos XLS (*.XLS),*.XLS");
}

}  // namespace
}  // namespace tq5::fel::testing
