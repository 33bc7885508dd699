// The three template lookups: the six preset kinds, the company's NIT templates and
// the template documents of a document type.
#include "tq5ws01/pickers/master_data/ws_plantillas_tipos_documentos.h"

#include "tq5ws01/pickers/master_data/lookup_database_test.h"
#include "tq5ws01/pickers/master_data/ws_plantillas_empresa.h"
#include "tq5ws01/pickers/master_data/ws_plantillas_tipo_documento.h"

namespace tq5::pickers {
namespace {

// EMP-A: NIT templates of 123 (a registered supplier) and 456; the purchase type has
// two template documents, one of a NIT that is not registered, the sales type one.
// EMP-B has a NIT template of its own.
const char* const kPlantillas = R"sql(
INSERT INTO empresas (id_empresa, nombre) VALUES ('EMP-A', 'Empresa A');
INSERT INTO empresas (id_empresa, nombre) VALUES ('EMP-B', 'Empresa B');
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal, nombre_corto) VALUES ('PA-A', 'EMP-A', 2031, '2031');
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal, nombre_corto) VALUES ('PA-B', 'EMP-B', 2031, '2031');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial) VALUES ('PM-A', 'EMP-A', 'PA-A', 1, 'Enero 2031', '2031-01-01');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial) VALUES ('PM-B', 'EMP-B', 'PA-B', 1, 'Enero 2031', '2031-01-01');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre) VALUES ('TD-FC', 'EMP-A', 'FC', 'Factura de compra');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre) VALUES ('TD-FV', 'EMP-A', 'FV', 'Factura de venta');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre) VALUES ('TD-B', 'EMP-B', 'FC', 'Factura de compra');
INSERT INTO clientes_y_proveedores (idf_empresa, nit, razon_social) VALUES ('EMP-A', '123', 'Ferretería Núñez, S.A.');
INSERT INTO clientes_y_proveedores (idf_empresa, nit, razon_social) VALUES ('EMP-A', '456', 'Abarrotería La Esquina');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, nit, nombre) VALUES ('DOC-N1', 'TD-FC', 'PM-A', '2031-01-05', '123', 'Ferretería');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, nit, nombre) VALUES ('DOC-N2', 'TD-FV', 'PM-A', '2031-01-06', '456', 'Abarrotería');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, nit, nombre) VALUES ('DOC-T1', 'TD-FC', 'PM-A', '2031-01-07', '123', 'Ferretería');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, nit, nombre) VALUES ('DOC-T2', 'TD-FC', 'PM-A', '2031-01-08', '777', 'Proveedor sin registro');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, nit, nombre) VALUES ('DOC-T3', 'TD-FV', 'PM-A', '2031-01-09', '456', 'Abarrotería');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, nit, nombre) VALUES ('DOC-B', 'TD-B', 'PM-B', '2031-01-05', '999', 'Otra');
INSERT INTO plantillas (id_plantilla, idf_empresa, tipo, nit, idf_documento_contable) VALUES ('PL-1', 'EMP-A', 'NIT', '123', 'DOC-N1');
INSERT INTO plantillas (id_plantilla, idf_empresa, tipo, nit, idf_documento_contable) VALUES ('PL-2', 'EMP-A', 'NIT', '456', 'DOC-N2');
INSERT INTO plantillas (id_plantilla, idf_empresa, tipo, idf_documento, idf_documento_contable) VALUES ('PL-3', 'EMP-A', 'TIPO', 'TD-FC', 'DOC-T1');
INSERT INTO plantillas (id_plantilla, idf_empresa, tipo, idf_documento, idf_documento_contable) VALUES ('PL-4', 'EMP-A', 'TIPO', 'TD-FC', 'DOC-T2');
INSERT INTO plantillas (id_plantilla, idf_empresa, tipo, idf_documento, idf_documento_contable) VALUES ('PL-5', 'EMP-A', 'TIPO', 'TD-FV', 'DOC-T3');
INSERT INTO plantillas (id_plantilla, idf_empresa, tipo, nit, idf_documento_contable) VALUES ('PL-6', 'EMP-B', 'NIT', '999', 'DOC-B');
)sql";

// Runs the three lookups through the one helper abrir; the tests differ only in the window class,
// the parameter, the two columns read and the texts typed.
class Plantillas : public testing::LookupDatabaseTest {
 protected:
  Plantillas() : LookupDatabaseTest(kPlantillas) {}
  void SetUp() override {
    LookupDatabaseTest::SetUp();
    // The NIT template test depends on this company: 999, the template of EMP-B, has to stay out
    // of the list even when EMP-B is the parameter.
    gs_empresa = Value("EMP-A");
  }
  // Filled by the scripted actions while the window is open, since its list can no longer be read
  // once abrir has returned.
  struct Vista {
    std::vector<std::string> claves;  // the key column of the rows, at opening
    std::vector<std::string> otra;    // a second column
    std::vector<int64_t> halladas;    // rows left by each search
  };
  // Opens `clase`, reads `clave` and `otra`, types each search in turn (from an empty
  // box), presses Up in the box, then accepts.
  Value abrir(const char* clase, const Value& parametro, const char* clave, const char* otra, Vista& v,
              std::vector<std::string> busquedas = {}) {
    // Runs before the searches, so claves and otra describe the whole list. The action keeps a
    // reference to v, which belongs to the test and therefore outlives the window.
    std::vector<user::Action> acciones{[&v, clave, otra](Window& w) {
      auto& l = *dynamic_cast<selection::ws_basica&>(w).dw_1;
      v.claves = column_texts(l, clave);
      v.otra = column_texts(l, otra);
    }};
    for (const std::string& b : busquedas) {
      // Without this, the next text would be typed into a box that still holds the previous one,
      // for example credito after venta.
      acciones.push_back([](Window& w) { dynamic_cast<selection::ws_basica&>(w).sle_buscar->Text(""); });
      acciones.push_back(user::type("sle_buscar", b));
      // Counted right after its own search, so the entries of halladas stand in the order of
      // busquedas.
      acciones.push_back([&v](Window& w) { v.halladas.push_back(dynamic_cast<selection::ws_basica&>(w).dw_1->RowCount()); });
    }
    // In these tests Up is pressed on row 1 or on an emptied list, so it has nowhere to go; the
    // answer then shows that such a move leaves the recorded key alone.
    acciones.push_back(user::press("sle_buscar", vk::UpArrow));
    acciones.push_back(user::trigger("ue_seleccionar"));
    // The script has to be registered before the call below, because the window opens and is
    // answered inside that call.
    user::when_opens(clase, acciones);
    return llamador->abrir(clase, parametro);
  }
};

TEST_F(Plantillas, ThePresetKindsAreSixFixedRowsStartingWithBlanco) {
  const std::vector<std::string> tipos{"BLANCO", "FVCON", "FVCRE", "FCCON", "FCCRED", "FESP"};
  const std::vector<std::string> nombres{"Documento en blanco",       "Factura de ventas contado",
                                         "Factura de ventas crédito", "Factura de compra contado",
                                         "Factura de compra crédito", "Factura especial"};
  // FESP is itself one of the preset codes. Getting BLANCO and all six rows for it too shows that
  // the parameter neither filters the list nor chooses the starting row.
  for (const Value& parametro : {Value(""), Value("FESP"), Value::null(ValueType::String)}) {
    Vista v;
    EXPECT_EQ(abrir("ws_plantillas_tipos_documentos", parametro, "tipo", "nombre", v), Value("BLANCO"));
    EXPECT_EQ(v.claves, tipos);
    EXPECT_EQ(v.otra, nombres);
  }
  // Only the name is searched, without regard to accents. Typed one key at a time,
  // "FVCON" marks FVCON (the first row holding "F") before it leaves no row; Up then
  // keeps that key.
  Vista v;
  EXPECT_EQ(abrir("ws_plantillas_tipos_documentos", Value(""), "tipo", "nombre", v, {"venta", "credito", "FVCON"}),
            Value("FVCON"));
  // The text venta leaves the two sales kinds, credito leaves ventas crédito and compra crédito
  // although it is typed without the accent, and FVCON leaves nothing because it occurs only in
  // tipo.
  EXPECT_EQ(v.halladas, (std::vector<int64_t>{2, 2, 0}));
}

TEST_F(Plantillas, TheCompanysNitTemplatesWhateverTheParameter) {
  for (const Value& parametro : {Value(""), Value("EMP-B")}) {
    Vista v;
    EXPECT_EQ(abrir("ws_plantillas_empresa", parametro, "nit", "razon_social", v), Value("456"));
    // NIT 123 is inserted first and is also the lower number, yet 456 is expected first: the order
    // fits the legal names, Abarrotería before Ferretería. This is also why the untouched list
    // answers 456.
    EXPECT_EQ(v.claves, (std::vector<std::string>{"456", "123"}));
    EXPECT_EQ(v.otra, (std::vector<std::string>{"Abarrotería La Esquina", "Ferretería Núñez, S.A."}));
  }
  Vista v;  // NIT and legal name are searched, the template's document is not
  // No NIT or legal name of EMP-A holds a D, so the first key of DOC-N2 already empties the list.
  // The answer is then the key recorded by the search before it, 123.
  EXPECT_EQ(abrir("ws_plantillas_empresa", Value(""), "nit", "razon_social", v, {"ferreteria", "12", "DOC-N2"}),
            Value("123"));
  // The text ferreteria matches the accented legal name, 12 matches only within NIT 123, and
  // DOC-N2 matches neither searched column.
  EXPECT_EQ(v.halladas, (std::vector<int64_t>{1, 1, 0}));
}

TEST_F(Plantillas, TheTemplateDocumentsOfTheTypeInTheParameter) {
  struct Caso {
    Value parametro;
    std::vector<std::string> documentos;
  };
  // DOC-N1 is also a TD-FC document but belongs to the NIT template PL-1, so its absence shows
  // that only templates of tipo TIPO are listed. An empty or null type selects no rows; it does
  // not mean all types.
  for (const Caso& c : {Caso{Value("TD-FC"), {"DOC-T1", "DOC-T2"}}, Caso{Value("TD-FV"), {"DOC-T3"}},
                        Caso{Value(""), {}}, Caso{Value::null(ValueType::String), {}}}) {
    Vista v;
    // With no rows nothing gets marked, and accepting answers an empty text, not null. Otherwise
    // the first document is the one marked at opening.
    EXPECT_EQ(abrir("ws_plantillas_tipo_documento", c.parametro, "id_documento_contable", "razon_social", v),
              Value(c.documentos.empty() ? "" : c.documentos[0].c_str()))
        << c.parametro.to_display();
    EXPECT_EQ(v.claves, c.documentos) << c.parametro.to_display();
  }
  Vista v;
  // The D of DOC-T1 still matches Proveedor, which marks DOC-T2 once more; the second key leaves
  // no row, and DOC-T2 stays as the answer.
  EXPECT_EQ(abrir("ws_plantillas_tipo_documento", Value("TD-FC"), "id_documento_contable", "razon_social", v,
                  {"sin registro", "DOC-T1"}),
            Value("DOC-T2"));
  // NIT 123 is registered, so its legal name is shown in place of the name on the document,
  // Ferretería. NIT 777 is not registered, so the name on the document itself appears, and the row
  // is not dropped from the list.
  EXPECT_EQ(v.otra, (std::vector<std::string>{"Ferretería Núñez, S.A.", "Proveedor sin registro"}));
  // The text sin registro finds one row through the name that stands in for the legal name, so
  // that fallback is searched as well; the document id finds none.
  EXPECT_EQ(v.halladas, (std::vector<int64_t>{1, 0}));
}

}  // namespace
}  // namespace tq5::pickers
