// The simulated user in the accounting document window: new documents, lines and
// amounts, saves, voids, deletions, moves between documents, copies, templates, FEL
// invoices and NIT registrations.
#include <algorithm>

#include "common/datawindow_control.h"
#include "common/host/functions.h"
#include "common/window.h"
#include "host/simulate/player.h"
#include "host/tq5/interpreter.h"

namespace tq5::sim {

namespace {

// open_documents() draws an index below 12 and types the name into the list of periods, so the
// array must keep twelve entries.
const char* const kMeses[] = {"enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
                              "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};

const char* const kDescripciones[] = {"Compra de papelería",  "Pago de energía",      "Venta al contado",
                                      "Traslado entre cajas", "Anticipo a proveedor", "Ajuste de inventario",
                                      "Cobro a cliente",      "Depósito bancario",    "Pago de alquiler"};

// An amount of up to two decimals, as a person types it.
std::string amount(Rng& r) {
  // Three in ten amounts are whole, from 1 to 100; the others run from 1.00 to 20000.00. Working
  // in whole cents keeps binary fractions out of the text.
  const int64_t cents = r.chance(30) ? r.between(1, 100) * 100 : r.between(100, 2000000);
  std::string s = std::to_string(cents / 100);
  // 1205 cents give 12.05, the zero put in because 5 is below 10. 1250 give 12.50, cut to 12.5,
  // and 1200 stay 12 with no point. One cut is enough, as the cents are not zero here.
  if (cents % 100) {
    const int64_t c = cents % 100;
    s += "." + std::string(c < 10 ? "0" : "") + std::to_string(c);
    if (s.back() == '0') s.pop_back();
  }
  return s;
}

// The statements a save of the document window sends, and its COMMIT.
const std::vector<std::string> kSaveFaults = {"commit",
                                              "commit",
                                              "d_documentos_contables_encabezado",
                                              "d_detalles_de_diario",
                                              "d_detalles_de_diario",
                                              "d_aplicaciones",
                                              "siguiente_secuencia_del_periodo"};
// Statements the window reads while the user works.
const std::vector<std::string> kReadFaults = {
    "id_de_cuenta_por_codigo", "cuenta_es_totalizadora", "configuracion_de_tipo_de_documento",
    "conteo_de_nit",           "nombre_de_nit",          "periodo_y_tipo_de_documento"};

// Debits less credits of the lines.
Decimal imbalance(const DataWindow& lines) {
  // A null side adds nothing, and Decimal keeps the sum exact for lines of six places. The sign
  // matters to balance(): 100 in debits and 60 in credits give 40, which is missing in `haber`.
  Decimal diff(0);
  for (int64_t r = 1; r <= lines.RowCount(); ++r) {
    const Value d = lines.GetItem(r, "debe"), h = lines.GetItem(r, "haber");
    if (!d.is_null()) diff = diff + d.as_decimal();
    if (!h.is_null()) diff = diff - h.as_decimal();
  }
  return diff;
}

}  // namespace

// Plays one action of the user, drawn by weight from what the window's present state allows. With
// no document window open, the step is left to step_without_window().
void Player::step_documents() {
  auto v = documents();
  if (!v) {
    step_without_window();
    return;
  }
  const bool doc = v->has_doc();
  const bool stored = v->stored();
  const bool pending = v->pending();
  const bool open_doc = doc && v->state() == "1";
  // The has-document test comes first because row 1 of the header is read after it. A null NIT and
  // one shown as empty text both count as none.
  const bool nit = doc && !v->header->GetItem(1, "nit").is_null() && !shown(v->header->GetItem(1, "nit")).empty();
  // Most users balance the entry before they save it.
  const bool unbalanced = !imbalance(*v->lines).is_zero();
  // Several users work on the documents there are, so that their saves meet.
  const bool together = o_.users > 1;
  // The receivable and payable types apply their documents to others.
  const CompanyData::Type* type = nullptr;
  // doc_type_ is set when the window opens or a document is reopened. If it matches no type of the
  // company, `type` stays null and no application is offered.
  for (const CompanyData::Type& t : company_.types)
    if (t.id == doc_type_) type = &t;
  const bool applies = type && !type->base_cxx.empty() && (type->base_cxx[0] == 'C' || type->base_cxx[0] == 'P');
  const bool lines = v->lines->RowCount() > 0;
  // The action is a pointer to a member function, called on this player once an entry is drawn.
  struct Choice {
    int weight;
    void (Player::*act)();
  };
  // A weight of 0 rules an action out, and these conditions are the preconditions the actions rely
  // on: delete_line() and delete_application() draw a row from 1 to the row count and need at
  // least one. With pending changes in an open document that has lines, an unbalanced entry weighs
  // balancing 30 against saving 6; once balanced, it is 4 against 30. Loosening a condition here
  // means adding the check to the action.
  const Choice choices[] = {
      {doc ? 6 : (together ? 10 : 30), &Player::new_document},
      {doc && open_doc ? 6 : 0, &Player::fill_in_header},
      {open_doc ? 24 : 0, &Player::add_line},
      {open_doc && lines ? 8 : 0, &Player::change_amount},
      {open_doc && lines ? 4 : 0, &Player::delete_line},
      {open_doc && lines ? (unbalanced ? 30 : 4) : 0, &Player::balance},
      {doc ? (pending ? (unbalanced ? 6 : 30) : 4) : 0, &Player::save_document},
      {stored && open_doc ? 2 : 0, &Player::void_document},
      {stored ? 2 : 0, &Player::delete_document},
      {doc && !stored ? 0 : (together ? 20 : 8), &Player::move_in_period},
      {stored && !pending ? 5 : 0, &Player::reload_document},
      {4, &Player::close_documents},
      {doc && !stored ? 3 : 0, &Player::copy_document},
      {stored && nit ? 3 : 0, &Player::save_template},
      {open_doc && nit ? 3 : 0, &Player::apply_template},
      {3, &Player::fel_invoice},
      {doc && open_doc ? 2 : 0, &Player::register_nit},
      {stored && open_doc && v->lines->RowCount() > 1 ? (together ? 16 : 6) : 0, &Player::change_both_sides},
      {open_doc && applies ? 8 : 0, &Player::add_application},
      {open_doc && v->cxx1->RowCount() > 0 ? 3 : 0, &Player::delete_application},
  };
  std::vector<int> weights;
  // The weights keep the order of `choices`, so the index drawn is also the index of the action.
  for (const Choice& c : choices) weights.push_back(c.weight);
  const int chosen = rng_.weighted(weights);
  // A negative index has no entry in the table; closing the window stands in for it.
  if (chosen < 0) {
    close_documents();
    return;
  }
  (this->*choices[chosen].act)();
}

// fill_header() names no step of its own because new_document() also runs it inside its step. This
// gives it a name when it is an action by itself.
void Player::fill_in_header() {
  name_step("fill in the header");
  fill_header();
}

void Player::open_documents() {
  // Without a type there is nothing to pick for the second list.
  if (company_.types.empty()) return;
  name_step("open the document window");
  // Several users meet in the month and the types that hold documents.
  const bool together = o_.users > 1;
  std::string type = rng_.pick(company_.types).nombre;
  // With several users, two in five openings go to each of the two named types, and the remaining
  // fifth keep the type drawn at random.
  if (together && rng_.chance(80)) type = rng_.chance(50) ? "Partida de diario" : "Factura de compra";
  const char* month = together ? (rng_.chance(80) ? "marzo" : "enero") : kMeses[rng_.below(12)];
  // The rules for both lists go in before the window is opened, because the lists come up while it
  // opens and need their answers ready.
  line("when ws_periodos_mensuales type " + text(month) + " accept");
  line("when ws_documentos_periodo type " + text(type) + " accept");
  maybe_fault(kReadFaults, 5);
  line("open w_documentos_contables");
  // The values the two lists closed with are known once the opening has been played.
  // step_documents() and fill_header() look the type up by this id.
  then([this] {
    doc_period_ = last_close_["ws_periodos_mensuales"];
    doc_type_ = last_close_["ws_documentos_periodo"];
  });
}

void Player::new_document() {
  auto v = documents();
  name_step("new document");
  // F4 asks before it drops what is not saved; in the lines it refuses while the
  // header holds a change.
  const bool in_lines = rng_.chance(50);
  const DWItemStatus st = v->status();
  const bool header_changed = st == DWItemStatus::DataModified || st == DWItemStatus::NewModified;
  // The answer is given just when the question is expected. With pending changes and the focus in
  // the lines, a header in DataModified or NewModified makes F4 refuse without asking, so no
  // answer is left waiting for some later question.
  if (v->pending() && !(in_lines && header_changed))
    line(std::string("answer Pregunta ") + (rng_.chance(50) ? "1" : "2"));
  // The focus moves before the key, since what F4 does depends on where it is pressed.
  line(in_lines ? "focus idw_detalle" : "focus idw_encabezado");
  line("key F4");
  // Runs after the key has been played and looks the window up again, as `v` describes it from
  // before.
  then([this] {
    auto d = documents();
    if (!d || !d->has_doc()) return;
    keep(d->id(), "idw_encabezado", 1, "id_documento_contable");
    // Status New means a header nobody has touched, the sign that F4 really gave a new document.
    // After a refusal, the document that stayed on screen is not filled in again.
    if (d->status() == DWItemStatus::New) fill_header();
  });
}

void Player::fill_header() {
  auto v = documents();
  // Checked here as well because new_document() calls this from a deferred block, when the window
  // may have changed.
  if (!v || !v->has_doc()) return;
  const CompanyData::Type* type = nullptr;
  for (const CompanyData::Type& t : company_.types)
    if (t.id == doc_type_) type = &t;
  // The type's flags are texts: empty and "0" mean the field is not used, anything else that it
  // is.
  auto uses = [](const std::string& flag) { return !flag.empty() && flag != "0"; };
  type_into("idw_encabezado", 1, "descripcion",
            rng_.pick(std::vector<std::string>(std::begin(kDescripciones), std::end(kDescripciones))), true);
  // Serie, number and NIT are typed four times in five when the type uses them, so some headers go
  // without a field their type has.
  if (type && uses(type->usa_serie) && rng_.chance(80))
    type_into("idw_encabezado", 1, "serie", "S" + std::to_string(rng_.between(1, 999)), true);
  if (type && uses(type->usa_numero) && rng_.chance(80))
    type_into("idw_encabezado", 1, "numero", std::to_string(rng_.between(1, 99999999)), true);
  if (type && uses(type->usa_nit) && !company_.nits.empty() && rng_.chance(80))
    type_into("idw_encabezado", 1, "nit", rng_.pick(company_.nits), true);
  if (rng_.chance(70)) type_into("idw_encabezado", 1, "valor", amount(rng_), true);
}

void Player::add_line() {
  auto v = documents();
  if (company_.accounts.empty()) return;
  name_step("add a journal line");
  DataWindow& lines = *v->lines;
  // The values are drawn now and captured by copy, since the block below may run after this
  // function has returned.
  const std::string code = rng_.pick(company_.accounts);
  const bool debe = rng_.chance(50);
  const std::string amt = amount(rng_);
  const bool lookup = rng_.chance(20);
  with_new_line(lines, [this, code, debe, amt, lookup](int64_t row) {
    maybe_fault(kReadFaults, 4);
    // One time in five the account comes from the F2 list rather than the keyboard. The rule for
    // the list goes in ahead of the key that opens it.
    if (lookup) {
      at_cell("idw_detalle", row, "cuenta", [this, code] {
        line("when ws_cuentas_contables type " + text(code) + " accept");
        line("key F2");
      });
    } else {
      type_into("idw_detalle", row, "cuenta", code);
    }
    // The amount follows the account, whichever way the account was entered.
    type_into("idw_detalle", row, debe ? "debe" : "haber", amt);
  });
}

// Brings the list to an empty last line and then calls `fill` with its row number. A line counts
// as empty while its `filled` column is null: the account in the journal, the applied document in
// the applications.
void Player::with_new_line(DataWindow& list, std::function<void(int64_t row)> fill) {
  const std::string name = list.name();
  const std::string filled = name == "idw_detalle" ? "cuenta" : "idf_documento_aplicado";
  // Once the line is there: only an empty last line takes what the step puts in.
  auto on_empty_last = [this, name, filled, fill] {
    // The window and its list are looked up by name when the block runs. `list` is not captured,
    // because the lines played in between may have closed the window it belongs to.
    Window* w = in_->active_window();
    DataWindow* d = w ? w->find_as<DataWindow>(name) : nullptr;
    // If no new line came, or the last one already holds something, `fill` is not called, so a
    // step does not write over an existing line.
    if (!d || d->RowCount() == 0 || !d->GetItem(d->RowCount(), filled).is_null()) return;
    fill(d->RowCount());
  };
  const int64_t n = list.RowCount();
  if (n == 0) {
    // The first line comes with the focus.
    line("focus " + name);
    then(on_empty_last);
  } else if (!list.GetItem(n, filled).is_null()) {
    // Enter on the last line's amount starts the next one.
    const std::string amount = name != "idw_detalle"                ? "cantidad_aplicacion"
                               : list.GetItem(n, "haber").is_null() ? "debe"
                                                                    : "haber";
    // Enter is pressed on the side that the last line uses: a line with a null `haber` gets it in
    // `debe`, one with a credit in `haber`, and an application in its amount.
    at_cell(name, n, amount, [this, on_empty_last] {
      line("key Enter");
      then(on_empty_last);
    });
  } else {
    // The last line is still empty from before and is used as it is, with no key pressed.
    then(on_empty_last);
  }
}

void Player::change_amount() {
  auto v = documents();
  DataWindow& lines = *v->lines;
  // Lines without an account are passed over. When none is left the function returns before it
  // names a step.
  std::vector<int64_t> rows;
  for (int64_t r = 1; r <= lines.RowCount(); ++r)
    if (!lines.GetItem(r, "cuenta").is_null()) rows.push_back(r);
  if (rows.empty()) return;
  name_step("change an amount");
  const int64_t r = rng_.pick(rows);
  // The side that holds the amount is taken, and one time in five the opposite one, so an amount
  // is also typed on the side a line did not use.
  std::string col = lines.GetItem(r, "debe").is_null() ? "haber" : "debe";
  if (rng_.chance(20)) col = col == "debe" ? "haber" : "debe";
  type_into("idw_detalle", r, col, amount(rng_), true);
}

// Raises one debit and one credit by the same amount, so an entry that balanced goes on balancing
// and can be saved. The step has its greatest weight when several users share the documents.
void Player::change_both_sides() {
  auto v = documents();
  DataWindow& lines = *v->lines;
  std::vector<int64_t> debits, credits;
  for (int64_t r = 1; r <= lines.RowCount(); ++r) {
    if (lines.GetItem(r, "cuenta").is_null()) continue;
    // A line with both sides filled is a candidate in both lists, hence two tests and no else.
    if (!lines.GetItem(r, "debe").is_null()) debits.push_back(r);
    if (!lines.GetItem(r, "haber").is_null()) credits.push_back(r);
  }
  // With amounts on one side alone there is no pair to move together; a plain change of amount is
  // made instead.
  if (debits.empty() || credits.empty()) {
    change_amount();
    return;
  }
  name_step("change a debit and a credit alike");
  const int64_t d = rng_.pick(debits), c = rng_.pick(credits);
  // From 1 to 50000 hundredths. With 2.50, a debit of 100.00 and a credit of 40.00 become 102.50
  // and 42.50, and the difference between the sides stays the same.
  const Decimal delta = Decimal::from_parts(rng_.between(1, 50000), 2);
  // The sum is rounded to the cent, so a line stored with six places loses its extra decimals:
  // 10.333333 plus 1 is typed as 11.33.
  type_into("idw_detalle", d, "debe", Value((lines.GetItem(d, "debe").as_decimal() + delta).round(2)).to_display(),
            true);
  type_into("idw_detalle", c, "haber", Value((lines.GetItem(c, "haber").as_decimal() + delta).round(2)).to_display(),
            true);
}

void Player::add_application() {
  name_step("apply the document to another");
  // The row number reaches the block once an empty application line is there; the same helper
  // serves the journal lines.
  with_new_line(*documents()->cxx1, [this](int64_t row) {
    maybe_fault({"documento_aplicado"}, 5, 1);
    at_cell("dw_cxx_1", row, "serie_y_numero", [this, row] {
      // Most times the list's first choice is accepted, and two times in five the one after it. As
      // with the account list, the rule precedes F2.
      line(std::string("when ws_documentos_cxx_con_saldo ") + (rng_.chance(40) ? "key Down " : "") + "accept");
      line("key F2");
      // Typed inside the block so that it comes after the document has been picked for the row.
      type_into("dw_cxx_1", row, "cantidad_aplicacion", amount(rng_));
    });
  });
}

void Player::delete_application() {
  auto v = documents();
  name_step("delete an application");
  // The draw from 1 to the row count needs at least one application, which the weight in
  // step_documents() sees to.
  at_cell("dw_cxx_1", rng_.between(1, v->cxx1->RowCount()), "descripcion", [this] {
    line(std::string("answer \"Borrar detalle de aplicación\" ") + (rng_.chance(85) ? "1" : "2"));
    // The same button deletes journal lines in delete_line(); the list holding the focus decides
    // what goes, so the cell has to be reached first.
    line("toolbar 7");
  });
}

void Player::delete_line() {
  auto v = documents();
  const int64_t n = v->lines->RowCount();
  name_step("delete a journal line");
  // Rows count from 1, and step_documents() offers this step just when there are lines.
  const int64_t r = rng_.between(1, n);
  at_cell("idw_detalle", r, "descripcion", [this] {
    // A line of an earlier session is asked about first.
    line("answer Alerta 1");
    // The deletion is confirmed 85 times in 100 and declined otherwise, so a cancelled deletion is
    // played too.
    line(std::string("answer \"Borrar detalle contable\" ") + (rng_.chance(85) ? "1" : "2"));
    line("toolbar 7");
  });
}

void Player::balance() {
  auto v = documents();
  DataWindow& lines = *v->lines;
  const Decimal diff = imbalance(lines);
  // An exact zero leaves nothing to balance, and the step becomes one more journal line.
  if (diff.is_zero()) {
    add_line();
    return;
  }
  name_step("balance the entry");
  // More debits than credits call for a credit. The amount itself is typed without a sign, from
  // the absolute difference.
  const bool to_haber = diff > Decimal(0);
  // The user types the difference to the cent, or has F5 put it there.
  const std::string amt = Value(diff.abs().round(2)).to_display();
  const bool f5 = rng_.chance(30);
  const std::string code = rng_.pick(company_.accounts);
  with_new_line(lines, [this, code, to_haber, amt, f5](int64_t row) {
    type_into("idw_detalle", row, "cuenta", code);
    // F5 is pressed in the amount cell of the side that falls short, after the account has been
    // typed in the line.
    if (f5) {
      at_cell("idw_detalle", row, to_haber ? "haber" : "debe", [this] { line("key F5"); });
    } else {
      type_into("idw_detalle", row, to_haber ? "haber" : "debe", amt);
    }
  });
}

// Describes what a save of this window would touch: one Save for each of the header, lines and
// applications of the document. The result is empty when no window is open or no document can be
// named.
std::vector<Save> Player::document_saves() {
  std::vector<Save> saves;
  auto v = documents();
  if (!v) return saves;
  std::string id = v->id();
  bool deleting = false;
  // A deletion that did not go through waits in the header's delete buffer: the next
  // save makes it again.
  if (id.empty() && v->header->DeletedCount() == 1) {
    // The header's primary buffer has no row to give the key any more, so it is read from the
    // first row of the delete buffer.
    id = shown(v->header->GetItem(1, "id_documento_contable", DWBuffer::Delete));
    deleting = true;
  }
  if (id.empty()) return saves;
  for (const ScopeKind* k : {&header_kind(), &lines_kind(), &applications_kind()}) {
    Save s;
    s.scope = Scope{k, {id}};
    s.kind = deleting ? Save::Kind::Delete : Save::Kind::Lists;
    // Both functions are called later, so they hold the id by copy. One reads the window's list
    // for this scope; the other asks whether the document was stored, or is gone when deleting,
    // and gives the three scopes the same verdict.
    s.list = [this, id, k] { return document_list(id, *k); };
    s.succeeded = [this, id, deleting] { return document_stored(id, deleting); };
    saves.push_back(std::move(s));
  }
  return saves;
}

void Player::save_document() {
  // F11 is in the list twice, so it makes half the saves and the other two ways a quarter each.
  const std::string how = rng_.pick(std::vector<std::string>{"key F11", "key F11", "key Ctrl+S", "toolbar 1"});
  auto v = documents();
  name_step("save the document");
  // A window without a document gets no save lines; the step has its name and nothing more.
  if (!v->has_doc()) return;
  explicit_save_ = true;
  // The receivable/payable lists that do not match the total are asked about.
  if (rng_.chance(50)) line("answer \"Alerta CxP/C 1\" 1");
  // Set up about one time in three, before the lines that save, so that the fault can meet one of
  // the statements in kSaveFaults.
  maybe_fault(kSaveFaults, 35, 2);
  // The focus moves first (which may accept a pending edit), then the save.
  if (how != "toolbar 1" && how != "key Ctrl+S") line(rng_.chance(50) ? "focus idw_encabezado" : "focus idw_detalle");
  // Deferred so that it runs after the focus line has been played and any edit it accepted is in
  // the lists. Called directly, it would see the window as it was before that edit.
  then([this] { before_storing(); });
  line(how);
}

void Player::void_document() {
  name_step("void the document");
  at_cell("idw_encabezado", 1, "descripcion", [this] {
    // The question comes up during F6, so its answer has to be in place first. A small share of
    // the answers is "2".
    line(std::string("when w_pregunta_botones return ") + (rng_.chance(85) ? "\"1\"" : "\"2\""));
    line("key F6");
  });
}

void Player::delete_document() {
  name_step("delete the document");
  explicit_save_ = true;
  // The document on screen goes: its header, lines and applications.
  for (Save& s : saving_) {
    if (s.scope.kind != &header_kind() && s.scope.kind != &lines_kind() && s.scope.kind != &applications_kind())
      continue;
    // Copied out of the scope because the test below runs later and must hold its own id.
    const std::string id = s.scope.params[0];
    s.kind = Save::Kind::Delete;
    s.succeeded = [this, id] { return document_stored(id, true); };
  }
  line(std::string("answer \"Eliminar documento\" ") + (rng_.chance(85) ? "1" : "2"));
  maybe_fault(kSaveFaults, 30, 1);
  // Last thing before the button, when the answer and any fault are already set.
  then([this] { before_storing(); });
  line("toolbar 5");
}

void Player::move_in_period() {
  auto v = documents();
  name_step("move to another document");
  // PageUp and PageDown are sent from the header.
  line("focus idw_encabezado");
  // Without pending changes no question is expected, and no answer is left over.
  if (v->pending()) line(std::string("answer Pregunta ") + (rng_.chance(60) ? "1" : "2"));
  maybe_fault({"dws_documentos_contables_1_periodo"}, 3);
  line(rng_.chance(50) ? "key PageUp" : "key PageDown");
}

void Player::reload_document() {
  auto v = documents();
  // Taken before the window closes, since `v` describes a window that is gone afterwards.
  const std::string id = v->id();
  name_step("close and open the document again");
  line("close");
  line("open w_documentos_contables " + arg(id));
  // This opening names the document and sets no rules for the two lists, so period and type are
  // read from the header instead of from last_close_.
  then([this, id] {
    auto d = documents();
    if (!d) return;
    if (d->has_doc()) {
      doc_period_ = shown(d->header->GetItem(1, "idf_periodo_mensual"));
      doc_type_ = shown(d->header->GetItem(1, "idf_documento"));
    }
    // The comparison makes sense for the same document alone: with another one on screen, or none,
    // the step ends here.
    if (d->id() != id) return;
    // Right after loading, each of the three lists should show what the database holds, so each
    // goes to check_window() with its scope.
    for (const ScopeKind* k : {&header_kind(), &lines_kind(), &applications_kind()})
      if (auto l = document_list(id, *k)) check_window(Scope{k, {id}}, *l);
  });
}

void Player::close_documents() {
  // May be empty here, which is why it is tested before asking for pending changes.
  auto v = documents();
  name_step("close the document window");
  if (v && v->pending()) line(std::string("answer Confirmación ") + (rng_.chance(70) ? "1" : "2"));
  line("close");
}

void Player::copy_document() {
  name_step("copy a document of the type");
  // Half the time the second document of the list is taken instead of the first. This rule and the
  // answer about copying come ahead of the button that needs them.
  line(std::string("when ws_documentos_contables_1tipo ") + (rng_.chance(50) ? "key Down " : "") + "accept");
  line(std::string("answer \"Sobre copiar...\" ") + (rng_.chance(50) ? "1" : "2"));
  line("toolbar 8");
}

void Player::save_template() {
  auto v = documents();
  const std::string id = v->id();
  const std::string nit = shown(v->header->GetItem(1, "nit"));
  name_step("keep the document as its NIT's template");
  // Remembered because the step itself says nothing more about which document the template was
  // made from.
  template_doc_ = id;
  std::string error;
  // Whether the question comes depends on the database, not the window: a template already stored
  // for this NIT has the key NIT/, the number and a slash, so 1234 gives NIT/1234/. If the reading
  // fails, no answer is prepared.
  const auto templates = read(*t_, Scope{&templates_kind(), {company_.id}}, error);
  if (templates && templates->count("NIT/" + nit + "/"))
    line("answer Pregunta " + std::string(rng_.chance(80) ? "1" : "2"));
  maybe_fault({"commit", "crear_plantilla_de_nit", "repuntar_plantilla_de_nit", "conteo_de_plantillas_de_nit"}, 40, 1);
  at_cell("idw_encabezado", 1, "descripcion", [this] {
    // Queued once the cell has been reached and ahead of the key that stores, so it sees the state
    // the save starts from.
    then([this] { before_storing(); });
    line("key Shift+F7");
  });
}

void Player::apply_template() {
  name_step("apply the NIT's template");
  line("answer Pregunta " + std::string(rng_.chance(80) ? "1" : "2"));
  maybe_fault({"plantilla_de_nit"}, 10, 1);
  // F7 is pressed in the lines, with the answer and any fault set up before it.
  line("focus idw_detalle");
  line("key F7");
}

void Player::fel_invoice() {
  auto v = documents();
  name_step("an invoice from the FEL files");
  // A changed header is asked about before the invoice list opens; an unchanged one is not.
  if (v->has_doc() && (v->status() == DWItemStatus::DataModified || v->status() == DWItemStatus::NewModified))
    line("answer Confirmación 1");
  // These two questions depend on the invoice picked later, so their answers are given in advance
  // whether or not they come.
  line("answer \"Periodos diferentes\" 1");
  line(std::string("answer Duplicado ") + (rng_.chance(50) ? "1" : "2"));
  // The rule leaves the list open, so the steps below can work in it rather than having it closed
  // at once.
  line("when ws_documentos_fel stay");
  line("key Ctrl+F");
  then([this] {
    // The list may not have opened, for instance after a refusal; then the rest has no window to
    // act on.
    if (!active("ws_documentos_fel")) return;
    line("choose " + text(o_.fel_dir.string()));
    // The list asks the booked counts of all its invoices at once and, when that fails,
    // one by one; the invoice chosen is asked again.
    maybe_fault({"conteos_de_documentos_por_series"}, 20, 1);
    maybe_fault({"conteo_de_documentos_por_serie_y_numero"}, 30, 3);
    line("toolbar 3");
    then([this] {
      Window* f = active("ws_documentos_fel");
      if (!f) return;
      // An invoice offered as pending (the first list, not marked as booked) is not
      // booked in the company.
      if (DataWindow* d = list(*f, "dw_1")) {
        for (int64_t r = 1; r <= d->RowCount(); ++r) {
          // Rows marked OPERADO are already booked and are passed over. For the others, the
          // company's documents of that series and number are compared with an empty set, so one
          // document found is a violation.
          if (shown(d->GetItem(r, "estado")) == "OPERADO") continue;
          const std::string serie = shown(d->GetItem(r, "serie"));
          const std::string numero = shown(d->GetItem(r, "numero"));
          check_scope(Scope{&booked_kind(), {company_.id, serie, numero}}, Rows{});
          // A failed check sets this flag, and going on would add steps after the line that found
          // the violation.
          if (stop_) return;
        }
      }
      DataWindow* d = list(*f, "dw_1");
      // An empty list gives no row to draw from, and three times in ten the user closes the list
      // without picking an invoice.
      if (d && d->RowCount() > 0 && rng_.chance(70)) {
        line("doubleclick dw_1 " + std::to_string(rng_.between(1, d->RowCount())) + " nombre");
        // An invoice refused (its count failed, or it is not booked again) leaves the
        // list open: the user closes it.
        then([this] {
          if (active("ws_documentos_fel")) line("close");
        });
      } else {
        line("close");
      }
    });
  });
}

void Player::register_nit() {
  name_step("register a new NIT");
  // A valid NIT nobody has registered yet (only the first question is answered: when the
  // registration fails, the question that comes again takes its default, No).
  std::string nit;
  // Seven digits, to which the loop adds the check character that gf_nit_valido accepts among the
  // ten digits and K.
  const std::string body = std::to_string(rng_.between(1000000, 9999999));
  for (const char* check : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "K"})
    if (gf_nit_valido(Value(body + check)).as_bool()) nit = body + check;
  if (nit.empty()) return;
  // The answer and the rule for the registration window go in before the typing, as both come up
  // when the cell is left.
  at_cell("idw_encabezado", 1, "nit", [this, nit] {
    line("answer Pregunta 1");
    // Every registration types the same name: a rule left over by a NIT that was not
    // asked about serves the next one alike.
    line("when w_registro_nit type " + text(kRegisteredName) + " click cb_aceptar");
    // Empties the cell first, so the new NIT does not run on from one already there.
    line("clear");
    line("type " + text(nit));
    maybe_fault({"commit", "registrar_cliente_o_proveedor"}, 40, 1);
    // Tab leaves the cell and sets the registration off, so the state before it is taken at this
    // point, with the NIT typed but not yet accepted.
    then([this] { before_storing(); });
    line("key Tab");
  });
}

}  // namespace tq5::sim
