// A class library as small as a deliverable can be: two window classes, each with its
// own registration entry, and the library's list. Built as a loadable module for the
// registry's tests, which load it with load_class_library(). It leans on the runtime
// of the program that loads it, as a deliverable does.
//
// The file ends in .cc so that it stays out of the core module's sources.
#include "common/registry.h"
#include "common/window.h"

namespace {

class w_lib_ventana : public tq5::Window {
  TQ5_CLASS(w_lib_ventana, tq5::Window)

 public:
  void open() override { Title("abierta desde la biblioteca"); }
  virtual std::string wf_origen() { return "biblioteca"; }
};
TQ5_HANDLERS(w_lib_ventana, TQ5_ON(wf_origen))

class w_lib_otra : public w_lib_ventana {
  TQ5_CLASS(w_lib_otra, w_lib_ventana)

 public:
  std::string wf_origen() override { return "otra"; }
};
TQ5_HANDLERS(w_lib_otra)

}  // namespace

TQ5_REGISTER_CLASS(w_lib_ventana)
TQ5_REGISTER_CLASS(w_lib_otra)
TQ5_LIBRARY_CLASSES()
