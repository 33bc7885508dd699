// The document's amount typed into the header, on a real database: the journal lines it
// writes for each kind of document, the goods/services/fuel question, the withholding
// field and what a save keeps of the unrounded amounts.
#include <gtest/gtest.h>

#include <functional>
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

// "code amount" of every journal line, the amount being the signed `cantidad`, and the
// side it is on ("D" debe, "H" haber).
std::vector<std::string> lineas(w_documentos_contables& w) {
  std::vector<std::string> out;
  DataWindow& d = *w.idw_detalle;
  // DataWindow rows count from 1, so the last row is RowCount itself.
  for (int64_t r = 1; r <= d.RowCount(); ++r) {
    const Value debe = d.GetItemDecimal(r, "debe");
    const Value haber = d.GetItemDecimal(r, "haber");
    // The side is whichever of the two columns is not null. "-" marks a line with neither and "DH"
    // one with both, so a half-written or doubled line stands out in a comparison.
    std::string lado = debe.is_null() ? (haber.is_null() ? "-" : "H") : (haber.is_null() ? "D" : "DH");
    out.push_back(d.GetItemString(r, "cuenta").to_display() + " " + d.GetItemDecimal(r, "cantidad").to_display() +
                  " " + lado);
  }
  return out;
}

// Tells null apart from an empty or zero value, because to_display alone would show a null as
// empty text.
std::string texto(const Value& v) { return v.is_null() ? "null" : v.to_display(); }

class MontosTest : public encabezado_test::EncabezadoTestBase {
 protected:
  // Another document window after the first has been abandoned: what is class-wide
  // stays.
  w_documentos_contables& otra_ventana(w_documentos_contables& anterior, const char* tipo) {
    // Prepared before Close, so that a confirmation raised by abandoning the unsaved document
    // finds its answer waiting.
    answer_message_box_when_title("Confirmación", 1, 1);
    Close(anterior);
    run_until_idle();
    // The period and type must likewise be ready before the window opens and asks for them.
    responder_periodo_y_tipo(tipo);
    w_documentos_contables* w = abrir_ventana("");
    EXPECT_NE(w, nullptr);
    w->ue_nuevo();
    run_until_idle();
    // Messages and questions left by the opening are dropped, so the test's counts start with its
    // own first amount.
    take_message_boxes();
    reset_host_windows();
    return *w;
  }

  static Value columna(w_documentos_contables& w, const char* c) { return w.idw_encabezado->GetItemDecimal(1, c); }
};

// 1000 / 1.12 and its VAT, as the window works them out.
const Value kBase = dec("900") / dec("1.12");
// Exports of 100 come off the total of 1000 before the split, which leaves 900: the base is
// 803.571428… and the VAT 96.428571…, both kept unrounded.
const Value kIva = kBase * (dec("12") / dec("100"));

TEST_F(MontosTest, EachKindOfDocumentGetsItsLinesFromTheAmount) {
  // One typed amount and what it must leave behind. `preparar` adjusts the header after the NIT is
  // set and before the amount is typed, since regla_valor reads those columns when the amount
  // arrives.
  struct Caso {
    const char* nombre;
    const char* tipo;
    const char* nit;
    std::function<void(DataWindow&)> preparar;
    const char* valor;
    std::vector<std::string> lineas;
    const char* retencion;  // retencion_isr afterwards; nullptr: null (not written)
    bool pregunta;
    bool foco_en_lineas;
  };
  auto nada = [](DataWindow&) {};
  // With VAT at 12, 1120 splits into base 1000 and VAT 120; a sale carries both as negatives.
  // Other taxes of 30 come off first: (1150 - 30) / 1.12 = 1000, and the complement takes -1030 to
  // balance. Where a purchase deducts its withholding, the supplier's line is 1120 - 50 = 1070. A
  // small taxpayer's 560 is still divided, giving 500, but gets no VAT line.
  const Caso casos[] = {
      {"sale invoice", "TD-FV", "12345679", nada, "1120", {"1102 1120 D", "2102 -120 H", "4101 -1000 H"},
       nullptr, true, false},
      {"sale with other taxes: the complement balances and the lines take the focus", "TD-FV", "12345679",
       [](DataWindow& h) { h.SetItem(1, "otros_impuestos", dec("30")); }, "1150",
       {"1102 1150 D", "2102 -120 H", "4101 -1030 H"}, nullptr, true, true},
      {"sale with exports: unrounded base and VAT", "TD-FV", "12345679",
       [](DataWindow& h) { h.SetItem(1, "exportaciones", dec("100")); }, "1000",
       {"1102 1000 D", "2102 " + texto(-kIva) + " H", "4101 " + texto(-kBase) + " H"}, nullptr, true, false},
      {"sale to a withholding agent", "TD-FVR", "3141592K", nada, "1120",
       {"1102 1120 D", "2102 -120 H", "1103 50 D", "1105 -50 H", "4101 -1000 H"}, "50", true, false},
      {"purchase from a small taxpayer: no VAT line", "TD-FC", "24681350", nada, "560",
       {"2101 -560 H", "5101 500 D"}, "0", true, false},
      {"purchase with fiscal type DTE:FAPE", "TD-FC", "12345679",
       [](DataWindow& h) { h.SetItem(1, "tipo_fiscal", "DTE:FAPE"); }, "560", {"2101 -560 H", "5101 500 D"}, "0",
       true, false},
      {"purchase with fiscal type FAPE", "TD-FC", "12345679",
       [](DataWindow& h) { h.SetItem(1, "tipo_fiscal", "FAPE"); }, "560", {"2101 -560 H", "5101 500 D"}, "0", true,
       false},
      {"purchase withholding deducted from the supplier's line", "TD-FC", "70123454", nada, "1120",
       {"2101 -1070 H", "1104 120 D", "2103 -50 H", "5101 1000 D"}, "50", true, false},
      {"purchase withholding not deducted", "TD-FC0", "70123454", nada, "1120",
       {"2101 -1120 H", "1104 120 D", "2103 -50 H", "5101 1000 D"}, "50", true, false},
      {"no VAT (form 0)", "TD-PD", "70123454", nada, "500", {"1101 500 D"}, "0", false, false},
      {"amount worked out elsewhere (mode 4)", "TD-FC4", "12345679", nada, "560", {"2101 -560 H", "5101 0 H"},
       nullptr, false, false},
      {"no amount mode: a null mode splits nothing and asks nothing", "TD-FCN", "12345679", nada, "560",
       {"2101 -560 H", "5101 0 H"}, nullptr, false, false},
      {"sale in dollars at 7.5: exchange line and converted VAT", "TD-FV", "12345679",
       [](DataWindow& h) {
         h.SetItem(1, "idf_moneda", "USD");
         // At 7.5 the 1120 dollars are worth 8400: 1120 stays on the document's line and 7280 goes
         // to the exchange line. The VAT of 120 becomes 900, while the complement remains the
         // unconverted base, 1000.
         h.SetItem(1, "tasa_de_cambio", dec("7.5"));
       },
       "1120", {"1102 1120 D", "4201 7280 D", "2102 -900 H", "4101 -1000 H"}, nullptr, true, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    w_documentos_contables& w = nuevo(c.tipo);
    DataWindow& h = *w.idw_encabezado;
    // The NIT must be in the row before the amount, because the small-taxpayer and withholding
    // reads use it. SetItem puts it there without running the NIT's own checks.
    h.SetItem(1, "nit", c.nit);
    c.preparar(h);
    // An answer is prepared for every case, including those that must not ask; the number of
    // questions is checked separately below.
    responder(1);
    EXPECT_EQ(teclear(w, "valor", c.valor), 1);
    EXPECT_EQ(lineas(w), c.lineas);
    // The field is written only when the type has a withholding account. Null therefore means no
    // account, and "0" means an account with nothing withheld.
    EXPECT_EQ(texto(columna(w, "retencion_isr")), c.retencion ? c.retencion : "null");
    EXPECT_EQ(columna(w, "valor"), Value(dec(c.valor)));
    EXPECT_EQ(host_questions().size(), c.pregunta ? 1u : 0u);
    // Button 1 is "Bienes", and the column receives the whole typed total, not the taxable base.
    EXPECT_EQ(texto(columna(w, "bienes")), c.pregunta ? c.valor : "null");
    EXPECT_EQ(GetFocus() == w.idw_detalle, c.foco_en_lineas);
    // regla_valor turns the flag back on at the end whether or not it asked.
    EXPECT_TRUE(w.ib_preguntar_columna);
    EXPECT_TRUE(avisos().empty());
    // The sale side never asks whether the NIT is a small taxpayer.
    const bool venta = std::string(c.tipo).rfind("TD-FV", 0) == 0;
    // The prefix covers TD-FV and TD-FVR. The comparison works both ways: a sale makes no such
    // call, and any other type makes at least one.
    EXPECT_EQ(llamadas("gf_es_pequeno_contribuyente") == 0, venta);
  }
}

// TD-PD has no VAT code to split by and TD-FC4 is in mode 4. In both the base stays at its initial
// 0, yet the withholding function is still called with it.
TEST_F(MontosTest, WithoutVatSplitThePurchaseWithholdingIsAskedWithBaseZero) {
  for (const char* tipo : {"TD-PD", "TD-FC4"}) {
    SCOPED_TRACE(tipo);
    w_documentos_contables& w = nuevo(tipo);
    w.idw_encabezado->SetItem(1, "nit", "70123454");
    EXPECT_EQ(teclear(w, "valor", "500"), 1);
    std::vector<std::vector<Value>> compras;
    for (const HostCall& c : host_calls()) {
      if (c.function == "gf_retencion_isr_compra") compras.push_back(c.args);
    }
    ASSERT_EQ(compras.size(), 1u);
    EXPECT_EQ(compras[0][0], Value("70123454"));
    // The recorded base is a decimal and the expected 0 an integer, so they are compared by
    // amount.
    EXPECT_EQ(compare(compras[0][1], Value(0)), 0);
    // The rate is looked up only when the amount is to be split, so neither type reads it.
    EXPECT_EQ(llamadas("gf_tasa_iva"), 0);
  }
}

TEST_F(MontosTest, TheForeignCurrencyEntryWithAVariableComplementIsOffAndTheSaveRefusesIt) {
  w_documentos_contables& w = nuevo("TD-FV");
  DataWindow& h = *w.idw_encabezado;
  h.SetItem(1, "nit", "12345679");
  h.SetItem(1, "idf_moneda", "USD");
  h.SetItem(1, "tasa_de_cambio", dec("7.5"));
  responder(1);
  // The debits are 1120 + 7280 = 8400 and the credits 900 + 1000 = 1900. The entry is accepted in
  // the header, and the difference is caught only when saving.
  ASSERT_EQ(teclear(w, "valor", "1120"), 1);
  // Off by B × (rate − 1) = 6500.
  EXPECT_EQ(texto(w.idw_detalle->GetItemDecimal(1, "por_aplicar_cargos")), "6500");
  EXPECT_FALSE(w.wf_salvar_documento());
  EXPECT_EQ(avisos(), std::vector<std::string>{"Error: El asiento contable no cuadra. No se han salvado los cambios"});
}

TEST_F(MontosTest, ASecondAmountRewritesTheSameLines) {
  w_documentos_contables& w = nuevo("TD-FC");
  w.idw_encabezado->SetItem(1, "nit", "70123454");
  responder(1);
  ASSERT_EQ(teclear(w, "valor", "1120"), 1);
  ASSERT_EQ(teclear(w, "valor", "2240"), 1);
  // 2240 gives base 2000, VAT 240 and withholding 100, so the supplier's line is 2240 - 100 =
  // 2140. Four lines and not eight show that the first amount's lines were replaced.
  EXPECT_EQ(lineas(w), (std::vector<std::string>{"2101 -2140 H", "1104 240 D", "2103 -100 H", "5101 2000 D"}));
  EXPECT_EQ(texto(columna(w, "retencion_isr")), "100");
}

// A withholding that cannot be read (the supplier's flag or the bracket) is no 0: the
// amount is refused with the database's text and writes no line; typed again, it is
// taken.
TEST_F(MontosTest, AWithholdingThatCannotBeReadRefusesTheAmount) {
  // Both statements are read while the purchase withholding is worked out. Whichever fails, the
  // function answers null instead of 0, and regla_valor refuses the amount.
  for (const char* falla : {"nit_sujeto_a_retencion_isr", "tramo_isr_de_la_base"}) {
    SCOPED_TRACE(falla);
    w_documentos_contables& w = nuevo("TD-FC");
    w.idw_encabezado->SetItem(1, "nit", "70123454");
    // The failure is spent on the first attempt, so the second amount below succeeds without
    // anything being restored.
    tr_->fail_named(falla, 1, "falla inyectada");
    EXPECT_NE(teclear(w, "valor", "1120"), 1);
    EXPECT_EQ(avisos(), std::vector<std::string>{"Error: falla inyectada"});
    // The withholding is checked before the first line is written, so a refusal leaves no partial
    // entry to undo.
    EXPECT_TRUE(lineas(w).empty());
    EXPECT_EQ(texto(columna(w, "retencion_isr")), "null");
    responder(1);
    ASSERT_EQ(teclear(w, "valor", "1120"), 1);
    EXPECT_EQ(texto(columna(w, "retencion_isr")), "50");
    // The document, VAT, withholding and complement lines, the same four as for a purchase that
    // never failed.
    EXPECT_EQ(lineas(w).size(), 4u);
  }
}

TEST_F(MontosTest, TypedWithholdingStaysUntilTheNextAmount) {
  w_documentos_contables& w = nuevo("TD-FC");
  w.idw_encabezado->SetItem(1, "nit", "70123454");
  responder(1);
  ASSERT_EQ(teclear(w, "valor", "1120"), 1);
  const std::vector<std::string> antes = lineas(w);
  // regla_retencion_isr stores the typed figure and nothing else, so the withholding line keeps
  // the 50 worked out from the amount.
  ASSERT_EQ(teclear(w, "retencion_isr", "15"), 1);
  EXPECT_EQ(texto(columna(w, "retencion_isr")), "15");
  EXPECT_EQ(lineas(w), antes);
  ASSERT_EQ(teclear(w, "valor", "2240"), 1);
  // The next amount works the withholding out again from its base of 2000 and overwrites the typed
  // 15.
  EXPECT_EQ(texto(columna(w, "retencion_isr")), "100");
}

TEST_F(MontosTest, TheColumnQuestionDefaultsToTheLastAnswerInEveryWindow) {
  w_documentos_contables& w = nuevo("TD-FV");
  w.idw_encabezado->SetItem(1, "nit", "12345679");
  responder(3, 1);
  ASSERT_EQ(teclear(w, "valor", "1120"), 1);
  ASSERT_EQ(host_questions().size(), 1u);
  EXPECT_EQ(host_questions()[0].text, "Reportar el total en la columna");
  EXPECT_EQ(host_questions()[0].captions, (std::vector<std::string>{"Bienes", "Servicios", "Combustibles"}));
  // With no earlier answer of 1, 2 or 3 kept, the question offers the first button.
  EXPECT_EQ(host_questions()[0].default_button, 1);
  EXPECT_EQ(texto(columna(w, "bienes")), "0");
  EXPECT_EQ(texto(columna(w, "servicios")), "0");
  EXPECT_EQ(texto(columna(w, "combustibles")), "1120");

  w_documentos_contables& otra = otra_ventana(w, "TD-FV");
  otra.idw_encabezado->SetItem(1, "nit", "12345679");
  responder(2, 1);
  ASSERT_EQ(teclear(otra, "valor", "560"), 1);
  ASSERT_EQ(host_questions().size(), 1u);
  // The last answer is held for the class and not for the window, so the 3 given in the closed
  // window is offered here.
  EXPECT_EQ(host_questions()[0].default_button, 3);
  EXPECT_EQ(texto(columna(otra, "servicios")), "560");
  EXPECT_EQ(texto(columna(otra, "bienes")), "0");
  EXPECT_EQ(texto(columna(otra, "combustibles")), "0");

  // A question closed without one of the three buttons writes none of them; the next
  // one offers "Bienes".
  reset_host_windows();
  // 0 is none of the three buttons: the switch writes no column, but the 0 still replaces the 2
  // kept as the last answer.
  override_host_function("gf_pregunta3", [](std::vector<Value>&) { return Value(0); });
  ASSERT_EQ(teclear(otra, "valor", "700"), 1);
  // The 560 belongs to the previous amount; the 700 has gone into none of the three columns.
  EXPECT_EQ(texto(columna(otra, "servicios")), "560");
  clear_host_overrides();
  responder(1, 1);
  ASSERT_EQ(teclear(otra, "valor", "800"), 1);
  ASSERT_EQ(host_questions().size(), 1u);
  // The kept 0 lies outside 1 to 3, so the default falls back to 1 and not to the 2 answered
  // before it.
  EXPECT_EQ(host_questions()[0].default_button, 1);
  EXPECT_EQ(texto(columna(otra, "bienes")), "800");
}

TEST_F(MontosTest, AfterTheAmountWindowTheNextAmountDoesNotAskAndTheOneAfterDoes) {
  w_documentos_contables& w = nuevo("TD-FV");
  w.idw_encabezado->SetItem(1, "nit", "12345679");
  // The state the amount calculator leaves behind when it closes with any answer other than "".
  w.ib_preguntar_columna = false;
  ASSERT_EQ(teclear(w, "valor", "1120"), 1);
  EXPECT_TRUE(host_questions().empty());
  EXPECT_TRUE(columna(w, "bienes").is_null());
  // Skipping the question affects only the three total columns; the document, VAT and complement
  // lines are still written.
  EXPECT_EQ(lineas(w).size(), 3u);
  EXPECT_TRUE(w.ib_preguntar_columna);
  responder(1);
  ASSERT_EQ(teclear(w, "valor", "560"), 1);
  EXPECT_EQ(host_questions().size(), 1u);
}

TEST_F(MontosTest, TheComplementAccountDecidesHowTheAmountEnds) {
  struct Caso {
    const char* nombre;
    Value complemento;
    // Null leaves the column's protection as the document type set it.
    const char* protect_iva;
    const char* protect_isr;
    std::vector<std::string> lineas;
    bool foco_en_lineas;
  };
  const Value nulo = Value::null(ValueType::String);
  // Without a complement 1150 - 120 leaves 1030 open in each case, so the balance does not decide
  // the focus. With a null account it moves only if the VAT withholding is protected and the
  // income tax one is not; an empty account never looks at either.
  const Caso casos[] = {
      {"empty: no complement, focus stays even with other taxes", Value(""), nullptr, nullptr,
       {"1102 1150 D", "2102 -120 H"}, false},
      // The lines, given the focus of an entry that does not balance, add one for the user.
      {"null, VAT withholding protected, ISR not", nulo, "1", "0", {"1102 1150 D", "2102 -120 H", "  -"}, true},
      {"null, neither protected", nulo, "0", "0", {"1102 1150 D", "2102 -120 H"}, false},
      {"null, both protected", nulo, "1", "1", {"1102 1150 D", "2102 -120 H"}, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    w_documentos_contables& w = nuevo("TD-FV");
    DataWindow& h = *w.idw_encabezado;
    h.SetItem(1, "nit", "12345679");
    h.SetItem(1, "otros_impuestos", dec("30"));
    // Replaces the account set by the document type, and must come before the amount, which reads
    // it while writing the lines.
    w.is_cuenta_linea_fijo = c.complemento;
    if (c.protect_iva) h.Modify(std::string("retencion_iva.protect='") + c.protect_iva + "'");
    if (c.protect_isr) h.Modify(std::string("retencion_isr.protect='") + c.protect_isr + "'");
    responder(1);
    ASSERT_EQ(teclear(w, "valor", "1150"), 1);
    EXPECT_EQ(lineas(w), c.lineas);
    EXPECT_EQ(GetFocus() == w.idw_detalle, c.foco_en_lineas);
  }
}

TEST_F(MontosTest, ASavedEntryKeepsSixDecimalsAndReadsBackBalanced) {
  w_documentos_contables& w = nuevo("TD-FV");
  DataWindow& h = *w.idw_encabezado;
  h.SetItem(1, "nit", "12345679");
  responder(1);
  ASSERT_EQ(teclear(w, "valor", "1000"), 1);
  // 892.857142857…, with a VAT of 107.142857…, neither of which fits in six decimals.
  const Value base = dec("1000") / dec("1.12");
  ASSERT_EQ(lineas(w), (std::vector<std::string>{"1102 1000 D", "2102 " + texto(-(base * dec("0.12"))) + " H",
                                                  "4101 " + texto(-base) + " H"}));
  ASSERT_TRUE(w.wf_salvar_documento());
  const Value id = h.GetItemString(1, "id_documento_contable");
  for (int64_t r = 1; r <= w.idw_detalle->RowCount(); ++r) {
    DataWindow& d = *w.idw_detalle;
    SCOPED_TRACE(d.GetItemString(r, "cuenta").to_display());
    // Read straight from the table by the line's key, so the comparison is with what was stored
    // and not with the window's buffer.
    const Value guardado = leer("SELECT cantidad FROM detalles_de_diario WHERE id_detalle_de_diario = ?",
                                {d.GetItemString(r, "id_detalle_de_diario")});
    EXPECT_EQ(compare(guardado, Round(d.GetItemDecimal(r, "cantidad"), 6)), 0) << texto(guardado);
  }
  // Loading the document again replaces the unrounded amounts in the window with the stored ones.
  w.wf_cargar_documento(id);
  ASSERT_EQ(w.idw_detalle->RowCount(), 3);
  // 1000 - 107.142857 - 892.857143 is 0: rounding the two credits separately does not unbalance
  // the entry.
  EXPECT_EQ(texto(Round(w.idw_detalle->GetItemDecimal(1, "por_aplicar_cargos"), 2)), "0");
  // The sixth decimal is rounded up, from 892.857142857… to 892.857143.
  EXPECT_EQ(texto(w.idw_detalle->GetItemDecimal(3, "cantidad")), "-892.857143");
}

}  // namespace
}  // namespace tq5
