// Shared set-up of the host window tests.
#pragma once

#include <gtest/gtest.h>

#include "common/host/ancestors.h"
#include "common/host/functions.h"
#include "common/host/windows.h"
#include "runtime/core/scripted_user.h"

namespace tq5::testing_host {

// Clears the shared host state both before and after each test, so nothing an earlier test opened,
// registered or logged can change the result of a later one.
class HostTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_all(); }
  void TearDown() override { reset_all(); }
  static void reset_all() {
    reset_runtime();
    reset_host_windows();
    reset_host_functions();
    clear_ancestor_trace();
  }
};

}  // namespace tq5::testing_host
