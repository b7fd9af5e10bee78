#pragma once
// Builds a window's components from its resource (the component-stream text form built into
// the program): the components by class, their given names, captions, sizes, states and
// nesting, the references between them (an action on a button, a drop-down menu) and their
// events, bound through the window's own binder by the handler's name.

#include <functional>
#include <string>

#include <map>

#include "platform/rtl/Classes.h"
#include "platform/vcl/Forms.h"

TL_DECLARE_EXCEPTION(EFormResourceError, Exception)

// Binds one event of a component to the window's handler of that name; false when the window
// has no such handler (the resource is then refused).
using TFormEventBinder =
    std::function<bool(TComponent *component, const std::string &event, const std::string &handler)>;

// A window's handlers by name, for the binder: the resource names them, the window fills the
// table before reading it.
struct TFormHandlers {
  std::map<std::string, TNotifyEvent> Notify;
  std::map<std::string, TKeyEvent> Key;
  std::map<std::string, TCloseEvent> Close;
  std::map<std::string, TCloseQueryEvent> CloseQuery;
  // Binds the event of the component (actions, menu items, controls, timers, the form itself)
  // to the handler; false when the table has no handler of that kind under the name.
  bool Bind(TComponent *component, const std::string &event, const std::string &handler) const;
  TFormEventBinder Binder() const {
    return [this](TComponent *c, const std::string &e, const std::string &h) { return Bind(c, e, h); };
  }
};

// Reads the resource text into root (a form): root's own properties, then every component,
// owned by root. Raises EFormResourceError naming the source line of anything it does not know.
void BuildFormFromResource(TComponent *root, const char *resourceText, const std::string &sourceName,
                           const TFormEventBinder &binder);
