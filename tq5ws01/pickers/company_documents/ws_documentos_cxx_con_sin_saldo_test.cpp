// ws_documentos_cxx_con_sin_saldo: the positional parameter without a list number,
// documents with and without a balance, the search that marks the last row left.
#include "tq5ws01/pickers/company_documents/ws_documentos_cxx_con_sin_saldo.h"

#include <functional>

#include "runtime/core/scripted_user.h"
#include "tq5ws01/pickers/company_documents/documentos_test_support.h"

namespace tq5::pickers {
namespace {

// Scripts one opening per call: mirar inspects the window, then ue_seleccionar accepts whatever is
// marked. Arguments and ids are copied out through captured locals and compared after the window
// has answered.
class DocumentosCxxConSinSaldo : public testing::DocumentosTest {
 protected:
  Value abrir(const Value& parametro, std::function<void(ws_documentos_cxx_con_sin_saldo&)> mirar) {
    user::when_opens("ws_documentos_cxx_con_sin_saldo",
                     {[mirar](Window& w) { mirar(dynamic_cast<ws_documentos_cxx_con_sin_saldo&>(w)); },
                      user::trigger("ue_seleccionar")});
    return llamador->abrir("ws_documentos_cxx_con_sin_saldo", parametro);
  }
};

// Compares the retrieval arguments, the listed ids and the answer for each text, so a wrong cut
// shows up even where the list would be empty anyway.
TEST_F(DocumentosCxxConSinSaldo, TheParameterGivesTheArgumentsAndDocumentsWithAndWithoutBalance) {
  const Value nulo_texto = Value::null(ValueType::String);
  const Value nula_fecha = Value::null(ValueType::Date);
  struct Caso {
    Value parametro;
    Value codigo, fecha, nit;
    std::vector<std::string> ids;
  };
  // The date limits the list from above: letter P gives nothing up to 01/03/2024, but FC-1 and
  // FC-2 with 31/12/2099 and NIT 333. Adding NIT 111 to the March text reduces four documents to
  // FV-1 and FV-2.
  const std::vector<Caso> casos = {
      // 11 characters: no NIT.
      {Value("C31/03/2024"), Value("C"), Value(*Date::make(2024, 3, 31)), nulo_texto, {"FV-5", "FV-1", "FV-2", "FV-3"}},
      {Value("C31/03/2024111"), Value("C"), Value(*Date::make(2024, 3, 31)), Value("111"), {"FV-1", "FV-2"}},
      {Value("P01/03/2024"), Value("P"), Value(*Date::make(2024, 3, 1)), nulo_texto, {}},
      {Value("P31/12/2099333"), Value("P"), Value(*Date::make(2099, 12, 31)), Value("333"), {"FC-1", "FC-2"}},
      // Empty: an empty code and no date or NIT; nothing has an empty letter.
      {Value(""), Value(""), nula_fecha, nulo_texto, {}},
  };
  for (const Caso& c : casos) {
    std::vector<Value> args;
    std::vector<std::string> ids;
    const Value r = abrir(c.parametro, [&](ws_documentos_cxx_con_sin_saldo& w) {
      args = argumentos();
      ids = column_texts(*w.dw_1, "id_documento_contable");
    });
    EXPECT_EQ(args, (std::vector<Value>{Value("EMP-T"), c.codigo, c.fecha, c.nit})) << c.parametro.as_string();
    EXPECT_EQ(ids, c.ids) << c.parametro.as_string();
    // Accepting without a click answers the first id, because row 1 is marked at open; an empty
    // list answers "".
    EXPECT_EQ(r, c.ids.empty() ? Value("") : Value(c.ids[0])) << c.parametro.as_string();
  }
}

// The count returned by wf_filtrar doubles as the row to mark, so four rows left means row 4,
// FV-4. Without the search the answer would come from row 1.
TEST_F(DocumentosCxxConSinSaldo, ASearchLeavingFourRowsMarksTheFourth) {
  std::vector<int64_t> marcadas;
  const Value r = abrir(Value("C31/12/2099"), [&](ws_documentos_cxx_con_sin_saldo& w) {
    // Five rows beforehand prove that the search removed exactly one.
    ASSERT_EQ(w.dw_1->RowCount(), 5);
    user::type_text(*w.sle_buscar, "cliente");  // FV-1, FV-2, FV-3, FV-4
    EXPECT_EQ(w.dw_1->RowCount(), 4);
    marcadas = seleccionadas(*w.dw_1);
  });
  EXPECT_EQ(marcadas, std::vector<int64_t>{4});
  EXPECT_EQ(r, Value("FV-4"));
}

// The description is not searched here.
TEST_F(DocumentosCxxConSinSaldo, SearchesFiveColumnsWithoutTheDescription) {
  // "venta" finds nothing because descripcion is not registered as a search column in this picker.
  // The other two texts show that the search itself works, also with a quote in the text.
  for (const auto& [texto, filas] :
       std::vector<std::pair<const char*, int64_t>>{{"venta", 0}, {"o'brien", 1}, {"444", 1}}) {
    // The start value differs from 0, so the "venta" case cannot pass unless the callback has run.
    int64_t n = -1;
    abrir(Value("C31/12/2099"), [&](ws_documentos_cxx_con_sin_saldo& w) {
      user::type_text(*w.sle_buscar, texto);
      n = w.dw_1->RowCount();
    });
    EXPECT_EQ(n, filas) << texto;
  }
}

}  // namespace
}  // namespace tq5::pickers
