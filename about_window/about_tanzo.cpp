#include "about_window/about_tanzo.h"

#include <QLabel>
#include <algorithm>
#include <array>
#include <memory>
#include <string_view>

#include "app_model/version_data.h"
#include "toolkit/error.h"
#include "toolkit/property_rows.h"

namespace tanzo {

namespace {

using tk::PropertyEntry;

constexpr int kControls = 3;  // StaticText1, StaticText2, TextField1
constexpr std::array<std::string_view, kControls> kControlNames = {"StaticText1", "StaticText2",
                                                                   "TextField1"};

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

// The classes of StaticText1, StaticText2 and TextField1, and what sets each
// apart from its class's defaults.
constexpr std::array<std::string_view, kControls> kControlClasses = {"Label", "Label", "TextField"};

std::vector<PropertyEntry> ControlValues(int control) {
  const std::string name(kControlNames[static_cast<size_t>(control)]);
  switch (control) {
    case 0:
      return {{"Name", name},          {"Left", int64_t{27}},   {"Top", int64_t{15}},
              {"Width", int64_t{322}}, {"Height", int64_t{54}}, {"TabIndex", int64_t{0}},
              {"Multiline", true},     {"Text", PurposeText()}};
    case 1:
      return {{"Name", name},          {"Left", int64_t{45}},   {"Top", int64_t{144}},
              {"Width", int64_t{290}}, {"Height", int64_t{70}}, {"TabIndex", int64_t{1}},
              {"Multiline", true},     {"FontSize", 10.0f},     {"Text", DedicationText()}};
    default:
      return {
          {"Name", name},          {"Left", int64_t{20}},   {"Top", int64_t{81}},
          {"Width", int64_t{341}}, {"Height", int64_t{18}}, {"TabIndex", int64_t{2}},
          {"TabStop", false},      {"FontSize", 10.0f},     {"Text", std::string("web link here")}};
  }
}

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
  if (control < 0 || control >= kControls) {
    throw tk::OutOfBoundsError("The About window has no control " + std::to_string(control));
  }
  return tk::ControlEntries(kControlClasses[static_cast<size_t>(control)], ControlValues(control));
}

tk::Label& AboutTanzo::StaticText1() const { return ControlAs<tk::Label>("StaticText1"); }
tk::Label& AboutTanzo::StaticText2() const { return ControlAs<tk::Label>("StaticText2"); }
tk::TextField& AboutTanzo::TextField1() const { return ControlAs<tk::TextField>("TextField1"); }

void AboutTanzo::Layout() {
  const std::vector<PropertyEntry> entries = AboutTanzoWindowEntries();
  tk::ApplyPropertyStream(*this, tk::EncodeProperties(entries));
}

void AboutTanzo::CreateControls() { CreateControls0(); }

void AboutTanzo::CreateControls0() {
  const std::array<std::unique_ptr<tk::Control> (*)(), kControls> makers = {
      [] { return std::unique_ptr<tk::Control>(new tk::Label()); },
      [] { return std::unique_ptr<tk::Control>(new tk::Label()); },
      [] { return std::unique_ptr<tk::Control>(new tk::TextField()); },
  };
  for (int i = 0; i < kControls; ++i) {
    const std::string name(kControlNames[static_cast<size_t>(i)]);
    AddControl(name, makers[static_cast<size_t>(i)]());
    const std::vector<PropertyEntry> entries = AboutTanzoControlEntries(i);
    tk::ApplyPropertyStream(ControlByName(name), tk::EncodeProperties(entries));
  }
  FitLabelHeight(*this, StaticText1());
  FitLabelHeight(*this, StaticText2());
  // Attached after the stream, so the initial "web link here" runs no handler.
  TextField1().AddHandler(
      tk::Event::TextChange, "TextField1_TextChange",
      [this](tk::Control& sender) { TextField1_TextChange(tk::CheckCast<tk::TextField>(sender)); });
}

void AboutTanzo::EventOpen() { TextField1().SetText(kProductWebAddress); }

void AboutTanzo::TextField1_TextChange(tk::TextField& field) {
  // Setting the address raises this handler once more; the text is then
  // unchanged, so the inner run only repeats the selection.
  field.SetText(kProductWebAddress);
  field.SetSelectionStart(0);
  field.SetSelectionLength(kSelectAll);
}

AboutTanzo& AboutTanzoInstance() { return tk::ImplicitWindow<AboutTanzo>(); }

}  // namespace tanzo
