/*
 * Builds an about window and fills it in two steps: create() adds the controls with fixed
 * captions, then open() overwrites six of those captions with values from the host and the
 * runtime. create() has to run first, because open() writes through the control pointers it sets.
 * The three connection lines share one control class whose click handler works on the control's
 * own current text, so a click copies whatever was last written there.
 */
#include "tq5win02/utility/w_a_korvanepc_about.h"

#include <string>

#include "common/builtins.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/registry.h"
#include "common/services.h"

namespace tq5::utility {

namespace {

constexpr const char* kTituloCopia = "Se ha puesto en el portapapeles/clipboard";

}  // namespace

TQ5_HANDLERS(w_a_korvanepc_about_st_copiable)

int w_a_korvanepc_about_st_copiable::clicked() {
  // The whole displayed line is copied, label and brackets included, and it replaces the previous
  // clipboard content.
  Clipboard(Text());
  MessageBox(kTituloCopia, Text());
  return 0;
}

TQ5_HANDLERS(w_a_korvanepc_about_pb_1)

int w_a_korvanepc_about_pb_1::clicked() {
  Close(w_);
  return 0;
}

TQ5_HANDLERS(w_a_korvanepc_about)
TQ5_REGISTER_CLASS(w_a_korvanepc_about)

w_a_korvanepc_about::w_a_korvanepc_about() {
  Title("Acerca de");
  Type(WindowType::Popup);
}

void w_a_korvanepc_about::create() {
  // Read once and used for the text link's caption and target and for both picture links, so the
  // three lead to the same address.
  const std::string sitio = setting(kDireccionWebFabricante).to_display();
  st_4 = &add_control<StaticText>("st_4");
  st_4->Text("Contabilidad general");
  st_runtimes = &add_control<StaticText>("st_runtimes");
  st_runtimes->Text("PB Runtimes");
  st_database = &add_control<w_a_korvanepc_about_st_copiable>("st_database");
  st_database->Text("Database");
  st_protocol = &add_control<w_a_korvanepc_about_st_copiable>("st_protocol");
  st_protocol->Text("Protocolo");
  st_db_version = &add_control<w_a_korvanepc_about_st_copiable>("st_db_version");
  st_db_version->Text("Versión de Firebird");
  shl_3 = &add_control<StaticHyperLink>("shl_3");
  shl_3->Text(sitio);
  shl_3->URL(sitio);
  st_6 = &add_control<StaticText>("st_6");
  st_6->Text("Haga clic en una línea de la conexión para copiarla.");
  st_3 = &add_control<StaticText>("st_3");
  st_3->Text("Contabilidad de partida doble para empresas de Guatemala");
  st_2 = &add_control<StaticText>("st_2");
  st_2->Text("Todos los derechos reservados.");
  pb_1 = &add_control<w_a_korvanepc_about_pb_1>("pb_1", *this);
  pb_1->Text("&Aceptar");
  st_version = &add_control<StaticText>("st_version");
  st_version->Text("Versión");
  st_compilado = &add_control<StaticText>("st_compilado");
  st_compilado->Text("Compilado");
  st_1 = &add_control<StaticText>("st_1");
  st_1->Text("Acerca de la aplicación");
  phl_1 = &add_control<PictureHyperLink>("phl_1");
  phl_1->PictureName("logo_fabricante.png");
  phl_1->URL(sitio);
  phl_2 = &add_control<PictureHyperLink>("phl_2");
  phl_2->PictureName("logo_aplicacion.png");
  phl_2->URL(sitio);
}

// The texts are joined as the language joins them: a null part makes its whole line
// empty. A null protocol adds no address; an empty one is not local.
void w_a_korvanepc_about::open() {
  // They start as empty strings, not nulls: a part the call leaves untouched shows as "[]", while
  // a null would blank its whole line.
  Value version_servidor(""), base_de_datos(""), protocolo(""), direccion("");
  gf_info_conexion(version_servidor, base_de_datos, protocolo, direccion);
  st_compilado->Text((Value("Compilado ") + gs_compilado).to_display());
  st_version->Text((Value("Versión ") + gs_version).to_display());
  st_db_version->Text((Value("Versión de Firebird [") + version_servidor + Value("]")).to_display());
  st_protocol->Text((Value("Protocolo [") + protocolo + Value("]")).to_display());
  st_database->Text((Value("Database [") + base_de_datos + Value("]")).to_display());
  // The null test comes first so that Lower() never receives a null protocol here. Case is folded
  // but blanks are kept: "LOCAL" adds no address, " local" does. The line is joined again as a
  // whole, so a null address would also wipe the protocol already written.
  if (!protocolo.is_null() && Lower(protocolo).as_string() != "local")
    st_protocol->Text((Value(st_protocol->Text()) + Value(" Dirección[") + direccion + Value("]")).to_display());
  Environment entorno;
  GetEnvironment(entorno);
  const std::string version_runtime = std::to_string(entorno.MajorRevision) + "." +
                                      std::to_string(entorno.MinorRevision) + "." +
                                      std::to_string(entorno.FixesRevision) + "." +
                                      std::to_string(entorno.BuildNumber);
  st_runtimes->Text("PB Runtimes " + version_runtime);
}

}  // namespace tq5::utility
