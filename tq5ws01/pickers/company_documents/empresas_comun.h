// What the company lookups share: loading the user's companies (title, numbering,
// blank first row), the row key with "(NULL!ID)", the preselection of the remembered
// company, the half-second arming of Enter and the list's key handling. Each lookup
// calls these from its own events and functions; the windows stay descendants of
// ws_basica alone.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/value.h"
#include "tq5ws01/selection/ws_basica.h"

namespace tq5::pickers::empresas {

// The open parameter that leaves out the blank first row (exact case).
inline constexpr std::string_view kEscape = "ESCAPE";
// The title of the lookups over the user's companies; the user id follows.
inline constexpr std::string_view kTituloEmpresasDelUsuario = "Empresas a las que tiene acceso el usuario ";
// The key under which the host remembers the user's last company.
inline constexpr std::string_view kClaveEmpresa = "EMPRESA";
// Seconds after opening at which Enter in the search box starts to accept.
inline constexpr double kSegundosParaArmarEnter = 0.5;
// The last row the finds of the remembered company search.
inline constexpr int64_t kUltimaFilaBuscada = 999999;

// True for the parameter "ESCAPE" exactly.
bool es_escape(const Value& parametro);

// Sets the title with gs_usuario, retrieves dw_1 with gs_usuario, numbers the rows in
// `numero` when `numerar`, then inserts the blank row before row 1 unless `escape`.
void cargar_empresas_del_usuario(selection::ws_basica& w, bool escape, bool numerar);

// Writes 1..n into `numero` of the list's rows.
void numerar_filas(selection::ws_basica& w);

// is_retorno := id_empresa of the row, selection::kSinClave when it is null (the blank
// first row).
void retorno_empresa(selection::ws_basica& w, int64_t fila);

// Marks the row whose id_empresa is `id` (rows 1 to 999999): scrolled to, current,
// its key in is_retorno, the only selected row. The id goes into the expression as it
// is; a null id, one that no row holds or one that makes the expression invalid
// changes nothing.
void preseleccionar_empresa(selection::ws_basica& w, const Value& id);

// Starts the window's timer for the arming of Enter.
void iniciar_temporizador(selection::ws_basica& w);

// One tick: the first one sets ib_enter_selecciona and stops the timer; later ones
// only count.
void contar_tic(selection::ws_basica& w, int64_t& ticks);

// The list's key handling: Up and Down move the mark, Enter posts ue_seleccionar
// whether armed or not; Esc and Ctrl+Q do nothing. Returns the runtime's default, 0.
long tecla_lista(selection::ws_basica& w);

}  // namespace tq5::pickers::empresas
