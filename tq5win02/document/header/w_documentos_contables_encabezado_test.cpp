// The header of the accounting document window: starting, deleting and voiding the
// document and the header's keys, against a real database.
#include "tq5win02/document/header/w_documentos_contables_encabezado.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/host/windows.h"
#include "common/message.h"
#include "common/services.h"
#include "runtime/core/scripted_user.h"
#include "tq5win02/document/core/w_documentos_contables.h"
#include "tq5win02/document/testing/documento_test_base.h"

namespace tq5 {
namespace {

using namespace script;
using documento_test::dec;

// Users with every kind of level; a type with two application lists; DOC-A with
// journal lines and a row in each list (its list-1 row applies to DOC-APL); documents
// with and without a reversal in states "1", "2" and none. DOC-R is the reversal
// document of DOC-REV2 and points back to it.
const char* const kFixture = R"sql(
INSERT INTO monedas (id_moneda, nombre, simbolo) VALUES ('GTQ', 'Quetzal', 'Q');
INSERT INTO empresas (id_empresa, nit, nombre, idf_moneda_local) VALUES ('EMP-H', '1234567', 'Empresa Encabezado', 'GTQ');
INSERT INTO usuarios (id_usuario, nombre) VALUES ('u1', 'Uno');
INSERT INTO usuarios (id_usuario, nombre) VALUES ('u2', 'Dos');
INSERT INTO usuarios (id_usuario, nombre) VALUES ('u3', 'Tres');
INSERT INTO usuarios (id_usuario, nombre) VALUES ('u9', 'Nueve');
INSERT INTO usuarios (id_usuario, nombre) VALUES ('uvacio', 'Vacio');
INSERT INTO usuarios (id_usuario, nombre) VALUES ('unulo', 'Nulo');
INSERT INTO usuarios (id_usuario, nombre) VALUES ('Admin', 'Otro');
INSERT INTO usuarios_empresas (idf_usuario, idf_empresa, nivel_de_acceso) VALUES ('u1', 'EMP-H', '1');
INSERT INTO usuarios_empresas (idf_usuario, idf_empresa, nivel_de_acceso) VALUES ('u2', 'EMP-H', '2');
INSERT INTO usuarios_empresas (idf_usuario, idf_empresa, nivel_de_acceso) VALUES ('u3', 'EMP-H', '3');
INSERT INTO usuarios_empresas (idf_usuario, idf_empresa, nivel_de_acceso) VALUES ('u9', 'EMP-H', '9');
INSERT INTO usuarios_empresas (idf_usuario, idf_empresa, nivel_de_acceso) VALUES ('uvacio', 'EMP-H', '');
INSERT INTO usuarios_empresas (idf_usuario, idf_empresa, nivel_de_acceso) VALUES ('unulo', 'EMP-H', NULL);
INSERT INTO usuarios_empresas (idf_usuario, idf_empresa, nivel_de_acceso) VALUES ('Admin', 'EMP-H', '1');
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal, nombre_corto) VALUES ('PA-H', 'EMP-H', 2031, '2031');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial)
  VALUES ('PM-H-05', 'EMP-H', 'PA-H', 5, 'Mayo 2031', '2031-05-01');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, forma_que_afecta_iva, base_cxx, base_cx2)
  VALUES ('TD-PG', 'EMP-H', 'PG', 'Pago', '0', 'CA', 'PA');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-CAJA', 'EMP-H', '1101', 'Caja', 4);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, descripcion,
    valor, bienes, servicios, retencion_isr, secuencia, estado_del_documento)
  VALUES ('DOC-APL', 'TD-PG', 'PM-H-05', '2031-05-02', 'F', '7', 'Aplicado', 300, 100, 200, 5, 1, '1');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, descripcion,
    valor, bienes, servicios, retencion_isr, secuencia, estado_del_documento)
  VALUES ('DOC-A', 'TD-PG', 'PM-H-05', '2031-05-03', 'A', '125', 'Pago', 300, 100, 200, 5, 2, '1');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, debe, cantidad)
  VALUES ('DET-A1', 'DOC-A', '1101', 'CC-CAJA', 300, 300);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, haber, cantidad)
  VALUES ('DET-A2', 'DOC-A', '1101', 'CC-CAJA', 300, -300);
INSERT INTO aplicaciones (id_aplicacion, idf_documento_aplicacion, cxx, idf_documento_aplicado, valor)
  VALUES ('APL-1', 'DOC-A', 1, 'DOC-APL', 300);
INSERT INTO aplicaciones (id_aplicacion, idf_documento_aplicacion, cxx, valor) VALUES ('APL-2', 'DOC-A', 2, 50);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, descripcion, valor, secuencia, estado_del_documento, idf_documento_anulacion)
  VALUES ('DOC-REV1', 'TD-PG', 'PM-H-05', '2031-05-04', 'Revertido normal', 10, 3, '1', 'DOC-R');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, descripcion, valor, secuencia, estado_del_documento, idf_documento_anulacion)
  VALUES ('DOC-REV2', 'TD-PG', 'PM-H-05', '2031-05-05', 'Revertido anulado', 0, 4, '2', 'DOC-R');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, descripcion, valor, secuencia, estado_del_documento, idf_documento_anulacion)
  VALUES ('DOC-R', 'TD-PG', 'PM-H-05', '2031-05-06', 'Reversion', 10, 5, '1', 'DOC-REV2');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, descripcion, valor, secuencia, estado_del_documento)
  VALUES ('DOC-B', 'TD-PG', 'PM-H-05', '2031-05-07', 'Anulado', 0, 6, '2');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, descripcion, valor, secuencia)
  VALUES ('DOC-SIN', 'TD-PG', 'PM-H-05', '2031-05-08', 'Sin estado', 0, 7);
)sql";

// The same wording is expected from both forms of the question, the host's question and the plain
// message box, so a change to it must reach both.
const char* const kPreguntaEliminar =
    "Eliminar un documento es una tarea delicada porque afectará el correlativo de los números de asiento. "
    "¿Está seguro que desea eliminarlo?";
const char* const kSinDerecho = "Solamente el administrador o usuarios con derecho pueden eliminar documentos";
// Targets as the event log records them. The header is named by its window and control, and
// eventos compares these strings whole.
const char* const kEncabezado = "w_documentos_contables.idw_encabezado";
const char* const kVentana = "w_documentos_contables";

// Supplies the rows above to the base and adds the tools the tests share: opening the window on a
// document, counting committed rows and counting logged events. The default user "admin" has no
// row among the users above; "Admin" is a different user with level "1", and the access test
// relies on that difference.
class EncabezadoTest : public documento_test::DocumentoTestBase {
 protected:
  EncabezadoTest()
      : DocumentoTestBase(
            {.filas = kFixture, .empresa = "EMP-H", .periodo = "PM-H-05", .tipo = "TD-PG", .usuario = "admin"}) {}

  // The window on a stored document, or (id "") on the period and type without one;
  // every record of the opening cleared.
  w_documentos_contables& abrir(const char* id) {
    // Several tests open the window once per case and then expect exactly one box or one question,
    // which holds only if each case starts without the records of the one before.
    reset_all();
    return abrir_sin_registros(id);
  }

  // Counts read on a connection of their own, so only committed data shows.
  int64_t contar(const std::string& sql, std::vector<Value> params) {
    auto otra = db_->connect();
    // Starts at -1 so that a query that yields no row is not mistaken for a count of zero.
    int64_t n = -1;
    otra->execute(sql, params, [&](SqlRow row) {
      n = row[0].as_long();
      return false;
    });
    return n;
  }
  int64_t documentos(const char* id) {
    return contar("SELECT COUNT(*) FROM documentos_contables WHERE id_documento_contable = ?", {Value(id)});
  }

  // Counts the records that match in kind, name and target together, so a posted event is not
  // taken for a triggered one. The access test asks for "ue_salvar" and the key test for
  // "ue_Salvar"; keep each spelling as it stands.
  static int eventos(EventRecord::Kind kind, std::string_view nombre, std::string_view destino) {
    int n = 0;
    for (const auto& r : event_log()) n += r.kind == kind && r.name == nombre && r.target == destino;
    return n;
  }
};

// --- new document -----------------------------------------------------------------------

const char* const kPreguntaNuevo =
    "Usted ha solicitado agregar un documento, pero había modificado el documento actual. "
    "¿Desea realmente agregar un documento?";

// Covers the question before a changed document is replaced. Origin "T" goes through the host's
// question and "M" or "" through a message box, yet the host's question is recorded among the
// boxes too, so one box is expected for all three origins.
TEST_F(EncabezadoTest, NewDocumentAsksInTheFormOfItsOriginAndNoKeepsEverything) {
  for (const char* origen : {"T", "M", ""}) {
    w_documentos_contables& w = abrir("DOC-A");
    DataWindow& e = *w.idw_encabezado;
    // A recognisable old value, so that a session started in spite of the No would show as a
    // changed stamp.
    w.is_marca_sesion = "marca anterior";
    // This edit is what makes the question appear; the last part of the test opens the same
    // document without it and expects no box.
    e.SetItem(1, "descripcion", "Cambiada");
    w.is_operacion = origen;
    e.TriggerEvent("ue_agregar_fila");  // answered with the default: No
    const auto boxes = take_message_boxes();
    ASSERT_EQ(boxes.size(), 1u) << origen;
    if (std::string(origen) == "T") {
      ASSERT_EQ(host_questions().size(), 1u);
      EXPECT_EQ(host_questions()[0].text, kPreguntaNuevo);
      EXPECT_EQ(host_questions()[0].captions, (std::vector<std::string>{"Si", "No"}));
      EXPECT_EQ(host_questions()[0].default_button, 2);
    } else {
      EXPECT_TRUE(host_questions().empty()) << origen;
      EXPECT_EQ(boxes[0].title, "Confirmación");
      EXPECT_EQ(boxes[0].text, kPreguntaNuevo);
      EXPECT_EQ(boxes[0].icon, Icon::Question);
      EXPECT_EQ(boxes[0].buttons, Buttons::YesNo);
      EXPECT_EQ(boxes[0].default_button, 2);
    }
    EXPECT_EQ(e.RowCount(), 1) << origen;
    EXPECT_EQ(e.GetItemString(1, "id_documento_contable"), Value("DOC-A")) << origen;
    EXPECT_EQ(e.GetItemString(1, "descripcion"), Value("Cambiada")) << origen;
    EXPECT_EQ(w.idw_detalle->RowCount(), 2) << origen;
    EXPECT_EQ(w.is_marca_sesion, "marca anterior") << origen;
    // The No leaves the origin as it was, unlike a refused deletion, which puts it back to "M".
    EXPECT_EQ(w.is_operacion, origen);
    // No key may be requested before the user agrees: the count of calls to the key function stays
    // at zero.
    EXPECT_EQ(llamadas("gf_nuevo_id"), 0) << origen;
  }

  // An unchanged stored document is replaced without a question.
  w_documentos_contables& w = abrir("DOC-A");
  w.idw_encabezado->TriggerEvent("ue_agregar_fila");
  EXPECT_TRUE(message_boxes().empty());
  EXPECT_NE(w.idw_encabezado->GetItemString(1, "id_documento_contable"), Value("DOC-A"));
}

// Starts from a loaded document so that leftovers would show, fixes the clock and the new key, and
// uses a user and a series with quotes and a tilde, which would spoil an expression or statement
// that pasted them in unescaped.
TEST_F(EncabezadoTest, NewDocumentOpensASessionWithItsStampKeyAndInitialValues) {
  w_documentos_contables& w = abrir("DOC-A");
  DataWindow& e = *w.idw_encabezado;
  ASSERT_EQ(w.idw_cxx_2->RowCount(), 1);
  script::set_now(DateTimeValue{*DateValue::make(2031, 5, 9), *TimeValue::make(14, 30, 25, 123000)});
  override_host_function("gf_nuevo_id", [](std::vector<Value>&) { return Value("DOC-NUEVO-7"); });
  gs_usuario = "o'neil ~\"x\"";
  w.is_serie_por_defecto = "a'b";
  // Moves the focus away from the header first, so the later focus check proves that the event
  // itself brings it back.
  w.idw_detalle->SetFocus();

  e.TriggerEvent("ue_agregar_fila");

  // The stamp begins with the fixed clock's two-digit year, month, day, hour, minute and second,
  // 310509143025, and ends with its milliseconds, .123. The 17 characters are checked as well.
  EXPECT_EQ(w.is_marca_sesion, "3105091430251.123");
  EXPECT_EQ(w.is_marca_sesion.size(), 17u);
  ASSERT_EQ(e.RowCount(), 1);
  // The initial values are filled in, yet the row must still be New and not NewModified. A
  // DataWindow does not insert a row in that status, so a document nobody has touched is not
  // stored.
  EXPECT_EQ(e.GetItemStatus(1, 0, DWBuffer::Primary), DWItemStatus::New);
  EXPECT_EQ(e.GetItemString(1, "id_documento_contable"), Value("DOC-NUEVO-7"));
  EXPECT_EQ(e.GetItemString(1, "usuario"), Value("o'neil ~\"x\""));
  // The default series "a'b" arrives in capitals, while the user name above keeps its case.
  EXPECT_EQ(e.GetItemString(1, "serie"), Value("A'B"));
  EXPECT_EQ(e.GetItemString(1, "estado_del_documento"), Value("1"));
  // The operation date drops the fraction of the second: the clock stands at 14:30:25.123 and
  // 14:30:25 is stored.
  EXPECT_EQ(e.GetItemDateTime(1, "fecha_de_operacion"),
            Value(DateTimeValue{*DateValue::make(2031, 5, 9), *TimeValue::make(14, 30, 25)}));
  EXPECT_EQ(e.GetItemString(1, "idf_periodo_mensual"), Value("PM-H-05"));
  EXPECT_EQ(w.idw_detalle->RowCount() + w.idw_cxx_1->RowCount() + w.idw_cxx_2->RowCount(), 0);
  // The old document's lines must be discarded and not moved to the delete buffers. A DataWindow
  // update deletes from the database what those buffers hold, so saving the new document would
  // otherwise remove lines of DOC-A.
  EXPECT_EQ(w.idw_detalle->DeletedCount() + w.idw_cxx_1->DeletedCount() + w.idw_cxx_2->DeletedCount(), 0);
  EXPECT_EQ(GetFocus(), w.idw_encabezado);
  EXPECT_EQ(e.GetColumnName(), "fecha");

  // A type without a default series starts with an empty one and keeps "" for it.
  w.is_serie_por_defecto = Value::null(ValueType::String);
  e.TriggerEvent("ue_agregar_fila");
  EXPECT_EQ(e.GetItemString(1, "serie"), Value(""));
  // The null is replaced in the window's own variable too, not just in the new row.
  EXPECT_EQ(w.is_serie_por_defecto, Value(""));
}

// --- deleting ---------------------------------------------------------------------------

TEST_F(EncabezadoTest, TheAccessLevelAloneDecidesWhoMayDelete) {
  // One user under one pair of settings. A null pointer leaves a setting alone, which differs from
  // setting it to an empty text.
  struct Caso {
    Value usuario;
    const char* administradores;  // nullptr: the default setting
    const char* niveles;          // nullptr: the default setting
    bool elimina;
  };
  const Value nulo = Value::null(ValueType::String);
  // With the default settings levels 2, 3 and 9 may delete, while level 1, an empty or null level,
  // a user without a row and a null user may not. "admin" passes through the administrators
  // setting, so naming "jefe" there shuts it out, and "Admin" fails because case counts. The list
  // " 1 " lets level 1 in despite its blanks, and the list "1" shuts level 2 out.
  for (const Caso& c : {Caso{Value("u2"), nullptr, nullptr, true}, Caso{Value("u9"), nullptr, nullptr, true},
                        Caso{Value("u3"), nullptr, nullptr, true}, Caso{Value("u1"), nullptr, nullptr, false},
                        Caso{Value("uvacio"), nullptr, nullptr, false}, Caso{Value("unulo"), nullptr, nullptr, false},
                        Caso{Value("nadie"), nullptr, nullptr, false}, Caso{nulo, nullptr, nullptr, false},
                        Caso{Value("admin"), nullptr, nullptr, true}, Caso{Value("admin"), "jefe", nullptr, false},
                        Caso{Value("Admin"), nullptr, nullptr, false}, Caso{Value("u1"), nullptr, " 1 ", true},
                        Caso{Value("u2"), nullptr, "1", false}}) {
    w_documentos_contables& w = abrir("DOC-A");
    const std::string caso = c.usuario.is_null() ? "(null)" : c.usuario.as_string();
    gs_usuario = c.usuario;
    if (c.administradores) set_setting(kUsuariosAdministradores, Value(c.administradores));
    if (c.niveles) set_setting(kNivelesPrivilegiados, Value(c.niveles));
    // Says yes should the question come up. In the refused cases it must not, which the single box
    // with the refusal's title confirms.
    answer_message_box_when_title("Eliminar documento", 1);

    w.ue_eliminar();

    const auto boxes = take_message_boxes();
    ASSERT_EQ(boxes.size(), 1u) << caso;
    if (c.elimina) {
      EXPECT_EQ(boxes[0].title, "Eliminar documento") << caso;
      EXPECT_EQ(w.idw_encabezado->RowCount(), 0) << caso;
      // The header row goes to the delete buffer, since the posted save needs it there to delete
      // the stored document.
      EXPECT_EQ(w.idw_encabezado->DeletedCount(), 1) << caso;
      EXPECT_EQ(eventos(EventRecord::Kind::Posted, "ue_salvar", kVentana), 1) << caso;
    } else {
      EXPECT_EQ(boxes[0].title, "No puedo eliminar el documento") << caso;
      EXPECT_EQ(boxes[0].text, kSinDerecho) << caso;
      EXPECT_EQ(w.idw_encabezado->RowCount(), 1) << caso;
      EXPECT_EQ(w.idw_detalle->RowCount(), 2) << caso;
      EXPECT_EQ(queued_events(), 0u) << caso;
      // The rights come first: a user without them is turned away before the document's
      // applications are looked up.
      for (const auto& llamada : host_calls()) EXPECT_NE(llamada.function, "gf_aplicaciones_del_documento") << caso;
    }
    // Clears the user and settings of this case. The company and the transaction are global as
    // well, so they are set again for the next opening.
    reset_context();
    gs_empresa = "EMP-H";
    gnv_transaccion.set(tr_.get());
  }
}

// APL-1 applies DOC-A to DOC-APL, so DOC-APL cannot go. The example in the message is made of the
// series and number of the document that applies to it, "A" and "125" giving A-125. A single box
// means that the question was never asked.
TEST_F(EncabezadoTest, DocumentOthersApplyToIsRefusedBeforeTheQuestion) {
  w_documentos_contables& w = abrir("DOC-APL");
  w.ue_eliminar();
  const auto boxes = take_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "No se puede borrar");
  EXPECT_EQ(boxes[0].text,
            "Este documento tiene detalles de aplicaciones (El documento está aplicado en otro documento, por ejemplo "
            "A-125.) y por ello no se puede borrar");
  EXPECT_EQ(boxes[0].icon, Icon::StopSign);
  EXPECT_EQ(w.idw_encabezado->RowCount(), 1);
  EXPECT_EQ(queued_events(), 0u);
}

// The user's level or whether others apply to the document cannot be read, or its
// reversal's link cannot be released: the database's text (not the rights refusal),
// and nothing is deleted or left pending.
TEST_F(EncabezadoTest, AFailedLevelOrApplicationReadOrReversalReleaseDeletesNothing) {
  // The expected number of questions shows where each failure falls: 0 for the two reads, which
  // come before the question, and 1 for the release of the reversal's link, which comes after the
  // yes.
  struct Caso {
    const char* documento;
    const char* falla;
    size_t preguntas;
    const char* usuario = "admin";
  };
  for (const Caso& c : {Caso{"DOC-A", "nivel_de_acceso_de_usuario", 0, "u2"},
                        Caso{"DOC-A", "aplicaciones_al_documento", 0},
                        Caso{"DOC-REV2", "liberar_reversion_de_documento_eliminado", 1}}) {
    SCOPED_TRACE(c.falla);
    SetUp();
    w_documentos_contables& w = abrir(c.documento);
    gs_usuario = c.usuario;
    w.is_operacion = "T";
    answer_message_box_when_title(std::string(kTituloPregunta), 1);
    // Makes the statement of that name fail with this text, which must then reach the user in the
    // error box.
    tr_->fail_named(c.falla, 1, "falla inyectada");
    w.idw_encabezado->TriggerEvent("ue_eliminar");
    EXPECT_EQ(host_questions().size(), c.preguntas) << c.documento;
    // The host's question is recorded as a box too, so it is left out here; what remains must be
    // the database error alone, without the rights refusal.
    std::vector<std::string> cajas;
    for (const auto& b : take_message_boxes())
      if (b.title != kTituloPregunta) cajas.push_back(b.title + ": " + b.text);
    EXPECT_EQ(cajas, std::vector<std::string>{"Error: falla inyectada"}) << c.documento;
    EXPECT_EQ(w.idw_encabezado->RowCount(), 1) << c.documento;
    EXPECT_EQ(queued_events(), 0u) << c.documento;
    // Commits whatever the failed deletion left open. The count that follows reads on another
    // connection, so a half-done delete would become visible there and fail the test.
    ASSERT_EQ(tr_->COMMIT(), 0);
    EXPECT_EQ(documentos(c.documento), 1) << c.documento;
    TearDown();
  }
}

// Same split by origin as for a new document, but the message box carries the stop sign here. No
// answer is prepared, so the default second button applies and everything must stay, the origin
// included.
TEST_F(EncabezadoTest, TheQuestionTakesItsFormFromTheOrigin) {
  for (const char* origen : {"T", "M", ""}) {
    w_documentos_contables& w = abrir("DOC-A");
    w.is_operacion = origen;
    w.idw_encabezado->TriggerEvent("ue_eliminar");  // answered with the default: No
    const auto boxes = take_message_boxes();
    ASSERT_EQ(boxes.size(), 1u) << origen;
    if (std::string(origen) == "T") {
      ASSERT_EQ(host_questions().size(), 1u);
      EXPECT_EQ(host_questions()[0].text, kPreguntaEliminar);
      EXPECT_EQ(host_questions()[0].captions, (std::vector<std::string>{"Si", "No"}));
      EXPECT_EQ(host_questions()[0].default_button, 2);
    } else {
      EXPECT_TRUE(host_questions().empty()) << origen;
      EXPECT_EQ(boxes[0].title, "Eliminar documento");
      EXPECT_EQ(boxes[0].text, kPreguntaEliminar);
      EXPECT_EQ(boxes[0].icon, Icon::StopSign);
      EXPECT_EQ(boxes[0].buttons, Buttons::YesNo);
      EXPECT_EQ(boxes[0].default_button, 2);
    }
    EXPECT_EQ(w.idw_encabezado->RowCount(), 1) << origen;
    EXPECT_EQ(w.idw_detalle->RowCount(), 2) << origen;
    EXPECT_EQ(w.is_operacion, origen);
    EXPECT_EQ(queued_events(), 0u) << origen;
  }
}

// Follows an accepted deletion in two stages: first the window is empty while the database still
// has the document, then the event queue runs and the stored rows are gone.
TEST_F(EncabezadoTest, DeletionIsStoredByThePostedSaveWithNothingOfTheDocumentLeft) {
  w_documentos_contables& w = abrir("DOC-A");
  ASSERT_EQ(w.idw_cxx_1->RowCount(), 1);
  ASSERT_EQ(w.idw_cxx_2->RowCount(), 1);
  answer_message_box_when_title("Eliminar documento", 1);
  w.ue_eliminar();
  EXPECT_EQ(w.idw_detalle->RowCount() + w.idw_cxx_1->RowCount() + w.idw_cxx_2->RowCount(), 0);
  // The lists are emptied without filling their delete buffers, so the stored lines cannot be
  // removed by the lists' own updates. The counts of journal lines and applications after the save
  // check that they go all the same.
  EXPECT_EQ(w.idw_detalle->DeletedCount() + w.idw_cxx_1->DeletedCount() + w.idw_cxx_2->DeletedCount(), 0);
  EXPECT_EQ(documentos("DOC-A"), 1) << "the save is posted, not triggered";

  run_until_idle();
  take_message_boxes();
  EXPECT_EQ(documentos("DOC-A"), 0);
  EXPECT_EQ(contar("SELECT COUNT(*) FROM detalles_de_diario WHERE idf_documento_contable = ?", {Value("DOC-A")}), 0);
  EXPECT_EQ(contar("SELECT COUNT(*) FROM aplicaciones WHERE idf_documento_aplicacion = ?", {Value("DOC-A")}), 0);
  // Deleting the document that applies must not take along the one it was applied to.
  EXPECT_EQ(documentos("DOC-APL"), 1);
  EXPECT_FALSE(w.wf_hay_cambios());
}

// A document with a reversal may be deleted only if its own state is "2". The link that DOC-R
// holds is checked as well, since deleting the document it points to has to clear it.
TEST_F(EncabezadoTest, ReversalAndStateDecideTheDeletion) {
  struct Caso {
    const char* documento;
    bool elimina;
    const char* enlace_de_r;  // DOC-R's reversal link after the save; nullptr: null
  };
  // DOC-REV1 has a reversal and state "1", so it stays. DOC-REV2 has one too but is in state "2":
  // it goes, and DOC-R's link to it becomes null. DOC-B and DOC-SIN have no reversal and go, the
  // latter with no state at all, and DOC-R keeps its link to DOC-REV2.
  for (const Caso& c : {Caso{"DOC-REV1", false, "DOC-REV2"}, Caso{"DOC-REV2", true, nullptr},
                        Caso{"DOC-B", true, "DOC-REV2"}, Caso{"DOC-SIN", true, "DOC-REV2"}}) {
    // The accepted cases commit their deletion, so each case is set up and torn down by itself.
    // This comes on top of the calls GoogleTest makes around the whole test, so the base's SetUp
    // and TearDown must bear being repeated.
    SetUp();
    w_documentos_contables& w = abrir(c.documento);
    w.is_operacion = "T";
    answer_message_box_when_title(std::string(kTituloPregunta), 1);
    w.idw_encabezado->TriggerEvent("ue_eliminar");
    const auto boxes = take_message_boxes();
    ASSERT_EQ(host_questions().size(), 1u) << c.documento;
    // The refusal is the second box: the reversal is judged only after the user has answered yes.
    // It also puts the origin back from "T" to "M".
    if (!c.elimina) {
      ASSERT_EQ(boxes.size(), 2u) << c.documento;
      EXPECT_EQ(boxes[1].title, "No puedo eliminar el documento");
      EXPECT_EQ(boxes[1].text, "No puedo borrar documentos que tengan documento de reversión");
      EXPECT_EQ(w.is_operacion, "M");
      EXPECT_EQ(w.idw_encabezado->RowCount(), 1);
    }
    // The deletion is stored by the posted save, so the database can be checked only once the
    // queue has run.
    run_until_idle();
    take_message_boxes();
    EXPECT_EQ(documentos(c.documento), c.elimina ? 0 : 1) << c.documento;
    std::string enlace = "(null)";
    auto otra = db_->connect();
    otra->execute("SELECT idf_documento_anulacion FROM documentos_contables WHERE id_documento_contable = 'DOC-R'", {},
                  [&](SqlRow row) {
                    if (!row[0].is_null()) enlace = row[0].as_string();
                    return false;
                  });
    EXPECT_EQ(enlace, c.enlace_de_r ? c.enlace_de_r : "(null)") << c.documento;
    TearDown();
  }
}

// With no header row the request still empties the three lists, then ends with no question, no
// host call and no save.
TEST_F(EncabezadoTest, WithoutADocumentOnlyTheListsAreEmptied) {
  w_documentos_contables& w = abrir("");
  ASSERT_EQ(w.idw_encabezado->RowCount(), 0);
  w.idw_detalle->InsertRow(0);
  w.idw_cxx_1->InsertRow(0);
  w.idw_cxx_2->InsertRow(0);
  clear_event_log();
  w.ue_eliminar();
  EXPECT_EQ(w.idw_detalle->RowCount() + w.idw_cxx_1->RowCount() + w.idw_cxx_2->RowCount(), 0);
  EXPECT_TRUE(message_boxes().empty());
  EXPECT_TRUE(host_calls().empty());
  EXPECT_EQ(queued_events(), 0u);
}

// A header row whose key is null stops the deletion before any question. The origin must still
// return to "M", or the next request would be taken for one that came with "T".
TEST_F(EncabezadoTest, HeaderWithoutKeyEndsSilentlyAsWindowRequest) {
  w_documentos_contables& w = abrir("DOC-A");
  w.idw_encabezado->SetItem(1, "id_documento_contable", Value::null(ValueType::String));
  w.is_operacion = "T";
  w.idw_encabezado->TriggerEvent("ue_eliminar");
  EXPECT_TRUE(message_boxes().empty());
  EXPECT_EQ(w.is_operacion, "M");
  EXPECT_EQ(w.idw_encabezado->RowCount(), 1);
}

// --- voiding ----------------------------------------------------------------------------

TEST_F(EncabezadoTest, VoidZeroesTheAmountsAndEmptiesTheListsUntilTheSave) {
  // DOC-A has two journal lines and one row in each application list, which gives the buffer
  // counts expected below.
  w_documentos_contables& w = abrir("DOC-A");
  DataWindow& e = *w.idw_encabezado;
  w.idw_encabezado->TriggerEvent("ue_anular");
  EXPECT_EQ(e.GetItemString(1, "estado_del_documento"), Value("2"));
  for (const char* columna : {"bienes", "retencion_isr", "servicios", "otros_impuestos", "combustibles",
                              "importaciones", "exportaciones", "valor"}) {
    const Value v = e.GetItemDecimal(1, columna);
    // DOC-A is stored without values for columns such as otros_impuestos, so the void has to write
    // a real zero there and not leave the null.
    ASSERT_FALSE(v.is_null()) << columna;
    EXPECT_EQ(compare(v, dec("0")), 0) << columna;
  }
  EXPECT_EQ(e.GetItemString(1, "descripcion"), Value("Pago"));
  EXPECT_EQ(w.idw_detalle->RowCount() + w.idw_cxx_1->RowCount() + w.idw_cxx_2->RowCount(), 0);
  // Unlike a deletion, a void moves the rows to the delete buffers. The header stays, so the save
  // has to remove these lines one by one: two journal lines and one application in each list.
  EXPECT_EQ(w.idw_detalle->DeletedCount(), 2);
  EXPECT_EQ(w.idw_cxx_1->DeletedCount(), 1);
  EXPECT_EQ(w.idw_cxx_2->DeletedCount(), 1);
  EXPECT_TRUE(message_boxes().empty());
  EXPECT_EQ(queued_events(), 0u) << "the void saves nothing";
  // The separate connection still sees both lines, so until the save the void exists only in the
  // window.
  EXPECT_EQ(contar("SELECT COUNT(*) FROM detalles_de_diario WHERE idf_documento_contable = ?", {Value("DOC-A")}), 2);

  w.ue_salvar();
  take_message_boxes();
  EXPECT_EQ(contar("SELECT COUNT(*) FROM documentos_contables WHERE id_documento_contable = 'DOC-A' AND "
                   "estado_del_documento = '2' AND valor = 0 AND bienes = 0 AND servicios = 0 AND retencion_isr = 0",
                   {}),
            1);
  EXPECT_EQ(contar("SELECT COUNT(*) FROM detalles_de_diario WHERE idf_documento_contable = ?", {Value("DOC-A")}), 0);
  EXPECT_EQ(contar("SELECT COUNT(*) FROM aplicaciones WHERE idf_documento_aplicacion = ?", {Value("DOC-A")}), 0);

  // The stored document's fields can no longer be edited.
  for (const char* columna : {"nit", "tasa_de_cambio", "valor", "serie", "librado", "referencia", "descripcion",
                              "comentario", "retencion_isr", "numero"}) {
    // The protection is evaluated for row 1 because it depends on the document. The column can
    // still be entered, but typing in it is rejected with -1.
    EXPECT_EQ(e.EvaluateProperty(1, std::string(columna) + ".protect"), "1") << columna;
    ASSERT_EQ(e.SetColumn(columna), 1) << columna;
    EXPECT_EQ(user::type_in_cell(e, "1"), -1) << columna;
  }

  // Without a document the void does nothing.
  w_documentos_contables& vacia = abrir("");
  vacia.idw_detalle->InsertRow(0);
  vacia.idw_encabezado->TriggerEvent("ue_anular");
  // The inserted line stays, whereas a deletion without a document would have emptied the list.
  EXPECT_EQ(vacia.idw_detalle->RowCount(), 1);
}

// --- keys -------------------------------------------------------------------------------

TEST_F(EncabezadoTest, HeaderKeysReachTheirEvents) {
  using K = EventRecord::Kind;
  // A key with its flags (0 for none, 2 for Ctrl) and the event it must reach, including whether
  // that event is posted or triggered and on which target.
  struct Caso {
    int key;
    int flags;
    K kind;
    const char* evento;
    const char* destino;
  };
  for (const Caso& c : {Caso{vk::F11, 0, K::Posted, "ue_Salvar", kVentana},
                        Caso{vk::S, 2, K::Posted, "ue_Salvar", kVentana},
                        Caso{vk::F12, 0, K::Posted, "ue_imprimir", kVentana},
                        Caso{vk::PageUp, 0, K::Triggered, "ue_documento_anterior", kVentana},
                        Caso{vk::PageDown, 0, K::Triggered, "ue_documento_proximo", kVentana},
                        Caso{vk::F9, 0, K::Triggered, "ue_seleccionar_documento", kVentana},
                        Caso{vk::F, 2, K::Triggered, "ue_fel", kVentana},
                        Caso{vk::Subtract, 2, K::Triggered, "ue_eliminar", kEncabezado}}) {
    w_documentos_contables& w = abrir("DOC-A");
    // Starts from "M" so that the change to "T" made by Ctrl and the minus key can be seen.
    w.is_operacion = "M";
    // The selection windows that keys in this table can open are answered with a cancel, so no
    // case waits for a user.
    user::stub_open("ws_documentos_periodo", user::Result::cancel());
    user::stub_open("ws_documentos_fel", user::Result::cancel());
    user::press_key(*w.idw_encabezado, c.key, c.flags);
    EXPECT_EQ(eventos(c.kind, c.evento, c.destino), 1) << c.evento;
    if (c.key == vk::Subtract) {
      EXPECT_EQ(w.is_operacion, "T");
      EXPECT_EQ(host_questions().size(), 1u) << "asked through the host's question";
    }
    // Shift or Shift+Ctrl with the same key reaches nothing of the header's.
    clear_event_log();
    // Adding 1 adds Shift: flags 0 become 1, Shift alone, and 2 become 3, Shift with Ctrl.
    user::press_key(*w.idw_encabezado, c.key, c.flags + 1);
    EXPECT_EQ(eventos(c.kind, c.evento, c.destino), 0) << c.evento;
  }

  // F6 voids through the window's function, with the host's question window.
  w_documentos_contables& w = abrir("DOC-A");
  bool preguntado = false;
  // Clicks the first button, the yes, when the host's question window opens. The flag proves that
  // it did open, since the void would otherwise pass without having been confirmed.
  user::when_opens(std::string(kVentanaPregunta), {[&](Window& v) {
                     preguntado = true;
                     user::click(*v.control("cb_1"));
                   }});
  user::press_key(*w.idw_encabezado, vk::F6);
  EXPECT_TRUE(preguntado);
  EXPECT_EQ(eventos(K::Triggered, "ue_anular", kEncabezado), 1);
  EXPECT_EQ(w.idw_encabezado->GetItemString(1, "estado_del_documento"), Value("2"));
}

TEST_F(EncabezadoTest, PendingInvoiceAmountGoesIntoValor) {
  struct Caso {
    int key;
    const char* columna;
    const char* pendiente;
    const char* texto;     // the edit text afterwards; nullptr: unchanged
    const char* queda;     // is_valor_civa afterwards
    long resultado;
  };
  // Both keys put the pending amount in the edit text and clear it, but only in the column valor;
  // in descripcion the text and the amount stay. They differ when nothing is pending: Multiply
  // leaves the text alone, while F5 empties it. F5 returns 1 in all its cases and Multiply 0.
  for (const Caso& c : {Caso{vk::Multiply, "valor", "125.50", "125.50", "", 0},
                        Caso{vk::Multiply, "valor", "", nullptr, "", 0},
                        Caso{vk::Multiply, "descripcion", "125.50", nullptr, "125.50", 0},
                        Caso{vk::F5, "valor", "88.00", "88.00", "", 1},
                        Caso{vk::F5, "valor", "", "", "", 1},
                        Caso{vk::F5, "descripcion", "88.00", nullptr, "88.00", 1}}) {
    w_documentos_contables& w = abrir("DOC-A");
    DataWindow& e = *w.idw_encabezado;
    user::focus_cell(e, 1, c.columna);
    ASSERT_EQ(e.GetColumnName(), c.columna);
    // Read after the cell has the focus, since the edit text belongs to the current column; it is
    // what the unchanged cases are compared with.
    const std::string antes = e.GetText();
    w.is_valor_civa = c.pendiente;
    EXPECT_EQ(user::press_key(e, c.key), c.resultado) << c.key << c.columna << c.pendiente;
    EXPECT_EQ(e.GetText(), c.texto ? std::string(c.texto) : antes) << c.key << c.columna << c.pendiente;
    EXPECT_EQ(w.is_valor_civa, c.queda) << c.key << c.columna << c.pendiente;
  }
}

}  // namespace
}  // namespace tq5
