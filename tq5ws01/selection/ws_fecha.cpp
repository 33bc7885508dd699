/*
 * Opens the calendar window from a title and start date held in one text, and closes it with the
 * outcome. The window builds the calendar with a reference to itself, so that the calendar's own
 * events can return the chosen date or an empty text.
 */
#include "tq5ws01/selection/ws_fecha.h"

#include "common/builtins.h"
#include "common/datawindow_control.h"
#include "common/message.h"
#include "common/registry.h"

namespace tq5::selection {

TQ5_HANDLERS(ws_fecha_uo_1)

void ws_fecha_uo_1::constructor() {
  Super::constructor();
  of_fijar_color(static_cast<long>(RGB(Value(190), Value(0), Value(0)).as_long()));
}

void ws_fecha_uo_1::ue_fecha_elegida() {
  Super::ue_fecha_elegida();
  Value fecha(of_fecha());
  CloseWithReturn(w_, String(fecha, Value("dd/mm/yyyy")));
}

void ws_fecha_uo_1::ue_cancelar() {
  Super::ue_cancelar();
  CloseWithReturn(w_, "");
}

TQ5_HANDLERS(ws_fecha)
TQ5_REGISTER_CLASS(ws_fecha)

ws_fecha::ws_fecha() { Type(WindowType::Response); }

void ws_fecha::create() { uo_1 = &add_control<ws_fecha_uo_1>("uo_1", *this); }

void ws_fecha::open() {
  Value parametro = Message().StringParm;
  if (parametro.is_null()) parametro = Value("");
  // Without ";" Pos gives 0: Left of -1 characters makes the title empty, and Mid from 1 takes the
  // whole text as the date.
  int64_t posicion = Pos(parametro, Value(";")).as_long();
  Title(Left(parametro, Value(posicion - 1)).as_string());
  Value fecha = Date(Mid(parametro, Value(posicion + 1), Value(255)));
  uo_1->of_fijar_fecha(fecha.as_date());
  uo_1->of_fijar_referencia(static_cast<long>(Handle(*this)));
  uo_1->of_preparar();
  uo_1->SetFocus();
}

}  // namespace tq5::selection
