// ws_busqueda_inteligente: the smart search. The host opens it (as a sheet) with the
// text the user typed; while it opens it matches that text on the database server
// against the company's clients and suppliers, accounting documents and journal lines
// and lists what it found in dw_1. A first character "/", "*", "@" or "-" narrows the
// search to clients and suppliers, the company's documents, the documents of every
// company of the user, or the journal lines. Typing in the search box then narrows the
// list over ten of its columns; a click on a client's NIT or a document's number, or a
// double-click anywhere on a row, opens what the row stands for.
//
// The search yields to the event loop after every fetched row, so the stop button, the
// blinking "searching" label and close requests are handled while it runs; the window
// refuses to close until the search has ended. When nothing is found it hands the search
// back to the frame ("ue_mastersearch") and closes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/controls.h"
#include "common/datawindow_control.h"
#include "common/object.h"
#include "common/value.h"
#include "common/window.h"
#include "tq5ws01/selection/ws_basica.h"

namespace tq5::smart_search {

class ws_busqueda_inteligente;

// Stops a running search; once the search has ended, closes the window.
class ws_busqueda_inteligente_pb_stop : public PictureButton {
  TQ5_CLASS(ws_busqueda_inteligente_pb_stop, PictureButton)

 public:
  explicit ws_busqueda_inteligente_pb_stop(ws_busqueda_inteligente& w) : w_(w) {}
  ws_busqueda_inteligente_pb_stop() = delete;
  int clicked() override;

 private:
  ws_busqueda_inteligente& w_;
};

// The hidden work list each loader retrieves into before copying rows into dw_1.
class ws_busqueda_inteligente_dw_consultas : public DataWindow {
  TQ5_CLASS(ws_busqueda_inteligente_dw_consultas, DataWindow)

 public:
  explicit ws_busqueda_inteligente_dw_consultas(ws_busqueda_inteligente& w) : w_(w) {}
  ws_busqueda_inteligente_dw_consultas() = delete;
  void constructor() override;
  long retrievestart() override;
  long retrieverow(int64_t row) override;
  void retrieveend(int64_t rowcount) override;
  long dberror(long sqldbcode, std::string sqlerrtext, std::string sqlsyntax, long buffer, int64_t row) override;

 private:
  ws_busqueda_inteligente& w_;
};

// The label shown, blinking, while a search runs.
class ws_busqueda_inteligente_st_buscando : public StaticText {
  TQ5_CLASS(ws_busqueda_inteligente_st_buscando, StaticText)

 public:
  void constructor() override;
};

// Saves the result list to a file the user chooses.
class ws_busqueda_inteligente_pb_export : public PictureButton {
  TQ5_CLASS(ws_busqueda_inteligente_pb_export, PictureButton)

 public:
  explicit ws_busqueda_inteligente_pb_export(ws_busqueda_inteligente& w) : w_(w) {}
  ws_busqueda_inteligente_pb_export() = delete;
  int clicked() override;

 private:
  ws_busqueda_inteligente& w_;
};

class ws_busqueda_inteligente : public selection::ws_basica {
  TQ5_CLASS(ws_busqueda_inteligente, selection::ws_basica)

 public:
  ws_busqueda_inteligente();
  ~ws_busqueda_inteligente() override;

  // --- own controls, in creation order (after the ancestor's)
  ws_busqueda_inteligente_pb_stop* pb_stop = nullptr;
  ws_busqueda_inteligente_dw_consultas* dw_consultas = nullptr;
  ws_busqueda_inteligente_st_buscando* st_buscando = nullptr;
  ws_busqueda_inteligente_pb_export* pb_export = nullptr;

  // --- members
  // The user asked to stop (pb_stop); never reset.
  bool ib_detener = false;
  // Timer ticks so far; the label changes on every second one. Never reset.
  int64_t il_parpadeo = 0;
  // False while a search runs: the window refuses to close.
  bool ib_puede_cerrar = true;
  // A loader's retrieval failed in this search; the database's text of the first failure.
  bool ib_fallo_busqueda = false;
  std::string is_error_busqueda;

  // --- class-wide: the last size of any instance, for as long as the application runs.
  struct VariablesDeClase {
    int si_ancho = 0;
    int si_alto = 0;
  };
  static inline ClassWide<VariablesDeClase> compartidas;

  // --- functions replaced
  // Does nothing: marking a row never changes is_retorno here.
  void wf_cambiar_Retorno(int64_t row) override;
  // The search: wf_busqueda_maestra(parameter).
  void wf_recuperar(Value parameter) override;
  // Filters dw_1 over the ten search columns; returns the number of rows left.
  int64_t wf_filtrar(std::string text) override;

  // --- own functions
  // Appends the clients and suppliers matching the server pattern.
  virtual void wf_buscar_clientes_proveedores(std::string as_patron);
  // Appends the current company's journal lines matching the pattern.
  virtual void wf_buscar_detalles(std::string as_patron);
  // Reads the scope prefix, runs the scope's loaders and ends the search (closing the
  // window when nothing was found).
  virtual void wf_busqueda_maestra(std::string as_texto);
  // The SIMILAR TO pattern of a text: vowels with or without acute accent, operators
  // literal, any text between and around the words, upper case.
  virtual std::string wf_patron_sql(std::string as_texto);
  // Appends the documents matching the pattern: of every company of the user when
  // as_alcance is "GLOBAL", else of the current company.
  virtual void wf_buscar_documentos(std::string as_patron, std::string as_alcance);

  // --- window events
  void create() override;
  void destroy() override;
  void open() override;
  void resize(int sizetype, int newwidth, int newheight) override;
  void timer() override;
  int closequery() override;

  // --- control events
  void dw_1_constructor() override;
  long dw_1_clicked(int64_t row, std::string dwo) override;
  long dw_1_doubleclicked(int64_t row, std::string dwo) override;
  virtual void pb_stop_clicked();
  virtual long dw_consultas_retrievestart();
  virtual long dw_consultas_retrieverow(int64_t row);
  virtual void dw_consultas_retrieveend(int64_t rowcount);
  virtual void pb_export_clicked();

 private:
  // Steps that end every search, also one that a runtime error cut short.
  void terminar_busqueda();
  // Points dw_consultas at `definicion`, bound to the host's transaction, and retrieves
  // it with `args`, noting a failure. Returns what Retrieve returned.
  template <class... A>
  int64_t consultar(const char* definicion, const A&... args);
  // Notes a failed retrieval (the first one's text is shown once the search ends).
  void anotar_fallo();
  // Row r of dw_1 takes the document of row i of dw_consultas: type, id, number (with
  // its series), date, value and period.
  void copiar_documento(int64_t r, int64_t i);
  void abrir_documento(int64_t row);
  void abrir_cliente(int64_t row);
  bool de_otra_empresa(int64_t row);
  void rechazar_documento(int64_t row);

  std::unique_ptr<Menu> menu_;
};

}  // namespace tq5::smart_search
