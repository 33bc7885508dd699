// dw_tipos of w_documentos: loading the list and its drop-down lists, the field rules,
// new types, the account lookup, and the form's colours and buttons.
#include <array>
#include <string>
#include <string_view>

#include "common/builtins.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/host/windows.h"
#include "common/message.h"
#include "common/services.h"
#include "tq5win02/document_types/w_documentos.h"

namespace tq5 {

using tipos_documento::colorear;
using tipos_documento::referencia;

namespace {

// The account lookup of F2; opened with "" it lists the accounts in their order.
constexpr const char* kLookupCuentas = "ws_cuentas_contables";

// The six posting accounts, in the order in which the list loads their drop-downs, the
// codes are filled, and the field rules test them.
using Cuentas = std::array<std::string_view, 6>;
// The three arrays hold the same six suffixes in different orders. Prefixed with
// "cuenta_contable_" a suffix names the code column, with "idf_cuenta_contable_" the id column, so
// a new account has to go into all three.
constexpr Cuentas kCuentasCarga = {"cambio", "iva", "docto", "isr", "complemento", "isr_credito"};
constexpr Cuentas kCuentasCodigos = {"iva", "docto", "isr_credito", "isr", "complemento", "cambio"};
constexpr Cuentas kCuentasReglas = {"docto", "cambio", "iva", "isr_credito", "isr", "complemento"};

// The objects coloured as editable fields, in order; cuenta_contable_iva's background
// mode goes between the 17th and the 18th.
constexpr std::array<std::string_view, 17> kCamposAntes = {
    "idf_cuentabancaria", "idf_cuenta_contable_cambio", "nombre_corto", "forma_que_afecta_iva",
    "idf_cuenta_contable_docto", "idf_cuenta_contable_isr_credito", "idf_cuenta_contable_isr",
    "idf_cuenta_contable_complemento", "idf_cuenta_contable_iva", "signo_cxp", "signo_cxc", "signo_contable",
    "signo_isr_credito", "signo_isr", "solo_cierre_y_apertura", "inicial_tipo_fiscal", "t_no_hay_relacion_iva"};
constexpr std::array<std::string_view, 4> kCamposDespues = {"base_cxx", "signo_cxx", "base_cx2", "signo_cx2"};

// Opaque while the type affects VAT, transparent otherwise: a default, a TAB, the
// expression evaluated row by row.
constexpr std::string_view kModoFondoIva =
    "cuenta_contable_iva.background.mode='0 \t  if(  forma_que_afecta_iva <> \"0\", 0,1)'";

// Compares whole names, so "cuenta_contable_iva" matches but its id column
// "idf_cuenta_contable_iva" does not.
bool es_cuenta(std::string_view columna) {
  for (std::string_view s : kCuentasReglas)
    if (columna == "cuenta_contable_" + std::string(s)) return true;
  return false;
}

// The short name and sign that a VAT form gives; "" for a sign left as it is.
struct FormaIva {
  std::string_view forma;
  std::string_view nombre_corto;
  int signo;  // 0: unchanged
};
// A form missing here, such as "4", changes neither field. "0" is listed so that choosing it
// empties the short name while the sign stays.
constexpr std::array<FormaIva, 7> kFormasIva = {{
    {"0", "", 0},
    {"1", "FC", -1},
    {"2", "NC", 1},
    {"3", "ND", -1},
    {"6", "FC", -1},
    {"7", "NC", 1},
    {"8", "ND", 1},
}};

Value texto_nulo() { return Value::null(ValueType::String); }

// The drop-down of `columna` of `dw` into `hijo`, bound to the host's transaction and
// given the background `fondo`.
void preparar_lista(DataWindow& dw, std::string_view columna, DataWindowChild& hijo, const Value& fondo) {
  // From here `hijo` stands for this column's list; the caller's Retrieve then depends on the
  // transaction set on the next line.
  dw.GetChild(columna, hijo);
  hijo.SetTransObject(&gnv_transaccion.of_transaccion());
  hijo->Modify(fondo);
}

}  // namespace

TQ5_HANDLERS(w_documentos_dw_tipos)

w_documentos& w_documentos_dw_tipos::ventana() const {
  auto* w = dynamic_cast<w_documentos*>(owner_window());
  if (!w) throw RuntimeError("dw_tipos no está en w_documentos");
  return *w;
}

// --- presentation ------------------------------------------------------------------------

void w_documentos_dw_tipos::constructor() {
  Super::constructor();
  ventana().idw_tipos = this;
  // The constructor reads the colour once, so gl_color_campo must be set before the window opens.
  const Value color = String(gl_color_campo);
  for (std::string_view o : kCamposAntes) colorear(*this, o, color);
  Modify(kModoFondoIva);
  for (std::string_view o : kCamposDespues) colorear(*this, o, color);
}

long w_documentos_dw_tipos::buttonclicked(int64_t row, long actionreturncode, std::string dwo) {
  Super::buttonclicked(row, actionreturncode, dwo);
  // Row 0 means the button press was outside the rows; the ancestor's part has already run.
  if (row == 0) return 0;
  w_documentos& w = ventana();
  if (dwo == "b_color") {
    // Moving to the row first makes both GetRow() calls below, the read and the later write, refer
    // to the row whose button was pressed.
    SetRow(row);
    const Value numero = GetItemNumber(GetRow(), "color_rgb");
    // A type without a colour passes a null on to the dialog, not 0, which would be a colour of
    // its own.
    const Value color = numero.is_null() ? Value::null(ValueType::Long) : Value(numero.as_long());
    OpenWithParm(kVentanaSeleccionColor, String(color));
    const Value respuesta = Message().StringParm;
    // An empty or null answer means nothing was chosen; skipping SetItem keeps the row's status as
    // it was, so it is not stored needlessly.
    if (!respuesta.is_null() && respuesta.to_display() != "") SetItem(GetRow(), "color_rgb", Long(respuesta));
  } else if (dwo == "b_edicion") {
    // The page shows the row whose button was pressed (a copy just appended included),
    // so what is edited there lands on that type.
    SetRow(row);
    DataWindow& campos = referencia(w.idw_2, "idw_2");
    tipos_documento::seguir(campos, row);
    if (!w.tab_1) throw RuntimeError("Referencia nula: tab_1");
    w.tab_1->SelectTab(2);
    auto* pagina = w.tab_1->find_as<TabPage>("tabpage_2");
    if (!pagina) throw RuntimeError("Referencia nula: tabpage_2");
    pagina->SetFocus();
    campos.SetFocus();
  }
  return 0;
}

void w_documentos_dw_tipos::scrollvertical(long scrollpos) {
  Super::scrollvertical(scrollpos);
  const w_documentos& w = ventana();
  // The 1 is the page this list sits on: dw_2 follows only while that page is the recorded one.
  tipos_documento::seguir_desplazamiento(*this, w, 1, w.idw_2, "idw_2");
}

// --- loading -------------------------------------------------------------------------------

void w_documentos_dw_tipos::ue_recuperar_tipos() {
  // Fills the drop-downs first and the types last, then shares the rows with dw_2. The account
  // codes are not filled here but in ue_mostrar_cuentas.
  w_documentos& w = ventana();
  DataWindow& campos = referencia(w.idw_2, "idw_2");
  const Value fondo = Value("datawindow.color=") + String(gl_color_campo);
  DataWindowChild hijo;

  GetChild("idf_grupo1", hijo);
  hijo.SetTransObject(&gnv_transaccion.of_transaccion());
  hijo.Retrieve(gs_empresa);
  // The empty row lets the user clear the field. It goes in after Retrieve, which replaces the
  // rows of the list.
  hijo.InsertRow(1);

  std::string mascara;
  // A mask "#-#-##-###" becomes "@-@-@@-@@@"; other characters pass unchanged, and a null mask
  // gives an empty text.
  if (!gs_mascara_cuenta.is_null())
    for (char c : gs_mascara_cuenta.to_display()) mascara += c == '#' ? '@' : c;
  const Value nivel = gi_nivel_cuentas.is_null() ? Value::null(ValueType::Long) : Value(gi_nivel_cuentas.as_long());
  for (std::string_view s : kCuentasCarga) {
    preparar_lista(*this, "idf_cuenta_contable_" + std::string(s), hijo, fondo);
    hijo.Retrieve(gs_empresa, Value(mascara), nivel);
    hijo.InsertRow(1);
  }

  preparar_lista(*this, "idf_cuentabancaria", hijo, fondo);
  hijo.Retrieve(gs_empresa);
  hijo.InsertRow(1);

  preparar_lista(campos, "idf_sucursal", hijo, fondo);
  hijo.Retrieve(gs_empresa);
  hijo.InsertRow(1);

  preparar_lista(campos, "idf_moneda", hijo, fondo);
  // Currencies take no company argument: they are common to all companies.
  hijo.Retrieve();
  hijo.InsertRow(1);

  Retrieve(gs_empresa);
  // Posted, not triggered, so it waits until this event has ended and finds the rows already
  // shared.
  PostEvent("ue_post_recuperar");
  ShareData(campos);
}

// Derives the six code columns from the stored ids. Run it on freshly loaded rows: it resets each
// row's status, so an unsaved edit would no longer count as a change.
void w_documentos_dw_tipos::ue_mostrar_cuentas() {
  for (int64_t fila = 1; fila <= RowCount(); ++fila) {
    for (std::string_view s : kCuentasCodigos) {
      const std::string sufijo(s);
      SetItem(fila, "cuenta_contable_" + sufijo, gf_cuenta_de_id(GetItemString(fila, "idf_cuenta_contable_" + sufijo)));
    }
    // SetItem above marks the row as modified; without this reset every loaded type would be
    // written back at the next save.
    SetItemStatus(fila, 0, DWBuffer::Primary, DWItemStatus::NotModified);
  }
  for (std::string_view s : kCuentasCodigos)
    Modify("cuenta_contable_" + std::string(s) + ".editmask.mask='" + lit(gs_mascara_cuenta) + "'");
}

// --- new types ---------------------------------------------------------------------------

void w_documentos_dw_tipos::ue_nuevo_tipo() {
  // The initial values must be in place before the ancestor inserts the row, because they apply to
  // rows inserted afterwards.
  const Value clave = gf_nuevo_id();
  // Rand(256) gives 1 to 256, so each part lies in 0 to 255. Separate statements fix the order of
  // the draws, which the arguments of one call would leave open.
  const Value rojo(Rand(256) - 1);
  const Value verde(Rand(256) - 1);
  const Value azul(Rand(256) - 1);
  const Value color = RGB(rojo, verde, azul);
  Modify("color_rgb.initial='" + String(color).to_display() + "'");
  Modify("id_origen_de_documento.initial='" + lit(clave) + "'");
  Modify("idf_empresa.initial='" + lit(gs_empresa) + "'");
  Super::ue_nuevo_tipo();
  SetFocus();
  SetColumn("abreviatura");
}

// --- field rules ---------------------------------------------------------------------------

long w_documentos_dw_tipos::itemchanged(int64_t row, std::string dwo, std::string data) {
  // The result tells the DataWindow what to do: 0 takes the value, 1 refuses it and holds the
  // focus, 2 refuses it but lets the focus move on.
  Super::itemchanged(row, dwo, data);
  const std::string columna = GetColumnName();
  const std::string texto = GetText();

  if (columna == "idf_cuentabancaria") {
    const bool sin_cuenta = texto.empty();
    SetItem(row, "usa_cuenta_cuadratica", sin_cuenta ? "0" : "2");
    SetItem(row, "requiere_cuenta_cuadratica", sin_cuenta ? "N" : "S");
    return 0;
  }
  if (columna == "base_cx2") {
    // The item still holds the old value during this event, so it can be put back if the user
    // answers No.
    const Value anterior = GetItemString(row, "base_cx2");
    if (texto == "XX") return 0;
    const int respuesta = MessageBox(
        "Cuidado",
        "A menos que esté autorizado por Vantor y sea un usuario avanzado NO HABILITE la CxP/C 2 ¿Quiere hacerlo?",
        Icon::Information, Buttons::YesNo, 2);
    if (respuesta == 1) return 0;
    SetText(anterior.to_display());
    return 2;
  }
  if (es_cuenta(columna)) {
    Value cuenta = texto_nulo();
    // Trim serves just to recognise a blank entry. The lookup gets the text as typed, so "
    // 1101001" is not found.
    if (Trim(Value(texto)).to_display() != "") {
      cuenta = gf_id_de_cuenta(gs_empresa, texto);
      // An empty id means the account was not found and the stored id stays; a null id passes and
      // clears it.
      if (!cuenta.is_null() && cuenta.to_display().empty()) {
        MessageBox("Error", "No encuentro la cuenta");
        return 1;
      }
    }
    SetItem(row, "idf_" + columna, cuenta.is_null() ? texto_nulo() : cuenta);
    return 0;
  }
  if (columna == "usa_numero") return tipos_documento::regla_usa_numero(*this, row, texto);
  if (columna == "forma_que_afecta_iva") {
    for (const FormaIva& f : kFormasIva) {
      if (texto != f.forma) continue;
      SetItem(row, "nombre_corto", std::string(f.nombre_corto));
      if (f.signo != 0) SetItem(row, "signo_contable", f.signo);
      break;
    }
    return 0;
  }
  return 0;
}

// --- keys --------------------------------------------------------------------------------------

long w_documentos_dw_tipos::ue_buscar_cuenta(int key, int keyflags) {
  Super::ue_buscar_cuenta(key, keyflags);
  if (GetRow() < 1) return 0;
  if (key == vk::Enter) {
    // Enter in signo_cxx wraps to the first column; the 1 returned below takes the key in every
    // column.
    if (GetColumnName() == "signo_cxx") SetColumn(1);
    return 1;
  }
  if (key == vk::F2 && keyflags == 0 && es_cuenta(GetColumnName())) {
    const std::string columna = GetColumnName();
    OpenWithParm(kLookupCuentas, "");
    const Value cuenta = Message().StringParm;
    if (Trim(cuenta).to_display() != "") {
      // Putting the code in the edit field does not start the rule by itself; the triggered event
      // runs itemchanged, which looks up the id and stores it.
      SetColumn(columna);
      SetText(cuenta.to_display());
      TriggerEvent(SystemEvent::ItemChanged);
    }
  }
  return 0;
}

}  // namespace tq5
