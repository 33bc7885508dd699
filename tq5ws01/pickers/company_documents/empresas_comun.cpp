/*
 * Fills a company list for the current user and turns the row settled on into the lookup's answer.
 * Loading comes first, because the preselection searches the rows already in dw_1. The functions
 * keep no state of their own: results go into the window passed in, and the tick count belongs to
 * the caller.
 */
#include "tq5ws01/pickers/company_documents/empresas_comun.h"

#include "common/host/context.h"
#include "common/services.h"

namespace tq5::pickers::empresas {

bool es_escape(const Value& parametro) {
  return !parametro.is_null() && parametro.type() == ValueType::String && parametro.as_string() == kEscape;
}

void cargar_empresas_del_usuario(selection::ws_basica& w, bool escape, bool numerar) {
  w.Title((Value(kTituloEmpresasDelUsuario) + gs_usuario).to_display());
  w.dw_1->Retrieve(gs_usuario);
  // Numbering runs before the blank row goes in, so that row gets no number: three companies end
  // up on rows 2 to 4 with numero 1 to 3.
  if (numerar) numerar_filas(w);
  if (!escape) w.dw_1->InsertRow(1);
}

void numerar_filas(selection::ws_basica& w) {
  for (int64_t i = 1; i <= w.dw_1->RowCount(); ++i) w.dw_1->SetItem(i, "numero", Value(i));
}

void retorno_empresa(selection::ws_basica& w, int64_t fila) {
  w.is_retorno = selection::clave_o_sin_clave(w.dw_1->GetItemString(fila, "id_empresa"));
}

void preseleccionar_empresa(selection::ws_basica& w, const Value& id) {
  Value expresion = Value("id_empresa='") + id + Value("'");
  Value fila = w.dw_1->Find(expresion, 1, kUltimaFilaBuscada);
  if (fila.is_null() || fila.as_long() <= 0) return;
  const int64_t f = fila.as_long();
  w.dw_1->ScrollToRow(f);
  w.dw_1->SetRow(f);
  w.wf_cambiar_Retorno(f);
  w.dw_1->SelectRow(0, false);
  w.dw_1->SelectRow(f, true);
}

void iniciar_temporizador(selection::ws_basica& w) { w.Timer(kSegundosParaArmarEnter); }

void contar_tic(selection::ws_basica& w, int64_t& ticks) {
  ++ticks;
  if (ticks == 1) {
    w.ib_enter_selecciona = true;
    w.Timer(0);
  }
}

long tecla_lista(selection::ws_basica& w) {
  if (KeyDown(Key::UpArrow)) w.wf_mover_fila(-1);
  if (KeyDown(Key::DownArrow)) w.wf_mover_fila(1);
  // Posted, not triggered, so the selection runs after this key handler has returned.
  if (KeyDown(Key::Enter)) w.PostEvent("ue_seleccionar");
  return 0;
}

}  // namespace tq5::pickers::empresas
