// ws_documentos_fel: the electronic-invoice window. It lists the FEL documents that
// the caller keeps in its DataStore (str_parametro_fel), imports more from a folder of
// DTE XML files, from the tax administration's CSV listing or from a workbook, marks
// each as booked or pending in the company's books, and answers the accepted document
// as a str_documento_fel, with the whole list written back into the caller's
// DataStore. Cancelling answers a str_documento_fel whose chosen flag is false and
// leaves the DataStore as it was.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/controls.h"
#include "common/datawindow_control.h"
#include "common/readers.h"
#include "common/structures/str_documento_fel.h"
#include "common/structures/str_parametro_fel.h"
#include "common/value.h"
#include "tq5ws01/selection/ws_basica.h"

namespace tq5::fel {

class ws_documentos_fel;

// The two option buttons whose clicks the window remembers.
class ws_documentos_fel_rb_solopendientes : public RadioButton {
  TQ5_CLASS(ws_documentos_fel_rb_solopendientes, RadioButton)

 public:
  explicit ws_documentos_fel_rb_solopendientes(ws_documentos_fel& w) : w_(w) {}
  ws_documentos_fel_rb_solopendientes() = delete;
  int clicked() override;

 private:
  ws_documentos_fel& w_;
};

class ws_documentos_fel_rb_todos : public RadioButton {
  TQ5_CLASS(ws_documentos_fel_rb_todos, RadioButton)

 public:
  explicit ws_documentos_fel_rb_todos(ws_documentos_fel& w) : w_(w) {}
  ws_documentos_fel_rb_todos() = delete;
  int clicked() override;

 private:
  ws_documentos_fel& w_;
};

class ws_documentos_fel : public selection::ws_basica {
  TQ5_CLASS(ws_documentos_fel, selection::ws_basica)

 public:
  // --- controls, after the ancestor's, in creation order (owned by the window)
  StaticText* st_path = nullptr;     // the folder of the XML import
  DataWindow* dw_2 = nullptr;        // documents already booked or set aside; never kept
  StaticText* st_1 = nullptr;
  StaticText* st_archivo = nullptr;  // the file the XML import reads
  ws_documentos_fel_rb_solopendientes* rb_solopendientes = nullptr;
  ws_documentos_fel_rb_todos* rb_todos = nullptr;
  RadioButton* rb_comentario = nullptr;   // the document's text becomes the comment
  RadioButton* rb_descripcion = nullptr;  // the document's text becomes the description
  GroupBox* gb_1 = nullptr;
  GroupBox* gb_productos = nullptr;  // frames rb_comentario and rb_descripcion

  // --- members
  // The marked document.
  str_documento_fel istr_fel;
  // The caller's structure; its DataStore is the caller's own.
  str_parametro_fel istr_parametro;
  // The first character of the parameter's text: the document type's VAT form
  // ("0" per document, "1"-"3" sales, "6"-"8" purchases).
  std::string is_modo;

  // --- class-wide values
  struct VariablesDeClase {
    bool sb_solo_pendientes = false;      // the list shows only pending documents
    Value ss_ultima_serie = Value("");    // the document accepted last, found again at the next load
    std::string ss_ultimo_directorio;     // the folder of the last XML import
    Value sll_ultimo_numero = Value(int64_t{0});
    bool sb_productos_visible = false;    // the option group as the last opening left it
    bool sb_comentario_visible = false;
    bool sb_descripcion_visible = false;
  };
  static inline ClassWide<VariablesDeClase> compartidas;

  // --- window events and functions
  void create() override;
  // Replaces the ancestor's: the parameter is a structure, and the load marks the row
  // to start on.
  void open() override;
  void close() override;
  // The kept list into dw_1, sorted and marked; the row after the document accepted last.
  void wf_recuperar(Value parameter) override;
  // Makes the row current and the one selected, then copies it into istr_fel.
  void wf_marcar_fila(int64_t row) override;
  // istr_fel := the document of `row` (the current row for 0 or a row beyond the list).
  void wf_cambiar_Retorno(int64_t row) override;
  // Closes answering a str_documento_fel whose chosen flag is false.
  void ue_cerrar() override;
  // Accepts the marked document (after the duplicate question when it is booked) and
  // writes the whole list back into the caller's DataStore.
  void ue_seleccionar() override;
  // "OPERADO" or "PENDIENTE" in each row's `estado`; booked rows leave the list while
  // only pending documents are shown. A row whose count failed is "ERROR" and stays;
  // the database's text is shown once. Returns 1.
  virtual int wf_marcar_estados();

  // --- imports (each replaces the list or adds to it as its comment says)
  // The XML folder import; then the option group is shown.
  virtual void ue_xml();
  // The CSV listing import; then the option group is hidden.
  virtual void ue_csv();
  // The workbook import; then the option group is hidden.
  virtual void ue_xls();
  // Reads every DTE XML file of a chosen folder into dw_1 and dw_2 (emptied first).
  // -1 when the folder dialog was cancelled; otherwise 1.
  virtual int wf_importar_xml();
  // One DTE the reader has loaded from `ruta`. 1 when it went into a list; -1 when the
  // user chose to abort at a NIT question.
  virtual int wf_importar_dte(std::string ruta, DteReader& lector);
  // Shows the annulment the reader has loaded from `ruta`. Returns 1.
  virtual int wf_mostrar_anulacion(std::string ruta, DteReader& lector);
  // Replaces dw_1 with the documents of a chosen CSV listing (booked ones go to dw_2).
  // -1 when the dialog was cancelled or the file could not be read; otherwise 1.
  virtual int wf_importar_csv();
  // Adds the documents of a chosen workbook's first sheet to dw_1 and dw_2, in the
  // portal's layout (_2 and _3: two older layouts). -1 when the dialog was cancelled,
  // the workbook did not open or a date did not read; otherwise 1.
  virtual int wf_importar_xls();
  virtual int wf_importar_xls_2();
  virtual int wf_importar_xls_3();

  // --- control events
  void uo_1_constructor() override;
  void dw_1_constructor() override;
  virtual void rb_solopendientes_clicked();
  virtual void rb_todos_clicked();

  // Where a workbook layout reads each value (sheet columns).
  struct DisposicionXls {
    int fecha, tipo, serie, numero, nit_emisor, nombre_emisor, establecimiento, nit_receptor, nombre_receptor,
        moneda, total, iva, anulado;
  };

 private:
  // One document of a SAT listing (CSV or workbook), as the listing gives it.
  struct DocumentoListado {
    Value fecha, tipo, serie, numero, total, moneda, iva, establecimiento, nit_emisor, nombre_emisor, nit_receptor,
        nombre_receptor, anulado;
  };
  // The counterpart of the last listed document: a mode that names neither sales nor
  // purchases leaves it as the row before set it.
  struct ContraparteListado {
    Value nit = Value("");
    Value nombre = Value("");
    std::string procesamiento = "V";
  };
  // Puts a listed document into dw_1 (not booked yet) or dw_2, as a sale or a purchase
  // by the mode (mode "0": by the issuer's NIT against the company's).
  void agregar_del_listado(const DocumentoListado& d, const Value& nit_empresa, ContraparteListado& contraparte);
  int importar_xls(const DisposicionXls& d);
  void mostrar_opciones(bool visible);
  // The booked count of a document (gf_documentos_operados). Null when the count
  // failed: the database's text then waits for informar_conteo(), which shows the
  // first one ("Error") once.
  Value conteo_operados(const Value& serie, const Value& numero);
  void informar_conteo();
  std::optional<std::string> is_error_conteo;

  // A DTE the XML import has read and decided, kept until its booked count is asked
  // together with those of the files after it (one query for many): before any box,
  // every kLoteDte documents and at the end, the kept ones go into the lists in file
  // order.
  struct DteLeido {
    std::string ruta;
    Value fecha, serie, numero, total, nit, nombre, tipo, moneda, comentario, iva, sucursal;
    std::string procesamiento;
    bool aceptado = false;
  };
  static constexpr size_t kLoteDte = 256;
  std::vector<DteLeido> dte_leidos_;
  bool leyendo_carpeta_ = false;  // wf_importar_xml is walking a folder
  // The company's NIT, asked once a folder walk (at its first DTE) rather than per file.
  std::optional<Value> nit_empresa_carpeta_;
  void agregar_dte_leidos();
};

}  // namespace tq5::fel
