// The database functions' own logic over a scripted transaction: which statement runs
// with which bound inputs, and what a missing row or a null gives.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <set>

#include "common/host/context.h"
#include "common/host/functions.h"

namespace tq5 {
namespace {

// Answers each named statement with a programmed first row; any other finds nothing.
class ScriptedTransaction : public Transaction {
 public:
  // One recorded call of run. The inputs are copied out of the span, so a test can still read them
  // after the caller's array is gone.
  struct Run {
    std::string name;
    std::vector<Value> inputs;
  };
  // Each vector is the whole first row, one Value per output column. The std::less<> comparator
  // lets run look a name up by string_view without building a string.
  std::map<std::string, std::vector<Value>, std::less<>> rows;
  std::set<std::string, std::less<>> failing;  // statements that fail (SQLCode -1)
  std::vector<Run> runs;

  // Statements given as text fail with -1 and leave no trace in runs, so the expected answers
  // below can come only from named statements.
  int execute(std::string_view, std::span<const Value>, const RowSink&) override { return SQLCode = -1; }
  // The call is recorded before its outcome is decided, so failed and empty reads show up in runs
  // too. A name in failing wins over a row programmed for it. With -1 or 100 the caller's outputs
  // are left untouched; a found row replaces the whole vector.
  int run(std::string_view name, std::span<const Value> inputs, std::vector<Value>* outputs) override {
    runs.push_back({std::string(name), {inputs.begin(), inputs.end()}});
    if (failing.contains(name)) return SQLCode = -1;
    auto it = rows.find(name);
    if (it == rows.end()) return SQLCode = 100;
    if (outputs) *outputs = it->second;
    return SQLCode = 0;
  }
  int COMMIT() override { return SQLCode = 0; }
  int ROLLBACK() override { return SQLCode = 0; }
};

// The global transaction holds a pointer to the member t. It is set after reset_context, so the
// reset cannot undo it, and TearDown resets again while t is still alive, so no later test meets a
// pointer to a destroyed object.
class HostLogic : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_context();
    reset_host_functions();
    gnv_transaccion.set(&t);
  }
  void TearDown() override { reset_context(); }
  ScriptedTransaction t;
};

// A null that still carries the String type. Comparing recorded inputs with it, as the document
// count test does, relies on two such nulls being equal.
const Value kNull = Value::null(ValueType::String);

// The level row holds "1" from the start, so an answer of "9" proves that the administrator list
// decided and not the database.
TEST_F(HostLogic, NivelDeAccesoAdministrators) {
  t.rows["nivel_de_acceso_de_usuario"] = {Value("1")};
  EXPECT_EQ(gf_nivel_de_acceso(Value("E1"), Value("admin")).as_string(), "9");
  EXPECT_TRUE(t.runs.empty());  // administrators need no level row
  EXPECT_EQ(gf_nivel_de_acceso(Value("E1"), Value("Admin")).as_string(), "1");  // case-sensitive
  ASSERT_EQ(t.runs.size(), 1u);
  EXPECT_EQ(t.runs[0].inputs, (std::vector<Value>{Value("E1"), Value("Admin")}));

  // The setting replaces the default list instead of adding to it: "admin" falls back to its row,
  // "1". The blank after the comma is not part of the name, so "jefe" matches.
  set_setting(kUsuariosAdministradores, Value("root, jefe"));
  EXPECT_EQ(gf_nivel_de_acceso(Value("E1"), Value("admin")).as_string(), "1");
  EXPECT_EQ(gf_nivel_de_acceso(Value("E1"), Value("jefe")).as_string(), "9");
  // Without a row there is no default level: an unknown user and a null user both give null.
  t.rows.clear();
  EXPECT_TRUE(gf_nivel_de_acceso(Value("E1"), Value("otro")).is_null());
  EXPECT_TRUE(gf_nivel_de_acceso(Value("E1"), kNull).is_null());
}

TEST_F(HostLogic, SiguienteSecuenciaIsNullWhenTheReadFails) {
  t.rows["siguiente_secuencia_del_periodo"] = {Value(int64_t{8})};
  EXPECT_EQ(gf_siguiente_secuencia(Value("P1"), t).as_long(), 8);
  // The row with 8 is still programmed, but failing is looked at first, so the same call now sees
  // SQLCode -1.
  t.failing.insert("siguiente_secuencia_del_periodo");
  EXPECT_TRUE(gf_siguiente_secuencia(Value("P1"), t).is_null());  // never a made-up number
}

TEST_F(HostLogic, DocumentosOperadosWithNullsAnswersZero) {
  t.rows["conteo_de_documentos_por_serie_y_numero"] = {Value(int64_t{3})};
  // The programmed count is 3, so each 0 here is decided before any read: the number is null
  // twice, and "12x" is not a number. The empty runs confirm it.
  EXPECT_EQ(gf_documentos_operados(Value("E1"), kNull, kNull).as_long(), 0);
  EXPECT_EQ(gf_documentos_operados(Value("E1"), Value("A"), kNull).as_long(), 0);
  EXPECT_EQ(gf_documentos_operados(Value("E1"), Value("A"), Value("12x")).as_long(), 0);
  EXPECT_TRUE(t.runs.empty());
  // A null series alone does not stop the count. It is bound as null, and the number goes in as
  // text.
  EXPECT_EQ(gf_documentos_operados(Value("E1"), kNull, Value("125")).as_long(), 3);
  ASSERT_EQ(t.runs.size(), 1u);
  EXPECT_EQ(t.runs[0].inputs, (std::vector<Value>{Value("E1"), kNull, Value("125")}));
  gf_documentos_operados(Value("E1"), Value("A"), Value("9223372036854775807"));  // 64-bit FEL number
  EXPECT_EQ(t.runs.back().inputs[2], Value("9223372036854775807"));
  // A row whose count is null answers 0, the same as no documents.
  t.rows["conteo_de_documentos_por_serie_y_numero"] = {Value::null(ValueType::Long)};
  EXPECT_EQ(gf_documentos_operados(Value("E1"), Value("A"), Value("125")).as_long(), 0);
}

// Both functions answer through reference arguments as well as a return value, so each step checks
// the code returned and what the caller's variables hold afterwards.
TEST_F(HostLogic, ReferenceOutputs) {
  Value period(""), type("");
  EXPECT_EQ(gf_periodo_tipo_documento(Value("E1"), Value("D1"), period, type).as_long(), -1);
  EXPECT_EQ(period.as_string(), "");
  EXPECT_EQ(type.as_string(), "");
  t.rows["periodo_y_tipo_de_documento"] = {Value("P1"), kNull};
  EXPECT_EQ(gf_periodo_tipo_documento(Value("E1"), Value("D1"), period, type).as_long(), 1);
  EXPECT_EQ(period.as_string(), "P1");
  EXPECT_EQ(type.as_string(), "");  // a null column cannot place the document either

  Value branch(""), text("");
  EXPECT_EQ(gf_sucursal_por_establecimiento(Value("E1"), Value(int64_t{2}), branch, text).as_long(), -1);
  // The variable went in as an empty text and came out null, so the function writes it even when
  // no row is found. The text output is empty instead, so callers must tell the two apart.
  EXPECT_TRUE(branch.is_null());
  EXPECT_EQ(text.as_string(), "");
  t.rows["sucursal_por_numero_de_establecimiento"] = {Value("S2"), Value("002")};
  gf_sucursal_por_establecimiento(Value("E1"), Value(int64_t{2}), branch, text);
  EXPECT_EQ(branch.as_string(), "S2");
  EXPECT_EQ(text.as_string(), "002");
  // The establishment goes in as the integer 2 and is expected among the inputs as the text "2".
  EXPECT_EQ(t.runs.back().inputs[1], Value("2"));
}

// With no rows programmed, each function shows its own answer for "nothing found": null, an empty
// text, "N" or false. Callers depend on the difference, so these answers are not interchangeable.
TEST_F(HostLogic, NullAndEmptyResults) {
  EXPECT_TRUE(gf_cuenta_contable(Value("1101")).is_null());
  EXPECT_EQ(gf_id_de_cuenta(Value("E1"), Value("1101")).as_string(), "");
  EXPECT_TRUE(gf_cuenta_de_id(kNull).is_null());
  EXPECT_EQ(gf_es_pequeno_contribuyente(Value("123")).as_string(), "N");
  EXPECT_TRUE(gf_usa_sucursales(Value("E1")).is_null());
  EXPECT_TRUE(gf_periodo_abierto(Value("E1"), Value("P1")).is_null());
  EXPECT_EQ(gf_aplicaciones_del_documento(Value("E1"), Value("D1")).as_string(), "");
  // A null NIT gives null, while a NIT that is merely not found gives false.
  EXPECT_TRUE(gf_existe_nit(kNull).is_null());
  EXPECT_FALSE(gf_existe_nit(Value("123")).as_bool());
  EXPECT_TRUE(gf_ultimo_numero(Value("T1"), kNull).is_null());
  EXPECT_TRUE(gf_siguiente_secuencia(Value("P1"), t).is_null());

  // The account lookup takes the company from the global gs_empresa, not from an argument, and
  // binds it first.
  gs_empresa = Value("E7");
  gf_cuenta_contable(Value("1101"));
  EXPECT_EQ(t.runs.back().inputs, (std::vector<Value>{Value("E7"), Value("1101")}));
  gf_ultimo_numero(Value("T1"), Value(""));  // an empty series is passed as null
  EXPECT_TRUE(t.runs.back().inputs[1].is_null());
}

TEST_F(HostLogic, KeyTagOnlyChangesWhenTheSequenceGivesAValue) {
  // The first 11 characters are the time part, so substr(11) leaves the tag. It is read here and
  // not assumed, because the tag outlives a test and an earlier one may have changed it.
  const std::string before = gf_nuevo_id().as_string().substr(11);
  // No row, a null, a negative or a text: the tag stays as it was.
  for (const Value& answer : {Value::null(ValueType::Long), Value(int64_t{-5}), Value("ABC")}) {
    t.rows["siguiente_valor_sec_nuevo_id"] = {answer};
    EXPECT_FALSE(start_key_generator(t)) << answer.to_display();
    EXPECT_EQ(gf_nuevo_id().as_string().substr(11), before);
  }
  t.rows.clear();
  EXPECT_FALSE(start_key_generator(t));
  EXPECT_EQ(gf_nuevo_id().as_string().substr(11), before);

  // 36 * 36 - 1 is 1295, or 35 * 36 + 35, which is "ZZ" in base 36; with the "G" in front the tag
  // is "GZZ".
  t.rows["siguiente_valor_sec_nuevo_id"] = {Value(int64_t{36 * 36 - 1})};
  EXPECT_TRUE(start_key_generator(t));
  EXPECT_EQ(t.runs.back().inputs, std::vector<Value>{});
  reset_host_functions();  // the process keeps its tag
  std::string key = gf_nuevo_id().as_string();
  EXPECT_EQ(key.substr(11), "GZZ");
  // The largest value the sequence can give still fits the key column.
  t.rows["siguiente_valor_sec_nuevo_id"] = {Value(std::numeric_limits<int64_t>::max())};
  // The largest int64_t takes 13 base 36 digits, so the key is 11 + 1 + 13 = 25 characters long,
  // within the 40 allowed.
  ASSERT_TRUE(start_key_generator(t));
  key = gf_nuevo_id().as_string();
  EXPECT_LE(key.size(), 40u);
  EXPECT_EQ(key.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << key;
}

TEST_F(HostLogic, IsrWithholdingByBracket) {
  gs_empresa = Value("E1");
  const Value nit("123");
  // Not marked for withholding: nothing, and no bracket is read.
  EXPECT_EQ(gf_retencion_isr_compra(nit, Value(Decimal(10000))).as_decimal(), Decimal(0));
  t.rows["nit_sujeto_a_retencion_isr"] = {Value("S")};
  EXPECT_EQ(gf_retencion_isr_compra(nit, Value(Decimal(10000))).as_decimal(), Decimal(0));  // no bracket
  // Bracket from 30,000: 1,500 plus 7 % of the excess.
  t.rows["tramo_isr_de_la_base"] = {Value(Decimal(1500)), Value(Decimal(7)), Value(Decimal(30000))};
  // The excess is 10,000.10 and 7 % of it is 700.007. Adding 1,500 gives 2,200.007, which is
  // rounded to cents as 2,200.01.
  EXPECT_EQ(gf_retencion_isr_compra(nit, Value(*Decimal::parse("40000.10"))).as_decimal(), *Decimal::parse("2200.01"));
  // This refers into t.runs, where another recorded run may move the elements, so it is read
  // before the next call.
  const std::vector<Value>& in = t.runs.back().inputs;
  ASSERT_EQ(in.size(), 4u);
  EXPECT_EQ(in[0], Value("E1"));
  EXPECT_EQ(in[1], Value("C"));
  EXPECT_TRUE(gf_retencion_isr_compra(nit, Value::null(ValueType::Decimal)).is_null());

  // Sales have their own condition. The bracket and the purchase mark are still programmed, yet
  // the answer is 0 until the NIT is found to be a withholding agent.
  EXPECT_EQ(gf_retencion_isr_venta(Value("P1"), nit, Value(Decimal(40000))).as_decimal(), Decimal(0));
  t.rows["nit_es_agente_de_retencion_isr"] = {Value("S")};
  EXPECT_EQ(gf_retencion_isr_venta(Value("P1"), nit, Value(Decimal(40000))).as_decimal(), Decimal(2200));
  // The second input separates the brackets: "V" for a sale, "C" for a purchase.
  EXPECT_EQ(t.runs.back().inputs[1], Value("V"));
}

}  // namespace
}  // namespace tq5
