// The document-type and bank-account lookups: their lists, the searched columns, and
// a marking that only records the key.
#include "tq5ws01/pickers/master_data/ws_documentos.h"

#include "tq5ws01/pickers/master_data/master_data_test_support.h"
#include "tq5ws01/pickers/master_data/ws_cuentabancarias.h"

namespace tq5::pickers {
namespace {

const char* const kDocumentos = "ws_documentos";
const char* const kActivosInactivos = "ws_documentos_activos_inactivos";
const char* const kConCuenta = "ws_documentos_con_cuentabancaria";
const char* const kBancarias = "ws_cuentabancarias";

// The comparison builds a std::string because two const char pointers compared directly would
// match addresses, not text. A class other than kBancarias gets id_documento.
std::string clave(const char* clase) {
  return std::string(clase) == kBancarias ? "id_cuentabancaria" : "id_documento";
}

class Documentos : public testing::MasterDataTest {};

TEST_F(Documentos, EachListByCompanyAndParameter) {
  // claves lists the expected keys in display order; its first entry is also the expected answer,
  // because the test accepts without choosing another row.
  struct Caso {
    const char* clase;
    Value empresa;
    Value parametro;
    std::vector<std::string> claves;
  };
  const Value nulo = Value::null(ValueType::String);
  // A null group acts like "", giving three types for EMP-T, while GR-T-TES narrows ws_documentos
  // to TD-T-PP. The bank-account list ignores the group, so GR-T-VEN still leaves TD-T-PP. A null
  // company gives an empty list in all four lookups.
  for (const Caso& c : {
           Caso{kDocumentos, Value("EMP-T"), Value(""), {"TD-T-FV", "TD-T-PD", "TD-T-PP"}},
           Caso{kDocumentos, Value("EMP-T"), nulo, {"TD-T-FV", "TD-T-PD", "TD-T-PP"}},
           Caso{kDocumentos, Value("EMP-T"), Value("GR-T-TES"), {"TD-T-PP"}},
           Caso{kDocumentos, Value("EMP-T"), Value("x' OR '1'='1"), {}},  // a bound argument, never SQL
           Caso{kActivosInactivos, Value("EMP-T"), Value(""), {"TD-T-DV", "TD-T-FV", "TD-T-FX", "TD-T-PD", "TD-T-PP"}},
           Caso{kActivosInactivos, Value("EMP-T"), Value("GR-T-VEN"), {"TD-T-FV", "TD-T-FX"}},
           Caso{kConCuenta, Value("EMP-T"), Value(""), {"TD-T-PP"}},
           Caso{kConCuenta, Value("EMP-T"), Value("GR-T-VEN"), {"TD-T-PP"}},
           Caso{kBancarias, Value("EMP-T"), Value("x"), {"CB-T-BI", "CB-T-BR"}},
           Caso{kDocumentos, nulo, Value(""), {}},
           Caso{kActivosInactivos, nulo, Value(""), {}},
           Caso{kConCuenta, nulo, Value(""), {}},
           Caso{kBancarias, nulo, Value(""), {}},
       }) {
    // Set for every case before opening, so that no case runs with the company of the one before
    // it.
    gs_empresa = c.empresa;
    Vista v;
    const Value r = abrir(c.clase, c.parametro, clave(c.clase), v);
    const std::string donde = std::string(c.clase) + " " + c.empresa.to_display() + " " + c.parametro.to_display();
    EXPECT_EQ(v.filas, c.claves) << donde;
    // Row 1 is marked without being highlighted; an empty list marks nothing.
    EXPECT_EQ(v.seleccionada, 0) << donde;
    // Row 1's key is recorded at opening, so accepting at once answers it; an empty list answers
    // "".
    EXPECT_EQ(r, Value(c.claves.empty() ? "" : c.claves.front())) << donde;
  }
}

TEST_F(Documentos, OnlyTheTypesLookupWithInactiveOnesSearchesTheState) {
  struct Caso {
    const char* clase;
    const char* texto;
    std::vector<std::string> quedan;
  };
  // "activo" finds nothing in ws_documentos although its rows are active, since the state is not a
  // searched column there. "activo fv" needs both words to match: TD-T-PD and TD-T-PP are active
  // too, but only TD-T-FV stays.
  for (const Caso& c : {
           Caso{kActivosInactivos, "inactivo", {"TD-T-DV", "TD-T-FX"}},
           Caso{kActivosInactivos, "activo fv", {"TD-T-FV"}},
           Caso{kActivosInactivos, "deposito", {"TD-T-DV"}},
           Caso{kDocumentos, "activo", {}},
           Caso{kDocumentos, "factura", {"TD-T-FV"}},
           Caso{kConCuenta, "cheque", {"TD-T-PP"}},
           Caso{kBancarias, "banrural", {"CB-T-BR"}},
           Caso{kBancarias, "bi-mon", {"CB-T-BI"}},
       }) {
    Vista v;
    // The order matters: the text is typed first, so that ver reads the filtered list, and
    // accepting comes last because it closes the window.
    const Value r = abrir(c.clase, Value(""), clave(c.clase), v,
                          {user::type("sle_buscar", c.texto), [&](Window& w) { v = ver(w, clave(c.clase)); },
                           user::trigger("ue_seleccionar")});
    EXPECT_EQ(v.filas, c.quedan) << c.clase << " " << c.texto;
    if (!c.quedan.empty()) {
      EXPECT_EQ(r, Value(c.quedan.front())) << c.clase << " " << c.texto;
    }
  }
}

// In every selection mode a marking changes the result only.
TEST_F(Documentos, MarkingRecordsTheKeyAndNeitherHighlightsNorMovesTheCurrentRow) {
  for (const char* clase : {kDocumentos, kActivosInactivos, kConCuenta, kBancarias}) {
    for (int modo : {1, 2, 3}) {
      Vista antes, despues;
      // -1 cannot be a row count, so the last check fails if the action did not run.
      int64_t filas_al_aceptar = -1;
      const Value r = abrir(clase, Value(""), clave(clase), antes,
                            {[&](Window& w) {
                               auto& l = lookup(w);
                               l.ii_modo_seleccion = modo;
                               // With the three rows of ws_documentos this marks row 4. Its null
                               // key replaces the key recorded at opening, which makes the effect
                               // of the marking visible in the result.
                               l.wf_marcar_fila(l.dw_1->InsertRow(0));  // a last row, without a key
                               despues = ver(w, clave(clase));
                               // None of these values names a row, so the null key recorded just
                               // before must survive them.
                               for (Value fila : {Value(int64_t{0}), Value(int64_t{-1}), Value::null(ValueType::Long)})
                                 l.TriggerEvent("wf_cambiar_Retorno", {fila});
                               filas_al_aceptar = l.dw_1->RowCount();  // accepting closes the lookup
                               l.TriggerEvent("ue_seleccionar");
                             }});
      const std::string donde = std::string(clase) + " mode " + std::to_string(modo);
      EXPECT_EQ(despues.seleccionada, 0) << donde;
      EXPECT_EQ(despues.actual, antes.actual) << donde;
      EXPECT_TRUE(despues.retorno.is_null()) << donde;
      // The null key comes back as null, not as the "" that stands for no choice.
      EXPECT_TRUE(r.is_null()) << donde << ": " << r.to_display();
      // Marking no row leaves the list as it is.
      EXPECT_EQ(filas_al_aceptar, static_cast<int64_t>(antes.filas.size()) + 1) << donde;
    }
  }
}

TEST_F(Documentos, AClickOnARowAndAcceptAnswerThatRowsKey) {
  Vista v;
  // Row 3 of the unfiltered list is TD-T-PP. The click records its key and the separate accept
  // returns it.
  EXPECT_EQ(abrir(kDocumentos, Value(""), "id_documento", v,
                  {user::click("dw_1", 3, "nombre"), user::trigger("ue_seleccionar")}),
            Value("TD-T-PP"));
  // The double click has no accept action after it, so it must both record row 2's key and close
  // the lookup.
  EXPECT_EQ(abrir(kBancarias, Value(""), "id_cuentabancaria", v, {user::double_click("dw_1", 2, "nombre")}),
            Value("CB-T-BR"));
}

}  // namespace
}  // namespace tq5::pickers
