// w_a_korvanepc_about: the six texts set on opening (the connection lines built from
// gf_info_conexion, the address shown only for a connection that is not local, the
// runtime's version), copying a connection line, and the close button.
#include "tq5win02/utility/w_a_korvanepc_about.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "tq5win02/utility/utility_test_support.h"

namespace tq5::utility::testing {
namespace {

// Each test first decides what gf_info_conexion answers and then opens the window through abrir(),
// because the texts are set once, during opening.
class Acerca : public UtilityTest {
 protected:
  // gf_info_conexion answers these four texts (null allowed).
  static void conexion(Value version, Value base, Value protocolo, Value direccion) {
    // The values are captured by copy, so they outlive this call. They are written into the
    // argument list in place, in the order open() passes its variables: version, database,
    // protocol, address. open() does not look at the returned 1.
    override_host_function("gf_info_conexion", [=](std::vector<Value>& a) {
      a[0] = version;
      a[1] = base;
      a[2] = protocolo;
      a[3] = direccion;
      return Value(1);
    });
  }
  // Opens the window by its class name and finds it again by the same name, so these tests also
  // depend on the class being registered. The reference is good until the window is closed.
  static w_a_korvanepc_about& abrir() {
    Open("w_a_korvanepc_about");
    auto* w = dynamic_cast<w_a_korvanepc_about*>(find_window("w_a_korvanepc_about"));
    EXPECT_NE(w, nullptr);
    return *w;
  }
};

// The expected list follows the add_control() calls in create(); moving one of them there changes
// the order seen here.
TEST_F(Acerca, TheControlsComeInTheirOrder) {
  conexion("3.0.11", "demo.fdb", "TCPv4", "10.0.0.5");
  std::vector<std::string> nombres;
  for (Control* c : abrir().controls()) nombres.push_back(c->name());
  EXPECT_EQ(nombres, (std::vector<std::string>{"st_4", "st_runtimes", "st_database", "st_protocol", "st_db_version",
                                               "shl_3", "st_6", "st_3", "st_2", "pb_1", "st_version", "st_compilado",
                                               "st_1", "phl_1", "phl_2"}));
}

TEST_F(Acerca, OpeningSetsTheSixTextsAsTheHostGivesThem) {
  // The globals and the runtime version must be set before abrir(), since open() reads them just
  // once.
  gs_version = Value("5.2");
  gs_compilado = Value("12/03/2026 10:15");
  script::set_runtime_version(5, 1, 0, 12);
  conexion("2.5.9", "contabilidad", "tcp", "servidor");
  w_a_korvanepc_about& w = abrir();
  EXPECT_EQ(w.st_version->Text(), "Versión 5.2");
  EXPECT_EQ(w.st_compilado->Text(), "Compilado 12/03/2026 10:15");
  EXPECT_EQ(w.st_db_version->Text(), "Versión de Firebird [2.5.9]");
  EXPECT_EQ(w.st_database->Text(), "Database [contabilidad]");
  EXPECT_EQ(w.st_protocol->Text(), "Protocolo [tcp] Dirección[servidor]");
  EXPECT_EQ(w.st_runtimes->Text(), "PB Runtimes 5.1.0.12");
  // One host call is recorded, and its arguments are the four empty strings open() passed in, not
  // the answers written over them afterwards.
  ASSERT_EQ(host_calls().size(), 1u);
  EXPECT_EQ(host_calls()[0].args, (std::vector<Value>{Value(""), Value(""), Value(""), Value("")}));
}

// Only the word "local", in any case and without blanks, is a local connection.
TEST_F(Acerca, TheAddressIsShownForEveryProtocolButLocal) {
  struct Caso {
    Value protocolo;
    const char* linea;
  };
  const Caso casos[] = {
      {Value("local"), "Protocolo [local]"},
      {Value("LOCAL"), "Protocolo [LOCAL]"},
      {Value("Local"), "Protocolo [Local]"},
      {Value(" local"), "Protocolo [ local] Dirección[servidor]"},
      {Value("local "), "Protocolo [local ] Dirección[servidor]"},
      {Value("TCPv4"), "Protocolo [TCPv4] Dirección[servidor]"},
      {Value(""), "Protocolo [] Dirección[servidor]"},
      {Value::null(ValueType::String), ""},  // a null part empties the line, and adds no address
  };
  for (const Caso& c : casos) {
    conexion("3.0", "base", c.protocolo, "servidor");
    w_a_korvanepc_about& w = abrir();
    EXPECT_EQ(w.st_protocol->Text(), c.linea) << c.protocolo.to_display();
    // The window must be gone before the next case: the lookup in abrir() goes by name, and a
    // window left open would still show the previous protocol's text.
    Close(w);
    run_until_idle();
  }
}

// Empty is not null: the labels and brackets stay. An empty protocol also differs from "local", so
// the address part is added, with nothing between its brackets.
TEST_F(Acerca, EmptyConnectionTextsShowTheBareLiterals) {
  conexion("", "", "", "");
  w_a_korvanepc_about& w = abrir();
  EXPECT_EQ(w.st_db_version->Text(), "Versión de Firebird []");
  EXPECT_EQ(w.st_database->Text(), "Database []");
  EXPECT_EQ(w.st_protocol->Text(), "Protocolo [] Dirección[]");
}

TEST_F(Acerca, AClickOnAConnectionLineCopiesItAndConfirmsIt) {
  conexion("3.0.11", "contabilidad", "tcp", "servidor");
  w_a_korvanepc_about& w = abrir();
  // A known starting text, so the first check can pass only if the click replaced it.
  Clipboard("antes");
  user::click(*w.st_protocol);
  EXPECT_EQ(script::clipboard(), "Protocolo [tcp] Dirección[servidor]");
  user::click(*w.st_database);
  EXPECT_EQ(script::clipboard(), "Database [contabilidad]");  // only the second line stays
  user::click(*w.st_db_version);
  EXPECT_EQ(script::clipboard(), "Versión de Firebird [3.0.11]");
  // The boxes accumulate over the three clicks, in click order, which is why textos lists
  // protocol, database and version in that sequence.
  const auto cajas = script::message_boxes();
  ASSERT_EQ(cajas.size(), 3u);
  const char* textos[] = {"Protocolo [tcp] Dirección[servidor]", "Database [contabilidad]",
                          "Versión de Firebird [3.0.11]"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(cajas[i].title, "Se ha puesto en el portapapeles/clipboard");
    EXPECT_EQ(cajas[i].text, textos[i]);
    // The click handler passes only a title and a text, so the icon and the buttons checked here
    // are the defaults of MessageBox().
    EXPECT_EQ(cajas[i].icon, Icon::Information);
    EXPECT_EQ(cajas[i].buttons, Buttons::OK);
  }
}

TEST_F(Acerca, TheOtherTextsCopyNothingAndPb1Closes) {
  conexion("3.0.11", "contabilidad", "tcp", "servidor");
  w_a_korvanepc_about& w = abrir();
  // This marker must survive all the clicks below; these controls are plain StaticText, without
  // the copying handler.
  Clipboard("antes");
  for (Control* c : {static_cast<Control*>(w.st_runtimes), static_cast<Control*>(w.st_version),
                     static_cast<Control*>(w.st_compilado), static_cast<Control*>(w.st_1),
                     static_cast<Control*>(w.st_2), static_cast<Control*>(w.st_3), static_cast<Control*>(w.st_4),
                     static_cast<Control*>(w.st_6)})
    user::click(*c);
  EXPECT_EQ(script::clipboard(), "antes");
  EXPECT_TRUE(script::message_boxes().empty());
  user::click(*w.pb_1);
  // Lets the close triggered by the click finish before the window is looked up.
  run_until_idle();
  EXPECT_EQ(find_window("w_a_korvanepc_about"), nullptr);
}

// The host's own connection information, on a real database: the embedded engine is a
// local connection, and nothing shown holds a password.
TEST_F(Acerca, TheRealConnectionShowsNoPassword) {
  // The variable is set only while base_de_datos() connects. Its value is a distinctive text that
  // the loop below searches for in every control.
  setenv("ISC_PASSWORD", "clave-de-prueba-7731", 1);
  // No extra rows are needed. conexion() is not called in this test, so the host's own
  // gf_info_conexion answers.
  base_de_datos("");
  unsetenv("ISC_PASSWORD");
  w_a_korvanepc_about& w = abrir();
  EXPECT_NE(w.st_db_version->Text(), "Versión de Firebird []");
  // Only the file name is looked for, so the directory of the fresh database does not matter.
  EXPECT_NE(w.st_database->Text().find(db_->file().filename().string()), std::string::npos) << w.st_database->Text();
  EXPECT_EQ(w.st_protocol->Text(), "Protocolo [local]");
  for (Control* c : w.controls()) {
    EXPECT_EQ(c->Text().find("clave-de-prueba-7731"), std::string::npos) << c->name();
    EXPECT_EQ(c->Text().find("masterkey"), std::string::npos) << c->name();
  }
}

}  // namespace
}  // namespace tq5::utility::testing
