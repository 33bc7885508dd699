// ws_cuentas_sat: the blank row on top, the account remembered across openings, the
// sentinel for the blank row, and the keys of the list.
#include "tq5ws01/pickers/master_data/ws_cuentas_sat.h"

#include "tq5ws01/pickers/master_data/master_data_test_support.h"

namespace tq5::pickers {
namespace {

class CuentasSat : public testing::MasterDataTest {
 protected:
  // Opens the lookup with `parametro`, looks at it once "ue_postopen" has run, then
  // runs `luego`.
  Value abrir_sat(Vista& v, std::vector<user::Action> luego, const char* parametro = "") {
    return abrir("ws_cuentas_sat", Value(parametro), "id_cuenta_sat", v, std::move(luego));
  }
  static user::Action marcar(int64_t fila) {
    return [fila](Window& w) { lookup(w).wf_marcar_fila(fila); };
  }
};

const std::vector<std::string> kLista{"<null>", "SAT-T-2", "SAT-T-1", "SAT-T-3", ""};

TEST_F(CuentasSat, TheBlankRowIsOnTopWhateverTheParameterAndEnterInTheListAcceptsIt) {
  for (const char* parametro : {"", "ESCAPE", "SAT-T-1"}) {
    reset_class_variables();
    Vista v;
    // Enter in the list accepts although Enter in the search box would not.
    EXPECT_EQ(abrir_sat(v, {user::press("dw_1", vk::Enter)}, parametro), Value("(NULL!ID)")) << parametro;
    EXPECT_EQ(v.filas, kLista) << parametro;
    EXPECT_EQ(v.seleccionada, 1) << parametro;
  }
  EXPECT_TRUE(ws_cuentas_sat::shared->ss_ultima_cuenta_sat.as_string().empty());
}

TEST_F(CuentasSat, TheAccountAcceptedLastIsMarkedAgainUntilAnotherRealOneIsAccepted) {
  Vista v;
  EXPECT_EQ(abrir_sat(v, {marcar(3), user::trigger("ue_seleccionar")}), Value("SAT-T-1"));
  // Marked at once, and answered again without touching anything.
  EXPECT_EQ(abrir_sat(v, {user::trigger("ue_seleccionar")}), Value("SAT-T-1"));
  EXPECT_EQ(v.seleccionada, 3);
  EXPECT_EQ(v.retorno, Value("SAT-T-1"));
  // The blank row and the row with an empty id answer without being remembered.
  EXPECT_EQ(abrir_sat(v, {marcar(1), user::trigger("ue_seleccionar")}), Value("(NULL!ID)"));
  EXPECT_EQ(abrir_sat(v, {marcar(5), user::trigger("ue_seleccionar")}), Value(""));
  abrir_sat(v, {user::close_plain()});
  EXPECT_EQ(v.seleccionada, 3);
  // Cancel remembers nothing either.
  abrir_sat(v, {marcar(4), user::press("sle_buscar", vk::Escape)});
  abrir_sat(v, {user::close_plain()});
  EXPECT_EQ(v.seleccionada, 3);
  // Another company: its list does not hold the account, the blank row stays marked;
  // back in the first company the account is marked again.
  gs_empresa = Value("EMP-O");
  abrir_sat(v, {user::close_plain()});
  EXPECT_EQ(v.filas, (std::vector<std::string>{"<null>", "SAT-O-1"}));
  EXPECT_EQ(v.seleccionada, 1);
  EXPECT_EQ(v.retorno, Value("(NULL!ID)"));
  gs_empresa = Value("EMP-T");
  abrir_sat(v, {user::close_plain()});
  EXPECT_EQ(v.seleccionada, 3);
}

TEST_F(CuentasSat, CtrlQInTheListDoesNothingAndUpAndDownMove) {
  Vista v;
  bool abierta = false;
  const Value r = abrir_sat(v, {user::press("dw_1", vk::Q, keyflags::Control),
                                [&](Window& w) { abierta = !w.is_closed(); }, user::press("dw_1", vk::DownArrow),
                                user::press("dw_1", vk::DownArrow), user::press("dw_1", vk::UpArrow),
                                user::press("dw_1", vk::Enter)});
  EXPECT_TRUE(abierta);
  EXPECT_EQ(r, Value("SAT-T-2"));
}

TEST_F(CuentasSat, SearchesTheIdAndTheThreeNamesWithoutRegardToAccents) {
  struct Caso {
    const char* texto;
    std::vector<std::string> quedan;
  };
  for (const Caso& c : {
           Caso{"debito", {"SAT-T-3"}},
           Caso{"activo credito", {"SAT-T-2"}},
           Caso{"sat-t-1", {"SAT-T-1"}},
           Caso{"codigo", {""}},
       }) {
    reset_class_variables();
    Vista v;
    const Value r = abrir_sat(
        v, {user::type("sle_buscar", c.texto), [&](Window& w) { v = ver(w, "id_cuenta_sat"); },
            user::trigger("ue_seleccionar")});
    EXPECT_EQ(v.filas, c.quedan) << c.texto;
    EXPECT_EQ(r, Value(c.quedan.front())) << c.texto;
  }
}

}  // namespace
}  // namespace tq5::pickers
