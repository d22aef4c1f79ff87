#include "toolkit/controls/group_box.h"

#include <QGroupBox>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <algorithm>

#include "toolkit/controls/property_binding.h"
#include "toolkit/qt_values.h"
#include "toolkit/window.h"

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
void GroupBox::SetCaption(std::string_view caption) {
  const QString text = ToQt(caption);
  if (text == QtGroupBox()->title()) {
    return;
  }
  QtGroupBox()->setTitle(text);
  FitText();
}

// The title stands where the style puts it, above the frame; it has the
// frame's width less the style's margin on either side, and the height down
// to the topmost control inside. The frame's top edge, which the style draws
// two pixels above the contents and lower for a taller title font, stays
// above the text of the controls inside.
std::optional<TextPlace> GroupBox::PlaceOfText(const QFont& font) const {
  const QGroupBox* group = QtGroupBox();
  QStyleOptionGroupBox option;
  option.initFrom(group);
  option.fontMetrics = QFontMetrics(font);
  option.text = group->title();
  option.textAlignment = group->alignment();
  option.lineWidth = 1;
  option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  if (group->isFlat()) option.features |= QStyleOptionFrame::Flat;
  const QRect title =
      group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
  QRect room(title.left(), title.top(), group->width() - 2 * title.left(),
             group->height() - title.top());
  const int frameTop =
      group->style()
          ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, group)
          .top() -
      2;
  if (Window() != nullptr) {
    for (const Control* inside : Window()->Controls()) {
      if (inside->Container() != this || !inside->Visible()) continue;
      const QRect taken = inside->Widget()->geometry();
      if (taken.left() <= room.right() && taken.right() >= room.left() &&
          taken.top() > room.top()) {
        room.setBottom(std::min(room.bottom(), taken.top() - 1));
      }
      const std::optional<QRectF> text = inside->ShownTextRect();
      if (text && frameTop >= text->top()) {
        // A title this tall would put the frame across that text.
        room.setHeight(0);
      }
    }
  }
  return TextPlace{group->title(), room, Qt::AlignLeft | Qt::AlignTop};
}

}  // namespace tk
