// The XML parse check, the DTE reader and the folder listing.
#include <charconv>
#include <string>

#include "common/builtins.h"
#include "common/readers.h"
#include "common/services.h"
#include "runtime/readers/xml_document.h"
#include "runtime/services/internal.h"

namespace tq5 {

namespace {

using namespace readers_detail;

// Annulments have been published under their own namespace as well as the DTE's.
constexpr std::string_view kAnulacionNamespace = "http://www.sat.gob.gt/dte/fel/0.1.0";

// Only a missing attribute becomes null; an empty one still gives a text value.
Value text_or_null(const char* s) { return s ? Value(unescaped(s)) : Value::null(ValueType::String); }

// NITs as the company's NIT is compared with them: upper case, without blanks.
Value nit(const char* raw) {
  if (!raw) return Value::null(ValueType::String);
  const std::string s = unescaped(raw);
  std::string out;
  // Plain ASCII is upper-cased byte by byte in the loop, so " 12 34-k" becomes "1234-K". One byte
  // of 0x80 or more sends the whole result through utf8_upper instead, because a single byte of a
  // longer character cannot be mapped alone.
  bool ascii = true;
  for (char c : s) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    out += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return Value(ascii ? std::move(out) : utf8_upper(out));
}

// Text that does not parse gives a null Decimal, not zero.
Value decimal(const std::string& s) {
  auto d = Decimal::parse(s);
  return d ? Value(*d) : Value::null(ValueType::Decimal);
}
Value decimal(const char* raw) { return raw ? decimal(unescaped(raw)) : Value::null(ValueType::Decimal); }

// Reads a non-negative whole number, allowing spaces around it: " 12 " gives 12.
Value whole(const char* raw) {
  if (!raw) return Value::null(ValueType::Long);
  const std::string s = unescaped(raw);
  std::string_view t = s;
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  int64_t v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // The end check refuses trailing text, so "12a" is null and not 12. Empty text, a negative
  // number and one too large for 64 bits are null as well.
  if (t.empty() || ec != std::errc() || end != t.data() + t.size() || v < 0) return Value::null(ValueType::Long);
  return Value(v);
}

}  // namespace

int XMLParseFile(std::string_view path, bool validate, std::string& errors) {
  ParsedXml p = parse_xml_file(path);
  // The errors are copied first because the next step moves the whole result away.
  errors = p.errors;
  // Only a parse with status 0 is kept. DteReader::load asks for a kept document by path before it
  // parses the file itself.
  if (p.status == 0) keep_checked(path, std::move(p));
  return p.status;
}

// Each field starts as a null of its own type, so a getter has a typed value to return before any
// load and after one that failed.
struct DteReader::Impl {
  Value nit_emisor = Value::null(ValueType::String);
  Value nit_receptor = Value::null(ValueType::String);
  Value tipo = Value::null(ValueType::String);
  Value establecimiento = Value::null(ValueType::String);
  Value gran_total = Value::null(ValueType::Decimal);
  Value total_iva = Value::null(ValueType::Decimal);
  Value nombre_receptor = Value::null(ValueType::String);
  Value nombre_emisor = Value::null(ValueType::String);
  Value fecha_emision = Value::null(ValueType::String);
  Value serie = Value::null(ValueType::String);
  Value numero = Value::null(ValueType::Long);
  Value moneda = Value::null(ValueType::String);
  Value texto = Value::null(ValueType::String);
  Value documento_anulado = Value::null(ValueType::String);
  // Whether an element below the root of the file read declares a namespace.
  bool declaraciones_abajo = true;

  pugi::xml_node hijo(const pugi::xml_node& parent, std::string_view ns, std::string_view local) const {
    return child_in(parent, ns, local, declaraciones_abajo);
  }

  // GTDocumento / SAT / DTE: DatosEmision (the document) and Certificacion (its number).
  // False, with nothing read, when one of the parts the getters read is missing.
  bool read_dte(const pugi::xml_node& dte) {
    // Both parts are looked up before any field is assigned, which is what keeps a false result
    // from leaving half a document behind.
    pugi::xml_node emision = hijo(dte, kDteNamespace, "DatosEmision");
    pugi::xml_node autorizacion =
        hijo(hijo(dte, kDteNamespace, "Certificacion"), kDteNamespace, "NumeroAutorizacion");
    if (!emision || !autorizacion) return false;
    // One pass over the emission data's parts (the first of each name counts).
    pugi::xml_node generales, emisor, receptor, items, totales;
    const std::string_view prefijo = prefix_of(emision.name());
    for (pugi::xml_node c = emision.first_child(); c; c = c.next_sibling()) {
      const std::string_view n = local_name(c);
      // Picks the variable that the element's name belongs to, or null for names not needed here.
      // The test for an empty variable below makes a repeated part lose to the first one.
      pugi::xml_node* parte = n == "DatosGenerales" ? &generales
                              : n == "Emisor"       ? &emisor
                              : n == "Receptor"     ? &receptor
                              : n == "Items"        ? &items
                              : n == "Totales"      ? &totales
                                                    : nullptr;
      if (parte && !*parte && in_namespace(c, prefijo, kDteNamespace, declaraciones_abajo)) *parte = c;
    }
    // The last point at which reading may fail: from here on, a missing attribute only leaves its
    // own field null.
    if (!generales || !emisor || !receptor || !items || !totales) return false;
    tipo = text_or_null(attribute(generales, "Tipo"));
    fecha_emision = text_or_null(attribute(generales, "FechaHoraEmision"));
    moneda = text_or_null(attribute(generales, "CodigoMoneda"));
    nit_emisor = nit(attribute(emisor, "NITEmisor"));
    nombre_emisor = text_or_null(attribute(emisor, "NombreEmisor"));
    establecimiento = text_or_null(attribute(emisor, "CodigoEstablecimiento"));
    // Goes through the same normalization as the issuer's NIT, so both compare alike.
    nit_receptor = nit(attribute(receptor, "IDReceptor"));
    nombre_receptor = text_or_null(attribute(receptor, "NombreReceptor"));

    std::string descripciones;
    // Tells no description at all, where texto stays null, from one that is present but empty. It
    // also places the separator: "Pan" and "Leche" give "Pan; Leche".
    bool alguna = false;
    const std::string_view prefijo_items = prefix_of(items.name());
    for (pugi::xml_node item = items.first_child(); item; item = item.next_sibling()) {
      if (!has_local_name(item.name(), "Item") ||
          !in_namespace(item, prefijo_items, kDteNamespace, declaraciones_abajo))
        continue;
      pugi::xml_node d = hijo(item, kDteNamespace, "Descripcion");
      if (!d) continue;
      if (alguna) descripciones += "; ";
      descripciones += element_text(d);
      alguna = true;
    }
    if (alguna) texto = Value(descripciones);

    pugi::xml_node gran = hijo(totales, kDteNamespace, "GranTotal");
    if (gran) gran_total = decimal(element_text(gran));
    // A document without an IVA entry has a total of zero, not null. If TotalImpuestos is missing,
    // the null node has no children and the loop does not run.
    total_iva = Value(Decimal(0));
    pugi::xml_node impuestos = hijo(totales, kDteNamespace, "TotalImpuestos");
    const std::string_view prefijo_impuestos = prefix_of(impuestos.name());
    for (pugi::xml_node i = impuestos.first_child(); i; i = i.next_sibling()) {
      if (!has_local_name(i.name(), "TotalImpuesto") ||
          !in_namespace(i, prefijo_impuestos, kDteNamespace, declaraciones_abajo))
        continue;
      const char* nombre = attribute(i, "NombreCorto");
      if (nombre && unescaped(nombre) == "IVA") {
        // The first IVA entry replaces the zero even when its amount is missing or unreadable, and
        // the total is then null.
        total_iva = decimal(attribute(i, "TotalMontoImpuesto"));
        break;
      }
    }

    serie = text_or_null(attribute(autorizacion, "Serie"));
    numero = whole(attribute(autorizacion, "Numero"));
    return true;
  }

  // Returns 1 for a document, 2 for an annulment and 0 for anything else, including either of the
  // two with a required part missing.
  int read(const pugi::xml_document& doc) {
    pugi::xml_node root = doc.document_element();
    std::string_view ns = namespace_uri(root);
    if (local_name(root) == "GTDocumento" && ns == kDteNamespace) {
      pugi::xml_node dte = hijo(hijo(root, kDteNamespace, "SAT"), kDteNamespace, "DTE");
      return dte && read_dte(dte) ? 1 : 0;
    }
    if (local_name(root) == "GTAnulacionDocumento" && (ns == kDteNamespace || ns == kAnulacionNamespace)) {
      // The root's own namespace is passed down the path, so the elements below must use whichever
      // of the two the root uses.
      pugi::xml_node generales = hijo(hijo(hijo(root, ns, "SAT"), ns, "AnulacionDTE"), ns, "DatosGenerales");
      if (!generales) return 0;
      documento_anulado = text_or_null(attribute(generales, "NumeroDocumentoAAnular"));
      return 2;
    }
    return 0;
  }
};

DteReader::DteReader() : d_(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
DteReader::~DteReader() = default;

// Starts from a fresh Impl, so nothing from an earlier file survives a failure. The result is -1
// when the file does not parse, otherwise what read returns.
int DteReader::load(std::string_view path) {
  *d_ = Impl{};
  // A document kept by XMLParseFile saves a second parse; without one, the file is parsed here.
  ParsedXml p = take_checked(path);
  if (!p.doc) {
    p = parse_xml_file(path);
    if (p.status != 0) return -1;
  }
  // Must come after the reset, which puts it back to true, and before read, whose child lookups
  // depend on it.
  d_->declaraciones_abajo = p.declarations_below_root;
  return d_->read(*p.doc);
}

// The getters return references into Impl, and load assigns over it in place: a reference held
// across a load shows the new file's value. Copy the value to keep it.
const Value& DteReader::nit_emisor() const { return d_->nit_emisor; }
const Value& DteReader::nit_receptor() const { return d_->nit_receptor; }
const Value& DteReader::tipo() const { return d_->tipo; }
const Value& DteReader::establecimiento() const { return d_->establecimiento; }
const Value& DteReader::gran_total() const { return d_->gran_total; }
const Value& DteReader::total_iva() const { return d_->total_iva; }
const Value& DteReader::nombre_receptor() const { return d_->nombre_receptor; }
const Value& DteReader::nombre_emisor() const { return d_->nombre_emisor; }
const Value& DteReader::fecha_emision() const { return d_->fecha_emision; }
const Value& DteReader::serie() const { return d_->serie; }
const Value& DteReader::numero() const { return d_->numero; }
const Value& DteReader::moneda() const { return d_->moneda; }
const Value& DteReader::texto() const { return d_->texto; }
const Value& DteReader::documento_anulado() const { return d_->documento_anulado; }

int FolderListing::list(std::string_view folder, bool recursive, std::vector<std::string>& names,
                        std::vector<int64_t>& sizes, std::vector<struct DateTime>& stamps,
                        std::vector<bool>& folders) {
  // The four vectors run in parallel: index i describes the same entry in each. They are emptied
  // first, so results of an earlier call do not shift that pairing.
  names.clear();
  sizes.clear();
  stamps.clear();
  folders.clear();
  for (FolderEntry& e : ListFolder(folder)) {
    names.push_back(std::move(e.name));
    sizes.push_back(e.size);
    stamps.push_back(e.modified);
    folders.push_back(e.is_folder);
  }
  return static_cast<int>(names.size());
}

// For callers that need only names and folder flags; the two vectors pair up by index here too.
int FolderListing::list(std::string_view folder, bool recursive, std::vector<std::string>& names,
                        std::vector<bool>& folders) {
  names.clear();
  folders.clear();
  for (FolderEntry& e : services_detail::list_folder(folder, "*", false)) {
    names.push_back(std::move(e.name));
    folders.push_back(e.is_folder);
  }
  return static_cast<int>(names.size());
}

}  // namespace tq5
