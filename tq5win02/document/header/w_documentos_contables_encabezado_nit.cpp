// The header's checks of the three NIT fields: the document's NIT (`nit`) and the
// counterparts of the two application lists (`nit_cxx`, `nit2_cxx`).
#include <string>

#include "common/builtins.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/host/windows.h"
#include "common/services.h"
#include "common/window.h"
#include "tq5win02/document/core/w_documentos_contables.h"
#include "tq5win02/document/header/w_documentos_contables_encabezado.h"
#include "tq5win02/document/valores.h"

namespace tq5 {

using documento::es;

namespace {

constexpr const char* kCaracteresRaros =
    "El NIT contiene caracteres 'raros' que posiblemente no son visibles. Si usó COPIAR/PEGAR asegúrese de no "
    "incluir cambios de línea char(0013) ó char(0010)";

// A NIT holding unusual characters is refused with a message that lists them: true
// after the message, false (and no message) when there are none.
bool avisar_caracteres_raros(const Value& nit) {
  const Value raros = gf_caracteres_raros(nit);
  const std::string texto = raros.is_null() ? std::string() : raros.to_display();
  if (texto.empty()) return false;
  MessageBox("Error", std::string(kCaracteresRaros) + "\r\n" + texto);
  return true;
}

// "NIT '…' no encontrado": true when the user wants to register it.
bool quiere_agregarlo(const Value& nit) {
  return gf_pregunta("NIT '" + nit.to_display() + "' no encontrado. ¿Desea agregarlo?", "Si", "No", 2) != 2;
}

bool es_venta(const Value& forma) { return es(forma, "1") || es(forma, "2") || es(forma, "3"); }
bool es_compra(const Value& forma) { return es(forma, "6") || es(forma, "7") || es(forma, "8"); }

}  // namespace

long w_documentos_contables_encabezado::regla_nit_cxx() {
  const Value nit = Upper(Value(GetText()));
  if (avisar_caracteres_raros(nit)) return rechazar();
  if (es(nit, "")) return 0;
  // The NIT is never null here: a null answer is a count that failed, and a NIT that
  // may well be registered is neither offered for registration nor taken.
  const Value existe = gf_existe_nit(nit);
  if (existe.is_null()) return rechazar_lectura_fallida();
  // The column keeps the text as typed.
  if (!existe.as_bool()) {
    if (!quiere_agregarlo(nit)) return rechazar();
    OpenWithParm(kVentanaRegistroNit, nit);
  }
  return 0;
}

long w_documentos_contables_encabezado::regla_nit(int64_t fila) {
  w_documentos_contables& w = ventana();
  Value nit = Trim(Value(GetText()));
  if (avisar_caracteres_raros(nit)) return rechazar();
  const Value propio = Upper(gs_nit_empresa);
  if (!propio.is_null() && es(Upper(nit), propio.as_string()) &&
      gf_pregunta("Ha ingresado el NIT '" + nit.to_display() +
                      "' que es igual al de la empresa que está operando. ¿Desea continuar?",
                  "Si", "No", 2) == 2) {
    return rechazar();
  }
  // Asked again after each registration, until the NIT is registered or the user
  // gives up.
  for (;;) {
    nit = Upper(Value(GetText()));
    const Value recortado = Trim(nit);
    const bool atajo = es(recortado, "*") || es(recortado, "/");
    if (atajo) nit = Value(es(recortado, "*") ? "CF" : "VARIOS");
    // The reads that decide come first: when one fails (the NIT is never null here, so a
    // null is a failure), the NIT is refused with nothing written or posted.
    const Value existe = gf_existe_nit(nit);
    if (existe.is_null()) return rechazar_lectura_fallida();
    const bool registrado = existe.as_bool();
    Value pequeno;
    if (registrado && es_compra(w.is_forma_que_afecta_iva)) {
      pequeno = gf_es_pequeno_contribuyente(nit);
      if (pequeno.is_null()) return rechazar_lectura_fallida();
    }
    if (atajo) {
      const std::string texto = nit.as_string();
      // The edit text only while the cursor is still on the NIT: once it has moved on,
      // the text would land in the next field.
      Post("SetText", [this, texto] {
        if (GetColumnName() == "nit") SetText(texto);
      });
      Post("SetItem", [this, texto] { SetItem(1, "nit", Value(texto)); });
      Post("SetItem", [this, texto] { SetItem(1, "nit_cxx", Value(texto)); });
    }
    if (registrado) return nit_registrado(nit, fila, es(pequeno, "S"));
    if (es(nit, "")) {
      if (es(w.is_nit_requerido, "S")) {
        rechazar();
        MessageBox("Error", "El campo NIT es obligatorio");
        return 1;
      }
      SetItem(fila, "nit", Value::null(ValueType::String));
      return 2;
    }
    if (!quiere_agregarlo(nit)) return rechazar();
    OpenWithParm(kVentanaRegistroNit, nit);
  }
}

// The NIT is registered: it goes into `nit` and `nit_cxx` in upper case, and the name
// into `nombre` (sales) or, through the default payee, into `librado`. `pequeno`: a
// purchase from a small taxpayer.
long w_documentos_contables_encabezado::nit_registrado(const Value& nit, int64_t fila, bool pequeno) {
  w_documentos_contables& w = ventana();
  const Value nombre = es(nit, "CF") ? Value("") : gf_nombre_de_nit(nit);
  SetItem(fila, "nit_cxx", nit);
  if (es_venta(w.is_forma_que_afecta_iva)) {
    Post("SetItem", [this, fila, nombre] { SetItem(fila, "nombre", nombre); });
  } else if (pequeno) {
    SetItem(fila, "tipo_fiscal", "DTE:FAPE");
  }
  SetText(nit.as_string());
  SetItem(fila, "nit", nit);
  if (!es_venta(w.is_forma_que_afecta_iva)) PostEvent("ue_librado_por_defecto", {nombre});
  return 2;
}

}  // namespace tq5
