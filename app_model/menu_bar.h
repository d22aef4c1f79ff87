// The program's one menu bar, File, Edit and Help, shared by the application
// and the calculator window (each window shows a view of it).
#pragma once

#include <memory>

#include "toolkit/menu.h"

namespace tanzo {

class MenuBar1 : public tk::MenuBar {
 public:
  // Builds the three menus: Untitled0, Untitled1, Untitled2 in this order.
  MenuBar1();
  std::string ClassName() const override { return "MenuBar1"; }

  void Untitled0();  // File
  void Untitled1();  // Edit
  void Untitled2();  // Help
};

// The one MenuBar1, built at the first call; every call returns that same
// object. When building fails nothing is kept and the next call builds anew.
std::shared_ptr<MenuBar1> MenuBar1Instance();

}  // namespace tanzo
