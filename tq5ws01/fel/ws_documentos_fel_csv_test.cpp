// The SAT CSV listing import: the portal's 33 columns, quoted names, the lines read,
// sale or purchase by mode, booked documents set apart, and files that cannot be read.
#include <map>
#include <string>
#include <vector>

#include "tq5ws01/fel/fel_test_support.h"

namespace tq5::fel::testing {
namespace {

// The listing's heading line, as the portal writes it.
const std::string kEncabezado =
    "Fecha de emisión,Número de Autorización,Tipo de DTE (nombre),Serie,Número del DTE,Clasificación emisor,"
    "Exportación,Ubicación temporal,NIT del emisor,Nombre completo del emisor,Código de establecimiento,"
    "Nombre del establecimiento,ID del receptor,Nombre completo del receptor,NIT del Certificador,"
    "Nombre completo del Certificador,Estado,Moneda,Gran Total (Moneda Original),IVA (monto de este impuesto),"
    "Marca de anulado,Fecha de anulación,Petróleo (monto de este impuesto),Turismo Hospedaje (monto de este impuesto),"
    "Turismo Pasajes (monto de este impuesto),Timbre de Prensa (monto de este impuesto),"
    "Bomberos (monto de este impuesto),Tasa Municipal (monto de este impuesto),"
    "Bebidas alcohólicas (monto de este impuesto),Tabaco (monto de este impuesto),Cemento (monto de este impuesto),"
    "Bebidas no Alcohólicas (monto de este impuesto),Tarifa Portuaria (monto de este impuesto)";

// Values for one listing line. Tests fill it by position, so linea({"A", "1"}) sets serie and
// numero and the field order must not change. The defaults describe a purchase: another company
// issues, the test company receives. Names hold their own quotation marks because they contain
// commas.
struct Linea {
  std::string serie;
  std::string numero;
  std::string emisor = "7001002";
  std::string nombre_emisor = "\"Papelera del Sur, S.A.\"";
  std::string receptor = kNitEmpresa;
  std::string nombre_receptor = "\"Librería El Quetzal, S.A.\"";
  std::string establecimiento = "2";
  std::string anulado = "No";
  std::string fecha = "2026-07-31T20:20:23";
  std::string monto = "116.00";
};

// One listing line: the 33 fields in the portal's order.
std::string linea(const Linea& l) {
  // Fields not assigned below stay empty but still get their comma, which keeps the later columns
  // in position.
  std::vector<std::string> f(33);
  f[0] = l.fecha;
  f[1] = "9B1C2D3E-0A0B-4C5D-8E9F-" + l.numero;
  f[2] = "FACT";
  f[3] = l.serie;
  f[4] = l.numero;
  f[5] = "GEN";
  f[8] = l.emisor;
  f[9] = l.nombre_emisor;
  f[10] = l.establecimiento;
  f[11] = "\"Sucursal Central, zona 1\"";
  f[12] = l.receptor;
  f[13] = l.nombre_receptor;
  f[14] = "16693949";
  f[15] = "Certificadora de Prueba";
  f[16] = "Vigente";
  f[17] = "GTQ";
  f[18] = l.monto;
  // The tax stays 12.43 whatever monto a test sets.
  f[19] = "12.43";
  f[20] = l.anulado;
  std::string out;
  // Nothing is quoted here, so a value with a comma must bring its own quotes. The first field
  // gets no comma, giving 32 separators for 33 fields.
  for (size_t i = 0; i < f.size(); ++i) out += (i ? "," : "") + f[i];
  return out;
}

// Fixture that writes a listing and queues its path as the user's choice in the file dialog.
class FelCsv : public FelTest {
 protected:
  // Joins the lines with CR LF and puts fin after the last one only; an empty fin leaves that line
  // unterminated. The file name is the same on each call.
  std::string archivo(const std::vector<std::string>& lineas, const std::string& fin = "\r\n") {
    std::string t;
    for (size_t i = 0; i < lineas.size(); ++i) t += lineas[i] + (i + 1 < lineas.size() ? "\r\n" : fin);
    return escribir("listado.csv", t);
  }
  // Queues a single answer, so a test that imports twice must call it twice.
  void elegir(const std::string& ruta) { script::answer_dialog(script::DialogAnswer::choose(ruta)); }
};

TEST_F(FelCsv, EveryLineBecomesADocument) {
  // Z-99 is in the kept list beforehand; its absence from dw_1 below shows that the import
  // replaces the list.
  guardar({"Z", 99});
  // The fraction in 123.9 checks that the number is cut to 123, and the lower-case "si" that the
  // mark is normalised.
  Linea venta{"V1", "123.9", kNitEmpresa, "\"Librería El Quetzal, S.A.\"", "3141592", "\"Ferretería, Pinturas y Más\"", "7",
              "si"};
  venta.emisor = "4500123k";  // the company's NIT but for the case of one letter
  Linea compra{"C1", "50", "7001002", "\"Papelera del Sur, S.A.\""};
  compra.anulado = "Si";
  // With milliseconds and a zone offset, the date must still come out as 2026-07-31.
  compra.fecha = "2026-07-31T20:20:23.000-06:00";
  // B-2 is already booked in the test database, so this line must land in dw_2.
  Linea operada{"B", "2"};
  operada.anulado = "NO";
  elegir(archivo({kEncabezado, linea(venta), linea(compra), linea(operada)}, ""));  // no final line break
  abrir({[&](Window& w) {
           auto& f = fel(w);
           EXPECT_EQ(f.wf_importar_csv(), 1);
           EXPECT_EQ(column_texts(*f.dw_1, "serie"), textos({"V1", "C1"}));
           EXPECT_EQ(compare(f.dw_1->GetItemNumber(1, "numero"), Value(123)), 0);
           EXPECT_EQ(column_texts(*f.dw_1, "procesamiento"), textos({"V", "C"}));
           // The NIT and name kept are the other party's: the receiver for the sale V1, the issuer
           // for the purchase C1.
           EXPECT_EQ(column_texts(*f.dw_1, "nit"), textos({"3141592", "7001002"}));
           EXPECT_EQ(column_texts(*f.dw_1, "nombre"), textos({"Ferretería, Pinturas y Más", "Papelera del Sur, S.A."}));
           // Only a sale keeps its establishment. C1 also carries one, the default "2", yet its
           // branch is null.
           EXPECT_EQ(column_texts(*f.dw_1, "sucursal"), textos({"7", "<null>"}));
           EXPECT_EQ(column_texts(*f.dw_1, "anulado"), textos({"SI", "SI"}));
           // New documents get no state on import, not even "PENDIENTE".
           EXPECT_EQ(column_texts(*f.dw_1, "estado"), textos({"<null>", "<null>"}));
           EXPECT_EQ(column_texts(*f.dw_1, "moneda"), textos({"GTQ", "GTQ"}));
           EXPECT_EQ(f.dw_1->GetItemDate(2, "fecha"), Date(Value("2026-07-31")));
           EXPECT_EQ(f.dw_1->GetItemDecimal(1, "total"), Value(*Decimal::parse("116")));
           EXPECT_EQ(f.dw_1->GetItemDecimal(1, "iva"), Value(*Decimal::parse("12.43")));
           EXPECT_EQ(column_texts(*f.dw_2, "serie"), textos({"B"}));
           EXPECT_EQ(column_texts(*f.dw_2, "estado"), textos({"OPERADO"}));
           // "NO" is stored as null, while "si" and "Si" both become "SI".
           EXPECT_EQ(column_texts(*f.dw_2, "anulado"), textos({"<null>"}));
         },
         user::trigger("ue_cerrar")},
        "0");
  EXPECT_EQ(live_datastores(), 1u);  // only the caller's: the import's was destroyed
}

// Mode 0 finds the company's sales by the issuer's NIT, whatever form the company's NIT
// takes; its purchases and another company's documents are purchases.
TEST_F(FelCsv, TheCompanysNitInItsUsualForms) {
  for (const FormaDelNit& forma : kFormasDelNit) {
    SCOPED_TRACE(std::string("empresa '") + forma.empresa + "', documento '" + forma.documento + "'");
    nit_de_empresa(forma.empresa);
    Linea venta{"V1", "11", forma.documento};
    venta.receptor = "3141592";
    // Only the receiver is the company here, in the same written form as the sale's issuer.
    Linea compra{"C1", "12"};
    compra.receptor = forma.documento;
    // Neither party is the company; the line is still kept, as a purchase under its issuer's NIT.
    Linea otra{"O1", "13", "8002003"};
    otra.receptor = "5550001";
    elegir(archivo({kEncabezado, linea(venta), linea(compra), linea(otra)}));
    abrir({[&](Window& w) {
            auto& f = fel(w);
            EXPECT_EQ(f.wf_importar_csv(), 1);
            EXPECT_EQ(documentos(*f.dw_1),
                      textos({"V1 V 3141592 <null>", "C1 C 7001002 <null>", "O1 C 8002003 <null>"}));
          }},
          "0");
    // Taking the boxes also empties the record, so each form of the NIT is checked on its own.
    EXPECT_TRUE(script::take_message_boxes().empty());
  }
}

// Modes 1 to 3 and 6 to 8 compare no NIT.
TEST_F(FelCsv, ModesOfSalesAndPurchasesCompareNoNit) {
  elegir(archivo({kEncabezado, linea({"A", "1"})}));
  // The second answer serves the second pass of the loop, which opens a new window and imports
  // again.
  elegir(archivo({kEncabezado, linea({"A", "1"})}));
  // One mode from each group: 1 for sales, 6 for purchases.
  for (const char* modo : {"1", "6"}) {
    abrir({[&](Window& w) {
            auto& f = fel(w);
            f.ue_csv();
            const bool venta = std::string(modo) == "1";
            EXPECT_EQ(column_texts(*f.dw_1, "procesamiento"), textos({venta ? "V" : "C"}));
            // The same line gives opposite results. Mode 1 calls it a sale although 7001002 issued
            // it, and so takes the receiver's NIT, which is the company's own; mode 6 takes the
            // issuer's.
            EXPECT_EQ(column_texts(*f.dw_1, "nit"), textos({venta ? kNitEmpresa : "7001002"}));
            EXPECT_EQ(column_texts(*f.dw_1, "sucursal"), textos({venta ? "2" : "<null>"}));
          }},
          modo);
  }
}

TEST_F(FelCsv, ReadingStopsAtTheFirstEmptyLine) {
  // A-4 is well formed, so only the blank line before it can keep it out of the list.
  elegir(archivo({kEncabezado, linea({"A", "1"}), linea({"A", "2"}), linea({"A", "3"}), "", linea({"A", "4"})}));
  abrir({[&](Window& w) {
    fel(w).ue_csv();
    EXPECT_EQ(column_texts(*fel(w).dw_1, "numero").size(), 3u);
  }});
}

// A file that gives no header or no first line, or whose lines do not fit the listing,
// leaves both lists as they were.
TEST_F(FelCsv, UnreadableFilesChangeNothing) {
  // The cases follow the order of the checks: header, first line, then parsing. In the last one
  // A-1 is valid and only the amount "ciento diez" of A-2 is not a number, yet the whole file is
  // refused.
  struct Caso {
    std::string contenido;
    const char* texto;
  } casos[] = {
      {"", "Al leer el archivo. No pude leer el encabezado"},
      {"\r\n" + linea({"A", "1"}), "Al leer el archivo. No pude leer el encabezado"},
      {kEncabezado + "\r\n", "Al leer el archivo. No pude leer la primera linea"},
      {kEncabezado + "\r\n\r\n" + linea({"A", "1"}), "Al leer el archivo. No pude leer la primera linea"},
      {kEncabezado + "\r\n" + linea({"A", "1"}) + "\r\n" + linea({"A", "2", "7001002", "x", "y", "z", "1", "No",
                                                               "2026-07-31", "ciento diez"}),
       "Al importar el archivo. No pude leer los documentos"},
  };
  guardar({"Z", 99});
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    elegir(escribir("malo.csv", c.contenido));
    abrir({[&](Window& w) {
            auto& f = fel(w);
            // A successful ue_csv hides this group, so it is shown first to prove that a failed
            // one does not touch it.
            f.gb_productos->Visible(true);
            f.ue_csv();
            EXPECT_EQ(column_texts(*f.dw_1, "serie"), textos({"Z"}));
            EXPECT_TRUE(f.gb_productos->Visible());
          },
          user::trigger("ue_cerrar")});
    auto cajas = script::take_message_boxes();
    // One box per failure: ue_csv adds no message of its own to that of wf_importar_csv.
    ASSERT_EQ(cajas.size(), 1u);
    EXPECT_EQ(cajas[0].title, "Error");
    EXPECT_EQ(cajas[0].text, c.texto);
  }
  // Each failing exit must close the file.
  EXPECT_EQ(script::open_file_count(), 0u);
  // The one left is the caller's list; the parsing DataStore is destroyed when the import is
  // refused too.
  EXPECT_EQ(live_datastores(), 1u);
}

// The list is replaced by each import, booked documents gather in dw_2; the marked
// document is the new list's first one.
TEST_F(FelCsv, ImportingTwiceAndTheDocumentMarkedAfterwards) {
  for (int i : {1, 2, 3, 4}) guardar({"K" + std::to_string(i), i});
  // B-2 is booked and sits between two new documents, so N and M must close up in dw_1.
  const std::string ruta = archivo({kEncabezado, linea({"N", "7"}), linea({"B", "2"}), linea({"M", "8"})});
  elegir(ruta);
  elegir(ruta);
  auto r = abrir({[&](Window& w) {
                    auto& f = fel(w);
                    // Row 3 is marked in the old list of four. The new list has only two rows, so
                    // a mark left over from before would point past its end.
                    f.wf_marcar_fila(3);
                    f.ue_csv();
                    f.ue_csv();
                    EXPECT_EQ(column_texts(*f.dw_1, "serie"), textos({"N", "M"}));
                    // B appears twice because dw_2 is not emptied between imports, while N and M
                    // in dw_1 are replaced and appear once.
                    EXPECT_EQ(column_texts(*f.dw_2, "serie"), textos({"B", "B"}));
                    EXPECT_FALSE(f.gb_productos->Visible());
                  },
                  user::trigger("ue_seleccionar")});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->serie, Value("N"));
  // Accepting writes back dw_1 alone: the four K documents are gone and the booked B is not
  // included.
  EXPECT_EQ(column_texts(*guardados, "serie"), textos({"N", "M"}));
}

TEST_F(FelCsv, CancelledDialogChangesNothing) {
  guardar({"Z", 99});
  script::answer_dialog(script::DialogAnswer::cancel());
  abrir({[&](Window& w) {
    // Cancelling returns the same -1 as a failed read, but without a message box.
    EXPECT_EQ(fel(w).wf_importar_csv(), -1);
    EXPECT_EQ(column_texts(*fel(w).dw_1, "serie"), textos({"Z"}));
  }});
  EXPECT_TRUE(script::message_boxes().empty());
}

// The portal's listing as users save it: in UTF-8 with a byte-order mark and in
// Latin-1, lines ending in CR LF, names quoted for their commas and quotes.
TEST_F(FelCsv, PortalListingsInBothEncodings) {
  // Both files must meet the same expectations, so the accented names also prove that each
  // encoding is decoded.
  for (const char* nombre : {"listado_sat.csv", "listado_sat_latin1.csv"}) {
    SCOPED_TRACE(nombre);
    elegir(fijo(nombre).string());
    abrir({[&](Window& w) {
      auto& f = fel(w);
      EXPECT_EQ(f.wf_importar_csv(), 1);
      EXPECT_EQ(column_texts(*f.dw_1, "serie"), textos({"8C6E27B4", "F1D2C3B4", "5E6F7A8B"}));
      EXPECT_EQ(column_texts(*f.dw_1, "procesamiento"), textos({"V", "V", "C"}));
      // Commas inside a quoted name belong to the name, even doubled ones, and must not shift the
      // columns after it.
      EXPECT_EQ(column_texts(*f.dw_1, "nombre"),
                textos({"CONSUMIDOR FINAL", "PÉREZ,,LÓPEZ,JUAN,CARLOS", "FERRETERÍA LA CEIBA, SOCIEDAD ANÓNIMA"}));
      EXPECT_EQ(column_texts(*f.dw_1, "anulado"), textos({"SI", "<null>", "<null>"}));
      EXPECT_EQ(f.dw_1->GetItemDate(1, "fecha"), Date(Value("2021-11-18")));
      EXPECT_EQ(f.dw_1->GetItemDate(3, "fecha"), Date(Value("2022-01-05")));
      // All six decimals must survive; rounding to cents would give 200.00.
      EXPECT_EQ(f.dw_1->GetItemDecimal(1, "total"), Value(*Decimal::parse("200.000001")));
      // 3019876543 is above 2147483647, the largest signed 32-bit value, so the number needs 64
      // bits all the way through.
      EXPECT_EQ(compare(f.dw_1->GetItemNumber(2, "numero"), Value(int64_t{3019876543})), 0);
    }},
          "0");
    EXPECT_TRUE(script::take_message_boxes().empty());
  }
}

}  // namespace
}  // namespace tq5::fel::testing
