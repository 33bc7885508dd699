#include "tq5ws01/pickers/company_documents/ws_empresas_para_derechos.h"

#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/registry.h"
#include "common/services.h"
#include "tq5ws01/pickers/company_documents/empresas_comun.h"

namespace tq5::pickers {

namespace {

constexpr const char* kTitulo = "Empresas para asignar derechos";
constexpr const char* kTituloSinDerecho = "No puedo cambiar el nivel";
constexpr const char* kTextoSinDerecho =
    "Solamente el administrador o usuarios con derecho pueden asignar niveles de acceso";

}  // namespace

// --- the access list -------------------------------------------------------------------

TQ5_HANDLERS(ws_empresas_para_derechos_dw_2, TQ5_ON(ue_recuperar))

void ws_empresas_para_derechos_dw_2::constructor() {
  SetTransObject(&gnv_transaccion.of_transaccion());
  if (!gl_color_fondo.is_null()) Modify("datawindow.color='" + gl_color_fondo.to_display() + "'");
}

void ws_empresas_para_derechos_dw_2::ue_recuperar() {
  const int64_t fila = w_.dw_1->GetRow();
  if (fila == 0) {
    Reset();
    return;
  }
  Retrieve(w_.dw_1->GetItemString(fila, "id_empresa"));
}

// The level is stored and committed on the spot; a failed update is rolled back (the
// list's own database-error report tells the user why), and so is a failed COMMIT,
// with the database's text. Only after a good COMMIT the rows count as stored, so a
// second level on the same row updates the link row that the first one inserted, and
// after a failure the next level typed stores the row once.
long ws_empresas_para_derechos_dw_2::itemchanged(int64_t row, std::string dwo, std::string data) {
  if (row == 0) return 0;
  Transaction& t = gnv_transaccion.of_transaccion();
  // The user's own level decides; one that could not be read is reported as such, not
  // as a lack of rights. Either way the text is dropped and nothing is written.
  const Value nivel = gf_nivel_de_acceso(GetItemString(row, "empresas_id_empresa"), gs_usuario);
  if (nivel.is_null() && t.SQLCode < 0) {
    MessageBox("Error", t.SQLErrText);
    return 2;
  }
  if (!gf_nivel_privilegiado(nivel).as_bool()) {
    MessageBox(kTituloSinDerecho, kTextoSinDerecho);
    return 2;
  }
  if (GetItemString(row, "usuarios_empresas_idf_empresa").is_null()) {
    const Value usuario = GetItemString(row, "usuarios_id_usuario");
    const Value empresa = GetItemString(row, "empresas_id_empresa");
    SetItem(row, "usuarios_empresas_idf_empresa", empresa);
    SetItem(row, "usuarios_empresas_idf_usuario", usuario);
    SetItemStatus(row, 0, DWBuffer::Primary, DWItemStatus::NewModified);
  }
  SetItem(row, "usuarios_empresas_nivel_de_acceso", Value(GetText()));
  if (Update(false, false) != 1) {
    t.ROLLBACK();
  } else if (t.COMMIT() != 0) {
    const std::string error = t.SQLErrText;
    t.ROLLBACK();
    MessageBox("Error", error);
  } else {
    ResetUpdate();
  }
  return 0;
}

// --- the window ---------------------------------------------------------------------------

TQ5_HANDLERS(ws_empresas_para_derechos)
TQ5_REGISTER_CLASS(ws_empresas_para_derechos)

// The parameter changes nothing: no blank row.
void ws_empresas_para_derechos::wf_recuperar(Value parameter) {
  Title(kTitulo);
  dw_1->Retrieve(gs_usuario);
  empresas::numerar_filas(*this);
}

void ws_empresas_para_derechos::wf_cambiar_Retorno(int64_t row) { empresas::retorno_empresa(*this, row); }

void ws_empresas_para_derechos::ue_seleccionar() { CloseWithReturn(*this, is_retorno); }

// The remembered value is the id looked for, as it is. Making its row current
// reloads dw_2.
void ws_empresas_para_derechos::ue_postopen() {
  Super::ue_postopen();
  empresas::iniciar_temporizador(*this);
  empresas::preseleccionar_empresa(*this, gf_ultimo_valor(gs_usuario, Value(empresas::kClaveEmpresa)));
}

void ws_empresas_para_derechos::create() {
  Super::create();
  dw_1->DataObject("d_empresas_usuario");
  dw_2 = &add_control<ws_empresas_para_derechos_dw_2>("dw_2", *this);
  dw_2->DataObject("d_niveles_de_acceso_empresa");
}

void ws_empresas_para_derechos::open() {
  Super::open();
  PostEvent("ue_postopen");
}

void ws_empresas_para_derechos::timer() { empresas::contar_tic(*this, ii_ticks); }

void ws_empresas_para_derechos::uo_1_constructor() {
  Super::uo_1_constructor();
  uo_1->Visible(false);
}

void ws_empresas_para_derechos::dw_1_constructor() {
  Super::dw_1_constructor();
  wf_agregar_columna_busqueda("id_empresa");
  wf_agregar_columna_busqueda("nit");
  wf_agregar_columna_busqueda("nombre");
}

long ws_empresas_para_derechos::dw_1_ue_tecla(int key, int keyflags) { return empresas::tecla_lista(*this); }

void ws_empresas_para_derechos::dw_1_rowfocuschanged(int64_t currentrow) {
  Super::dw_1_rowfocuschanged(currentrow);
  dw_2->TriggerEvent("ue_recuperar");
}

}  // namespace tq5::pickers
