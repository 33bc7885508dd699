// The layout of the accounting document window: its lists, labels, hint strip and tab
// control follow the window's size.
#include "tq5win02/document/core/w_documentos_contables.h"

namespace tq5 {

namespace {

// How far the window may exceed the header's opening width before the header stops
// following it.
constexpr int kMargenEncabezado = 90;
// Window width minus header width while the window is narrow.
constexpr int kRecorteEncabezado = 70;
// Gap between the bottom of the hint strip and the window's height.
constexpr int kMargenInferior = 160;
// Vertical gap below the header and above the tab control or the hint strip.
constexpr int kSeparacion = 10;
// The window state in which nothing is laid out (minimised).
constexpr int kMinimizada = 1;

}  // namespace

void w_documentos_contables::resize(int sizetype, int newwidth, int newheight) {
  Super::resize(sizetype, newwidth, newheight);
  if (WindowState() == kMinimizada) return;
  DataWindow& encabezado = *idw_encabezado;
  DataWindow& detalle = *idw_detalle;
  if (il_ancho_encabezado + kMargenEncabezado >= Width()) encabezado.Width(Width() - kRecorteEncabezado);
  detalle.Width(encabezado.Width());
  st_fondo->Width(encabezado.Width());
  st_campo->X(encabezado.X() + encabezado.Width() - st_campo->Width());
  st_nombre_documento->X(st_campo->X());
  dw_4->X(encabezado.X());
  dw_4->Width(encabezado.Width());
  dw_4->Y(Height() - kMargenInferior - dw_4->Height());
  detalle.Y(encabezado.Y() + encabezado.Height() + kSeparacion);
  tab_cxx->X(detalle.X());
  tab_cxx->Width(detalle.Width());
  if (tab_cxx->Visible()) {
    detalle.Height(tab_cxx->Y() - kSeparacion - detalle.Y());
  } else {
    detalle.Height(dw_4->Y() - kSeparacion - detalle.Y());
  }
}

}  // namespace tq5
