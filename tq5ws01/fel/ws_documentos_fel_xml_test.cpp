// The DTE XML folder import: the sale/purchase decision by mode and NITs with its
// questions, booked and rejected documents set apart, the folder's entries, files that
// are refused (a DOCTYPE, malformed, no DTE) and annulments.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>
#include <string>
#include <vector>

#include "common/host/functions.h"
#include "common/readers.h"
#include "runtime/readers/dte_text.h"
#include "tq5ws01/fel/fel_test_support.h"

namespace tq5::fel::testing {
namespace {

using tq5::testing::DteTexto;
using tq5::testing::dte_xml;

// Writes DTE files into folders of the test, imports a whole folder in a window opened with a
// given mode, and compares the lists and the message boxes with what the files should give. A test
// alters the DteTexto from dte(), turns it into XML with dte_xml(), stores it and calls
// importar(), whose callback looks at the window before it closes. Answers to boxes must be queued
// before importar(), and the boxes are examined after it. A document accepted for the mode and not
// yet booked belongs in dw_1; the others belong in dw_2, unless Yes to a question drops them.
constexpr const char* kOtro = "7001002";

class FelXml : public FelTest {
 protected:
  // By default the company is the issuer, so the document is a sale that modes 0 to 3 accept
  // without a question. The names are built from the NITs: several tests look for "RECEPTOR
  // 7001002" and replace its 16 characters, so a change of the prefix breaks them.
  DteTexto dte(std::string serie, int64_t numero, std::string emisor = kNitEmpresa, std::string receptor = kOtro) {
    DteTexto d;
    d.serie = std::move(serie);
    d.numero = std::to_string(numero);
    d.nit_emisor = std::move(emisor);
    d.nombre_emisor = "EMISOR " + d.nit_emisor;
    d.id_receptor = std::move(receptor);
    d.nombre_receptor = "RECEPTOR " + d.id_receptor;
    return d;
  }
  // Imports folder `nombre` in an opening with mode `modo`; `despues` runs right after.
  void importar(const std::string& nombre, const std::string& modo, std::function<void(ws_documentos_fel&)> despues) {
    // Queued before the window opens, because ue_xml() asks for the folder at once; with no answer
    // waiting the dialog counts as cancelled and nothing would be imported.
    script::answer_dialog_when_title("Directorio de XMLs", script::DialogAnswer::choose(carpeta(nombre)), 1);
    abrir({[&](Window& w) {
             fel(w).ue_xml();
             despues(fel(w));
           },
           user::trigger("ue_cerrar")},
          modo);
  }
};

// The ten cases of the decision, each asked with No to its question.
TEST_F(FelXml, ModeAndNitsDecideSaleOrPurchaseAndTheList) {
  // Three rows are less plain. CIVA is not accepted but asks nothing, so it goes to dw_2 as an
  // error in silence. The self-invoice in mode 8 is refused because the receiver's flag stays
  // empty once the issuer matches. Mode 5 is none the import knows: the document stays a sale with
  // a blank NIT and name, and is not accepted.
  struct Caso {
    const char* modo;
    const char* emisor;
    const char* receptor;
    const char* tipo;
    const char* procesamiento;
    const char* nit;
    // The list that gets the document; the test also requires the other one to be empty, so a row
    // added to both would fail.
    bool en_dw_1;
    const char* estado;
    const char* pregunta;
  } casos[] = {
      {"0", kNitEmpresa, kOtro, "FACT", "V", kOtro, true, "<null>", nullptr},
      {"0", kOtro, kNitEmpresa, "FACT", "C", kOtro, true, "<null>", nullptr},
      {"0", kOtro, "8002003", "FACT", "C", kOtro, false, "ERROR", "Documento de compras (1)"},
      {"1", kNitEmpresa, kOtro, "CIVA", "V", kOtro, false, "ERROR", nullptr},
      {"2", kNitEmpresa, kOtro, "FACT", "V", kOtro, true, "<null>", nullptr},
      {"3", kOtro, kNitEmpresa, "FACT", "V", kNitEmpresa, false, "ERROR", "Documento de ventas"},
      {"6", kOtro, kNitEmpresa, "CIVA", "C", kOtro, false, "ERROR", nullptr},
      {"7", kOtro, kNitEmpresa, "FACT", "C", kOtro, true, "<null>", nullptr},
      // a self-invoice: the receiver is not compared once the issuer is the company
      {"8", kNitEmpresa, kNitEmpresa, "FACT", "C", kNitEmpresa, false, "ERROR", "Documento de compras (2)"},
      {"5", kNitEmpresa, kOtro, "FACT", "V", "", false, "ERROR", nullptr},
  };
  int n = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.modo) + " " + c.emisor + " " + c.receptor + " " + c.tipo);
    // The counter gives each case its own folder, series and number. The files stay on disk
    // through the loop, so a shared folder would mix the cases.
    ++n;
    DteTexto d = dte("S" + std::to_string(n), 100 + n, c.emisor, c.receptor);
    d.tipo = c.tipo;
    d.establecimiento = "3";
    const std::string folder = "caso" + std::to_string(n);
    escribir(folder + "/dte.xml", dte_xml(d));
    // Button 2 is No, which keeps the document and sends it to dw_2 with "ERROR"; Yes would drop
    // it. The answer is queued also for cases that ask nothing, and the reset at the end of the
    // round removes it then.
    script::answer_message_box_when_title("Error", 2);
    importar(folder, c.modo, [&](ws_documentos_fel& f) {
      DataWindow& lista = c.en_dw_1 ? *f.dw_1 : *f.dw_2;
      EXPECT_EQ((c.en_dw_1 ? f.dw_2 : static_cast<DataWindow*>(f.dw_1))->RowCount(), 0);
      ASSERT_EQ(lista.RowCount(), 1);
      EXPECT_EQ(column_texts(lista, "procesamiento"), textos({c.procesamiento}));
      EXPECT_EQ(column_texts(lista, "nit"), textos({c.nit}));
      EXPECT_EQ(column_texts(lista, "estado"), textos({c.estado}));
      // Every file carries establishment 3, but the import fills the column only for sales, so a
      // purchase must show null.
      EXPECT_EQ(column_texts(lista, "sucursal"), textos({std::string(c.procesamiento) == "V" ? "3" : "<null>"}));
      EXPECT_EQ(column_texts(lista, "comentario"),
                textos({std::string(c.tipo) == "CIVA" ? "" : "Cuaderno universitario de 100 hojas"}));
      EXPECT_EQ(column_texts(lista, "nombre_archivo"), textos({"dte.xml"}));
    });
    auto cajas = script::take_message_boxes();
    if (c.pregunta) {
      ASSERT_EQ(cajas.size(), 1u);
      EXPECT_EQ(cajas[0].title, "Error");
      // rfind() with position 0 is a test for the beginning: the text need only start with the
      // case's words, which tell the three questions apart.
      EXPECT_EQ(cajas[0].text.rfind(c.pregunta, 0), 0u) << cajas[0].text;
      EXPECT_NE(cajas[0].text.find("¿Desea abortar todo el proceso?"), std::string::npos);
      EXPECT_EQ(cajas[0].buttons, Buttons::YesNo);
      // No is the default, so a mere Enter keeps the document and lets the import go on.
      EXPECT_EQ(cajas[0].default_button, 2);
    } else {
      EXPECT_TRUE(cajas.empty());
    }
    script::reset();
  }
}

TEST_F(FelXml, ValuesOfAnAcceptedSale) {
  // The number is above 2,147,483,647, so it would change if a step on the way held it in a signed
  // 32-bit integer.
  DteTexto d = dte("A3F2", 2847561930);
  d.prefijo = "sat";  // any prefix
  // The last second of the month, at six hours behind UTC. The date has to be the one written, 31
  // March; converted to UTC it would be 05:59 on 1 April and fall into the next month.
  d.fecha = "2026-03-31T23:59:59.120-06:00";
  d.gran_total = "1120.01";
  d.iva = "120.00";
  d.moneda = "USD";
  d.descripciones = {"Papel", "Tinta"};
  escribir("f/venta.xml", dte_xml(d));
  importar("f", "1", [&](ws_documentos_fel& f) {
    ASSERT_EQ(f.dw_1->RowCount(), 1);
    EXPECT_EQ(f.dw_1->GetItemDate(1, "fecha"), Date(Value("2026-03-31")));
    EXPECT_EQ(f.dw_1->GetItemDecimal(1, "total"), Value(*Decimal::parse("1120.01")));
    EXPECT_EQ(f.dw_1->GetItemDecimal(1, "iva"), Value(*Decimal::parse("120")));
    EXPECT_EQ(compare(f.dw_1->GetItemNumber(1, "numero"), Value(int64_t{2847561930})), 0);
    EXPECT_EQ(column_texts(*f.dw_1, "tipo"), textos({"FACT"}));
    EXPECT_EQ(column_texts(*f.dw_1, "moneda"), textos({"USD"}));
    EXPECT_EQ(column_texts(*f.dw_1, "nombre"), textos({"RECEPTOR 7001002"}));
    EXPECT_EQ(column_texts(*f.dw_1, "comentario"), textos({"Papel; Tinta"}));
    // The import joins folder and name with a backslash unless the folder already ends in one, so
    // that separator is expected here whatever the platform's own is.
    EXPECT_EQ(column_texts(*f.dw_1, "ruta_completa"), textos({(carpeta("f") + "\\venta.xml").c_str()}));
    EXPECT_EQ(f.st_path->Text(), carpeta("f"));
    EXPECT_EQ(f.st_archivo->Text(), "");
    // The imported list's first document is the marked one.
    EXPECT_EQ(f.istr_fel.serie, Value("A3F2"));
    // An XML import leaves the options shown, whereas a workbook import through ue_xls() hides
    // them.
    EXPECT_TRUE(f.gb_productos->Visible());
    EXPECT_TRUE(f.rb_descripcion->Visible());
  });
}

// The company's NIT ends in K; the file writes it with a small k.
TEST_F(FelXml, NitWithASmallKIsTheCompanys) {
  // In mode 6 only the receiver is compared. A comparison that minded the case of the K would ask
  // its question and move the document to dw_2.
  escribir("f/compra.xml", dte_xml(dte("K1", 1, kOtro, "4500123k")));
  importar("f", "6", [&](ws_documentos_fel& f) { EXPECT_EQ(f.dw_1->RowCount(), 1); });
  EXPECT_TRUE(script::message_boxes().empty());
}

// Under a type without VAT each document's NITs decide: the company's sale, its purchase
// and another company's document, whatever form the company's NIT takes.
TEST_F(FelXml, TheCompanysNitInItsUsualForms) {
  for (const FormaDelNit& forma : kFormasDelNit) {
    SCOPED_TRACE(std::string("empresa '") + forma.empresa + "', documento '" + forma.documento + "'");
    nit_de_empresa(forma.empresa);
    escribir("f/1.xml", dte_xml(dte("V1", 11, forma.documento, "3141592")));
    escribir("f/2.xml", dte_xml(dte("C1", 12, kOtro, forma.documento)));
    escribir("f/3.xml", dte_xml(dte("O1", 13, "8002003", "5550001")));
    // Only O1 raises the question: the company is neither its issuer nor its receiver. No keeps
    // it, as an error in dw_2.
    script::answer_message_box_when_title("Error", 2);
    importar("f", "0", [&](ws_documentos_fel& f) {
      auto lista = documentos(*f.dw_1);
      // Sorted here so that the check is about the decision alone and does not depend on the order
      // the list definition gives.
      std::sort(lista.begin(), lista.end());
      EXPECT_EQ(lista, textos({"C1 C 7001002 <null>", "V1 V 3141592 <null>"}));
      EXPECT_EQ(documentos(*f.dw_2), textos({"O1 C 8002003 ERROR"}));
    });
    std::vector<std::string> preguntas;
    // The first 24 characters are exactly "Documento de compras (1)", enough to tell this question
    // from the one numbered 2.
    for (const auto& caja : script::take_message_boxes()) preguntas.push_back(caja.text.substr(0, 24));
    EXPECT_EQ(preguntas, textos({"Documento de compras (1)"}));
    script::reset();
  }
}

TEST_F(FelXml, BookedCountsSetDocumentsApart) {
  escribir("f/1.xml", dte_xml(dte("B", 2)));  // booked twice
  escribir("f/2.xml", dte_xml(dte("N", 9)));  // the host answers -1 below
  escribir("f/3.xml", dte_xml(dte("A", 1)));
  override_host_function("gf_documentos_operados", [](std::vector<Value>& a) {
    // A negative count is neither "not booked", which would lead to dw_1, nor "booked", which
    // would write OPERADO, nor null, which would write ERROR. The document therefore lands in dw_2
    // with its state left null.
    if (a[1].as_string() == "N") return Value(int64_t{-1});
    return Value(a[1].as_string() == "B" ? int64_t{2} : int64_t{0});
  });
  importar("f", "2", [&](ws_documentos_fel& f) {
    EXPECT_EQ(column_texts(*f.dw_1, "serie"), textos({"A"}));
    EXPECT_EQ(column_texts(*f.dw_1, "estado"), textos({"<null>"}));
    EXPECT_EQ(column_texts(*f.dw_2, "serie"), textos({"B", "N"}));
    EXPECT_EQ(column_texts(*f.dw_2, "estado"), textos({"OPERADO", "<null>"}));
  });
}

// A count that fails sets its document apart as an error, never into the pending list;
// the database's text is shown once for the import.
TEST_F(FelXml, FailedCountsSetDocumentsApartAsErrorsReportedOnce) {
  escribir("f/1.xml", dte_xml(dte("A", 1)));
  escribir("f/2.xml", dte_xml(dte("N", 9)));
  escribir("f/3.xml", dte_xml(dte("P", 8)));
  // The counts asked together fail first; each document is then asked alone.
  tr_->fail_named("conteos_de_documentos_por_series", 1, "falla del conjunto");
  // The number is the call that fails: the first asks for A and the third for P, while the second,
  // for N, succeeds. So N alone reaches dw_1, and the two null counts become "ERROR".
  for (int n : {1, 3}) tr_->fail_named("conteo_de_documentos_por_serie_y_numero", n, "falla inyectada");
  importar("f", "2", [&](ws_documentos_fel& f) {
    EXPECT_EQ(column_texts(*f.dw_1, "serie"), textos({"N"}));
    EXPECT_EQ(column_texts(*f.dw_2, "serie"), textos({"A", "P"}));
    EXPECT_EQ(column_texts(*f.dw_2, "estado"), textos({"ERROR", "ERROR"}));
  });
  const auto cajas = script::message_boxes();
  // Three statements fail but one box appears, with the text of a single count. The failure of the
  // joint query is not shown, since asking one by one takes its place.
  ASSERT_EQ(cajas.size(), 1u);
  EXPECT_EQ(cajas[0].title, "Error");
  EXPECT_EQ(cajas[0].text, "falla inyectada");
}

TEST_F(FelXml, EstablishmentOnASaleIsKeptOnlyWhenANumber) {
  // What the file holds, then what the column shows. "0" is a number and is kept, so it must not
  // be taken for an empty value.
  const char* casos[][2] = {{"", "<null>"}, {"A1", "<null>"}, {"0", "0"}, {"3", "3"}};
  int n = 0;
  for (const auto& c : casos) {
    DteTexto d = dte("E" + std::to_string(n), n);
    d.establecimiento = c[0];
    // The counter is raised only here, after the series and the number have used it, so series E0
    // lies in 0.xml and the rows come out in the order of the table.
    escribir("f/" + std::to_string(n++) + ".xml", dte_xml(d));
  }
  importar("f", "1", [&](ws_documentos_fel& f) {
    EXPECT_EQ(column_texts(*f.dw_1, "sucursal"), textos({"<null>", "<null>", "0", "3"}));
  });
}

// Only files named *.xml in any case; subfolders and other files are skipped. The list
// is replaced, then sorted by the definition.
TEST_F(FelXml, FolderEntriesAndTheListReplaced) {
  guardar({"Z", 99});
  escribir("f/b.xml", dte_xml(dte("B1", 1)));
  escribir("f/A.XML", dte_xml(dte("A1", 1)));
  escribir("f/c.txt", dte_xml(dte("C1", 1)));
  // The folder's own name ends in .xml, so the name test alone would let it through; its folder
  // flag skips it. D1 inside is not found either, because the import does not go down into
  // subfolders.
  escribir("f/sub.xml/d.xml", dte_xml(dte("D1", 1)));
  importar("f", "1", [&](ws_documentos_fel& f) {
    EXPECT_EQ(column_texts(*f.dw_1, "serie"), textos({"A1", "B1"}));
    EXPECT_EQ(f.dw_2->RowCount(), 0);
  });
  // No XML file at all: both lists end empty and the options are shown.
  escribir("vacia/nota.txt", "x");
  importar("vacia", "1", [&](ws_documentos_fel& f) {
    // Both lists are reset as soon as a folder is chosen, before any file is looked at, so a
    // folder without documents still empties them.
    EXPECT_EQ(f.dw_1->RowCount(), 0);
    EXPECT_TRUE(f.gb_productos->Visible());
    // With no row in the list there is no marked document, and its series is null.
    EXPECT_TRUE(f.istr_fel.serie.is_null());
  });
}

// A folder given with a final "\" gets no second one.
TEST_F(FelXml, FolderEndingInABackslash) {
  escribir("f/x.xml", dte_xml(dte("X", 1)));
  script::answer_dialog(script::DialogAnswer::choose(carpeta("f") + "\\"));
  abrir({[&](Window& w) {
    fel(w).ue_xml();
    EXPECT_EQ(column_texts(*fel(w).dw_1, "ruta_completa"), textos({(carpeta("f") + "\\x.xml").c_str()}));
  }},
        "1");
}

// A DOCTYPE whose entity names a local file is refused before anything is read, and
// the file's text shows nowhere; malformed files and other XML are reported too.
TEST_F(FelXml, RefusedFilesAreReportedAndSkipped) {
  const std::string secreto = escribir("secreto.txt", "CLAVE-0451");
  std::string con_doctype = dte_xml(dte("D", 1));
  // Inserted after the first line because a DOCTYPE has to stand before the root element.
  con_doctype.insert(con_doctype.find('\n') + 1,
                     "<!DOCTYPE x [<!ENTITY s SYSTEM \"file://" + secreto + "\">]>\n");
  // The entity takes the place of the receiver's name, a value the list shows. If it were
  // expanded, the text of the other file would appear in the column nombre, where the loop below
  // looks for it.
  con_doctype.replace(con_doctype.find("RECEPTOR 7001002"), 16, "&s;");
  const std::string a = escribir("f/a.xml", con_doctype);
  const std::string b = escribir("f/b.xml", "<dte:GTDocumento xmlns:dte=\"x\"><dte:SAT>");
  // Well-formed XML, so the check passes it with 0; load() then finds neither a DTE nor an
  // annulment, and its result 0 is the number in the third box.
  const std::string c = escribir("f/c.xml", "<Factura><Total>5</Total></Factura>");
  // An annulment gives a box and no row, which is why four boxes stand against a single imported
  // document.
  const std::string d = escribir("f/d.xml", tq5::testing::anulacion_xml("UUID-1234"));
  escribir("f/e.xml", dte_xml(dte("E", 5)));
  importar("f", "1", [&](ws_documentos_fel& f) {
    EXPECT_EQ(column_texts(*f.dw_1, "serie"), textos({"E"}));
    EXPECT_EQ(f.dw_2->RowCount(), 0);
    for (DataWindow* lista : {static_cast<DataWindow*>(f.dw_1), f.dw_2}) {
      for (const char* col : {"nombre", "comentario", "nit"})
        for (const std::string& t : column_texts(*lista, col)) EXPECT_EQ(t.find("CLAVE"), std::string::npos);
    }
  });
  auto cajas = script::take_message_boxes();
  ASSERT_EQ(cajas.size(), 4u);
  EXPECT_EQ(cajas[0].title, "Errores de Validación de XML (XMLParseFile) ");
  EXPECT_EQ(cajas[0].text, carpeta("f") + "\\a.xml (" + std::to_string(kXmlDoctypeRefused) + ")");
  EXPECT_EQ(cajas[1].title, "Errores de Validación de XML (XMLParseFile) ");
  // Only the beginning is compared: the number in brackets comes from the parser and depends on
  // the kind of fault it finds.
  EXPECT_EQ(cajas[1].text.rfind(carpeta("f") + "\\b.xml (", 0), 0u);
  EXPECT_EQ(cajas[2].title, "Error");
  EXPECT_EQ(cajas[2].text, "Ignorando '[" + carpeta("f") + "\\c.xml] por errores de parseo del XML. No es DTE ni Anulación [0]");
  EXPECT_EQ(cajas[3].title, "ANULACIÓN");
  EXPECT_EQ(cajas[3].text, "[" + carpeta("f") + "\\d.xml]\r\nANULA A\r\n{UUID-1234}");
  for (const auto& caja : cajas) EXPECT_EQ(caja.text.find("CLAVE"), std::string::npos);
}

// Files that are no regular files, or no well-formed XML, or no whole DTE: each gets its
// box, then the next file is read; a pipe does not keep the import waiting. At every
// box the lists hold the documents of the files before it.
TEST_F(FelXml, HostileFilesAreRefusedOneByOne) {
  escribir("f/01.xml", dte_xml(dte("G1", 1)));
  // A pipe with no writer: a plain open for reading would wait until somebody opens it for
  // writing. The next file reaches the same pipe through a link, so a check of the link itself
  // would not be enough.
  ASSERT_EQ(::mkfifo(carpeta("f/02.xml").c_str(), 0600), 0);
  fs::create_symlink(carpeta("f/02.xml"), carpeta("f/03.xml"));
  fs::create_symlink("/dev/null", carpeta("f/04.xml"));
  const int zocalo = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string ruta_zocalo = carpeta("f/05.xml");
  // strcpy() does not check the size of sun_path, so a long temporary path has to stop the test
  // here. Strictly less leaves room for the closing zero.
  ASSERT_LT(ruta_zocalo.size(), sizeof addr.sun_path);
  std::strcpy(addr.sun_path, ruta_zocalo.c_str());
  // Binding is what creates the socket's entry in the folder; the descriptor stays open until the
  // import has ended.
  ASSERT_EQ(::bind(zocalo, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  std::string entidad = dte_xml(dte("X6", 6));
  // The entity is declared nowhere, since this file has no DOCTYPE, so the reference itself is
  // what gets refused.
  entidad.replace(entidad.find("RECEPTOR 7001002"), 16, "&xxe;");
  escribir("f/06.xml", entidad);
  std::string latin1 = dte_xml(dte("X7", 7));
  // The single byte D1 is a letter in Latin-1. In UTF-8 it opens a two-byte character and the O
  // after it cannot complete one, so the text does not decode.
  latin1.replace(latin1.find("RECEPTOR 7001002"), 16, "PEQUE\xD1O");
  escribir("f/07.xml", latin1);
  // Well-formed and with the right root, but without issuer, receiver, items or certification. It
  // passes the XML check and is refused by load(), hence the other title on the last box.
  escribir("f/08.xml",
           "<dte:GTDocumento xmlns:dte=\"http://www.sat.gob.gt/dte/fel/0.2.0\"><dte:SAT><dte:DTE><dte:DatosEmision>"
           "<dte:DatosGenerales Tipo=\"FACT\" CodigoMoneda=\"GTQ\" FechaHoraEmision=\"2026-03-10T10:15:00\"/>"
           "</dte:DatosEmision></dte:DTE></dte:SAT></dte:GTDocumento>");
  escribir("f/09.xml", dte_xml(dte("G9", 9)));

  std::vector<int64_t> filas_en_cada_caja;
  ws_documentos_fel* ventana = nullptr;
  // The condition runs at each box, which makes it the place to note the rows dw_1 holds at that
  // moment. It returns false, so this answer is not used for any of them.
  script::answer_message_box_when(
      [&](const script::MessageBoxRecord&) {
        filas_en_cada_caja.push_back(ventana->dw_1->RowCount());
        return false;
      },
      1);
  auto importar_desde = [&](Window& w) {
    ventana = &fel(w);
    fel(w).ue_xml();
    EXPECT_EQ(column_texts(*fel(w).dw_1, "serie"), textos({"G1", "G9"}));
    EXPECT_EQ(fel(w).dw_2->RowCount(), 0);
  };
  script::answer_dialog_when_title("Directorio de XMLs", script::DialogAnswer::choose(carpeta("f")), 1);
  // The import runs on another thread so that a wait on the pipe can be noticed. The lambda uses
  // the test's variables by reference, so the thread must have ended before they go out of scope.
  auto hecho = std::async(std::launch::async, [&] { abrir({importar_desde, user::trigger("ue_cerrar")}, "1"); });
  if (hecho.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    // Opening the pipe for writing releases a reader stuck on it, and closing it gives that reader
    // an end of file; without this the wait below would not return. O_NONBLOCK keeps this open
    // from waiting itself: with no reader it fails and w is negative.
    const int w = ::open(carpeta("f/02.xml").c_str(), O_WRONLY | O_NONBLOCK);
    if (w >= 0) ::close(w);
    ADD_FAILURE() << "the import waited on the pipe";
  }
  hecho.wait();
  ::close(zocalo);

  auto cajas = script::take_message_boxes();
  ASSERT_EQ(cajas.size(), 7u);
  const std::string validacion = "Errores de Validación de XML (XMLParseFile) ";
  const std::pair<const char*, int> revisiones[] = {{"02", kXmlFileUnreadable}, {"03", kXmlFileUnreadable},
                                                    {"04", kXmlFileUnreadable}, {"05", kXmlFileUnreadable},
                                                    {"06", kXmlReferenceRefused}, {"07", kXmlEncodingRefused}};
  for (size_t i = 0; i < std::size(revisiones); ++i) {
    EXPECT_EQ(cajas[i].title, validacion);
    EXPECT_EQ(cajas[i].text, carpeta("f") + "\\" + revisiones[i].first + ".xml (" +
                                 std::to_string(revisiones[i].second) + ")");
  }
  EXPECT_EQ(cajas[6].title, "Error");
  EXPECT_EQ(cajas[6].text,
            "Ignorando '[" + carpeta("f") + "\\08.xml] por errores de parseo del XML. No es DTE ni Anulación [0]");
  // Round brackets make seven elements of value 1; braces would make the two elements 7 and 1.
  // Each box sees one row, G1, because the import adds the documents it has read before it shows a
  // box.
  EXPECT_EQ(filas_en_cada_caja, (std::vector<int64_t>(7, 1)));
}

// Whole DTEs with one thing XML does not allow, which the parse alone would let through:
// each gets the parse-check box with its result, and the files around them are read.
TEST_F(FelXml, WhatXmlDoesNotAllowIsRefusedFileByFile) {
  const std::string dte_entero = dte_xml(dte("M", 1));
  // Works on a fresh copy, so each case has exactly one fault. A text that is not found is
  // reported by name, and replace() then throws for the bad position, so a case cannot run
  // unaltered.
  auto con = [&](std::string_view buscado, std::string_view puesto) {
    std::string x = dte_entero;
    const size_t at = x.find(buscado);
    EXPECT_NE(at, std::string::npos) << buscado;
    return x.replace(at, buscado.size(), puesto);
  };
  const std::string raiz = "</dte:GTDocumento>\n";
  const struct {
    const char* archivo;
    std::string bytes;
    // The result the check must give. The cases cover a repeated attribute, "<" inside an
    // attribute value, control characters 01 and 1B, an element and a text after the root, and
    // "--" inside a comment.
    int revision;
  } casos[] = {
      {"02", con("<dte:Receptor ", "<dte:Receptor IDReceptor=\"CF\" "), kXmlDuplicateAttributeRefused},
      {"03", con("RECEPTOR 7001002", "RECEPTOR <7001002>"), kXmlLessThanInAttributeRefused},
      {"04", con("Cuaderno universitario", "Cuaderno\x01universitario"), kXmlCharacterRefused},
      {"05", con("RECEPTOR 7001002", "RECEPTOR\x1B" "7001002"), kXmlCharacterRefused},
      {"06", dte_entero + "<dte:GTDocumento xmlns:dte=\"http://www.sat.gob.gt/dte/fel/0.2.0\"/>\n",
       kXmlOutsideRootRefused},
      {"07", con(raiz, raiz + "copia firmada\n"), kXmlOutsideRootRefused},
      {"08", con("<dte:SAT ", "<!-- copia -- firmada --><dte:SAT "), kXmlCommentRefused},
  };
  escribir("f/01.xml", dte_xml(dte("G1", 1)));
  for (const auto& c : casos) escribir(std::string("f/") + c.archivo + ".xml", c.bytes);
  escribir("f/09.xml", dte_xml(dte("G9", 9)));
  importar("f", "1", [&](ws_documentos_fel& f) {
    EXPECT_EQ(column_texts(*f.dw_1, "serie"), textos({"G1", "G9"}));
    EXPECT_EQ(f.dw_2->RowCount(), 0);
  });
  auto cajas = script::take_message_boxes();
  // G1 and G9 raise no box, so the boxes pair off with the cases by index, in the order of the
  // file names.
  ASSERT_EQ(cajas.size(), std::size(casos));
  for (size_t i = 0; i < std::size(casos); ++i) {
    SCOPED_TRACE(casos[i].archivo);
    EXPECT_EQ(cajas[i].title, "Errores de Validación de XML (XMLParseFile) ");
    EXPECT_EQ(cajas[i].text,
              carpeta("f") + "\\" + casos[i].archivo + ".xml (" + std::to_string(casos[i].revision) + ")");
  }
}

// Booked documents and the ones set aside keep the folder's order in dw_2, across the
// questions and across the documents whose counts are asked together.
TEST_F(FelXml, SetApartInTheFolderOrder) {
  for (int i = 0; i < 300; ++i) {
    char nombre[24];
    // Three digits with leading zeros make the order of the names the order of the numbers;
    // without them 10.xml would sort before 2.xml. The longest name and its closing zero take 10
    // of the 24 bytes.
    std::snprintf(nombre, sizeof nombre, "f/%03d.xml", i);
    // B, C and A'1 are booked, and X has another issuer, which mode 1 questions. They lie far
    // apart so that different groups of counts are involved; the question at 140 also ends a group
    // early. The quote in A'1 has to reach the query as part of the series for its booking to be
    // found.
    DteTexto d = i == 40 ? dte("B", 2) : i == 140 ? dte("X", 140, kOtro) : i == 270 ? dte("C", 3)
                 : i == 299 ? dte("A'1", 1) : dte("N" + std::to_string(i), i);
    escribir(nombre, dte_xml(d));
  }
  script::answer_message_box_when_title("Error", 2);
  importar("f", "1", [&](ws_documentos_fel& f) {
    EXPECT_EQ(column_texts(*f.dw_2, "serie"), textos({"B", "X", "C", "A'1"}));
    EXPECT_EQ(column_texts(*f.dw_2, "estado"), textos({"OPERADO", "ERROR", "OPERADO", "OPERADO"}));
    EXPECT_EQ(column_texts(*f.dw_2, "nombre_archivo"), textos({"040.xml", "140.xml", "270.xml", "299.xml"}));
    // 300 files less the four set apart.
    EXPECT_EQ(f.dw_1->RowCount(), 296);
  });
  EXPECT_EQ(script::take_message_boxes().size(), 1u);
}

// The document text joins every item's description: cut to the length of the list's
// column, at a character's end.
TEST_F(FelXml, DocumentTextIsCutToItsColumn) {
  DteTexto d = dte("T", 1);
  d.descripciones.clear();
  std::string todo;
  // An item has 12 to 14 characters, and with the separators the whole text comes to 6,288, well
  // over the column's length. The accented letter and the sign º take two bytes each and € takes
  // three, so a cut counted in bytes would end elsewhere.
  for (int i = 0; i < 400; ++i) {
    d.descripciones.push_back("Lápiz nº " + std::to_string(i) + " €");
    todo += (i ? "; " : "") + d.descripciones.back();
  }
  escribir("f/largo.xml", dte_xml(d));
  importar("f", "1", [&](ws_documentos_fel& f) {
    const std::string tipo = f.dw_1->Describe("comentario.coltype");
    ASSERT_EQ(tipo.rfind("char(", 0), 0u) << tipo;
    // Skips the five characters of "char(" and reads digits up to the bracket, so "char(1024)"
    // gives 1024. The length comes from the list's definition: if that changes and the import's
    // own constant does not, this test fails.
    const int64_t largo = std::stoll(tipo.substr(5));
    const Value comentario = f.dw_1->GetItemString(1, "comentario");
    EXPECT_EQ(Len(comentario).as_long(), largo);
    EXPECT_EQ(comentario, Left(Value(todo), Value(largo)));
  });
}

// Certified documents as certifiers write them, of the company whose NIT ends in K: its
// sales to a final consumer and to a person, a credit note another company gave it, and
// the annulment of the first.
TEST_F(FelXml, CertifiedDocumentsOfTheCompany) {
  fs::create_directories(dir_ / "f");
  for (const char* nombre : {"dte_factura_consumidor_final.xml", "dte_factura_cambiaria.xml", "dte_nota_credito.xml",
                             "anulacion.xml"})
    fs::copy_file(fijo(nombre), dir_ / "f" / nombre);
  importar("f", "0", [&](ws_documentos_fel& f) {
    ASSERT_EQ(f.dw_1->RowCount(), 3);
    EXPECT_EQ(f.dw_2->RowCount(), 0);
    // Finds a document's row by its series, so the checks do not depend on the sort order. Rows
    // count from 1, hence the added one; a series that is missing gives the row after the last.
    auto fila = [&](const char* serie) {
      const std::vector<std::string> series = column_texts(*f.dw_1, "serie");
      const auto at = std::find(series.begin(), series.end(), serie);
      EXPECT_NE(at, series.end()) << serie;
      return static_cast<int64_t>(at - series.begin()) + 1;
    };
    const int64_t cf = fila("8C6E27B4"), cambiaria = fila("F1D2C3B4"), nota = fila("5E6F7A8B");
    EXPECT_EQ(f.dw_1->GetItemString(cf, "procesamiento"), Value("V"));
    EXPECT_EQ(f.dw_1->GetItemString(cf, "nit"), Value("CF"));
    EXPECT_EQ(f.dw_1->GetItemString(cf, "nombre"), Value("CONSUMIDOR FINAL"));
    EXPECT_EQ(f.dw_1->GetItemString(cf, "sucursal"), Value("2"));
    // Total and VAT have six decimals in the file and must arrive unrounded.
    EXPECT_EQ(f.dw_1->GetItemDecimal(cf, "total"), Value(*Decimal::parse("200.000001")));
    EXPECT_EQ(f.dw_1->GetItemDecimal(cf, "iva"), Value(*Decimal::parse("18.964286")));
    EXPECT_EQ(compare(f.dw_1->GetItemNumber(cf, "numero"), Value(int64_t{2535474368})), 0);
    EXPECT_EQ(f.dw_1->GetItemDate(cf, "fecha"), Date(Value("2021-11-18")));
    EXPECT_EQ(f.dw_1->GetItemString(cf, "comentario"), Value("GASOLINA SUPER; LUBRICANTE 1/4 & FILTRO ÑANDÚ"));
    // The empty part between the two commas is kept: the name is taken as it is written, not split
    // and joined again.
    EXPECT_EQ(f.dw_1->GetItemString(cambiaria, "nombre"), Value("PEREZ,,LOPEZ,JUAN,CARLOS"));
    EXPECT_EQ(f.dw_1->GetItemString(cambiaria, "nit"), Value("1234567K"));
    EXPECT_EQ(f.dw_1->GetItemString(cambiaria, "moneda"), Value("USD"));
    EXPECT_EQ(f.dw_1->GetItemDate(cambiaria, "fecha"), Date(Value("2021-12-01")));
    EXPECT_EQ(f.dw_1->GetItemString(nota, "procesamiento"), Value("C"));
    // The company received this note, so it is a purchase and the NIT shown is the issuer's.
    EXPECT_EQ(f.dw_1->GetItemString(nota, "nit"), Value("7001002"));
    EXPECT_EQ(f.dw_1->GetItemString(nota, "tipo"), Value("NCRE"));
    EXPECT_TRUE(f.dw_1->GetItemString(nota, "sucursal").is_null());
  });
  auto cajas = script::take_message_boxes();
  // The annulment only shows its box. The invoice it names is still one of the three rows counted
  // above.
  ASSERT_EQ(cajas.size(), 1u);
  EXPECT_EQ(cajas[0].title, "ANULACIÓN");
  EXPECT_EQ(cajas[0].text,
            "[" + carpeta("f") + "\\anulacion.xml]\r\nANULA A\r\n{8C6E27B4-9720-4D20-8A3D-A96F6C3E8E59}");
}

// Yes to a NIT question drops that file; then "continue?" No ends the walk, Yes goes on.
TEST_F(FelXml, AbortingAtAQuestionAsksWhetherToGoOn) {
  escribir("f/1.xml", dte_xml(dte("A", 1)));
  escribir("f/2.xml", dte_xml(dte("B", 7, kOtro, kOtro)));
  escribir("f/3.xml", dte_xml(dte("C", 8)));
  // The answer to the second box: 2 is No and stops after A, 1 is Yes and goes on to C. B is in
  // neither list both times, because Yes to its question returns before the document is stored.
  for (int seguir : {2, 1}) {
    SCOPED_TRACE(seguir);
    script::answer_message_box_when_title("Error", 1);
    script::answer_message_box_when_title("Después de error", seguir);
    importar("f", "1", [&](ws_documentos_fel& f) {
      EXPECT_EQ(column_texts(*f.dw_1, "serie"), seguir == 2 ? textos({"A"}) : textos({"A", "C"}));
      EXPECT_EQ(f.dw_2->RowCount(), 0);
    });
    auto cajas = script::take_message_boxes();
    ASSERT_EQ(cajas.size(), 2u);
    EXPECT_EQ(cajas[1].text, "¿Desea continuar procesando documentos?");
    EXPECT_EQ(cajas[1].default_button, 2);
    // Clears the scripted answers, so the second round works with its own.
    script::reset();
  }
}

// A cancelled dialog changes nothing; a second import replaces the first one's list.
TEST_F(FelXml, CancelledDialogAndASecondImport) {
  guardar({"Z", 99});
  escribir("f/a.xml", dte_xml(dte("A", 1)));
  escribir("f/b.xml", dte_xml(dte("B", 2)));  // booked: into dw_2
  escribir("g/c.xml", dte_xml(dte("C", 7)));
  // The answers are used in this order: one cancel for the direct call, one for the first
  // ue_xml(), then the two folders.
  for (auto respuesta : {script::DialogAnswer::cancel(), script::DialogAnswer::cancel(),
                         script::DialogAnswer::choose(carpeta("f")), script::DialogAnswer::choose(carpeta("g"))})
    script::answer_dialog(respuesta);
  abrir({[&](Window& w) {
           auto& f = fel(w);
           EXPECT_EQ(f.wf_importar_xml(), -1);
           f.ue_xml();
           EXPECT_FALSE(f.gb_productos->Visible());
           EXPECT_EQ(column_texts(*f.dw_1, "serie"), textos({"Z"}));
           f.ue_xml();
           EXPECT_EQ(column_texts(*f.dw_1, "serie"), textos({"A"}));
           EXPECT_EQ(column_texts(*f.dw_2, "serie"), textos({"B"}));
           f.ue_xml();
           EXPECT_EQ(column_texts(*f.dw_1, "serie"), textos({"C"}));
           // B came from the first folder; dw_2 has to be emptied along with dw_1, or it would
           // still stand here.
           EXPECT_EQ(f.dw_2->RowCount(), 0);
         },
         user::trigger("ue_cerrar")},
        "1");
}

// Cancel after an import: the kept list is as before, and the options are shown at the
// next opening, as the import left them.
TEST_F(FelXml, CancelAfterAnImportKeepsTheListAndTheOptionsVisibility) {
  guardar({"Z", 99});
  escribir("f/a.xml", dte_xml(dte("A", 1)));
  importar("f", "1", [&](ws_documentos_fel& f) { EXPECT_EQ(column_texts(*f.dw_1, "serie"), textos({"A"})); });
  // The import worked on the window's own lists; closing by ue_cerrar hands nothing back, so the
  // saved list still has its one row.
  EXPECT_EQ(column_texts(*guardados, "serie"), textos({"Z"}));
  abrir({[&](Window& w) { EXPECT_TRUE(fel(w).gb_productos->Visible()); }}, "1");
}

}  // namespace
}  // namespace tq5::fel::testing
