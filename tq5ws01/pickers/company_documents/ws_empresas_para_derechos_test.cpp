// ws_empresas_para_derechos: dw_2 following the current company, each typed level
// stored and committed at once, the check of the user's own level, a failed update
// rolled back, and what the user may not touch.
#include "tq5ws01/pickers/company_documents/ws_empresas_para_derechos.h"

#include <ostream>
#include <string>
#include <vector>

#include "common/services.h"
#include "tq5ws01/pickers/company_documents/empresas_test_support.h"

namespace tq5::pickers {
namespace {

using testing::caja;
using testing::lista;

constexpr const char* kNivel = "usuarios_empresas_nivel_de_acceso";

class ParaDerechos : public testing::EmpresasTest {
 protected:
  static ws_empresas_para_derechos& ventana(Window& w) { return dynamic_cast<ws_empresas_para_derechos&>(w); }
  static DataWindow& accesos(Window& w) { return *ventana(w).dw_2; }

  // The company dw_2 is showing ("" when empty), checked to be the same on every row.
  static std::string empresa_de_accesos(Window& w) {
    std::vector<std::string> empresas = column_texts(accesos(w), "empresas_id_empresa");
    if (empresas.empty()) return "";
    for (const std::string& e : empresas) EXPECT_EQ(e, empresas[0]);
    return empresas[0];
  }

  // Types `nivel` into the level of the user's row and presses Enter (which accepts it).
  static user::Action teclear_nivel(const char* usuario, std::string nivel) {
    return [usuario, nivel](Window& w) {
      DataWindow& dw = accesos(w);
      int64_t fila = dw.Find("usuarios_id_usuario='" + std::string(usuario) + "'", 1, dw.RowCount());
      ASSERT_GT(fila, 0) << usuario;
      ASSERT_EQ(user::focus_cell(dw, fila, kNivel), 1);
      ASSERT_EQ(user::type_in_cell(dw, nivel), 1);
      user::press_key(dw, vk::Enter);
    };
  }

  // The committed link rows of (user, company) and the level of the first.
  int64_t filas_de_enlace(const char* usuario, const char* empresa) {
    return leer("SELECT COUNT(*) FROM usuarios_empresas WHERE idf_usuario = ? AND idf_empresa = ?",
                {Value(usuario), Value(empresa)})
        .as_long();
  }
  Value nivel_guardado(const char* usuario, const char* empresa) {
    return leer("SELECT nivel_de_acceso FROM usuarios_empresas WHERE idf_usuario = ? AND idf_empresa = ?",
                {Value(usuario), Value(empresa)});
  }
};

// Right after opening dw_2 shows the remembered company; then it follows every change
// of the current company: arrows in the search box and in the list, the search.
TEST_F(ParaDerechos, TheAccessListFollowsTheCurrentCompany) {
  recordar("u9", Value("E-B"));
  std::vector<std::string> vistas;
  auto ver = [&](Window& w) { vistas.push_back(empresa_de_accesos(w)); };
  std::vector<std::string> usuarios, niveles;
  Value r = abrir("ws_empresas_para_derechos", Value(""),
                  {ver, [](Window& w) { user::press_key(caja(w), vk::UpArrow); }, ver,
                   [&](Window& w) {
                     usuarios = column_texts(accesos(w), "usuarios_id_usuario");
                     niveles = column_texts(accesos(w), kNivel);
                     user::press_key(lista(w), vk::DownArrow);
                   },
                   ver, user::type("sle_buscar", "agro"), ver, user::type("sle_buscar", "xyz"), ver,
                   [](Window& w) { caja(w).Text(""); user::type_text(caja(w), "b"); }, ver,
                   user::trigger("ue_seleccionar")});
  EXPECT_EQ(vistas, (std::vector<std::string>{"E-B", "E-A", "E-B", "E-A", "", "E-B"}));
  // every user, with his level on E-A; null where he has no link row
  EXPECT_EQ(usuarios, (std::vector<std::string>{"u1", "u9", "usin", "ux"}));
  EXPECT_EQ(niveles, (std::vector<std::string>{"1", "9", "<null>", "<null>"}));
  EXPECT_EQ(r, Value("E-B"));
}

// Without a remembered company the first one is current; without companies dw_2
// stays empty.
TEST_F(ParaDerechos, WithoutPreselectionTheFirstCompanyAndWithoutCompaniesNothing) {
  std::string vista = "?";
  auto ver = [&](Window& w) { vista = empresa_de_accesos(w); };
  EXPECT_EQ(abrir("ws_empresas_para_derechos", Value("ESCAPE"), {ver, user::trigger("ue_seleccionar")}),
            Value("E-A"));
  EXPECT_EQ(vista, "E-A");
  gs_usuario = Value("usin");
  EXPECT_EQ(abrir("ws_empresas_para_derechos", Value(""), {ver, user::trigger("ue_seleccionar")}), Value(""));
  EXPECT_EQ(vista, "");
}

// A level for a user without a link row inserts one; a second level on the same row
// updates it; an empty text is stored as such. Each change is committed by itself.
TEST_F(ParaDerechos, EachTypedLevelIsStoredAndCommittedAtOnce) {
  std::vector<std::pair<int64_t, Value>> tras;  // (link rows, level) after each change
  auto medir = [&](Window&) { tras.emplace_back(filas_de_enlace("usin", "E-A"), nivel_guardado("usin", "E-A")); };
  Value enlace_u1;
  abrir("ws_empresas_para_derechos", Value(""),
        {teclear_nivel("usin", "2"), medir, teclear_nivel("usin", "3"), medir, teclear_nivel("usin", ""), medir,
         teclear_nivel("u1", "3"),
         [&](Window& w) {
           enlace_u1 = accesos(w).GetItemString(1, "usuarios_empresas_idf_usuario");
         },
         user::trigger("ue_seleccionar")});
  ASSERT_EQ(tras.size(), 3u);
  EXPECT_EQ(tras[0], std::make_pair(int64_t{1}, Value("2")));
  EXPECT_EQ(tras[1], std::make_pair(int64_t{1}, Value("3")));
  EXPECT_EQ(tras[2], std::make_pair(int64_t{1}, Value("")));
  EXPECT_EQ(filas_de_enlace("u1", "E-A"), 1);
  EXPECT_EQ(nivel_guardado("u1", "E-A"), Value("3"));
  EXPECT_EQ(enlace_u1, Value("u1"));
  EXPECT_EQ(fines(), (std::vector<std::string>{"COMMIT", "COMMIT", "COMMIT", "COMMIT"}));
  EXPECT_TRUE(script::message_boxes().empty());
  EXPECT_EQ(filas_de_enlace("usin", "E-B"), 0);  // the other company is untouched
}

// Only a user whose own level on the company is privileged sets levels: a level-1
// user is told so and nothing is written, his own level included.
TEST_F(ParaDerechos, AUserWithoutAPrivilegedLevelChangesNoLevel) {
  gs_usuario = Value("u1");
  std::vector<std::string> niveles;
  abrir("ws_empresas_para_derechos", Value(""),
        {teclear_nivel("usin", "9"), teclear_nivel("u1", "9"),
         [&](Window& w) { niveles = column_texts(accesos(w), kNivel); }, user::trigger("ue_seleccionar")});
  const auto& cajas = script::message_boxes();
  ASSERT_EQ(cajas.size(), 2u);
  for (const auto& c : cajas) {
    EXPECT_EQ(c.title, "No puedo cambiar el nivel");
    EXPECT_EQ(c.text, "Solamente el administrador o usuarios con derecho pueden asignar niveles de acceso");
  }
  EXPECT_EQ(niveles, (std::vector<std::string>{"1", "9", "<null>", "<null>"}));
  EXPECT_EQ(filas_de_enlace("usin", "E-A"), 0);
  EXPECT_EQ(nivel_guardado("u1", "E-A"), Value("1"));
  EXPECT_TRUE(fines().empty());

  // The levels that count are the setting's.
  set_setting(kNivelesPrivilegiados, Value("1"));
  abrir("ws_empresas_para_derechos", Value(""), {teclear_nivel("usin", "4"), user::trigger("ue_seleccionar")});
  EXPECT_EQ(nivel_guardado("usin", "E-A"), Value("4"));
}

// The user's own level cannot be read: the database's text, not the rights refusal;
// the typed text is dropped and nothing is written. The next level typed is stored.
TEST_F(ParaDerechos, AFailedReadOfTheUsersOwnLevelIsReportedAndWritesNothing) {
  std::vector<std::string> niveles;
  DWItemStatus estado{};
  int64_t enlaces = -1;
  std::vector<std::string> fines_tras_fallar;
  abrir("ws_empresas_para_derechos", Value(""),
        {[&](Window&) { tr_->fail_named("nivel_de_acceso_de_usuario", 1, "falla inyectada"); },
         teclear_nivel("usin", "2"),
         [&](Window& w) {
           niveles = column_texts(accesos(w), kNivel);
           estado = accesos(w).GetItemStatus(3, 0, DWBuffer::Primary);
           fines_tras_fallar = fines();
           ASSERT_EQ(tr_->COMMIT(), 0);  // a later, unrelated COMMIT
           enlaces = filas_de_enlace("usin", "E-A");
         },
         teclear_nivel("usin", "2"), user::trigger("ue_seleccionar")});
  const auto& cajas = script::message_boxes();
  ASSERT_EQ(cajas.size(), 1u);
  EXPECT_EQ(cajas[0].title, "Error");
  EXPECT_EQ(cajas[0].text, "falla inyectada");
  EXPECT_EQ(niveles, (std::vector<std::string>{"1", "9", "<null>", "<null>"}));
  EXPECT_EQ(estado, DWItemStatus::NotModified);
  EXPECT_TRUE(fines_tras_fallar.empty());
  EXPECT_EQ(enlaces, 0);
  EXPECT_EQ(nivel_guardado("usin", "E-A"), Value("2"));
}

// An update the database refuses is rolled back, never committed; the list's own
// report tells why. The row can then be stored with a good level.
TEST_F(ParaDerechos, AFailedUpdateIsRolledBack) {
  abrir("ws_empresas_para_derechos", Value(""),
        {teclear_nivel("usin", std::string(21, '9')),  // the column holds 20 characters
         [&](Window&) {
           EXPECT_EQ(fines(), (std::vector<std::string>{"ROLLBACK"}));
           EXPECT_EQ(filas_de_enlace("usin", "E-A"), 0);
         },
         teclear_nivel("usin", "2"), user::trigger("ue_seleccionar")});
  EXPECT_EQ(fines(), (std::vector<std::string>{"ROLLBACK", "COMMIT"}));
  EXPECT_EQ(filas_de_enlace("usin", "E-A"), 1);
  EXPECT_EQ(nivel_guardado("usin", "E-A"), Value("2"));
  ASSERT_EQ(script::message_boxes().size(), 1u);
  EXPECT_NE(script::message_boxes()[0].text.find("truncation"), std::string::npos) << script::message_boxes()[0].text;
}

// A typed level failing at each point of its store: the link row's INSERT (a user
// without one) or UPDATE (a user with one), or the COMMIT after either.
struct PuntoDeFalla {
  const char* nombre;
  const char* usuario;
  bool commit;  // false: the list's statement fails
  const char* empieza;
  DWItemStatus estado;  // the row's status, kept
};

void PrintTo(const PuntoDeFalla& p, std::ostream* os) { *os << p.nombre; }

const PuntoDeFalla kPuntosDeFalla[] = {
    {"Insert", "usin", false, "INSERT INTO usuarios_empresas", DWItemStatus::NewModified},
    {"Update", "u1", false, "UPDATE usuarios_empresas", DWItemStatus::DataModified},
    {"CommitAfterInsert", "usin", true, "COMMIT", DWItemStatus::NewModified},
    {"CommitAfterUpdate", "u1", true, "COMMIT", DWItemStatus::DataModified},
};

class LevelStoreFailingAt : public ParaDerechos, public ::testing::WithParamInterface<PuntoDeFalla> {};

// The database's text in an "Error" box, a ROLLBACK, nothing stored (not even by a later
// COMMIT) and the row still to be stored; the next level typed stores one link row.
TEST_P(LevelStoreFailingAt, KeepsDatabaseAndStatusAndTheNextLevelIsStoredOnce) {
  const PuntoDeFalla& p = GetParam();
  const int64_t filas_antes = filas_de_enlace(p.usuario, "E-A");
  const Value nivel_antes = nivel_guardado(p.usuario, "E-A");
  std::string fallida;
  DWItemStatus estado{};
  auto inyectar = [&](Window&) {
    if (p.commit) {
      tr_->fail_next_commit("falla inyectada");
    } else {
      tr_->fail_named("d_niveles_de_acceso_empresa", 1, "falla inyectada");
    }
    tr_->clear_log();
  };
  auto despues_de_fallar = [&](Window& w) {
    for (const auto& s : tr_->log())
      if (s.sqlcode < 0 && fallida.empty()) fallida = s.sql;
    const std::vector<std::string> esperados =
        p.commit ? std::vector<std::string>{"COMMIT", "ROLLBACK"} : std::vector<std::string>{"ROLLBACK"};
    EXPECT_EQ(fines(), esperados);
    DataWindow& dw = accesos(w);
    estado = dw.GetItemStatus(dw.Find("usuarios_id_usuario='" + std::string(p.usuario) + "'", 1, dw.RowCount()), 0,
                              DWBuffer::Primary);
    ASSERT_EQ(tr_->COMMIT(), 0);  // a later, unrelated COMMIT
    EXPECT_EQ(filas_de_enlace(p.usuario, "E-A"), filas_antes);
    EXPECT_EQ(nivel_guardado(p.usuario, "E-A"), nivel_antes);
  };
  abrir("ws_empresas_para_derechos", Value(""),
        {inyectar, teclear_nivel(p.usuario, "7"), despues_de_fallar, teclear_nivel(p.usuario, "8"),
         user::trigger("ue_seleccionar")});
  EXPECT_EQ(fallida.rfind(p.empieza, 0), 0u) << fallida;
  EXPECT_EQ(estado, p.estado);
  const auto& cajas = script::message_boxes();
  ASSERT_EQ(cajas.size(), 1u);
  EXPECT_EQ(cajas[0].title, "Error");
  EXPECT_NE(cajas[0].text.find("falla inyectada"), std::string::npos) << cajas[0].text;
  EXPECT_EQ(filas_de_enlace(p.usuario, "E-A"), 1);
  EXPECT_EQ(nivel_guardado(p.usuario, "E-A"), Value("8"));
}

INSTANTIATE_TEST_SUITE_P(EveryPoint, LevelStoreFailingAt, ::testing::ValuesIn(kPuntosDeFalla),
                         [](const auto& info) { return std::string(info.param.nombre); });

// The toolbar is hidden; dw_2 takes the host's background colour and only its level
// takes typing. Enter in the company list and a double-click accept.
TEST_F(ParaDerechos, TheToolbarIsHiddenAndOnlyTheLevelIsEditable) {
  gl_color_fondo = Value(int64_t{12632256});
  std::vector<std::string> editables;
  bool barra_visible = true;
  std::string color;
  Value r = abrir("ws_empresas_para_derechos", Value(""),
                  {[&](Window& w) {
                     barra_visible = ventana(w).uo_1->Visible();
                     color = accesos(w).Describe("datawindow.color");
                     DataWindow& dw = accesos(w);
                     for (const char* c : {"usuarios_id_usuario", "empresas_id_empresa", "usuarios_empresas_idf_empresa",
                                           "usuarios_empresas_idf_usuario", kNivel, "usuarios_nombre"}) {
                       user::focus_cell(dw, 1, c);
                       if (dw.GetColumnName() == c && user::type_in_cell(dw, "x") == 1) editables.push_back(c);
                       dw.SetText(dw.GetItemString(1, c).to_display());
                     }
                   },
                   [](Window& w) { user::press_key(lista(w), vk::Enter); }});
  EXPECT_FALSE(barra_visible);
  EXPECT_EQ(color, "12632256");
  EXPECT_EQ(editables, (std::vector<std::string>{kNivel}));
  EXPECT_EQ(r, Value("E-A"));
  EXPECT_EQ(abrir("ws_empresas_para_derechos", Value(""), {user::double_click("dw_1", 2, "nombre")}), Value("E-B"));
}

}  // namespace
}  // namespace tq5::pickers
