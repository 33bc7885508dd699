// The smart search over a real embedded database: the server pattern and what the
// search definitions find with it, the scopes, the result rows, the running search
// (stop, closing guard, blinking), the remembered size, failures, the local filter,
// opening what a row stands for, and the export.
#include "tq5ws01/smart_search/ws_busqueda_inteligente.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/builtins.h"
#include "common/datawindow.h"
#include "common/host/windows.h"
#include "common/registry.h"
#include "common/services.h"
#include "tq5ws01/pickers/master_data/lookup_database_test.h"

namespace tq5::smart_search {
namespace {

// Company A of ana (mask #-#-##-###), B of ana, C of somebody else, I inactive but
// linked to ana. The word "ceiba" is in 2 clients, 3 documents and 1 journal line of A,
// in a document and a line of B, and in a document each of C and I.
const char* const kFilas = R"sql(
INSERT INTO empresas (id_empresa, nombre, estado) VALUES ('EMP-A', 'Agrícola A', 'A');
INSERT INTO empresas (id_empresa, nombre, estado) VALUES ('EMP-B', 'Bodegas B', 'A');
INSERT INTO empresas (id_empresa, nombre, estado) VALUES ('EMP-C', 'Comercial C', 'A');
INSERT INTO empresas (id_empresa, nombre, estado) VALUES ('EMP-I', 'Inactiva I', 'I');
INSERT INTO usuarios (id_usuario, nombre) VALUES ('ana', 'Ana');
INSERT INTO usuarios (id_usuario, nombre) VALUES ('luis', 'Luis');
INSERT INTO usuarios_empresas (idf_usuario, idf_empresa, nivel_de_acceso) VALUES ('ana', 'EMP-A', '9');
INSERT INTO usuarios_empresas (idf_usuario, idf_empresa, nivel_de_acceso) VALUES ('ana', 'EMP-B', '1');
INSERT INTO usuarios_empresas (idf_usuario, idf_empresa, nivel_de_acceso) VALUES ('ana', 'EMP-I', '1');
INSERT INTO usuarios_empresas (idf_usuario, idf_empresa, nivel_de_acceso) VALUES ('luis', 'EMP-C', '1');
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal) VALUES ('PA-A-31', 'EMP-A', 2031);
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal) VALUES ('PA-A-30', 'EMP-A', 2030);
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal) VALUES ('PA-B-31', 'EMP-B', 2031);
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal) VALUES ('PA-C-31', 'EMP-C', 2031);
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal) VALUES ('PA-I-31', 'EMP-I', 2031);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto) VALUES ('PM-A-01', 'EMP-A', 'PA-A-31', 1, 'Enero 2031', '2031-01-01', 'S');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto) VALUES ('PM-A-12', 'EMP-A', 'PA-A-30', 12, 'Diciembre 2030', '2030-12-01', 'N');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto) VALUES ('PM-B-01', 'EMP-B', 'PA-B-31', 1, 'Enero 2031', '2031-01-01', 'S');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto) VALUES ('PM-C-01', 'EMP-C', 'PA-C-31', 1, 'Enero 2031', '2031-01-01', 'S');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto) VALUES ('PM-I-01', 'EMP-I', 'PA-I-31', 1, 'Enero 2031', '2031-01-01', 'S');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre) VALUES ('TD-A-FV', 'EMP-A', 'FV', 'Factura');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre) VALUES ('TD-B-FV', 'EMP-B', 'FV', 'Factura');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre) VALUES ('TD-C-FV', 'EMP-C', 'FV', 'Factura');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre) VALUES ('TD-I-FV', 'EMP-I', 'FV', 'Factura');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre) VALUES ('CC-A-0101001', 'EMP-A', '0101001', 'Caja');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre) VALUES ('CC-A-4101001', 'EMP-A', '4101001', 'Ventas');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre) VALUES ('CC-B-1101001', 'EMP-B', '1101001', 'Caja');

INSERT INTO clientes_y_proveedores (idf_empresa, nit, razon_social) VALUES ('EMP-A', '1111', 'Ana López');
INSERT INTO clientes_y_proveedores (idf_empresa, nit, razon_social) VALUES ('EMP-A', '2222', 'ÁNA');
INSERT INTO clientes_y_proveedores (idf_empresa, nit, razon_social) VALUES ('EMP-A', '3333', 'Mariana');
INSERT INTO clientes_y_proveedores (idf_empresa, nit, razon_social) VALUES ('EMP-A', '4444', 'Anna');
INSERT INTO clientes_y_proveedores (idf_empresa, nit, razon_social) VALUES ('EMP-A', '5555', 'A}B');
INSERT INTO clientes_y_proveedores (idf_empresa, nit, razon_social) VALUES ('EMP-A', '6666', 'Comercial La Ceiba');
INSERT INTO clientes_y_proveedores (idf_empresa, nit, razon_social) VALUES ('EMP-A', '7777', 'Ceiba Norte');
INSERT INTO clientes_y_proveedores (idf_empresa, nit, razon_social, nombre_comercial) VALUES ('EMP-A', '8888', 'O''Brien y Asociados', 'Irlandesa');
INSERT INTO clientes_y_proveedores (idf_empresa, nit, razon_social) VALUES ('EMP-A', '9999', 'Guion -- doble');
INSERT INTO clientes_y_proveedores (idf_empresa, nit, razon_social) VALUES ('EMP-B', '1111', 'Ana de Bodegas');

INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, descripcion, valor, usuario) VALUES ('DOC-A-1', 'TD-A-FV', 'PM-A-01', '2031-01-05', NULL, '101', '6666', 'Comercial La Ceiba', 'Venta', 1234567.5, 'ana');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, descripcion, valor, usuario) VALUES ('DOC-A-2', 'TD-A-FV', 'PM-A-01', '2031-01-06', 'A', '15', '6666', 'Comercial La Ceiba', 'Venta a crédito', 0.5, 'ana');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, descripcion, valor, usuario) VALUES ('DOC-A-3', 'TD-A-FV', 'PM-A-12', '2030-12-20', '  ', '7', NULL, NULL, 'Pago a Ceiba Norte', -20, 'luis');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, descripcion, valor, usuario) VALUES ('DOC-A-4', 'TD-A-FV', 'PM-A-01', '2031-01-20', ' B ', '8', NULL, NULL, 'Otra cosa', NULL, 'ana');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, descripcion, valor, usuario) VALUES ('DOC-A-5', 'TD-A-FV', 'PM-A-01', '2031-01-21', '', '9', NULL, NULL, 'Otra más', 3, 'ana');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, descripcion, valor, usuario) VALUES ('DOC-A-6', 'TD-A-FV', 'PM-A-01', NULL, 'C', NULL, NULL, NULL, 'Sin número', 4, 'ana');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, descripcion, valor, usuario) VALUES ('DOC-B-1', 'TD-B-FV', 'PM-B-01', '2031-01-07', 'B', '1', '1111', 'Ceiba del Sur', 'Venta', 10, 'ana');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, descripcion, valor, usuario) VALUES ('DOC-C-1', 'TD-C-FV', 'PM-C-01', '2031-01-07', 'C', '1', NULL, 'Ceiba de C', 'Venta', 10, 'luis');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, descripcion, valor, usuario) VALUES ('DOC-I-1', 'TD-I-FV', 'PM-I-01', '2031-01-07', 'I', '1', NULL, 'Ceiba de I', 'Venta', 10, 'ana');

INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, cantidad) VALUES ('DET-A-1-1', 'DOC-A-1', '0101001', 'CC-A-0101001', 'Cobro ceiba', 1234567.5, 1234567.5);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, haber, cantidad) VALUES ('DET-A-1-2', 'DOC-A-1', '4101001', 'CC-A-4101001', 'Venta', 1234567.5, -1234567.5);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, cantidad) VALUES ('DET-B-1-1', 'DOC-B-1', '1101001', 'CC-B-1101001', 'Cobro ceiba', 10, 10);
)sql";

// The class name is the key both for opening the window through OpenWithParm and for asking
// find_window afterwards whether it still exists.
constexpr const char* kClase = "ws_busqueda_inteligente";
const std::string kTitulo = "Búsqueda inteligente";
// Ends in a blank, so a test appends the bracketed text directly: kCombinado + "[x]" gives the
// full title of an unprefixed search for "x".
const std::string kCombinado = kTitulo + " (Clientes y proveedores + documentos + detalles) ";

// Gives each test the seeded database and the three globals of a logged-in user, and opens the
// search the way the host does. The search runs inside the opening call, so by the time buscar or
// abierta returns the result list is final and can be read straight away.
class BusquedaInteligente : public pickers::testing::LookupDatabaseTest {
 protected:
  // The seed script is a parameter so that a derived fixture can run the same helpers over a
  // changed schema, as BusquedaConFallo does.
  explicit BusquedaInteligente(const char* filas = kFilas) : LookupDatabaseTest(filas) {}
  // The catalogue is loaded once per test suite and kept in a static pointer; SetUp then hands the
  // same catalogue to the transaction of each test.
  static void SetUpTestSuite() { catalogue_ = host_startup(source_dir() / "host", false).catalogue; }
  void SetUp() override {
    LookupDatabaseTest::SetUp();
    tr_->set_catalogue(catalogue_);  // the host functions' named statements
    gs_empresa = Value("EMP-A");
    gs_usuario = Value("ana");
    // Seven digit places in groups of 1, 1, 2 and 3. Account 0101001 falls into 0, 1, 01 and 001,
    // and the result list is expected to show it as "1-01-001": the leading zero goes together
    // with its dash.
    gs_mascara_cuenta = Value("#-#-##-###");
  }

  static inline std::shared_ptr<const db::SqlCatalogue> catalogue_;

  // Opens the search as the host does; the window when it stayed open, else nullptr.
  ws_busqueda_inteligente* buscar(const std::string& texto, const char* clase = kClase) {
    // A search that finds nothing closes its window before this call returns, so the outcome has
    // to be read from the last opened window and not from the call itself.
    OpenWithParm(clase, Value(texto));
    return dynamic_cast<ws_busqueda_inteligente*>(last_opened_window());
  }
  ws_busqueda_inteligente& abierta(const std::string& texto, const char* clase = kClase) {
    ws_busqueda_inteligente* w = buscar(texto, clase);
    // Throwing ends the test at once with the searched text in the message. Returning a reference
    // made from a null pointer would be undefined behaviour, and the failure would show up far
    // from its cause.
    if (!w) throw std::runtime_error("the search closed: " + texto);
    return *w;
  }
  // Each row as "origen documento razon_social" (null as "~").
  static std::vector<std::string> filas(ws_busqueda_inteligente& w) {
    std::vector<std::string> out;
    auto t = [&](int64_t r, const char* c) {
      // Null is kept apart from empty text here, because clients are expected to have a null
      // documento and not a blank one.
      const Value v = w.dw_1->GetItemString(r, c);
      return v.is_null() ? std::string("~") : v.as_string();
    };
    // DataWindow rows count from 1 to RowCount() inclusive, whereas the vectors returned by these
    // helpers count from 0: row 6 of the list is element 5.
    for (int64_t r = 1; r <= w.dw_1->RowCount(); ++r)
      out.push_back(t(r, "origen") + " " + t(r, "documento") + " " + t(r, "razon_social"));
    return out;
  }
  static std::vector<std::string> columna(ws_busqueda_inteligente& w, const char* c) {
    // A null comes back as "<null>" in these texts, unlike the "~" that filas uses.
    return column_texts(*w.dw_1, c);
  }
  // The row of `w` whose id_documento_contable (or, for clients, nit) is `clave` and
  // whose origen is `origen`; 0 when none.
  static int64_t fila(ws_busqueda_inteligente& w, const std::string& origen, const std::string& clave) {
    // The origin has to be part of the search because a document and its journal line carry the
    // same id: DOC-A-1 appears once as DOCTO and once as DETALLE. Clients have no document id, so
    // they are looked up by NIT.
    const char* c = origen == "CLI/PRO" ? "nit" : "id_documento_contable";
    for (int64_t r = 1; r <= w.dw_1->RowCount(); ++r)
      if (w.dw_1->GetItemString(r, "origen") == Value(origen) && w.dw_1->GetItemString(r, c) == Value(clave))
        return r;
    return 0;
  }
};

// Records the loaders the dispatcher runs, with the pattern and the title shown at that
// moment, and lists one row for each so that the window stays open.
class ws_busqueda_registro_t : public ws_busqueda_inteligente {
  TQ5_CLASS(ws_busqueda_registro_t, ws_busqueda_inteligente)

 public:
  // Static, because the calls happen while the window is still opening, before the test holds a
  // pointer to it. The list therefore outlives the window and must be cleared before the next
  // opening.
  static inline std::vector<std::string> llamadas;
  void wf_buscar_clientes_proveedores(std::string p) override { anotar("clientes " + p); }
  void wf_buscar_documentos(std::string p, std::string alcance) override { anotar("documentos " + alcance + " " + p); }
  void wf_buscar_detalles(std::string p) override { anotar("detalles " + p); }

 private:
  void anotar(const std::string& llamada) {
    // The title is read at the moment of the call, which shows whether the dispatcher changes it
    // before or after running a loader.
    llamadas.push_back(llamada + " | " + Title());
    // Row 0 means "append at the end". With no row at all the search would count as having found
    // nothing, and the window would close before the test could read its title.
    dw_1->InsertRow(0);
  }
};
// Registration makes the class known by name, which is how buscar opens this variant instead of
// the real window.
TQ5_HANDLERS(ws_busqueda_registro_t)
TQ5_REGISTER_CLASS(ws_busqueda_registro_t)

// The user clicks the stop button while the second row of the first retrieval arrives.
class ws_busqueda_detenida_t : public ws_busqueda_inteligente {
  TQ5_CLASS(ws_busqueda_detenida_t, ws_busqueda_inteligente)

 public:
  long dw_consultas_retrieverow(int64_t row) override {
    // The click is queued, not run here, so it is handled when the search next yields to the event
    // loop, after row 2 has arrived. The check on ib_detener prevents a second click from a later
    // row 2: once the search has ended, that button closes the window.
    if (row == 2 && !ib_detener) post_input("pb_stop", [this] { user::click(*pb_stop); });
    return Super::dw_consultas_retrieverow(row);
  }
};
TQ5_HANDLERS(ws_busqueda_detenida_t)
TQ5_REGISTER_CLASS(ws_busqueda_detenida_t)

// The documents' loader meets a runtime error.
class ws_busqueda_con_error_t : public ws_busqueda_inteligente {
  TQ5_CLASS(ws_busqueda_con_error_t, ws_busqueda_inteligente)

 public:
  void wf_buscar_documentos(std::string, std::string) override {
    // Clients are loaded before documents in the combined scope, so their rows are already in the
    // list when this is thrown.
    throw RuntimeError("Referencia a un objeto que no existe");
  }
};
TQ5_HANDLERS(ws_busqueda_con_error_t)
TQ5_REGISTER_CLASS(ws_busqueda_con_error_t)

TEST_F(BusquedaInteligente, ServerPatternPieceByPiece) {
  struct Caso {
    std::string texto, patron;
  };
  // In SIMILAR TO, "_" is one character and "*" repeats it, so "_*" stands for any text, even
  // none. Each pattern starts with "_*_*" and adds "_*" after each word; runs of blanks count as
  // one separator. Accent classes come from vowels typed in upper case: "PÉREZ" gives
  // "P[EÉ]R[EÉ]Z", while "ana" becomes plain "ANA" and "ú" plain "Ú". Operators get a backslash,
  // which the C++ literals write doubled; braces and the dot pass through unchanged.
  const std::vector<Caso> casos = {
      {"", "_*_*"},
      {"   ", "_*_*"},
      {"ANA LÓPEZ", "_*_*[AÁ]N[AÁ]_*L[OÓ]P[EÉ]Z_*"},
      {"ana", "_*_*ANA_*"},
      {"50%", "_*_*50\\%_*"},
      {"F-123", "_*_*F\\-123_*"},
      {"PÉREZ", "_*_*P[EÉ]R[EÉ]Z_*"},
      {"  DOS   palabras  ", "_*_*D[OÓ]S_*PALABRAS_*"},
      {"a\\b", "_*_*A\\\\B_*"},
      {"}", "_*_*}_*"},
      {"a}b", "_*_*A}B_*"},
      {"UÚ ú á", "_*_*[UÚ][UÚ]_*Ú_*Á_*"},
      {"[x](y)|^+*_?{.", "_*_*\\[X\\]\\(Y\\)\\|\\^\\+\\*\\_\\?\\{._*"},
      {"ü ñ / @ ' ;", "_*_*Ü_*Ñ_*/_*@_*'_*;_*"},
  };
  // The pattern function needs a live window, and "/ana" is a search that finds clients, so the
  // window stays open for the calls below.
  ws_busqueda_inteligente& w = abierta("/ana");
  for (const Caso& c : casos) EXPECT_EQ(w.wf_patron_sql(c.texto), c.patron) << c.texto;
}

TEST_F(BusquedaInteligente, TheServerMatchesTheBoundPatternOnly) {
  // The definitions' own SQL with the pattern bound; the names they find.
  auto clientes = [&](const std::string& patron) {
    DataStoreRef ds = CreateDataStore("d_busqueda_er_clientes_y_proveedores");
    // A data store has no connection of its own and must be bound to a transaction before
    // Retrieve. The pattern is the one argument passed to it.
    ds->SetTransObject(tr_.get());
    EXPECT_GE(ds->Retrieve(patron), 0) << patron << ": " << tr_->SQLErrText;
    // The names are copied out before Destroy releases the store; nothing may be read from it
    // afterwards.
    std::vector<std::string> nombres = column_texts(*ds, "razon_social");
    Destroy(ds);
    return nombres;
  };
  using V = std::vector<std::string>;
  // Each class matches one letter, with or without the accent. "Mariana" matches because any text
  // may come before the word, while "Anna" is left out because two letters N stand between its
  // vowels.
  EXPECT_EQ(clientes("_*_*[AÁ]N[AÁ]_*"), (V{"ÁNA", "Ana López", "Mariana"}));  // by name
  ws_busqueda_inteligente& w = abierta("/ana");
  struct Caso {
    std::string texto;
    V nombres;
  };
  // Quotes, dashes and semicolons in the text have to be compared as characters of a name. The
  // dashes reach the server escaped, as "\-\-", and find the one client whose name contains them.
  // The NIT is searched as well as the two names.
  const std::vector<Caso> casos = {
      {"a}b", {"A}B"}},
      {"o'brien", {"O'Brien y Asociados"}},
      {"irlandesa", {"O'Brien y Asociados"}},  // its trade name
      {"--", {"Guion -- doble"}},
      {"' OR '1'='1", {}},
      {";", {}},
      {"1111", {"Ana López"}},  // the NIT; B's client of that NIT is not A's
  };
  for (const Caso& c : casos) EXPECT_EQ(clientes(w.wf_patron_sql(c.texto)), c.nombres) << c.texto;

  // The three definitions together, through the window: nothing extra.
  for (const char* texto : {"' OR '1'='1", ";", "x'; DELETE FROM documentos_contables; --"}) {
    // None of these texts begins with a scope prefix, so clients, documents and journal lines are
    // all searched. A null pointer means that none of the three found a row, since one row would
    // have kept the window open.
    EXPECT_EQ(buscar(texto), nullptr) << texto;
  }
  EXPECT_NE(buscar("*ceiba"), nullptr);
  int64_t documentos = 0;
  ASSERT_EQ(tr_->execute("SELECT COUNT(*) FROM documentos_contables", {},
                         [&](SqlRow r) {
                           documentos = r[0].as_long();
                           return true;
                         }),
            0);
  // Six documents of EMP-A and one each of EMP-B, EMP-C and EMP-I: the table is as it was seeded
  // after the searches above.
  EXPECT_EQ(documentos, 9);
}

TEST_F(BusquedaInteligente, PrefixChoosesLoadersPatternAndTitles) {
  // One text longer than the limit and the part expected to survive it. The 255 letters are in
  // upper case because they are compared inside the pattern; the title keeps the lower case that
  // was typed.
  const std::string b300(300, 'b'), b255(255, 'B');
  struct Caso {
    std::string texto;
    std::vector<std::string> llamadas;
    std::string titulo;
  };
  // The title before a scope is applied, with the typed text still complete, prefix included.
  const std::string inicial = kTitulo + ": [";
  // For "/", "*" and "@" the loader still sees the opening title and the scoped one follows
  // afterwards; for "-" and the combined scope the title is already final when the loader runs.
  // The prefix must be the very first character: " /x" is a combined search whose pattern contains
  // the slash. With "/" and 300 letters, the pattern and the final title are cut to 255, although
  // the opening title shows all 300.
  const std::vector<Caso> casos = {
      {"",
       {"clientes _*_* | " + kCombinado + "[]", "documentos EMPRESA _*_* | " + kCombinado + "[]",
        "detalles _*_* | " + kCombinado + "[]"},
       kCombinado + "[]"},
      {"/", {"clientes _*_* | " + inicial + "/]"}, kTitulo + " (Clientes y proveedores) []"},
      {"*x", {"documentos EMPRESA _*_*X_* | " + inicial + "*x]"}, kTitulo + " (Documentos) [x]"},
      {"@x", {"documentos GLOBAL _*_*X_* | " + inicial + "@x]"}, kTitulo + " (GLOBAL) [x]"},
      {"-x", {"detalles _*_*X_* | " + kTitulo + " (Detalles) [x]"}, kTitulo + " (Detalles) [x]"},
      {" /x",
       {"clientes _*_*/X_* | " + kCombinado + "[ /x]", "documentos EMPRESA _*_*/X_* | " + kCombinado + "[ /x]",
        "detalles _*_*/X_* | " + kCombinado + "[ /x]"},
       kCombinado + "[ /x]"},
      {"x",
       {"clientes _*_*X_* | " + kCombinado + "[x]", "documentos EMPRESA _*_*X_* | " + kCombinado + "[x]",
        "detalles _*_*X_* | " + kCombinado + "[x]"},
       kCombinado + "[x]"},
      {"/" + b300, {"clientes _*_*" + b255 + "_* | " + inicial + "/" + b300 + "]"},
       kTitulo + " (Clientes y proveedores) [" + std::string(255, 'b') + "]"},
  };
  for (const Caso& c : casos) {
    // The record is shared by all openings, so without this the calls of the previous case would
    // be compared again.
    ws_busqueda_registro_t::llamadas.clear();
    ws_busqueda_inteligente& w = abierta(c.texto, "ws_busqueda_registro_t");
    EXPECT_EQ(ws_busqueda_registro_t::llamadas, c.llamadas) << c.texto;
    EXPECT_EQ(w.Title(), c.titulo) << c.texto;
    // The window is closed inside the loop so that the next case opens a new one with its own
    // title and list.
    Close(w);
  }
}

TEST_F(BusquedaInteligente, CombinedScopeListsClientsThenDocumentsThenLines) {
  ws_busqueda_inteligente& w = abierta("ceiba");
  // Clients come ordered by name and documents by date, followed by the journal lines. A-1 and A-2
  // are found by their name and A-3 by its description. The second line of DOC-A-1, "Venta", is
  // absent although its document's name contains the word. A journal line shows its account,
  // number and name, under razon_social.
  EXPECT_EQ(filas(w), (std::vector<std::string>{
                          "CLI/PRO ~ Ceiba Norte",
                          "CLI/PRO ~ Comercial La Ceiba",
                          "DOCTO 7 ~",
                          "DOCTO 101 Comercial La Ceiba",
                          "DOCTO A-15 Comercial La Ceiba",
                          "DETALLE 101 1-01-001 Caja",
                      }));
  // The order number runs on across the three loaders instead of restarting at 1 with each of
  // them. The filter test relies on it to tell which rows remain.
  EXPECT_EQ(columna(w, "orden_basico"), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
  EXPECT_EQ(columna(w, "fecha"), (std::vector<std::string>{"<null>", "<null>", "20/12/2030", "05/01/2031",
                                                           "06/01/2031", "05/01/2031"}));
  // Values are text with thousands separators and two decimals, so 1234567.5 reads "1,234,567.50"
  // and 0.5 reads "0.50". A client has no value and stays null instead of showing zero.
  EXPECT_EQ(columna(w, "valor"), (std::vector<std::string>{"<null>", "<null>", "-20.00", "1,234,567.50", "0.50",
                                                           "1,234,567.50"}));
  EXPECT_EQ(columna(w, "cantidad"),
            (std::vector<std::string>{"<null>", "<null>", "<null>", "<null>", "<null>", "1,234,567.50"}));
  // Only document rows fill idf_empresa; the separate column empresa, checked further down, is
  // filled on all six rows.
  EXPECT_EQ(columna(w, "idf_empresa"),
            (std::vector<std::string>{"<null>", "<null>", "EMP-A", "EMP-A", "EMP-A", "<null>"}));
  EXPECT_EQ(columna(w, "descripcion"), (std::vector<std::string>{"<null>", "<null>", "Pago a Ceiba Norte", "Venta",
                                                                 "Venta a crédito", "Cobro ceiba"}));
  EXPECT_EQ(columna(w, "periodo")[5], "Enero 2031");
  EXPECT_EQ(columna(w, "tipo")[5], "FV");
  EXPECT_EQ(columna(w, "usuario")[2], "luis");
  EXPECT_EQ(columna(w, "id_periodo_mensual")[2], "PM-A-12");
  EXPECT_EQ(columna(w, "id_documento_contable")[5], "DOC-A-1");
  EXPECT_EQ(columna(w, "nit")[0], "7777");
  EXPECT_EQ(columna(w, "empresa"), std::vector<std::string>(6, "EMP-A"));
  EXPECT_EQ(w.Title(), kCombinado + "[ceiba]");
  // Browsing: the first row marked, the focus in the search box, the ten columns set.
  EXPECT_EQ(w.dw_1->GetSelectedRow(0), 1);
  EXPECT_TRUE(w.sle_buscar->has_focus());
  EXPECT_EQ(w.is_columnas.size(), 10u);
  EXPECT_TRUE(script::message_boxes().empty());
}

TEST_F(BusquedaInteligente, DocumentNumberFromSeriesAndNumber) {
  // With nothing after the prefix the pattern matches any text, so the list holds all the
  // documents of the current company.
  ws_busqueda_inteligente& w = abierta("*");
  EXPECT_EQ(w.Title(), kTitulo + " (Documentos) []");
  struct Caso {
    const char* id;
    const char* documento;
  };
  // Series and number are joined with a dash. A null, empty or all-blank series adds nothing, but
  // a series with content keeps its own blanks: " B " and 8 give " B -8". A null number makes the
  // whole result null, even though DOC-A-6 has the series C.
  for (const Caso& c : std::vector<Caso>{{"DOC-A-1", "101"},  // no series
                                         {"DOC-A-2", "A-15"},
                                         {"DOC-A-3", "7"},  // blanks
                                         {"DOC-A-4", " B -8"},
                                         {"DOC-A-5", "9"},  // empty
                                         {"DOC-A-6", "<null>"}}) {
    const int64_t r = fila(w, "DOCTO", c.id);
    ASSERT_GT(r, 0) << c.id;
    const Value v = w.dw_1->GetItemString(r, "documento");
    EXPECT_EQ(v.is_null() ? "<null>" : v.as_string(), c.documento) << c.id;
  }
  EXPECT_EQ(w.dw_1->RowCount(), 6);  // only EMP-A's
}

TEST_F(BusquedaInteligente, AllCompaniesAreTheActiveCompaniesOfTheUser) {
  ws_busqueda_inteligente& w = abierta("@ceiba");
  EXPECT_EQ(columna(w, "id_documento_contable"),
            (std::vector<std::string>{"DOC-A-3", "DOC-A-1", "DOC-A-2", "DOC-B-1"}));
  EXPECT_EQ(columna(w, "idf_empresa"), (std::vector<std::string>{"EMP-A", "EMP-A", "EMP-A", "EMP-B"}));
  Close(w);
  // Only the user changes; the current company is still EMP-A. That luis now sees just the
  // document of EMP-C shows that this scope follows the user's links and not the open company.
  gs_usuario = Value("luis");
  EXPECT_EQ(columna(abierta("@ceiba"), "id_documento_contable"), (std::vector<std::string>{"DOC-C-1"}));
}

TEST_F(BusquedaInteligente, NothingFoundHandsTheSearchToTheFrameAndCloses) {
  EXPECT_EQ(buscar("zzz nada"), nullptr);
  // Pending events are worked off before the calls to the frame and the existence of the window
  // are checked.
  run_until_idle();
  std::vector<std::string> marco;
  for (const FrameCall& c : frame_calls()) marco.push_back(c.function);
  EXPECT_EQ(marco, std::vector<std::string>{"ue_mastersearch"});
  EXPECT_EQ(find_window(kClase), nullptr);
  // Finding nothing is a normal outcome and must not raise a message, unlike a retrieval that
  // failed.
  EXPECT_TRUE(script::message_boxes().empty());
}

TEST_F(BusquedaInteligente, WhileTheSearchRunsTheWindowStaysOpen) {
  // The initial values are the opposite of what is expected later, or impossible, so the checks
  // fail if the queued action never runs.
  struct Visto {
    bool etiqueta = false, boton = false, puede_cerrar = true;
    int64_t timer = -1, filtrado = -1;
    int cierre = 0;
  } visto;
  // Queued before the window exists. The opening call does not return until the search is over, so
  // the one way to look at a running search is an event that it handles itself when it yields
  // after a row.
  post_input("usuario", [&] {
    auto* w = dynamic_cast<ws_busqueda_inteligente*>(find_window(kClase));
    // This assertion leaves only the lambda; the test goes on and then fails on the initial values
    // of visto.
    ASSERT_NE(w, nullptr);
    visto.etiqueta = w->st_buscando->Visible();
    visto.boton = w->pb_stop->Visible();
    visto.puede_cerrar = w->ib_puede_cerrar;
    visto.timer = w->timer_interval_ms();
    // The answer of the closing guard: -1 refuses while the search runs, and 1, seen in the
    // runtime error test, allows it.
    visto.cierre = user::close_from_outside(*w);
    user::type_text(*w->sle_buscar, "zz");
    // The filter refuses to work during a search and reports 0 rows. Otherwise "zz" would hide the
    // rows loaded so far; the full count of 6 after the search shows that it was not applied.
    visto.filtrado = w->wf_filtrar("zz");
  });
  ws_busqueda_inteligente& w = abierta("ceiba");
  EXPECT_TRUE(visto.etiqueta);
  EXPECT_TRUE(visto.boton);
  EXPECT_FALSE(visto.puede_cerrar);
  EXPECT_EQ(visto.timer, 500);
  EXPECT_EQ(visto.cierre, -1);
  EXPECT_EQ(visto.filtrado, 0);
  // The search went on to its end; the text typed meanwhile filtered nothing.
  EXPECT_EQ(w.dw_1->RowCount(), 6);
  EXPECT_FALSE(w.st_buscando->Visible());
  // Unlike the label, the button stays visible after the search, because its second role is to
  // close the window.
  EXPECT_TRUE(w.pb_stop->Visible());
  EXPECT_EQ(w.timer_interval_ms(), 0);
  EXPECT_FALSE(w.ib_detener);
  // ib_detener is still false and no search is running, so this click closes the window. From here
  // on the test asks for the window by its name and no longer uses w.
  user::click(*w.pb_stop);
  EXPECT_EQ(find_window(kClase), nullptr);
}

TEST_F(BusquedaInteligente, StopDuringTheFirstRetrievalKeepsItsRowsAndSkipsTheRest) {
  // The empty text matches everything, so an uninterrupted search would list the nine clients of
  // EMP-A and then go on to its documents and lines. The stop leaves the two rows that had arrived
  // and no row of another origin.
  ws_busqueda_inteligente& w = abierta("", "ws_busqueda_detenida_t");
  EXPECT_TRUE(w.ib_detener);
  EXPECT_EQ(columna(w, "origen"), (std::vector<std::string>{"CLI/PRO", "CLI/PRO"}));
  EXPECT_EQ(w.Title(), kCombinado + "[]");
  EXPECT_TRUE(w.pb_stop->Visible());
  user::click(*w.pb_stop);
  EXPECT_EQ(find_window("ws_busqueda_detenida_t"), nullptr);
}

TEST_F(BusquedaInteligente, EverySecondTickChangesTheLabel) {
  ws_busqueda_inteligente& w = abierta("ceiba");
  // The tick counter is never reset, so the sequence below holds only when it starts from 0.
  ASSERT_EQ(w.il_parpadeo, 0);
  std::string visto;
  for (int i = 1; i <= 6; ++i) {
    user::tick(w);
    visto += w.st_buscando->Visible() ? "1" : "0";
  }
  // The label starts hidden after the search and flips on ticks 2, 4 and 6: hidden, shown, shown,
  // hidden, hidden, shown. At the 500 ms interval of a running search that is one change per
  // second.
  EXPECT_EQ(visto, "011001");
  EXPECT_EQ(w.il_parpadeo, 6);
}

TEST_F(BusquedaInteligente, TheSizeIsRememberedOnlyToEnlarge) {
  struct Paso {
    int ancho, alto;          // the user's resize before closing
    int abre_ancho, abre_alto;  // the size of the next opening
  };
  // A pointer and not a reference, because each pass closes the window and continues with a new
  // instance. The size travels between instances through the class-wide variables.
  ws_busqueda_inteligente* w = &abierta("ceiba");
  EXPECT_EQ(w->Width(), 3600);
  EXPECT_EQ(w->Height(), 1800);
  // The last size counts, not the largest: after 4000 by 2000, closing at 3000 by 1500 makes the
  // next opening fall back to the default 3600 by 1800. Width and height are judged separately, so
  // 4200 by 1000 reopens at 4200 by 1800.
  for (const Paso& p : std::vector<Paso>{{4000, 2000, 4000, 2000},
                                         {3000, 1500, 3600, 1800},
                                         {4200, 1000, 4200, 1800}}) {
    // Taken before the resize, since these three controls must keep their horizontal place while
    // the list and the search box stretch.
    const int stop_x = w->pb_stop->X(), export_x = w->pb_export->X(), label_x = w->st_buscando->X();
    user::resize(*w, p.ancho, p.alto);
    EXPECT_EQ(w->dw_1->Width(), p.ancho - 110);
    EXPECT_EQ(w->sle_buscar->Width(), p.ancho - 110);
    // The list ends 180 units above the bottom of the window, wherever it starts. Its width leaves
    // 110 units: a window 4000 wide gives a list of 3890.
    EXPECT_EQ(w->dw_1->Height(), p.alto - w->dw_1->Y() - 180);
    EXPECT_EQ(w->pb_stop->X(), stop_x);
    EXPECT_EQ(w->pb_export->X(), export_x);
    EXPECT_EQ(w->st_buscando->X(), label_x);
    Close(*w);
    w = &abierta("ceiba");
    EXPECT_EQ(w->Width(), p.abre_ancho) << p.ancho;
    EXPECT_EQ(w->Height(), p.abre_alto) << p.alto;
  }
}

TEST_F(BusquedaInteligente, CreatesTheSheetMenuAndItsControls) {
  ws_busqueda_inteligente& w = abierta("ceiba");
  ASSERT_NE(w.MenuID(), nullptr);
  EXPECT_EQ(w.MenuID()->ClassName(), "m_korvanepc_sheet");
  std::vector<std::string> nombres;
  for (Control* c : w.controls()) nombres.push_back(c->ClassName());
  // The three controls of the ancestor come first, followed by the window's own four in the order
  // of their declaration.
  EXPECT_EQ(nombres, (std::vector<std::string>{"uo_1", "sle_buscar", "dw_1", "pb_stop", "dw_consultas",
                                                "st_buscando", "pb_export"}));
  EXPECT_FALSE(w.dw_consultas->Visible());
}

TEST_F(BusquedaInteligente, ALoaderThatRaisesLeavesTheWindowClosable) {
  ws_busqueda_inteligente& w = abierta("ceiba", "ws_busqueda_con_error_t");
  ASSERT_EQ(runtime_errors().size(), 1u);
  // The client rows loaded before the error are kept. No journal line appears although one matches
  // "ceiba", so the error also ends the loaders that would have followed.
  EXPECT_EQ(columna(w, "origen"), (std::vector<std::string>{"CLI/PRO", "CLI/PRO"}));
  EXPECT_TRUE(w.ib_puede_cerrar);
  EXPECT_EQ(w.timer_interval_ms(), 0);
  EXPECT_FALSE(w.st_buscando->Visible());
  // The steps that end a search must run after an error too; if ib_puede_cerrar had stayed false,
  // the guard would refuse to close this window for good.
  EXPECT_EQ(user::close_from_outside(w), 1);
  reset_runtime();  // the error was expected
}

TEST_F(BusquedaInteligente, FilterOverTheTenColumns) {
  ws_busqueda_inteligente& w = abierta("ceiba");
  struct Caso {
    const char* texto;
    int64_t filas;
  };
  // "norte" finds the client and the document that names it in its description. Words must appear
  // in column order: "101 ceiba" fits because the number comes before the name and description,
  // while "ceiba 101" finds nothing. "zzz" must stay last, since the checks after the loop read
  // the empty list and the filter that it leaves.
  for (const Caso& c : std::vector<Caso>{{"", 6},
                                         {"ceiba", 6},
                                         {"norte", 2},
                                         {"docto", 3},
                                         {"101 ceiba", 2},  // words in the order of the columns
                                         {"ceiba 101", 0},
                                         {"CLI/PRO", 2},
                                         {"crÉdito", 1},
                                         {"zzz", 0}}) {
    EXPECT_EQ(w.wf_filtrar(c.texto), c.filas) << c.texto;
    EXPECT_EQ(w.dw_1->RowCount(), c.filas) << c.texto;
  }
  EXPECT_EQ(w.dw_1->GetRow(), 0);
  EXPECT_EQ(w.dw_1->GetSelectedRow(0), 0);
  // The ten columns are joined into one upper-case text. Null columns are replaced by '' because
  // joining with a null gives null, and the row would then never match. The "ª" between columns
  // keeps a typed word from matching across the end of one column and the start of the next.
  EXPECT_EQ(w.dw_1->Describe("datawindow.table.filter"),
            "Match(IF( IsNull(origen),'',Upper(origen))+'ª'+IF( IsNull(nit),'',Upper(nit))+'ª'+IF( IsNull(tipo),'',"
            "Upper(tipo))+'ª'+IF( IsNull(documento),'',Upper(documento))+'ª'+IF( IsNull(razon_social),'',"
            "Upper(razon_social))+'ª'+IF( IsNull(descripcion),'',Upper(descripcion))+'ª'+IF( IsNull(periodo),'',"
            "Upper(periodo))+'ª'+IF( IsNull(fecha),'',Upper(fecha))+'ª'+IF( IsNull(valor),'',Upper(valor))+'ª'+IF( "
            "IsNull(usuario),'',Upper(usuario)),'.*ZZZ')");

  // Typing: the filter selects row 1, the search box then marks (and scrolls to) the
  // last row.
  user::type_text(*w.sle_buscar, "docto");
  EXPECT_EQ(columna(w, "orden_basico"), (std::vector<std::string>{"3", "4", "5"}));
  EXPECT_EQ(w.dw_1->GetRow(), 3);
  EXPECT_EQ(w.dw_1->GetSelectedRow(0), 3);
  // The search for a selected row goes on after row 3 and finds none, so the row marked first by
  // the filter is no longer selected.
  EXPECT_EQ(w.dw_1->GetSelectedRow(3), 0);
  EXPECT_EQ(w.is_retorno, Value(""));
}

TEST_F(BusquedaInteligente, TypedQuotesMatchThemselves) {
  ws_busqueda_inteligente& w = abierta("/o'brien");
  // The text ends up inside a single-quoted string of the filter expression, so a typed quote has
  // to be escaped there or it would end that string early.
  for (const char* texto : {"O'Brien", "o'b", "'"}) EXPECT_EQ(w.wf_filtrar(texto), 1) << texto;
  // A doubled quote and a tilde before a quote are escape notations in such strings. Typed by the
  // user they must count as ordinary characters, and no row contains them.
  for (const char* texto : {"O''Brien", "O~'Brien", "')+('"}) EXPECT_EQ(w.wf_filtrar(texto), 0) << texto;
}

TEST_F(BusquedaInteligente, AClientOpensFromItsNitOrByDoubleClick) {
  ws_busqueda_inteligente& w = abierta("/ceiba");
  const int64_t r = fila(w, "CLI/PRO", "6666");
  ASSERT_GT(r, 0);
  // A click outside the NIT column only marks the row. The click on row 0 that follows, which is
  // no data row, must neither open anything nor fail.
  user::click(*w.dw_1, r, "razon_social");
  EXPECT_EQ(w.dw_1->GetSelectedRow(0), r);
  user::click(*w.dw_1, 0, "razon_social");
  EXPECT_TRUE(frame_calls().empty());
  user::click(*w.dw_1, r, "nit");
  user::double_click(*w.dw_1, r, "razon_social");
  std::vector<std::string> marco;
  for (const FrameCall& c : frame_calls()) marco.push_back(c.function + " " + c.string_parm.as_string());
  // One call for the click on the NIT and one for the double-click. The click that comes with the
  // double-click falls on razon_social and adds none.
  EXPECT_EQ(marco, (std::vector<std::string>{"ue_open_clientes 6666", "ue_open_clientes 6666"}));
  EXPECT_NE(find_window(kClase), nullptr);
}

TEST_F(BusquedaInteligente, ADocumentOpensByThePeriodsState) {
  user::stub_open("w_documentos_contables", user::Result::cancel(), -1);
  ws_busqueda_inteligente& w = abierta("ceiba");
  auto abierto = [&](std::function<void()> accion) {
    clear_host_calls();
    // The recorded openings are not cleared between actions, so only those added after this count
    // belong to the action. The host calls are cleared, which is why element 0 is later the call
    // of the latest action.
    const size_t antes = opener_calls().size();
    accion();
    std::string s;
    for (size_t i = antes; i < opener_calls().size(); ++i)
      s += opener_calls()[i].class_name + " " + opener_calls()[i].string_parm.as_string() + ";";
    return s;
  };
  // DOC-A-1 lies in January 2031, seeded as open, and DOC-A-3 in December 2030, seeded as closed.
  // An open period leads to w_documentos_contables, a closed one to wr_documento_contable.
  const int64_t abierto_1 = fila(w, "DOCTO", "DOC-A-1"), cerrado_3 = fila(w, "DOCTO", "DOC-A-3");
  const int64_t linea = fila(w, "DETALLE", "DOC-A-1");
  EXPECT_EQ(abierto([&] { user::click(*w.dw_1, abierto_1, "documento"); }), "w_documentos_contables DOC-A-1;");
  EXPECT_EQ(host_calls().at(0).function, "gf_periodo_abierto");
  // The period's state is asked for with the company and the monthly period of the row, which is
  // why document rows carry both ids.
  EXPECT_EQ(host_calls().at(0).args, (std::vector<Value>{Value("EMP-A"), Value("PM-A-01")}));
  EXPECT_EQ(abierto([&] { user::click(*w.dw_1, abierto_1, "razon_social"); }), "");
  EXPECT_EQ(abierto([&] { user::click(*w.dw_1, cerrado_3, "documento"); }), "wr_documento_contable DOC-A-3;");
  // A journal line opens the document it belongs to, not the line itself.
  EXPECT_EQ(abierto([&] { user::click(*w.dw_1, linea, "documento"); }), "w_documentos_contables DOC-A-1;");
  // A double-click opens from any column (after the click's own try on that column).
  EXPECT_EQ(abierto([&] { user::double_click(*w.dw_1, cerrado_3, "valor"); }), "wr_documento_contable DOC-A-3;");
  EXPECT_EQ(abierto([&] { user::double_click(*w.dw_1, 0, "valor"); }), "");
  // An unknown period state counts as closed.
  override_host_function("gf_periodo_abierto", [](std::vector<Value>&) { return Value::null(ValueType::Boolean); });
  EXPECT_EQ(abierto([&] { user::click(*w.dw_1, abierto_1, "documento"); }), "wr_documento_contable DOC-A-1;");
  EXPECT_TRUE(script::message_boxes().empty());
  EXPECT_NE(find_window(kClase), nullptr);
}

TEST_F(BusquedaInteligente, ADocumentOfAnotherCompanyIsRefused) {
  ws_busqueda_inteligente& w = abierta("@ceiba");
  const int64_t r = fila(w, "DOCTO", "DOC-B-1");
  ASSERT_GT(r, 0);
  // The refusal comes on a click in any column, even one that would open nothing for a document of
  // the current company. A double-click therefore refuses twice, once for its click and once for
  // itself.
  user::click(*w.dw_1, r, "descripcion");
  user::double_click(*w.dw_1, r, "documento");
  std::vector<std::string> cajas;
  for (const auto& m : script::message_boxes()) cajas.push_back(m.title + ": " + m.text);
  const std::string rechazo = "No puedo abrir: El documento pertenece a la empresa [EMP-B] Bodegas B";
  EXPECT_EQ(cajas, (std::vector<std::string>{rechazo, rechazo, rechazo}));  // click, then click and double-click
  EXPECT_TRUE(opener_calls().empty());
}

TEST_F(BusquedaInteligente, ExportSavesTheRowsTheFilterLeaves) {
  const std::filesystem::path carpeta = std::filesystem::temp_directory_path() / "tq5_busqueda_export";
  std::filesystem::create_directories(carpeta);
  const std::filesystem::path archivo = carpeta / ("export_" + std::to_string(::getpid()) + ".csv");
  ws_busqueda_inteligente& w = abierta("ceiba");
  user::type_text(*w.sle_buscar, "docto");
  // The answer must be waiting before the button is clicked, because the save dialog opens and is
  // answered during that click.
  script::answer_dialog(script::DialogAnswer::choose(archivo.string(), "CSV!"));
  user::click(*w.pb_export);
  ASSERT_EQ(script::dialogs().size(), 1u);
  std::ifstream in(archivo);
  std::vector<std::string> lineas;
  for (std::string l; std::getline(in, l);) lineas.push_back(l);
  EXPECT_EQ(lineas.size(), 4u);  // the header and the three documents
  // Element 0 is the header line, so this is the first exported row.
  EXPECT_NE(lineas.at(1).find("DOCTO"), std::string::npos);
  user::type_text(*w.sle_buscar, "zzz");
  user::click(*w.pb_export);
  // With no rows left in the list the button does not even ask for a file: the count is still that
  // of the first export.
  EXPECT_EQ(script::dialogs().size(), 1u);
  std::filesystem::remove_all(carpeta);
}

// The clients' definition fails on the server: the other domains are still searched
// and the failure is told once.
const std::string kFilasSinNombreComercial =
    std::string(kFilas) + "\nALTER TABLE clientes_y_proveedores DROP nombre_comercial;\n";

class BusquedaConFallo : public BusquedaInteligente {
 protected:
  // The text is a constant at namespace scope, so the pointer from c_str() stays valid for as long
  // as the fixture needs it.
  BusquedaConFallo() : BusquedaInteligente(kFilasSinNombreComercial.c_str()) {}
};

TEST_F(BusquedaConFallo, AFailedRetrievalIsToldOnceAfterTheSearch) {
  ws_busqueda_inteligente& w = abierta("ceiba");
  // The dropped column is one that the clients' definition reads, so that retrieval fails, while
  // documents and journal lines are found as usual.
  EXPECT_EQ(columna(w, "origen"), (std::vector<std::string>{"DOCTO", "DOCTO", "DOCTO", "DETALLE"}));
  ASSERT_EQ(script::message_boxes().size(), 1u);
  const auto& caja = script::message_boxes()[0];
  EXPECT_EQ(caja.title, "Error");
  // Looking for the text at position 0 only makes this a test for the beginning of the message;
  // what follows is the database's own wording, which must name the column.
  EXPECT_EQ(caja.text.rfind("No pude completar la búsqueda: ", 0), 0u) << caja.text;
  EXPECT_NE(caja.text.find("NOMBRE_COMERCIAL"), std::string::npos) << caja.text;
  Close(w);

  // Empties the record, so that the count further down belongs to the second search alone.
  script::take_message_boxes();
  // A failure together with an empty result does both things: the message is shown once, and the
  // search still goes to the frame before the window closes.
  EXPECT_EQ(buscar("zzz"), nullptr);
  run_until_idle();
  EXPECT_EQ(script::message_boxes().size(), 1u);
  ASSERT_EQ(frame_calls().size(), 1u);
  EXPECT_EQ(frame_calls()[0].function, "ue_mastersearch");
}

}  // namespace
}  // namespace tq5::smart_search
