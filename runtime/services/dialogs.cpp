// File, folder and save dialogs: answered by title rules, then by the queue;
// a dialog nobody answers is cancelled.
#include <deque>
#include <filesystem>

#include "common/services.h"
#include "runtime/services/internal.h"

namespace tq5 {
namespace {

using script::DialogAnswer;
using script::DialogKind;
using script::DialogRecord;

// An answer for dialogs whose title is exactly equal. A positive count is used up by one per
// dialog; the rule is removed when it reaches 0.
struct TitleRule {
  std::string title;
  DialogAnswer answer;
  int times;  // < 0: unlimited
};

// Script input (rules, queue, hook) and output (record) of all four dialog functions, which meet
// in show().
struct DialogState {
  std::vector<TitleRule> rules;
  std::deque<DialogAnswer> queue;
  std::vector<DialogRecord> record;
  std::function<void(const DialogRecord&)> hook;
};

DialogState g_dialogs;

// Runs one dialog: finds its answer, records it, tells the hook.
DialogAnswer show(DialogKind kind, std::string_view title, std::string_view filter,
                         std::string_view default_ext, std::string_view start_folder) {
  DialogRecord rec;
  rec.kind = kind;
  rec.title = title;
  rec.filter = filter;
  rec.default_ext = default_ext;
  rec.start_folder = start_folder;
  bool found = false;
  // Rules are tried in the order they were added, and the first match wins.
  for (auto it = g_dialogs.rules.begin(); it != g_dialogs.rules.end(); ++it) {
    if (it->title != title) continue;
    // Copied before the rule may be erased on the next line. Erasing invalidates the iterator, so
    // the loop must be left straight after.
    rec.answer = it->answer;
    if (it->times > 0 && --it->times == 0) g_dialogs.rules.erase(it);
    found = true;
    break;
  }
  // The queue is touched only when no rule matched, so a dialog answered by its title does not use
  // up an answer meant for another.
  if (!found && !g_dialogs.queue.empty()) {
    rec.answer = std::move(g_dialogs.queue.front());
    g_dialogs.queue.pop_front();
    found = true;
  }
  rec.scripted = found;
  DialogAnswer answer = rec.answer;
  // Recorded before the hook runs, so the hook already finds this dialog in dialogs(). The hook
  // gets the local copy, which stays valid even if it empties the record or opens another dialog.
  g_dialogs.record.push_back(rec);
  if (g_dialogs.hook) g_dialogs.hook(rec);
  return answer;
}

// Returns 1 with path and name filled in, or 0 with both left as they were. Without an initial
// folder, the incoming path is recorded as the start folder.
int file_dialog(DialogKind kind, std::string_view title, std::string& path, std::string& name,
                std::string_view default_ext, std::string_view filter, std::string_view initial_folder) {
  DialogAnswer answer =
      show(kind, title, filter, default_ext, initial_folder.empty() ? std::string_view(path) : initial_folder);
  if (!answer.confirmed) return 0;
  path = answer.path;
  // Only the last part of the path: "/data/in.csv" gives "in.csv".
  name = std::filesystem::path(answer.path).filename().string();
  return 1;
}

}  // namespace

int GetFileOpenName(std::string_view title, std::string& path, std::string& name, std::string_view default_ext,
                    std::string_view filter, std::string_view initial_folder) {
  return file_dialog(DialogKind::FileOpen, title, path, name, default_ext, filter, initial_folder);
}

int GetFileSaveName(std::string_view title, std::string& path, std::string& name, std::string_view default_ext,
                    std::string_view filter, std::string_view initial_folder) {
  return file_dialog(DialogKind::FileSave, title, path, name, default_ext, filter, initial_folder);
}

// The folder argument is both the starting point and the result; it is unchanged when 0 is
// returned.
int GetFolder(std::string_view title, std::string& folder) {
  DialogAnswer answer = show(DialogKind::Folder, title, "", "", folder);
  if (!answer.confirmed) return 0;
  folder = answer.path;
  return 1;
}

std::optional<SaveChoice> SaveAsDialog(std::string_view title, std::string_view filter,
                                       std::string_view start_folder) {
  DialogAnswer answer = show(DialogKind::SaveAs, title, filter, "", start_folder);
  if (!answer.confirmed) return std::nullopt;
  return SaveChoice{answer.path, answer.format};
}

namespace services_detail {
// Drops the hook along with the rules, queue and record.
void reset_dialogs() { g_dialogs = DialogState{}; }
}  // namespace services_detail

namespace script {

void answer_dialog(DialogAnswer answer) { g_dialogs.queue.push_back(std::move(answer)); }

// A negative count keeps the rule until the reset. Zero adds no rule, since show() would take a
// stored zero as unlimited.
void answer_dialog_when_title(std::string title, DialogAnswer answer, int times) {
  if (times == 0) return;
  g_dialogs.rules.push_back({std::move(title), std::move(answer), times});
}

// A live reference: later dialogs append to it and take_dialogs() empties it.
const std::vector<DialogRecord>& dialogs() { return g_dialogs.record; }

// Hands over the record and leaves it empty; rules, queue and hook stay in force.
std::vector<DialogRecord> take_dialogs() {
  std::vector<DialogRecord> out;
  out.swap(g_dialogs.record);
  return out;
}

size_t queued_dialog_answers() { return g_dialogs.queue.size(); }

void on_dialog(std::function<void(const DialogRecord&)> hook) { g_dialogs.hook = std::move(hook); }

}  // namespace script
}  // namespace tq5
