/*
 * Works out what a stretch of the database should hold after a user's step and compares it with
 * what it does hold. Each ScopeKind describes such a stretch twice, as SQL and, where a window
 * shows it, as DataWindow columns. read() and snapshot() turn the two sides into text through
 * shown(), so that rows compare as plain strings under their key. after_save() takes the rows
 * before a save and the window's snapshots around it and derives the rows a good save leaves;
 * matches() judges the outcome, and difference() and text_of() put it into words. Two fixed
 * queries at the end supply checks that need no snapshot.
 */
#include "host/simulate/scopes.h"

#include <algorithm>

#include "runtime/db/fb_transaction.h"

namespace tq5::sim {

namespace {

// The range of monthly periods that the reclassification codes.
constexpr std::string_view kRangoReclasificacion = "pm.fecha_inicial BETWEEN '2012-04-01' AND '2013-12-31'";

// A row as a report shows it: an item any value matches as "*".
std::string row_text(const Row& row) {
  std::string s;
  for (size_t i = 0; i < row.size(); ++i) s += (i ? "|" : "") + (row[i] == kAnyValue ? std::string("*") : row[i]);
  return s;
}

// The wildcard counts on the expected side alone, so the order of the arguments matters: an
// expected kAnyValue accepts a found "17", but an expected "17" does not accept a found kAnyValue.
bool same_item(const std::string& expected, const std::string& found) {
  return expected == kAnyValue || expected == found;
}

bool same_row(const Row& expected, const Row& found) {
  // Checked first because the loop indexes `found` by the positions of `expected`.
  if (expected.size() != found.size()) return false;
  for (size_t i = 0; i < expected.size(); ++i)
    if (!same_item(expected[i], found[i])) return false;
  return true;
}

}  // namespace

// The kind is a function-local static, like the others below, so references and the pointers kept
// in Scope::kind stay valid for the whole run. secuencia is marked as set by the save: while the
// window still shows it null, after_save() expects any value there. idf_documento may hold a key
// made by the program and is compared as "nuevo" then.
const ScopeKind& header_kind() {
  static const ScopeKind k{"encabezado",
                           "documentos_contables WHERE id_documento_contable = ?",
                           {"id_documento_contable", "id_documento_contable"},
                           {{"idf_documento", "idf_documento", true},
                            {"idf_periodo_mensual", "idf_periodo_mensual"},
                            {"fecha", "fecha"},
                            {"serie", "serie"},
                            {"numero", "numero"},
                            {"nit", "nit"},
                            {"nombre", "nombre"},
                            {"tipo_fiscal", "tipo_fiscal"},
                            {"referencia", "referencia"},
                            {"descripcion", "descripcion"},
                            {"valor", "valor"},
                            {"estado_del_documento", "estado_del_documento"},
                            {"nit_cxx", "nit_cxx"},
                            {"secuencia", "secuencia", false, true}},
                           ""};
  return k;
}

const ScopeKind& lines_kind() {
  static const ScopeKind k{"lineas",
                           "detalles_de_diario WHERE idf_documento_contable = ?",
                           {"id_detalle_de_diario", "id_detalle_de_diario"},
                           {{"cuenta", "cuenta"},
                            {"cuenta_contable", "cuenta_contable"},
                            {"descripcion", "descripcion"},
                            {"debe", "debe"},
                            {"haber", "haber"},
                            {"cantidad", "cantidad"}},
                           ""};
  return k;
}

// idf_documento_aplicado is a generated column, so two different new documents both read "nuevo"
// here and the comparison does not tell them apart.
const ScopeKind& applications_kind() {
  static const ScopeKind k{"aplicaciones",
                           "aplicaciones WHERE idf_documento_aplicacion = ?",
                           {"id_aplicacion", "id_aplicacion"},
                           {{"cxx", "cxx"},
                            {"descripcion", "descripcion"},
                            {"serie_y_numero", "serie_y_numero"},
                            {"idf_documento_aplicado", "idf_documento_aplicado", true},
                            {"aplicado_valor", "aplicado_valor"},
                            {"valor", "valor"}},
                           ""};
  return k;
}

const ScopeKind& types_kind() {
  static const ScopeKind k{"tipos",
                           "tipos_de_documento WHERE idf_empresa = ?",
                           {"id_documento", "id_documento"},
                           {{"abreviatura", "abreviatura"},
                            {"nombre", "nombre"},
                            {"nombre_documento", "nombre_documento"},
                            {"nombre_corto", "nombre_corto"},
                            {"estado", "estado"},
                            {"forma_que_afecta_iva", "forma_que_afecta_iva"},
                            {"base_cxx", "base_cxx"},
                            {"inicial_tipo_fiscal", "inicial_tipo_fiscal"},
                            {"idf_cuenta_contable_docto", "idf_cuenta_contable_docto"},
                            {"usa_nit", "usa_nit"},
                            {"requiere_nit", "requiere_nit"},
                            {"usa_serie", "usa_serie"},
                            {"usa_numero", "usa_numero"},
                            {"requiere_numero", "requiere_numero"},
                            {"usa_referencia", "usa_referencia"},
                            {"requiere_referencia", "requiere_referencia"}},
                           ""};
  return k;
}

// The window also lists users without a stored level; a null usuarios_empresas_idf_usuario marks
// them as not stored. The last flag makes after_save() take the values the window shows after the
// save even when they are still marked as modified.
const ScopeKind& levels_kind() {
  static const ScopeKind k{"niveles",
                           "usuarios_empresas WHERE idf_empresa = ?",
                           {"idf_usuario", "usuarios_id_usuario"},
                           {{"nivel_de_acceso", "usuarios_empresas_nivel_de_acceso"}},
                           "usuarios_empresas_idf_usuario",
                           true};
  return k;
}

// The key is put together from three columns. COALESCE is needed because one null would make the
// whole concatenation null, and such rows would then share one key in Rows. For example, tipo A
// with no nit and document D1 gives "A//D1". The window names are empty: this scope is described
// for the database side alone.
const ScopeKind& templates_kind() {
  static const ScopeKind k{"plantillas",
                           "plantillas WHERE idf_empresa = ?",
                           {"tipo || '/' || COALESCE(nit, '') || '/' || COALESCE(idf_documento, '')", ""},
                           {{"idf_documento_contable", "", true}},
                           ""};
  return k;
}

const ScopeKind& clients_kind() {
  static const ScopeKind k{
      "clientes", "clientes_y_proveedores WHERE idf_empresa = ?", {"nit", ""}, {{"razon_social", ""}}, ""};
  return k;
}

// Takes no parameters, as the range of periods is part of the text. `from` is static too, so that
// it lives as long as the kind that is built on it.
const ScopeKind& codes_kind() {
  static const std::string from =
      "documentos_contables d JOIN periodos_mensuales pm ON pm.id_periodo_mensual = d.idf_periodo_mensual WHERE " +
      std::string(kRangoReclasificacion);
  static const ScopeKind k{"codigos", from, {"d.id_documento_contable", ""}, {{"d.codigo_reclasificacion", ""}}, ""};
  return k;
}

// The parameters go in the order company, serie, numero. The key is the document's id, so several
// documents with the same serie and numero appear as separate rows.
const ScopeKind& booked_kind() {
  static const ScopeKind k{"operados",
                           "documentos_contables d JOIN periodos_mensuales pm ON pm.id_periodo_mensual = "
                           "d.idf_periodo_mensual WHERE pm.idf_empresa = ? AND d.serie = ? AND d.numero = ?",
                           {"d.id_documento_contable", ""},
                           {{"d.estado_del_documento", ""}},
                           ""};
  return k;
}

// Turns a name back into its kind, or nullptr when there is none. A new kind has to be added to
// this list, or it cannot be found by name.
const ScopeKind* find_kind(std::string_view name) {
  for (const ScopeKind* k : {&header_kind(), &lines_kind(), &applications_kind(), &types_kind(), &levels_kind(),
                             &templates_kind(), &clients_kind(), &codes_kind(), &booked_kind()})
    if (k->name == name) return k;
  return nullptr;
}

// The program's keys are the microseconds of the clock in 11 base-36 digits, then a
// tag: they begin with "0" for decades yet. The demo data's keys begin with letters.
bool generated_key(std::string_view key) { return key.size() >= 12 && key[0] == '0'; }

// Null becomes the text "null", which the comparisons and after_save() rely on. A program-made key
// is replaced by "nuevo" only when the caller asks for it; row keys are read without that, so rows
// can still be matched by their real key.
std::string shown(const Value& v, bool generated) {
  if (v.is_null()) return "null";
  std::string text = v.to_display();
  if (generated && generated_key(text)) return "nuevo";
  return text;
}

std::string Scope::id() const {
  std::string s(kind->name);
  for (const std::string& p : params) s += " " + p;
  return s;
}

namespace {

// A generated column is compared as "nuevo" by the script's query too, so that it
// reads the same in every run.
std::string column_sql(const Column& c) {
  // Applies the same test as generated_key(), so the two have to change together. A null column
  // makes the condition unknown, and IIF then falls to its last argument, which leaves the null as
  // it is.
  if (!c.generated) return std::string(c.sql);
  return "IIF(CHAR_LENGTH(" + std::string(c.sql) + ") >= 12 AND " + std::string(c.sql) +
         " STARTING WITH '0', 'nuevo', " + std::string(c.sql) + ")";
}

std::string select_list(const ScopeKind& k) {
  std::string s;
  for (size_t i = 0; i < k.columns.size(); ++i) s += (i ? ", " : "") + column_sql(k.columns[i]);
  return s;
}

}  // namespace

// The key must stay the first column: read_query() takes column 0 as the row's key and the rest as
// its values.
std::string Scope::query() const {
  return "SELECT " + std::string(kind->key.sql) + ", " + select_list(*kind) + " FROM " + std::string(kind->from) +
         " ORDER BY 1";
}

// Sorts by the key but does not select it, since a key made from the clock would differ each time
// the script is run.
std::string Scope::script_query() const {
  return "SELECT " + select_list(*kind) + " FROM " + std::string(kind->from) + " ORDER BY " +
         std::string(kind->key.sql);
}

// Returns nullopt with `error` set by the query when it fails; a query that finds nothing gives
// empty Rows instead, so callers can tell the two apart.
std::optional<Rows> read_query(db::FbTransaction& t, const std::string& sql, const std::vector<std::string>& params,
                               std::string& error) {
  std::vector<Value> values(params.begin(), params.end());
  Rows rows;
  const int rc = t.select_read_only(
      sql, values,
      [&rows](SqlRow row) {
        Row r;
        for (size_t i = 1; i < row.size(); ++i) r.push_back(shown(row[i]));
        // A key that comes twice keeps the last row, so the query's first column has to be unique.
        // Generated columns need no flag here, because column_sql() has already masked them in the
        // SQL.
        rows[shown(row[0])] = std::move(r);
        return true;
      },
      nullptr, error);
  if (rc < 0) return std::nullopt;
  return rows;
}

std::optional<Rows> read(db::FbTransaction& t, const Scope& s, std::string& error) {
  return read_query(t, s.query(), s.params, error);
}

// Equal sizes plus a match for each expected key mean that there is no extra row either. With A
// and B expected and A and C found, the sizes agree but B is missing, so the result is false.
bool matches(const Rows& expected, const Rows& found) {
  if (expected.size() != found.size()) return false;
  for (const auto& [key, row] : expected) {
    auto it = found.find(key);
    if (it == found.end() || !same_row(row, it->second)) return false;
  }
  return true;
}

// Fills each wildcard with the value found, so that the text can stand as a literal expected
// result: "A|*" against a found "A|17" gives "A|17". Where the row or the item was not found,
// "null" takes its place.
std::string text_of(const Rows& expected, const Rows& found) {
  std::string s;
  bool first = true;
  for (const auto& [key, row] : expected) {
    Row shown_row = row;
    auto it = found.find(key);
    for (size_t i = 0; i < shown_row.size(); ++i)
      if (shown_row[i] == kAnyValue) shown_row[i] = it != found.end() && i < it->second.size() ? it->second[i] : "null";
    s += (first ? "" : "\n") + row_text(shown_row);
    first = false;
  }
  return s;
}

// Stops at the first difference: missing or differing rows come before unexpected ones. An empty
// text means that the rows match, by the same rule as matches().
std::string difference(const Rows& expected, const Rows& found) {
  for (const auto& [key, row] : expected) {
    auto it = found.find(key);
    if (it == found.end()) return "row " + key + " missing (expected " + row_text(row) + ")";
    if (!same_row(row, it->second))
      return "row " + key + ": expected " + row_text(row) + ", found " + row_text(it->second);
  }
  for (const auto& [key, row] : found)
    if (!expected.count(key)) return "row " + key + " not expected (found " + row_text(row) + ")";
  return "";
}

// --- the window's side ---------------------------------------------------------------------

const ListRow* ListSnapshot::find(const std::string& key) const {
  for (const ListRow& r : rows)
    if (r.key == key) return &r;
  return nullptr;
}

// Leaves out rows still in status New and rows whose stored_if column is null; the others carry
// the values the window shows.
Rows ListSnapshot::stored_view() const {
  Rows out;
  for (const ListRow& r : rows)
    if (r.status != DWItemStatus::New && r.stored) out[r.key] = r.values;
  return out;
}

// A row in status New has been inserted but not filled in, so an empty last line does not count as
// unsaved work.
bool ListSnapshot::pending() const {
  if (!deleted.empty()) return true;
  return std::any_of(rows.begin(), rows.end(), [](const ListRow& r) {
    return r.status == DWItemStatus::DataModified || r.status == DWItemStatus::NewModified;
  });
}

namespace {

// The decimal places of the database's amounts (NUMERIC(18, 6)): a window may hold more
// (a tax worked out of a total) and the database rounds them when it stores them.
constexpr int kStoredScale = 6;

// Without the rounding a computed amount would never equal its stored form: 89.2857142857 in the
// window is compared as 89.285714.
std::string stored_text(const Value& v, bool generated) {
  if (!v.is_null() && v.type() == ValueType::Decimal) return shown(Value(v.as_decimal().round(kStoredScale)));
  return shown(v, generated);
}

}  // namespace

ListSnapshot snapshot(const DataWindowEngine& dw, const ScopeKind& kind) {
  ListSnapshot s;
  for (int64_t row = 1; row <= dw.RowCount(); ++row) {
    ListRow r;
    r.key = shown(dw.GetItem(row, kind.key.dw));
    // Column 0 asks for the status of the row as a whole; the loop below asks for that of single
    // columns.
    r.status = dw.GetItemStatus(row, 0, DWBuffer::Primary);
    for (const Column& c : kind.columns) {
      r.values.push_back(stored_text(dw.GetItem(row, c.dw), c.generated));
      // Kept in step with `values` and kind.columns: index i means the same column in the three
      // lists, which after_save() depends on.
      r.modified.push_back(dw.GetItemStatus(row, c.dw, DWBuffer::Primary) == DWItemStatus::DataModified);
    }
    if (!kind.stored_if.empty()) r.stored = !dw.GetItem(row, kind.stored_if).is_null();
    s.rows.push_back(std::move(r));
  }
  for (int64_t row = 1; row <= dw.DeletedCount(); ++row) {
    // A deleted row that was New or NewModified was never in the database, so it is left out: the
    // save has nothing to delete for it.
    const DWItemStatus st = dw.GetItemStatus(row, 0, DWBuffer::Delete);
    if (st == DWItemStatus::NotModified || st == DWItemStatus::DataModified)
      s.deleted.push_back(shown(dw.GetItem(row, kind.key.dw, DWBuffer::Delete)));
  }
  return s;
}

// Starts from `before`, so rows the window does not touch stay as they were, then applies the
// deletions and the rows of `post`, or of `pre` while the save has not run. `baseline` is what the
// window loaded; with it, overwriting someone else's change is noted in `conflicts`. Conflicts do
// not stop the work: the result still holds what this save writes. Both pointers may be null.
Rows after_save(const ScopeKind& kind, const Rows& before, const ListSnapshot& pre, const ListSnapshot* post,
                const Rows* baseline, std::vector<std::string>* conflicts) {
  Rows out = before;
  auto conflict = [&](std::string what) {
    if (conflicts) conflicts->push_back(std::move(what));
  };
  for (const std::string& key : pre.deleted) {
    if (baseline && before.count(key) && baseline->count(key) && !same_row(baseline->at(key), before.at(key)))
      conflict("row " + key + " deleted after another user changed it");
    out.erase(key);
  }
  const ListSnapshot& now = post ? *post : pre;
  for (const ListRow& r : now.rows) {
    if (!r.stored) continue;
    const ListRow* p = pre.find(r.key);
    // The status before the save decides, because a good save resets it. A row that `pre` does not
    // know is judged by its own status.
    const DWItemStatus was = p ? p->status : r.status;
    // An untouched new row is not stored. One that was New before but no longer is after the save
    // was filled in meanwhile, so it goes on.
    if (was == DWItemStatus::New && (!post || r.status == DWItemStatus::New)) continue;
    // A good save leaves every row as stored: what is new or changed after it (an
    // event the save posted) was not part of it.
    const bool after_it = post && !kind.stored_as_taken;
    if (after_it && (r.status == DWItemStatus::New || r.status == DWItemStatus::NewModified)) continue;
    Row values = r.values;
    // A column still marked as modified after the save was changed too late to be part of it, so
    // the earlier value counts. With 100 before and 120 after, the result is 100 if the column is
    // marked as modified, and 120 if it is not, since the save then took it.
    if (after_it && p)
      for (size_t i = 0; i < values.size(); ++i)
        if (r.modified[i]) values[i] = p->values[i];
    // Without a later snapshot, a value the save has yet to assign cannot be known. One that is
    // already there, such as secuencia 15, is still expected to stay.
    if (!post)
      for (size_t i = 0; i < kind.columns.size(); ++i)
        if (kind.columns[i].set_by_save && values[i] == "null") values[i] = std::string(kAnyValue);
    // A row the database does not hold yet (a new row, or an access level the user had
    // none of) is stored whole.
    if (!p || !p->stored || was == DWItemStatus::NewModified || was == DWItemStatus::New) {
      out[r.key] = values;
      continue;
    }
    // Only changed columns are applied, so another user's change to a different column survives.
    // If the window loaded "A|10", the database now holds "B|10" and this user typed 20, the
    // result is "B|20" and no conflict is noted. A value that differs between the snapshots counts
    // as changed even if it was not marked before the save.
    std::vector<size_t> changed;
    for (size_t i = 0; i < values.size(); ++i)
      if (p->modified[i] || (post && values[i] != p->values[i])) changed.push_back(i);
    if (changed.empty()) continue;
    auto it = out.find(r.key);
    // Another user has removed the row. It is reported and not put back, as an update finds
    // nothing to change.
    if (it == out.end()) {
      conflict("row " + r.key + " changed but no longer stored");
      continue;
    }
    const Row* loaded = nullptr;
    if (baseline) {
      auto b = baseline->find(r.key);
      if (b != baseline->end()) loaded = &b->second;
    }
    for (size_t i : changed) {
      // Has to come before the assignment below, while the item still holds the value stored
      // before this save. Loaded 10, stored since as 12 and saved as 20 is noted as a conflict,
      // and the result is 20.
      if (loaded && (*loaded)[i] != it->second[i])
        conflict("row " + r.key + " " + std::string(kind.columns[i].sql) + ": loaded " + (*loaded)[i] +
                 ", stored since as " + it->second[i] + ", saved as " + values[i]);
      it->second[i] = values[i];
    }
  }
  return out;
}

// Gives one line of text per broken rule and no rows when the rules hold. Null amounts count as 0,
// and the difference is rounded to two places, so 0.004 passes and 0.01 is reported. The inner
// join means that a document without lines is not tested for balance. The returned view stays
// valid because the text is static.
std::string_view invariants_query() {
  static const std::string q =
      "SELECT 'unbalanced document ' || d.id_documento_contable || ': debe ' || SUM(COALESCE(l.debe, 0)) || "
      "', haber ' || SUM(COALESCE(l.haber, 0)) FROM documentos_contables d JOIN detalles_de_diario l ON "
      "l.idf_documento_contable = d.id_documento_contable GROUP BY d.id_documento_contable HAVING "
      "ROUND(SUM(COALESCE(l.debe, 0)) - SUM(COALESCE(l.haber, 0)), 2) <> 0 "
      "UNION ALL SELECT 'journal line without its document ' || l.id_detalle_de_diario FROM detalles_de_diario l "
      "WHERE NOT EXISTS (SELECT 1 FROM documentos_contables d WHERE d.id_documento_contable = "
      "l.idf_documento_contable) "
      "UNION ALL SELECT 'application without its document ' || a.id_aplicacion FROM aplicaciones a WHERE NOT "
      "EXISTS (SELECT 1 FROM documentos_contables d WHERE d.id_documento_contable = a.idf_documento_aplicacion) OR "
      "(a.idf_documento_aplicado IS NOT NULL AND NOT EXISTS (SELECT 1 FROM documentos_contables d WHERE "
      "d.id_documento_contable = a.idf_documento_aplicado)) "
      "UNION ALL SELECT 'entry number twice in a period: ' || d.idf_periodo_mensual || ' ' || d.secuencia FROM "
      "documentos_contables d WHERE d.secuencia IS NOT NULL GROUP BY d.idf_periodo_mensual, d.secuencia HAVING "
      "COUNT(*) > 1";
  return q;
}

// Works out the code for the same documents as codes_kind(), again as a key and one value, so the
// two results can be compared as Rows. The first WHEN that fits wins, so their order matters:
// forma 6 with a serie of 10 characters is FCE even for a client with pequeno_contribuyente S, who
// would otherwise get FPC within the dates. The LEFT JOIN keeps documents whose nit is not
// registered; these cannot become FPC.
std::string_view reclassification_reference_query() {
  static const std::string q =
      "SELECT d.id_documento_contable, CASE "
      "WHEN CHAR_LENGTH(d.serie) > 9 AND d.forma_que_afecta_iva IN ('1', '6') THEN 'FCE' "
      "WHEN d.forma_que_afecta_iva IN ('2', '3', '7') THEN 'NC' "
      "WHEN d.forma_que_afecta_iva = '8' THEN 'ND' "
      "WHEN d.forma_que_afecta_iva = '6' AND cp.pequeno_contribuyente = 'S' AND d.fecha BETWEEN '2012-04-01' AND "
      "'2013-12-31' THEN 'FPC' ELSE 'FC' END FROM documentos_contables d JOIN periodos_mensuales pm ON "
      "pm.id_periodo_mensual = d.idf_periodo_mensual LEFT JOIN clientes_y_proveedores cp ON cp.idf_empresa = "
      "pm.idf_empresa AND cp.nit = d.nit WHERE " +
      std::string(kRangoReclasificacion);
  return q;
}

}  // namespace tq5::sim
