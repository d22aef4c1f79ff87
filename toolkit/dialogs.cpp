#include "toolkit/dialogs.h"

#include "toolkit/error.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QSaveFile>

#include <cstdio>

namespace tk {
namespace {

MessageBoxHandler& MessageHandler() {
  static MessageBoxHandler handler;
  return handler;
}

SaveFileDialogHandler& SaveHandler() {
  static SaveFileDialogHandler handler;
  return handler;
}

// A modal dialog on a platform without a screen would wait forever.
bool Headless() {
  const QString platform = QGuiApplication::platformName();
  return QCoreApplication::instance() == nullptr || platform == "offscreen" || platform == "minimal";
}

QString PathToQt(const std::filesystem::path& path) {
#ifdef _WIN32
  return QString::fromStdWString(path.wstring());
#else
  return QFile::decodeName(QByteArray::fromStdString(path.string()));
#endif
}

std::filesystem::path PathFromQt(const QString& path) {
#ifdef _WIN32
  return std::filesystem::path(path.toStdWString());
#else
  return std::filesystem::path(QFile::encodeName(path).toStdString());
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

std::optional<std::filesystem::path> ShowSaveFileDialog(const std::string& prompt,
                                                        const std::string& suggestedName) {
  if (const SaveFileDialogHandler& handler = SaveHandler()) {
    return handler(prompt, suggestedName);
  }
  if (Headless()) {
    return std::nullopt;
  }
  const QString chosen = QFileDialog::getSaveFileName(QApplication::activeWindow(),
                                                      QString::fromStdString(prompt),
                                                      QString::fromStdString(suggestedName));
  if (chosen.isEmpty()) {
    return std::nullopt;
  }
  return PathFromQt(chosen);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
  return std::exchange(MessageHandler(), std::move(handler));
}

SaveFileDialogHandler SetSaveFileDialogHandler(SaveFileDialogHandler handler) {
  return std::exchange(SaveHandler(), std::move(handler));
}

ScopedMessageBoxHandler::ScopedMessageBoxHandler(MessageBoxHandler handler)
    : previous_(SetMessageBoxHandler(std::move(handler))) {}

ScopedMessageBoxHandler::~ScopedMessageBoxHandler() { SetMessageBoxHandler(std::move(previous_)); }

ScopedSaveFileDialogHandler::ScopedSaveFileDialogHandler(SaveFileDialogHandler handler)
    : previous_(SetSaveFileDialogHandler(std::move(handler))) {}

ScopedSaveFileDialogHandler::~ScopedSaveFileDialogHandler() {
  SetSaveFileDialogHandler(std::move(previous_));
}

void WriteTextFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  const std::string shownPath = path.string();
  if (path.empty()) {
    throw IOError("No file name given");
  }
  // QSaveFile writes a temporary file beside the target and renames it over
  // the target only on commit, so a failure leaves any old file untouched.
  QSaveFile file(PathToQt(path));
  if (!file.open(QIODevice::WriteOnly)) {
    throw FileNotCreatedError("The file \"" + shownPath + "\" could not be created: " +
                  file.errorString().toStdString());
  }
  qint64 written = 0;
  while (written < static_cast<qint64>(bytes.size())) {
    const qint64 n = file.write(bytes.data() + written, static_cast<qint64>(bytes.size()) - written);
    if (n <= 0) {
      const std::string reason = file.errorString().toStdString();
      file.cancelWriting();
      throw IOError("The file \"" + shownPath + "\" could not be written: " + reason);
    }
    written += n;
  }
  if (!file.commit()) {
    throw IOError("The file \"" + shownPath + "\" could not be saved: " +
                  file.errorString().toStdString());
  }
}

}  // namespace tk
