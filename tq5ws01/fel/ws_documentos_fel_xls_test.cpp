// The workbook import over XLS and XLSX files: the documents of the first sheet, the
// end of the data, dates that do not read, workbooks that do not open, and a sheet of
// 40,000 documents.
#include <string>
#include <vector>

#include "runtime/readers/workbook_writer.h"
#include "tq5ws01/fel/fel_test_support.h"

namespace tq5::fel::testing {
namespace {

using tq5::testing::SheetCell;
using tq5::testing::SheetRows;

// Writes small workbooks into the test's folder, imports them through an opened window and
// compares the lists dw_1 and dw_2 and the message boxes with what the rows should give. A Fila
// becomes a sheet row in fila(), libro() puts a title row above the rows and writes the file, and
// its path is queued as the answer to the file dialog. That answer has to be queued before abrir()
// runs the steps, because the import asks for its file at once. The boxes are taken after the
// window has closed. The imports add to dw_1 without emptying it, so rows kept from before count
// in the expected lists.
struct Fila {
  SheetCell fecha = std::string("2026-07-31T20:20:23");
  // The tests fill these members by position, and nearly all of them are strings: a member moved
  // or inserted in between would still compile and put its value in the wrong column.
  std::string serie;
  std::string numero;
  // With this issuer and the company as receiver, a row that names neither is a purchase: the
  // import gives it "C" and takes 7001002 as its counterpart.
  std::string emisor = "7001002";
  std::string establecimiento = "2";
  std::string anulado = "No";
  std::string receptor = kNitEmpresa;
};

// A sheet row in the portal's layout (columns 1, 3, 4, 5, 8, 9, 10, 12, 13, 17-20).
std::vector<SheetCell> fila(const Fila& f) {
  // An index is the sheet's column number less one, so c[19] is column 20, the last one this
  // layout reads. Cells left unset stay empty. Column 2 is filled although the layout skips it, so
  // a layout shifted by one would read a wrong text and not a blank.
  std::vector<SheetCell> c(20);
  c[0] = f.fecha;
  c[1] = std::string("9B1C2D3E-0A0B");
  c[2] = std::string("FACT");
  c[3] = f.serie;
  c[4] = f.numero;
  c[7] = f.emisor;
  c[8] = std::string("Emisor ") + f.emisor;
  c[9] = f.establecimiento;
  c[11] = f.receptor;
  c[12] = std::string("Receptor ") + f.receptor;
  c[16] = std::string("GTQ");
  // The total and the VAT are number cells because the import reads them with cell_number(); the
  // document number above is a text, which it reads with cell_text() and converts.
  c[17] = 1120.5;
  c[18] = 120.05;
  c[19] = f.anulado;
  return c;
}

// Fills row 1, which the import passes over by starting at row 2. Without a title row the first
// document of a test would be lost.
const std::vector<SheetCell> kTitulos = {std::string("Fecha de emisión"), std::string("Número de Autorización"),
                                         std::string("Tipo de DTE")};

struct Formato {
  const char* nombre;
  bool (*escribir)(const std::string&, const SheetRows&);
};
const Formato kFormatos[] = {{"xls", tq5::testing::write_xls}, {"xlsx", tq5::testing::write_xlsx}};

class FelXls : public FelTest {
 protected:
  // The workbook as `formato`, always named .xls as the dialog offers.
  std::string libro(const Formato& formato, SheetRows filas) {
    // The rows come by value, so the titles go into a copy and a table of cases can be written
    // once for each format. The caller's first row lands on sheet row 2.
    filas.insert(filas.begin(), kTitulos);
    // The format is part of the name, giving libro_xls.xls and libro_xlsx.xls. A second call with
    // the same format writes over the first file, so a test that needs two workbooks at once must
    // name one itself.
    const std::string ruta = carpeta(std::string("libro_") + formato.nombre + ".xls");
    EXPECT_TRUE(formato.escribir(ruta, filas));
    return ruta;
  }
};

TEST_F(FelXls, SheetRowsOfBothFormats) {
  struct Caso {
    const char* nombre;
    SheetRows filas;
    int resultado;
    // Rows read before a failure stay in the list: the unreadable date in the second row gives -1,
    // yet D1 from the first row is expected here.
    std::vector<std::string> dw_1;  // series added, after the kept Z
    std::vector<std::string> dw_2;
    const char* titulo;  // the one box, or none
    std::string texto;
  };
  // A sale, since the issuer is the company's NIT with a small k. The other odd values show the
  // conversions: "A1" is no number and leaves sucursal null, "sI" becomes "SI", and the number is
  // above 2,147,483,647, the largest a signed 32-bit integer holds.
  Fila venta{std::string("2026-07-31"), "V1", "2984067548", "4500123k", "A1", "sI"};
  // Serial 46234.85 in a date cell reads as 2026-07-31, the fraction being the time of day, while
  // 46234.0 in a plain number cell ends the data. The cell's type decides, not its value. Y in the
  // first case stands below a row with an empty first cell and so is not reached.
  const std::vector<Caso> casos = {
      {"documents up to the first row without a text in column 1",
       {fila(venta), fila({std::string("2026-07-30 08:00:00"), "C1", "5"}), fila({std::string("2026-07-29"), "B", "2"}),
        fila({std::string("2026-07-28"), "C2", "6"}), fila({SheetCell{}, "X", "9"}), fila({std::string("2026-07-27"), "Y", "9"})},
       1, {"Z", "V1", "C1", "C2"}, {"B"}, nullptr, ""},
      {"a number in the first cell", {fila({46234.0, "X", "1"})}, 1, {"Z"}, {}, nullptr, ""},
      {"date cells in the first column, as the portal writes them",
       {fila({tq5::testing::SheetDate{46234.85}, "D1", "1"}), fila({tq5::testing::SheetDate{46233.0}, "D2", "2"}),
        fila({46234.0, "X", "1"})},
       1, {"Z", "D1", "D2"}, {}, nullptr, ""},
      {"a date that does not read", {fila({std::string("2026-07-26"), "D1", "1"}), fila({std::string("31/02/2026"), "X", "1"})},
       -1, {"Z", "D1"}, {}, "Error de datos", "No logro convertir [31/02/2026] de la primera columna a fecha"},
      {"the date that means none", {fila({std::string("1900-01-01T00:00:00"), "X", "1"})}, -1, {"Z"}, {},
       "Error de datos", "No logro convertir [1900-01-01T00:00:00] de la primera columna a fecha"},
  };
  for (const Formato& formato : kFormatos) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::string(formato.nombre) + ": " + c.nombre);
      // The saved list outlives a window, so it is emptied and given its one row Z again;
      // otherwise a case would start with what the one before it left.
      guardados->Reset();
      guardar({"Z", 99});
      script::answer_dialog(script::DialogAnswer::choose(libro(formato, c.filas)));
      abrir({[&](Window& w) {
              auto& f = fel(w);
              // An import that succeeds through ue_xls() hides this box. Showing it first lets the
              // cancelled call below prove that a cancelled dialog leaves it alone.
              f.gb_productos->Visible(true);
              EXPECT_EQ(f.wf_importar_xls(), c.resultado);
              EXPECT_EQ(column_texts(*f.dw_1, "serie"), c.dw_1);
              EXPECT_EQ(column_texts(*f.dw_2, "serie"), c.dw_2);
              // The expected row count picks the case: only the date cells give three rows and
              // only the first case gives four. A new case with either count would run into these
              // checks as well.
              if (c.dw_1.size() == 3) {  // the date cells
                EXPECT_EQ(f.dw_1->GetItemDate(2, "fecha"), Date(Value("2026-07-31")));
                EXPECT_EQ(f.dw_1->GetItemDate(3, "fecha"), Date(Value("2026-07-30")));
              }
              if (c.dw_1.size() == 4) {
                EXPECT_EQ(column_texts(*f.dw_1, "procesamiento"), textos({"C", "V", "C", "C"}));
                EXPECT_EQ(column_texts(*f.dw_1, "nit"), textos({"9988776", kNitEmpresa, "7001002", "7001002"}));
                // The first value belongs to Z. V1 has none because its establishment is not a
                // number, and C1 and C2 have none because they are purchases, although their
                // establishment is "2".
                EXPECT_EQ(column_texts(*f.dw_1, "sucursal"), textos({"", "<null>", "<null>", "<null>"}));
                EXPECT_EQ(column_texts(*f.dw_1, "anulado"), textos({"<null>", "SI", "<null>", "<null>"}));
                EXPECT_EQ(compare(f.dw_1->GetItemNumber(2, "numero"), Value(int64_t{2984067548})), 0);
                // Its cell holds "2026-07-30 08:00:00"; the import converts only the first ten
                // characters, so the time has no effect.
                EXPECT_EQ(f.dw_1->GetItemDate(3, "fecha"), Date(Value("2026-07-30")));
                EXPECT_EQ(f.dw_1->GetItemDecimal(2, "total"), Value(*Decimal::parse("1120.5")));
                // 120.05 has no exact binary form, so this holds only if the cell's number reaches
                // the column as the decimal 120.05, without a tail of further digits.
                EXPECT_EQ(f.dw_1->GetItemDecimal(2, "iva"), Value(*Decimal::parse("120.05")));
                EXPECT_EQ(column_texts(*f.dw_2, "estado"), textos({"OPERADO"}));
              }
              f.ue_xls();  // the same workbook again (the dialog now cancels): nothing changes
              EXPECT_TRUE(f.gb_productos->Visible());
            },
            user::trigger("ue_cerrar")},
            "0");
      // Taking the boxes also clears them. The last two cases show one box each, and the count of
      // the second would be two if the first stayed.
      auto cajas = script::take_message_boxes();
      if (c.titulo) {
        ASSERT_EQ(cajas.size(), 1u);
        EXPECT_EQ(cajas[0].title, c.titulo);
        EXPECT_EQ(cajas[0].text, c.texto);
      } else {
        EXPECT_TRUE(cajas.empty());
      }
    }
  }
}

// Mode 0 finds the company's sales by the issuer's NIT, whatever form the company's NIT
// takes; its purchases and another company's documents are purchases.
TEST_F(FelXls, TheCompanysNitInItsUsualForms) {
  // V1 is issued by the company, C1 is received by it and O1 names it on neither side. The NIT
  // shown is the counterpart's: the receiver for the sale, the issuer for both purchases. O1 still
  // goes to dw_1 without a question, where the XML import would ask and set it apart as an error.
  const SheetCell fecha = std::string("2026-07-31");
  for (const FormaDelNit& forma : kFormasDelNit) {
    SCOPED_TRACE(std::string("empresa '") + forma.empresa + "', documento '" + forma.documento + "'");
    nit_de_empresa(forma.empresa);
    const std::string ruta = libro(kFormatos[0], {fila({fecha, "V1", "11", forma.documento, "2", "No", "3141592"}),
                                                  fila({fecha, "C1", "12", "7001002", "2", "No", forma.documento}),
                                                  fila({fecha, "O1", "13", "8002003", "2", "No", "5550001"})});
    script::answer_dialog(script::DialogAnswer::choose(ruta));
    abrir({[&](Window& w) {
            auto& f = fel(w);
            EXPECT_EQ(f.wf_importar_xls(), 1);
            EXPECT_EQ(documentos(*f.dw_1),
                      textos({"V1 V 3141592 <null>", "C1 C 7001002 <null>", "O1 C 8002003 <null>"}));
          }},
          "0");
    EXPECT_TRUE(script::take_message_boxes().empty());
  }
}

// Each import adds to the list; the options are hidden afterwards.
TEST_F(FelXls, ImportingTwiceAddsEveryDocumentTwice) {
  const std::string ruta = libro(kFormatos[0], {fila({std::string("2026-07-31"), "A", "1"})});
  // One answer is used up by each dialog, so the two imports need two, even for the same file.
  script::answer_dialog(script::DialogAnswer::choose(ruta));
  script::answer_dialog(script::DialogAnswer::choose(ruta));
  abrir({[&](Window& w) {
          auto& f = fel(w);
          f.gb_productos->Visible(true);
          f.ue_xls();
          f.ue_xls();
          EXPECT_EQ(column_texts(*f.dw_1, "serie"), textos({"A", "A"}));
          EXPECT_FALSE(f.gb_productos->Visible());
          EXPECT_EQ(column_texts(*f.dw_1, "procesamiento"), textos({"C", "C"}));
        }},
        "6");
}

// The portal's workbook as its export writes it (the 33 columns, dates as date cells,
// texts in runs, formulas with their values): every document is read.
TEST_F(FelXls, ThePortalsWorkbook) {
  const std::string ruta = carpeta("reporte.xls");
  // The file is a zip archive under an .xls name, so it opens only if the reader goes by the
  // content and not by the extension.
  ASSERT_TRUE(tq5::testing::write_zip_of_folder(ruta, fijo("listado_sat_xlsx").string()));
  script::answer_dialog(script::DialogAnswer::choose(ruta));
  abrir({[&](Window& w) {
          auto& f = fel(w);
          EXPECT_EQ(f.wf_importar_xls(), 1);
          EXPECT_EQ(documentos(*f.dw_1),
                    textos({"8C6E27B4 V CF <null>", "F1D2C3B4 V 1234567K <null>", "5E6F7A8B C 7001002 <null>"}));
          EXPECT_EQ(column_texts(*f.dw_1, "sucursal"), textos({"2", "1", "<null>"}));
          EXPECT_EQ(column_texts(*f.dw_1, "nombre"),
                    textos({"CONSUMIDOR FINAL", "PÉREZ,,LÓPEZ,JUAN,CARLOS", "FERRETERÍA \"LA CEIBA\", SOCIEDAD ANÓNIMA"}));
          EXPECT_EQ(column_texts(*f.dw_1, "anulado"), textos({"SI", "<null>", "<null>"}));
          EXPECT_EQ(f.dw_1->GetItemDate(1, "fecha"), Date(Value("2021-11-18")));
          EXPECT_EQ(f.dw_1->GetItemDate(2, "fecha"), Date(Value("2021-12-01")));
          // Six decimals have to survive the way from the cell to the column; rounding to cents
          // would give 200.00.
          EXPECT_EQ(f.dw_1->GetItemDecimal(1, "total"), Value(*Decimal::parse("200.000001")));
          EXPECT_EQ(compare(f.dw_1->GetItemNumber(1, "numero"), Value(int64_t{2535474368})), 0);
        }},
        "0");
  EXPECT_TRUE(script::take_message_boxes().empty());
}

TEST_F(FelXls, WorkbookThatDoesNotOpen) {
  guardar({"Z", 99});
  // Comma-separated text under an .xls name. open() returns 0 for it, which is also the text of
  // the box, and the import ends before it touches a list.
  script::answer_dialog(script::DialogAnswer::choose(escribir("listado.xls", "Fecha,Serie\r\n2026-07-31,A\r\n")));
  abrir({[&](Window& w) {
    EXPECT_EQ(fel(w).wf_importar_xls(), -1);
    EXPECT_EQ(column_texts(*fel(w).dw_1, "serie"), textos({"Z"}));
  }});
  auto cajas = script::take_message_boxes();
  ASSERT_EQ(cajas.size(), 1u);
  EXPECT_EQ(cajas[0].title, "Error de apertura");
  EXPECT_EQ(cajas[0].text, "0");
}

// A workbook whose sheet unpacks to more than the reader reads (a small file all the
// same) does not open: the box of a workbook that does not open, the lists unchanged.
TEST_F(FelXls, WorkbookOverTheBoundDoesNotOpen) {
  guardar({"Z", 99});
  tq5::testing::GeneratedSheet hoja;
  hoja.head = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
  hoja.row = "<row><c t=\"inlineStr\"><is><t>2026-07-31</t></is></c><c><v>5</v></c></row>";
  // 130 << 20 is 136,314,880 bytes, which still fits an int. The row is 73 bytes long, so it is
  // repeated 1,867,327 times. The size counts here, not the number of documents, since the import
  // has to stop at open().
  hoja.repeat = (130 << 20) / static_cast<int64_t>(hoja.row.size());
  hoja.tail = "</sheetData></worksheet>";
  const std::string ruta = carpeta("grande.xls");
  ASSERT_TRUE(tq5::testing::write_xlsx(ruta, hoja));
  script::answer_dialog(script::DialogAnswer::choose(ruta));
  abrir({[&](Window& w) {
    EXPECT_EQ(fel(w).wf_importar_xls(), -1);
    EXPECT_EQ(column_texts(*fel(w).dw_1, "serie"), textos({"Z"}));
    EXPECT_EQ(fel(w).dw_2->RowCount(), 0);
  }});
  auto cajas = script::take_message_boxes();
  ASSERT_EQ(cajas.size(), 1u);
  EXPECT_EQ(cajas[0].title, "Error de apertura");
  EXPECT_EQ(cajas[0].text, "0");
}

// The two older layouts read the same document from their own columns.
TEST_F(FelXls, OlderLayouts) {
  // Puts value i into column columnas[i], counted from 1. The values stand in the order in which a
  // layout lists its columns, so the test can pass a layout's numbers as they are. At most 13
  // columns fit, each from 1 to 20.
  auto en = [](std::vector<int> columnas) {
    const SheetCell valores[] = {std::string("2026-07-31"), std::string("FACT"), std::string("L"), std::string("4"),
                                 std::string("7001002"), std::string("Emisor"), std::string("3"),
                                 std::string(kNitEmpresa), std::string("Receptor"), std::string("GTQ"), 10.5, 1.25,
                                 std::string("SI")};
    std::vector<SheetCell> c(20);
    for (size_t i = 0; i < columnas.size(); ++i) c[columnas[i] - 1] = valores[i];
    return c;
  };
  const std::string ruta2 = libro(kFormatos[0], {en({1, 3, 4, 5, 6, 7, 8, 10, 11, 14, 15, 17, 16})});
  const std::string ruta3 = carpeta("libro_3.xls");
  // The layouts differ only in their last two columns: VAT in 17 and the annulled mark in 16
  // against 19 and 17. Read with the wrong layout, this sheet would give "SI" where the VAT is
  // expected.
  ASSERT_TRUE(tq5::testing::write_xls(ruta3, {kTitulos, en({1, 3, 4, 5, 6, 7, 8, 10, 11, 14, 15, 19, 17})}));
  script::answer_dialog(script::DialogAnswer::choose(ruta2));
  script::answer_dialog(script::DialogAnswer::choose(ruta3));
  abrir({[&](Window& w) {
    auto& f = fel(w);
    EXPECT_EQ(f.wf_importar_xls_2(), 1);
    EXPECT_EQ(f.wf_importar_xls_3(), 1);
    // Row 1 comes from the second layout and row 2 from the third, since the answers are used in
    // the order queued and the second import adds below the first.
    for (int64_t r : {1, 2}) {
      EXPECT_EQ(f.dw_1->GetItemString(r, "nit"), Value("7001002"));
      EXPECT_EQ(f.dw_1->GetItemDecimal(r, "total"), Value(*Decimal::parse("10.5")));
      EXPECT_EQ(f.dw_1->GetItemDecimal(r, "iva"), Value(*Decimal::parse("1.25")));
      EXPECT_EQ(f.dw_1->GetItemString(r, "anulado"), Value("SI"));
    }
  }});
}

// More documents than a 16-bit row counter reaches: the sheet is read to its end.
TEST_F(FelXls, FortyThousandDocumentsAreReadWhole) {
  SheetRows filas;
  // The series carries the row's number, so finding S40000 in row 40000 shows that no row was
  // lost, doubled or moved on the way.
  for (int i = 1; i <= 40000; ++i) filas.push_back(fila({std::string("2026-07-31"), "S" + std::to_string(i), std::to_string(i)}));
  script::answer_dialog(script::DialogAnswer::choose(libro(kFormatos[0], std::move(filas))));
  abrir({[&](Window& w) {
    auto& f = fel(w);
    EXPECT_EQ(f.wf_importar_xls(), 1);
    ASSERT_EQ(f.dw_1->RowCount(), 40000);
    EXPECT_EQ(f.dw_1->GetItemString(40000, "serie"), Value("S40000"));
  }});
}

}  // namespace
}  // namespace tq5::fel::testing
