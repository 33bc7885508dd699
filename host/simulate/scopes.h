// What the simulation checks in the database: scopes (the rows of one table that one
// save touches: a document's header, its journal lines, a company's document types...),
// read as the tq5 command's `expect sql` shows them, and what a save of a window's
// rows should leave in them.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/datawindow.h"
#include "common/value.h"

namespace tq5::db {
class FbTransaction;
}

namespace tq5::sim {

// One row's column texts as `expect sql` shows them ("null" for null).
using Row = std::vector<std::string>;
// The rows of a scope by key.
using Rows = std::map<std::string, Row>;

// An item whose value the save chooses (the entry number of a new document) and the
// simulation cannot know when the window no longer shows it: any stored value matches.
inline constexpr std::string_view kAnyValue =
    "\x01"
    "any";

// One compared column: its expression in the table and its name in the DataWindow
// that edits it.
struct Column {
  std::string_view sql;
  std::string_view dw;
  // Holds keys that the program makes (they differ between two runs of one session):
  // compared as "nuevo" when it holds one.
  bool generated = false;
  // The save fills it when it is null (the entry number).
  bool set_by_save = false;
};

// A kind of scope: a table, the filter that picks the rows of one scope, the key and
// the columns compared.
struct ScopeKind {
  std::string_view name;  // "lineas"
  std::string_view from;  // "detalles_de_diario WHERE idf_documento_contable = ?"
  Column key;             // also the order of the rows
  std::vector<Column> columns;
  // A DataWindow column that is null on the rows that are not stored (a user without
  // a link row in the access list); "" when every row is stored.
  std::string_view stored_if;
  // The window stores an item as its list takes it, and the list takes it again after
  // (the access levels): what the list shows after a good save is what it stored, its
  // statuses notwithstanding.
  bool stored_as_taken = false;
};

const ScopeKind& header_kind();        // a document's header
const ScopeKind& lines_kind();         // its journal lines
const ScopeKind& applications_kind();  // its application rows (both lists)
const ScopeKind& types_kind();         // a company's document types
const ScopeKind& levels_kind();        // a company's access levels
const ScopeKind& templates_kind();     // a company's NIT templates
const ScopeKind& clients_kind();       // a company's clients and suppliers
const ScopeKind& codes_kind();         // the reclassification codes of its range
const ScopeKind& booked_kind();        // a company's documents of one series and number
// The kind of a name; nullptr when there is none.
const ScopeKind* find_kind(std::string_view name);

// Whether a key was made by the program (a new document, line, type...) rather than
// loaded with the demo data.
bool generated_key(std::string_view key);
// A value as `expect sql` shows it; "nuevo" for a made key in a `generated` column.
std::string shown(const Value& v, bool generated = false);

// One scope: a kind and the values of its filter's markers.
struct Scope {
  const ScopeKind* kind = nullptr;
  std::vector<std::string> params;
  std::string id() const;  // "lineas 0HPG...", for maps and reports
  // The query that the simulation reads (the key first) and the one written into the
  // session script (the key only orders the rows: it differs between runs).
  std::string query() const;
  std::string script_query() const;
  friend bool operator<(const Scope& a, const Scope& b) { return a.id() < b.id(); }
};

// The scope's committed rows; nullopt with `error` set when the query fails.
std::optional<Rows> read(db::FbTransaction& t, const Scope& s, std::string& error);
// The rows of any query whose first column is the key, shown as read() shows them.
std::optional<Rows> read_query(db::FbTransaction& t, const std::string& sql, const std::vector<std::string>& params,
                               std::string& error);
// Whether `found` is what was expected (kAnyValue matches anything).
bool matches(const Rows& expected, const Rows& found);
// The rows as `expect sql` prints them for script_query(); an item expected as
// kAnyValue shows what `found` holds there.
std::string text_of(const Rows& expected, const Rows& found = {});
// The first row where two readings differ, for reports ("" when they match).
std::string difference(const Rows& expected, const Rows& found);

// A DataWindow's rows of a scope kind as they stand, with what is pending.
struct ListRow {
  std::string key;
  DWItemStatus status = DWItemStatus::NotModified;
  Row values;
  std::vector<bool> modified;  // per compared column
  bool stored = true;          // see ScopeKind::stored_if
};
struct ListSnapshot {
  std::vector<ListRow> rows;         // primary buffer, in order
  std::vector<std::string> deleted;  // stored rows in the delete buffer
  const ListRow* find(const std::string& key) const;
  // The rows as the database should hold them when nothing is pending.
  Rows stored_view() const;
  bool pending() const;  // a modified row, or a stored row deleted
};
ListSnapshot snapshot(const DataWindowEngine& dw, const ScopeKind& kind);

// What a good save leaves in the scope: the rows stored `before` it with the window's
// changes made. `pre` is the list just before the save; `post` just after it, when
// the window still shows the same rows (a save sets items of its own: the entry number,
// a corrected amount; what post shows as new or changed came after the save, from an
// event it posted, and was not part of it), else nullptr. A row that the save updates but that is no longer
// stored stays away. `conflicts` (when given) gets a line for each change over an item
// that `before` holds otherwise than `baseline` (what the window last loaded): another
// user's change, which a good save refuses rather than writes over.
Rows after_save(const ScopeKind& kind, const Rows& before, const ListSnapshot& pre, const ListSnapshot* post,
                const Rows* baseline, std::vector<std::string>* conflicts);

// The global invariants: every stored document balances (to the cent, as the window's
// own check has it: a line worked out of a total, the VAT of an amount, carries six
// places, and an entry that balances to the cent is taken), no journal line or
// application row without its document (nor one applied to a document that is gone),
// no entry number twice in a period. One line per violation; none when all hold.
std::string_view invariants_query();

// The codes that the reclassification gives the documents of its range, worked out by
// the database: the key and the code of each.
std::string_view reclassification_reference_query();

}  // namespace tq5::sim
