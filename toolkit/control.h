// Controls: the widgets a window holds, each a thin object over one Qt widget
// that keeps the program's property names, window coordinates and events.
// This header brings every control class; each has its own header and source
// in toolkit/controls/, with its table of property bindings.
//
// Positions: Left and Top are always window coordinates (the window's content
// area, below the menu bar), also for a control inside a group box or a
// canvas; the toolkit converts them for Qt.
//
// Events: a control keeps its handlers per event, in the order they were
// attached, and runs each through the exception boundary (boundary.h). Events
// are raised by what happens to the Qt widget, whether the user or code caused
// it (TextChange fires when code sets a different text; Change when code
// selects another row), but handlers attached after a property stream was
// applied do not see the stream's values, because they were not there yet.
// Action of a push button, radio button or check box comes from a click only.
#pragma once

#include "toolkit/controls/canvas.h"
#include "toolkit/controls/check_box.h"
#include "toolkit/controls/control_base.h"
#include "toolkit/controls/group_box.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/line.h"
#include "toolkit/controls/push_button.h"
#include "toolkit/controls/radio_button.h"
#include "toolkit/controls/row_list.h"
#include "toolkit/controls/text_field.h"
