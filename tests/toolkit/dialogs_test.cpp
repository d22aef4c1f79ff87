// Replaceable dialogs, and pictures by name.
#include "toolkit/dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/control.h"
#include "toolkit/error.h"
#include "toolkit/picture.h"

namespace {

namespace fs = std::filesystem;

TEST(TkDialogsTest, HandlersReplaceTheDialogsForTheirScope) {
  std::vector<std::string> messages;
  std::vector<std::string> prompts;
  {
    tk::ScopedMessageBoxHandler messageBox(
        [&](const std::string& text) { messages.push_back(text); });
    tk::ScopedSaveFileDialogHandler saveDialog([&](const std::string& prompt, const std::string&) {
      prompts.push_back(prompt);
      return std::optional<fs::path>("/tmp/keys.c");
    });
    tk::ShowMessage("The text file could not be created.");
    EXPECT_EQ(tk::ShowSaveFileDialog("File name and path of C code..."), fs::path("/tmp/keys.c"));
    {
      // Nested: the inner one wins, and the outer one comes back after it.
      tk::ScopedSaveFileDialogHandler cancel(
          [](const std::string&, const std::string&) { return std::nullopt; });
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

TEST(TkDialogsTest, TheQuestionIsAnsweredByItsHandlerAndNoWithoutOne) {
  std::vector<std::string> questions;
  {
    tk::ScopedQuestionBoxHandler yes([&](const std::string& text) {
      questions.push_back(text);
      return true;
    });
    EXPECT_TRUE(tk::AskYesNo("Generate the code for the other 2 keys?"));
    {
      tk::ScopedQuestionBoxHandler no([](const std::string&) { return false; });
      EXPECT_FALSE(tk::AskYesNo("again"));
    }
    EXPECT_TRUE(tk::AskYesNo("third"));
  }
  EXPECT_EQ(questions,
            (std::vector<std::string>{"Generate the code for the other 2 keys?", "third"}));
  // Nobody to answer on the offscreen platform: No, so that nothing is done
  // unasked.
  EXPECT_FALSE(tk::AskYesNo("goes to stderr"));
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
