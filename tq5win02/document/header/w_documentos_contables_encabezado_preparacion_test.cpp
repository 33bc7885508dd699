// The header's set-up and small events, the automatic number and the default payee, on
// a real database.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/builtins.h"
#include "common/datawindow_control.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/host/windows.h"
#include "common/services.h"
#include "runtime/core/scripted_user.h"
#include "tq5win02/document/core/w_documentos_contables.h"
#include "tq5win02/document/header/encabezado_test_base.h"

namespace tq5 {
namespace {

using namespace script;
using documento_test::dec;

// Each test opens a real document window, drives its header through events or scripted input, and
// reads the result back from the row, the edit text and the window's members. The fixture sets the
// two colour globals before a window exists, because the header's constructor writes their values
// into its properties. Host functions answer from the stored documents unless a test overrides
// them, and recorded host calls show whether and how they were asked. Posted events take effect
// only once `run_until_idle` has drained the queue.
constexpr int64_t kColorCampo = 15790320;
// Differs from the field colour, so a check fails if the constructor gives the currency list the
// header's own background.
constexpr int64_t kColorEncabezado = 12632256;

class PreparacionTest : public encabezado_test::EncabezadoTestBase {
 protected:
  void SetUp() override {
    EncabezadoTestBase::SetUp();
    // Set after the base set-up and before `nuevo`: the constructor copies the numbers into its
    // expressions, so a later change of the global would not reach a window already open.
    gl_color_campo = Value(kColorCampo);
    gl_color_encabezado = Value(kColorEncabezado);
  }

  // The window on the stored invoice A-41.
  w_documentos_contables& guardado() {
    reset_all();
    contexto();
    return abrir_sin_registros("DOC-E-41");
  }
};

// --- set-up ------------------------------------------------------------------------------

TEST_F(PreparacionTest, ExportsAndOtherTaxesTurnYellowWhileNotZeroOnTheFieldColour) {
  // Both amounts carry an expression evaluated per row, so the colour follows the value without an
  // event. With 150 the condition `= 0` fails and `rgb(255,255,0)` gives 255 + 255 * 256 = 65535;
  // back at 0 it gives 15790320 again. The first check in the loop also needs the new row to start
  // at 0.
  w_documentos_contables& w = nuevo("TD-FV");
  DataWindow& h = *w.idw_encabezado;
  EXPECT_EQ(h.Describe("datawindow.color"), std::to_string(kColorCampo));
  DataWindowChild monedas;
  ASSERT_EQ(h.GetChild("idf_moneda", monedas), 1);
  EXPECT_EQ(monedas.Describe("datawindow.color"), std::to_string(kColorEncabezado));
  for (const char* columna : {"exportaciones", "otros_impuestos"}) {
    SCOPED_TRACE(columna);
    const std::string fondo = std::string(columna) + ".background.color";
    EXPECT_EQ(h.EvaluateProperty(1, fondo), std::to_string(kColorCampo));
    h.SetItem(1, columna, dec("150"));
    EXPECT_EQ(h.EvaluateProperty(1, fondo), "65535");
    h.SetItem(1, columna, dec("0"));
    EXPECT_EQ(h.EvaluateProperty(1, fondo), std::to_string(kColorCampo));
  }
  // The constructor gives its expression to two columns by name; another amount has no background
  // expression and answers "?" instead of a colour.
  EXPECT_EQ(h.EvaluateProperty(1, "importaciones.background.color"), "?");
}

TEST_F(PreparacionTest, TheLastValuesStoreHasOneRowThatOutlivesNewDocumentsAndGoesWithTheWindow) {
  w_documentos_contables& w = nuevo("TD-FV");
  // This reference is kept apart from the window's member so that the store can still be tested
  // once the window is closed.
  DataStoreRef ultimos = w.ids_ultimos_valores;
  ASSERT_TRUE(IsValid(ultimos));
  EXPECT_EQ(ultimos->DataObject(), w.idw_encabezado->DataObject());
  EXPECT_EQ(ultimos->RowCount(), 1);
  // The payee is typed, not written with `SetItem`, because it is the user's entry that has to
  // reach the store.
  ASSERT_EQ(teclear(w, "librado", "Juan"), 1);
  w.is_operacion = "M";
  answer_message_box_when_title("Confirmación", 1);
  // Adding a document empties the header's payee but must leave the store's row alone: that row is
  // where the previous document's values are repeated from.
  w.idw_encabezado->TriggerEvent("ue_agregar_fila");
  EXPECT_TRUE(w.idw_encabezado->GetItemString(1, "librado").is_null());
  EXPECT_EQ(ultimos->RowCount(), 1);
  EXPECT_EQ(ultimos->GetItemString(1, "librado"), Value("Juan"));

  Close(w);
  run_until_idle();
  // The header's destructor destroys the store. `w` must not be used after `Close`; only the
  // separate reference is.
  EXPECT_FALSE(IsValid(ultimos));
}

TEST_F(PreparacionTest, EachHeaderColumnInFocusShowsItsHelpKeyAndTheHeaderIsNotTheActiveList) {
  w_documentos_contables& w = nuevo("TD-FV");
  DataWindow& h = *w.idw_encabezado;
  // An arbitrary mark: it must still be 3 after three focus changes, which shows that the header
  // does not register itself as the active list.
  w.ii_dw_activo = 3;
  for (const char* columna : {"fecha", "valor", "nit"}) {
    ASSERT_EQ(user::focus_cell(h, 1, columna), 1);
    EXPECT_EQ(w.st_campo->Text(), std::string("docto.") + columna);
  }
  EXPECT_EQ(w.ii_dw_activo, 3);
  // Without a row the key stays.
  h.Reset();
  // Triggered by hand because an empty header has no cell to focus. `GetRow()` is 0, so the
  // handler returns before it touches `st_campo`.
  h.TriggerEvent("itemfocuschanged");
  EXPECT_EQ(w.st_campo->Text(), "docto.nit");
}

// --- automatic number ----------------------------------------------------------------------

TEST_F(PreparacionTest, TheNextNumberOfTheTypeAndSeriesGoesIntoTheRowAndTheField) {
  struct Caso {
    const char* nombre;
    const char* columna;
    const char* serie;
    Value respuesta;
    const char* numero;  // afterwards
    Value miembro;
    bool pregunta_al_host;
  };
  // The host's null is a Long while the member is expected as a String null: the event builds its
  // own typed null and does not pass the answer on.
  const Value nulo = Value::null(ValueType::Long);
  const Caso casos[] = {
      {"41 gives 42", "numero", "A", Value(int64_t{41}), "42", Value("42"), true},
      {"no last number: unchanged", "numero", "A", nulo, "7", Value::null(ValueType::String), true},
      {"an empty series is asked as null", "numero", "", Value(int64_t{9}), "10", Value("10"), true},
      {"another column: nothing", "fecha", "A", Value(int64_t{41}), "7", Value("antes"), false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    w_documentos_contables& w = nuevo("TD-FV");
    DataWindow& h = *w.idw_encabezado;
    h.SetItem(1, "serie", c.serie);
    h.SetItem(1, "numero", "7");
    // A mark that tells "not touched" from "set to null": on another column the event returns
    // before assigning the member, but a null answer does overwrite it.
    w.is_numero_documento = Value("antes");
    ASSERT_EQ(user::focus_cell(h, 1, c.columna), 1);
    // Read after the focus change, since that loads the edit text; it is the expected text where
    // nothing is proposed.
    const std::string texto = h.GetText();
    clear_host_calls();
    const Value respuesta = c.respuesta;
    override_host_function("gf_ultimo_numero", [respuesta](std::vector<Value>&) { return respuesta; });
    h.TriggerEvent("ue_autonumeracion");
    EXPECT_EQ(h.GetItemString(1, "numero"), Value(c.numero));
    // The edit text changes only if the host was asked and gave a number. With a null answer
    // `IsNumber` fails, so both row and text keep "7".
    EXPECT_EQ(h.GetText(), c.pregunta_al_host && !c.respuesta.is_null() ? std::string(c.numero) : texto);
    EXPECT_EQ(w.is_numero_documento, c.miembro);
    ASSERT_EQ(llamadas("gf_ultimo_numero"), c.pregunta_al_host ? 1 : 0);
    if (c.pregunta_al_host) {
      const HostCall& llamada = host_calls().back();
      EXPECT_EQ(llamada.args[0], Value("TD-FV"));
      // An empty series reaches the host as null, not as "": the answer 9 for that null series
      // then gives "10".
      EXPECT_EQ(llamada.args[1], *c.serie ? Value(c.serie) : Value::null(ValueType::String));
    }
    // Removed before the next case opens its window, so that no answer leaks from one case to
    // another.
    clear_host_overrides();
  }
}

// No override here: the stored invoice A-41 makes the host answer 41, and the event proposes 42.
// It writes the number to both the row and the edit text, so `AcceptText` finds no difference to
// validate.
TEST_F(PreparacionTest, TheHostsLastNumberComesFromTheStoredDocumentsAndIsNotCheckedAgain) {
  w_documentos_contables& w = nuevo("TD-FV");
  DataWindow& h = *w.idw_encabezado;
  h.SetItem(1, "serie", "A");
  ASSERT_EQ(user::focus_cell(h, 1, "numero"), 1);
  h.TriggerEvent("ue_autonumeracion");
  EXPECT_EQ(h.GetItemString(1, "numero"), Value("42"));
  // The text waiting in the field is the row's: leaving it asks nothing.
  EXPECT_EQ(h.AcceptText(), 1);
  EXPECT_TRUE(host_questions().empty());
}

// --- default payee -------------------------------------------------------------------------

TEST_F(PreparacionTest, AnEmptyPayeeTakesTheNameWhenTheTypeLetsTheUserEditItNow) {
  struct Caso {
    const char* nombre;
    bool guardado;
    const char* cuenta_bancaria;  // nullptr: null
    const char* usa_librado;      // nullptr: null
    const char* antes;            // nullptr: null
    const char* recibido;
    const char* despues;  // nullptr: null
  };
  const Caso casos[] = {
      {"never editable", false, "CB-E", "0", nullptr, "Juan", nullptr},
      {"new documents only, new", false, "CB-E", "1", nullptr, "Juan", "Juan"},
      {"new documents only, stored", true, "CB-E", "1", nullptr, "Juan", nullptr},
      {"always, stored", true, "CB-E", "2", nullptr, "Juan", "Juan"},
      {"always, payee already there (a blank)", false, "CB-E", "2", " ", "Juan", " "},
      {"always, an empty name (CF)", false, "CB-E", "2", nullptr, "", ""},
      {"unknown mode", false, "CB-E", nullptr, nullptr, "Juan", nullptr},
      {"a type without bank account", false, nullptr, "2", nullptr, "Juan", nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The row status decides mode "1": a new row accepts the default payee, a stored one does not.
    // Mode "2" ignores the status.
    w_documentos_contables& w = c.guardado ? guardado() : nuevo("TD-FV");
    DataWindow& h = *w.idw_encabezado;
    h.SetItem(1, "librado", c.antes ? Value(c.antes) : Value::null(ValueType::String));
    // `SetItem` has just marked the stored row as modified; this puts it back to unmodified. A new
    // row needs no such step, as New and NewModified both count as new.
    if (c.guardado) h.ResetUpdate();
    // The members are overwritten after the window is open, so the cases do not depend on how the
    // type TD-FV is configured.
    w.is_idf_cuentabancaria = c.cuenta_bancaria ? Value(c.cuenta_bancaria) : Value::null(ValueType::String);
    w.is_usa_librado = c.usa_librado ? Value(c.usa_librado) : Value::null(ValueType::String);
    // Posted, as the NIT rule does it, so the payee is written only when the queue runs.
    h.PostEvent("ue_librado_por_defecto", {Value(c.recibido)});
    run_until_idle();
    EXPECT_EQ(h.GetItemString(1, "librado"), c.despues ? Value(c.despues) : Value::null(ValueType::String));
  }
}

}  // namespace
}  // namespace tq5
