/*
 * Checks the host functions that work without a database, largely through tables of inputs and
 * expected answers. The fixture resets the context and the host functions before each test,
 * because settings, overrides and recorded calls are shared by the whole process. Later tests
 * cover that shared state itself: how calls are recorded and forced, and how settings start,
 * change and return to their defaults. No transaction is ever set here, and the last test depends
 * on that.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "common/host/context.h"
#include "common/host/functions.h"

namespace tq5 {
namespace {

// Both resets are needed: one restores globals and settings, the other the state behind dispatch.
// Without them the call counts and default settings expected below would depend on which test ran
// before.
class HostPure : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_context();
    reset_host_functions();
  }
};

// Turns nullptr into a typed null, so a table of plain C strings can hold null inputs too.
Value text(const char* s) { return s ? Value(s) : Value::null(ValueType::String); }

TEST_F(HostPure, NitValido) {
  struct Case {
    const char* nit;
    bool valid;
  };
  // For 12345679 the body 1234567 sums to 14 + 18 + 20 + 20 + 18 + 14 + 8 = 112; 112 mod 11 is 2,
  // so 9 is due. For the body 6 the sum is 12, the remainder 1 and the result 10, written K.
  const Case cases[] = {
      {"16693949", true},   // check digit 9
      {"1669394-9", true},  // with the dash before the check digit
      {"16693948", false},  // wrong check digit
      {"12345679", true},
      {"6K", true},         // check digit 10 is written K
      {"6-K", true},
      {"6k", true},
      {"6-k", true},
      {"60", false},        // 0 where K is due
      {"51", true},         // (11 - 10) mod 11 = 1
      {"CF", true},
      {"cf", false},
      {"C/F", false},
      {"", false},
      {"-", false},
      {"K", false},
      {"9", false},
      {"1-6693949", false},  // a dash elsewhere
      {"1669394--9", false},
      {" 16693949", false},
      {"16693949 ", false},
      {"1669A949", false},
      {"16693949\r\n", false},
      {"' OR '1'='1", false},
  };
  for (const Case& c : cases) {
    Value r = gf_nit_valido(text(c.nit));
    // The answer must be a real true or false for every text, so null is ruled out before the
    // value is read.
    ASSERT_FALSE(r.is_null()) << c.nit;
    EXPECT_EQ(r.as_bool(), c.valid) << '"' << c.nit << '"';
  }
  // Null is accepted although the empty text in the table is refused.
  Value null_nit = gf_nit_valido(Value::null(ValueType::String));
  ASSERT_FALSE(null_nit.is_null());
  EXPECT_TRUE(null_nit.as_bool());
}

TEST_F(HostPure, FormatoCuenta) {
  struct Case {
    const char* code;
    const char* mask;
    const char* expected;
  };
  // The mask has seven "#" places. The rows go from fewer digits than that, through an exact fit,
  // to more, and then to codes or masks that are empty or null.
  const Case cases[] = {
      {"1101001", "#-#-##-###", "1-1-01-001"},
      {"1", "#-#-##-###", "1"},             // no separator after the last digit
      {"11", "#-#-##-###", "1-1"},
      {"110", "#-#-##-###", "1-1-0"},
      {"110100123", "#-#-##-###", "1-1-01-00123"},  // beyond the mask: appended
      {"1-1-01-001", "#-#-##-###", "1-1-01-001"},   // already formatted: unchanged
      {"1101001", "#.#.##.###", "1.1.01.001"},
      {"", "#-##", ""},
      {"1101", "", "1101"},
      {"1101", nullptr, "1101"},
      {nullptr, "#-##", nullptr},
  };
  for (const Case& c : cases) {
    Value r = gf_formato_cuenta(text(c.code), text(c.mask));
    // An expected nullptr stands for a null answer, which is distinct from the empty text expected
    // for an empty code.
    if (c.expected == nullptr) {
      EXPECT_TRUE(r.is_null());
    } else {
      ASSERT_FALSE(r.is_null());
      EXPECT_EQ(r.as_string(), c.expected) << c.code << " / " << (c.mask ? c.mask : "null");
    }
  }
}

// Each "#" becomes "@" while the separators and the length stay the same. An empty mask stays
// empty and a null one stays null.
TEST_F(HostPure, MascaraParaSql) {
  EXPECT_EQ(gf_mascara_para_sql(text("#-#-##-###")).as_string(), "@-@-@@-@@@");
  EXPECT_EQ(gf_mascara_para_sql(text("")).as_string(), "");
  EXPECT_EQ(gf_mascara_para_sql(text("####")).as_string(), "@@@@");
  EXPECT_TRUE(gf_mascara_para_sql(text(nullptr)).is_null());
}

// The function answers an empty text when there is nothing to report, and for a null as well, so a
// caller can test for empty alone.
TEST_F(HostPure, CaracteresRaros) {
  EXPECT_EQ(gf_caracteres_raros(text("16693949")).as_string(), "");
  EXPECT_EQ(gf_caracteres_raros(text("1669394-K")).as_string(), "");
  EXPECT_EQ(gf_caracteres_raros(text("CF")).as_string(), "");
  EXPECT_EQ(gf_caracteres_raros(text("")).as_string(), "");
  EXPECT_EQ(gf_caracteres_raros(text(nullptr)).as_string(), "");
  EXPECT_EQ(gf_caracteres_raros(text("ÑANDÚ 1")).as_string(), "");  // visible, if odd for a NIT

  struct Case {
    const char* nit;
    // A part of the message that must appear, not the whole of it, so the introduction and the
    // character's full name can vary.
    const char* must_name;
  };
  // Some literals are split in two because a hex escape takes in every hex digit that follows:
  // "\xA0" directly followed by 1 would be read as one longer escape.
  const Case cases[] = {
      {"1669394\r9", "char(0013) en la posición 8"},
      {"1669394\n9", "char(0010) en la posición 8"},
      {"\t16693949", "char(0009) en la posición 1"},
      {"ñ\xC2\xA0" "1", "espacio no separable en la posición 2"},  // counts characters, not bytes
      {"1\xE2\x80\x8B" "2", "invisible en la posición 2"},         // zero-width space
      {"\xEF\xBB\xBF" "12", "marca de orden de bytes en la posición 1"},
      {"12\x01", "char(0001) en la posición 3"},
  };
  for (const Case& c : cases) {
    std::string r = gf_caracteres_raros(text(c.nit)).as_string();
    EXPECT_NE(r.find(c.must_name), std::string::npos) << r;
  }
  // One message lists every find with its own position: the carriage return is the 4th character
  // and the line feed the 5th.
  std::string both = gf_caracteres_raros(text("123\r\n")).as_string();
  EXPECT_NE(both.find("char(0013) en la posición 4"), std::string::npos) << both;
  EXPECT_NE(both.find("char(0010) en la posición 5"), std::string::npos) << both;
}

TEST_F(HostPure, FechaParaSql) {
  Value d = gf_fecha_para_sql(text("29/02/2024"));
  ASSERT_EQ(d.type(), ValueType::Date);
  ASSERT_FALSE(d.is_null());
  // The extra parentheses are required: braces do not shield commas from the preprocessor, which
  // would split the date into several macro arguments.
  EXPECT_EQ(d.as_date(), (Date{2024, 2, 29}));
  EXPECT_EQ(gf_fecha_para_sql(text("1/3/2024")).as_date(), (Date{2024, 3, 1}));
  // The refusals have different causes: days that do not exist, no slashes, a two-digit year,
  // letters, and a trailing character that makes the year five long.
  for (const char* bad : {"", "29/02/2023", "31/04/2024", "2024-01-01", "01/01/24", "aa/bb/cccc", "01/01/2024x"}) {
    Value r = gf_fecha_para_sql(text(bad));
    EXPECT_TRUE(r.is_null()) << bad;
    // Even a refused text gives a null of type Date, so the caller receives the same type either
    // way.
    EXPECT_EQ(r.type(), ValueType::Date) << bad;
  }
  EXPECT_TRUE(gf_fecha_para_sql(text(nullptr)).is_null());
}

TEST_F(HostPure, NuevoIdIsUniqueAndQuotable) {
  std::set<std::string> seen;
  // So many calls in a tight loop can fall within the same microsecond, which exercises the rule
  // that each key's time grows by at least one.
  for (int i = 0; i < 5000; ++i) {
    std::string id = gf_nuevo_id().as_string();
    ASSERT_FALSE(id.empty());
    ASSERT_NE(id, "*");
    // A key must be usable inside quoted text, so quotes, "~" and "*" may not appear in it.
    ASSERT_EQ(id.find_first_of("'~*\""), std::string::npos) << id;
    // The second member of insert's result is false when the key was already in the set.
    ASSERT_TRUE(seen.insert(id).second) << "repeated " << id;
  }
  // Keys made later sort after earlier ones.
  EXPECT_LT(*seen.begin(), gf_nuevo_id().as_string());
}

TEST_F(HostPure, IdentityAndNitLimpio) {
  EXPECT_EQ(gf_id_empresa_recordada(text("E1")).as_string(), "E1");
  EXPECT_TRUE(gf_id_empresa_recordada(text(nullptr)).is_null());
  // One form for every way of writing a NIT: no blanks, no hyphen, upper case.
  for (const char* forma : {"987654-5", " 987654 - 5 ", "9876545"})
    EXPECT_EQ(gf_nit_limpio(text(forma), text(" ")).as_string(), "9876545") << forma;
  // Blanks go wherever they stand, the hyphen goes too, and the check letter is raised to upper
  // case.
  EXPECT_EQ(gf_nit_limpio(text(" 1234 56-k "), text(" ")).as_string(), "123456K");
  // With nothing extra to remove, the hyphen is still dropped.
  EXPECT_EQ(gf_nit_limpio(text("ab-1"), text(nullptr)).as_string(), "AB1");
  EXPECT_EQ(gf_nit_limpio(text("ñ 1-k"), text(" ")).as_string(), "Ñ1K");  // not only ASCII
  // The character to drop takes two bytes in UTF-8 and is removed whole, together with the blank.
  EXPECT_EQ(gf_nit_limpio(text("1·2 a"), text("·")).as_string(), "12A");
  EXPECT_TRUE(gf_nit_limpio(text(nullptr), text(" ")).is_null());
}

TEST_F(HostPure, CallsAreRecordedAndCanBeForced) {
  gf_formato_cuenta(text("11"), text("#-#"));
  // Recording is already on after SetUp, and the arguments are kept in the order they were passed.
  ASSERT_EQ(host_calls().size(), 1u);
  EXPECT_EQ(host_calls()[0].function, "gf_formato_cuenta");
  ASSERT_EQ(host_calls()[0].args.size(), 2u);
  EXPECT_EQ(host_calls()[0].args[1].as_string(), "#-#");

  // The replacement returns null, which the real function does not do for any input, so a null
  // result shows that the override ran.
  override_host_function("gf_nit_valido", [](std::vector<Value>& args) {
    return Value::null(ValueType::Boolean);
  });
  EXPECT_TRUE(gf_nit_valido(text("16693949")).is_null());
  EXPECT_EQ(host_calls().size(), 2u);  // a forced call is still recorded

  // A forced function can write its by-reference arguments.
  override_host_function("gf_info_conexion", [](std::vector<Value>& args) {
    // Arguments are reached by position: 0 is the version and 3 the address. What is written there
    // arrives in the caller's variables.
    args[0] = Value("Firebird 9");
    args[3] = Value("10.0.0.1");
    return Value(1);
  });
  Value version, database, protocol, address;
  EXPECT_EQ(gf_info_conexion(version, database, protocol, address).as_long(), 1);
  EXPECT_EQ(version.as_string(), "Firebird 9");
  EXPECT_EQ(address.as_string(), "10.0.0.1");

  // Removing the overrides brings back the real function but keeps the recorded calls.
  clear_host_overrides();
  EXPECT_TRUE(gf_nit_valido(text("16693949")).as_bool());
  set_host_call_recording(false);
  gf_nuevo_id();
  // Four calls so far: the format, the forced NIT check, the forced connection info and the real
  // NIT check. The key made with recording off is not counted.
  EXPECT_EQ(host_calls().size(), 4u);
  clear_host_calls();
  EXPECT_TRUE(host_calls().empty());
}

TEST_F(HostPure, ContextStartStateAndSettings) {
  // The company starts as null but already has the String type.
  EXPECT_TRUE(gs_empresa.is_null());
  EXPECT_EQ(gs_empresa.type(), ValueType::String);
  EXPECT_EQ(setting(kNivelesPrivilegiados).as_string(), "2,9,3");
  EXPECT_EQ(setting_list(kNivelesPrivilegiados), (std::vector<std::string>{"2", "9", "3"}));
  EXPECT_EQ(setting(kUsuariosAdministradores).as_string(), "admin");
  // The two lists are read in parallel by index, so their sizes must agree.
  EXPECT_EQ(gs_tipos_fiscales.size(), gs_tipos_fiscales_descripcion.size());
  EXPECT_TRUE(setting("no_existe").is_null());

  gs_empresa = Value("E1");
  // Entries are trimmed and blank ones dropped, so " root , ,admin2" gives two names and not
  // three.
  set_setting(kUsuariosAdministradores, Value(" root , ,admin2"));
  EXPECT_EQ(setting_list(kUsuariosAdministradores), (std::vector<std::string>{"root", "admin2"}));
  // A null setting gives an empty list; it does not fall back to the default "admin".
  set_setting(kUsuariosAdministradores, Value::null(ValueType::String));
  EXPECT_TRUE(setting_list(kUsuariosAdministradores).empty());
  reset_context();
  EXPECT_TRUE(gs_empresa.is_null());
  EXPECT_EQ(setting(kUsuariosAdministradores).as_string(), "admin");
}

TEST_F(HostPure, NivelPrivilegiadoFollowsTheSetting) {
  struct Case {
    const char* niveles;  // nullptr: the default setting
    Value nivel;
    bool privilegiado;
  };
  // Blanks are trimmed from the setting's entries but not from the level asked about, so " 5 , 7"
  // accepts "7" while " 9" is refused under the default. An empty setting has no entries, so even
  // an empty level does not match.
  const Case cases[] = {
      {nullptr, text("9"), true},  {nullptr, text("2"), true},   {nullptr, text("3"), true},
      {nullptr, text("1"), false}, {nullptr, text(""), false},   {nullptr, text(nullptr), false},
      {nullptr, text(" 9"), false}, {" 5 , 7", text("7"), true}, {" 5 , 7", text("9"), false},
      {"", text(""), false},
  };
  for (const Case& c : cases) {
    // Each case starts from the defaults again; otherwise a list set by an earlier row would apply
    // to rows that rely on the default.
    reset_context();
    if (c.niveles) set_setting(kNivelesPrivilegiados, text(c.niveles));
    Value r = gf_nivel_privilegiado(c.nivel);
    EXPECT_EQ(r.type(), ValueType::Boolean);
    EXPECT_EQ(r.as_bool(), c.privilegiado) << (c.niveles ? c.niveles : "default") << " / " << c.nivel.to_display();
  }
  reset_context();
}

TEST_F(HostPure, MissingTransactionIsARuntimeError) {
  // With no transaction set, asking for one throws.
  EXPECT_THROW(gnv_transaccion.of_transaccion(), std::runtime_error);
  // The same exception type reaches the caller of a database function, so it is not turned into a
  // null or an empty name.
  EXPECT_THROW(gf_nombre_empresa(text("E1")), std::runtime_error);
}

}  // namespace
}  // namespace tq5
