// Shared set-up of the FEL window's tests: a fresh embedded database with a company
// whose books hold a few documents, the host's catalogue and definitions, the caller's
// DataStore of kept documents, a folder for the files a test writes, and opening the
// window the way the accounting document window does.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/builtins.h"
#include "common/datawindow_control.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/host/windows.h"
#include "common/message.h"
#include "common/services.h"
#include "runtime/core/scripted_user.h"
#include "tq5ws01/fel/ws_documentos_fel.h"
#include "tq5ws01/pickers/master_data/lookup_database_test.h"

namespace tq5::fel::testing {

namespace fs = std::filesystem;

// The company's NIT ends in K. Booked in its books: B-2 twice, C-3 once and A'1 once;
// the other company's books hold D-4.
inline constexpr const char* kNitEmpresa = "4500123K";
inline constexpr const char* kFilas = R"sql(
INSERT INTO monedas (id_moneda, nombre) VALUES ('GTQ', 'Quetzal');
INSERT INTO empresas (id_empresa, nit, nombre, idf_moneda_local) VALUES ('EMP-FEL', '4500123K', 'Librería El Quetzal, S.A.', 'GTQ');
INSERT INTO empresas (id_empresa, nit, nombre, idf_moneda_local) VALUES ('EMP-OTRA', '1234567', 'Otra, S.A.', 'GTQ');
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal) VALUES ('PA-FEL', 'EMP-FEL', 2026);
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal) VALUES ('PA-OTRA', 'EMP-OTRA', 2026);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, fecha_inicial)
  VALUES ('PM-FEL', 'EMP-FEL', 'PA-FEL', 3, '2026-03-01');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, fecha_inicial)
  VALUES ('PM-OTRA', 'EMP-OTRA', 'PA-OTRA', 3, '2026-03-01');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, nombre) VALUES ('TD-FEL', 'EMP-FEL', 'Compras');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, nombre) VALUES ('TD-OTRA', 'EMP-OTRA', 'Compras');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero)
  VALUES ('DOC-FEL-1', 'TD-FEL', 'PM-FEL', '2026-03-05', 'B', '2');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero)
  VALUES ('DOC-FEL-2', 'TD-FEL', 'PM-FEL', '2026-03-06', 'B', '2');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero)
  VALUES ('DOC-FEL-3', 'TD-FEL', 'PM-FEL', '2026-03-07', 'C', '3');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero)
  VALUES ('DOC-FEL-4', 'TD-FEL', 'PM-FEL', '2026-03-08', 'A''1', '1');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero)
  VALUES ('DOC-OTRA-1', 'TD-OTRA', 'PM-OTRA', '2026-03-08', 'D', '4');
)sql";

inline ws_documentos_fel& fel(Window& w) { return dynamic_cast<ws_documentos_fel&>(w); }

// A company NIT as it may stand in the company's row, and the same NIT as a document
// writes it. Each import must find the company's own sales and purchases by it.
struct FormaDelNit {
  const char* empresa;
  const char* documento;
};
inline constexpr FormaDelNit kFormasDelNit[] = {
    {"987654-5", "9876545"}, {"9876545", "9876545"}, {" 987654 - 5 ", "9876545"},
    {"100008-K", "100008k"}, {"100008-k", "100008K"}, {"9876545", "987654-5"},
};

// A kept document: the columns every import writes.
struct Documento {
  std::string serie;
  int64_t numero;
  std::string fecha = "2026-03-10";
  std::string nit = "9988776";
  std::string nombre = "Proveedor";
  std::string total = "116.00";
  std::string comentario = "Compra de papel";
  std::string procesamiento = "C";
  std::string sucursal = "";
};

class FelTest : public pickers::testing::LookupDatabaseTest {
 protected:
  FelTest() : LookupDatabaseTest(kFilas) {}
  static void SetUpTestSuite() { catalogue_ = host_startup(source_dir() / "host", false).catalogue; }

  void SetUp() override {
    LookupDatabaseTest::SetUp();
    tr_->set_catalogue(catalogue_);
    gs_empresa = "EMP-FEL";
    guardados = CreateDataStore("ds_archivos_fel");
    dir_ = fs::temp_directory_path() / ("tq5_fel_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }

  void TearDown() override {
    Destroy(guardados);
    LookupDatabaseTest::TearDown();
    fs::remove_all(dir_);
  }

  void guardar(const Documento& d) {
    const int64_t r = guardados->InsertRow(0);
    guardados->SetItem(r, "fecha", Date(Value(d.fecha)));
    guardados->SetItem(r, "tipo", "FACT");
    guardados->SetItem(r, "serie", d.serie);
    guardados->SetItem(r, "numero", d.numero);
    guardados->SetItem(r, "nit", d.nit);
    guardados->SetItem(r, "nombre", d.nombre);
    guardados->SetItem(r, "total", Value(*Decimal::parse(d.total)));
    guardados->SetItem(r, "iva", Value(*Decimal::parse("12.43")));
    guardados->SetItem(r, "moneda", "GTQ");
    guardados->SetItem(r, "comentario", d.comentario);
    guardados->SetItem(r, "procesamiento", d.procesamiento);
    guardados->SetItem(r, "sucursal", d.sucursal);
  }

  // Opens the window as the accounting document window does, with a document type of
  // VAT form `modo`; `acciones` run while it is open. The structure it closed with.
  std::optional<str_documento_fel> abrir(std::vector<user::Action> acciones, const std::string& modo = "6") {
    user::when_opens("ws_documentos_fel", std::move(acciones));
    str_parametro_fel p;
    p.ds_documentos = guardados;
    p.parametros = Value(modo + "|PM-FEL|TD-FEL");
    Message().PowerObjectParm = ObjectParm::null();
    llamador->abrir("ws_documentos_fel", p);
    const auto* r = Message().PowerObjectParm.structure<str_documento_fel>();
    if (!r) return std::nullopt;
    return *r;
  }

  // A file of the test's folder (subfolders made as needed); its full path.
  std::string escribir(const std::string& nombre, const std::string& contenido) {
    fs::path p = dir_ / nombre;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << contenido;
    return p.string();
  }
  std::string carpeta(const std::string& nombre) const { return (dir_ / nombre).string(); }
  // A file in the shape certifiers and the portal give them, beside the readers' tests.
  static fs::path fijo(const std::string& nombre) {
    return LookupDatabaseTest::source_dir() / "runtime" / "readers" / "fixtures" / nombre;
  }

  static std::vector<std::string> textos(std::initializer_list<const char*> l) { return {l.begin(), l.end()}; }

  void nit_de_empresa(const char* nit) { sql("UPDATE empresas SET nit = ? WHERE id_empresa = 'EMP-FEL'", {Value(nit)}); }

  // Each row of a list as "serie procesamiento nit estado".
  static std::vector<std::string> documentos(DataWindow& lista) {
    const auto serie = column_texts(lista, "serie"), procesamiento = column_texts(lista, "procesamiento"),
               nit = column_texts(lista, "nit"), estado = column_texts(lista, "estado");
    std::vector<std::string> out;
    for (size_t i = 0; i < serie.size(); ++i)
      out.push_back(serie[i] + " " + procesamiento[i] + " " + nit[i] + " " + estado[i]);
    return out;
  }

  static inline std::shared_ptr<const db::SqlCatalogue> catalogue_;
  DataStoreRef guardados;
  fs::path dir_;
};

}  // namespace tq5::fel::testing
