// The header's check of typed values on a real database: the last values, the item
// error after a refusal, the series, branch, number and date rules and the NIT fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/builtins.h"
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

// The text of regla_serie's message as avisos() gives it: the box's title, a colon and a blank,
// then the message. Tests compare it whole, so a change of wording in the rule must be made here
// too.
const char* const kBlancos =
    "Error: No está permitido usar series que tienen espacios en blanco al principio o al final";

// Helpers that read what a typed value left behind: the header row, the last-values store and the
// questions asked. The two value readers look at row 1, the row the tests type in.
class ValidacionTest : public encabezado_test::EncabezadoTestBase {
 protected:
  // Reads text columns; the tests use GetItemDate for fecha and GetItemDecimal for valor. A null
  // stays distinct from an empty text, and tests rely on that: a refused serie leaves "", a
  // cancelled numero leaves null.
  static Value item(w_documentos_contables& w, const char* columna) {
    return w.idw_encabezado->GetItemString(1, columna);
  }
  // Picks the getter by the column's type in the store, because itemchanged saves a date, a text
  // or a decimal depending on the column: fecha comes back as a date, tasa_de_cambio as a decimal,
  // librado as text.
  static Value ultimo(w_documentos_contables& w, const char* columna) {
    DataStore& u = *w.ids_ultimos_valores;
    const std::string tipo = u.Describe(std::string(columna) + ".coltype");
    if (tipo == "date") return u.GetItemDate(1, columna);
    // A prefix test, since a decimal type carries its number of places in brackets after the word.
    if (tipo.rfind("decimal", 0) == 0) return u.GetItemDecimal(1, columna);
    return u.GetItemString(1, columna);
  }
  static std::vector<std::string> preguntas() {
    std::vector<std::string> out;
    for (const QuestionRecord& q : host_questions()) out.push_back(q.text);
    return out;
  }
};

// --- frame and item error ------------------------------------------------------------------

TEST_F(ValidacionTest, EveryTypedValueOfTheThirteenColumnsIsKeptEvenWhenRefused) {
  w_documentos_contables& w = nuevo("TD-FV");
  // Button 2 is "No" for the date question below. The refused series needs no answer, as its rule
  // shows a message instead of asking.
  responder(2);
  // teclear gives -1 for a refused value and 1 for one taken. Trim turns " A1" into "A1", which
  // differs from the typed text, so the rule refuses; the store was written before that and keeps
  // the blank.
  EXPECT_EQ(teclear(w, "serie", " A1"), -1);
  EXPECT_EQ(ultimo(w, "serie"), Value(" A1"));
  // An empty series passes the rule and replaces the refused text before another column is typed.
  // It is also saved as the last value, so " A1" has to be checked before this step.
  EXPECT_EQ(teclear(w, "serie", ""), 1);
  EXPECT_EQ(teclear(w, "fecha", "15/01/2024"), -1);
  EXPECT_EQ(ultimo(w, "fecha"), Date(Value("15/01/2024")));
  // The first of this date's month equals the period's date, so it is taken with no question and
  // clears the refusal of January.
  EXPECT_EQ(teclear(w, "fecha", "01/03/2024"), 1);
  EXPECT_EQ(teclear(w, "librado", "Juan"), 1);
  EXPECT_EQ(teclear(w, "descripcion", "Venta"), 1);
  EXPECT_EQ(teclear(w, "tasa_de_cambio", "7.5"), 1);
  EXPECT_EQ(teclear(w, "comentario", "no se guarda"), 1);
  EXPECT_EQ(ultimo(w, "librado"), Value("Juan"));
  EXPECT_EQ(ultimo(w, "descripcion"), Value("Venta"));
  EXPECT_EQ(ultimo(w, "tasa_de_cambio"), Value(dec("7.5")));
  // The column is typed and taken like the others but is not marked as kept, so its place in the
  // store stays null.
  EXPECT_TRUE(ultimo(w, "comentario").is_null());
  // Columns outside the rules take the text.
  EXPECT_EQ(item(w, "librado"), Value("Juan"));
  // Values are written over row 1 of the store; typing more of them adds no rows.
  EXPECT_EQ(w.ids_ultimos_valores->RowCount(), 1);
}

TEST_F(ValidacionTest, ARefusalReportedByTheCheckShowsNoSecondMessageButATypeErrorShowsTheRuntimes) {
  w_documentos_contables& w = nuevo("TD-FV");
  // The first type error of a fresh window gets the runtime's message.
  EXPECT_EQ(teclear(w, "valor", "abc"), -1);
  // Each read of avisos() in this test expects just the messages since the previous read, so
  // dropping one of these checks would upset the next.
  EXPECT_EQ(avisos(), std::vector<std::string>{"Error: El valor \"abc\" no es válido para la columna valor."});
  EXPECT_EQ(teclear(w, "valor", ""), 1);

  // The trailing blank is refused by regla_serie, which shows its own message and then calls
  // rechazar(). The single entry expected below proves that the runtime adds nothing after it.
  EXPECT_EQ(teclear(w, "serie", "A123 "), -1);
  EXPECT_EQ(avisos(), std::vector<std::string>{kBlancos});
  // The default message is held back for one item error and then allowed again. If the flag stayed
  // false, the type error at the end of this test would go unreported.
  EXPECT_TRUE(w.ib_mensaje_por_defecto);
  EXPECT_EQ(item(w, "serie"), Value(""));
  EXPECT_EQ(teclear(w, "serie", ""), 1);

  // The next type error is the runtime's again.
  EXPECT_EQ(teclear(w, "valor", "1.2.3"), -1);
  EXPECT_EQ(avisos(), std::vector<std::string>{"Error: El valor \"1.2.3\" no es válido para la columna valor."});
}

// --- series, branch, number ----------------------------------------------------------------

TEST_F(ValidacionTest, SeriesWithBlanksIsRefusedAndALongPurchaseSeriesSetsTheFiscalType) {
  struct Caso {
    const char* nombre;
    const char* tipo;
    const char* tipo_fiscal;  // nullptr: null
    const char* nit;
    const char* serie;
    // Queued in each case, even where no question is expected: a question asked by mistake is then
    // answered and shows up in the count below.
    int respuesta;
    int resultado;
    const char* despues;  // tipo_fiscal afterwards, nullptr: null
    bool pregunta;
  };
  // The rule needs four things at once: 8 characters or more, a purchase invoice, a fiscal type
  // that is not null, and one that is not already an invoice's. "ABCD1234" has 8 and passes,
  // "ABCD123" has 7 and does not; the later rows each fail one of the other conditions. The small
  // taxpayer's row queues answer 2, which would give DTE:FCAM, so DTE:FPEQ can come only from the
  // supplier.
  const Caso casos[] = {
      {"leading blank", "TD-FC", "DTE:FAPE", "12345679", " A123", 1, -1, "DTE:FAPE", false},
      {"the same without the blank", "TD-FC", "DTE:FACT", "12345679", "A123", 1, 1, "DTE:FACT", false},
      {"8 characters, answer 1", "TD-FC", "DTE:FAPE", "12345679", "ABCD1234", 1, 1, "DTE:FACT", true},
      {"8 characters, answer 2", "TD-FC", "DTE:FAPE", "12345679", "ABCD1234", 2, 1, "DTE:FCAM", true},
      {"small taxpayer: no question", "TD-FC", "DTE:FAPE", "24681350", "ABCD1234", 2, 1, "DTE:FPEQ", false},
      {"7 characters", "TD-FC", "DTE:FAPE", "12345679", "ABCD123", 1, 1, "DTE:FAPE", false},
      {"already an invoice type", "TD-FC", "DTE:FESP", "12345679", "ABCD1234", 1, 1, "DTE:FESP", false},
      {"null fiscal type", "TD-FC", nullptr, "12345679", "ABCD1234", 1, 1, nullptr, false},
      {"purchase credit note", "TD-NCC", "DTE:FAPE", "12345679", "ABCD1234", 1, 1, "DTE:FAPE", false},
      {"sale invoice", "TD-FV", "DTE:FAPE", "12345679", "ABCD1234", 1, 1, "DTE:FAPE", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    w_documentos_contables& w = nuevo(c.tipo);
    DataWindow& h = *w.idw_encabezado;
    // Written straight into the row, ahead of the typing, so the rules of the NIT field do not
    // change the fiscal type under test.
    h.SetItem(1, "tipo_fiscal", c.tipo_fiscal ? Value(c.tipo_fiscal) : Value::null(ValueType::String));
    h.SetItem(1, "nit", c.nit);
    responder(c.respuesta);
    EXPECT_EQ(teclear(w, "serie", c.serie), c.resultado);
    EXPECT_EQ(item(w, "tipo_fiscal"), c.despues ? Value(c.despues) : Value::null(ValueType::String));
    // Holds for the refused series as well, since the store is written before the rule runs.
    EXPECT_EQ(ultimo(w, "serie"), Value(c.serie));
    if (c.pregunta) {
      ASSERT_EQ(host_questions().size(), 1u);
      EXPECT_EQ(host_questions()[0].text, "Tipo de factura normal o cambiaria");
      EXPECT_EQ(host_questions()[0].captions, (std::vector<std::string>{"DTE:FACT", "DTE:FCAM"}));
      EXPECT_EQ(host_questions()[0].default_button, 1);
    } else {
      EXPECT_TRUE(host_questions().empty());
    }
    const std::vector<std::string> esperados =
        c.resultado == -1 ? std::vector<std::string>{kBlancos} : std::vector<std::string>{};
    if (c.resultado == -1) {
      // The refused text does not reach the row, which keeps the empty series of a new document.
      EXPECT_EQ(item(w, "serie"), Value(""));
      EXPECT_EQ(avisos(), esperados);
    } else {
      EXPECT_EQ(item(w, "serie"), Value(c.serie));
    }
  }
}

TEST_F(ValidacionTest, BranchTextIsLookedUpUnlessEmpty) {
  w_documentos_contables& w = nuevo("TD-FV");
  DataWindow& h = *w.idw_encabezado;
  // An id from before, to show which paths leave it alone: the empty text returns before the
  // lookup, and an unknown branch is refused before SetItem.
  h.SetItem(1, "idf_sucursal", "SUC-ANTES");
  h.SetItem(1, "sucursal", "X");
  EXPECT_EQ(teclear(w, "sucursal", ""), 1);
  EXPECT_EQ(llamadas("gf_id_de_sucursal"), 0);
  EXPECT_EQ(item(w, "idf_sucursal"), Value("SUC-ANTES"));

  EXPECT_EQ(teclear(w, "sucursal", "99"), -1);
  EXPECT_EQ(avisos(), std::vector<std::string>{"Error: No encuentro la sucursal '99'"});
  EXPECT_EQ(item(w, "idf_sucursal"), Value("SUC-ANTES"));

  EXPECT_EQ(teclear(w, "sucursal", "1"), 1);
  // The typed text stays in sucursal while the id found for it goes to idf_sucursal.
  EXPECT_EQ(item(w, "idf_sucursal"), Value("SUC-E-1"));
  EXPECT_EQ(item(w, "sucursal"), Value("1"));
  EXPECT_TRUE(avisos().empty());
}

TEST_F(ValidacionTest, ARecordedNumberIsAskedAboutAndCancelEmptiesTheField) {
  w_documentos_contables& w = nuevo("TD-FV");
  DataWindow& h = *w.idw_encabezado;
  // The number is looked up together with the header's series; the recorded document is A-41, so
  // without this 41 would not be found.
  h.SetItem(1, "serie", "A");

  // One answer, button 2 ("Cancelar"), which is also the question's default.
  responder(2, 1);
  EXPECT_EQ(teclear(w, "numero", "41"), -1);
  ASSERT_EQ(host_questions().size(), 1u);
  EXPECT_EQ(host_questions()[0].text, "El documento ya existe");
  EXPECT_EQ(host_questions()[0].captions, (std::vector<std::string>{"Ingresarlo", "Cancelar"}));
  EXPECT_EQ(host_questions()[0].default_button, 2);
  // Null and not an empty text: after rechazar() the rule clears the edit, writes a null into the
  // row and moves to fecha.
  EXPECT_TRUE(item(w, "numero").is_null());
  EXPECT_EQ(h.GetColumnName(), "fecha");
  EXPECT_TRUE(avisos().empty()) << "the refusal shows no runtime message";
  // The window's number is set only on the path that takes the value, so a cancelled one leaves it
  // as it was.
  EXPECT_TRUE(w.is_numero_documento.is_null());
  // Nothing of the refused number is left pending: the field shows empty.
  ASSERT_EQ(user::focus_cell(h, 1, "numero"), 1);
  EXPECT_EQ(h.GetText(), "");
  // The cancelled number can still be repeated from the store, although the field itself is empty.
  EXPECT_EQ(ultimo(w, "numero"), Value("41"));

  // Empties the record of questions, so the next count starts from zero.
  reset_host_windows();
  responder(1, 1);
  EXPECT_EQ(teclear(w, "numero", "41"), 1);
  EXPECT_EQ(item(w, "numero"), Value("41"));
  EXPECT_EQ(w.is_numero_documento, Value("41"));

  reset_host_windows();
  // A-42 is not recorded, so the first half of the rule's condition is false and the question is
  // not reached.
  EXPECT_EQ(teclear(w, "numero", "42"), 1);
  EXPECT_TRUE(host_questions().empty());
  EXPECT_EQ(w.is_numero_documento, Value("42"));
}

TEST_F(ValidacionTest, TextsWithSqlInThemAreOnlyData) {
  const std::string inyectado = "' OR '1'='1";
  w_documentos_contables& w = nuevo("TD-FV");
  w.idw_encabezado->SetItem(1, "serie", "A");
  // Joined into a query's text, this would make the condition true and find a document. No
  // question means that the whole text was compared as one value.
  EXPECT_EQ(teclear(w, "numero", "41" + inyectado), 1);
  EXPECT_TRUE(host_questions().empty()) << "A-41 is not matched";
  EXPECT_EQ(item(w, "numero"), Value("41" + inyectado));

  EXPECT_EQ(teclear(w, "sucursal", "1" + inyectado), -1);
  EXPECT_EQ(avisos(), std::vector<std::string>{"Error: No encuentro la sucursal '1" + inyectado + "'"});
  // Branch 1 exists, so this replaces the refused text before the NIT is typed; it also shows that
  // the refusal above came from the added text.
  EXPECT_EQ(teclear(w, "sucursal", "1"), 1);

  responder(2, 1);
  EXPECT_EQ(teclear(w, "nit", "12345679" + inyectado), -1);
  EXPECT_EQ(preguntas(), std::vector<std::string>{"NIT '12345679" + inyectado + "' no encontrado. ¿Desea agregarlo?"});
}

// --- date --------------------------------------------------------------------------------

TEST_F(ValidacionTest, ADateOutsideThePeriodIsAskedAboutAndAlertsFromThreeMonthsInGuatemala) {
  struct Caso {
    const char* empresa;
    const char* fecha;
    int respuesta;
    int resultado;
    bool pregunta;
    bool alerta;
  };
  // The period is March 2024, and months are counted without the day. December 2023 is 2023*12+12
  // = 24288 against 2024*12+3 = 24291: 3 months, above 2, so it alerts. January gives 2 and does
  // not; June gives 3 and does. The same December date stays silent for EMP-SV, whose country is
  // not GT. Answer 2 refuses before the months are counted.
  const Caso casos[] = {
      {"EMP-E", "31/03/2024", 1, 1, false, false},  {"EMP-E", "01/04/2024", 1, 1, true, false},
      {"EMP-E", "15/12/2023", 1, 1, true, true},    {"EMP-SV", "15/12/2023", 1, 1, true, false},
      {"EMP-E", "15/01/2024", 1, 1, true, false},   {"EMP-E", "15/06/2024", 1, 1, true, true},
      {"EMP-E", "01/04/2024", 2, -1, true, false},
  };
  const std::string alerta =
      "Alerta: La fecha no pertenece al periodo contable. Considere que el crédito fiscal por IVA podría no ser "
      "aplicable";
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.empresa) + " " + c.fecha + " " + std::to_string(c.respuesta));
    w_documentos_contables& w = nuevo("TD-FV");
    // Set after the window is made, because regla_fecha reads the global when the date is checked.
    // Each case sets it again, so EMP-SV does not carry over.
    gs_empresa = c.empresa;  // the company's country
    responder(c.respuesta);
    EXPECT_EQ(teclear(w, "fecha", c.fecha), c.resultado);
    EXPECT_EQ(preguntas().size(), c.pregunta ? 1u : 0u);
    if (c.pregunta) {
      EXPECT_EQ(preguntas()[0], "La fecha no pertenece al periodo contable. ¿Desea continuar?");
      EXPECT_EQ(host_questions()[0].default_button, 2);
    }
    EXPECT_EQ(avisos(), c.alerta ? std::vector<std::string>{alerta} : std::vector<std::string>{});
    // A refused date leaves the one the new document started with.
    const Value esperada = c.resultado == 1 ? Date(Value(c.fecha)) : Date(Value("01/03/2024"));
    EXPECT_EQ(w.idw_encabezado->GetItemDate(1, "fecha"), esperada);
  }
}

TEST_F(ValidacionTest, OnlyADateInsideThePeriodBecomesTheStartOfLaterNewDocuments) {
  w_documentos_contables& w = nuevo("TD-FV");
  // Inside the period, so the rule also makes it the column's initial value. The April date below
  // is taken after a "Si" but leaves that initial value alone.
  EXPECT_EQ(teclear(w, "fecha", "20/03/2024"), 1);
  responder(1);
  EXPECT_EQ(teclear(w, "fecha", "02/04/2024"), 1);
  w.is_operacion = "M";
  answer_message_box_when_title("Confirmación", 1);
  w.idw_encabezado->TriggerEvent("ue_agregar_fila");
  // The new row starts from the column's initial value: 20/03, not the later 02/04.
  EXPECT_EQ(w.idw_encabezado->GetItemDate(1, "fecha"), Date(Value("20/03/2024")));
}

// --- NIT ---------------------------------------------------------------------------------

TEST_F(ValidacionTest, StarAndSlashBecomeCfAndVariosInTheFieldAndBothNits) {
  struct Caso {
    const char* tipo;
    const char* tecleado;
    const char* nit;
    const char* nombre;  // nullptr: not written
  };
  // Blanks around the star are dropped before it is recognised. On a sale CF empties the name,
  // while on a purchase the name is not written and stays null.
  const Caso casos[] = {
      {"TD-FV", "*", "CF", ""},
      {"TD-FV", "  *  ", "CF", ""},
      {"TD-FV", "/", "VARIOS", "Clientes varios"},
      {"TD-FC", "*", "CF", nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.tipo) + " '" + c.tecleado + "'");
    w_documentos_contables& w = nuevo(c.tipo);
    DataWindow& h = *w.idw_encabezado;
    // A different value beforehand, so the check shows that the second NIT is overwritten and not
    // just filled when empty.
    h.SetItem(1, "nit_cxx", "OTRO");
    EXPECT_EQ(teclear(w, "nit", c.tecleado), 1);
    EXPECT_EQ(item(w, "nit"), Value(c.nit));
    EXPECT_EQ(item(w, "nit_cxx"), Value(c.nit));
    EXPECT_EQ(h.GetText(), c.nit);
    EXPECT_EQ(item(w, "nombre"), c.nombre ? Value(c.nombre) : Value::null(ValueType::String));
    // One side is a std::string, so this compares the characters and not two pointers. The name is
    // looked up for VARIOS; CF needs no lookup.
    EXPECT_EQ(llamadas("gf_nombre_de_nit"), c.nit == std::string("CF") ? 0 : 1);
    EXPECT_TRUE(avisos().empty());
  }
}

TEST_F(ValidacionTest, ARegisteredNitIsStoredUpperCaseWithItsNameOrPayee) {
  struct Caso {
    const char* tipo;
    const char* tecleado;
    const char* nombre;       // nullptr: null
    const char* tipo_fiscal;  // afterwards
    const char* librado;      // nullptr: null
  };
  const Caso casos[] = {
      // A sale: the name; the payee is not touched.
      {"TD-FV", "3141592k", "Ferretería El Progreso, S.A.", "DTE:FACT", nullptr},
      // A purchase from a small taxpayer: its fiscal type and (bank account type, "2")
      // the payee.
      {"TD-FC", "24681350", nullptr, "DTE:FAPE", "Rosa Elvira Tzul Chávez"},
      {"TD-FC", "12345679", nullptr, "DTE:FACT", "Comercial La Ceiba, S.A."},
      // A journal document: neither the fiscal type nor the name, the payee event still.
      {"TD-PD", "24681350", nullptr, "", "Rosa Elvira Tzul Chávez"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.tipo) + " " + c.tecleado);
    w_documentos_contables& w = nuevo(c.tipo);
    // The NIT is stored in upper case: "3141592k" is expected as "3141592K" in both fields.
    const std::string nit = Upper(Value(c.tecleado)).as_string();
    EXPECT_EQ(teclear(w, "nit", c.tecleado), 1);
    EXPECT_EQ(item(w, "nit"), Value(nit));
    EXPECT_EQ(item(w, "nit_cxx"), Value(nit));
    EXPECT_EQ(item(w, "nombre"), c.nombre ? Value(c.nombre) : Value::null(ValueType::String));
    EXPECT_EQ(item(w, "tipo_fiscal"), c.tipo_fiscal ? Value(c.tipo_fiscal) : Value::null(ValueType::String));
    EXPECT_EQ(item(w, "librado"), c.librado ? Value(c.librado) : Value::null(ValueType::String));
    EXPECT_TRUE(item(w, "nit2_cxx").is_null());
    EXPECT_TRUE(avisos().empty());
  }
}

TEST_F(ValidacionTest, TheCompanysOwnNitAndAMissingRequiredNitAreRefused) {
  w_documentos_contables& w = nuevo("TD-FV");
  responder(2);
  // The blanks are removed before the comparison with the company's NIT, which is why the question
  // quotes '1234567' without them.
  EXPECT_EQ(teclear(w, "nit", " 1234567 "), -1);
  ASSERT_EQ(host_questions().size(), 1u);
  EXPECT_EQ(host_questions()[0].text,
            "Ha ingresado el NIT '1234567' que es igual al de la empresa que está operando. ¿Desea continuar?");
  EXPECT_TRUE(avisos().empty());

  EXPECT_EQ(teclear(w, "nit", ""), -1);
  EXPECT_EQ(avisos(), std::vector<std::string>{"Error: El campo NIT es obligatorio"});

  // A type that does not require one: the NIT becomes null and the focus moves on.
  w_documentos_contables& c = nuevo("TD-FC");
  c.idw_encabezado->SetItem(1, "nit", "12345679");
  ASSERT_EQ(user::focus_cell(*c.idw_encabezado, 1, "nit"), 1);
  // Done with keys so that the user's own Tab is part of the test; run_until_idle then lets the
  // queued events finish before the focus is checked.
  user::clear(*c.idw_encabezado);
  user::press_key(*c.idw_encabezado, vk::Tab);
  run_until_idle();
  EXPECT_TRUE(item(c, "nit").is_null());
  EXPECT_NE(c.idw_encabezado->GetColumnName(), "nit");
  EXPECT_TRUE(avisos().empty());
}

TEST_F(ValidacionTest, AnUnregisteredNitIsOfferedForRegistrationUntilRegisteredOrDeclined) {
  // The user registers nothing: asked again after the window, then declines.
  w_documentos_contables& w = nuevo("TD-FV");
  // Answers are used in order, one time each: "Si" opens the registration window, then "No" ends
  // the repeated question.
  responder(1, 1);
  responder(2, 1);
  user::stub_open(std::string(kVentanaRegistroNit), user::Result::cancel());
  EXPECT_EQ(teclear(w, "nit", "99999"), -1);
  EXPECT_EQ(preguntas(), (std::vector<std::string>{"NIT '99999' no encontrado. ¿Desea agregarlo?",
                                                   "NIT '99999' no encontrado. ¿Desea agregarlo?"}));
  ASSERT_EQ(aperturas(kVentanaRegistroNit), 1);
  EXPECT_EQ(opened_windows().back().string_parm, Value("99999"));
  EXPECT_TRUE(avisos().empty());

  // Registered in the window: the registered NIT's steps follow.
  w_documentos_contables& r = nuevo("TD-FV");
  responder(1);
  // The window registers the NIT it was given but returns a cancel. The value is still taken, so
  // what counts is a new look at the register and not the window's result.
  user::stub_open(std::string(kVentanaRegistroNit), [](const OpenRecord& o) {
    gf_registrar_nit(gs_empresa, o.string_parm, Value("Cliente nuevo"));
    return user::Result::cancel();
  });
  EXPECT_EQ(teclear(r, "nit", "55555a"), 1);
  EXPECT_EQ(item(r, "nit"), Value("55555A"));
  EXPECT_EQ(item(r, "nombre"), Value("Cliente nuevo"));
  EXPECT_EQ(host_questions().size(), 1u);
}

TEST_F(ValidacionTest, NitsWithLineBreaksAreRefusedInAllThreeFields) {
  for (const char* columna : {"nit", "nit_cxx", "nit2_cxx"}) {
    SCOPED_TRACE(columna);
    w_documentos_contables& w = nuevo("TD-FV");
    EXPECT_EQ(teclear(w, columna, "1234\r\n5679"), -1);
    const std::vector<std::string> vistos = avisos();
    // Stops here if the count is wrong, because the checks below index the first message.
    ASSERT_EQ(vistos.size(), 1u);
    const std::string fijo =
        "Error: El NIT contiene caracteres 'raros' que posiblemente no son visibles. Si usó COPIAR/PEGAR asegúrese "
        "de no incluir cambios de línea char(0013) ó char(0010)\r\n";
    EXPECT_EQ(vistos[0].substr(0, fijo.size()), fijo);
    // After the fixed text comes a part that depends on what was typed, so it is computed from the
    // same input.
    EXPECT_EQ(vistos[0].substr(fijo.size()), gf_caracteres_raros(Value("1234\r\n5679")).as_string());
    EXPECT_TRUE(item(w, columna).is_null());
    EXPECT_TRUE(w.ib_mensaje_por_defecto);
  }
}

TEST_F(ValidacionTest, CounterpartNitsAreTakenAsTypedAfterOneOfferToRegister) {
  w_documentos_contables& w = nuevo("TD-FV");
  // Registered (upper-cased only for the test): taken as typed, nothing asked.
  EXPECT_EQ(teclear(w, "nit_cxx", "3141592k"), 1);
  EXPECT_EQ(item(w, "nit_cxx"), Value("3141592k"));
  EXPECT_TRUE(host_questions().empty());
  // Unregistered, "Si": the window once, then taken even though still unregistered.
  responder(1, 1);
  user::stub_open(std::string(kVentanaRegistroNit), user::Result::cancel());
  // The window registers nothing, yet there is no second question: these fields offer registration
  // once, where the document's NIT asks again until it is registered or declined.
  EXPECT_EQ(teclear(w, "nit2_cxx", "abc"), 1);
  EXPECT_EQ(item(w, "nit2_cxx"), Value("abc"));
  EXPECT_EQ(preguntas(), std::vector<std::string>{"NIT 'ABC' no encontrado. ¿Desea agregarlo?"});
  EXPECT_EQ(aperturas(kVentanaRegistroNit), 1);
  // "No": refused without a runtime message.
  reset_host_windows();
  responder(2, 1);
  EXPECT_EQ(teclear(w, "nit_cxx", "xyz"), -1);
  EXPECT_EQ(item(w, "nit_cxx"), Value("3141592k"));
  EXPECT_TRUE(avisos().empty());
  // Empty: taken with no test.
  clear_host_calls();
  // An empty text returns before the register is read; the calls were cleared just above, so the
  // count of 0 belongs to this step alone.
  EXPECT_EQ(teclear(w, "nit_cxx", ""), 1);
  EXPECT_EQ(llamadas("gf_existe_nit"), 0);
  // The document's NIT is not touched by these rules.
  EXPECT_TRUE(item(w, "nit").is_null());
}

// --- a read that fails ----------------------------------------------------------------

// Whether the NIT is registered, its owner a small taxpayer, or the period's VAT rate
// cannot be read: the database's text, once, and the value is refused. The row keeps
// what it held (nothing posted writes it later), no question is asked, no registration
// window opens and no line is written.
TEST_F(ValidacionTest, ANitOrSmallTaxpayerReadThatFailsRefusesTheValue) {
  struct Caso {
    // The name of the read that is made to fail.
    const char* falla;
    const char* tipo;
    const char* columna;
    const char* tecleado;
    // The rows that type 24681350 start from 12345679 instead, so the typed value differs from the
    // one held and a wrong write would show.
    const char* nit = "24681350";  // the header's NIT before: a small taxpayer's
  };
  const Caso casos[] = {
      {"conteo_de_nit", "TD-FV", "nit", "99999"},                 // would be offered for registration
      {"conteo_de_nit", "TD-FV", "nit", "*"},                     // would become CF
      {"conteo_de_nit", "TD-FC", "nit", "24681350", "12345679"},  // registered
      {"conteo_de_nit", "TD-FV", "nit_cxx", "abc"},
      {"conteo_de_nit", "TD-FV", "nit2_cxx", "3141592k"},
      {"nit_es_pequeno_contribuyente", "TD-FC", "nit", "24681350", "12345679"},
      {"nit_es_pequeno_contribuyente", "TD-FC", "serie", "ABCD1234"},
      {"nit_es_pequeno_contribuyente", "TD-FC", "valor", "560"},
      {"tasa_iva_del_periodo", "TD-FC", "valor", "560"},  // would book no VAT
  };
  const char* const columnas[] = {"nit", "nit_cxx", "nit2_cxx", "nombre", "librado", "tipo_fiscal", "serie"};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.falla) + " " + c.tipo + " " + c.columna + " '" + c.tecleado + "'");
    w_documentos_contables& w = nuevo(c.tipo);
    DataWindow& h = *w.idw_encabezado;
    // A fiscal type the long series would set.
    h.SetItem(1, "nit", c.nit);
    h.SetItem(1, "nit_cxx", c.nit);
    h.SetItem(1, "nit2_cxx", "OTRO");
    // Neither null nor one of the invoice types, so the long series "ABCD1234" gets as far as the
    // small-taxpayer read.
    h.SetItem(1, "tipo_fiscal", "DTE:NABN");
    std::vector<Value> antes;
    for (const char* columna : columnas) antes.push_back(item(w, columna));
    // A "Si" and a stubbed window stand ready although neither should be used: a rule that took
    // the failed read for "not registered" would go on and be caught by the counts below.
    responder(1, 1);
    user::stub_open(std::string(kVentanaRegistroNit), user::Result::cancel());
    // Set after the window is open and the row is filled, so the failure falls on the typed
    // value's check and not on the opening.
    tr_->fail_named(c.falla, 1, "falla inyectada");

    EXPECT_EQ(teclear(w, c.columna, c.tecleado), -1);
    EXPECT_EQ(avisos(), std::vector<std::string>{"Error: falla inyectada"});
    std::vector<Value> despues;
    for (const char* columna : columnas) despues.push_back(item(w, columna));
    // Compares the seven columns before and after as a whole, so a partial write, such as nit_cxx
    // without nit, fails too.
    EXPECT_EQ(despues, antes);
    EXPECT_TRUE(h.GetItemDecimal(1, "valor").is_null());
    EXPECT_TRUE(host_questions().empty());
    EXPECT_EQ(aperturas(kVentanaRegistroNit), 0);
    EXPECT_EQ(w.idw_detalle->RowCount(), 0);
    // Nothing may be left in the queue: an event posted before the failed read would change the
    // row after this check.
    EXPECT_EQ(queued_events(), 0u);
    EXPECT_TRUE(w.ib_mensaje_por_defecto);
    // Removes what is left of the fault, so it cannot reach the next case.
    tr_->clear_faults();
  }
}

TEST_F(ValidacionTest, TheCfOfAStarDoesNotLandInTheNextFieldWhenTheUserTabsOn) {
  w_documentos_contables& w = nuevo("TD-FV");
  DataWindow& h = *w.idw_encabezado;
  ASSERT_EQ(user::focus_cell(h, 1, "nit"), 1);
  // Typed without leaving the field, so the Tab both checks the star and moves the focus, as it
  // does for a user.
  ASSERT_EQ(user::type_in_cell(h, "*"), 1);
  user::press_key(h, vk::Tab);
  run_until_idle();
  ASSERT_EQ(h.GetColumnName(), "nombre");
  // SetText writes to whichever field has the focus. Run after the move to nombre, it would put
  // "CF" there.
  EXPECT_EQ(h.GetText(), "");
  EXPECT_EQ(item(w, "nit"), Value("CF"));
  // Leaving the field stores what its edit holds, so a stray "CF" would now reach the row as the
  // customer's name.
  user::press_key(h, vk::Tab);
  EXPECT_EQ(item(w, "nombre"), Value(""));
}

}  // namespace
}  // namespace tq5
