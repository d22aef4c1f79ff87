#include "toolkit/controls/row_list.h"

#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>

#include "toolkit/controls/property_binding.h"
#include "toolkit/controls/typing_chords.h"
#include "toolkit/qt_values.h"

namespace tk {
namespace {

// The rows of a list text: CR LF, LF or CR end a row. A final line end adds no
// empty row; an empty text has no rows.
std::vector<std::string> SplitRows(std::string_view text) {
  std::vector<std::string> rows;
  if (text.empty()) {
    return rows;
  }
  std::string row;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
        ++i;
      }
      rows.push_back(row);
      row.clear();
    } else {
      row += text[i];
    }
  }
  if (!row.empty() || (text.back() != '\n' && text.back() != '\r')) {
    rows.push_back(row);
  }
  return rows;
}

constexpr PropertyBinding kInitialValue =
    Bind<&RowListControl::InitialValue, &RowListControl::SetInitialValue>("InitialValue", "");
constexpr PropertyBinding kSelectedRowIndex =
    Bind<&RowListControl::SelectedRowIndex, &RowListControl::SetSelectedRowIndex>(
        "SelectedRowIndex", 0);

// clang-format off
constexpr PropertyBinding kPopupMenuProperties[] = {
    kAllowAutoDeactivate, kBold, kDataField, kDataSource, kEnabled, kFontName, kFontSize, kFontUnit,
    kHeight, kIndex, kInitialParent, kInitialValue, kItalic, kLeft, kLockBottom, kLockLeft,
    kLockRight, kLockTop, kName, kSelectedRowIndex, kTabIndex, kTabPanelIndex, kTabStop, kTooltip,
    kTop, kTransparent, kUnderline, kVisible, kWidth,
};

constexpr PropertyBinding kComboBoxProperties[] = {
    Bind<&ComboBox::AllowAutoComplete, &ComboBox::SetAllowAutoComplete>("AllowAutoComplete", false),
    kAllowAutoDeactivate, kAllowFocusRing, kBold, kDataField, kDataSource, kEnabled, kFontName,
    kFontSize, kFontUnit, kHeight,
    Bind<&ComboBox::Hint, &ComboBox::SetHint>("Hint", ""),
    kIndex, kInitialValue, kItalic, kLeft, kLockBottom, kLockLeft, kLockRight, kLockTop, kName,
    kSelectedRowIndex, kTabIndex, kTabPanelIndex, kTabStop, kTooltip, kTop, kTransparent,
    kUnderline, kVisible, kWidth,
    // A combo box's streams carry no InitialParent; it is accepted all the
    // same, so that one can be placed in a container from code or a stream.
    kInitialParent.OutsideStream(),
};
// clang-format on

constexpr ControlClass kPopupMenu{"PopupMenu", kPopupMenuProperties};
constexpr ControlClass kComboBox{"ComboBox", kComboBoxProperties};

}  // namespace

RowListControl::RowListControl(const ControlClass& controlClass, bool editable)
    : Control(controlClass, new QComboBox) {
  QComboBox* combo = QtComboBox();
  combo->setEditable(editable);
  combo->setInsertPolicy(QComboBox::NoInsert);
  // The platform gives keys to the list itself (an editable list's line edit
  // has the list as its focus proxy). The list searches its rows with a typed
  // character, or hands the key to its line edit by a direct call that passes
  // by the line edit's event filters: chords are dropped here, before either.
  TypeNoChords(combo, SignalContext());
  if (editable) {
    // Keys sent to the line edit itself.
    TypeNoChords(combo->lineEdit(), SignalContext());
    QObject::connect(combo, &QComboBox::currentTextChanged, SignalContext(), [this] {
      // Only what a handler has seen counts: the initial text set before the
      // handlers were attached was never reported.
      if (HasHandlers(Event::Change)) lastChangeText_ = FromQt(QtComboBox()->currentText());
      RaiseEvent(Event::Change);
    });
    // A user who picks the row the field already shows (a text set before
    // the handlers were attached) makes a choice too, though the text does
    // not change.
    QObject::connect(combo, &QComboBox::activated, SignalContext(), [this] {
      const std::string text = FromQt(QtComboBox()->currentText());
      if (text == lastChangeText_) return;
      lastChangeText_ = text;
      RaiseEvent(Event::Change);
    });
  } else {
    QObject::connect(combo, &QComboBox::currentIndexChanged, SignalContext(),
                     [this] { RaiseEvent(Event::Change); });
  }
}

bool RowListControl::HasEvent(Event event) const {
  return event == Event::Change || Control::HasEvent(event);
}

QComboBox* RowListControl::QtComboBox() const { return static_cast<QComboBox*>(Widget()); }

void RowListControl::SetInitialValue(std::string_view rows) {
  initialValue_ = std::string(rows);
  QComboBox* combo = QtComboBox();
  const int before = combo->currentIndex();
  const QString textBefore = combo->currentText();
  {
    // Qt selects row 0 when rows arrive in an empty list; the rows alone
    // select nothing here, so the change of rows is not reported on the way.
    const QSignalBlocker block(combo);
    combo->clear();
    for (const std::string& row : SplitRows(rows)) {
      combo->addItem(ToQt(row));
    }
    combo->setCurrentIndex(before < combo->count() ? before : -1);
    if (combo->isEditable() && combo->currentIndex() < 0) {
      combo->setEditText(textBefore);
    }
  }
  if (combo->currentIndex() != before || combo->currentText() != textBefore) {
    RaiseEvent(Event::Change);
  }
}

void RowListControl::AddRow(std::string_view text) {
  QComboBox* combo = QtComboBox();
  const int before = combo->currentIndex();
  const QString textBefore = combo->currentText();
  const QSignalBlocker block(combo);
  combo->addItem(ToQt(text));
  combo->setCurrentIndex(before);
  if (combo->isEditable() && before < 0) {
    combo->setEditText(textBefore);
  }
}

void RowListControl::RemoveAllRows() {
  QComboBox* combo = QtComboBox();
  const int before = combo->currentIndex();
  {
    const QSignalBlocker block(combo);
    combo->clear();
  }
  if (before >= 0) {
    RaiseEvent(Event::Change);
  }
}

int64_t RowListControl::RowCount() const { return QtComboBox()->count(); }

std::string RowListControl::RowText(int64_t row) const {
  if (row < 0 || row >= RowCount()) {
    throw OutOfBoundsError("Row " + std::to_string(row) + " of \"" + Name() + "\" does not exist");
  }
  return FromQt(QtComboBox()->itemText(static_cast<int>(row)));
}

int64_t RowListControl::SelectedRowIndex() const { return QtComboBox()->currentIndex(); }

void RowListControl::SetSelectedRowIndex(int64_t row) {
  if (row < -1 || row >= RowCount()) {
    throw OutOfBoundsError("Row " + std::to_string(row) + " of \"" + Name() + "\" does not exist");
  }
  QtComboBox()->setCurrentIndex(static_cast<int>(row));
}

const ControlClass& PopupMenu::Class() { return kPopupMenu; }

PopupMenu::PopupMenu() : RowListControl(kPopupMenu, false) {}

std::string PopupMenu::SelectedRowText() const {
  const int64_t row = SelectedRowIndex();
  return row < 0 ? std::string() : RowText(row);
}

const ControlClass& ComboBox::Class() { return kComboBox; }

ComboBox::ComboBox() : RowListControl(kComboBox, true) { SetAllowAutoComplete(false); }

std::string ComboBox::Text() const { return FromQt(QtComboBox()->currentText()); }
void ComboBox::SetText(std::string_view text) { QtComboBox()->setEditText(ToQt(text)); }
std::string ComboBox::Hint() const { return FromQt(QtComboBox()->lineEdit()->placeholderText()); }
void ComboBox::SetHint(std::string_view hint) {
  QtComboBox()->lineEdit()->setPlaceholderText(ToQt(hint));
}

void ComboBox::SetAllowAutoComplete(bool on) {
  autoComplete_ = on;
  QComboBox* combo = QtComboBox();
  if (!on) {
    combo->setCompleter(nullptr);
  } else if (combo->completer() == nullptr) {
    auto* completer = new QCompleter(combo->model(), combo);
    completer->setCompletionMode(QCompleter::InlineCompletion);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    combo->setCompleter(completer);
  }
}

}  // namespace tk
