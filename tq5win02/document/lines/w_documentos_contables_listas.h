// The journal-line list and the two receivable/payable application lists of the
// accounting document window.
#pragma once

#include "common/datawindow_control.h"
#include "common/host/ancestors.h"

namespace tq5 {

class w_documentos_contables;

// idw_detalle: the journal lines.
class w_documentos_contables_detalle : public w_documento_base_detalle {
  TQ5_CLASS(w_documentos_contables_detalle, w_documento_base_detalle)

 public:
  // Binds the lines to the host's transaction.
  void constructor() override;
  // The lines become the window's active list (2).
  void getfocus() override;
};

// dw_cxx_1 on tabpage_cxx_1: application list 1.
class w_documentos_contables_dw_cxx_1 : public DataWindow {
  TQ5_CLASS(w_documentos_contables_dw_cxx_1, DataWindow)

 public:
  // Binds the list to the host's transaction and stores it in the window's idw_cxx_1.
  void constructor() override;
  // The list becomes the window's active list (3).
  void getfocus() override;
};

// dw_cxx_2 on tabpage_cxx_2: application list 2.
class w_documentos_contables_dw_cxx_2 : public DataWindow {
  TQ5_CLASS(w_documentos_contables_dw_cxx_2, DataWindow)

 public:
  // Binds the list to the host's transaction and stores it in the window's idw_cxx_2.
  void constructor() override;
  // The list becomes the window's active list (4).
  void getfocus() override;
};

}  // namespace tq5
