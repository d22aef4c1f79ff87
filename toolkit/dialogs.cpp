#include "toolkit/dialogs.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QSettings>
#include <cstdio>

namespace tk {
namespace {

MessageBoxHandler& MessageHandler() {
  static MessageBoxHandler handler;
  return handler;
}

QuestionBoxHandler& QuestionHandler() {
  static QuestionBoxHandler handler;
  return handler;
}

SaveFileDialogHandler& SaveHandler() {
  static SaveFileDialogHandler handler;
  return handler;
}

// A modal dialog on a platform without a screen would wait forever.
bool Headless() {
  const QString platform = QGuiApplication::platformName();
  return QCoreApplication::instance() == nullptr || platform == "offscreen" ||
         platform == "minimal";
}

std::filesystem::path PathFromQt(const QString& path) {
#ifdef _WIN32
  return std::filesystem::path(path.toStdWString());
#else
  return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// Qt's file dialog stores its last folder, history and layout in the user's
// settings ("QtProject.conf" in the user's config folder) whenever it is
// destroyed, and offers no way to turn that off. This program keeps no
// settings, and uses no QSettings of its own: the user-scope settings folder
// is pointed below /dev/null, where no file or folder can ever be created
// (not even by root), so that the dialog's save fails quietly without
// writing anything, and its reading finds nothing.
void KeepNoDialogSettings() {
#ifndef _WIN32
  static const bool done = [] {
    const QString nowhere = QStringLiteral("/dev/null");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, nowhere);
    return true;
  }();
  (void)done;
#endif
}

}  // namespace

void ShowMessage(const std::string& text) {
  if (const MessageBoxHandler& handler = MessageHandler()) {
    handler(text);
    return;
  }
  if (Headless()) {
    std::fprintf(stderr, "%s\n", text.c_str());
    return;
  }
  QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(),
                  QString::fromStdString(text), QMessageBox::Ok, QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

bool AskYesNo(const std::string& text) {
  if (const QuestionBoxHandler& handler = QuestionHandler()) {
    return handler(text);
  }
  if (Headless()) {
    // Nobody can answer: nothing is done that was not agreed to.
    std::fprintf(stderr, "%s\n(answered No)\n", text.c_str());
    return false;
  }
  QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(),
                  QString::fromStdString(text), QMessageBox::Yes | QMessageBox::No,
                  QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

std::optional<std::filesystem::path> ShowSaveFileDialog(const std::string& prompt,
                                                        const std::string& suggestedName) {
  if (const SaveFileDialogHandler& handler = SaveHandler()) {
    return handler(prompt, suggestedName);
  }
  if (Headless()) {
    return std::nullopt;
  }
  KeepNoDialogSettings();
  const QString chosen =
      QFileDialog::getSaveFileName(QApplication::activeWindow(), QString::fromStdString(prompt),
                                   QString::fromStdString(suggestedName));
  if (chosen.isEmpty()) {
    return std::nullopt;
  }
  return PathFromQt(chosen);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
  return std::exchange(MessageHandler(), std::move(handler));
}

QuestionBoxHandler SetQuestionBoxHandler(QuestionBoxHandler handler) {
  return std::exchange(QuestionHandler(), std::move(handler));
}

SaveFileDialogHandler SetSaveFileDialogHandler(SaveFileDialogHandler handler) {
  return std::exchange(SaveHandler(), std::move(handler));
}

ScopedMessageBoxHandler::ScopedMessageBoxHandler(MessageBoxHandler handler)
    : previous_(SetMessageBoxHandler(std::move(handler))) {}

ScopedMessageBoxHandler::~ScopedMessageBoxHandler() { SetMessageBoxHandler(std::move(previous_)); }

ScopedQuestionBoxHandler::ScopedQuestionBoxHandler(QuestionBoxHandler handler)
    : previous_(SetQuestionBoxHandler(std::move(handler))) {}

ScopedQuestionBoxHandler::~ScopedQuestionBoxHandler() {
  SetQuestionBoxHandler(std::move(previous_));
}

ScopedSaveFileDialogHandler::ScopedSaveFileDialogHandler(SaveFileDialogHandler handler)
    : previous_(SetSaveFileDialogHandler(std::move(handler))) {}

ScopedSaveFileDialogHandler::~ScopedSaveFileDialogHandler() {
  SetSaveFileDialogHandler(std::move(previous_));
}

}  // namespace tk
