// The Qt view of the shared menu bar model (menu.h) in one window: a QMenuBar
// belongs to one window and is deleted with it, so each window builds its own
// from the model, which keeps the items' names, states and handlers.
#pragma once

#include <memory>

class QMenuBar;
class QWidget;

namespace tk {

class MenuBar;

// A new menu bar, owned by `window`, with one Qt action per item of `model`.
// Choosing an action chooses the model's item for that window (the Edit items
// act on its focused text field). While a menu shows, its Edit items are
// enabled only when they have something to act on; closed again, every item
// takes its own state, so that shortcuts keep working.
QMenuBar* BuildMenuView(QWidget* window, const std::shared_ptr<MenuBar>& model);

}  // namespace tk
