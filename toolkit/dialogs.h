// Modal dialogs. Each dialog can be replaced by a handler (tests must replace
// them: a modal dialog waits forever on the offscreen platform). Without a
// handler on the offscreen or minimal platform the message and the question
// go to stderr, the question is answered "No" and the save dialog
// "cancelled".
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace tk {

// A modal message box with one text and an OK button.
void ShowMessage(const std::string& text);

// A modal question with a Yes and a No button, Yes the default and Escape
// No: true when the user answers Yes.
bool AskYesNo(const std::string& text);

// The save-file dialog: the chosen path, or nothing when the user cancels.
// `prompt` is the dialog's title, `suggestedName` the file name it proposes
// (may be empty).
std::optional<std::filesystem::path> ShowSaveFileDialog(const std::string& prompt,
                                                        const std::string& suggestedName = "");

using MessageBoxHandler = std::function<void(const std::string& text)>;
using QuestionBoxHandler = std::function<bool(const std::string& text)>;
using SaveFileDialogHandler = std::function<std::optional<std::filesystem::path>(
    const std::string& prompt, const std::string& suggestedName)>;

// Replace the dialogs; an empty function restores the real one. Each returns
// the handler it replaced.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
QuestionBoxHandler SetQuestionBoxHandler(QuestionBoxHandler handler);
SaveFileDialogHandler SetSaveFileDialogHandler(SaveFileDialogHandler handler);

// Replaces a dialog for the lifetime of the object.
class ScopedMessageBoxHandler {
 public:
  explicit ScopedMessageBoxHandler(MessageBoxHandler handler);
  ~ScopedMessageBoxHandler();
  ScopedMessageBoxHandler(const ScopedMessageBoxHandler&) = delete;
  ScopedMessageBoxHandler& operator=(const ScopedMessageBoxHandler&) = delete;

 private:
  MessageBoxHandler previous_;
};

class ScopedQuestionBoxHandler {
 public:
  explicit ScopedQuestionBoxHandler(QuestionBoxHandler handler);
  ~ScopedQuestionBoxHandler();
  ScopedQuestionBoxHandler(const ScopedQuestionBoxHandler&) = delete;
  ScopedQuestionBoxHandler& operator=(const ScopedQuestionBoxHandler&) = delete;

 private:
  QuestionBoxHandler previous_;
};

class ScopedSaveFileDialogHandler {
 public:
  explicit ScopedSaveFileDialogHandler(SaveFileDialogHandler handler);
  ~ScopedSaveFileDialogHandler();
  ScopedSaveFileDialogHandler(const ScopedSaveFileDialogHandler&) = delete;
  ScopedSaveFileDialogHandler& operator=(const ScopedSaveFileDialogHandler&) = delete;

 private:
  SaveFileDialogHandler previous_;
};

}  // namespace tk
