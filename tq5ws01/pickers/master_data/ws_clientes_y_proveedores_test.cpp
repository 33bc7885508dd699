// The client and supplier lookups: what each retrieves with, the searched columns and
// what accepting answers.
#include "tq5ws01/pickers/master_data/ws_clientes_y_proveedores.h"

#include "tq5ws01/pickers/master_data/master_data_test_support.h"

namespace tq5::pickers {
namespace {

using selection::testing::SelectionTest;

const char* const kGeneral = "ws_clientes_y_proveedores";
const char* const kEmpresa = "ws_clientes_proveedores_empresa";
const char* const kYEmpresa = "ws_clientes_y_proveedores_empresa";
const char* const kEliminar = "ws_clientes_y_proveedores_eliminar";

// The argument as the list receives it.
class ClientesArgumento : public SelectionTest {};

// Compares the parameters of the one recorded call, without depending on rows: the company, the
// opening text and null can be told apart by value.
TEST_F(ClientesArgumento, EachWindowRetrievesWithItsOwnArgument) {
  struct Caso {
    const char* clase;
    Value empresa;
    Value parametro;
    Value argumento;
  };
  const Value nulo = Value::null(ValueType::String);
  for (const Caso& c : {
           // The text "otro" differs from the company in each case, so a window that wrongly
           // passed its parameter on would show it in the recorded call.
           Caso{kGeneral, Value("EMP-1"), Value("otro"), Value("EMP-1")},
           Caso{kGeneral, Value(""), Value("otro"), nulo},
           Caso{kGeneral, nulo, Value(""), nulo},
           Caso{kEmpresa, Value(""), Value("otro"), Value("")},
           Caso{kEmpresa, nulo, Value("otro"), nulo},
           Caso{kYEmpresa, Value(""), Value("otro"), Value("")},
           Caso{kEliminar, Value("EMP-1"), Value("EMP-2"), Value("EMP-2")},
           Caso{kEliminar, Value("EMP-1"), nulo, nulo},
       }) {
    gs_empresa = c.empresa;
    // Calls recorded while the preceding case ran are dropped, so the size check below counts this
    // opening alone.
    tx.calls.clear();
    // The actions are registered before the open because they run once the window of that class
    // appears.
    user::when_opens(c.clase, {user::close_plain()});
    llamador->abrir(c.clase, c.parametro);
    // An assertion rather than an expectation, since back() on an empty vector would be undefined.
    ASSERT_EQ(tx.calls.size(), 1u) << c.clase;
    EXPECT_EQ(tx.calls.back().params, std::vector<Value>{c.argumento})
        << c.clase << " " << c.empresa.to_display() << " " << c.parametro.to_display();
  }
}

class Clientes : public testing::MasterDataTest {};

// Runs the same choice of argument against seeded rows and checks three results per case: the
// listed NITs, the marked row and the accepted answer.
TEST_F(Clientes, TheListsOverTheDatabase) {
  struct Caso {
    const char* clase;
    Value empresa;
    const char* parametro;
    std::vector<std::string> nits;
  };
  // The order matters: row 1 is marked on opening, so accepting at once answers the first of
  // these, "12345679".
  const std::vector<std::string> de_t{"12345679", "55667783"};
  for (const Caso& c : {
           // A parameter naming another company must not change what the first three windows list;
           // the eliminar cases below show the reverse, with "EMP-O" listing "81357923" although
           // the company is EMP-T.
           Caso{kGeneral, Value("EMP-T"), "", de_t},
           Caso{kGeneral, Value("EMP-T"), "EMP-O", de_t},
           Caso{kGeneral, Value(""), "EMP-T", {}},  // no company: nobody
           Caso{kEmpresa, Value("EMP-T"), "EMP-O", de_t},
           Caso{kYEmpresa, Value("EMP-T"), "", de_t},
           Caso{kEliminar, Value("EMP-T"), "EMP-O", {"81357923"}},
           Caso{kEliminar, Value("EMP-T"), "", {}},
           Caso{kEliminar, Value("EMP-T"), "EMP-O' OR '1'='1", {}},  // a bound argument, never SQL
       }) {
    gs_empresa = c.empresa;
    Vista v;
    const Value r = abrir(c.clase, Value(c.parametro), "nit", v);
    EXPECT_EQ(v.filas, c.nits) << c.clase << " " << c.parametro;
    // An empty list has no row to mark, so the marked row is 0 and the answer stays "".
    EXPECT_EQ(v.seleccionada, c.nits.empty() ? 0 : 1) << c.clase;
    EXPECT_EQ(r, Value(c.nits.empty() ? "" : c.nits.front())) << c.clase;
  }
}

// Typing filters the list and accepting then answers from the row left by the search. The second
// half clicks a row without a NIT, to separate a null answer from the "" of no choice.
TEST_F(Clientes, SearchesNitLegalNameAndTradeNameAndANullNitIsAnsweredAsNull) {
  for (const char* clase : {kGeneral, kEmpresa, kYEmpresa}) {
    // Each text must leave exactly one row; "perez aju" holds two word fragments, and "1234" is
    // only the beginning of a NIT.
    for (const auto& [texto, nit] : std::vector<std::pair<const char*, const char*>>{
             {"san judas", "55667783"}, {"perez aju", "55667783"}, {"1234", "12345679"}}) {
      Vista v;
      const Value r = abrir(clase, Value(""), "nit", v,
                            {user::type("sle_buscar", texto), [&](Window& w) { v = ver(w, "nit"); },
                             user::trigger("ue_seleccionar")});
      EXPECT_EQ(v.filas, std::vector<std::string>{nit}) << clase << " " << texto;
      EXPECT_EQ(r, Value(nit)) << clase << " " << texto;
    }
    Vista v;
    const Value r = abrir(clase, Value(""), "nit", v,
                          {[](Window& w) {
                             auto& l = lookup(w);
                             // InsertRow(0) appends a row at the end and returns its number. Only
                             // razon_social is filled in, so nit stays null.
                             const int64_t fila = l.dw_1->InsertRow(0);
                             l.dw_1->SetItem(fila, "razon_social", Value("Sin NIT"));
                             user::click(*l.dw_1, fila, "razon_social");
                           },
                           user::trigger("ue_seleccionar")});
    // Tested with is_null because "" would mean that no row was chosen, while here a row was
    // clicked and its key is null.
    EXPECT_TRUE(r.is_null()) << clase << ": " << r.to_display();
  }
  // The second name is the same window, known by its own name.
  EXPECT_EQ(opened_windows().back().class_name, kYEmpresa);
}

}  // namespace
}  // namespace tq5::pickers
