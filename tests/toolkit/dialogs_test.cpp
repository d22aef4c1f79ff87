// Replaceable dialogs, whole-or-nothing text files, and pictures by name.
#include "tests/support/test_files.h"
#include "toolkit/control.h"
#include "toolkit/dialogs.h"
#include "toolkit/error.h"
#include "toolkit/picture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

using test_support::ReadFile;
using test_support::TempDir;

TEST(TkDialogsTest, HandlersReplaceTheDialogsForTheirScope) {
  std::vector<std::string> messages;
  std::vector<std::string> prompts;
  {
    tk::ScopedMessageBoxHandler messageBox([&](const std::string& text) { messages.push_back(text); });
    tk::ScopedSaveFileDialogHandler saveDialog([&](const std::string& prompt, const std::string&) {
      prompts.push_back(prompt);
      return std::optional<fs::path>("/tmp/keys.c");
    });
    tk::ShowMessage("The text file could not be created.");
    EXPECT_EQ(tk::ShowSaveFileDialog("File name and path of C code..."), fs::path("/tmp/keys.c"));
    {
      // Nested: the inner one wins, and the outer one comes back after it.
      tk::ScopedSaveFileDialogHandler cancel([](const std::string&, const std::string&) { return std::nullopt; });
      EXPECT_EQ(tk::ShowSaveFileDialog("again"), std::nullopt);
    }
    EXPECT_EQ(tk::ShowSaveFileDialog("third"), fs::path("/tmp/keys.c"));
  }
  EXPECT_EQ(messages, std::vector<std::string>{"The text file could not be created."});
  EXPECT_EQ(prompts, (std::vector<std::string>{"File name and path of C code...", "third"}));
  // Without a handler, on the offscreen platform, nothing waits for a user.
  tk::ShowMessage("goes to stderr");
  EXPECT_EQ(tk::ShowSaveFileDialog("cancelled"), std::nullopt);
}

TEST(TkWriteTextFileTest, WritesTheBytesUnchanged) {
  TempDir dir;
  const fs::path file = dir.path() / "keys.c";
  const std::string text = "/* KeyPad_0 \xC2\xB5 */\r\n\n  }\n\n";
  tk::WriteTextFileAtomically(file, text);
  EXPECT_EQ(ReadFile(file), text);
  tk::WriteTextFileAtomically(dir.path() / "empty.c", "");
  EXPECT_TRUE(fs::exists(dir.path() / "empty.c"));
  EXPECT_EQ(fs::file_size(dir.path() / "empty.c"), 0u);
}

TEST(TkWriteTextFileTest, ReplacesAnExistingFileWhole) {
  TempDir dir;
  const fs::path file = dir.path() / "keys.c";
  tk::WriteTextFileAtomically(file, std::string(10000, 'x'));
  tk::WriteTextFileAtomically(file, "short");
  EXPECT_EQ(ReadFile(file), "short");
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(TkWriteTextFileTest, FailuresAreErrorsAndLeaveTheOldFile) {
  TempDir dir;
  EXPECT_THROW(tk::WriteTextFileAtomically(dir.path() / "missing" / "keys.c", "x"), tk::IOError);
  EXPECT_THROW(tk::WriteTextFileAtomically(dir.path(), "x"), tk::IOError);  // a directory
  EXPECT_THROW(tk::WriteTextFileAtomically("", "x"), tk::IOError);
  // A directory nobody may create files in, not even root.
  EXPECT_THROW(tk::WriteTextFileAtomically("/proc/keys.c", "x"), tk::IOError);

  const fs::path file = dir.path() / "keys.c";
  tk::WriteTextFileAtomically(file, "old");
  if (::geteuid() != 0) {  // root writes anywhere
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    try {
      tk::WriteTextFileAtomically(file, "new");
      ADD_FAILURE() << "writing into a read-only directory succeeded";
    } catch (const tk::IOError& error) {
      EXPECT_NE(std::string(error.what()).find("keys.c"), std::string::npos);
    }
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(ReadFile(file), "old");
  }
}

TEST(TkPictureTest, PicturesByNameAreSharedObjects) {
  const tk::PictureRef first = tk::PictureByName("probe.bmp");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Width(), 3);
  EXPECT_EQ(first->Height(), 2);
  EXPECT_EQ(first->Image().pixelColor(0, 0), QColor(255, 0, 0));
  EXPECT_EQ(tk::PictureByName("probe.bmp"), first);  // the very same object
  EXPECT_THROW(tk::PictureByName("KeySwitch.bmp"), tk::NilObjectError);
  EXPECT_THROW(tk::PictureByName(""), tk::NilObjectError);

  // A canvas shows a picture by reference: identity tells its state.
  tk::Canvas canvas;
  EXPECT_EQ(canvas.Backdrop(), nullptr);
  canvas.SetBackdrop(first);
  EXPECT_EQ(canvas.Backdrop(), tk::PictureByName("probe.bmp"));
  const auto lookalike = std::make_shared<const tk::Picture>(first->Image());
  EXPECT_NE(canvas.Backdrop(), lookalike);
}

}  // namespace
