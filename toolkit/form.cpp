/*
 * Holds the non-template helpers behind forms, plus the process-wide hook observer.
 * SetFormHookObserver replaces the observer, and NotifyFormHook calls it only when one is set.
 */
#include "toolkit/form.h"

#include <algorithm>

#include "toolkit/property_rows.h"
#include "toolkit/text_number.h"

namespace tk {
namespace {

FormHookObserver& Observer() {
  static FormHookObserver observer;
  return observer;
}

}  // namespace

const ControlClass& ControlClassOf(const ControlClass* cls) {
  if (cls == nullptr) throw NilObjectError("a form row names no control class");
  return *cls;
}

std::vector<PropertyEntry> Placed(FormBox box) {
  return {{"Left", box.left}, {"Top", box.top}, {"Width", box.width}, {"Height", box.height}};
}

// Order matters here because the last entry of a name wins in ControlEntries. For example, a
// shared Bold=true followed by a row value Bold=false gives false. InitialParent is removed only
// after the class defaults are filled in, so a default cannot bring it back.
std::vector<PropertyEntry> FormEntries(std::string_view streamClass, const std::string& name,
                                       int64_t index, std::span<const PropertyEntry> shared,
                                       std::span<const PropertyEntry> values,
                                       bool withoutInitialParent) {
  std::vector<PropertyEntry> all(shared.begin(), shared.end());
  all.push_back({"Name", name});
  all.push_back({"Index", index});
  all.insert(all.end(), values.begin(), values.end());
  std::vector<PropertyEntry> entries = ControlEntries(streamClass, all);
  if (withoutInitialParent) {
    std::erase_if(entries, [](const PropertyEntry& e) { return e.name == "InitialParent"; });
  }
  return entries;
}

Control& FormControl(const Window& window, std::string_view name, int64_t index) {
  // kNoIndex marks a single control, which is looked up by name alone.
  return index == kNoIndex ? window.ControlByName(name) : window.ControlByNameIndex(name, index);
}

void SetFormHookObserver(FormHookObserver observer) { Observer() = std::move(observer); }

void NotifyFormHook(std::string_view handler, Control& sender) {
  if (Observer()) Observer()(handler, sender);
}

// Letter case is ignored, so "action" matches "Action".
bool IsEventIn(std::span<const std::string_view> handled, std::string_view eventName) {
  return std::any_of(handled.begin(), handled.end(),
                     [&](std::string_view event) { return EqualsIgnoringCase(event, eventName); });
}

}  // namespace tk
