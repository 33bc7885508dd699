// The toolbar and calendar user objects, and the host's menus.
#include <algorithm>

#include "common/host/windows.h"
#include "common/registry.h"
#include "common/services.h"

namespace tq5 {

// --- toolbar ---------------------------------------------------------------------------------

TQ5_HANDLERS(uo_barra_botones)
TQ5_REGISTER_CLASS(uo_barra_botones)

int uo_barra_botones::of_reiniciar_botones(bool conservar) {
  // With conservar true the buttons stay and only the change notice goes out. Clearing destroys
  // the entries, so a pointer got earlier from boton() must not be used afterwards.
  if (!conservar) botones_.clear();
  changed("botones");
  return 1;
}

int uo_barra_botones::of_agregar_boton(int n, std::string imagen, std::string texto, std::string evento,
                                       std::string ayuda) {
  BotonBarra b{n, std::move(imagen), std::move(texto), std::move(evento), std::move(ayuda)};
  // numero is the key: a number already present is overwritten in its place, so adding 1, 2 and
  // then 1 again leaves two buttons with 1 still first.
  auto it = std::find_if(botones_.begin(), botones_.end(), [n](const BotonBarra& x) { return x.numero == n; });
  if (it != botones_.end())
    *it = std::move(b);
  else
    botones_.push_back(std::move(b));
  changed("botones");
  return 1;
}

// The pointer leads into botones_ and holds only until the list is next changed; a number that is
// not there gives null.
const BotonBarra* uo_barra_botones::boton(int n) const {
  for (const BotonBarra& b : botones_)
    if (b.numero == n) return &b;
  return nullptr;
}

int uo_barra_botones::of_presionar_boton(int n) {
  const BotonBarra* b = boton(n);
  Window* w = owner_window();
  // -1 means no such button or no holding window. An event that the window does not handle still
  // gives 1, because the result of TriggerEvent is not looked at.
  if (!b || !w) return -1;
  std::string evento = b->evento;  // the handler may reset the buttons
  w->TriggerEvent(evento);
  return 1;
}

// --- calendar ---------------------------------------------------------------------------------

TQ5_HANDLERS(uo_calendario, TQ5_ON(ue_fecha_elegida), TQ5_ON(ue_cancelar))
TQ5_REGISTER_CLASS(uo_calendario)

int uo_calendario::of_fijar_color(long color) {
  color_ = color;
  changed("color");
  return 1;
}

int uo_calendario::of_fijar_fecha(const DateValue& fecha) {
  fecha_ = fecha;
  // Marks that a date was given; until then of_fecha answers with the current day, asked for anew
  // on each call.
  fijada_ = true;
  changed("fecha");
  return 1;
}

int uo_calendario::of_fijar_referencia(long valor) {
  referencia_ = valor;
  return 1;
}

int uo_calendario::of_preparar() {
  preparado_ = true;
  return 1;
}

DateValue uo_calendario::of_fecha() const { return fijada_ ? fecha_ : Today(); }

void uo_calendario::user_choose(const DateValue& fecha) {
  // The date is stored before the event is raised, so a handler that calls of_fecha() reads the
  // day just chosen.
  of_fijar_fecha(fecha);
  TriggerEvent("ue_fecha_elegida");
}

void uo_calendario::user_cancel() { TriggerEvent("ue_cancelar"); }

// --- menus -------------------------------------------------------------------------------------

class m_korvanepc_sheet : public Menu {
  TQ5_CLASS(m_korvanepc_sheet, Menu)
};
TQ5_HANDLERS(m_korvanepc_sheet)
TQ5_REGISTER_CLASS(m_korvanepc_sheet)

// The lookups' context menu: its entries are the host's and do nothing here.
class m_contextual_basica : public Menu {
  TQ5_CLASS(m_contextual_basica, Menu)
};
TQ5_HANDLERS(m_contextual_basica)
TQ5_REGISTER_CLASS(m_contextual_basica)

TQ5_HANDLERS(m_opciones_documento)
TQ5_REGISTER_CLASS(m_opciones_documento)

int m_opciones_documento::of_set_ventana(Window& ventana) {
  ventana_ = ventana.ref();
  return 1;
}

const std::vector<MenuEntry>& m_opciones_documento::entries() const {
  // Built on the first call and shared by all menus of this class, so the returned reference stays
  // valid after the menu is gone.
  static const std::vector<MenuEntry> kEntries{
      {"Depreciaciones detallado", "ue_depreciaciones_detallado"},
      {"Depreciaciones consolidado", "ue_depreciaciones_consolidado"},
      {"Cambio de versión CxX", "ue_cambio_version_cxx"},
      {"Plantilla por tipo de documento", "ue_plantilla_aplicar_tipodocumento"},
  };
  return kEntries;
}

int m_opciones_documento::user_select(std::string_view caption) {
  Window* w = ventana();
  // Fails with -1 while the menu has no window to serve, before any caption is compared.
  if (!w) return -1;
  for (const MenuEntry& e : entries()) {
    // The caption must match exactly, accents and case included. The result 1 says that the event
    // was raised, not that the window had a handler for it.
    if (e.caption != caption) continue;
    w->TriggerEvent(e.event);
    return 1;
  }
  return -1;
}

}  // namespace tq5
