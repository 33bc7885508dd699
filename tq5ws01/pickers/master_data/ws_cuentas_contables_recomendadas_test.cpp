// ws_cuentas_contables_recomendadas: the accounts of earlier documents of a type and NIT,
// the order flag of the message object's text, and what accepting answers.
#include "tq5ws01/pickers/master_data/ws_cuentas_contables_recomendadas.h"

#include "tq5ws01/pickers/master_data/lookup_database_test.h"

namespace tq5::pickers {
namespace {

// EMP-A's purchases of NIT 123 used 5101 twice, 1102 and 2101 once; of NIT 999, 6101;
// one purchase without NIT used 1101. A journal entry of the same NIT and EMP-B's
// purchase of NIT 123 must not count.
const char* const kCuentas = R"sql(
INSERT INTO empresas (id_empresa, nombre) VALUES ('EMP-A', 'Empresa A');
INSERT INTO empresas (id_empresa, nombre) VALUES ('EMP-B', 'Empresa B');
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal, nombre_corto) VALUES ('PA-A', 'EMP-A', 2031, '2031');
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal, nombre_corto) VALUES ('PA-B', 'EMP-B', 2031, '2031');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial) VALUES ('PM-A', 'EMP-A', 'PA-A', 1, 'Enero 2031', '2031-01-01');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial) VALUES ('PM-B', 'EMP-B', 'PA-B', 1, 'Enero 2031', '2031-01-01');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre) VALUES ('TD-FC', 'EMP-A', 'FC', 'Factura de compra');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre) VALUES ('TD-PD', 'EMP-A', 'PD', 'Partida de diario');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre) VALUES ('TD-FC-B', 'EMP-B', 'FC', 'Factura de compra');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, cuenta_con_mascara, nombre, nivel) VALUES ('CC-1101', 'EMP-A', '1101', '1-101', 'Caja', 2);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, cuenta_con_mascara, nombre, nivel) VALUES ('CC-1102', 'EMP-A', '1102', '1-102', 'Bancos', 2);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, cuenta_con_mascara, nombre, nivel) VALUES ('CC-2101', 'EMP-A', '2101', '2-101', 'Proveedores', 2);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, cuenta_con_mascara, nombre, nivel) VALUES ('CC-5101', 'EMP-A', '5101', '5-101', 'Compras', 2);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, cuenta_con_mascara, nombre, nivel) VALUES ('CC-6101', 'EMP-A', '6101', '6-101', 'Energía eléctrica', 2);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, cuenta_con_mascara, nombre, nivel) VALUES ('CC-B-9101', 'EMP-B', '9101', '9-101', 'Otra empresa', 2);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, nit) VALUES ('DOC-1', 'TD-FC', 'PM-A', '123');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, nit) VALUES ('DOC-2', 'TD-FC', 'PM-A', '123');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, nit) VALUES ('DOC-3', 'TD-FC', 'PM-A', '999');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, nit) VALUES ('DOC-4', 'TD-FC', 'PM-A', NULL);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, nit) VALUES ('DOC-5', 'TD-PD', 'PM-A', '123');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, nit) VALUES ('DOC-B', 'TD-FC-B', 'PM-B', '123');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable) VALUES ('L-1-1', 'DOC-1', '5101', 'CC-5101');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable) VALUES ('L-1-2', 'DOC-1', '2101', 'CC-2101');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable) VALUES ('L-2-1', 'DOC-2', '5101', 'CC-5101');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable) VALUES ('L-2-2', 'DOC-2', '1102', 'CC-1102');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable) VALUES ('L-3-1', 'DOC-3', '6101', 'CC-6101');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable) VALUES ('L-4-1', 'DOC-4', '1101', 'CC-1101');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable) VALUES ('L-5-1', 'DOC-5', '6101', 'CC-6101');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable) VALUES ('L-B-1', 'DOC-B', '9101', 'CC-B-9101');
)sql";

constexpr const char* kClase = "ws_cuentas_contables_recomendadas";

// Seeds the accounts and documents above and sets the globals the load reads; abrir then drives
// one complete opening, from the parameter to the answer.
class CuentasRecomendadas : public testing::LookupDatabaseTest {
 protected:
  CuentasRecomendadas() : LookupDatabaseTest(kCuentas) {}
  void SetUp() override {
    LookupDatabaseTest::SetUp();
    // Set after the base SetUp, for EMP-A alone: the rows of EMP-B are there only to show up if
    // the company were ignored.
    gs_empresa = Value("EMP-A");
    // With this mask the code "1101" is shown as "1-101", the form the seeded cuenta_con_mascara
    // holds.
    gs_mascara_cuenta = Value("#-###");
    gi_nivel_cuentas = Value(int64_t{4});
  }
  // What was seen while the window was open; it has to be copied out here because abrir returns
  // after the window has been accepted.
  struct Vista {
    // Starts at -1 because 0 is a real result, meaning that no row is marked; a -1 left over shows
    // that the inspection never ran.
    int64_t marcada = -1;
    std::vector<std::string> orden;
    std::string mascara;
    int64_t halladas = -1;  // rows left by the search
  };
  // Opens the lookup for TD-FC and `nit` with `texto` in the message object, looks at
  // it, types `buscar` when given, then accepts.
  Value abrir(const Value& nit, const Value& texto, Vista& v, std::string buscar = "") {
    // The actions run in this order, so the marked row and the order are read before a search
    // changes the list. They write to v by reference, which holds because the opening finishes
    // before abrir returns.
    std::vector<user::Action> acciones{[&](Window& w) {
      auto& l = dynamic_cast<ws_cuentas_contables_recomendadas&>(w);
      v.marcada = l.dw_1->GetSelectedRow(0);
      v.orden = column_texts(*l.dw_1, "cuenta");
      v.mascara = l.dw_1->Describe("cuenta.editmask.mask");
    }};
    if (!buscar.empty()) {
      acciones.push_back(user::type("sle_buscar", buscar));
      // Counted after the typing and before the accept, while the filter is still in force.
      // Without a search halladas stays -1.
      acciones.push_back([&](Window& w) { v.halladas = dynamic_cast<selection::ws_basica&>(w).dw_1->RowCount(); });
    }
    acciones.push_back(user::trigger("ue_seleccionar"));
    user::when_opens(kClase, acciones);
    str_cuenta_recomendada parametro;
    parametro.id_tipo_documento = Value("TD-FC");
    parametro.nit_documento = nit;
    // The flag and the structure use different fields of the message object: the text is set by
    // hand here, and OpenWithParm carries the structure.
    Message().StringParm = texto;
    OpenWithParm(kClase, parametro);
    // The same field that took the order flag in now holds the answer.
    return Message().StringParm;
  }
};

// The answer is "5101" in both orders, since that account is the most used and also has the
// highest code of the three. Only the comparison of the whole list tells the two orders apart.
TEST_F(CuentasRecomendadas, TheAccountsOfTheTypeAndNitMostUsedFirstOrByCodeDescending) {
  // 5101 was used twice and comes first; 1102 and 2101 were used once each and follow by code.
  // 6101 would appear here if the journal entry counted, and 9101 if the other company did.
  const std::vector<std::string> usadas{"5101", "1102", "2101"};
  const std::vector<std::string> descendente{"5101", "2101", "1102"};
  struct Caso {
    Value texto;
    bool desc;
  };
  // Only the first character decides: "d9" orders by code descending in spite of the lower case
  // and the trailing digit, while "xD" has its D in second place and keeps the order by use. Null
  // counts as no flag.
  for (const Caso& c : {Caso{Value(""), false}, Caso{Value("D"), true}, Caso{Value("d9"), true},
                        Caso{Value("xD"), false}, Caso{Value::null(ValueType::String), false}}) {
    Vista v;
    EXPECT_EQ(abrir(Value("123"), c.texto, v), Value("5101")) << c.texto.to_display();
    EXPECT_EQ(v.orden, c.desc ? descendente : usadas) << c.texto.to_display();
    EXPECT_EQ(v.marcada, 1);
    EXPECT_EQ(v.mascara, "#-###");
  }
  // The mask reaches the edit mask exactly, whatever characters it holds.
  gs_mascara_cuenta = Value("#'#~\"#\t###");
  // The new mask holds a single quote, a tilde, a double quote and a tab, characters with a
  // meaning of their own inside a DataWindow expression. Reading it back unchanged shows that none
  // was lost or interpreted, and the order shows that the load still worked.
  Vista v;
  abrir(Value("123"), Value(""), v);
  EXPECT_EQ(v.mascara, "#'#~\"#\t###");
  EXPECT_EQ(v.orden, usadas);
}

// Keeps the type and the company fixed and varies the NIT alone, including the values for which
// there is no document to recommend from.
TEST_F(CuentasRecomendadas, TheNitSelectsTheDocumentsAndAnEmptyListAnswersNothing) {
  struct Caso {
    Value nit;
    std::vector<std::string> orden;
  };
  // "" and null both select DOC-4, the purchase stored with a null NIT, and so list 1101. "999"
  // finds DOC-3 with 6101, and "555" matches no document, which gives an empty list.
  for (const Caso& c : {Caso{Value("999"), {"6101"}}, Caso{Value(""), {"1101"}},
                        Caso{Value::null(ValueType::String), {"1101"}}, Caso{Value("555"), {}}}) {
    Vista v;
    // With rows, accepting at once answers the first of them; with none, is_retorno has nothing to
    // take and the answer is "".
    EXPECT_EQ(abrir(c.nit, Value(""), v), Value(c.orden.empty() ? "" : c.orden[0].c_str())) << c.nit.to_display();
    EXPECT_EQ(v.orden, c.orden) << c.nit.to_display();
    EXPECT_EQ(v.marcada, c.orden.empty() ? 0 : 1);
  }
}

// Accepts after a search, so the answer must come from the filtered list: unfiltered, row 1 is
// 5101, and the cases expecting 1102 and 2101 would fail.
TEST_F(CuentasRecomendadas, SearchesNameCodeAndMaskedCodeAndAnswersThePlainCode) {
  struct Caso {
    const char* buscar;
    const char* cuenta;
  };
  // Each text can match one searched column only: "banc" the name Bancos, "2101" the plain code,
  // since its masked form is "2-101", and "5-1" the masked "5-101", since the plain code has no
  // dash. The last still answers "5101".
  for (const Caso& c : {Caso{"banc", "1102"}, Caso{"2101", "2101"}, Caso{"5-1", "5101"}}) {
    Vista v;
    EXPECT_EQ(abrir(Value("123"), Value(""), v, c.buscar), Value(c.cuenta)) << c.buscar;
    EXPECT_EQ(v.halladas, 1) << c.buscar;
  }
}

// The failed load must not keep the window from opening: the actions still run, the accept still
// closes it, and the error is recorded instead of reaching the caller.
TEST_F(CuentasRecomendadas, OpenedWithoutTheStructureTheLoadFailsAndTheListStaysEmpty) {
  // The initial -1 lets the check for 0 below prove that the window opened and was inspected, and
  // not merely that nothing was listed.
  int64_t filas = -1;
  user::when_opens(kClase, {[&](Window& w) { filas = dynamic_cast<selection::ws_basica&>(w).dw_1->RowCount(); },
                            user::trigger("ue_seleccionar")});
  // The message object is shared between openings, so a structure left in it would be picked up by
  // open; the object parameter is cleared explicitly.
  Message().PowerObjectParm = ObjectParm::null();
  EXPECT_EQ(llamador->abrir(kClase, Value("")), Value(""));
  EXPECT_EQ(filas, 0);
  // Asserted first because the next check indexes element 0; exactly one error also shows that the
  // load was not tried again.
  ASSERT_EQ(runtime_errors().size(), 1u);
  // Looks only for the member's name, so the rest of the message can be reworded without touching
  // this test.
  EXPECT_NE(runtime_errors()[0].message.find("istr_cuenta_recomendada"), std::string::npos);
  reset_all();
}

}  // namespace
}  // namespace tq5::pickers
