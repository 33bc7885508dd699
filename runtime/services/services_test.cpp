/*
 * Drives the runtime services (message boxes, INI lookups, file reading, clock, random numbers,
 * dialogs, held keys and a few desktop calls) with scripted input in place of a user. A test
 * places answers or state through the script namespace, calls the service as application code
 * would, then checks both the return value and the record that was kept. This scripted state is
 * shared by the whole process, so the fixture resets it before and after each test. File tests
 * write exact bytes into a folder of their own, which keeps line ends and encodings under the
 * test's control.
 */
#include "common/services.h"

#include <gtest/gtest.h>

#include "common/builtins.h"

#include <filesystem>
#include <fstream>
#include <map>

namespace tq5 {
namespace {

namespace fs = std::filesystem;

class ServicesTest : public ::testing::Test {
 protected:
  // The folder name depends only on gtest's seed and the test name, so a run that died before
  // TearDown can leave files at the same path. Clearing it first keeps folder listings and counts
  // exact.
  void SetUp() override {
    script::reset();
    dir_ = fs::temp_directory_path() /
           ("tq5_services_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  // The reset goes first because it also drops file handles that tests leave open, and some
  // platforms refuse to delete a file that is still open.
  void TearDown() override {
    script::reset();
    fs::remove_all(dir_);
  }
  std::string write(const std::string& name, const std::string& bytes) {
    fs::path p = dir_ / name;
    // Binary mode keeps "\r\n" and "\n" as given on every platform. The stream is a temporary that
    // closes at the end of this statement, so the bytes are on disk before the path is returned.
    // An existing file of that name is replaced.
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  fs::path dir_;
};

// The word struct is needed because a function named DateTime is also in scope and hides the type,
// as Date does further down.
struct DateTime at(int y, int mo, int d, int h, int mi, int s, int ms) {
  struct DateTime dt;
  dt.date.year = y;
  dt.date.month = mo;
  dt.date.day = d;
  // The last field counts microseconds, so 900 ms is stored as 900000.
  dt.time = {h, mi, s, ms * 1000};
  return dt;
}

// --- message boxes ---------------------------------------------------------------

TEST_F(ServicesTest, UnscriptedBoxAnswersItsDefaultAndIsRecordedAsSuch) {
  // With only title and text given, the box falls back to the Information icon, a single OK button
  // and default button 1, as the record shows below.
  EXPECT_EQ(MessageBox("Lo lamento", "No puedo anular un documento que tiene reversión"), 1);
  EXPECT_EQ(MessageBox("Eliminar documento", "¿Está seguro?", Icon::Question, Buttons::YesNo, 2), 2);
  EXPECT_EQ(MessageBox("Fuera", "x", Icon::Exclamation, Buttons::YesNo, 3), 1);  // no button 3: button 1
  EXPECT_EQ(MessageBox("Reporte ", 0), 1);

  const auto& boxes = script::message_boxes();
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0].title, "Lo lamento");
  EXPECT_EQ(boxes[0].text, "No puedo anular un documento que tiene reversión");
  EXPECT_EQ(boxes[0].icon, Icon::Information);
  EXPECT_EQ(boxes[0].buttons, Buttons::OK);
  EXPECT_EQ(boxes[1].icon, Icon::Question);
  EXPECT_EQ(boxes[1].buttons, Buttons::YesNo);
  EXPECT_EQ(boxes[1].default_button, 2);
  EXPECT_EQ(boxes[1].answer, 2);
  // The record holds the default after correction: 3 was passed, but a YesNo box has two buttons.
  EXPECT_EQ(boxes[2].default_button, 1);
  EXPECT_EQ(boxes[3].title, "Reporte ");  // trailing blank kept
  EXPECT_EQ(boxes[3].text, "0");
  for (const auto& b : boxes) EXPECT_FALSE(b.scripted);
}

TEST_F(ServicesTest, BoxesAnsweredByTitleRulesFirstThenByTheQueueInOrder) {
  // The queue holds 2 then 1. "Salvar" and the first "Eliminar documento" are answered by rules
  // and leave it alone; the second "Eliminar documento" finds its rule used up and takes the 2, so
  // one answer is left at the size check.
  script::answer_message_box(2);
  script::answer_message_box(1);
  script::answer_message_box_when_title("Eliminar documento", 1, 1);  // once
  script::answer_message_box_when_title("Salvar", 2);                 // always

  EXPECT_EQ(MessageBox("Salvar", "a", Icon::Question, Buttons::YesNo), 2);
  EXPECT_EQ(MessageBox("Eliminar documento", "b", Icon::Question, Buttons::YesNo, 2), 1);
  EXPECT_EQ(MessageBox("Eliminar documento", "c", Icon::Question, Buttons::YesNo, 1), 2);  // queue: 2
  EXPECT_EQ(MessageBox("Salvar", "d", Icon::Question, Buttons::YesNo), 2);
  EXPECT_EQ(script::queued_message_box_answers(), 1u);
  // A rule may look at the whole record, not just the title. It is limited to one use and is tried
  // before the queue, so the remaining 1 survives for the next box.
  script::answer_message_box_when(
      [](const script::MessageBoxRecord& b) { return b.text.find("aplicaciones") != std::string::npos; }, 3, 1);
  EXPECT_EQ(MessageBox("No se puede borrar", "Este documento tiene detalles de aplicaciones", Icon::StopSign,
                       Buttons::YesNoCancel), 3);
  EXPECT_EQ(MessageBox("Otra", "e", Icon::Question, Buttons::YesNoCancel, 3), 1);  // queue: 1
  EXPECT_EQ(MessageBox("Otra", "f", Icon::Question, Buttons::YesNoCancel, 3), 3);  // unscripted

  auto boxes = script::take_message_boxes();
  ASSERT_EQ(boxes.size(), 7u);
  // Index 4 is the box matched by its long text. Without it the other texts spell the call order,
  // and "e" (queued answer) and "f" (no answer left) move to indexes 4 and 5.
  boxes.erase(boxes.begin() + 4);
  std::string texts;
  for (const auto& b : boxes) texts += b.text;
  EXPECT_EQ(texts, "abcdef");
  EXPECT_TRUE(boxes[4].scripted);
  EXPECT_FALSE(boxes[5].scripted);
  // Taking the records also empties the list, unlike message_boxes(), which leaves them in place.
  EXPECT_TRUE(script::message_boxes().empty());
}

// Closed without a button: a box answers its Cancel (OK alone: OK), one without a close
// box its default; a question window answers kBoxClosed.
TEST_F(ServicesTest, AClosedBoxAnswersItsCancelAndAQuestionWindowThatItWasClosed) {
  struct Case {
    Buttons buttons;
    int default_button;
    int answer;
    bool closed;
  };
  // In the rows with a Cancel button the default is 1, so an answer of 2 or 3 cannot have come
  // from the default. The last two rows use defaults 2 and 3, so a fixed answer of button 1 would
  // fail.
  const Case cases[] = {{Buttons::OK, 1, 1, true},          {Buttons::OKCancel, 1, 2, true},
                        {Buttons::YesNoCancel, 1, 3, true}, {Buttons::RetryCancel, 1, 2, true},
                        {Buttons::YesNo, 2, 2, false},      {Buttons::AbortRetryIgnore, 3, 3, false}};
  for (const Case& c : cases) {
    // One answer is queued for each box and used up by it, so nothing carries over into the next
    // row.
    script::answer_message_box(kBoxClosed);
    EXPECT_EQ(MessageBox("T", "x", Icon::Question, c.buttons, c.default_button), c.answer);
    EXPECT_EQ(script::message_boxes().back().closed, c.closed);
  }
  script::answer_message_box_when_title("Pregunta", kBoxClosed, 1);
  EXPECT_EQ(QuestionBox("Pregunta", "y", Icon::Question, Buttons::YesNo, 2), kBoxClosed);
  EXPECT_TRUE(script::message_boxes().back().closed);
  EXPECT_EQ(QuestionBox("Pregunta", "z", Icon::Question, Buttons::YesNo, 2), 2);  // the rule was used once
}

TEST_F(ServicesTest, HookSeesEachBoxWithItsAnswer) {
  std::vector<std::string> seen;
  // The hook runs once the answer is settled, so the record it gets already has answer and
  // scripted filled in. It holds a reference to the local list, which must live as long as boxes
  // are shown.
  script::on_message_box([&](const script::MessageBoxRecord& b) {
    seen.push_back(b.title + "=" + std::to_string(b.answer) + (b.scripted ? "s" : "u"));
  });
  script::answer_message_box(2);
  MessageBox("A", "x", Icon::Question, Buttons::YesNo);
  MessageBox("B", "y");
  EXPECT_EQ(seen, (std::vector<std::string>{"A=2s", "B=1u"}));
}

// --- INI profiles ------------------------------------------------------------------

TEST_F(ServicesTest, ProfileStringLookups) {
  // The text mixes a byte order mark, both line ends, a repeated key, padding around values and
  // two section names that differ only by a leading blank. "[ B]" and "[B]" hold different values,
  // so confusing them shows up.
  std::string ini = write("tq5.ini",
                          "\xEF\xBB\xBF; perfiles de conexión\r\n"
                          "[Perfiles]\r\n"
                          "Listado = EMP1;Prueba A; B\r\n"
                          "Listado=segundo\r\n"
                          "\r\n"
                          "[EMP1]\r\n"
                          "Nombre=  Empresa Uno, S.A.\t\r\n"
                          "Vacio=\r\n"
                          "[Prueba A]\n"
                          "nombre=Pruebas\n"
                          "[ B]\n"
                          "Nombre=Con blanco\n"
                          "[B]\n"
                          "Nombre=Sin blanco\n"
                          "[Sin cerrar\n"
                          "Nombre=ignorado\n");
  struct Case {
    std::string file, section, key, expected;
  };
  const std::string missing = (dir_ / "no.ini").string();
  // The rows that expect "dflt" cover a missing key, a missing section, a comment line asked for
  // as if it were a key, and a file that does not exist.
  const Case cases[] = {
      {ini, "Perfiles", "Listado", "EMP1;Prueba A; B"},  // first key wins, value trimmed
      {ini, "perfiles", "LISTADO", "EMP1;Prueba A; B"},  // ASCII case ignored
      {ini, "EMP1", "Nombre", "Empresa Uno, S.A."},
      {ini, "EMP1", "Vacio", ""},
      {ini, "Prueba A", "Nombre", "Pruebas"},
      {ini, " B", "Nombre", "Con blanco"},  // blanks of the section name kept
      {ini, "B", "Nombre", "Sin blanco"},
      {ini, "EMP1", "Falta", "dflt"},
      {ini, "EMP2", "Nombre", "dflt"},
      {ini, "EMP1", "; perfiles de conexión", "dflt"},
      {missing, "Perfiles", "Listado", "dflt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ProfileString(c.file, c.section, c.key, "dflt"), c.expected) << c.section << "/" << c.key;
  }
}

TEST_F(ServicesTest, ProfileStringReadsTheFileAfreshEachCall) {
  std::string ini = write("a.ini", "[S]\nK=1\n");
  EXPECT_EQ(ProfileString(ini, "S", "K", ""), "1");
  // Replaces the contents under the same path, so a value remembered from the first lookup would
  // still give "1".
  write("a.ini", "[S]\nK=2\n");
  EXPECT_EQ(ProfileString(ini, "S", "K", ""), "2");
}

// --- files -------------------------------------------------------------------------

// Reads every line until the first negative result; returns the lines and that result.
std::pair<std::vector<std::string>, int> read_all(int f) {
  std::vector<std::string> lines;
  // The buffer is preset before each read so that a call which forgets to write it is noticed.
  std::string buf = "stale";
  int n;
  while ((n = FileRead(f, buf)) >= 0) {
    // The append happens inside the assertion, so this line cannot be dropped as a mere check. An
    // empty line must come with a count of 0, which is not negative and so does not end the loop.
    EXPECT_EQ(static_cast<size_t>(n), lines.emplace_back(buf).empty() ? 0u : n);
    buf = "stale";
  }
  EXPECT_EQ(buf, "");  // the end (or an error) leaves the buffer empty
  return {lines, n};
}

TEST_F(ServicesTest, LineReadingTable) {
  struct Case {
    std::string name, bytes;
    std::vector<std::string> lines;
  };
  // A final line break ends the last line and does not start another: "uno\ndos\n" gives two
  // lines, while "uno\n\n" gives "uno" and an empty one. In the cp1252 row the literal is split
  // before "a" because a hex escape would otherwise swallow that letter as one more digit.
  const Case cases[] = {
      {"no_final_break", "uno\ndos", {"uno", "dos"}},
      {"final_break", "uno\ndos\n", {"uno", "dos"}},
      {"crlf_and_empty", "uno\r\n\r\ntres\r\n", {"uno", "", "tres"}},
      {"empty_last_line", "uno\n\n", {"uno", ""}},
      {"empty_file", "", {}},
      {"bom", "\xEF\xBB\xBFNIT,Nombre\n", {"NIT,Nombre"}},
      {"cp1252", "Compa\xF1\xED" "a \x80\n", {"Compañía €"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int f = FileOpen(write(c.name, c.bytes), FileMode::LineMode, FileAccess::Read, FileLock::Shared);
    ASSERT_GT(f, 0);
    auto [lines, end] = read_all(f);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(end, kFileEnd);
    std::string buf = "x";
    // Reading past the end must be repeatable, and it clears the buffer again.
    EXPECT_EQ(FileRead(f, buf), kFileEnd);  // stays at the end
    EXPECT_EQ(buf, "");
    EXPECT_EQ(FileClose(f), 1);
  }
  EXPECT_EQ(script::open_file_count(), 0u);
}

TEST_F(ServicesTest, LineLengthCountsCharacters) {
  int f = FileOpen(write("u.csv", "Ñandú\n"));
  std::string buf;
  // The count is in characters: "Ñandú" is 5 of them but 7 bytes in UTF-8, since Ñ and ú take two
  // bytes each.
  EXPECT_EQ(FileRead(f, buf), 5);
  EXPECT_EQ(buf, "Ñandú");
}

TEST_F(ServicesTest, FailedOpenMakesTheFirstReadFail) {
  // A caller may skip the check of the handle: reading from -1 gives a negative result and an
  // empty buffer, so a loop that runs while the result is not negative ends at once.
  int f = FileOpen((dir_ / "missing.csv").string());
  EXPECT_EQ(f, -1);
  std::string buf = "stale";
  EXPECT_LT(FileRead(f, buf), 0);
  EXPECT_EQ(buf, "");
  EXPECT_EQ(FileClose(f), -1);
  EXPECT_EQ(FileOpen(dir_.string()), -1);  // a folder is not a file
  // The file exists here, so the -1 comes from asking for write access and not from a missing
  // path.
  EXPECT_EQ(FileOpen(write("w.txt", "x"), FileMode::LineMode, FileAccess::Write), -1);
}

TEST_F(ServicesTest, StreamModeReadsTheRest) {
  int f = FileOpen(write("s.txt", "a\nb\n"), FileMode::StreamMode);
  std::string buf;
  // The four characters are "a", "b" and both line breaks. Stream mode returns breaks as data,
  // where line mode strips them.
  EXPECT_EQ(FileRead(f, buf), 4);
  EXPECT_EQ(buf, "a\nb\n");
  EXPECT_EQ(FileRead(f, buf), kFileEnd);
}

TEST_F(ServicesTest, FolderChecksAndListing) {
  write("b.xml", "<a/>");
  write("A.XML", "<a/>");
  write("c.txt", "");
  fs::create_directories(dir_ / "sub.xml");
  EXPECT_TRUE(FileExists((dir_ / "b.xml").string()));
  EXPECT_FALSE(FileExists(dir_.string()));
  EXPECT_FALSE(FileExists(""));
  EXPECT_TRUE(DirectoryExists(dir_.string()));
  EXPECT_FALSE(DirectoryExists((dir_ / "b.xml").string()));

  // The pattern ignores ASCII case and also matches folders, so "A.XML" and "sub.xml" are both
  // listed. The checks by index rely on the listing coming back in name order.
  auto xml = ListFolder(dir_.string(), "*.xml");
  ASSERT_EQ(xml.size(), 3u);
  EXPECT_EQ(xml[0].name, "A.XML");
  EXPECT_EQ(xml[1].name, "b.xml");
  EXPECT_EQ(xml[1].size, 4);
  EXPECT_FALSE(xml[1].is_folder);
  EXPECT_EQ(xml[2].name, "sub.xml");
  EXPECT_TRUE(xml[2].is_folder);
  // No clock is set in this test, so Today() is the real date and can be compared with the file
  // system's stamp.
  EXPECT_EQ(xml[1].modified.date, Today());

  EXPECT_EQ(ListFolder(dir_.string(), "?.txt").size(), 1u);
  // Without a pattern everything is listed: three files and the subfolder.
  EXPECT_EQ(ListFolder(dir_.string()).size(), 4u);
  EXPECT_TRUE(ListFolder((dir_ / "nope").string()).empty());
}

// --- clock -------------------------------------------------------------------------

TEST_F(ServicesTest, ClockSetAndAdvanced) {
  EXPECT_FALSE(script::clock_is_scripted());
  script::set_now(at(2024, 12, 31, 23, 59, 59, 900));
  EXPECT_TRUE(script::clock_is_scripted());
  EXPECT_EQ(Now(), at(2024, 12, 31, 23, 59, 59, 900));
  int64_t t0 = clock_ms();

  // 59.900 s plus 250 ms is 60.150 s, so the carry must run through minute, hour, day, month and
  // year to reach 00:00:00.150 on 1 January.
  script::advance_clock(250);
  EXPECT_EQ(Now(), at(2025, 1, 1, 0, 0, 0, 150));
  EXPECT_EQ(Today(), at(2025, 1, 1, 0, 0, 0, 0).date);
  EXPECT_EQ(clock_ms() - t0, 250);

  script::set_now(at(2024, 2, 28, 12, 0, 0, 0));  // setting the date does not move clock_ms
  EXPECT_EQ(clock_ms() - t0, 250);
  // 86400000 ms is one day. From 28 February 2024 it must land on the 29th, because that is a leap
  // year.
  script::advance_clock(86400000);
  EXPECT_EQ(Today(), at(2024, 2, 29, 0, 0, 0, 0).date);
  EXPECT_THROW(script::advance_clock(-1), std::invalid_argument);

  int64_t before = clock_ms();
  // The scripted steps have moved clock_ms ahead by 86,400,250 ms since t0. The real clock has to
  // continue from there, because callers that measure elapsed time would otherwise see it run
  // backwards.
  script::use_real_clock();
  EXPECT_GE(clock_ms(), before);  // monotonic across the hand-back
}

// The clock's values go through the language's conversions: the default texts read
// back, and the session stamp of the document window has its 17 characters.
TEST_F(ServicesTest, ClockValuesRoundTripThroughTheirTexts) {
  // The samples cover an ordinary time, the last millisecond of a year, midnight with single-digit
  // parts, and a leap day. Missing zero padding would shorten the stamp.
  for (const struct DateTime& now : {at(2024, 3, 15, 14, 30, 25, 123), at(2024, 12, 31, 23, 59, 59, 999),
                                     at(2024, 1, 2, 0, 0, 0, 0), at(2024, 2, 29, 9, 5, 7, 45)}) {
    script::set_now(now);
    Value today(Today()), stamp_time(Now());
    EXPECT_EQ(Date(String(today)).as_date(), Today());
    EXPECT_EQ(Date(String(stamp_time)).as_date(), Today());
    // "yymmdd" gives 6 characters and "hhmmssf.fff" gives 11: six for the time, one for the lone
    // f, then the point and three digits.
    std::string stamp = String(today, "yymmdd").as_string() + String(stamp_time, "hhmmssf.fff").as_string();
    EXPECT_EQ(utf8_length(stamp), 17u) << stamp;
  }
  script::set_now(at(2024, 3, 15, 14, 30, 25, 123));
  // 240315, then 143025, then 1 as the first digit of the fraction, then .123.
  EXPECT_EQ(String(Value(Today()), "yymmdd").as_string() + String(Value(Now()), "hhmmssf.fff").as_string(),
            "2403151430251.123");
  EXPECT_EQ(String(Value(Now())).as_string(), "15/03/2024 14:30:25");
}

TEST_F(ServicesTest, AdvancingTheRealClockFreezesItFirst) {
  int64_t t0 = clock_ms();
  struct Date today = Today();
  script::advance_clock(1000);
  EXPECT_TRUE(script::clock_is_scripted());
  int64_t t1 = clock_ms();
  // Real time may pass between the first reading and the freeze, so the gap can exceed 1000. After
  // the freeze two readings must be identical.
  EXPECT_GE(t1 - t0, 1000);
  EXPECT_EQ(clock_ms(), t1);  // frozen
  // Not an equality, because the added second can cross midnight.
  EXPECT_GE(Today(), today);
}

// --- random numbers ----------------------------------------------------------------

TEST_F(ServicesTest, RandSeededIsRepeatableInRangeAndForcible) {
  auto draw = [](int count, int64_t n) {
    std::vector<int64_t> out;
    for (int i = 0; i < count; ++i) out.push_back(Rand(n));
    return out;
  };
  // Seeding again restarts the engine's sequence, so the same 3000 draws must return in the same
  // order.
  script::seed_rand(42);
  auto first = draw(3000, 3);
  script::seed_rand(42);
  EXPECT_EQ(draw(3000, 3), first);

  std::map<int64_t, int> counts;
  for (int64_t r : first) ++counts[r];
  // Three distinct values with lowest 1 and highest 3 can only be 1, 2 and 3. The assertion stops
  // the test before begin() and rbegin() are used on an empty map.
  ASSERT_EQ(counts.size(), 3u);  // only 1, 2, 3, each about a third
  EXPECT_EQ(counts.begin()->first, 1);
  EXPECT_EQ(counts.rbegin()->first, 3);
  // With 3000 draws over 3 values the expected count is 1000 and the standard deviation about 26,
  // so a margin of 150 is nearly six deviations. The fixed seed also makes the counts the same on
  // each run.
  for (auto [value, count] : counts) EXPECT_NEAR(count, 1000, 150) << value;

  // Forced results come out first in, first out, and are returned as they are without being
  // checked against n.
  script::force_rand(256);
  script::force_rand(1);
  EXPECT_EQ(Rand(256), 256);
  EXPECT_EQ(Rand(256), 1);
  // A bound below 1 returns 0 before the forced queue or the engine is touched. A bound of 1
  // leaves a single possible result.
  EXPECT_EQ(Rand(0), 0);
  EXPECT_EQ(Rand(1), 1);

  // Unlike seed_rand, a reset also discards forced results that were not used.
  script::reset();  // the start state is a fixed seed
  auto after_reset = draw(5, 1000);
  script::reset();
  EXPECT_EQ(draw(5, 1000), after_reset);
}

// --- dialogs -----------------------------------------------------------------------

TEST_F(ServicesTest, FileDialogScriptedThenCancelled) {
  // Only one answer is queued, so the second dialog is unscripted and behaves as if the user had
  // cancelled.
  script::answer_dialog(script::DialogAnswer::choose("/datos/sat/listado.csv"));
  std::string path = "/datos", name;
  EXPECT_EQ(GetFileOpenName("Seleccione el archivo", path, name, "CSV", "Archivos CSV (*.CSV),*.CSV"), 1);
  EXPECT_EQ(path, "/datos/sat/listado.csv");
  EXPECT_EQ(name, "listado.csv");

  // The path is both input and output: it goes in as the start folder and comes back as the chosen
  // file. On a cancel neither variable may change, which the preset values show.
  path = "/otra";
  name = "previo";
  EXPECT_EQ(GetFileOpenName("Seleccione el archivo", path, name, "XLS", "Archivos XLS (*.XLS),*.XLS"), 0);
  EXPECT_EQ(path, "/otra");
  EXPECT_EQ(name, "previo");

  const auto& d = script::dialogs();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].kind, script::DialogKind::FileOpen);
  EXPECT_EQ(d[0].title, "Seleccione el archivo");
  EXPECT_EQ(d[0].filter, "Archivos CSV (*.CSV),*.CSV");
  // The record keeps the path as it was passed in, not the value the call wrote back over it.
  EXPECT_EQ(d[0].start_folder, "/datos");
  EXPECT_TRUE(d[0].scripted);
  EXPECT_FALSE(d[1].scripted);
  EXPECT_FALSE(d[1].answer.confirmed);
  EXPECT_EQ(d[1].start_folder, "/otra");
}

TEST_F(ServicesTest, FolderAndSaveDialogsByTitleAndQueue) {
  // The title rule serves the folder dialog without using the queue, so both queued answers remain
  // for the save dialogs.
  script::answer_dialog_when_title("Carpeta de DTE", script::DialogAnswer::choose("/dte"));
  script::answer_dialog(script::DialogAnswer::choose("/tmp/lista.txt", "Text!"));
  script::answer_dialog(script::DialogAnswer::cancel());

  std::string folder = "/inicio";
  EXPECT_EQ(GetFolder("Carpeta de DTE", folder), 1);
  EXPECT_EQ(folder, "/dte");
  auto choice = SaveAsDialog("Guardar como", "Texto (*.txt),*.txt", "/home");
  ASSERT_TRUE(choice.has_value());
  EXPECT_EQ(choice->path, "/tmp/lista.txt");
  EXPECT_EQ(choice->format, "Text!");
  EXPECT_FALSE(SaveAsDialog("Guardar como", "Texto (*.txt),*.txt").has_value());  // scripted cancel
  EXPECT_FALSE(SaveAsDialog("Guardar como", "").has_value());                     // unscripted

  auto d = script::take_dialogs();
  ASSERT_EQ(d.size(), 4u);
  EXPECT_EQ(d[0].kind, script::DialogKind::Folder);
  EXPECT_EQ(d[0].start_folder, "/inicio");
  EXPECT_EQ(d[1].kind, script::DialogKind::SaveAs);
  EXPECT_EQ(d[1].start_folder, "/home");
  // A scripted cancel and an unanswered dialog both return no choice. The scripted flag is what
  // tells them apart.
  EXPECT_TRUE(d[2].scripted);
  EXPECT_FALSE(d[3].scripted);
}

// --- keys and the rest -------------------------------------------------------------

TEST_F(ServicesTest, HeldKeysSeveralAtOnceAndForOneEvent) {
  EXPECT_FALSE(KeyDown(Key::Control));
  script::hold_keys({Key::UpArrow, Key::DownArrow});
  EXPECT_TRUE(KeyDown(Key::UpArrow));
  EXPECT_TRUE(KeyDown(Key::DownArrow));
  EXPECT_FALSE(KeyDown(Key::Enter));
  {
    // The scoped set replaces the keys held before instead of adding to them, so UpArrow reads as
    // released inside the block. Leaving the block brings the earlier set back.
    script::HeldKeys during({Key::F5, Key::Shift});
    EXPECT_TRUE(KeyDown(Key::F5));
    EXPECT_TRUE(KeyDown(Key::Shift));
    EXPECT_FALSE(KeyDown(Key::UpArrow));
  }
  EXPECT_TRUE(KeyDown(Key::UpArrow));
  EXPECT_FALSE(KeyDown(Key::F5));
  // Pins the numbers behind the names, so renumbering the enum fails here.
  EXPECT_EQ(static_cast<int>(Key::Q), 81);
  EXPECT_EQ(static_cast<int>(Key::F9), 120);
}

TEST_F(ServicesTest, ResetRestoresEveryService) {
  // Setting the clipboard returns the text it replaced, so the second call gives back "uno".
  EXPECT_EQ(Clipboard("uno"), "");
  EXPECT_EQ(Clipboard("dos"), "uno");
  EXPECT_EQ(script::clipboard(), "dos");
  script::set_runtime_version(25, 0, 1, 100);
  Environment env;
  GetEnvironment(env);
  EXPECT_EQ(env.MajorRevision, 25);
  EXPECT_EQ(env.BuildNumber, 100);
  script::set_printers({"A", "B"});
  EXPECT_EQ(PrinterNames(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(HyperlinkToURL("https://ejemplo.com.gt"), 1);
  // A refused address returns -1 and is not recorded, which is why the list below has one entry.
  EXPECT_EQ(HyperlinkToURL(""), -1);
  EXPECT_EQ(script::opened_urls(), (std::vector<std::string>{"https://ejemplo.com.gt"}));
  EXPECT_EQ(SetPointer(Pointer::HourGlass), Pointer::Arrow);
  GarbageCollect();
  // From here on state is left behind on purpose: a held key, unused answers, an open file whose
  // handle is dropped and a set clock. The reset has to clear all of it.
  script::press_key(Key::Escape);
  script::answer_message_box(2);
  script::answer_dialog(script::DialogAnswer::choose("/x"));
  FileOpen(write("f.txt", "x"));
  script::set_now(at(2020, 1, 1, 0, 0, 0, 0));

  script::reset();
  EXPECT_EQ(script::clipboard(), "");
  // env is a local copy that the reset cannot reach, so it is filled again before the version is
  // checked.
  GetEnvironment(env);
  EXPECT_EQ(env.MajorRevision, 1);
  EXPECT_EQ(env.MinorRevision, 0);
  EXPECT_EQ(env.FixesRevision, 0);
  EXPECT_EQ(env.BuildNumber, 0);
  EXPECT_EQ(PrinterNames().size(), 1u);
  EXPECT_TRUE(script::opened_urls().empty());
  EXPECT_EQ(script::pointer(), Pointer::Arrow);
  EXPECT_FALSE(KeyDown(Key::Escape));
  EXPECT_EQ(script::queued_message_box_answers(), 0u);
  EXPECT_EQ(script::queued_dialog_answers(), 0u);
  EXPECT_EQ(script::open_file_count(), 0u);
  EXPECT_FALSE(script::clock_is_scripted());
}

}  // namespace
}  // namespace tq5
