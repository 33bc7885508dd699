// w_a_korvanepc_about: the about box. Shows the program's version and compile stamp,
// the database connection (server version, database, protocol and, when not local, the
// server's address) and the runtime's version; a click on a connection line copies it
// to the clipboard and confirms it in a message box.
#pragma once

#include "common/controls.h"
#include "common/window.h"

namespace tq5::utility {

// A connection line: a click copies its text.
class w_a_korvanepc_about_st_copiable : public StaticText {
  TQ5_CLASS(w_a_korvanepc_about_st_copiable, StaticText)

 public:
  int clicked() override;
};

class w_a_korvanepc_about;

class w_a_korvanepc_about_pb_1 : public CommandButton {
  TQ5_CLASS(w_a_korvanepc_about_pb_1, CommandButton)

 public:
  explicit w_a_korvanepc_about_pb_1(w_a_korvanepc_about& w) : w_(w) {}
  w_a_korvanepc_about_pb_1() = delete;
  int clicked() override;

 private:
  w_a_korvanepc_about& w_;
};

class w_a_korvanepc_about : public Window {
  TQ5_CLASS(w_a_korvanepc_about, Window)

 public:
  w_a_korvanepc_about();

  StaticText* st_4 = nullptr;
  StaticText* st_runtimes = nullptr;
  w_a_korvanepc_about_st_copiable* st_database = nullptr;
  w_a_korvanepc_about_st_copiable* st_protocol = nullptr;
  w_a_korvanepc_about_st_copiable* st_db_version = nullptr;
  StaticHyperLink* shl_3 = nullptr;
  StaticText* st_6 = nullptr;
  StaticText* st_3 = nullptr;
  StaticText* st_2 = nullptr;
  w_a_korvanepc_about_pb_1* pb_1 = nullptr;
  StaticText* st_version = nullptr;
  StaticText* st_compilado = nullptr;
  StaticText* st_1 = nullptr;
  PictureHyperLink* phl_1 = nullptr;
  PictureHyperLink* phl_2 = nullptr;

  // The fifteen controls in their order, with the definition's captions and addresses.
  void create() override;
  // Sets the six texts once.
  void open() override;
};

}  // namespace tq5::utility
