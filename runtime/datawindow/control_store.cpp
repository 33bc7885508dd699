// DataStores as runtime objects (created and destroyed by code), their script
// references, and the window-message calls Handle and Send.
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "common/datawindow_control.h"
#include "runtime/core/scripted_user.h"

namespace tq5 {

// --- the DataStore object -----------------------------------------------------------------

TQ5_HANDLERS(DataStore)

DataStore::DataStore() : bridge_(std::make_unique<DataWindowEventBridge>(*this)) { SetEvents(bridge_.get()); }

DataStore::DataStore(std::string_view dataobject) : DataStore() { SetDataObject(dataobject); }

// Detaches the bridge while it still exists, since the member that owns it is destroyed before the
// engine base.
DataStore::~DataStore() { SetEvents(nullptr); }

void DataStore::DataObject(std::string_view name) {
  if (SetDataObject(name) != 1) throw RuntimeError("No existe el objeto DataWindow " + std::string(name));
}

int DataStore::GetChild(std::string_view column, DataWindowChild& child) {
  DataWindowEngine* e = nullptr;
  if (DataWindowEngine::GetChild(column, e) != 1) {
    child = DataWindowChild();
    return -1;
  }
  child = DataWindowChild(*this, *this, std::string(column));
  return 1;
}

// --- create and destroy ---------------------------------------------------------------------------

namespace {

std::vector<std::unique_ptr<DataStore>>& pool() {
  static std::vector<std::unique_ptr<DataStore>> p;
  // An application restart drops every DataStore that code created and never destroyed.
  static const int reset_hook = add_runtime_reset_hook([] { p.clear(); });
  (void)reset_hook;
  return p;
}

}  // namespace

DataStore& DataStoreRef::operator*() const {
  DataStore* ds = get();
  if (!ds) throw RuntimeError("Referencia a un objeto nulo (DataStore)");
  return *ds;
}

DataStoreRef CreateDataStore(std::string_view dataobject) {
  auto ds = std::make_unique<DataStore>();
  // A bad name throws before the object enters the pool, and the unique_ptr then frees it.
  if (!dataobject.empty()) ds->DataObject(dataobject);
  DataStore& ref = *ds;
  pool().push_back(std::move(ds));
  // The caller gets a reference without ownership; the object lives until Destroy or a runtime
  // reset.
  return DataStoreRef(ref);
}

void Destroy(DataStoreRef& ds) {
  DataStore* p = ds.get();
  if (!p) return;
  auto& all = pool();
  auto it = std::find_if(all.begin(), all.end(), [p](const auto& u) { return u.get() == p; });
  if (it == all.end()) return;  // not made by CreateDataStore: its owner destroys it
  // Takes the object out of the pool first and lets it die at the end of the function, so its
  // destructor runs when the list is already consistent.
  std::unique_ptr<DataStore> doomed = std::move(*it);
  all.erase(it);
}

size_t live_datastores() { return pool().size(); }

// --- window messages ----------------------------------------------------------------------------------

namespace {

// Two maps kept in step: number to object for Send, and address to number for Handle. Numbers
// count up from 65536 and are not given out again.
struct HandleTable {
  int64_t next = 0x10000;
  std::map<int64_t, ObjectRef> objects;
  std::map<const PowerObject*, int64_t> numbers;
};

HandleTable& handles() {
  static HandleTable t;
  return t;
}

constexpr int kKeyDown = 256;

}  // namespace

int64_t Handle(PowerObject& o) {
  auto& t = handles();
  auto it = t.numbers.find(&o);
  // An address alone proves nothing, since a new object can be placed where a dead one was. The
  // stored number is reused just when its reference still leads to this object.
  if (it != t.numbers.end() && t.objects[it->second].get() == &o) return it->second;
  if (it != t.numbers.end()) t.objects.erase(it->second);  // a former object at this address
  int64_t h = t.next++;
  t.numbers[&o] = h;
  t.objects[h] = o.ref();
  return h;
}

int64_t Send(int64_t handle, int message, int64_t wparam, const Value& /*lparam*/) {
  auto& t = handles();
  auto it = t.objects.find(handle);
  PowerObject* o = it == t.objects.end() ? nullptr : it->second.get();
  // An unknown number and a destroyed object both give -1.
  if (!o) return -1;
  // A key-down sent to a control acts as a key press without modifier flags. Other messages do
  // nothing, and the result is 0 either way.
  if (message == kKeyDown)
    if (auto* c = dynamic_cast<Control*>(o)) c->user_key(static_cast<int>(wparam), 0);
  return 0;
}

}  // namespace tq5
