/*
 * Stops Alt and Meta chords that would type a printable character. IsChordNotTyping decides this
 * for each key press, and TypeNoChords attaches a ChordFilter that swallows the presses it names.
 */
#include "toolkit/controls/typing_chords.h"

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QString>
#include <QWidget>

namespace tk {
namespace {

class ChordFilter : public QObject {
 public:
  ChordFilter(QWidget* widget, QObject* owner) : QObject(owner) {
    widget->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    // Accepting the event and returning true stops it here, so the widget never receives it.
    if (event->type() == QEvent::KeyPress && IsChordNotTyping(*static_cast<QKeyEvent*>(event))) {
      event->accept();
      return true;
    }
    return false;
  }
};

}  // namespace

bool IsChordNotTyping(const QKeyEvent& key) {
  const Qt::KeyboardModifiers mods = key.modifiers();
#ifdef Q_OS_MACOS
  const bool chord = mods.testFlag(Qt::MetaModifier);
#else
  const bool chord = mods.testFlag(Qt::AltModifier) || mods.testFlag(Qt::MetaModifier);
#endif
  const bool thirdLevel = mods.testFlag(Qt::GroupSwitchModifier) ||
                          (mods.testFlag(Qt::ControlModifier) && mods.testFlag(Qt::AltModifier));
  const QString text = key.text();
  // Alt+h with text "h" counts as a chord and is dropped. Ctrl+Alt+q counts as third level and
  // still types. Alt+Down has empty text and keeps its own meaning.
  return chord && !thirdLevel && !text.isEmpty() && text.at(0).isPrint();
}

void TypeNoChords(QWidget* widget, QObject* owner) { new ChordFilter(widget, owner); }

}  // namespace tk
