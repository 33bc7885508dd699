// The runtime's services that reach the outside world: clock, random numbers,
// message boxes, clipboard, INI profiles, files and folders, dialogs, key state,
// printers, environment, web addresses.
//
// Nothing here touches a screen: every service is headless, and tq5::script (at the
// end of this header) lets tests and the session replayer script what a person
// would answer and read back what a person would have seen. Without a script each
// service behaves as a person who always takes the default: a message box answers
// its default button, a dialog cancels.
//
// All state is process-wide and single-threaded (the event loop's thread);
// script::reset() returns every service to its start state.
//
// The clock types are written `struct Date` / `struct DateTime` on purpose: the
// built-in conversion functions Date() and DateTime() share their names.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/value.h"

namespace tq5 {

// --- clock -------------------------------------------------------------------------

// Today's date and the current date-time (milliseconds in time.microsecond, a
// multiple of 1000). Real local time unless a script set the clock.
struct Date Today();
struct DateTime Now();

// A monotonic count of milliseconds for the event loop's timers. Never goes back,
// not even across script::reset(). Moves with real time, or only through
// script::advance_clock once a script has taken the clock over.
int64_t clock_ms();

// --- random numbers ----------------------------------------------------------------

// A whole number from 1 to n, each with equal chance; a forced result queued by
// script::force_rand is returned first, as given. n < 1 gives 0 (and consumes
// nothing).
int64_t Rand(int64_t n);
// Reseeds the generator: 0 seeds from the real clock, any other value is the seed.
void Randomize(int64_t seed);

// --- message boxes -----------------------------------------------------------------

enum class Icon { Information, StopSign, Exclamation, Question, None };
// Buttons are numbered from 1 in the order of the name: YesNo → Yes 1, No 2.
enum class Buttons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };

// Number of buttons of a set (OK 1, YesNo 2, YesNoCancel 3, ...).
int button_count(Buttons b);

// A modal message box; returns the number of the button answered. `default_button`
// outside 1..button_count(buttons) counts as 1. The runtime's default icon is
// Information.
int MessageBox(std::string_view title, std::string_view text, Icon icon = Icon::Information,
               Buttons buttons = Buttons::OK, int default_button = 1);
// The number shown as its plain decimal text.
int MessageBox(std::string_view title, int64_t number, Icon icon = Icon::Information,
               Buttons buttons = Buttons::OK, int default_button = 1);

// What a box answers when the user closes it without a button (its close box, Esc):
// MessageBox answers the box's Cancel button, or OK for a box of OK alone; a box that
// cannot be closed (Yes/No, Abort/Retry/Ignore) takes its default button instead. A
// question window of the host, which can always be closed, asks through QuestionBox,
// which answers kBoxClosed.
inline constexpr int kBoxClosed = 0;
int QuestionBox(std::string_view title, std::string_view text, Icon icon, Buttons buttons, int default_button);

// --- clipboard ---------------------------------------------------------------------

// Replaces the clipboard's text; returns the text it held before.
std::string Clipboard(std::string_view text);

// --- INI profiles ------------------------------------------------------------------

// The value of `key` in `[section]` of the INI file at `file`, or `default_value` when
// the file, the section or the key is missing. The file is read afresh on each call.
// Section and key names match ignoring ASCII case; the section name is the exact text
// between "[" and "]" (blanks are part of the name, never trimmed). Keys and values
// are trimmed of blanks and tabs; quotes are kept. Lines starting with ";" are
// comments; the first occurrence of a section or key wins. A UTF-8 byte-order mark
// is skipped.
std::string ProfileString(std::string_view file, std::string_view section, std::string_view key,
                          std::string_view default_value);

// --- files -------------------------------------------------------------------------
// Paths may separate folders with "\" as well as "/" (folder + "\" + name opens).

enum class FileMode { LineMode, StreamMode };
enum class FileAccess { Read, Write };
enum class FileLock { Shared, LockReadWrite, LockRead, LockWrite };

// Opens a file for reading; returns its file number (1 or more) or -1 when it cannot
// be opened. Writing is not offered: Write access gives -1. The lock is accepted and
// ignored.
int FileOpen(std::string_view path, FileMode mode = FileMode::LineMode,
             FileAccess access = FileAccess::Read, FileLock lock = FileLock::LockReadWrite);

// Result of FileRead at the end of the file.
inline constexpr int kFileEnd = -100;

// Line mode: reads the next line (without its LF or CR LF) into `buffer` and returns
// its length in characters, 0 for an empty line. At the end of the file returns
// kFileEnd; on a file number that is not open returns -1. Both leave `buffer` empty.
// A last line without a line break is read once, like any other. Text is UTF-8 (a
// leading byte-order mark skipped); a line that is not valid UTF-8 is read as
// Windows-1252. Stream mode reads the rest of the file at once.
int FileRead(int file, std::string& buffer);

// Closes the file; 1, or -1 when the number is not open.
int FileClose(int file);

bool FileExists(std::string_view path);       // a regular file (or a link to one)
bool DirectoryExists(std::string_view path);  // a folder (or a link to one)

struct FolderEntry {
  std::string name;  // without the folder
  int64_t size = 0;  // bytes; 0 for folders
  struct DateTime modified;
  bool is_folder = false;
};

// Entries of `folder` (files and subfolders, not "." or "..") whose names match
// `pattern` ("*" any run, "?" one character, ASCII case ignored), ordered by name
// byte by byte. A folder that does not exist gives an empty list.
std::vector<FolderEntry> ListFolder(std::string_view folder, std::string_view pattern = "*");

// --- dialogs -----------------------------------------------------------------------
// `filter` is "description,pattern[,description,pattern...]", e.g.
// "Archivos CSV (*.CSV),*.CSV". Each returns 1 when the user chose, 0 when cancelled;
// the in/out texts are left untouched on a cancel.

// File-open dialog. `path` is in: the start folder when `initial_folder` is empty;
// out: the full path chosen. `name` out: the file name alone.
int GetFileOpenName(std::string_view title, std::string& path, std::string& name,
                    std::string_view default_ext = "", std::string_view filter = "",
                    std::string_view initial_folder = "");
// File-save dialog, same contract.
int GetFileSaveName(std::string_view title, std::string& path, std::string& name,
                    std::string_view default_ext = "", std::string_view filter = "",
                    std::string_view initial_folder = "");
// Folder dialog starting at `folder`; out: the folder chosen.
int GetFolder(std::string_view title, std::string& folder);

// The save dialog of a DataWindow's SaveAs(): file and format, or nullopt when
// cancelled. `format` is the format the user chose ("" leaves it to the caller).
struct SaveChoice {
  std::string path;
  std::string format;
};
std::optional<SaveChoice> SaveAsDialog(std::string_view title, std::string_view filter,
                                       std::string_view start_folder = "");

// --- keys --------------------------------------------------------------------------

// Virtual-key codes carried by key events.
namespace vk {
inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Enter = 13;
inline constexpr int Shift = 16;
inline constexpr int Control = 17;
inline constexpr int Alt = 18;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int LeftArrow = 37;
inline constexpr int UpArrow = 38;
inline constexpr int RightArrow = 39;
inline constexpr int DownArrow = 40;
inline constexpr int Insert = 45;
inline constexpr int Delete = 46;
inline constexpr int Digit0 = 48;  // main-keyboard digits are Digit0 + d
inline constexpr int A = 65;
inline constexpr int B = 66;
inline constexpr int F = 70;
inline constexpr int N = 78;
inline constexpr int Q = 81;
inline constexpr int S = 83;
inline constexpr int Numpad0 = 96;  // keypad digits are Numpad0 + d
inline constexpr int Multiply = 106;
inline constexpr int Add = 107;
inline constexpr int Subtract = 109;
inline constexpr int Decimal = 110;
inline constexpr int Divide = 111;
inline constexpr int F1 = 112;
inline constexpr int F2 = 113;
inline constexpr int F4 = 115;
inline constexpr int F5 = 116;
inline constexpr int F6 = 117;
inline constexpr int F7 = 118;
inline constexpr int F9 = 120;
inline constexpr int F11 = 122;
inline constexpr int F12 = 123;
}  // namespace vk

// Modifier flags of a key event.
namespace keyflags {
inline constexpr int None = 0;
inline constexpr int Shift = 1;
inline constexpr int Control = 2;
}  // namespace keyflags

// Keys that KeyDown polls; each value is its virtual-key code. Alt is no modifier flag
// of a key event: a window reads it only through KeyDown. Any other key held by a
// script is its code cast to Key.
enum class Key : int {
  Enter = vk::Enter,
  Shift = vk::Shift,
  Control = vk::Control,
  Alt = vk::Alt,
  Escape = vk::Escape,
  UpArrow = vk::UpArrow,
  DownArrow = vk::DownArrow,
  Q = vk::Q,
  F5 = vk::F5,
  F7 = vk::F7,
  F9 = vk::F9,
};

// Whether the key is held at this moment (set by script::hold_keys).
bool KeyDown(Key key);

// --- environment and miscellany ----------------------------------------------------

struct Environment {
  int MajorRevision = 0;
  int MinorRevision = 0;
  int FixesRevision = 0;
  int BuildNumber = 0;
};
// Fills `env` with the runtime's version; returns 1.
int GetEnvironment(Environment& env);

// Names of the installed printers, in order.
std::vector<std::string> PrinterNames();

// Opens a web address in the user's browser (recorded); returns 1, or -1 for "".
int HyperlinkToURL(std::string_view address);

enum class Pointer { Arrow, HourGlass, Cross, IBeam, SizeNS, SizeWE };
// Sets the mouse pointer shape; returns the previous one. Nothing is drawn.
Pointer SetPointer(Pointer shape);
// Accepted; does nothing.
void GarbageCollect();

// ===================================================================================
// Test side: scripting and observation. Used by tests, the scripted-user facade and
// the session replayer, never by the window classes.
// ===================================================================================
namespace script {

// Every service back to its start state: real clock, seed 1, no scripted answers,
// records emptied, hooks removed, clipboard "", no keys held, open files closed,
// printers {"Microsoft Print to PDF"}, runtime version 1.0.0.0 (this runtime's own),
// pointer Arrow.
void reset();

// --- clock
// Takes the clock over (if not yet) and sets the wall clock to `now`; milliseconds
// come from now.time.microsecond / 1000. clock_ms() is not moved.
void set_now(const struct DateTime& now);
// Takes the clock over (frozen at the present moment if not yet) and moves both the
// wall clock and clock_ms() forward by `ms` (>= 0; a negative value throws
// std::invalid_argument).
void advance_clock(int64_t ms);
// Gives the clock back to real time (clock_ms() keeps going forward from where it is).
void use_real_clock();
bool clock_is_scripted();

// --- random numbers
void seed_rand(uint64_t seed);
// Queues a result for the next Rand call (returned as given, whatever its n).
void force_rand(int64_t result);

// --- message boxes
struct MessageBoxRecord {
  std::string title;
  std::string text;
  Icon icon = Icon::Information;
  Buttons buttons = Buttons::OK;
  int default_button = 1;
  int answer = 1;
  bool scripted = false;  // false: nobody answered, the default button was taken
  bool closed = false;    // closed without a button (answered kBoxClosed)
};
// Queues the answer of the next box not answered by a title rule; kBoxClosed closes it.
void answer_message_box(int button);
// Rule: a box whose title is exactly `title` is answered `button`; `times` < 0 means
// for every such box, otherwise the rule is used that many times. Rules come before
// the queue; the earliest rule added wins.
void answer_message_box_when_title(std::string title, int button, int times = -1);
// Rule with any condition on the box about to be shown (its answer not yet set).
void answer_message_box_when(std::function<bool(const MessageBoxRecord&)> match, int button,
                             int times = -1);
// Every box shown since the last reset or take, in order.
const std::vector<MessageBoxRecord>& message_boxes();
std::vector<MessageBoxRecord> take_message_boxes();  // returns and empties the record
size_t queued_message_box_answers();
// Called after each box is answered (the replayer prints them); empty removes it.
void on_message_box(std::function<void(const MessageBoxRecord&)> hook);

// --- clipboard
const std::string& clipboard();

// --- dialogs
enum class DialogKind { FileOpen, FileSave, Folder, SaveAs };
struct DialogAnswer {
  bool confirmed = false;
  std::string path;    // full path of the file, or the folder
  std::string format;  // SaveAs only
  static DialogAnswer choose(std::string path, std::string format = "") {
    return {true, std::move(path), std::move(format)};
  }
  static DialogAnswer cancel() { return {}; }
};
struct DialogRecord {
  DialogKind kind = DialogKind::FileOpen;
  std::string title;
  std::string filter;        // "" for folder dialogs
  std::string default_ext;
  std::string start_folder;  // the folder (or path) the dialog opened at
  DialogAnswer answer;       // cancelled when unscripted
  bool scripted = false;
};
// Queues the answer of the next dialog not answered by a title rule (any kind).
void answer_dialog(DialogAnswer answer);
// Rule as for message boxes: a dialog titled exactly `title` gets `answer`.
void answer_dialog_when_title(std::string title, DialogAnswer answer, int times = -1);
const std::vector<DialogRecord>& dialogs();
std::vector<DialogRecord> take_dialogs();
size_t queued_dialog_answers();
void on_dialog(std::function<void(const DialogRecord&)> hook);

// --- keys
// Replaces the held-key set.
void hold_keys(std::initializer_list<Key> keys);
void press_key(Key key);
void release_key(Key key);
void release_all_keys();
const std::set<Key>& held_keys();
// Holds `keys` for the lifetime of the guard (one event), then restores the set
// that was held before.
class HeldKeys {
 public:
  explicit HeldKeys(std::initializer_list<Key> keys);
  ~HeldKeys();
  HeldKeys(const HeldKeys&) = delete;
  HeldKeys& operator=(const HeldKeys&) = delete;

 private:
  std::set<Key> previous_;
};

// --- files
size_t open_file_count();

// --- printers, environment, web addresses, pointer
void set_printers(std::vector<std::string> names);
void set_runtime_version(int major, int minor, int fixes, int build);
const std::vector<std::string>& opened_urls();
Pointer pointer();

}  // namespace script
}  // namespace tq5
