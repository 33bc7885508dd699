// ws_cuentas_cuadraticas: the "Sin cuenta cuadrática" row on top, the accounts of the
// table as it holds them, and what accepting answers.
#include "tq5ws01/pickers/master_data/ws_cuentas_cuadraticas.h"

#include "tq5ws01/pickers/master_data/master_data_test_support.h"

namespace tq5::pickers {
namespace {

class CuentasCuadraticas : public testing::MasterDataTest {};

TEST_F(CuentasCuadraticas, TheFirstRowStandsForNoneAndAnswersNull) {
  for (const char* parametro : {"", "ESCAPE"}) {
    Vista v;
    std::string nombre;
    const Value r = abrir("ws_cuentas_cuadraticas", Value(parametro), "id_cuenta_cuadratica", v,
                          {[&](Window& w) { nombre = lookup(w).dw_1->GetItemString(1, "nombre").as_string(); },
                           user::trigger("ue_seleccionar")});
    EXPECT_TRUE(r.is_null()) << parametro << ": " << r.to_display();
    EXPECT_EQ(nombre, "Sin cuenta cuadrática");
    // Every company's accounts, and those of none.
    EXPECT_EQ(v.filas, (std::vector<std::string>{"<null>", "CQ-T-1", "CQ-O-1", " CQ-sin "})) << parametro;
    EXPECT_EQ(v.seleccionada, 1);
  }
}

TEST_F(CuentasCuadraticas, AnAccountIsAnsweredAsStoredAndTheFirstRowIsSearchedLikeAnyOther) {
  struct Caso {
    const char* texto;
    std::vector<std::string> quedan;
  };
  for (const Caso& c : {
           Caso{"", {"<null>", "CQ-T-1", "CQ-O-1", " CQ-sin "}},
           Caso{"sin", {"<null>", " CQ-sin "}},  // "Sin cuenta cuadrática" and the id
           Caso{"conc", {"CQ-T-1", "CQ-O-1"}},   // the first row hidden
           Caso{"conciliacion", {"CQ-T-1"}},
       }) {
    Vista v;
    std::vector<user::Action> luego;
    if (*c.texto) luego.push_back(user::type("sle_buscar", c.texto));
    luego.push_back([&](Window& w) { v = ver(w, "id_cuenta_cuadratica"); });
    luego.push_back(user::click("dw_1", static_cast<int64_t>(c.quedan.size()), "nombre"));
    luego.push_back(user::trigger("ue_seleccionar"));
    const Value r = abrir("ws_cuentas_cuadraticas", Value(""), "id_cuenta_cuadratica", v, luego);
    EXPECT_EQ(v.filas, c.quedan) << c.texto;
    EXPECT_EQ(r, Value(c.quedan.back())) << c.texto;
  }
}

}  // namespace
}  // namespace tq5::pickers
