// Alt and Meta chords are commands, not typing: one that no menu takes must
// not put its character into a field ("10h0" read as 10) or step a list to the
// row that starts with it. Text fields and lists share this one rule.
#pragma once

class QKeyEvent;
class QObject;
class QWidget;

namespace tk {

// Whether a key press is an Alt or Meta chord that would type a printable
// character. Characters of the third level (AltGr) still type: X11 reports
// that key as a group switch, Windows as Ctrl+Alt, and on macOS the Option
// key (Qt's Alt) is the third-level key itself. Keys without a printable
// character (Backspace, Down) keep their own meaning.
bool IsChordNotTyping(const QKeyEvent& key);

// Drops the key presses IsChordNotTyping names on their way to `widget`: the
// widget neither types nor searches with them, and they go nowhere else. Menu
// chords (Alt+F) are taken before the key reaches the widget. The filter lives
// as long as `owner`, which must not outlive `widget`.
void TypeNoChords(QWidget* widget, QObject* owner);

}  // namespace tk
