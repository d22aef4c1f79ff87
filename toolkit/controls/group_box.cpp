#include "toolkit/controls/group_box.h"

#include <QGroupBox>

#include "toolkit/controls/property_binding.h"
#include "toolkit/qt_values.h"

namespace tk {
namespace {

// clang-format off
constexpr PropertyBinding kGroupBoxProperties[] = {
    kAllowAutoDeactivate, kBold,
    Bind<&GroupBox::Caption, &GroupBox::SetCaption>("Caption", ""),
    kEnabled, kFontName, kFontSize, kFontUnit, kHeight.WithDefault(0), kIndex, kInitialParent,
    kItalic, kLeft, kLockBottom, kLockLeft, kLockRight, kLockTop, kName, kTabIndex, kTabPanelIndex,
    kTabStop, kTooltip, kTop, kTransparent, kUnderline, kVisible, kWidth,
};
// clang-format on
constexpr ControlClass kGroupBox{"GroupBox", kGroupBoxProperties};

}  // namespace

const ControlClass& GroupBox::Class() { return kGroupBox; }

GroupBox::GroupBox() : Control(kGroupBox, new QGroupBox) {}

QGroupBox* GroupBox::QtGroupBox() const { return static_cast<QGroupBox*>(Widget()); }
std::string GroupBox::Caption() const { return FromQt(QtGroupBox()->title()); }
void GroupBox::SetCaption(std::string_view caption) { QtGroupBox()->setTitle(ToQt(caption)); }

}  // namespace tk
