// What the interpreter's tests share: a fixture that replays a script in-process and
// keeps the transcript and the errors apart.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "common/host/context.h"
#include "host/tq5/interpreter.h"
#include "runtime/core/scripted_user.h"

namespace tq5::cmd::testing {

class Replay : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_runtime();
    reset_context();
  }
  void TearDown() override { reset_runtime(); }

  int run(const std::string& script) {
    out_.str("");
    err_.str("");
    Interpreter in(out_, err_, "t.tq5");
    return in.run_text(script);
  }
  std::string transcript() const { return out_.str(); }
  std::string errors() const { return err_.str(); }
  bool shows(const std::string& text) const { return transcript().find(text) != std::string::npos; }
  // The transcript and the errors, for failure messages.
  std::string both() const { return out_.str() + "--- errors:\n" + err_.str(); }

  std::ostringstream out_;
  std::ostringstream err_;
};

}  // namespace tq5::cmd::testing
