// The about box through a Firebird server: its connection line names the protocol the
// server reports and, as the server's address, the host that the connection names.
// Skipped without a test server (scripts/test starts one).
#include <gtest/gtest.h>

#include <string>

#include "host/server_test/server_document_support.h"
#include "tq5win02/utility/w_a_korvanepc_about.h"

namespace tq5::server_test {
namespace {

TEST(ServerAboutBox, ShowsTheServersAddressAsTheConnectionNamesIt) {
  const auto db = server_database();
  if (!db) GTEST_SKIP() << "no test server (scripts/firebird-server start; see scripts/test)";
  const db::ConnectionSettings settings = db->settings();
  ASSERT_TRUE(settings.database.starts_with("localhost/")) << settings.database;
  WindowUser ana(settings, "ana");
  Open("w_a_korvanepc_about");
  auto* w = dynamic_cast<utility::w_a_korvanepc_about*>(find_window("w_a_korvanepc_about"));
  ASSERT_NE(w, nullptr);
  // The server reports TCPv4 or TCPv6; the address is the connection's "localhost",
  // not the client's own address as the server sees it (127.0.0.1 or ::1).
  const std::string linea = w->st_protocol->Text();
  EXPECT_TRUE(linea.starts_with("Protocolo [TCPv")) << linea;
  EXPECT_TRUE(linea.ends_with("] Dirección[localhost]")) << linea;
  EXPECT_EQ(w->st_database->Text(), "Database [" + db->file().string() + "]");
  EXPECT_TRUE(runtime_errors().empty());
}

}  // namespace
}  // namespace tq5::server_test
