// ws_documentos_cxx_con_saldo: the positional parameter, the definition of each list,
// the balance flag of the check box and the search that marks the last row left.
#include "tq5ws01/pickers/company_documents/ws_documentos_cxx_con_saldo.h"

#include <functional>

#include "runtime/core/scripted_user.h"
#include "tq5ws01/pickers/company_documents/documentos_test_support.h"

namespace tq5::pickers {
namespace {

// Runs the picker against the test company's documents, with a script that hands the open window
// to mirar and then accepts. The answer of abrir is therefore the document marked when mirar ends.
class DocumentosCxxConSaldo : public testing::DocumentosTest {
 protected:
  Value abrir(const Value& parametro, std::function<void(ws_documentos_cxx_con_saldo&)> mirar) {
    user::when_opens("ws_documentos_cxx_con_saldo",
                     {[mirar](Window& w) { mirar(dynamic_cast<ws_documentos_cxx_con_saldo&>(w)); },
                      user::trigger("ue_seleccionar")});
    return llamador->abrir("ws_documentos_cxx_con_saldo", parametro);
  }
  // The result of Date::make is dereferenced unchecked, so the three numbers must form a real
  // date.
  static Value fecha(int y, int m, int d) { return Value(*Date::make(y, m, d)); }
  const Value kNitNulo = Value::null(ValueType::String);
};

// Checks the cut at both ends: the arguments that reach the retrieval and the rows that come back
// for them.
TEST_F(DocumentosCxxConSaldo, TheParameterChoosesTheListAndGivesTheArguments) {
  struct Caso {
    const char* parametro;
    const char* definicion;
    Value letra, fecha, nit;
    std::vector<std::string> ids;
  };
  // The date is an upper limit: 15/03/2024 keeps FV-4 out, while 31/12/2099 lets it in for NIT
  // 111. The same NIT 222 gives FE-1 under list 2 but FV-3 under list 3, because list 3 keeps the
  // definition set in create.
  const std::vector<Caso> casos = {
      // 12 characters: no NIT. FV-1 is fully applied, FV-3 later, FV-4 in April.
      {"1C15/03/2024", "d_documentos_cxx_con_saldo_1", Value("C"), fecha(2024, 3, 15), kNitNulo, {"FV-5", "FV-2"}},
      {"1C31/12/2099111",
       "d_documentos_cxx_con_saldo_1",
       Value("C"),
       fecha(2099, 12, 31),
       Value("111"),
       {"FV-2", "FV-4"}},
      {"1P31/12/2099", "d_documentos_cxx_con_saldo_1", Value("P"), fecha(2099, 12, 31), kNitNulo, {"FC-1"}},
      {"2C31/12/2099222", "d_documentos_cxx_con_saldo_2", Value("C"), fecha(2099, 12, 31), Value("222"), {"FE-1"}},
      {"2C31/12/2099111", "d_documentos_cxx_con_saldo_2", Value("C"), fecha(2099, 12, 31), Value("111"), {}},
      // Neither "1" nor "2": the class's definition stays.
      {"3C31/12/2099222", "d_documentos_cxx_con_saldo_1", Value("C"), fecha(2099, 12, 31), Value("222"), {"FV-3"}},
      // A NIT that tries to reach the SQL is only a NIT.
      {"1C31/12/2099' OR '1'='1",
       "d_documentos_cxx_con_saldo_1",
       Value("C"),
       fecha(2099, 12, 31),
       Value("' OR '1'='1"),
       {}},
  };
  for (const Caso& c : casos) {
    std::string definicion;
    std::vector<Value> args;
    std::vector<std::string> ids;
    const Value r = abrir(Value(c.parametro), [&](ws_documentos_cxx_con_saldo& w) {
      definicion = w.dw_1->DataObject();
      args = argumentos();
      ids = column_texts(*w.dw_1, "id_documento_contable");
    });
    EXPECT_EQ(definicion, c.definicion) << c.parametro;
    // The last argument is "S" in each case because the check box is not clicked here.
    EXPECT_EQ(args, (std::vector<Value>{Value("EMP-T"), c.letra, c.fecha, c.nit, Value("S")})) << c.parametro;
    EXPECT_EQ(ids, c.ids) << c.parametro;
    EXPECT_EQ(r, c.ids.empty() ? Value("") : Value(c.ids[0])) << c.parametro;  // row 1 marked at open
  }
}

// A reload replaces the rows but leaves is_retorno alone, so the document chosen before it is
// still the answer.
TEST_F(DocumentosCxxConSaldo, TheCheckBoxReloadsWithNThenSAndAcceptReturnsTheRowMarkedBefore) {
  const Value r = abrir(Value("1C31/12/2099111"), [&](ws_documentos_cxx_con_saldo& w) {
    // With "S" the rows are FV-2 and FV-4, so row 2 is FV-4.
    user::click(*w.dw_1, 2, "nombre");
    // A failed ASSERT leaves only this lambda, not the test, so the check on the answer below
    // still runs.
    ASSERT_EQ(w.is_retorno, Value("FV-4"));
    const std::vector<Value> base{Value("EMP-T"), Value("C"), fecha(2099, 12, 31), Value("111")};
    user::click(*w.cbx_1);
    std::vector<Value> esperado = base;
    esperado.push_back(Value("N"));
    EXPECT_EQ(argumentos(), esperado);
    // FV-1, which has no balance, now comes first and moves FV-4 from row 2 to row 3. The answer
    // is kept as an id and not as a row number, so it does not shift.
    EXPECT_EQ(column_texts(*w.dw_1, "id_documento_contable"), (std::vector<std::string>{"FV-1", "FV-2", "FV-4"}));
    EXPECT_EQ(w.is_retorno, Value("FV-4"));
    user::click(*w.cbx_1);
    esperado.back() = Value("S");
    EXPECT_EQ(argumentos(), esperado);
    EXPECT_EQ(w.dw_1->RowCount(), 2);
  });
  EXPECT_EQ(r, Value("FV-4"));
}

// Clicking row 5 first makes FV-4 the answer before the search. "venta d" leaves only FV-2 and
// changes the answer, which shows that the mark follows the search; "zzz" leaves no row to mark,
// so FV-4 remains the answer although nothing is selected.
TEST_F(DocumentosCxxConSaldo, TypingMarksTheLastRowLeftAndNoRowLeavesTheMarkAsItWas) {
  struct Caso {
    const char* texto;
    int64_t filas;
    const char* resultado;
  };
  // With the box checked: FV-1, FV-5, FV-2, FV-3, FV-4.
  for (const Caso& c :
       {Caso{"111", 3, "FV-4"}, Caso{"cliente", 4, "FV-4"}, Caso{"venta d", 1, "FV-2"}, Caso{"zzz", 0, "FV-4"}}) {
    int64_t filas = -1;
    std::vector<int64_t> marcadas;
    const Value r = abrir(Value("1C31/12/2099"), [&](ws_documentos_cxx_con_saldo& w) {
      user::click(*w.cbx_1);
      user::click(*w.dw_1, 5, "nombre");
      user::type_text(*w.sle_buscar, c.texto);
      filas = w.dw_1->RowCount();
      marcadas = seleccionadas(*w.dw_1);
    });
    EXPECT_EQ(filas, c.filas) << c.texto;
    EXPECT_EQ(r, Value(c.resultado)) << c.texto;
    // wf_filtrar returns the number of rows left and the search box marks that row: three rows
    // left means row 3. With none left the selection is empty.
    EXPECT_EQ(marcadas, c.filas ? std::vector<int64_t>{c.filas} : std::vector<int64_t>{}) << c.texto;
  }
}

// Every character the user types is matched as itself.
TEST_F(DocumentosCxxConSaldo, SpecialCharactersInTheSearchMatchLiterally) {
  // The quote and the tilde have a meaning inside DataWindow strings, and the other signs have one
  // in patterns. Read as a pattern, "1+1" would look for a run of ones and miss the plus sign;
  // matched literally, each text finds FV-5 alone.
  for (const char* texto : {"O'Brien", "a~", "a\\.b", "1+1", "(x)", "^a"}) {
    std::vector<std::string> ids;
    abrir(Value("1C31/12/2099"), [&](ws_documentos_cxx_con_saldo& w) {
      user::type_text(*w.sle_buscar, texto);
      ids = column_texts(*w.dw_1, "id_documento_contable");
    });
    EXPECT_EQ(ids, std::vector<std::string>{"FV-5"}) << texto;
  }
}

}  // namespace
}  // namespace tq5::pickers
