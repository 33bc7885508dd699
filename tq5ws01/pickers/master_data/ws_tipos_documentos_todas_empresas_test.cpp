// The two document-type lookups: the types of the user's companies with their
// composite key, and the company's types whose double-click only marks.
#include "tq5ws01/pickers/master_data/ws_tipos_documentos_todas_empresas.h"

#include "common/services.h"
#include "tq5ws01/pickers/master_data/lookup_database_test.h"
#include "tq5ws01/pickers/master_data/ws_tiposdedocumento_empresa.h"

namespace tq5::pickers {
namespace {

// ana is linked to EMP-A, EMP-B and the inactive EMP-I; luis only to EMP-C.
const char* const kTipos = R"sql(
INSERT INTO empresas (id_empresa, nombre, estado) VALUES ('EMP-A', 'Agrícola', 'A');
INSERT INTO empresas (id_empresa, nombre, estado) VALUES ('EMP-B', 'Bodegas', 'A');
INSERT INTO empresas (id_empresa, nombre, estado) VALUES ('EMP-C', 'Comercial', 'A');
INSERT INTO empresas (id_empresa, nombre, estado) VALUES ('EMP-I', 'Inactiva', 'I');
INSERT INTO usuarios (id_usuario, nombre) VALUES ('ana', 'Ana');
INSERT INTO usuarios (id_usuario, nombre) VALUES ('luis', 'Luis');
INSERT INTO usuarios_empresas (idf_usuario, idf_empresa, nivel_de_acceso) VALUES ('ana', 'EMP-A', '9');
INSERT INTO usuarios_empresas (idf_usuario, idf_empresa, nivel_de_acceso) VALUES ('ana', 'EMP-B', '1');
INSERT INTO usuarios_empresas (idf_usuario, idf_empresa, nivel_de_acceso) VALUES ('ana', 'EMP-I', '1');
INSERT INTO usuarios_empresas (idf_usuario, idf_empresa, nivel_de_acceso) VALUES ('luis', 'EMP-C', '1');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, nombre_corto, forma_que_afecta_iva) VALUES ('TD-A-FC', 'EMP-A', 'FC', 'Factura de compra', 'FC', '6');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, nombre_corto, forma_que_afecta_iva) VALUES ('TD-A-FV', 'EMP-A', 'FV', 'Factura de venta', 'FC', '1');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, nombre_corto, forma_que_afecta_iva) VALUES ('TD-A-PD', 'EMP-A', 'PD', 'Partida de diario', '', '0');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, nombre_corto, forma_que_afecta_iva) VALUES ('TD-B-FC', 'EMP-B', 'FC', 'Factura de compra', 'FC', '6');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, nombre_corto, forma_que_afecta_iva) VALUES ('TD-C-FC', 'EMP-C', 'FC', 'Factura de compra', 'FC', '6');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, nombre_corto, forma_que_afecta_iva) VALUES ('TD-I-FC', 'EMP-I', 'FC', 'Factura de compra', 'FC', '6');
)sql";

constexpr const char* kTodas = "ws_tipos_documentos_todas_empresas";
constexpr const char* kEmpresa = "ws_tiposdedocumento_empresa";
const char* const kSeparador = "$$$$$$$$$$";

// Runs both lookups on the same rows, with EMP-A as the current company and ana as the user. The
// first lookup depends on the user, the second on the company.
class TiposDeDocumento : public testing::LookupDatabaseTest {
 protected:
  TiposDeDocumento() : LookupDatabaseTest(kTipos) {}
  void SetUp() override {
    LookupDatabaseTest::SetUp();
    gs_empresa = Value("EMP-A");
    gs_usuario = Value("ana");
  }
  static DataWindow& lista(Window& w) { return *dynamic_cast<selection::ws_basica&>(w).dw_1; }
  // A reference to the live field, so each call in a test sees the key as it stands at that
  // moment.
  static const Value& clave(Window& w) { return dynamic_cast<selection::ws_basica&>(w).is_retorno; }
  // The keys the lookup lists (the rows' key texts through wf_cambiar_Retorno), after
  // typing `buscar` when given, then accepts the row marked.
  Value abrir(const char* clase, const Value& parametro, std::vector<std::string>& claves, std::string buscar = "") {
    std::vector<user::Action> acciones;
    if (!buscar.empty()) acciones.push_back(user::type("sle_buscar", buscar));
    acciones.push_back([&](Window& w) {
      auto& l = dynamic_cast<selection::ws_basica&>(w);
      // The loop below overwrites is_retorno for every row; unless the marked key is put back
      // afterwards, accepting would answer the last row's key.
      const Value marcada = l.is_retorno;
      // Tests pass the same vector to several calls, so keys from an earlier opening have to go
      // first.
      claves.clear();
      for (int64_t r = 1; r <= l.dw_1->RowCount(); ++r) {
        // Using the window's own method captures the key exactly as a caller would receive it,
        // composite or plain. It only stores the key, so the list's rows and current row stay as
        // they were.
        l.wf_cambiar_Retorno(r);
        claves.push_back(l.is_retorno.is_null() ? "<null>" : l.is_retorno.as_string());
      }
      l.is_retorno = marcada;
    });
    acciones.push_back(user::trigger("ue_seleccionar"));
    user::when_opens(clase, acciones);
    return llamador->abrir(clase, parametro);
  }
};

TEST_F(TiposDeDocumento, AllCompaniesMeansTheActiveCompaniesOfTheUser) {
  const std::string a = std::string("EMP-A") + kSeparador;
  // TD-I-FC is left out although ana is linked to EMP-I, because that company's estado is I. Her
  // access levels 9 and 1 both let a company through.
  const std::vector<std::string> de_ana{a + "TD-A-FC", a + "TD-A-FV", a + "TD-A-PD",
                                        std::string("EMP-B") + kSeparador + "TD-B-FC"};
  // EMP-C exists but is not linked to ana, so passing it checks that the parameter cannot widen
  // the list.
  for (const Value& parametro : {Value(""), Value("EMP-C"), Value::null(ValueType::String)}) {
    std::vector<std::string> claves;
    const Value resultado = abrir(kTodas, parametro, claves);
    EXPECT_EQ(claves, de_ana) << parametro.to_display();
    EXPECT_EQ(resultado, Value(de_ana[0])) << parametro.to_display();
    EXPECT_EQ(resultado.as_string().size(), std::string("EMP-A").size() + std::string("TD-A-FC").size() + 10);
  }
  // The company id is searched; the caller splits at the first separator.
  std::vector<std::string> claves;
  const std::string b = abrir(kTodas, Value(""), claves, "emp-b").as_string();
  EXPECT_EQ(claves.size(), 1u);
  // For EMP-B the separator is found at position 5, so the company is the first 5 characters and
  // the type starts at 5 + 10 = 15.
  EXPECT_EQ(b.substr(0, b.find(kSeparador)), "EMP-B");
  EXPECT_EQ(b.substr(b.find(kSeparador) + 10), "TD-B-FC");

  // Read anew at each opening: the same fixture now lists the one company of luis.
  gs_usuario = Value("luis");
  EXPECT_EQ(abrir(kTodas, Value(""), claves), Value(std::string("EMP-C") + kSeparador + "TD-C-FC"));
  EXPECT_EQ(claves.size(), 1u);
  // A user without links and a null user both get an empty list and an empty answer, never the
  // types of all companies.
  for (const Value& nadie : {Value("pedro"), Value::null(ValueType::String)}) {
    gs_usuario = nadie;
    EXPECT_EQ(abrir(kTodas, Value(""), claves), Value(""));
    EXPECT_TRUE(claves.empty());
  }
}

TEST_F(TiposDeDocumento, TheCompanysTypesForTheParameter) {
  struct Caso {
    Value parametro;
    std::vector<std::string> claves;
  };
  // An empty or null parameter lists all three types of EMP-A, while 6 keeps the one whose
  // forma_que_afecta_iva is 6. TD-B-FC has a 6 as well but belongs to EMP-B. No row has 9, so
  // nothing is marked and the answer is empty.
  for (const Caso& c : {Caso{Value(""), {"TD-A-FC", "TD-A-FV", "TD-A-PD"}},
                        Caso{Value::null(ValueType::String), {"TD-A-FC", "TD-A-FV", "TD-A-PD"}},
                        Caso{Value("6"), {"TD-A-FC"}}, Caso{Value("9"), {}}}) {
    std::vector<std::string> claves;
    const Value resultado = abrir(kEmpresa, c.parametro, claves);
    EXPECT_EQ(claves, c.claves) << c.parametro.to_display();
    EXPECT_EQ(resultado, Value(c.claves.empty() ? "" : c.claves[0].c_str()));
  }
}

TEST_F(TiposDeDocumento, TheDoubleClickMarksTheCurrentRowAndStaysOpen) {
  user::when_opens(kEmpresa, {[](Window& w) {
                     DataWindow& l = lista(w);
                     EXPECT_EQ(l.GetSelectedRow(0), 0);  // marking highlights nothing
                     // Row 3 is TD-A-PD. The handler reads the current row, so this result also
                     // shows that the double-click made row 3 current first.
                     user::double_click(l, 3, "nombre");
                     EXPECT_EQ(clave(w), Value("TD-A-PD"));
                     EXPECT_FALSE(w.is_closed());
                     // Outside the rows, the current row is marked: here row 2, where the
                     // row focus went without a marking.
                     l.SetRow(2);
                     // Row 0 with no column is a double-click outside the rows. The key was still
                     // that of row 3, so its change to TD-A-FV proves that row 2 was marked by
                     // this double-click.
                     user::double_click(l, 0, "");
                     EXPECT_EQ(clave(w), Value("TD-A-FV"));
                     EXPECT_FALSE(w.is_closed());
                     script::HeldKeys ctrl({Key::Control});  // Ctrl alone: a plain double-click
                     user::double_click(l, 1, "nombre");
                     EXPECT_EQ(clave(w), Value("TD-A-FC"));
                     EXPECT_FALSE(w.is_closed());
                   },
                              user::trigger("ue_seleccionar")});
  // Accepting answers the key of the last double-click, TD-A-FC, and not those recorded before it.
  EXPECT_EQ(llamador->abrir(kEmpresa, Value("")), Value("TD-A-FC"));
  // Without Shift the aids must stay silent, even with Ctrl held.
  EXPECT_TRUE(script::message_boxes().empty());
}

TEST_F(TiposDeDocumento, ShiftAidsShowTheDefinitionAndCopyTheSqlOnYes) {
  // A known content to start from, so that declining can be shown to leave the clipboard
  // untouched.
  Clipboard("antes");
  // Answer 2 declines and 1 agrees. Declining comes first because agreeing replaces the text that
  // the declined pass checks for.
  for (int respuesta : {2, 1}) {
    script::answer_message_box_when_title("Sentencia SQL", respuesta, 1);
    user::when_opens(kEmpresa, {[](Window& w) {
      script::HeldKeys shift_ctrl({Key::Shift, Key::Control});
      user::double_click(lista(w), 1, "nombre");
    }});
    llamador->abrir(kEmpresa, Value(""));
    const std::string copiado = script::clipboard();
    // After declining, the earlier text must still be there. After agreeing, rfind from position 0
    // tests for a prefix: the copy has to begin with the query's opening words.
    if (respuesta == 2) EXPECT_EQ(copiado, "antes");
    else EXPECT_EQ(copiado.rfind("WITH p AS", 0), 0u) << copiado;
    EXPECT_EQ(copiado.find("password"), std::string::npos);
  }
  // With Shift alone the definition's name is copied without a question, and the window stays open
  // until ue_cerrar.
  user::when_opens(kEmpresa, {[](Window& w) {
                     script::HeldKeys shift({Key::Shift});
                     user::double_click(lista(w), 1, "nombre");
                     EXPECT_FALSE(w.is_closed());
                   },
                              user::trigger("ue_cerrar")});
  llamador->abrir(kEmpresa, Value(""));
  EXPECT_EQ(script::clipboard(), "d_tiposdedocumento_empresa");
  const auto boxes = script::take_message_boxes();
  // One question from each pass of the loop plus the box with the definition's name, which is
  // therefore at index 2.
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[2].title, "Reporte ");
  EXPECT_EQ(boxes[2].text, "[d_tiposdedocumento_empresa]");
}

}  // namespace
}  // namespace tq5::pickers
