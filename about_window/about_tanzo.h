// The About window: what Tanzo is for, the product page's address in a field
// the user can copy it from, and the dedication. It has no button; its close
// box closes it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/control.h"
#include "toolkit/property_stream.h"
#include "toolkit/window.h"

namespace tanzo {

class AboutTanzo : public tk::Window {
 public:
  // The name the window class is known by.
  static constexpr std::string_view kClassName = "AboutTanzo.AboutTanzo";

  AboutTanzo() = default;

  tk::Label& StaticText1() const;
  tk::Label& StaticText2() const;
  tk::TextField& TextField1() const;

  // Puts the address back and selects it whole, whatever the user typed,
  // deleted or pasted.
  void TextField1_TextChange(tk::TextField& field);

  // The window's Open handler: puts the product page's address into
  // TextField1.
  void Event_Open();

  // Whether the window class handles the window event of that name ("Layout",
  // "CreateControls", "Open"; letter case ignored).
  bool IsEventImplemented(std::string_view eventName) const;

 protected:
  void Layout() override;
  void CreateControls() override;
  void EventOpen() override { Event_Open(); }

 private:
  void CreateControls0();
};

// The open About window, or a new one, which shows itself.
AboutTanzo& AboutTanzoInstance();

// The window's initial properties, in the window stream's order.
std::vector<tk::PropertyEntry> AboutTanzoWindowEntries();
// The initial properties of StaticText1, StaticText2 and TextField1 (0, 1, 2),
// in the stream order of their classes (alphabetical).
std::vector<tk::PropertyEntry> AboutTanzoControlEntries(int control);

}  // namespace tanzo
