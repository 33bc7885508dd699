// Shared set-up of the lookup tests: the host's definitions, an in-memory
// transaction, and a caller window that opens lookups by class name the way the
// system's windows do.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/datawindow_control.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/host/windows.h"
#include "common/message.h"
#include "common/window.h"
#include "runtime/core/scripted_user.h"
#include "runtime/datawindow/definition.h"
#include "runtime/datawindow/fake_transaction.h"

namespace tq5::selection::testing {

// The caller: opens a lookup modally and keeps the text it answered.
class w_llamador_t : public Window {
  TQ5_CLASS(w_llamador_t, Window)

 public:
  Value abrir(std::string_view clase, const Value& texto) {
    OpenWithParm(clase, texto);
    return Message().StringParm;
  }
  // An object parameter brings no text of its own: the text starts as "".
  Value abrir(std::string_view clase, const Structure& parametro) {
    Message().StringParm = Value("");
    OpenWithParm(clase, parametro);
    return Message().StringParm;
  }
  Value abrir(std::string_view clase, PowerObject& parametro) {
    Message().StringParm = Value("");
    OpenWithParm(clase, parametro);
    return Message().StringParm;
  }
};

class SelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all();
    static const bool folder_added = [] {
      const char* src = std::getenv("TQ5_SOURCE_DIR");
      dw::DefinitionRegistry::global().add_folder(std::string(src ? src : ".") + "/host/definitions");
      return true;
    }();
    (void)folder_added;
    gnv_transaccion.set(&tx);
    Open("w_llamador_t");
    llamador = dynamic_cast<w_llamador_t*>(last_opened_window());
    ASSERT_NE(llamador, nullptr);
  }
  void TearDown() override {
    EXPECT_TRUE(runtime_errors().empty()) << runtime_errors().front().message;
    reset_all();
  }
  static void reset_all() {
    reset_runtime();
    reset_host_windows();
    reset_host_functions();
    reset_context();
  }
  // The texts of `column` in the list's rows, in order ("<null>" for a null).
  static std::vector<std::string> column_texts(DataWindowEngine& dw, std::string_view column) {
    std::vector<std::string> out;
    for (int64_t r = 1; r <= dw.RowCount(); ++r) {
      Value v = dw.GetItemString(r, column);
      out.push_back(v.is_null() ? "<null>" : v.as_string());
    }
    return out;
  }

  dw::testing::FakeTransaction tx;
  w_llamador_t* llamador = nullptr;
};

}  // namespace tq5::selection::testing
