/*
 * Tests opening windows by class name and reaching the frame, from the caller's side. Input
 * travels in Message().StringParm, and the results are read from the records of opener calls,
 * frame calls, host calls and opened windows. Modal windows need their user actions queued with
 * user::when_opens before OpenWithParm, because that call returns only once the window has closed.
 * Their answer is then in StringParm, so it must be read before another call replaces it.
 */
#include "host/windows/host_windows.h"
#include "host/windows/test_support.h"

namespace tq5 {
namespace {

using testing_host::HostTest;

class Opener : public HostTest {};

TEST_F(Opener, RecordsStringParmAtCallTimeAndOpensASheetOfTheFrame) {
  // The frame has to exist first: of_abrir_ventana opens a sheet only when frame_window() finds
  // one, and otherwise calls OpenWithParm.
  w_marco& frame = open_frame();
  Message().StringParm = Value("D-17");
  EXPECT_EQ(gnv_ventanas.of_abrir_ventana("wr_documento_contable"), 1);
  Message().StringParm = Value::null(ValueType::String);
  gnv_ventanas.of_abrir_ventana("wr_documento_contable");

  // Each record holds its own copy of the parameter, so setting StringParm to null for the second
  // call must leave "D-17" in the first.
  ASSERT_EQ(opener_calls().size(), 2u);
  EXPECT_EQ(opener_calls()[0].class_name, "wr_documento_contable");
  EXPECT_EQ(opener_calls()[0].string_parm, Value("D-17"));
  EXPECT_TRUE(opener_calls()[1].string_parm.is_null());

  // Entry 0 is the frame itself, so the first sheet is entry 1.
  const OpenRecord& rec = opened_windows()[1];
  EXPECT_TRUE(rec.sheet);
  EXPECT_EQ(rec.parent_class, "w_marco");
  auto* sheet = dynamic_cast<wr_documento_contable*>(find_window("wr_documento_contable"));
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->ParentWindow(), &frame);
  EXPECT_EQ(sheet->is_parametro, "D-17");
  EXPECT_EQ(sheet->Title(), "Documento contable D-17");
}

TEST_F(Opener, UnknownClassIsRecordedThenARuntimeError) {
  Message().StringParm = Value("x");
  EXPECT_THROW(gnv_ventanas.of_abrir_ventana("w_no_existe"), RuntimeError);
  // of_abrir_ventana records the call before it tries to open the window, so the record remains
  // although the opening threw.
  ASSERT_EQ(opener_calls().size(), 1u);
}

TEST_F(Opener, FrameOpensOnFirstUseAndRecordsWhatItReceives) {
  EXPECT_EQ(frame_window(), nullptr);
  Message().StringParm = Value("1234567-8");
  // Reaching through gw_marco opens the frame when there is none. The upper-case name also checks
  // that events are found regardless of case, since the handler is ue_open_clientes.
  gw_marco->TriggerEvent("UE_OPEN_CLIENTES");
  w_marco* frame = frame_window();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->ParentWindow(), nullptr);
  frame->PostEvent("ue_mastersearch");
  EXPECT_EQ(frame_calls().size(), 1u);  // posted: not yet
  run_until_idle();
  // A null menu is allowed and is recorded with an empty class name, which entry 2 checks below.
  Menu* none = nullptr;
  gw_marco->wf_menu_de_ventana(none);
  std::unique_ptr<Menu> menu = CreateMenu(kMenuSheet);
  Menu* m = menu.get();
  gw_marco->wf_menu_de_ventana(m);

  // The order is the triggered event, the posted event, the null menu and the real menu.
  // run_until_idle() ahead of the menu calls is what puts the posted event second.
  ASSERT_EQ(frame_calls().size(), 4u);
  EXPECT_EQ(frame_calls()[0].function, "ue_open_clientes");
  EXPECT_EQ(frame_calls()[0].string_parm, Value("1234567-8"));
  EXPECT_EQ(frame_calls()[1].function, "ue_mastersearch");
  EXPECT_EQ(frame_calls()[2].object_class, "");
  EXPECT_EQ(frame_calls()[3].object_class, "m_korvanepc_sheet");
  EXPECT_EQ(&open_frame(), frame);  // not opened twice
}

TEST_F(Opener, FrameKeepsNullAndOutOfRangeToolbarValues) {
  w_marco& frame = open_frame();
  frame.ToolbarAlignment(Value::null(ValueType::Long));
  EXPECT_TRUE(frame.ToolbarAlignment().is_null());
  // The frame must hand back what it was given, without clamping it or replacing it with a
  // default.
  frame.ToolbarAlignment(Value(7));
  EXPECT_EQ(frame.ToolbarAlignment(), Value(7));
  frame.ToolbarVisible(Value::null(ValueType::Boolean));
  EXPECT_TRUE(frame.ToolbarVisible().is_null());
}

TEST_F(Opener, UrlAndConfigurationCallsAreRecorded) {
  f_abrir_url(Value("https://korvane.com"));
  gf_configurar(Value("configurado_"), Value("x"));
  EXPECT_EQ(script::opened_urls(), (std::vector<std::string>{"https://korvane.com"}));
  // Opening the address is dispatched as a host function too, so it takes entry 0 and
  // gf_configurar entry 1.
  ASSERT_EQ(host_calls().size(), 2u);
  EXPECT_EQ(host_calls()[1].function, "gf_configurar");
  EXPECT_EQ(host_calls()[1].args[0], Value("configurado_"));
}

TEST_F(Opener, HostSheetsAndModalWindowsOpenByName) {
  w_marco& frame = open_frame();
  for (std::string_view cls : {kVentanaImpresion, kVentanaImpresionAlterna, kVentanaDetalleRelacionado,
                               kVentanaRelacionadosA, kVentanaRelacionadosB}) {
    OpenSheetWithParm(cls, Value("ID9"), frame);
    // The cast to the shared base is enough for all five sheets, since is_parametro is filled by
    // w_hoja_host::open().
    auto* w = dynamic_cast<w_hoja_host*>(last_opened_window());
    ASSERT_NE(w, nullptr) << cls;
    EXPECT_EQ(w->is_parametro, "ID9");
  }
  user::when_opens(std::string(kVentanaSeleccionColor), {user::close_returning(Value("255"))});
  OpenWithParm(kVentanaSeleccionColor, Value::null(ValueType::String));
  EXPECT_EQ(Message().StringParm, Value("255"));
  OpenWithParm(kVentanaRegistroNit, "CF");
  // The record outlives the window, so it can still be read after the modal call has returned.
  EXPECT_TRUE(opened_windows().back().modal);
}

TEST_F(Opener, ColourChooserAnswersDigitsOrEmpty) {
  user::when_opens(std::string(kVentanaSeleccionColor), {user::click("cb_aceptar")});
  OpenWithParm(kVentanaSeleccionColor, "65280");
  EXPECT_EQ(Message().StringParm, Value("65280"));
  // "rojo" fails the digit test, so the first click must leave the window open; only then can the
  // click on cb_cancelar arrive and answer "".
  user::when_opens(std::string(kVentanaSeleccionColor),
                   {[](Window& w) { w.control("sle_color")->Text("rojo"); }, user::click("cb_aceptar"),
                    user::click("cb_cancelar")});
  OpenWithParm(kVentanaSeleccionColor, "1");
  EXPECT_EQ(Message().StringParm, Value(""));
}

}  // namespace
}  // namespace tq5
