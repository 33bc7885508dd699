// The host's own windows, opened by class name (names in common/host/windows.h).
// Declared here for the host's tests; the system only opens them by name.
#pragma once

#include <string>

#include "common/controls.h"
#include "common/datawindow_control.h"
#include "common/host/windows.h"
#include "common/window.h"

namespace tq5 {

// A non-modal sheet that shows what its StringParm names (a document id, a journal
// line id, a document key). `is_parametro` keeps the text it opened with ("" for null).
class w_hoja_host : public Window {
  TQ5_CLASS(w_hoja_host, Window)

 public:
  void create() override;
  void open() override;
  std::string is_parametro;

 protected:
  // The title's first words ("Documento contable"); the parameter follows it.
  virtual std::string titulo_base() const = 0;
};

// The read-only document: dw_encabezado (d_documentos_contables_encabezado) and
// dw_detalle (d_detalles_de_diario), retrieved on the host's transaction for the
// document id in StringParm when it opens, every column protected; it never updates.
// Without a transaction, or for an unknown document, both lists stay empty.
class wr_documento_contable : public w_hoja_host {
  TQ5_CLASS(wr_documento_contable, w_hoja_host)
 public:
  void create() override;
  void open() override;
  DataWindow* dw_encabezado = nullptr;
  DataWindow* dw_detalle = nullptr;

 protected:
  std::string titulo_base() const override { return "Documento contable"; }
};
class wr_impresion_documento : public w_hoja_host {
  TQ5_CLASS(wr_impresion_documento, w_hoja_host)
 protected:
  std::string titulo_base() const override { return "Impresión del documento"; }
};
class wr_impresion_documento_alterno : public w_hoja_host {
  TQ5_CLASS(wr_impresion_documento_alterno, w_hoja_host)
 protected:
  std::string titulo_base() const override { return "Impresión del documento, formato alterno"; }
};
class wr_detalle_relacionado : public w_hoja_host {
  TQ5_CLASS(wr_detalle_relacionado, w_hoja_host)
 protected:
  std::string titulo_base() const override { return "Relacionados de la línea"; }
};
class w_documentos_relacionados_a : public w_hoja_host {
  TQ5_CLASS(w_documentos_relacionados_a, w_hoja_host)
 protected:
  std::string titulo_base() const override { return "Documentos relacionados"; }
};
class w_documentos_relacionados_b : public w_hoja_host {
  TQ5_CLASS(w_documentos_relacionados_b, w_hoja_host)
 protected:
  std::string titulo_base() const override { return "Documentos que aplican"; }
};

// The modal question with captioned buttons cb_1..cb_3 (a button with an empty caption
// is hidden). A click on cb_n closes returning "n"; Enter answers the default button, and
// so does closing it without a choice (its close box).
class w_pregunta_botones : public Window {
  TQ5_CLASS(w_pregunta_botones, Window)

 public:
  w_pregunta_botones();
  void create() override;
  void open() override;
  void close() override;
  int key(int key, int keyflags) override;
  // Closes returning String(n). Returns 1, or -1 for a button that is not offered.
  virtual int wf_responder(int n);

  str_pregunta_botones istr_pregunta;
  StaticText* st_texto = nullptr;
  CommandButton* cb[3] = {nullptr, nullptr, nullptr};

 private:
  int boton_defecto() const;
  bool offered(int n) const { return n >= 1 && n <= 3 && cb[n - 1]->Visible(); }
};

// Modal NIT registration: shows the NIT (st_nit) and takes a name (sle_nombre).
// cb_aceptar (or the event ue_seleccionar) runs wf_aceptar; cb_cancelar (or ue_cerrar)
// closes it. Nothing is answered.
class w_registro_nit : public Window {
  TQ5_CLASS(w_registro_nit, Window)

 public:
  w_registro_nit();
  void create() override;
  void open() override;
  // Registers the NIT, upper-cased and without surrounding blanks, with the name
  // typed (blanks trimmed) as a client or supplier of gs_empresa (gf_registrar_nit),
  // COMMITs and closes. A NIT that gf_nit_valido rejects is first asked about with
  // gf_pregunta ("Si" / "No", default 2). Returns 1 when stored; -1 (the window stays
  // open) for an empty name or NIT, a "No", or a failed store or COMMIT (rolled back;
  // a message box shows SQLErrText).
  virtual int wf_aceptar();
  virtual void ue_seleccionar();
  virtual void ue_cerrar();
  std::string is_nit;
  StaticText* st_nit = nullptr;
  SingleLineEdit* sle_nombre = nullptr;
};

// Modal colour chooser: sle_color holds the colour's decimal digits. cb_aceptar closes
// returning them (a text that is not a colour 0..16777215 is refused: nothing happens),
// cb_cancelar returning "".
class w_seleccion_color : public Window {
  TQ5_CLASS(w_seleccion_color, Window)

 public:
  w_seleccion_color();
  void create() override;
  void open() override;
  virtual int wf_aceptar();
  SingleLineEdit* sle_color = nullptr;
};

// Modal amount calculator over the caller's header: sle_valor holds the amount typed.
// cb_aceptar closes returning it, cb_cancelar returning "".
class w_calculadora_valor : public Window {
  TQ5_CLASS(w_calculadora_valor, Window)

 public:
  w_calculadora_valor();
  void create() override;
  void open() override;
  str_calculadora_valor istr_parametro;
  SingleLineEdit* sle_valor = nullptr;
};

}  // namespace tq5
