// Retrieve and Update over the transaction.
#include "runtime/datawindow/update.h"

#include "runtime/datawindow/convert.h"
#include "runtime/datawindow/engine.h"

namespace tq5 {

namespace dw {

namespace {

// Handed to the dberror event when a statement ran without error but found no row.
constexpr int kRowChangedCode = -3;
constexpr const char* kRowChangedText =
    "La fila cambió entre la lectura y la grabación: otro usuario la modificó o la borró.";

// Compares with the stored values, not the current ones, so that a row whose key was edited is
// still found under its old key. Parameters are pushed in the order of their question marks, after
// those already in the statement.
void where_keys(const Definition& def, const Row& r, Statement& s) {
  const Value* stored = r.stored();
  s.sql += " WHERE ";
  for (size_t k = 0; k < def.key_columns.size(); ++k) {
    int c = def.key_columns[k];
    if (k) s.sql += " AND ";
    s.sql += def.columns[static_cast<size_t>(c)].db_column() + " = ?";
    s.params.push_back(stored[static_cast<size_t>(c)]);
  }
}

// The non-key columns as they were retrieved: those an UPDATE changes, or (`every`)
// each updatable column of a row a DELETE removes, so that neither takes away another
// user's change.
void where_unchanged(const Definition& def, const Row& r, Statement& s, bool every = false) {
  // Without a kept copy there are no earlier values to tell apart from the current ones, so an
  // UPDATE is then held to its keys alone.
  if (!r.original && !every) return;
  const Value* stored = r.stored();
  for (int c : def.updatable_columns) {
    if (!every && !r.item_modified(c)) continue;
    bool key = false;
    for (int k : def.key_columns) key = key || k == c;
    if (key) continue;
    const Value& was = stored[static_cast<size_t>(c)];
    // In SQL a comparison with null is never true, so a null has to be asked for with IS NULL and
    // takes no parameter.
    if (was.is_null()) {
      s.sql += " AND " + def.columns[static_cast<size_t>(c)].db_column() + " IS NULL";
    } else {
      s.sql += " AND " + def.columns[static_cast<size_t>(c)].db_column() + " = ?";
      s.params.push_back(was);
    }
  }
}

}  // namespace

// Deletes come first, so that a new row can take the key of a deleted one; then the primary and
// the filter rows, since filtering a row out does not drop its changes. For a row with key id 7
// whose name went from "a" to "b", the result is "UPDATE t SET name = ? WHERE id = ? AND name = ?"
// with the parameters "b", 7, "a". Rows of status New or NotModified give no statement.
std::vector<Statement> update_statements(const Definition& def, const RowStore& rows) {
  std::vector<Statement> out;
  if (def.update_table.empty()) return out;
  const auto& del = rows.buffer(DWBuffer::Delete);
  for (size_t i = 0; i < del.size(); ++i) {
    if (del[i].is_new()) continue;  // never stored: nothing to delete
    Statement s{"DELETE FROM " + def.update_table, {}, DWBuffer::Delete, static_cast<int64_t>(i) + 1, true};
    where_keys(def, del[i], s);
    where_unchanged(def, del[i], s, true);
    out.push_back(std::move(s));
  }
  for (DWBuffer b : {DWBuffer::Primary, DWBuffer::Filter}) {
    const auto& buf = rows.buffer(b);
    for (size_t i = 0; i < buf.size(); ++i) {
      const Row& r = buf[i];
      int64_t n = static_cast<int64_t>(i) + 1;
      if (r.status == DWItemStatus::DataModified) {
        Statement s{"UPDATE " + def.update_table + " SET ", {}, b, n, true};
        bool any = false;
        for (int c : def.updatable_columns) {
          if (!r.item_modified(c)) continue;
          if (any) s.sql += ", ";
          s.sql += def.columns[static_cast<size_t>(c)].db_column() + " = ?";
          s.params.push_back(r.items[static_cast<size_t>(c)]);
          any = true;
        }
        // Nothing to set, as when only columns outside the updatable ones changed; the SET list
        // would be empty.
        if (!any) continue;
        where_keys(def, r, s);
        where_unchanged(def, r, s);
        out.push_back(std::move(s));
      } else if (r.status == DWItemStatus::NewModified) {
        Statement s{"INSERT INTO " + def.update_table + " (", {}, b, n};
        std::string marks;
        for (size_t k = 0; k < def.updatable_columns.size(); ++k) {
          int c = def.updatable_columns[k];
          if (k) s.sql += ", ", marks += ", ";
          s.sql += def.columns[static_cast<size_t>(c)].db_column();
          marks += "?";
          // Columns never filled in go along too, with the null they were made with, so names,
          // marks and parameters stay equal in number.
          s.params.push_back(r.items[static_cast<size_t>(c)]);
        }
        s.sql += ") VALUES (" + marks + ")";
        if (!def.updatable_columns.empty()) out.push_back(std::move(s));
      }
    }
  }
  return out;
}

}  // namespace dw

// Checks and converts everything first, so that a wrong argument fails before any event runs or
// any row is dropped. Then it fetches, filters, sorts and sets the current row. Returns the rows
// left in the primary buffer, without those filtered out, or -1 on an error.
int64_t DataWindowEngine::RetrieveArgs(std::span<const Value> args) {
  auto& d = *d_;
  if (!d.loaded()) return -1;
  d.retrieve_args.assign(args.begin(), args.end());
  if (d.def->external()) return d.nrows();
  if (!d.trans) {
    d.error = "Retrieve without a transaction (SetTransObject)";
    return -1;
  }
  if (args.size() < d.def->arguments.size()) {
    d.error = d.dataobject + " needs " + std::to_string(d.def->arguments.size()) + " retrieval arguments, " +
              std::to_string(args.size()) + " given";
    return -1;
  }
  std::vector<Value> params;
  for (int a : d.def->sql_params) {
    // Negative entries point into the session values: -1 is the first, -2 the second.
    if (a < 0) {
      const std::string& name = d.def->session_values[static_cast<size_t>(-1 - a)];
      std::optional<Value> v = dw::session_value(name);
      if (!v) {
        d.error = d.dataobject + " binds the session value " + name + ", which nobody provides";
        return -1;
      }
      params.push_back(std::move(*v));
      continue;
    }
    const auto& arg = d.def->arguments[static_cast<size_t>(a)];
    auto v = dw::convert_value(args[static_cast<size_t>(a)], arg.type);
    if (!v) {
      d.error = "retrieval argument " + arg.name + " is not a " + arg.type_word;
      return -1;
    }
    params.push_back(std::move(*v));
  }
  // From the event, 1 cancels with the old rows kept, and 2 keeps them and appends the new ones.
  long start = d.ev().retrievestart();
  if (start == 1) return 0;
  // Taken before the rows change; each way out from here on hands it to follow_sharers.
  auto sharers = d.sharers_current();
  if (start != 2) {
    d.store->clear();
    d.expanded.clear();
    d.cur_row = 0;
  }
  const auto& types = d.store->types();
  int64_t fetched = 0;
  auto sink = [&](SqlRow in) {
    // What the row handlers run during the fetch is not the retrieval's.
    if (fetched == 0) d.trans->update_source("");
    auto r = d.store->stored_row();
    for (size_t c = 0; c < types.size(); ++c) {
      // A result with fewer columns than the definition is filled up with nulls; extra result
      // columns are ignored.
      if (c >= in.size()) r->items.push_back(Value::null(types[c]));
      else if (in[c].type() == types[c]) r->items.push_back(std::move(in[c]));  // null or not, as it is
      else r->items.push_back(dw::take_value(in[c], types[c]));
    }
    d.store->append(DWBuffer::Primary, std::move(r));
    ++fetched;
    return d.ev().retrieverow(d.nrows()) == 0;
  };
  // The statement is the definition's retrieval (the database's fault injection knows it
  // as "retrieve NAME").
  d.trans->update_source("retrieve " + d.dataobject);
  int rc = d.trans->execute(*d.def->sql, params, sink);
  // A result without rows never reaches the sink, so the source is cleared here as well.
  d.trans->update_source("");
  // Rows fetched before the error stay in the buffer.
  if (rc < 0) {
    d.db_error(*d.trans, *d.def->sql, DWBuffer::Primary, 0);
    d.after_rows_changed();
    Impl::follow_sharers(sharers);
    return -1;
  }
  // Filtering first leaves fewer rows to sort. The current row is not followed, as it is set anew
  // below.
  if (d.filter_program) d.apply_filter(false);
  if (!d.sort_text.empty()) d.apply_sort(nullptr);
  if (d.nrows() > 0) {
    // No row has the number -1, so row 1 counts as a change even if it was current before an
    // appending retrieval.
    d.cur_row = -1;
    d.first_row = 1;
    d.change_row(1, true);
  } else {
    d.cur_row = 0;
    d.load_edit_text();
  }
  Impl::follow_sharers(sharers);
  d.ev().retrieveend(d.nrows());
  return d.nrows();
}

int DataWindowEngine::Update(bool accept, bool reset) {
  auto& d = *d_;
  if (!d.loaded()) return -1;
  if (accept && AcceptText() != 1) return -1;
  auto statements = dw::update_statements(*d.def, *d.store);
  // Without an update table the statement list is empty even when rows changed, so changes are
  // looked for here. A deleted row that was never stored is not one.
  if (d.def->update_table.empty()) {
    bool changes = d.store->modified_count() > 0;
    for (const auto& r : d.store->buffer(DWBuffer::Delete)) changes = changes || !r.is_new();
    if (changes) {
      d.error = d.dataobject + " has no update properties";
      return -1;
    }
  }
  if (!statements.empty() && !d.trans) {
    d.error = "Update without a transaction (SetTransObject)";
    return -1;
  }
  // Names the source for the span of the statements; the destructor clears it on the early returns
  // too. With no statements it holds null and does nothing.
  struct Source {
    Transaction* t;
    Source(Transaction* trans, std::string_view name) : t(trans) {
      if (t) t->update_source(name);
    }
    ~Source() {
      if (t) t->update_source("");
    }
  } source(statements.empty() ? nullptr : d.trans, d.dataobject);
  // The first failure returns before reset_update, so the rows keep their status and flags.
  for (const auto& s : statements) {
    if (d.trans->execute(s.sql, s.params, RowSink()) < 0) {
      d.db_error(*d.trans, s.sql, s.buffer, s.row);
      return -1;
    }
    if (s.finds_row && d.trans->SQLNRows == 0) {
      // Another user changed or deleted the row since it was retrieved: writing over
      // it would lose that change.
      d.error = dw::kRowChangedText;
      // A handler that returns anything but 0 keeps the message from being shown; Update fails
      // either way.
      if (d.ev().dberror(dw::kRowChangedCode, d.error, s.sql, s.buffer, s.row) == 0) d.message("DataWindow Error", d.error);
      return -1;
    }
  }
  // Without the reset the rows still count as changed, and another Update would build the same
  // statements again.
  if (reset) d.store->reset_update();
  return 1;
}

const std::vector<Value>& DataWindowEngine::retrieve_arguments() const { return d_->retrieve_args; }

Value DataWindowEngine::GetSQLSelect() const {
  if (!d_->loaded() || !d_->def->sql) return Value::null(ValueType::String);
  return Value(*d_->def->sql);
}

}  // namespace tq5
