// ws_perfiles_de_conexion: profiles from an INI file, closing at once for 0 and 1.
#include "tq5ws01/selection/ws_perfiles_de_conexion.h"

#include <filesystem>
#include <fstream>

#include "tq5ws01/selection/selection_test_support.h"

namespace tq5::selection::testing {
namespace {

// Writes a small INI file for each case, passes its path to the window and removes the file
// afterwards.
class Perfiles : public SelectionTest {
 protected:
  void TearDown() override {
    std::filesystem::remove(ini);
    SelectionTest::TearDown();
  }
  // Writes the INI file with `listado` (none when null) and the sections given.
  std::string write(const char* listado, const std::string& secciones = "") {
    // The stream is closed when it leaves this function, so the file is complete before the window
    // reads it. Each call overwrites the previous contents.
    std::ofstream f(ini);
    if (listado) f << "[Perfiles]\nListado=" << listado << "\n";
    f << secciones;
    return ini.string();
  }
  // The test's name is part of the file name, so two tests of this fixture do not share a file.
  std::filesystem::path ini = std::filesystem::temp_directory_path() /
                              ("tq5_perfiles_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".ini");
};

TEST_F(Perfiles, NoProfileOrOneClosesAtOnce) {
  struct Case {
    const char* listado;
    const char* result;
  };
  // "P1;" is still one profile, because the blank piece after the last ";" adds no row. An empty
  // list and a file without the [Perfiles] section both count as none.
  const Case cases[] = {{"P1", "P1"}, {"P1;", "P1"}, {"", ""}, {nullptr, ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(llamador->abrir("ws_perfiles_de_conexion", write(c.listado)), Value(c.result))
        << (c.listado ? c.listado : "<none>");
    // This must be an ASSERT: back() on an empty list is undefined.
    ASSERT_FALSE(opened_windows().empty());
    EXPECT_FALSE(opened_windows().back().closed_when_idle);  // it closed itself in open
  }
  // A file that does not exist reads like one with no profiles.
  EXPECT_EQ(llamador->abrir("ws_perfiles_de_conexion", "/no/existe.ini"), Value(""));
}

TEST_F(Perfiles, SeveralProfilesAreListedWithTheirNames) {
  // Blanks around an id stay part of it and name its section.
  std::string file = write("B; A ;;C", "[ A ]\nNombre=Oficina\n[B]\nNombre=Casa\n");
  // The empty piece between the two separators is a row of its own. It has no name, and neither
  // has "C", which has no section in the file.
  user::when_opens("ws_perfiles_de_conexion", {[](Window& w) {
                     DataWindow& l = *w.control<DataWindow>("dw_1");
                     EXPECT_EQ(column_texts(l, "perfil"), (std::vector<std::string>{"B", " A ", "", "C"}));
                     EXPECT_EQ(column_texts(l, "nombre"), (std::vector<std::string>{"Casa", "Oficina", "", ""}));
                     EXPECT_EQ(l.GetSelectedRow(0), 1);
                     user::type_text(*w.control<SingleLineEdit>("sle_buscar"), "casa");  // never filters
                     EXPECT_EQ(l.RowCount(), 4);
                   },
                                                user::trigger("ue_seleccionar")});
  EXPECT_EQ(llamador->abrir("ws_perfiles_de_conexion", file), Value("B"));
  struct Case {
    int row;
    const char* result;
  };
  // Row 3 returns the same "" as a file without profiles, so a caller cannot tell the two apart by
  // the result.
  for (Case c : {Case{2, " A "}, Case{3, ""}, Case{4, "C"}}) {
    user::when_opens("ws_perfiles_de_conexion", {user::double_click("dw_1", c.row, "perfil")});
    EXPECT_EQ(llamador->abrir("ws_perfiles_de_conexion", file), Value(c.result)) << c.row;
  }
}

TEST_F(Perfiles, IdsBeyondThe255thCharacterAfterTheFirstSeparatorAreDropped) {
  // After "A;" come 254 characters and a ";", exactly the 255 that are read, so "C" never reaches
  // the list.
  std::string largo(254, 'x');
  std::string file = write(("A;" + largo + ";C").c_str());
  user::when_opens("ws_perfiles_de_conexion", {[&](Window& w) {
                     EXPECT_EQ(column_texts(*w.control<DataWindow>("dw_1"), "perfil"),
                               (std::vector<std::string>{"A", largo}));
                   }});
  llamador->abrir("ws_perfiles_de_conexion", file);
}

}  // namespace
}  // namespace tq5::selection::testing
