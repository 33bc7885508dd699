// The simulated user in the other windows that store: the document types, the access
// levels, the small-taxpayer reclassification, and the change of company.
#include "common/datawindow_control.h"
#include "common/host/context.h"
#include "common/window.h"
#include "host/simulate/player.h"

namespace tq5::sim {

namespace {

// Plays one random user action per step in the windows for document types, access levels,
// reclassification and company change. A step method looks up its window, draws an action by
// weight and hands over to a method that queues script lines. Work that depends on those lines
// having run goes into then() callbacks, which look the window up again instead of holding on to a
// pointer. Before an action that stores, the queue gets a possible fault and then
// before_storing(), so their order ahead of the storing line matters.
const char* const kNombres[] = {"Recibo de anticipo",  "Nota de abono",        "Factura especial",
                                "Liquidación de caja", "Comprobante de gasto", "Partida de ajuste"};

}  // namespace

// --- the document types ---------------------------------------------------------------------------

void Player::step_document_types() {
  Window* w = window("w_documentos");
  DataWindow* d = w ? list(*w, "dw_tipos") : nullptr;
  if (!d) {
    step_without_window();
    return;
  }
  // Pending changes shift the weights towards saving: 30 of 82 with changes waiting, against 4 of
  // 62 without. Closing and reopening drops from 8 to 2, so edits tend to reach a save.
  const bool pending = snapshot(*d, types_kind()).pending();
  switch (rng_.weighted({30, 6, 6, pending ? 30 : 4, pending ? 2 : 8, 8})) {
    case 0:
      edit_document_type();
      break;
    case 1:
      name_step("a new document type");
      line("click cb_nuevo");
      // The new row exists only after the click, so it is looked up here. It is taken to be the
      // last row, and its id is kept before anything is typed into it.
      then([this] {
        Window* t = window("w_documentos");
        DataWindow* dt = t ? list(*t, "dw_tipos") : nullptr;
        if (!dt || dt->RowCount() == 0) return;
        const int64_t n = dt->RowCount();
        keep(shown(dt->GetItem(n, "id_documento")), "dw_tipos", n, "id_documento");
        type_into("dw_tipos", n, "abreviatura", "N" + std::to_string(rng_.between(1, 99)));
        type_into("dw_tipos", n, "nombre",
                  rng_.pick(std::vector<std::string>(std::begin(kNombres), std::end(kNombres))));
      });
      break;
    case 2:
      copy_document_type();
      break;
    case 3:
      save_document_types();
      break;
    case 4:
      reload_document_types();
      break;
    default:
      name_step("close the document types");
      line("close");
      break;
  }
}

void Player::open_document_types() {
  name_step("open the document types");
  line("open w_documentos");
}

// Relies on step_document_types() having found both the window and the list; neither is checked
// again here.
void Player::edit_document_type() {
  Window* w = window("w_documentos");
  DataWindow* d = list(*w, "dw_tipos");
  // An empty list ends the step before it is named, and between(1, 0) is never asked for.
  if (d->RowCount() == 0) return;
  name_step("change a document type");
  const int64_t r = rng_.between(1, d->RowCount());
  switch (rng_.below(3)) {
    case 0:
      type_into("dw_tipos", r, "nombre",
                rng_.pick(std::vector<std::string>(std::begin(kNombres), std::end(kNombres))) + " " +
                    std::to_string(rng_.between(1, 9)),
                true);
      break;
    case 1:
      type_into("dw_tipos", r, "nombre_corto", "NC" + std::to_string(rng_.between(1, 99)), true);
      break;
    default:
      type_into("dw_tipos", r, "abreviatura", "A" + std::to_string(rng_.between(1, 99)), true);
      break;
  }
}

void Player::copy_document_type() {
  name_step("copy a type of another company");
  // The reply to the selection window is queued before the click that opens it. Half the time Down
  // comes first, so the entry accepted is not always the one initially selected.
  line(std::string("when ws_tipos_documentos_todas_empresas ") + (rng_.chance(50) ? "key Down " : "") + "accept");
  line("click cb_copiar");
  then([this] {
    Window* t = window("w_documentos");
    DataWindow* dt = t ? list(*t, "dw_tipos") : nullptr;
    if (!dt || dt->RowCount() == 0) return;
    const int64_t n = dt->RowCount();
    const std::string id = shown(dt->GetItem(n, "id_documento"));
    // A last row whose id is not a generated key is not taken for the new copy, so it is neither
    // kept nor changed.
    if (!generated_key(id)) return;
    keep(id, "dw_tipos", n, "id_documento");
    // An abbreviation that came with the copy stays; only a null one is filled, for example with
    // "C12".
    if (dt->GetItem(n, "abreviatura").is_null())
      type_into("dw_tipos", n, "abreviatura", "C" + std::to_string(rng_.between(1, 99)));
  });
}

void Player::save_document_types() {
  name_step("save the document types");
  explicit_save_ = true;
  maybe_fault({"commit", "commit", "dw_tipos"}, 40, 2);
  then([this] { before_storing(); });
  line("click cb_grabar");
}

void Player::reload_document_types() {
  name_step("close and open the document types again");
  // Queued ahead of the close, so the answer is ready if closing asks about unsaved changes.
  line("answer Confirmación 1");
  line("close");
  line("open w_documentos");
  then([this] {
    Window* t = window("w_documentos");
    DataWindow* dt = t ? list(*t, "dw_tipos") : nullptr;
    if (dt) check_window(Scope{&types_kind(), {company_.id}}, snapshot(*dt, types_kind()));
  });
}

// --- the access levels -------------------------------------------------------------------------------

void Player::open_access_levels() {
  name_step("open the access levels");
  // Set before the open so that the window stays up for later steps to work in.
  line("when ws_empresas_para_derechos stay");
  line("open ws_empresas_para_derechos");
}

void Player::step_access_levels() {
  Window* w = window("ws_empresas_para_derechos");
  DataWindow* companies = w ? list(*w, "dw_1") : nullptr;
  DataWindow* levels = w ? list(*w, "dw_2") : nullptr;
  if (!companies || !levels) {
    step_without_window();
    return;
  }
  // With one company or none the switch has weight 0, which also keeps the row range below from
  // being empty.
  switch (rng_.weighted({50, companies->RowCount() > 1 ? 15 : 0, 15})) {
    case 0:
      change_access_level();
      break;
    case 1:
      name_step("the access levels of another company");
      line("click dw_1 " + std::to_string(rng_.between(1, companies->RowCount())) + " nombre");
      break;
    default:
      name_step("close the access levels");
      line("close");
      break;
  }
}

void Player::change_access_level() {
  Window* w = window("ws_empresas_para_derechos");
  DataWindow* levels = list(*w, "dw_2");
  // The user's own row stays: without a privileged level nothing more could be tried.
  std::vector<int64_t> rows;
  for (int64_t r = 1; r <= levels->RowCount(); ++r)
    if (shown(levels->GetItem(r, "usuarios_id_usuario")) != shown(gs_usuario)) rows.push_back(r);
  if (rows.empty()) return;
  name_step("change an access level");
  const int64_t r = rng_.pick(rows);
  const std::string level = rng_.pick(std::vector<std::string>{"1", "2", "5", "9"});
  // The same level again is no change: nothing is stored.
  explicit_save_ = shown(levels->GetItem(r, "usuarios_empresas_nivel_de_acceso")) != level;
  // The level is captured by value because the callback can outlive this method. The old text is
  // cleared first, so "9" typed over "2" does not become "29".
  at_cell("dw_2", r, "usuarios_empresas_nivel_de_acceso", [this, level] {
    line("clear");
    line("type " + text(level));
    maybe_fault({"commit", "commit", "d_niveles_de_acceso_empresa"}, 40, 1);
    then([this] { before_storing(); });
    // Enter takes the level: it is stored and committed at once.
    line("key Enter");
  });
}

// --- the reclassification and the company ---------------------------------------------------------

void Player::reclassify() {
  name_step("the small-taxpayer reclassification");
  Save s;
  s.scope = Scope{&codes_kind(), {}};
  s.kind = Save::Kind::Rows;
  std::string error;
  // Read before the window opens, because the reclassification may change the rows this query
  // looks at. A failed query gives an empty set.
  const Rows reference = read_query(*t_, std::string(reclassification_reference_query()), {}, error).value_or(Rows{});
  s.result = [reference](const Rows&) { return reference; };
  s.succeeded = [this] { return !error_after(storing_from_); };
  watch(std::move(s));
  maybe_fault({"commit", "codigo_reclasificacion_de_documento", "codigo_reclasificacion_de_documento"}, 50, 8);
  // Opening the window is itself the storing action, so the watch, the fault and this call must
  // all be queued before it.
  then([this] { before_storing(); });
  line("open w_actualiza_pequenos_contribuyentes");
}

void Player::change_company() {
  // Toggles between the two companies; any id other than EMP-DEMO leads back to EMP-DEMO.
  const std::string company = company_.id == "EMP-DEMO" ? "EMP-DEMO-2" : "EMP-DEMO";
  name_step("change the company");
  line("company " + company);
  // Runs after the company line, so the player's own company data follows the program's change
  // rather than preceding it.
  then([this, company] { load_company(company); });
}

}  // namespace tq5::sim
