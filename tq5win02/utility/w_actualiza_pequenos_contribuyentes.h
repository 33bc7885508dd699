// w_actualiza_pequenos_contribuyentes: a one-off job without user interaction. Opening
// it gives every document of the periods from 1 April 2012 to 31 December 2013 its
// reclassification code ("FC", "NC", "ND", "FPC" or "FCE"), one statement a document,
// commits once and closes. Running it again stores the same codes.
#pragma once

#include "common/datawindow_control.h"
#include "common/window.h"

namespace tq5::utility {

class w_actualiza_pequenos_contribuyentes : public Window {
  TQ5_CLASS(w_actualiza_pequenos_contribuyentes, Window)

 public:
  w_actualiza_pequenos_contribuyentes();

  // The documents to reclassify; never shown.
  DataWindow* dw_1 = nullptr;

  void create() override;
  // The whole job: list, code, store, COMMIT, close.
  void open() override;
};

}  // namespace tq5::utility
