// Windows: a QMainWindow whose central widget (the content area, below the
// menu bar) holds the controls. Width and Height are the content's size.
//
// Building a window: create the object (its constructor sets the program's
// property defaults), then Construct(), which runs Layout() (menu bar and the
// window's property stream), CreateControls(), the Open handlers of every
// control in creation order, and finally EventOpen(); it then opens with the
// keyboard focus on the first control of its tab order. A window built with
// Construct() is findable as the implicit instance of its class from the
// start of Construct() until it is closed; closing destroys it (later, from
// the event loop), and the next ImplicitWindow<T>() builds a fresh one.
#pragma once

#include <QMainWindow>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "toolkit/control.h"
#include "toolkit/error.h"
#include "toolkit/property_stream.h"

namespace tk {

class MenuBar;

class Window : public QMainWindow, public PropertyTarget {
 public:
  Window();
  ~Window() override;

  // Runs the construction steps described above. A window is constructed
  // once and must have been made with new: closing it deletes it. An exception from Layout or
  // CreateControls passes on (the window is then no implicit instance); one
  // from an Open handler is reported by the exception boundary.
  void Construct();

  // --- controls -------------------------------------------------------------
  // Takes ownership, registers the control under `name` (its Index is the one
  // it carries), places its widget in the content area or in its container,
  // and returns it. A second control under the same name and index is kept
  // but never found by the lookups, which return the first.
  Control& AddControl(std::string name, std::unique_ptr<Control> control);
  // The single control of that name (letter case ignored). Raises
  // NilObjectError when there is none.
  Control& ControlByName(std::string_view name) const;
  // The element of array `name` with that index. Raises NilObjectError when no
  // control of that name exists, OutOfBoundsError when the array has no such
  // index.
  Control& ControlByNameIndex(std::string_view name, int64_t index) const;
  template <class T>
  T& ControlAs(std::string_view name) const {
    return CheckCast<T>(ControlByName(name));
  }
  template <class T>
  T& ControlAs(std::string_view name, int64_t index) const {
    return CheckCast<T>(ControlByNameIndex(name, index));
  }
  // Every control, in the order they were added.
  std::vector<Control*> Controls() const;
  // The widget that hosts the controls.
  QWidget* Content() const { return content_; }

  // --- menu bar ---------------------------------------------------------------
  // Shows a view of the shared menu bar model; nullptr removes it.
  void SetMenuBar(std::shared_ptr<tk::MenuBar> menuBar);
  // The model shown; raises NilObjectError when the window has none.
  tk::MenuBar& MenuBarOrThrow() const;
  const std::shared_ptr<tk::MenuBar>& MenuBar() const { return menuBar_; }

  // --- window properties ------------------------------------------------------
  std::string Title() const;
  void SetTitle(std::string_view title);
  int64_t Width() const { return width_; }
  int64_t Height() const { return height_; }
  void SetWidth(int64_t width);
  void SetHeight(int64_t height);
  bool Resizeable() const { return resizeable_; }
  void SetResizeable(bool on);
  bool HasCloseButton() const { return closeButton_; }
  void SetHasCloseButton(bool on);
  bool HasMinimizeButton() const { return minimizeButton_; }
  void SetHasMinimizeButton(bool on);
  bool HasMaximizeButton() const { return maximizeButton_; }
  void SetHasMaximizeButton(bool on);
  bool MenuBarVisible() const { return menuBarVisible_; }
  void SetMenuBarVisible(bool on);
  bool Visible() const;
  void SetVisible(bool on);
  // Closes the window as its close box does; it is destroyed afterwards.
  void Close();

  // PropertyTarget: the window stream's names.
  std::optional<PropertyType> PropertyTypeOf(std::string_view name) const override;
  void SetProperty(std::string_view name, const PropertyValue& value) override;
  PropertyValue Property(std::string_view name) const override;

  // The registry behind ImplicitWindow: the oldest open window of exactly
  // that class built with Construct(), or nullptr.
  static Window* FindImplicit(std::type_index windowClass);

 protected:
  virtual void Layout() {}
  virtual void CreateControls() {}
  virtual void EventOpen() {}

  void closeEvent(QCloseEvent* event) override;
  // A new application font (the desktop's font setting changed): every
  // control's text is fitted anew once the font has reached the widgets.
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class Control;
  // Fits every control's text to the room it has (Control::FitText), each
  // once: the last made first, so that a container's title is fitted to the
  // texts of the controls inside it as they stand.
  void FitTexts();
  // Fits every control's text anew (Control::FitText) once the events now
  // queued have run, as after a new font has reached the widgets. Requests
  // made before it runs make one pass; those made while the window is built
  // or while texts are being fitted are dropped (the fitting itself changes
  // fonts, and a window being built fits every text once it holds them all).
  void QueueFitTexts();
  void ApplyFlags();
  void ApplySize();
  // The controls in tab order.
  std::vector<Control*> TabOrder() const;
  void ApplyTabOrder();
  // The focus a window opens with: the first control of the tab order that
  // can take it by Tab, unless an Open handler gave it to another; a text
  // field that takes it has its whole text selected, so that typing replaces
  // it.
  void GiveOpeningFocus();
  void Unregister();
  void RebuildMenuView();

  Control* FindControl(std::string_view name, int64_t index, bool anyIndex) const;

  QWidget* content_ = nullptr;
  std::vector<std::unique_ptr<Control>> controls_;
  // Lookup index by lower-case name and Index as registered; entries are
  // checked against the control's current name and index on every hit.
  mutable std::map<std::pair<std::string, int64_t>, Control*> byNameIndex_;
  mutable std::map<std::string, Control*, std::less<>> byName_;
  std::shared_ptr<tk::MenuBar> menuBar_;
  std::map<std::string, PropertyValue, std::less<>> storedProperties_;
  int64_t width_ = 300, height_ = 300;
  int64_t minWidth_ = 64, minHeight_ = 64, maxWidth_ = 32000, maxHeight_ = 32000;
  bool resizeable_ = true, closeButton_ = true, minimizeButton_ = true, maximizeButton_ = true;
  bool menuBarVisible_ = true;
  bool constructed_ = false;
  // While Layout and CreateControls run, a control's text waits for the one
  // pass that follows them.
  bool fitsHeld_ = false;
  // While a control's text is being fitted (the font changes that fitting
  // makes need no further pass).
  int fitting_ = 0;
  bool fitPassQueued_ = false;
};

// The open window of class T, or, when none is open, a new T built with
// Construct(). A window that fails to build is destroyed and the exception
// passes on; a half-built window is never returned.
template <class T>
T& ImplicitWindow() {
  if (Window* open = Window::FindImplicit(typeid(T))) {
    return CheckCast<T>(*open);
  }
  std::unique_ptr<T> window(new T());
  window->Construct();
  return *window.release();
}

// Closes every window built with Construct() and destroys them at once
// (without waiting for the event loop): for the end of a run and for tests.
void CloseAllWindowsNow();

// The open implicit window of class T, or nullptr.
template <class T>
T* FindImplicitWindow() {
  return dynamic_cast<T*>(Window::FindImplicit(typeid(T)));
}

}  // namespace tk
