#pragma once
// Window resources: every window carries its components, their properties and their nesting as a
// text file in the class library's component-stream text form beside its code
// (Frm_Contract.form beside Frm_Contract.cpp). The build turns each folder's .form files into
// text constants; the window's unit registers its resource under its class name:
//
//   TL_IMPLEMENT_FORM(TFrmContract, TFrmQuorvanel)
//   TL_FORM_RESOURCE(TFrmContract, Frm_Contract)     // the file Frm_Contract.form
//
// When a window is created, the resources of its class and of its ancestors are read into it,
// the ancestors' first (a descendant's resource changes what an ancestor's made with
// `inherited`). A resource that names an unknown class, property or handler fails naming it.

#include <string>
#include <vector>

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

class TMetaClass;

namespace tl::ui {

struct TFormResource {
  std::string ClassName;  // the window class it belongs to
  std::string SourceName; // the file it was built from
  const char *Text = nullptr;
};

// Registers the resource of a window class; the last registration of a class counts.
bool RegisterFormResource(const char *className, const char *text, const char *sourceName);
const TFormResource *FindFormResource(const std::string &className);
std::vector<TFormResource> FormResources();

// Reads the resources of root's class chain into root, ancestors first. Raises EReadError (or
// EParserError) naming the resource and what in it is unknown. False when no class of the chain
// has a resource.
bool LoadFormResources(TComponent *root);

// Makes the class library's controls known to window resources (classes by name, published
// properties, events, placement); LoadFormResources calls it.
void EnsureFormStreaming();

// Binds a member to the component of that name that the resource made; raises naming it when
// the resource has none of that class.
template <class T> void BindComponent(TComponent *root, T *&member, const char *name) {
  member = dynamic_cast<T *>(root->FindComponent(name));
  if (!member) throw EComponentError(std::string(root->ClassName()) + " has no component " + name);
}

} // namespace tl::ui

#define TL_FORM_RESOURCE(Class, FileBase)                                                     \
  extern const char tl_formres_##FileBase[];                                                  \
  [[maybe_unused]] static const bool tl_FormResource_##Class =                                \
      tl::ui::RegisterFormResource(#Class, tl_formres_##FileBase, #FileBase ".form");
