#pragma once
// Binding a window's members to the components its resource made, for windows that do not
// descend from the base window (progress, load-data and check-wizard windows).

#include <string>

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

namespace tl::ui {

// The component of that name owned by root, as T; raises EComponentError naming it otherwise.
template <class T> void BindComponent(TComponent *root, T *&member, const std::string &name) {
  member = dynamic_cast<T *>(root->FindComponent(name));
  if (!member)
    throw EComponentError(Format("%s has no component %s of class %s",
                                 {root->ClassName(), name, std::string(T::StaticClass()->ClassName())}));
}

} // namespace tl::ui
