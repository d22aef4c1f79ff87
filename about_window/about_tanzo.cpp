#include "about_window/about_tanzo.h"

#include <QLabel>
#include <algorithm>
#include <string_view>

#include "app_model/version_data.h"
#include "toolkit/error.h"
#include "toolkit/form.h"
#include "toolkit/property_rows.h"

namespace tanzo {

namespace {

using tk::PropertyEntry;

using Row = tk::FormRow<const tk::ControlClass*>;

// The selection length that covers every address shorter than 99 characters.
constexpr int64_t kSelectAll = 99;

const std::string& PurposeText() {
  static const std::string text =
      "Tanzo aids in the design of small keyboards connected to a single A/D channel. For more "
      "information go to:";
  return text;
}

const std::string& DedicationText() {
  static const std::string text =
      "Tanzo is prayer ware. All I ask is for you to\r\n"
      "pray for those with any kind of muscular disfunction.\r\n"
      "\r\n"
      "God Bless,\r\n"
      "Ondrel";
  return text;
}

// StaticText1, StaticText2 and TextField1, in creation order.
const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = [] {
    std::vector<Row> built = {
        tk::PlacedRow(&tk::kLabelClass, "StaticText1", {27, 15, 322, 54}, 0,
                      {{"Multiline", true}, {"Text", PurposeText()}}),
        tk::PlacedRow(&tk::kLabelClass, "StaticText2", {45, 144, 290, 70}, 1,
                      {{"Multiline", true}, {"FontSize", 10.0f}, {"Text", DedicationText()}}),
        tk::PlacedRow(
            &tk::kTextFieldClass, "TextField1", {20, 81, 341, 18}, 2,
            {{"TabStop", false}, {"FontSize", 10.0f}, {"Text", std::string("web link here")}},
            {{tk::Event::TextChange, "TextField1_TextChange"}}),
    };
    tk::EncodeFormRows<const tk::ControlClass*>(built);
    return built;
  }();
  return rows;
}

constexpr tk::FormHandler<AboutTanzo> kHandlers[] = {
    tk::Handler<&AboutTanzo::TextField1_TextChange>("TextField1_TextChange"),
};

constexpr std::string_view kHandledEvents[] = {"Layout", "CreateControls", "Open"};

// The dedication's five lines were laid out for a smaller font than most
// desktops use: a label whose text needs more room grows downwards, and the
// window with it, rather than cut off the signature.
void FitLabelHeight(tk::Window& window, tk::Label& label) {
  const int64_t needed = label.QtLabel()->heightForWidth(static_cast<int>(label.Width()));
  if (needed <= label.Height()) {
    return;
  }
  label.SetHeight(needed);
  window.SetHeight(std::max(window.Height(), label.Top() + needed));
}

}  // namespace

std::vector<PropertyEntry> AboutTanzoWindowEntries() {
  return tk::WindowEntries({381, 234, "About Tanzo", false});
}

std::vector<PropertyEntry> AboutTanzoControlEntries(int control) {
  if (control < 0 || static_cast<size_t>(control) >= Rows().size()) {
    throw tk::OutOfBoundsError("The About window has no control " + std::to_string(control));
  }
  return tk::FormRowEntries(Rows()[static_cast<size_t>(control)]);
}

tk::Label& AboutTanzo::StaticText1() const { return ControlAs<tk::Label>("StaticText1"); }
tk::Label& AboutTanzo::StaticText2() const { return ControlAs<tk::Label>("StaticText2"); }
tk::TextField& AboutTanzo::TextField1() const { return ControlAs<tk::TextField>("TextField1"); }

void AboutTanzo::Layout() {
  const std::vector<PropertyEntry> entries = AboutTanzoWindowEntries();
  tk::ApplyPropertyStream(*this, tk::EncodeProperties(entries));
}

void AboutTanzo::CreateControls() { CreateControls0(); }

// The address field's handler is attached after its stream, so the initial
// "web link here" runs none.
void AboutTanzo::CreateControls0() {
  tk::CreateFormControls<AboutTanzo, const tk::ControlClass*>(*this, Rows(), kHandlers);
  FitLabelHeight(*this, StaticText1());
  FitLabelHeight(*this, StaticText2());
}

void AboutTanzo::Event_Open() { TextField1().SetText(kProductWebAddress); }

bool AboutTanzo::IsEventImplemented(std::string_view eventName) const {
  return tk::IsEventIn(kHandledEvents, eventName);
}

void AboutTanzo::TextField1_TextChange(tk::TextField& field) {
  // Setting the address raises this handler once more; the text is then
  // unchanged, so the inner run only repeats the selection.
  field.SetText(kProductWebAddress);
  field.SetSelectionStart(0);
  field.SetSelectionLength(kSelectAll);
}

AboutTanzo& AboutTanzoInstance() { return tk::ImplicitWindow<AboutTanzo>(); }

}  // namespace tanzo
