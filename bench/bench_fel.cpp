// The FEL window's XML folder import over generated DTE files, beside a plain pugixml
// loop that reads, parses and takes the same values from the same files; and the
// spreadsheet reader over a workbook whose sheet unpacks to 100 MB, beside one bare
// pass of expat over that sheet.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <expat.h>
#include <pugixml.hpp>
#include <zip.h>

#include "bench/support.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/readers.h"
#include "common/services.h"
#include "common/structures/str_parametro_fel.h"
#include "common/window.h"
#include "runtime/core/scripted_user.h"
#include "runtime/readers/dte_text.h"
#include "runtime/readers/workbook_writer.h"
#include "tq5ws01/fel/ws_documentos_fel.h"

namespace {

using namespace tq5;
namespace fs = std::filesystem;

// One document in ten is booked in the company's books.
bool booked(int i) { return i % 10 == 0; }
std::string serie_of(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08X", 0x5A000000u + static_cast<unsigned>(i));
  return buf;
}
std::string numero_of(int i) { return std::to_string(1000000000LL + i * 7919LL); }

// A folder of `n` DTE sales of the company, removed with the object.
struct DteFolder {
  fs::path dir;
  explicit DteFolder(int n) {
    dir = fs::temp_directory_path() / ("tq5-bench-fel-" + std::to_string(::getpid()) + "-" + std::to_string(n));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (int i = 0; i < n; ++i) {
      testing::DteTexto d;
      d.serie = serie_of(i);
      d.numero = numero_of(i);
      d.id_receptor = std::to_string(3000000 + i);
      d.nombre_receptor = "CLIENTE NUMERO " + std::to_string(i);
      d.gran_total = std::to_string(100 + i) + ".50";
      d.iva = std::to_string(10 + i % 90) + ".77";
      d.descripciones = {"Resma de papel bond carta", "Caja de lapiceros azules"};
      std::ofstream(dir / ("dte-" + std::to_string(i) + ".xml"), std::ios::binary) << testing::dte_xml(d);
    }
  }
  ~DteFolder() { fs::remove_all(dir); }
};

std::string fixture(int n) {
  std::string sql = R"sql(
INSERT INTO monedas (id_moneda, nombre) VALUES ('GTQ', 'Quetzal');
INSERT INTO empresas (id_empresa, nit, nombre, idf_moneda_local) VALUES ('EMP-B', '98765434', 'Empresa', 'GTQ');
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal) VALUES ('PA-B', 'EMP-B', 2026);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, fecha_inicial)
  VALUES ('PM-B', 'EMP-B', 'PA-B', 3, '2026-03-01');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, nombre) VALUES ('TD-B', 'EMP-B', 'Ventas');
)sql";
  for (int i = 0; i < n; ++i) {
    if (!booked(i)) continue;
    sql += "INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, "
           "numero) VALUES ('DOC-B-" + std::to_string(i) + "', 'TD-B', 'PM-B', '2026-03-10', '" + serie_of(i) + "', '" +
           numero_of(i) + "');\n";
  }
  return sql;
}

// The import as the user runs it: the folder dialog answered, every file checked,
// read, decided and put into a list, each with its booked count from the database.
void BM_FelImportarXml(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto database = bench::database_with({fixture(n)});
  const bench::HostSession host(database, bench::HostCalls::not_recorded);
  gf_cargar_contexto_empresa(Value("EMP-B"));  // the session's company, as the host opens it
  DteFolder folder(n);
  DataStoreRef kept = CreateDataStore("ds_archivos_fel");
  int64_t listed = 0, apart = 0;
  user::when_opens("ws_documentos_fel", {[&](Window& w) {
                     auto& fel = dynamic_cast<fel::ws_documentos_fel&>(w);
                     for (auto _ : state) {
                       script::answer_dialog(script::DialogAnswer::choose(folder.dir.string()));
                       benchmark::DoNotOptimize(fel.wf_importar_xml());
                       listed = fel.dw_1->RowCount();
                       apart = fel.dw_2->RowCount();
                     }
                   },
                                         user::trigger("ue_cerrar")});
  str_parametro_fel p;
  p.ds_documentos = kept;
  p.parametros = Value("1|PM-B|TD-B");
  OpenWithParm("ws_documentos_fel", p);
  state.counters["listed"] = static_cast<double>(listed);
  state.counters["booked"] = static_cast<double>(apart);
  Destroy(kept);
}
// A folder ten times larger shows the cost growing with the files and no faster.
BENCHMARK(BM_FelImportarXml)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: the same files read and parsed by pugixml in a plain loop, the same
// values taken by fixed element paths, amounts and numbers converted.
struct Values {
  std::string nit_emisor, nit_receptor, tipo, establecimiento, nombre_emisor, nombre_receptor, fecha, serie,
      moneda, texto;
  std::optional<Decimal> total, iva;
  int64_t numero = 0;
};

void BM_FelPugixmlLoop(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  DteFolder folder(n);
  std::vector<std::string> paths;
  for (int i = 0; i < n; ++i) paths.push_back((folder.dir / ("dte-" + std::to_string(i) + ".xml")).string());
  int64_t total_numbers = 0;
  for (auto _ : state) {
    for (const std::string& path : paths) {
      pugi::xml_document doc;
      if (!doc.load_file(path.c_str())) continue;
      pugi::xml_node dte = doc.child("dte:GTDocumento").child("dte:SAT").child("dte:DTE");
      pugi::xml_node emision = dte.child("dte:DatosEmision");
      pugi::xml_node generales = emision.child("dte:DatosGenerales");
      pugi::xml_node emisor = emision.child("dte:Emisor");
      pugi::xml_node receptor = emision.child("dte:Receptor");
      pugi::xml_node totales = emision.child("dte:Totales");
      pugi::xml_node autorizacion = dte.child("dte:Certificacion").child("dte:NumeroAutorizacion");
      Values v;
      v.tipo = generales.attribute("Tipo").value();
      v.fecha = generales.attribute("FechaHoraEmision").value();
      v.moneda = generales.attribute("CodigoMoneda").value();
      v.nit_emisor = emisor.attribute("NITEmisor").value();
      v.nombre_emisor = emisor.attribute("NombreEmisor").value();
      v.establecimiento = emisor.attribute("CodigoEstablecimiento").value();
      v.nit_receptor = receptor.attribute("IDReceptor").value();
      v.nombre_receptor = receptor.attribute("NombreReceptor").value();
      for (pugi::xml_node item : emision.child("dte:Items").children("dte:Item")) {
        if (!v.texto.empty()) v.texto += "; ";
        v.texto += item.child_value("dte:Descripcion");
      }
      v.total = Decimal::parse(totales.child_value("dte:GranTotal"));
      v.iva = Decimal::parse(totales.child("dte:TotalImpuestos").child("dte:TotalImpuesto").attribute("TotalMontoImpuesto").value());
      v.serie = autorizacion.attribute("Serie").value();
      std::string_view numero = autorizacion.attribute("Numero").value();
      std::from_chars(numero.data(), numero.data() + numero.size(), v.numero);
      total_numbers += v.numero;
      benchmark::DoNotOptimize(v);
    }
  }
  benchmark::DoNotOptimize(total_numbers);
}
BENCHMARK(BM_FelPugixmlLoop)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- a workbook whose sheet unpacks to 100 MB -------------------------------------------

// This process's resident memory and its peak in KiB; reset_peak() starts the peak anew.
long status_kib(const char* field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
  }
  return 0;
}
void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The portal's layout, 33 columns a row, the texts in the shared strings: about 1 KB a
// row, 100 MB of sheet.
struct BigWorkbook {
  fs::path path;
  int64_t rows = 0;
  BigWorkbook() {
    path = fs::temp_directory_path() / ("tq5-bench-hoja-" + std::to_string(::getpid()) + ".xlsx");
    const std::vector<std::string> strings = {
        "Fecha de emisión", "2021-11-18T02:42:15", "8C6E27B4-9720-4D20-8A3D-A96F6C3E8E59", "FACT", "8C6E27B4",
        "2535474368", "GEN", "7001002", "FERRETERÍA LA CEIBA, SOCIEDAD ANÓNIMA", "11", "FERRETERÍA LA CEIBA, SUCURSAL MIXCO",
        "4500123K", "LIBRERÍA EL QUETZAL, SOCIEDAD ANÓNIMA", "12521337", "CERTIFICADORA DE EJEMPLO, S.A.", "Vigente",
        "GTQ", "No"};
    const int texto[] = {1, 2, 3, 4, 5, 6, -1, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};  // columns 1-17; -1 empty
    testing::GeneratedSheet sheet;
    sheet.head = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                 "<row r=\"1\"><c t=\"s\"><v>0</v></c></row>";
    sheet.row = "<row>";
    for (int c = 0; c < 17; ++c) {
      sheet.row += texto[c] < 0 ? "<c/>" : "<c t=\"s\"><v>" + std::to_string(texto[c]) + "</v></c>";
    }
    sheet.row += "<c><v>1289.999999</v></c><c><v>138.214286</v></c><c t=\"s\"><v>17</v></c>";
    for (int c = 21; c <= 33; ++c) sheet.row += "<c><v>0.000000</v></c>";
    sheet.row += "</row>";
    sheet.repeat = rows = 100'000'000 / static_cast<int64_t>(sheet.row.size());
    sheet.tail = "</sheetData></worksheet>";
    if (!testing::write_xlsx(path.string(), sheet, strings)) rows = 0;
  }
  ~BigWorkbook() { fs::remove(path); }
};

// The workbook import's reads of each row (the portal's layout) until the first cell
// holds no text; the rows read.
int64_t read_as_the_import(SpreadsheetReader& r) {
  int64_t row = 2;
  for (;; ++row) {
    if (r.cell_type(1, row, 1) != Value(kCellString)) break;
    for (int c : {1, 3, 4, 5, 8, 9, 10, 12, 13, 17, 20}) benchmark::DoNotOptimize(r.cell_text(1, row, c));
    for (int c : {18, 19}) benchmark::DoNotOptimize(r.cell_number(1, row, c));
  }
  return row - 2;
}

// Opening the workbook (its sheet read through once) and reading every row as the
// import does; the growth of memory at its peak beside the time.
void BM_XlsxSheet100MB(benchmark::State& state) {
  BigWorkbook book;
  if (book.rows == 0) return state.SkipWithError("the workbook could not be written");
  int64_t rows = 0;
  long peak = 0;
  for (auto _ : state) {
    reset_peak();
    const long before = status_kib("VmRSS:");
    SpreadsheetReader r;
    if (r.open(book.path.string()) != 1) return state.SkipWithError("the workbook did not open");
    rows = read_as_the_import(r);
    peak = std::max(peak, status_kib("VmHWM:") - before);
  }
  if (rows != book.rows) state.SkipWithError("not every row was read");
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["peak_MiB"] = static_cast<double>(peak) / 1024;
}
BENCHMARK(BM_XlsxSheet100MB)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: the same sheet inflated by libzip and parsed by expat once, with no
// handler.
void BM_XlsxSheetPlainExpat(benchmark::State& state) {
  BigWorkbook book;
  if (book.rows == 0) return state.SkipWithError("the workbook could not be written");
  std::vector<char> buffer(64 * 1024);
  for (auto _ : state) {
    int error = 0;
    zip_t* z = zip_open(book.path.string().c_str(), ZIP_RDONLY, &error);
    zip_file_t* f = z ? zip_fopen(z, "xl/worksheets/sheet1.xml", 0) : nullptr;
    XML_Parser p = XML_ParserCreate(nullptr);
    bool ok = f != nullptr;
    for (zip_int64_t n = 1; ok && n > 0;) {
      n = zip_fread(f, buffer.data(), buffer.size());
      ok = n >= 0 && XML_Parse(p, buffer.data(), static_cast<int>(n), n == 0) == XML_STATUS_OK;
    }
    XML_ParserFree(p);
    if (f) zip_fclose(f);
    if (z) zip_discard(z);
    if (!ok) return state.SkipWithError("the sheet did not parse");
  }
}
BENCHMARK(BM_XlsxSheetPlainExpat)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
