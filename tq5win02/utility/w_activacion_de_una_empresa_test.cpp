// w_activacion_de_una_empresa: its controls, the seven key rows of every opening, the
// window function that appends a row, and st_23 opening the maker's address.
#include "tq5win02/utility/w_activacion_de_una_empresa.h"

#include <string>
#include <vector>

#include "tq5win02/utility/utility_test_support.h"

namespace tq5::utility::testing {
namespace {

using Teclas = UtilityTest;

// The expected rows in the form filas() gives them: screen, key, function and description joined
// by "|". Texts must match the window's exactly, accents included.
const std::vector<std::string> kFilas = {
    "Todas|F2|Ayuda en línea|En campos color cyan dispara pantalla de selección fácil",
    "Todas|F4|Agregar registro|Agrega un nuevo registro",
    "Todas|F5|Valor automático|En campos color amarillo pálido rellena el campo automáticamente",
    "Todas|F11|Grabar|Ingresa los datos a la base de datos",
    "Documentos|F9|Tipo de documento|Selecciona el tipo de documentos que se va a ingresar",
    "Proveedores|F8|Salvar y cerrar|Intenta salvar el documento y luego cerrar la ventana",
    "Donde aplique|F12|Imprimir|Imprimir el documento o reporte",
};

// Turns the key table into one line of text per row, so a whole table can be compared at once.
// Rows are numbered from 1, hence the inclusive upper bound.
std::vector<std::string> filas(const w_activacion_de_una_empresa& w) {
  std::vector<std::string> out;
  for (int64_t r = 1; r <= w.dw_1->RowCount(); ++r) {
    std::string linea;
    for (const char* c : {"pantalla", "tecla", "funcion", "descripcion"}) {
      const Value v = w.dw_1->GetItemString(r, c);
      // A null is spelled out as "null", which keeps it apart from an empty string in the
      // comparison.
      linea += (v.is_null() ? "null" : v.as_string()) + "|";
    }
    // Removes the separator left after the last column. The line is never empty here, as each of
    // the four columns has added one.
    linea.pop_back();
    out.push_back(linea);
  }
  return out;
}

// Takes the window opened last instead of searching by name, because a test may hold two windows
// of this class at once and a name would not tell them apart.
w_activacion_de_una_empresa& abrir() {
  Open("w_activacion_de_una_empresa");
  auto* w = dynamic_cast<w_activacion_de_una_empresa*>(last_opened_window());
  EXPECT_NE(w, nullptr);
  return *w;
}

TEST_F(Teclas, TheControlsComeInTheirOrder) {
  std::vector<std::string> nombres;
  for (Control* c : abrir().controls()) nombres.push_back(c->name());
  EXPECT_EQ(nombres, (std::vector<std::string>{"st_23", "st_22", "st_21", "st_5", "st_20", "st_19", "st_15", "st_18",
                                               "st_17", "st_16", "st_14", "st_13", "st_12", "st_11", "st_10", "st_9",
                                               "st_8", "st_7", "st_6", "st_4", "st_2", "st_1", "st_3", "dw_1"}));
}

// Whatever the context, and in every instance: the seven rows, never fourteen.
TEST_F(Teclas, EveryOpeningShowsExactlyTheSevenKeys) {
  // The company and user are set only to show that the rows do not depend on them.
  gs_empresa = Value("EMP-X");
  gs_usuario = Value("ana");
  w_activacion_de_una_empresa& primera = abrir();
  w_activacion_de_una_empresa& segunda = abrir();
  // Both windows are open together, so different addresses prove that the second opening made its
  // own instance; rows kept in shared state would then show up in the lists below.
  EXPECT_NE(&primera, &segunda);
  EXPECT_EQ(filas(primera), kFilas);
  EXPECT_EQ(filas(segunda), kFilas);
  Close(primera);
  Close(segunda);
  run_until_idle();
  // A third window, opened after the others have closed, must again start from an empty table.
  EXPECT_EQ(filas(abrir()), kFilas);
}

TEST_F(Teclas, TheWindowFunctionAppendsARowAfterTheLastOne) {
  w_activacion_de_una_empresa& w = abrir();
  // Triggers the function by name, the route that needs its entry in the handler list. Screen, key
  // and function equal those of the first row; only the description differs.
  w.TriggerEvent("wf_agregar_tecla", {Value("Todas"), Value("F2"), Value("Ayuda en línea"), Value("otra")});
  w.TriggerEvent("wf_agregar_tecla",
                 {Value("Documentos"), Value::null(ValueType::String), Value("Anular"), Value("Anula el documento")});
  std::vector<std::string> esperadas = kFilas;
  esperadas.push_back("Todas|F2|Ayuda en línea|otra");  // equal keys are not merged
  esperadas.push_back("Documentos|null|Anular|Anula el documento");
  EXPECT_EQ(filas(w), esperadas);
}

TEST_F(Teclas, OnlySt23OpensTheMakersAddressOncePerClick) {
  set_setting(kDireccionWebFabricante, Value("https://fabricante.example"));
  w_activacion_de_una_empresa& w = abrir();
  // Drops whatever was recorded up to the opening, so the checks below count clicks alone.
  clear_host_calls();
  for (Control* c : w.controls())
    if (c->name() != "st_23") user::click(*c);
  // The loop has clicked the table as a control; this one lands on a cell, row 1 of the key
  // column, which must not open anything either.
  user::click(*w.dw_1, 1, "tecla");
  EXPECT_TRUE(host_calls().empty());
  user::click(*w.st_23);
  user::click(*w.st_23);
  // Two clicks give two calls, without merging the repeated address. The size is asserted first
  // because the loop below would pass on an empty list.
  ASSERT_EQ(host_calls().size(), 2u);
  for (const HostCall& c : host_calls()) {
    EXPECT_EQ(c.function, "f_abrir_url");
    EXPECT_EQ(c.args, std::vector<Value>{Value("https://fabricante.example")});
  }
  EXPECT_EQ(script::opened_urls(), (std::vector<std::string>{"https://fabricante.example", "https://fabricante.example"}));
  EXPECT_TRUE(script::message_boxes().empty());
}

}  // namespace
}  // namespace tq5::utility::testing
