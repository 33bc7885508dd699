// The XML parse check, the DTE reader, the folder listing and the spreadsheet reader
// over files written by the tests.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <zip.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include "common/builtins.h"
#include "common/object.h"
#include "common/readers.h"
#include "common/services.h"
#include "runtime/readers/dte_text.h"
#include "runtime/readers/workbook_writer.h"

namespace tq5 {
namespace {

namespace fs = std::filesystem;
using testing::DteTexto;
using testing::SheetRows;

class ReadersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tq5_readers_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string write(const std::string& name, const std::string& bytes) {
    fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  // The same path written the Windows way: every "/" after the folder's parent as "\".
  std::string windows_path(const std::string& name) const { return dir_.string() + "\\" + name; }
  fs::path dir_;
};

std::string text(const Value& v) { return v.is_null() ? "<null>" : v.to_display(); }

// --- parse check --------------------------------------------------------------------

TEST_F(ReadersTest, ParseCheckTellsWellFormedFilesFromOthers) {
  std::string errors = "x";
  EXPECT_EQ(XMLParseFile(write("a.xml", "<a><b/></a>"), false, errors), 0);
  EXPECT_EQ(errors, "");

  int r = XMLParseFile(write("b.xml", "<a><b></a>"), false, errors);
  EXPECT_GT(r, 0);
  EXPECT_LT(r, kXmlDoctypeRefused);
  EXPECT_NE(errors, "");

  EXPECT_GT(XMLParseFile(write("c.xml", ""), false, errors), 0);
  EXPECT_EQ(XMLParseFile((dir_ / "missing.xml").string(), false, errors), kXmlFileUnreadable);
}

// A DOCTYPE whose entity names a local file: refused by the check and by the reader,
// and the file's text is read by neither.
TEST_F(ReadersTest, DoctypeIsRefusedAndItsEntityNeverRead) {
  const std::string secret = write("secreto.txt", "CLAVE-SECRETA-0451");
  DteTexto d;
  d.nombre_receptor = "&secreto;";
  std::string xml = testing::dte_xml(d);
  // The escaped reference is turned back into an entity reference.
  size_t at = xml.find("&amp;secreto;");
  ASSERT_NE(at, std::string::npos);
  xml.replace(at, 13, "&secreto;");
  xml.insert(xml.find('\n') + 1, "<!DOCTYPE dte:GTDocumento [<!ENTITY secreto SYSTEM \"file://" + secret + "\">]>\n");
  const std::string path = write("doctype.xml", xml);

  std::string errors;
  EXPECT_EQ(XMLParseFile(path, false, errors), kXmlDoctypeRefused);
  EXPECT_EQ(errors.find("CLAVE"), std::string::npos);
  DteReader reader;
  EXPECT_EQ(reader.load(path), -1);
  EXPECT_TRUE(reader.nombre_receptor().is_null());
}

// What XML 1.0 does not allow is refused by the check and the reader alike: references
// that no declaration allows, bytes that are not of the file's encoding, characters XML
// does not allow, an attribute twice, a "<" in a value, anything but blanks, comments
// and processing instructions beside the root, "--" in a comment. The look-alikes that
// XML allows pass.
TEST_F(ReadersTest, ParseCheckRefusesWhatIsNotWellFormed) {
  std::string many_attributes;
  for (int i = 1; i <= 20; ++i) many_attributes += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
  const struct {
    const char* caso;
    std::string bytes;
    int result;
  } casos[] = {
      {"undeclared entity in a text", "<a>&xxe;</a>", kXmlReferenceRefused},
      {"undeclared entity in an attribute", "<a b=\"x&xxe;\"/>", kXmlReferenceRefused},
      {"bare ampersand", "<a>Pérez & Cía</a>", kXmlReferenceRefused},
      {"reference to no XML character", "<a>&#0;</a>", kXmlReferenceRefused},
      {"reference to a surrogate", "<a>&#xD800;</a>", kXmlReferenceRefused},
      {"reference beyond U+10FFFF", "<a>&#x110000;</a>", kXmlReferenceRefused},
      {"Latin-1 byte, UTF-8 declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>Peque\xF1o</a>", kXmlEncodingRefused},
      {"Latin-1 byte, no declaration", "<a b=\"\xE1\"/>", kXmlEncodingRefused},
      {"overlong form", "<a>\xC0\xAF</a>", kXmlEncodingRefused},
      {"cut sequence at the end", "<a/>\xE2\x82", kXmlEncodingRefused},
      {"references that are allowed", "<a b=\"&lt;&#x41;&quot;\">&amp;&apos;&#233;&#x1F600;&gt;</a>", 0},
      {"ampersands outside texts and values", "<a><![CDATA[A & B]]><!-- & --><?p & ?></a>", 0},
      {"Latin-1 declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>Peque\xF1o</a>", 0},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF<a>Pequeño €</a>", 0},
      {"UTF-16 with a lone surrogate", std::string("\xFF\xFE<\0a\0>\0\x00\xD8<\0/\0a\0>\0", 18), kXmlEncodingRefused},
      {"a NUL in a text", std::string("<a>x\0y</a>", 10), kXmlCharacterRefused},
      {"a control character in a comment", "<a><!-- \x07 --></a>", kXmlCharacterRefused},
      {"U+FFFF", "<a b=\"\xEF\xBF\xBF\"/>", kXmlCharacterRefused},
      {"an attribute twice, in either quotes", "<a b='1' b=\"1\"/>", kXmlDuplicateAttributeRefused},
      {"an attribute twice among many", "<a " + many_attributes + " a1=\"x\"/>", kXmlDuplicateAttributeRefused},
      {"a \"<\" in a value", "<a><b c=\"x<y\"/></a>", kXmlLessThanInAttributeRefused},
      {"text before the root", "x<a/>", kXmlOutsideRootRefused},
      {"a reference after the root", "<a/>&amp;", kXmlOutsideRootRefused},
      {"a CDATA section after the root", "<a/><![CDATA[x]]>", kXmlOutsideRootRefused},
      {"a second root", "<a></a><a/>", kXmlOutsideRootRefused},
      {"a DOCTYPE after the root", "<a/><!DOCTYPE a>", kXmlDoctypeRefused},
      {"a comment ending in \"--->\"", "<a><!-- x ---></a>", kXmlCommentRefused},
      {"look-alikes that XML allows",
       "<?xml version=\"1.0\"?>\n<!-- a - b -->\n<a b=\"x>y\" c='\"&lt;' d=\"--\t\">\n<b b=\"1\"/><b b=\"2\"/>--]]\t"
       "<![CDATA[<!-- -- ]]]><!----></a >\r\n<!-- after -->\n<?pi x?>\r\n",
       0},
      {"many attributes, each once", "<a " + many_attributes + "/>", 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const std::string path = write("f.xml", c.bytes);
    std::string errors;
    EXPECT_EQ(XMLParseFile(path, false, errors), c.result);
    EXPECT_EQ(errors.empty(), c.result == 0) << errors;
    DteReader r;
    EXPECT_EQ(r.load(path), c.result == 0 ? 0 : -1);
  }
}

// A path that is not a regular file is refused at once by every reader (a named pipe
// would have kept them waiting for a writer), and a link to one too.
TEST_F(ReadersTest, PipesDevicesAndSocketsAreRefusedWithoutWaiting) {
  const fs::path tubo = dir_ / "tubo.xml";
  ASSERT_EQ(::mkfifo(tubo.c_str(), 0600), 0);
  fs::create_symlink(tubo, dir_ / "enlace.xml");
  fs::create_symlink("/dev/zero", dir_ / "cero.xml");
  const fs::path zocalo = dir_ / "zocalo.xml";
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  ASSERT_LT(zocalo.string().size(), sizeof addr.sun_path);
  std::strcpy(addr.sun_path, zocalo.c_str());
  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

  for (const char* nombre : {"tubo.xml", "enlace.xml", "cero.xml", "zocalo.xml"}) {
    SCOPED_TRACE(nombre);
    const std::string path = (dir_ / nombre).string();
    // Each call on a thread of its own: one that waits is set free by a writer.
    auto pronto = [&](auto call) {
      auto hecho = std::async(std::launch::async, call);
      if (hecho.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return hecho.get();
      const int w = ::open(tubo.c_str(), O_WRONLY | O_NONBLOCK);
      if (w >= 0) ::close(w);
      hecho.wait();
      ADD_FAILURE() << "waited for a writer";
      return -2;
    };
    std::string errors;
    EXPECT_EQ(pronto([&] { return XMLParseFile(path, false, errors); }), kXmlFileUnreadable);
    EXPECT_EQ(pronto([&] { return DteReader().load(path); }), -1);
    EXPECT_EQ(pronto([&] { return SpreadsheetReader().open(path); }), 0);
    EXPECT_EQ(pronto([&] { return FileOpen(path); }), -1);
  }
  ::close(s);
}

// --- DTE reader ---------------------------------------------------------------------

TEST_F(ReadersTest, DteValuesWhateverThePrefix) {
  for (const char* prefijo : {"dte", "sat", ""}) {
    SCOPED_TRACE(prefijo);
    DteTexto d;
    d.prefijo = prefijo;
    d.nit_emisor = "3141 592k";
    d.id_receptor = "cf";
    d.gran_total = "1234567890.12";
    d.iva = "132275131.08";
    d.descripciones = {"Papel bond", "Tinta & tóner"};
    const std::string path = write("dte.xml", testing::dte_xml(d));
    DteReader r;
    ASSERT_EQ(r.load(path), 1);
    EXPECT_EQ(text(r.nit_emisor()), "3141592K");
    EXPECT_EQ(text(r.nit_receptor()), "CF");
    EXPECT_EQ(text(r.tipo()), "FACT");
    EXPECT_EQ(text(r.establecimiento()), "1");
    EXPECT_EQ(r.gran_total(), Value(*Decimal::parse("1234567890.12")));
    EXPECT_EQ(r.total_iva(), Value(*Decimal::parse("132275131.08")));
    EXPECT_EQ(text(r.nombre_emisor()), "DISTRIBUIDORA LOS VOLCANES, SOCIEDAD ANONIMA");
    EXPECT_EQ(text(r.nombre_receptor()), "COMERCIAL LA CEIBA, SOCIEDAD ANONIMA");
    EXPECT_EQ(text(r.fecha_emision()), "2026-03-10T10:15:00-06:00");
    EXPECT_EQ(text(r.serie()), "A3F2B7C1");
    EXPECT_EQ(r.numero(), Value(int64_t{2847561930}));
    EXPECT_EQ(text(r.moneda()), "GTQ");
    EXPECT_EQ(text(r.texto()), "Papel bond; Tinta & tóner");
  }
}

// The code points of a UTF-8 text in units of `unit` bytes (1 Latin-1, 2 UTF-16, 4
// UTF-32), big-endian or not, pairs of surrogates beyond U+FFFF in UTF-16.
std::string encoded(const std::string& utf8, size_t unit, bool big) {
  std::string out;
  auto put = [&](uint32_t v) {
    for (size_t k = 0; k < unit; ++k) out += static_cast<char>(v >> (8 * (big ? unit - 1 - k : k)));
  };
  for (size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    uint32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += n;
    if (unit == 2 && cp > 0xFFFF) {
      put(0xD800 + ((cp - 0x10000) >> 10));
      put(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      put(cp);
    }
  }
  return out;
}

// A DTE in Latin-1 (declared), UTF-16 or UTF-32 (each with its byte-order mark, UTF-16
// also without) reads as the same UTF-8 text.
TEST_F(ReadersTest, DteInOtherEncodings) {
  DteTexto d;
  d.nombre_receptor = "PEÑA Y ASOCIADOS";
  d.descripciones = {"Café molido", "Tinta & tóner"};
  std::string xml = testing::dte_xml(d);
  const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + xml.substr(xml.find('\n'));
  const std::string bom = "\uFEFF";
  d.descripciones.push_back("Sello 😀");
  xml = testing::dte_xml(d);
  const struct {
    const char* caso;
    std::string bytes;
    const char* texto;
  } casos[] = {
      {"Latin-1", encoded(latin1, 1, false), "Café molido; Tinta & tóner"},
      {"UTF-16LE", encoded(bom + xml, 2, false), "Café molido; Tinta & tóner; Sello 😀"},
      {"UTF-16BE", encoded(bom + xml, 2, true), "Café molido; Tinta & tóner; Sello 😀"},
      {"UTF-16LE without a mark", encoded(xml, 2, false), "Café molido; Tinta & tóner; Sello 😀"},
      {"UTF-32LE", encoded(bom + xml, 4, false), "Café molido; Tinta & tóner; Sello 😀"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const std::string path = write("dte.xml", c.bytes);
    std::string errors;
    EXPECT_EQ(XMLParseFile(path, false, errors), 0) << errors;
    DteReader r;
    ASSERT_EQ(r.load(path), 1);
    EXPECT_EQ(text(r.nombre_receptor()), "PEÑA Y ASOCIADOS");
    EXPECT_EQ(text(r.texto()), c.texto);
  }
}

// Line ends and blanks as XML reads them: a carriage return and line feed in a text is
// one line feed, a tab or line end in an attribute value a blank; in files with and
// without carriage returns.
TEST_F(ReadersTest, LineEndsAndBlanksInValues) {
  const struct {
    const char* caso;
    std::string nombre, descripcion;
    bool crlf;
    const char* nombre_leido;
    const char* texto_leido;
  } casos[] = {
      {"line feeds only", "PEÑA\nY\tASOCIADOS", "Línea uno\nLínea dos", false, "PEÑA Y ASOCIADOS",
       "Línea uno\nLínea dos"},
      {"carriage returns", "PEÑA\r\nY\rASOCIADOS", "Línea uno\r\nLínea dos\rtres", true, "PEÑA Y ASOCIADOS",
       "Línea uno\nLínea dos\ntres"},
      {"plain values, CRLF lines", "PEÑA Y ASOCIADOS", "Línea uno", true, "PEÑA Y ASOCIADOS", "Línea uno"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    DteTexto d;
    d.nombre_receptor = c.nombre;
    d.descripciones = {c.descripcion};
    std::string xml = testing::dte_xml(d);
    if (c.crlf) {
      for (size_t at = xml.find(">\n"); at != std::string::npos; at = xml.find(">\n", at + 3)) xml.insert(at + 1, "\r");
    }
    DteReader r;
    ASSERT_EQ(r.load(write("dte.xml", xml)), 1);
    EXPECT_EQ(text(r.nombre_receptor()), c.nombre_leido);
    EXPECT_EQ(text(r.texto()), c.texto_leido);
  }
}

// The prefix says nothing: a file whose "dte" prefix names another namespace is no DTE.
TEST_F(ReadersTest, ElementsOfAnotherNamespaceAreNoDte) {
  DteTexto d;
  d.espacio = "http://example.com/otro";
  DteReader r;
  EXPECT_EQ(r.load(write("otro.xml", testing::dte_xml(d))), 0);
  EXPECT_EQ(r.load(write("factura.xml", "<Factura><Total>5</Total></Factura>")), 0);
  EXPECT_EQ(r.load(write("roto.xml", "<Factura>")), -1);
}

// Declarations below the root count where they are made: a part under another prefix
// bound to the DTE namespace is the DTE's, declarations of other prefixes change
// nothing, and a part that binds the DTE prefix to another namespace is not the DTE's
// (without its Emisor the file is no DTE).
TEST_F(ReadersTest, NamespacesDeclaredBelowTheRoot) {
  auto with = [](std::vector<std::pair<std::string, std::string>> changes) {
    std::string x = testing::dte_xml(DteTexto{});
    for (const auto& [from, to] : changes) {
      const size_t at = x.find(from);
      EXPECT_NE(at, std::string::npos) << from;
      if (at != std::string::npos) x.replace(at, from.size(), to);
    }
    return x;
  };
  DteReader r;
  ASSERT_EQ(r.load(write("espacios.xml",
                         with({{"<dte:Receptor ", "<x:Receptor xmlns:x=\"http://www.sat.gob.gt/dte/fel/0.2.0\" "},
                               {"</dte:Receptor>", "</x:Receptor>"},
                               {"<dte:DatosGenerales ", "<dte:DatosGenerales xmlns:otro=\"http://example.com/otro\" "},
                               {"<dte:Totales>", "<dte:Totales xmlns:dte=\"http://www.sat.gob.gt/dte/fel/0.2.0\">"}}))),
            1);
  EXPECT_EQ(text(r.nit_receptor()), "12345679");
  EXPECT_EQ(text(r.tipo()), "FACT");
  EXPECT_EQ(r.gran_total(), Value(*Decimal::parse("1120.00")));
  EXPECT_EQ(r.load(write("otro_emisor.xml",
                         with({{"<dte:Emisor ", "<dte:Emisor xmlns:dte=\"http://example.com/otro\" "}}))),
            0);
}

TEST_F(ReadersTest, AnnulmentGivesTheAnnulledDocument) {
  DteReader r;
  ASSERT_EQ(r.load(write("anulacion.xml", testing::anulacion_xml("A3F2B7C1-0B1C-4D2E-8F30-A1B2C3D4E5F6"))), 2);
  EXPECT_EQ(text(r.documento_anulado()), "A3F2B7C1-0B1C-4D2E-8F30-A1B2C3D4E5F6");
  EXPECT_TRUE(r.serie().is_null());
}

// A DTE needs every part the getters read; within them, a value the file lacks or that
// does not read is null.
TEST_F(ReadersTest, DteNeedsItsPartsAndMissingValuesAreNull) {
  auto dte = [](const std::string& emision, const std::string& certificacion) {
    return "<GTDocumento xmlns=\"http://www.sat.gob.gt/dte/fel/0.2.0\"><SAT><DTE><DatosEmision>" + emision +
           "</DatosEmision>" + certificacion + "</DTE></SAT></GTDocumento>";
  };
  const std::string partes[] = {"<DatosGenerales Tipo=\"NABN\"/>", "<Emisor/>", "<Receptor/>", "<Items/>",
                                "<Totales><GranTotal>no</GranTotal></Totales>"};
  const std::string certificacion = "<Certificacion><NumeroAutorizacion Serie=\"X\" Numero=\"12A\"/></Certificacion>";
  std::string todas;
  for (const std::string& p : partes) todas += p;
  DteReader r;
  ASSERT_EQ(r.load(write("corto.xml", dte(todas, certificacion))), 1);
  EXPECT_EQ(text(r.tipo()), "NABN");
  EXPECT_TRUE(r.nit_emisor().is_null());
  EXPECT_TRUE(r.nombre_receptor().is_null());
  EXPECT_TRUE(r.gran_total().is_null());
  EXPECT_EQ(r.total_iva(), Value(Decimal(0)));
  EXPECT_EQ(text(r.serie()), "X");
  EXPECT_TRUE(r.numero().is_null());
  EXPECT_TRUE(r.texto().is_null());

  // Without any one of them the file is no DTE, and nothing of it is answered.
  for (size_t falta = 0; falta <= std::size(partes); ++falta) {
    SCOPED_TRACE(falta);
    std::string emision;
    for (size_t i = 0; i < std::size(partes); ++i) {
      if (i != falta) emision += partes[i];
    }
    EXPECT_EQ(r.load(write("incompleto.xml", dte(emision, falta == std::size(partes) ? "<Certificacion/>" : certificacion))), 0);
    EXPECT_TRUE(r.tipo().is_null());
    EXPECT_TRUE(r.serie().is_null());
  }
}

// The check keeps its parse for the reader: a checked file loads although it is gone.
TEST_F(ReadersTest, CheckedFileIsParsedOnce) {
  const std::string path = write("una.xml", testing::dte_xml(DteTexto{}));
  std::string errors;
  ASSERT_EQ(XMLParseFile(path, false, errors), 0);
  fs::remove(path);
  DteReader r;
  EXPECT_EQ(r.load(path), 1);
  EXPECT_EQ(r.load(path), -1);  // handed over once
}

// --- files in the shape certifiers and the portal give them ----------------------------

// A fixture beside these tests.
fs::path fixture(const std::string& name) {
  const char* src = std::getenv("TQ5_SOURCE_DIR");
  return (src ? fs::path(src) / "runtime" / "readers" : fs::path(__FILE__).parent_path()) / "fixtures" / name;
}

// Certified documents: one line or lines ending in CR LF, a prefix on every element and
// namespaces nothing uses, one or two signatures after the SAT part (their texts broken
// by "&#13;" and line ends), an addendum in a namespace of its own whose items are none
// of the document's, several taxes an item and in the totals, six decimals, numbers
// beyond 2^31, dates with and without an offset, NITs ending in K, a final consumer.
TEST_F(ReadersTest, CertifiedDocumentsAsCertifiersWriteThem) {
  const struct {
    const char* archivo;
    const char *nit_emisor, *nombre_emisor, *establecimiento, *nit_receptor, *nombre_receptor;
    const char *tipo, *fecha, *moneda, *total, *iva, *serie;
    int64_t numero;
    const char* texto;
  } casos[] = {
      {"dte_factura_consumidor_final.xml", "4500123K", "LIBRERIA EL QUETZAL, SOCIEDAD ANONIMA", "2", "CF",
       "CONSUMIDOR FINAL", "FACT", "2021-11-18T02:42:15-06:00", "GTQ", "200.000001", "18.964286", "8C6E27B4",
       2535474368, "GASOLINA SUPER; LUBRICANTE 1/4 & FILTRO ÑANDÚ"},
      {"dte_factura_cambiaria.xml", "4500123K", "LIBRERIA EL QUETZAL, SOCIEDAD ANONIMA", "1", "1234567K",
       "PEREZ,,LOPEZ,JUAN,CARLOS", "FCAM", "2021-12-01T09:30:00", "USD", "1289.999999", "138.214286", "F1D2C3B4",
       3019876543, "CUADERNO UNIVERSITARIO CUADRICULADO, 100 HOJAS; BOLIGRAFOS AZULES (CAJA DE 12)"},
      {"dte_nota_credito.xml", "7001002", "FERRETERIA LA CEIBA, SOCIEDAD ANONIMA", "11", "4500123K",
       "LIBRERIA EL QUETZAL, SOCIEDAD ANONIMA", "NCRE", "2022-01-05T16:05:44.000-06:00", "GTQ", "112.500000",
       "12.000000", "5E6F7A8B", 4123456789, "DEVOLUCIÓN: TUBO PVC 1/2\" <NORMA ASTM>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.archivo);
    const std::string path = fixture(c.archivo).string();
    std::string errors;
    ASSERT_EQ(XMLParseFile(path, false, errors), 0) << errors;
    DteReader r;
    ASSERT_EQ(r.load(path), 1);
    EXPECT_EQ(text(r.nit_emisor()), c.nit_emisor);
    EXPECT_EQ(text(r.nombre_emisor()), c.nombre_emisor);
    EXPECT_EQ(text(r.establecimiento()), c.establecimiento);
    EXPECT_EQ(text(r.nit_receptor()), c.nit_receptor);
    EXPECT_EQ(text(r.nombre_receptor()), c.nombre_receptor);
    EXPECT_EQ(text(r.tipo()), c.tipo);
    EXPECT_EQ(text(r.fecha_emision()), c.fecha);
    EXPECT_FALSE(Date(r.fecha_emision()).is_null());
    EXPECT_EQ(text(r.moneda()), c.moneda);
    EXPECT_EQ(r.gran_total(), Value(*Decimal::parse(c.total)));
    EXPECT_EQ(r.total_iva(), Value(*Decimal::parse(c.iva)));
    EXPECT_EQ(text(r.serie()), c.serie);
    EXPECT_EQ(r.numero(), Value(c.numero));
    EXPECT_EQ(text(r.texto()), c.texto);
  }
  DteReader r;
  ASSERT_EQ(r.load(fixture("anulacion.xml").string()), 2);
  EXPECT_EQ(text(r.documento_anulado()), "8C6E27B4-9720-4D20-8A3D-A96F6C3E8E59");
}

// The portal's workbook as another program writes it: its parts in another order and
// with another prefix, the 33 columns, dates as numbers of a date format (its own and
// a built-in one), formulas with their values, texts in runs and with phonetic runs,
// cells with a format and no value.
TEST_F(ReadersTest, PortalWorkbookAsAnotherProgramWritesIt) {
  const std::string path = (dir_ / "reporte.xlsx").string();
  ASSERT_TRUE(testing::write_zip_of_folder(path, fixture("listado_sat_xlsx").string()));
  SpreadsheetReader r;
  ASSERT_EQ(r.open(path), 1);
  EXPECT_EQ(text(r.cell_text(1, 1, 1)), "Fecha de emisión");
  EXPECT_EQ(text(r.cell_text(1, 1, 33)), "Ubicación temporal");
  EXPECT_EQ(text(r.cell_type(1, 2, 1)), kCellDate);
  EXPECT_EQ(text(r.cell_text(1, 2, 1)), "2021-11-18 02:42:15");
  EXPECT_EQ(text(r.cell_text(1, 3, 1)), "2021-12-01 09:30:00");
  EXPECT_EQ(text(r.cell_text(1, 2, 21)), "2021-11-19");  // a built-in date format
  EXPECT_TRUE(r.cell_number(1, 2, 1).is_null());
  EXPECT_EQ(text(r.cell_text(1, 2, 5)), "2535474368");   // a number
  EXPECT_EQ(text(r.cell_text(1, 3, 5)), "3019876543");   // a text
  EXPECT_EQ(text(r.cell_text(1, 4, 5)), "4123456789");   // an inline text
  EXPECT_EQ(text(r.cell_text(1, 2, 9)), "LIBRERÍA EL QUETZAL, SOCIEDAD ANÓNIMA");
  EXPECT_EQ(text(r.cell_text(1, 3, 9)), "LIBRERÍA EL QUETZAL, SOCIEDAD ANÓNIMA");  // in two runs
  EXPECT_EQ(text(r.cell_text(1, 4, 9)), "FERRETERÍA \"LA CEIBA\", SOCIEDAD ANÓNIMA");
  EXPECT_EQ(text(r.cell_text(1, 4, 11)), "  FERRETERÍA LA CEIBA, SUCURSAL MIXCO");  // no phonetic run
  EXPECT_EQ(text(r.cell_text(1, 3, 13)), "PÉREZ,,LÓPEZ,JUAN,CARLOS");
  EXPECT_EQ(r.cell_number(1, 2, 18), Value(*Decimal::parse("200.000001")));  // a formula's value
  EXPECT_EQ(r.cell_number(1, 2, 19), Value(*Decimal::parse("18.964286")));
  EXPECT_EQ(text(r.cell_type(1, 2, 18)), kCellNumber);  // a currency format is no date
  EXPECT_EQ(text(r.cell_type(1, 2, 23)), kCellEmpty);   // a format and no value
  EXPECT_EQ(text(r.cell_text(1, 2, 20)), "Si");
  EXPECT_EQ(text(r.cell_type(1, 5, 1)), kCellEmpty);
}

// --- paths and folder listing ----------------------------------------------------------

TEST_F(ReadersTest, BackslashSeparatesFolders) {
  write("factura.xml", testing::dte_xml(DteTexto{}));
  fs::create_directories(dir_ / "sub.xml");
  std::string errors;
  EXPECT_EQ(XMLParseFile(windows_path("factura.xml"), false, errors), 0);
  DteReader r;
  EXPECT_EQ(r.load(windows_path("factura.xml")), 1);
  EXPECT_TRUE(FileExists(windows_path("factura.xml")));
  int f = FileOpen(windows_path("factura.xml"));
  EXPECT_GT(f, 0);
  FileClose(f);

  std::vector<std::string> names;
  std::vector<int64_t> sizes;
  std::vector<struct DateTime> stamps;
  std::vector<bool> folders;
  FolderListing listing;
  ASSERT_EQ(listing.list(dir_.string() + "\\", false, names, sizes, stamps, folders), 2);
  EXPECT_EQ(names, (std::vector<std::string>{"factura.xml", "sub.xml"}));
  EXPECT_EQ(folders, (std::vector<bool>{false, true}));
  EXPECT_EQ(sizes[0], static_cast<int64_t>(fs::file_size(dir_ / "factura.xml")));
  EXPECT_EQ(stamps[0].date, Today());
  EXPECT_EQ(listing.list((dir_ / "nada").string(), false, names, sizes, stamps, folders), 0);

  // Names and folder flags alone; a link counts as what it leads to.
  fs::create_directory_symlink(dir_ / "sub.xml", dir_ / "enlace.xml");
  fs::create_symlink(dir_ / "factura.xml", dir_ / "otra.xml");
  ASSERT_EQ(listing.list(dir_.string() + "\\", false, names, folders), 4);
  EXPECT_EQ(names, (std::vector<std::string>{"enlace.xml", "factura.xml", "otra.xml", "sub.xml"}));
  EXPECT_EQ(folders, (std::vector<bool>{true, false, false, true}));
  EXPECT_EQ(listing.list((dir_ / "nada").string(), false, names, folders), 0);
}

// --- spreadsheet reader ----------------------------------------------------------------

struct Formato {
  const char* name;
  bool (*write)(const std::string&, const SheetRows&);
};
const Formato kFormatos[] = {{"xls", testing::write_xls}, {"xlsx", testing::write_xlsx}};

TEST_F(ReadersTest, CellsOfBothFormats) {
  // Latin-1 texts go in 8 bits in an XLS, the others in UTF-16; dates are numbers of a
  // date format.
  SheetRows rows = {{std::string("Fecha"), std::string("Total")},
                    {std::string("2026-07-31T20:20:23"), 116.5, {}, std::string("Ñandú, S.A."), 2984067548.0,
                     std::string("Pinturas “El Sol” — 5 €"), testing::SheetDate{44518.112673611111},
                     testing::SheetDate{44519}},
                    {std::string(" 12.50 "), -0.1}};
  for (const Formato& f : kFormatos) {
    SCOPED_TRACE(f.name);
    // The name does not matter: the file's first bytes tell the format.
    const std::string path = (dir_ / "libro.xls").string();
    ASSERT_TRUE(f.write(path, rows));
    SpreadsheetReader r;
    ASSERT_EQ(r.open(path), 1);
    EXPECT_EQ(text(r.cell_type(1, 2, 1)), kCellString);
    EXPECT_EQ(text(r.cell_text(1, 2, 1)), "2026-07-31T20:20:23");
    EXPECT_EQ(text(r.cell_type(1, 2, 2)), kCellNumber);
    EXPECT_EQ(text(r.cell_text(1, 2, 2)), "116.5");
    EXPECT_EQ(r.cell_number(1, 2, 2), Value(*Decimal::parse("116.5")));
    EXPECT_EQ(text(r.cell_type(1, 2, 3)), kCellEmpty);
    EXPECT_EQ(text(r.cell_text(1, 2, 3)), "");
    EXPECT_TRUE(r.cell_number(1, 2, 3).is_null());
    EXPECT_EQ(text(r.cell_text(1, 2, 4)), "Ñandú, S.A.");
    EXPECT_TRUE(r.cell_number(1, 2, 4).is_null());
    EXPECT_EQ(text(r.cell_text(1, 2, 5)), "2984067548");
    EXPECT_EQ(text(r.cell_text(1, 2, 6)), "Pinturas “El Sol” — 5 €");
    EXPECT_EQ(text(r.cell_type(1, 2, 7)), kCellDate);
    EXPECT_EQ(text(r.cell_text(1, 2, 7)), "2021-11-18 02:42:15");
    EXPECT_EQ(text(r.cell_text(1, 2, 8)), "2021-11-19 00:00:00");  // a format of date and time
    EXPECT_EQ(r.cell_number(1, 3, 1), Value(*Decimal::parse("12.5")));  // a text that holds a number
    EXPECT_EQ(r.cell_number(1, 3, 2), Value(*Decimal::parse("-0.1")));
    EXPECT_EQ(text(r.cell_type(1, 4, 1)), kCellEmpty);  // beyond the data
    EXPECT_EQ(text(r.cell_type(1, 2, 200)), kCellEmpty);
    EXPECT_THROW(r.cell_type(2, 1, 1), RuntimeError);
    EXPECT_THROW(r.cell_type(1, 0, 1), RuntimeError);
    EXPECT_THROW(r.cell_text(1, 1, 0), RuntimeError);
  }
}

TEST_F(ReadersTest, WhatIsNotAWorkbookDoesNotOpen) {
  SpreadsheetReader r;
  EXPECT_EQ(r.open((dir_ / "missing.xls").string()), 0);
  EXPECT_EQ(r.open(write("texto.xls", "Fecha,Total\n2026-01-01,5\n")), 0);
  // A compound-file signature over garbage, and a zip without a workbook.
  EXPECT_EQ(r.open(write("roto.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, 'x'))), 0);
  EXPECT_EQ(r.open(write("roto.xlsx", std::string("PK\x03\x04", 4) + std::string(100, '\0'))), 0);
  EXPECT_THROW(r.cell_type(1, 1, 1), RuntimeError);
}

// Peak memory of this process in KiB since reset_peak() (the kernel's high-water mark).
long peak_kib() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}
void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

const std::string kSheetHead =
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
const std::string kSheetTail = "</sheetData></worksheet>";

// A sheet of 40 MB from a file of a few hundred KB is read row after row: memory stays
// flat (a tree of it took fifteen times its size), and its last row is there.
TEST_F(ReadersTest, XlsxSheetIsReadAsAStream) {
  testing::GeneratedSheet sheet;
  sheet.head = kSheetHead + "<row r=\"1\"><c t=\"inlineStr\"><is><t>Fecha</t></is></c></row>";
  sheet.row = "<row><c><v>46234</v></c><c t=\"s\"><v>0</v></c><c t=\"inlineStr\"><is><t>Proveedor de prueba "
              "con un nombre largo, S.A.</t></is></c><c><v>116.5</v></c><c t=\"b\"><v>1</v></c></row>";
  sheet.repeat = 40'000'000 / static_cast<int64_t>(sheet.row.size());
  sheet.tail = kSheetTail;
  const std::string path = (dir_ / "grande.xlsx").string();
  ASSERT_TRUE(testing::write_xlsx(path, sheet, {"Ñandú"}));
  EXPECT_LT(fs::file_size(path), 1'000'000u);

  reset_peak();
  const long antes = peak_kib();
  SpreadsheetReader r;
  ASSERT_EQ(r.open(path), 1);
  const int64_t ultima = sheet.repeat + 1;
  EXPECT_EQ(text(r.cell_text(1, 1, 1)), "Fecha");
  EXPECT_EQ(text(r.cell_type(1, 2, 1)), kCellNumber);
  EXPECT_EQ(text(r.cell_text(1, 2, 2)), "Ñandú");
  EXPECT_EQ(text(r.cell_text(1, ultima, 3)), "Proveedor de prueba con un nombre largo, S.A.");
  EXPECT_EQ(r.cell_number(1, ultima, 4), Value(*Decimal::parse("116.5")));
  EXPECT_EQ(text(r.cell_type(1, ultima + 1, 1)), kCellEmpty);
  EXPECT_EQ(text(r.cell_text(1, 3, 5)), "1");  // an earlier row: read again from the start
#ifndef __SANITIZE_ADDRESS__  // AddressSanitizer keeps freed memory back: its peak says nothing here
  EXPECT_LT(peak_kib() - antes, 32 * 1024) << "KiB";
#else
  (void)antes;
#endif
}

// What the format does not allow, or what is larger than the reader accepts, is not
// opened: a bounded refusal, whatever the part holds. Past the rows the reader reads at
// open, such a fault raises a runtime error when the import reads that far.
TEST_F(ReadersTest, XlsxSheetsThatAreNotOpened) {
  const std::string fila = "<row><c><v>1</v></c></row>";
  const struct {
    const char* caso;
    testing::GeneratedSheet sheet;
  } casos[] = {
      {"rows out of order", {kSheetHead + "<row r=\"3\"/><row r=\"2\"/>", "", 0, kSheetTail}},
      {"cells out of order", {kSheetHead + "<row r=\"1\"><c r=\"B1\"><v>1</v></c><c r=\"A1\"><v>2</v></c></row>", "", 0,
                              kSheetTail}},
      {"a DOCTYPE", {"<!DOCTYPE worksheet [<!ENTITY a \"b\">]>" + kSheetHead, fila, 1, kSheetTail}},
      {"an undeclared entity", {kSheetHead + "<row><c><v>&xxe;</v></c></row>", "", 0, kSheetTail}},
      {"bytes that are not UTF-8", {kSheetHead + "<row><c t=\"inlineStr\"><is><t>Peque\xF1o</t></is></c></row>", "", 0,
                                    kSheetTail}},
      {"a cell longer than a cell holds", {kSheetHead + "<row><c t=\"inlineStr\"><is><t>", "Ñandú ", 30'000,
                                           "</t></is></c></row>" + kSheetTail}},
      {"a token longer than the reader holds", {kSheetHead + "<row x=\"", "aaaaaaaa", 700'000, "\"/>" + kSheetTail}},
      {"a sheet larger than the reader reads", {kSheetHead, "        ", (128 << 20) / 8 + 1, kSheetTail}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const std::string path = (dir_ / "libro.xlsx").string();
    ASSERT_TRUE(testing::write_xlsx(path, c.sheet));
    SpreadsheetReader r;
    EXPECT_EQ(r.open(path), 0);
  }
  const std::string path = (dir_ / "tarde.xlsx").string();
  ASSERT_TRUE(testing::write_xlsx(path, {kSheetHead, "<row><c><v>1</v></c></row>", 1'048'576, "<row/>" + kSheetTail}));
  SpreadsheetReader r;
  ASSERT_EQ(r.open(path), 1);
  EXPECT_EQ(text(r.cell_text(1, 2, 1)), "1");
  EXPECT_THROW(r.cell_type(1, 1'048'577, 1), RuntimeError);  // a row beyond the format
}

// Large sheets: the XLS compound file then needs more than 109 FAT sectors.
TEST_F(ReadersTest, LargeSheetsAreReadToTheirLastRow) {
  SheetRows rows;
  for (int i = 0; i < 40000; ++i) {
    rows.push_back({std::string("2026-01-15"), std::string("FACT"), std::string("S" + std::to_string(i)), double(i),
                    std::string("Proveedor número " + std::to_string(i % 97)), 1000.25, 107.17});
    for (int c = 0; c < 13; ++c) rows.back().push_back(std::string(c % 2 ? "N" : "GTQ"));
  }
  for (const Formato& f : kFormatos) {
    SCOPED_TRACE(f.name);
    const std::string path = (dir_ / (std::string("grande.") + f.name)).string();
    ASSERT_TRUE(f.write(path, rows));
    SpreadsheetReader r;
    ASSERT_EQ(r.open(path), 1);
    EXPECT_EQ(text(r.cell_text(1, 40000, 3)), "S39999");
    EXPECT_EQ(text(r.cell_text(1, 40000, 4)), "39999");
    EXPECT_EQ(text(r.cell_text(1, 39999, 5)), "Proveedor número " + std::to_string(39998 % 97));
    EXPECT_EQ(text(r.cell_text(1, 40000, 20)), "GTQ");
    EXPECT_EQ(text(r.cell_type(1, 40001, 1)), kCellEmpty);
  }
}

}  // namespace
}  // namespace tq5
