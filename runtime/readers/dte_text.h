// DTE and annulment XML texts for tests and benchmarks, laid out as the tax
// administration's certified documents are: the emission data, one item per
// description, the totals, the certification and a signature block.
#pragma once

#include <string>
#include <vector>

#include "runtime/value/xml_escape.h"

namespace tq5::testing {

// Builds XML texts by plain string concatenation from a set of values. A caller starts from the
// defaults, changes the fields its case is about and passes the struct to dte_xml, which only
// reads it and returns a new string. No field is checked or compared with another, so a caller can
// also describe a document whose values contradict each other. The annulment builder does not use
// the struct: it takes the annulled number and the issuer's NIT as arguments, and its fixed values
// match the defaults here.
struct DteTexto {
  std::string prefijo = "dte";  // namespace prefix of the DTE elements; "" for the default namespace
  // Written into the namespace declaration as it is, without escaping, like the prefix. Changing
  // it moves the prefixed elements to another namespace while their names look the same.
  std::string espacio = "http://www.sat.gob.gt/dte/fel/0.2.0";
  std::string tipo = "FACT";
  // Serves as both the emission and the certification time.
  std::string fecha = "2026-03-10T10:15:00-06:00";
  std::string moneda = "GTQ";
  std::string nit_emisor = "98765434";
  std::string nombre_emisor = "DISTRIBUIDORA LOS VOLCANES, SOCIEDAD ANONIMA";
  std::string establecimiento = "1";
  std::string id_receptor = "12345679";
  std::string nombre_receptor = "COMERCIAL LA CEIBA, SOCIEDAD ANONIMA";
  // Each entry becomes one Item. An empty vector leaves Items present but without children.
  std::vector<std::string> descripciones = {"Cuaderno universitario de 100 hojas"};
  // Not a sum: the same text is repeated in every item and in the totals. With two descriptions,
  // both items say 1120.00 and so does GranTotal.
  std::string gran_total = "1120.00";
  std::string iva = "120.00";
  // Written twice: as the Serie attribute and as the first group of the authorisation number.
  std::string serie = "A3F2B7C1";
  // The default is above 2147483647, so it does not fit a signed 32-bit integer.
  std::string numero = "2847561930";
};

inline std::string dte_xml(const DteTexto& d) {
  // This and the next line must take the same branch, or the elements would use a prefix that is
  // not declared. "dte" gives "dte:" and "xmlns:dte"; "" gives "" and "xmlns".
  const std::string p = d.prefijo.empty() ? "" : d.prefijo + ":";
  const std::string xmlns = d.prefijo.empty() ? "xmlns" : "xmlns:" + d.prefijo;
  // Used for attribute values and element texts alike, so a field holds plain text: "&secreto;"
  // comes out as "&amp;secreto;", not as an entity reference.
  auto e = [&](const std::string& s) { return xml_escape(s); };
  // Callers rely on the declaration ending at the first line feed: they cut there to replace it,
  // or insert a DOCTYPE right after it.
  std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  // The ds prefix is bound on the root because the signature block uses it whatever prefix the DTE
  // elements have.
  x += "<" + p + "GTDocumento " + xmlns + "=\"" + d.espacio +
       "\" xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" Version=\"0.1\">\n";
  x += "  <" + p + "SAT ClaseDocumento=\"dte\">\n";
  x += "    <" + p + "DTE ID=\"DatosCertificados\">\n";
  x += "      <" + p + "DatosEmision ID=\"DatosEmision\">\n";
  x += "        <" + p + "DatosGenerales CodigoMoneda=\"" + e(d.moneda) + "\" FechaHoraEmision=\"" + e(d.fecha) +
       "\" Tipo=\"" + e(d.tipo) + "\"/>\n";
  x += "        <" + p + "Emisor AfiliacionIVA=\"GEN\" CodigoEstablecimiento=\"" + e(d.establecimiento) +
       "\" CorreoEmisor=\"\" NITEmisor=\"" + e(d.nit_emisor) + "\" NombreComercial=\"" + e(d.nombre_emisor) +
       "\" NombreEmisor=\"" + e(d.nombre_emisor) + "\">\n";
  x += "          <" + p + "DireccionEmisor>\n";
  x += "            <" + p + "Direccion>6A AVENIDA 12-45 ZONA 9</" + p + "Direccion>\n";
  x += "            <" + p + "CodigoPostal>01009</" + p + "CodigoPostal>\n";
  x += "            <" + p + "Municipio>GUATEMALA</" + p + "Municipio>\n";
  x += "            <" + p + "Departamento>GUATEMALA</" + p + "Departamento>\n";
  x += "            <" + p + "Pais>GT</" + p + "Pais>\n";
  x += "          </" + p + "DireccionEmisor>\n";
  x += "        </" + p + "Emisor>\n";
  x += "        <" + p + "Receptor CorreoReceptor=\"\" IDReceptor=\"" + e(d.id_receptor) + "\" NombreReceptor=\"" +
       e(d.nombre_receptor) + "\">\n";
  x += "          <" + p + "DireccionReceptor>\n";
  x += "            <" + p + "Direccion>CIUDAD</" + p + "Direccion>\n";
  x += "            <" + p + "CodigoPostal>01001</" + p + "CodigoPostal>\n";
  x += "            <" + p + "Municipio>GUATEMALA</" + p + "Municipio>\n";
  x += "            <" + p + "Departamento>GUATEMALA</" + p + "Departamento>\n";
  x += "            <" + p + "Pais>GT</" + p + "Pais>\n";
  x += "          </" + p + "DireccionReceptor>\n";
  x += "        </" + p + "Receptor>\n";
  x += "        <" + p + "Frases>\n";
  x += "          <" + p + "Frase CodigoEscenario=\"1\" TipoFrase=\"1\"/>\n";
  x += "        </" + p + "Frases>\n";
  x += "        <" + p + "Items>\n";
  for (size_t i = 0; i < d.descripciones.size(); ++i) {
    // Lines are numbered from 1, in the order of the descriptions.
    x += "          <" + p + "Item BienOServicio=\"B\" NumeroLinea=\"" + std::to_string(i + 1) + "\">\n";
    x += "            <" + p + "Cantidad>1</" + p + "Cantidad>\n";
    x += "            <" + p + "UnidadMedida>UNI</" + p + "UnidadMedida>\n";
    x += "            <" + p + "Descripcion>" + e(d.descripciones[i]) + "</" + p + "Descripcion>\n";
    // Unit price, price and total can share one value because the quantity is 1 and the discount
    // 0.00.
    x += "            <" + p + "PrecioUnitario>" + e(d.gran_total) + "</" + p + "PrecioUnitario>\n";
    x += "            <" + p + "Precio>" + e(d.gran_total) + "</" + p + "Precio>\n";
    x += "            <" + p + "Descuento>0.00</" + p + "Descuento>\n";
    x += "            <" + p + "Impuestos>\n";
    x += "              <" + p + "Impuesto>\n";
    x += "                <" + p + "NombreCorto>IVA</" + p + "NombreCorto>\n";
    x += "                <" + p + "CodigoUnidadGravable>1</" + p + "CodigoUnidadGravable>\n";
    x += "                <" + p + "MontoImpuesto>" + e(d.iva) + "</" + p + "MontoImpuesto>\n";
    x += "              </" + p + "Impuesto>\n";
    x += "            </" + p + "Impuestos>\n";
    x += "            <" + p + "Total>" + e(d.gran_total) + "</" + p + "Total>\n";
    x += "          </" + p + "Item>\n";
  }
  x += "        </" + p + "Items>\n";
  x += "        <" + p + "Totales>\n";
  x += "          <" + p + "TotalImpuestos>\n";
  // The tax is written once as given, not multiplied by the number of items.
  x += "            <" + p + "TotalImpuesto NombreCorto=\"IVA\" TotalMontoImpuesto=\"" + e(d.iva) + "\"/>\n";
  x += "          </" + p + "TotalImpuestos>\n";
  x += "          <" + p + "GranTotal>" + e(d.gran_total) + "</" + p + "GranTotal>\n";
  x += "        </" + p + "Totales>\n";
  x += "      </" + p + "DatosEmision>\n";
  x += "      <" + p + "Certificacion>\n";
  x += "        <" + p + "NITCertificador>16693949</" + p + "NITCertificador>\n";
  x += "        <" + p + "NombreCertificador>CERTIFICADORA DE PRUEBA, S.A.</" + p + "NombreCertificador>\n";
  x += "        <" + p + "NumeroAutorizacion Numero=\"" + e(d.numero) + "\" Serie=\"" + e(d.serie) + "\">" +
       e(d.serie) + "-0B1C-4D2E-8F30-A1B2C3D4E5F6</" + p + "NumeroAutorizacion>\n";
  x += "        <" + p + "FechaHoraCertificacion>" + e(d.fecha) + "</" + p + "FechaHoraCertificacion>\n";
  x += "      </" + p + "Certificacion>\n";
  x += "    </" + p + "DTE>\n";
  x += "  </" + p + "SAT>\n";
  // The signature is a sibling of SAT, directly under the root, so it lies outside the DTE.
  x += "  <ds:Signature Id=\"Firma\">\n";
  x += "    <ds:SignedInfo>\n";
  x += "      <ds:CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>\n";
  x += "      <ds:SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\"/>\n";
  x += "      <ds:Reference URI=\"#DatosEmision\">\n";
  x += "        <ds:DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/>\n";
  // A constant, not computed from DatosEmision: it stays the same when the fields change, so the
  // text suits only readers that do not verify the signature.
  x += "        <ds:DigestValue>Zm9uZG8gZGUgcHJ1ZWJhIHNpbiBmaXJtYSByZWFs</ds:DigestValue>\n";
  x += "      </ds:Reference>\n";
  x += "    </ds:SignedInfo>\n";
  // Filler of fixed length, as is the certificate below, giving the document bulk that a reader
  // has to pass over.
  x += "    <ds:SignatureValue>" + std::string(344, 'Q') + "</ds:SignatureValue>\n";
  x += "    <ds:KeyInfo><ds:X509Data><ds:X509Certificate>" + std::string(1200, 'M') +
       "</ds:X509Certificate></ds:X509Data></ds:KeyInfo>\n";
  x += "  </ds:Signature>\n";
  x += "</" + p + "GTDocumento>\n";
  return x;
}

// An annulment of the DTE whose authorisation number is `anulado`.
inline std::string anulacion_xml(const std::string& anulado, const std::string& nit_emisor = "98765434") {
  // The prefix is fixed here and the namespace ends in 0.1.0, not 0.2.0 as in the DTE. Both
  // arguments go into attributes without escaping, so they must already be valid there. To annul
  // the default DTE, pass "A3F2B7C1-0B1C-4D2E-8F30-A1B2C3D4E5F6"; its date, receiver and issuer
  // already agree.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<dte:GTAnulacionDocumento xmlns:dte=\"http://www.sat.gob.gt/dte/fel/0.1.0\" Version=\"0.1\">\n"
         "  <dte:SAT>\n"
         "    <dte:AnulacionDTE ID=\"DatosCertificados\">\n"
         "      <dte:DatosGenerales FechaEmisionDocumentoAnular=\"2026-03-10T10:15:00-06:00\" "
         "FechaHoraAnulacion=\"2026-03-12T09:00:00-06:00\" ID=\"DatosAnulacion\" IDReceptor=\"12345679\" "
         "MotivoAnulacion=\"Error en el monto\" NITEmisor=\"" +
         nit_emisor + "\" NumeroDocumentoAAnular=\"" + anulado +
         "\"/>\n"
         "    </dte:AnulacionDTE>\n"
         "  </dte:SAT>\n"
         "</dte:GTAnulacionDocumento>\n";
}

}  // namespace tq5::testing
