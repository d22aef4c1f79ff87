// "Generate Code" through the real calculator window on the offscreen
// platform: the design is typed in and found, then the button is clicked with
// the save dialog and the message box replaced.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "calculator_window/key_pictures.h"
#include "calculator_window/tanzo_wi.h"
#include "tests/support/test_files.h"
#include "tests/support/window_driver.h"
#include "toolkit/dialogs.h"
#include "toolkit/window.h"

namespace tanzo {
namespace {

namespace fs = std::filesystem;

using test_support::Click;
using test_support::ReadFile;
using test_support::Type;

class GenerateCodeTest : public test_support::WindowTest<TanzoWI, TanzoWIInstance> {
 protected:
  GenerateCodeTest() { messagesExpected = true; }

  // The default keypad with a 10-bit A/D of accuracy 2 and 10k impedance,
  // found in E96.
  void FindDefaultDesign() {
    Type(w->ADResEF(), "10");
    Type(w->ADAccEF(), "2");
    Type(w->ADMaxImpEF(), "10k");
    Click(w->PushButton1());
    ASSERT_EQ(w->HiSideREF(0).Text(), "10.0k");
    ASSERT_EQ(w->HiSideREF(1).Text(), "6.65k");
    ASSERT_EQ(w->LoSideREF(0).Text(), "2.21k");
    ASSERT_EQ(w->LoSideREF(1).Text(), "2.21k");
    ASSERT_TRUE(w->GenCodePB().Enabled());
    ASSERT_TRUE(messages.empty()) << messages.front();
  }

  // Clicks "Generate Code"; the dialog answers with `answer`.
  void Generate(std::optional<fs::path> answer) {
    tk::ScopedSaveFileDialogHandler dialog(
        [&](const std::string& prompt, const std::string& suggested) {
          prompts.push_back(prompt);
          EXPECT_EQ(suggested, "");
          return answer;
        });
    Click(w->GenCodePB());
  }

  std::vector<std::string> FilesInDir() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  test_support::TempDir temp{"tanzo_generate_"};
  const fs::path dir = temp.path();
  std::vector<std::string> prompts;
};

TEST_F(GenerateCodeTest, AfterAFindTheFileIsTheStoredDefaultKeypad) {
  FindDefaultDesign();
  const fs::path file = dir / "keys.c";
  Generate(file);
  EXPECT_EQ(prompts, std::vector<std::string>{"File name and path of C code..."});
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(ReadFile(file), ReadFile(fs::path(TANZO_CODEGEN_GOLDEN_DIR) / "default_keypad.c"));

  // The key lists in ladder order, and the sum and voltage of the last key
  // by grid index (column 1 of the bottom row).
  const std::vector<std::array<int64_t, 3>> expected = {
      {3, 0, 56}, {191, 180, 48}, {321, 307, 40}, {417, 401, 57}, {489, 473, 49}, {546, 530, 41}};
  for (size_t n = 0; n < expected.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(w->KeysInAssendingADValue[n][0], expected[n][0]);
    EXPECT_EQ(w->KeysInAssendingADValue[n][1], expected[n][1]);
    EXPECT_EQ(w->KeysInAssendingADValue[n][2], expected[n][2]);
    EXPECT_EQ(w->KeyNamesInAssendingADValue[n], "KeyPad_" + std::to_string(n));
  }
  EXPECT_DOUBLE_EQ(w->PullDownSum, 6650);
  // The generator's sum is not the read-out key's: the readout is empty.
  EXPECT_EQ(w->ADOutputVoltageEF().Text(), "");
}

TEST_F(GenerateCodeTest, ASecondSaveReplacesTheFileWithTheSameBytes) {
  FindDefaultDesign();
  const fs::path file = dir / "keys.c";
  Generate(file);
  const std::string first = ReadFile(file);
  ASSERT_FALSE(first.empty());
  // A longer file in the way is replaced whole, not overwritten in part.
  std::ofstream(file, std::ios::binary) << first << first;
  Generate(file);
  EXPECT_EQ(ReadFile(file), first);
  EXPECT_EQ(FilesInDir(), std::vector<std::string>{"keys.c"});
  EXPECT_TRUE(messages.empty()) << messages.front();
}

// "Temperature Range: [-40] to [85]" reads as a range to anyone: typed lowest
// first, or with a signed coefficient or tolerance, the design gets the same
// bands as typed the intended way (maximum first), never narrower ones: in
// the check, in the readout and in the generated limits.
TEST_F(GenerateCodeTest, TheTemperatureRangeAndTheSpreadsCountInEitherOrderAndSign) {
  FindDefaultDesign();
  struct Seen {
    std::string summary, low, high;
    std::vector<std::array<int64_t, 4>> keys;
    bool operator==(const Seen&) const = default;
  };
  const auto see = [&](const char* tMax, const char* tMin, const char* coefficient,
                       const char* tolerance) {
    Type(w->TempMaxEF(), tMax);
    Type(w->TempMinEF(), tMin);
    Type(w->RTempCoEF(), coefficient);
    Type(w->RPercent(), tolerance);
    Click(w->CheckPB());
    test_support::MouseClick(w->KeyCA(41), Qt::LeftButton);  // column 1, third row
    Seen seen{w->WarningsST().Text(), w->ADCntMinEF().Text(), w->ADCntMaxEF().Text(), {}};
    Generate(dir / "keys.c");
    seen.keys = {w->KeysInAssendingADValue.begin(), w->KeysInAssendingADValue.begin() + 6};
    return seen;
  };
  const Seen intended = see("85", "-40", "100", "1");
  EXPECT_EQ(intended.low, "528");
  EXPECT_EQ(intended.high, "549");
  // Wider than at the window's own 40 .. 10 degrees (530 .. 546).
  EXPECT_EQ(see("-40", "85", "100", "1"), intended);
  EXPECT_EQ(see("85", "-40", "-100", "1"), intended);
  EXPECT_EQ(see("85", "-40", "100", "-1"), intended);
  EXPECT_EQ(see("-40", "85", "-100", "-1"), intended);
  EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(GenerateCodeTest, CancellingTheDialogWritesNothingAndSaysNothing) {
  FindDefaultDesign();
  test_support::MouseClick(w->KeyCA(56), Qt::LeftButton);
  ASSERT_EQ(w->ADOutputVoltageEF().Text(), "0.0000");
  Generate(std::nullopt);
  EXPECT_EQ(prompts.size(), 1u);
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_TRUE(FilesInDir().empty());
  // The text was built before the dialog: its side effects stay.
  EXPECT_EQ(w->ADOutputVoltageEF().Text(), "");
  EXPECT_DOUBLE_EQ(w->PullDownSum, 6650);
  EXPECT_EQ(w->KeyNamesInAssendingADValue[5], "KeyPad_5");
}

// Every failed save says what failed and, below it, the file and the reason.
TEST_F(GenerateCodeTest, AFileThatCannotBeCreatedIsReportedWithTheFileAndTheReason) {
  FindDefaultDesign();
  const auto notCreated = [](const fs::path& file, const std::string& reason) {
    return std::vector<std::string>{"The text file could not be created.\n\"" + file.string() +
                                    "\": " + reason + "."};
  };
  const bool root = ::geteuid() == 0;

  const fs::path missing = dir / "no such folder" / "keys.c";
  Generate(missing);
  EXPECT_EQ(messages, notCreated(missing, "No such file or directory"));

  // A folder the user may not write to: as an unprivileged user (root may
  // write anywhere, so root saves as nobody here).
  const fs::path locked = dir / "locked";
  fs::create_directory(locked);
  ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
  messages.clear();
  if (root) {
    ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
    ASSERT_EQ(::setegid(65534), 0);
    ASSERT_EQ(::seteuid(65534), 0);
  }
  Generate(locked / "keys.c");
  if (root) {
    ASSERT_EQ(::seteuid(0), 0);
    ASSERT_EQ(::setegid(0), 0);
  }
  EXPECT_EQ(messages, notCreated(locked / "keys.c", "Permission denied"));
  EXPECT_TRUE(fs::is_empty(locked));
  ::chmod(locked.c_str(), 0755);

  // A file system with no inodes left, and a read-only one: small tmpfs
  // mounts, which need root.
  if (!root) {
    std::printf("skipped: no inodes left and read-only file system (mounting needs root)\n");
    return;
  }
  const fs::path full = dir / "full";
  const fs::path readOnly = dir / "read-only";
  fs::create_directory(full);
  fs::create_directory(readOnly);
  if (::mount("tanzo", full.c_str(), "tmpfs", 0, "size=1m,nr_inodes=2") != 0) {
    std::printf("skipped: no inodes left (tmpfs cannot be mounted: %s)\n", std::strerror(errno));
    return;
  }
  // The one inode left goes to the old decoder, which must stay as it was.
  const std::string old = "/* the previous decoder */\n";
  std::ofstream(full / "keys.c", std::ios::binary) << old;
  messages.clear();
  Generate(full / "keys.c");
  EXPECT_EQ(messages, notCreated(full / "keys.c", "No space left on device"));
  EXPECT_EQ(ReadFile(full / "keys.c"), old);
  messages.clear();
  Generate(full / "new.c");
  EXPECT_EQ(messages, notCreated(full / "new.c", "No space left on device"));
  EXPECT_EQ(::umount2(full.c_str(), MNT_DETACH), 0);

  ASSERT_EQ(::mount("tanzo", readOnly.c_str(), "tmpfs", MS_RDONLY, "size=1m"), 0);
  messages.clear();
  Generate(readOnly / "keys.c");
  EXPECT_EQ(messages, notCreated(readOnly / "keys.c", "Read-only file system"));
  EXPECT_EQ(::umount2(readOnly.c_str(), MNT_DETACH), 0);
}

// A write that fails midway (here past a file size limit, as on a full disk)
// is reported with the file and the reason, and leaves the folder as it was:
// an existing decoder keeps its bytes, a new file is not left behind cut.
TEST_F(GenerateCodeTest, AFailedWriteIsReportedAndKeepsTheOldFile) {
  FindDefaultDesign();
  const fs::path file = dir / "keys.c";
  for (const bool existing : {true, false}) {
    SCOPED_TRACE(existing ? "existing file" : "new file");
    messages.clear();
    const std::string old = "/* the previous decoder */\n";
    if (existing) std::ofstream(file, std::ios::binary) << old;
    {
      test_support::ScopedFileSizeLimit limit(4096);  // the text is over 6000 bytes
      Generate(file);
    }
    EXPECT_EQ(messages, std::vector<std::string>{"The text file could not be written.\n\"" +
                                                 file.string() + "\": File too large."});
    if (existing) {
      EXPECT_EQ(ReadFile(file), old);
      EXPECT_EQ(FilesInDir(), std::vector<std::string>{"keys.c"});
      fs::remove(file);
    } else {
      EXPECT_TRUE(FilesInDir().empty());
    }
  }
}

// A chosen path that is no regular file is refused and stays as it was.
TEST_F(GenerateCodeTest, AFifoIsRefusedAndStaysAFifo) {
  FindDefaultDesign();
  const fs::path fifo = dir / "keys.c";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  Generate(fifo);
  EXPECT_EQ(messages,
            std::vector<std::string>{"The text file could not be written.\n\"" + fifo.string() +
                                     "\": it is a named pipe (FIFO), not a regular file."});
  EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
  EXPECT_EQ(FilesInDir(), std::vector<std::string>{"keys.c"});
}

TEST_F(GenerateCodeTest, RefusalsComeBeforeTheDialog) {
  struct Case {
    const char* what;
    std::function<void(TanzoWI&)> spoil;
    std::vector<std::string> mentions;
  };
  const Case cases[] = {
      {"no key",
       [](TanzoWI& w) {
         for (int64_t i : {56, 48, 40, 57, 49, 41}) {
           QTest::mouseClick(w.KeyCA(i).Widget(), Qt::RightButton);
         }
       },
       {"no key"}},
      {"every key marked as overlapping",
       [](TanzoWI& w) {
         for (int64_t i : {56, 48, 40, 57, 49, 41}) w.KeyCA(i).SetBackdrop(KeySwitchHiLite());
       },
       {"no key"}},
      {"a name with a blank",
       [](TanzoWI& w) { w.KeyNameEF(48).SetText("Key 1"); },
       {"\"Key 1\"", "C identifier"}},
      {"an empty name",
       [](TanzoWI& w) { w.KeyNameEF(57).SetText(""); },
       {"column 2, row 1", "no name"}},
      {"a keyword",
       [](TanzoWI& w) { w.KeyNameEF(41).SetText("return"); },
       {"\"return\"", "C keyword"}},
      {"a duplicate",
       [](TanzoWI& w) { w.KeyNameEF(49).SetText("KeyPad_0"); },
       {"\"KeyPad_0\"", "more than one key"}},
      // A typed column resistor far too small, never checked: column 1 now
      // reads below the top of column 0, and its keys meet those of column 0.
      {"bands that overlap",
       [](TanzoWI& w) { w.HiSideREF(1).SetText("100"); },
       {"KeyPad_1 (180 to 191)", "KeyPad_4 (187 to 198)", "overlap", "Check marks both keys",
        "Other resistor values are needed"}},
      {"an empty type", [](TanzoWI& w) { w.KeyCodeReturnType = ""; }, {"key code return type"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh calculator window for each case.
    tk::CloseAllWindowsNow();
    w = &TanzoWIInstance();
    messages.clear();
    prompts.clear();
    FindDefaultDesign();
    c.spoil(*w);
    Generate(dir / "keys.c");
    EXPECT_TRUE(prompts.empty());
    ASSERT_EQ(messages.size(), 1u);
    for (const std::string& part : c.mentions) {
      EXPECT_NE(messages[0].find(part), std::string::npos) << messages[0];
    }
    EXPECT_TRUE(FilesInDir().empty());
  }
}

// Compiles a saved decoder with the host's C compiler, calls it with every
// count of a converter of `bits` bits, each reading ten times over, and says
// where the last call's key is not the one whose band holds the reading
// (key code = place in `keys`; none: 127). Empty when every count decodes.
std::string DecodesEveryCount(const fs::path& file, const std::vector<std::array<int64_t, 4>>& keys,
                              int64_t bits) {
  const fs::path main = file.parent_path() / "sweep.c";
  const fs::path exe = file.parent_path() / "sweep";
  std::ostringstream c;
  c << "#include <stdio.h>\n#include \"" << file.filename().string() << "\"\n";
  c << "static const long lows[] = {";
  for (const auto& key : keys) c << key[1] << "L,";
  c << "};\nstatic const long highs[] = {";
  for (const auto& key : keys) c << key[0] << "L,";
  c << "};\n";
  c << "int main(void) {\n  long v;\n  int k, call, got = 127, failures = 0;\n";
  c << "  for (v = 0; v < " << (int64_t{1} << bits) << "L; ++v) {\n";
  c << "    int expected = 127;\n";
  c << "    for (k = 0; k < " << keys.size() << "; ++k) {\n";
  c << "      if (lows[k] <= v && v <= highs[k]) expected = k;\n";
  c << "    }\n";
  c << "    for (call = 0; call < 10; ++call) got = DecodeKeys(v);\n";
  c << "    if (got != expected && failures++ < 10) {\n";
  c << "      printf(\"reading %ld gave %d, its band's key is %d\\n\", v, got, expected);\n";
  c << "    }\n  }\n  return failures != 0;\n}\n";
  std::ofstream(main, std::ios::binary) << c.str();
  const test_support::CommandResult built = test_support::RunCommand(
      "cc -std=c99 -Wall -Wextra -Werror '" + main.string() + "' -o '" + exe.string() + "'");
  if (built.status != 0) return "does not compile:\n" + built.output;
  const test_support::CommandResult ran = test_support::RunCommand("'" + exe.string() + "'");
  return ran.status == 0 ? "" : ran.output;
}

// Find's E6 values for 3 columns of 8 keys: seven 3.3k rows add up to more
// than the 22k column, so the bottom key of columns 2 and 3 each reads below
// the top key of the column before it (182..187 below 190..195), apart from
// every other band. Find and
// Check call all 24 keys good, and Generate Code writes the decoder with no
// message or question; it gives every count of every band its key. So does a
// column resistor typed after a find that sets column 2 between the keys of
// column 1.
TEST_F(GenerateCodeTest, KeysFoundGoodGenerateWhereTheirBandsLeaveLadderOrder) {
  const fs::path file = dir / "keys.c";
  const auto expectOutOfLadderOrder = [&](size_t count) {
    bool outOfOrder = false;
    for (size_t k = 0; k + 1 < count; ++k) {
      outOfOrder |= w->KeysInAssendingADValue[k][0] >= w->KeysInAssendingADValue[k + 1][1];
    }
    EXPECT_TRUE(outOfOrder) << "the bands rise in ladder order";
  };

  Type(w->ContactREF(), "5");
  Type(w->NumColEF(), "3");
  Type(w->NumRowEF(), "8");
  Type(w->ADResEF(), "10");
  Type(w->ADAccEF(), "2");
  Type(w->ADMaxImpEF(), "100k");
  Type(w->EVoltageEF(), "5");
  // E6 is the first row of the series list.
  w->SeriesPU().QtComboBox()->setFocus();
  QTest::keyClick(w->SeriesPU().QtComboBox(), Qt::Key_Home);
  ASSERT_EQ(w->SeriesPU().SelectedRowIndex(), 0);
  ASSERT_EQ(w->RPercent().Text(), "20");
  Type(w->RPercent(), "0.1");
  Type(w->RTempCoEF(), "0");
  Type(w->TempMaxEF(), "40");
  Type(w->TempMinEF(), "10");
  Click(w->PushButton1());
  ASSERT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(w->HiSideREF(0).Text(), "100k");
  EXPECT_EQ(w->HiSideREF(1).Text(), "22k");
  EXPECT_EQ(w->HiSideREF(2).Text(), "22k");
  for (int64_t r = 0; r < 7; ++r) EXPECT_EQ(w->LoSideREF(r).Text(), "3.3k") << r;
  const std::string allGood = "24 good keys and 0 keys with overlapping A/D ranges.";
  EXPECT_EQ(w->WarningsST().Text(), allGood);
  Click(w->CheckPB());
  EXPECT_EQ(w->WarningsST().Text(), allGood);
  Generate(file);
  ASSERT_TRUE(messages.empty()) << messages.front();
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(prompts.size(), 1u);
  ASSERT_TRUE(fs::exists(file));
  EXPECT_NE(ReadFile(file).find("/*       24 keys, 10 bit A/D converter"), std::string::npos);
  expectOutOfLadderOrder(24);
  const std::vector<std::array<int64_t, 4>> found(w->KeysInAssendingADValue.begin(),
                                                  w->KeysInAssendingADValue.begin() + 24);
  EXPECT_EQ(DecodesEveryCount(file, found, 10), "");

  // The default keypad with its second column's resistor typed smaller
  // after the find: column 2 lies between the keys of column 1 without
  // meeting them.
  tk::CloseAllWindowsNow();
  w = &TanzoWIInstance();
  prompts.clear();
  FindDefaultDesign();
  Type(w->HiSideREF(1), "1k");
  Generate(file);
  ASSERT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(prompts.size(), 1u);
  expectOutOfLadderOrder(6);
  const std::vector<std::array<int64_t, 4>> typed(w->KeysInAssendingADValue.begin(),
                                                  w->KeysInAssendingADValue.begin() + 6);
  EXPECT_EQ(DecodesEveryCount(file, typed, 10), "");
}

// Values typed after a find put two keys that are no ladder neighbours into
// overlapping bands. Generate Code names them and what helps; Check then marks
// exactly those two, and the code is written for the four keys left.
TEST_F(GenerateCodeTest, OverlapRefusalAgreesWithCheck) {
  Type(w->ADResEF(), "12");
  Type(w->ADAccEF(), "2");
  Type(w->ADMaxImpEF(), "100k");
  Click(w->PushButton1());
  ASSERT_TRUE(w->GenCodePB().Enabled());
  Type(w->HiSideREF(0), "100k");
  Type(w->HiSideREF(1), "1064");
  Type(w->LoSideREF(0), "989");
  Type(w->LoSideREF(1), "507");
  const fs::path file = dir / "keys.c";
  Generate(file);
  EXPECT_TRUE(prompts.empty());
  ASSERT_EQ(messages.size(), 1u);
  for (const char* part : {"KeyPad_1 (37 to 43)", "KeyPad_3 (40 to 46)", "overlap",
                           "Check marks both keys", "Other resistor values are needed"}) {
    EXPECT_NE(messages[0].find(part), std::string::npos) << messages[0];
  }
  EXPECT_TRUE(FilesInDir().empty());

  EXPECT_TRUE(questions.empty());

  messages.clear();
  Click(w->CheckPB());
  EXPECT_EQ(w->KeyCA(48).Backdrop(), KeySwitchHiLite());
  EXPECT_EQ(w->KeyCA(57).Backdrop(), KeySwitchHiLite());
  EXPECT_EQ(w->WarningsST().Text(), "4 good keys and 2 keys with overlapping A/D ranges.");
  Generate(file);
  ASSERT_TRUE(messages.empty()) << messages.front();
  // Before the dialog, the user learns which keys the file leaves out.
  EXPECT_EQ(questions, std::vector<std::string>{
                           "2 of the 6 keys on the grid are marked as overlapping and are left "
                           "out of the decoder: KeyPad_1, KeyPad_3.\n\nGenerate the code for "
                           "the other 4 keys?"});
  EXPECT_EQ(prompts.size(), 1u);
  const std::string text = ReadFile(file);
  EXPECT_NE(text.find("4 keys, 12 bit A/D converter"), std::string::npos);
  EXPECT_EQ(text.find("KeyPad_1_"), std::string::npos);
  EXPECT_EQ(text.find("KeyPad_3_"), std::string::npos);
}

TEST_F(GenerateCodeTest, MarkedKeysAreLeftOutAndTheNextKeyTakesTheirCode) {
  FindDefaultDesign();
  // As the check leaves a key whose band overlaps a neighbour's.
  w->KeyCA(48).SetBackdrop(KeySwitchHiLite());
  const fs::path file = dir / "keys.c";
  Generate(file);
  ASSERT_TRUE(messages.empty()) << messages.front();
  const std::string text = ReadFile(file);
  EXPECT_EQ(text.find("KeyPad_1_"), std::string::npos);
  EXPECT_NE(text.find("/*       5 keys, 10 bit A/D converter"), std::string::npos);
  EXPECT_NE(text.find("    #define  KeyPad_2_KeyCode  1\n"), std::string::npos);
  // The drawing shows no key at the marked position.
  const std::string row1 = "/*" + std::string(17, ' ') + "2.21k" + std::string(19, ' ') +
                           std::string(10, ' ') + " X        */\n";
  EXPECT_NE(text.find(row1), std::string::npos);
}

// Keys marked as overlapping are left out of the decoder: Generate Code asks
// before the save dialog, naming exactly the marked keys (as their name
// fields show them, in ladder order) and the number of keys the decoder
// covers. "No" leaves everything as it was; a design whose keys are all in
// the decoder is asked nothing.
TEST_F(GenerateCodeTest, LeftOutKeysAreNamedInAQuestionBeforeTheDialog) {
  struct Case {
    const char* what;
    std::vector<int64_t> marked;
    std::function<void(TanzoWI&)> rename;
    const char* question;  // nullptr: none asked
  };
  const Case cases[] = {
      {"every key in the decoder", {}, nullptr, nullptr},
      {"four of six",
       {41, 49, 40, 48},
       nullptr,
       "4 of the 6 keys on the grid are marked as overlapping and are left out of the decoder: "
       "KeyPad_1, KeyPad_2, KeyPad_4, KeyPad_5.\n\nGenerate the code for the other 2 keys?"},
      {"one of six",
       {57},
       nullptr,
       "1 of the 6 keys on the grid is marked as overlapping and is left out of the decoder: "
       "KeyPad_3.\n\nGenerate the code for the other 5 keys?"},
      {"five of six, named by the user, one name empty",
       {56, 48, 40, 49, 41},
       [](TanzoWI& w) {
         w.KeyNameEF(56).SetText("Enter");
         w.KeyNameEF(41).SetText("");
       },
       "5 of the 6 keys on the grid are marked as overlapping and are left out of the decoder: "
       "Enter, KeyPad_1, KeyPad_2, KeyPad_4, (no name).\n\nGenerate the code for the other "
       "key?"},
  };
  for (const Case& c : cases) {
    for (const bool yes : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (yes ? ", answered Yes" : ", answered No"));
      tk::CloseAllWindowsNow();
      w = &TanzoWIInstance();
      messages.clear();
      prompts.clear();
      questions.clear();
      FindDefaultDesign();
      for (int64_t i : c.marked) w->KeyCA(i).SetBackdrop(KeySwitchHiLite());
      if (c.rename) c.rename(*w);
      answer = yes;
      const fs::path file = dir / "keys.c";
      fs::remove(file);
      Generate(file);
      EXPECT_TRUE(messages.empty()) << messages.front();
      if (c.question == nullptr) {
        EXPECT_TRUE(questions.empty()) << questions.front();
      } else {
        EXPECT_EQ(questions, std::vector<std::string>{c.question});
      }
      const bool saved = c.question == nullptr || yes;
      EXPECT_EQ(prompts.size(), saved ? 1u : 0u);
      EXPECT_EQ(fs::exists(file), saved);
      if (saved) {
        const std::string text = ReadFile(file);
        const size_t keys = 6 - c.marked.size();
        EXPECT_NE(text.find("/*       " + std::to_string(keys) + " key"), std::string::npos);
      }
    }
  }
}

TEST_F(GenerateCodeTest, AKeyAddedAfterTheFindIsTakenWithTheValuesAsTheyStand) {
  FindDefaultDesign();
  QTest::mouseClick(w->KeyCA(58).Widget(), Qt::RightButton);  // column 2, bottom row
  ASSERT_EQ(w->KeyCA(58).Backdrop(), KeySwitch());
  const fs::path file = dir / "keys.c";
  Generate(file);
  // Column 2 has no resistor yet: an open circuit, read at full scale.
  ASSERT_TRUE(messages.empty()) << messages.front();
  const std::string text = ReadFile(file);
  EXPECT_NE(text.find("/*       7 keys,"), std::string::npos);
  EXPECT_NE(text.find("_HiLimit  1023\n"), std::string::npos);
}

// Replaces the field's whole text by pasting it, as a user who selected the
// text first (keys typed one by one carry no such characters).
void Paste(tk::TextField& field, const std::string& text) {
  QLineEdit* edit = field.QtLineEdit();
  edit->selectAll();
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
  QTest::keySequence(edit, QKeySequence::Paste);
  ASSERT_EQ(field.Text(), text);
}

// Characters that make text read otherwise than it compiles (right-to-left
// overrides, embeddings, isolates and marks) or that do not show at all,
// typed into every field that the file quotes: none reaches the file, each
// stands there as "<U+202E>", and the file compiles under -Werror with gcc,
// which warns about such characters without any flag (-Wbidi-chars).
TEST_F(GenerateCodeTest, ControlCharactersInTheFieldsReachTheFileOnlyAsTheirNames) {
  FindDefaultDesign();
  const std::vector<std::pair<std::string, std::string>> marks = {
      {"\u202E", "<U+202E>"}, {"\u202A", "<U+202A>"}, {"\u202B", "<U+202B>"},
      {"\u202C", "<U+202C>"}, {"\u202D", "<U+202D>"}, {"\u2066", "<U+2066>"},
      {"\u2067", "<U+2067>"}, {"\u2068", "<U+2068>"}, {"\u2069", "<U+2069>"},
      {"\u200E", "<U+200E>"}, {"\u200F", "<U+200F>"}, {"\u061C", "<U+061C>"},
  };
  tk::TextField* const fields[] = {
      &w->ContactREF(), &w->ADResEF(),    &w->ADAccEF(),    &w->RPercent(),
      &w->RTempCoEF(),  &w->TempMinEF(),  &w->TempMaxEF(),  &w->EVoltageEF(),
      &w->HiSideREF(0), &w->HiSideREF(1), &w->LoSideREF(0), &w->LoSideREF(1),
  };
  // Each field keeps its value: the character goes before a resistor's
  // multiplier letter ("10.0<U+202E>k"), after any other number with a
  // letter after it ("5<U+202E>x"), so the override would reach past the end
  // of the comment line.
  std::vector<std::string> expected;
  for (size_t f = 0; f < std::size(fields); ++f) {
    const auto& [mark, name] = marks[f % marks.size()];
    std::string value = fields[f]->Text();
    std::string letter = "x";
    if (!value.empty() && std::isalpha(static_cast<unsigned char>(value.back())) != 0) {
      letter = value.substr(value.size() - 1);
      value.pop_back();
    }
    Paste(*fields[f], value + mark + letter);
    expected.push_back(value + name + letter);
  }
  const fs::path file = dir / "keys.c";
  Generate(file);
  ASSERT_TRUE(messages.empty()) << messages.front();
  const std::string text = ReadFile(file);
  for (const std::string& quoted : expected) {
    EXPECT_NE(text.find(quoted), std::string::npos) << quoted;
  }
  for (const auto& [mark, name] : marks) {
    EXPECT_EQ(text.find(mark), std::string::npos) << name;
  }
  for (const char* how : {"gcc -std=c99 -Wall -Wextra -Werror", "gcc -Wbidi-chars=any -Werror",
                          "clang -std=c99 -Wall -Wextra -Werror"}) {
    const test_support::CommandResult built =
        test_support::RunCommand(std::string(how) + " -c '" + file.string() + "' -o /dev/null");
    EXPECT_EQ(built.status, 0) << how << ":\n" << built.output;
  }
  // A key name is an identifier in the code: one with such a character is
  // refused before any file is asked for, and the file stays as it was.
  Paste(w->KeyNameEF(48), "KeyPad_1\u202E");
  prompts.clear();
  Generate(file);
  EXPECT_TRUE(prompts.empty());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("is not a C identifier"), std::string::npos) << messages[0];
  EXPECT_EQ(ReadFile(file), text);
}

}  // namespace
}  // namespace tanzo
