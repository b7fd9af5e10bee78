// The functions the program exports for an outside host module loaded into its process: it
// creates module windows by class name, shows and closes them, asks their caption and size,
// opens a few fixed windows and sends the record commands to the active window. Texts cross as
// zero-terminated 8-bit texts; a text handed back is written into the caller's buffer of the
// given size (cut to fit, always terminated).

#include <cstring>
#include <map>

#include "app/FormHostingExports.h"
#include "app/Frm_MainTamberlode.h"
#include "core/objects/docUserMessaging.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "platform/rtl/SysUtils.h"
#include "ui/Frm_Quorvanel.h"
#include "ui/un_Translate.h"

namespace {

// The hosted forms by class name, compared without regard to case.
struct NoCase {
  bool operator()(const std::string &a, const std::string &b) const { return UpperCase(a) < UpperCase(b); }
};
std::map<std::string, TCustomForm *, NoCase> &Hosted() {
  static std::map<std::string, TCustomForm *, NoCase> forms;
  return forms;
}

TFrm_MainTamberlode *Main() { return dynamic_cast<TFrm_MainTamberlode *>(Application->MainForm()); }

TCustomForm *Listed(const char *className) {
  if (!className || !Main())
    return nullptr;
  auto it = Hosted().find(className);
  return it == Hosted().end() ? nullptr : it->second;
}

void TellError() {
  tl::db::Tell(Application->Title(), TranslateText("error bonnen dll"), 2);
}

void RunAction(const char *name) {
  if (TFrm_MainTamberlode *main = Main())
    if (TAction *a = main->Action(name))
      a->Execute();
}

TFrmQuorvanel *ActiveModuleWindow() {
  TFrm_MainTamberlode *main = Main();
  return main ? dynamic_cast<TFrmQuorvanel *>(main->ActiveMDIChild()) : nullptr;
}

} // namespace

extern "C" {

void *Admin_CreateForm(const char *className, void *) {
  try {
    if (TCustomForm *f = Listed(className)) {
      f->Show();
      return f;
    }
    TFrm_MainTamberlode *main = Main();
    if (!main || !className)
      return nullptr;
    const std::string name = className;
    TCustomForm *form = CreateFormByClassName(name, main);
    form->SetFormStyle(fsNormal);
    form->SetTop(0);
    form->SetLeft(0);
    form->SetParent(nullptr);
    form->Show();
    Hosted()[name] = form;
    TNotifyEvent previous = form->OnDestroy;
    form->OnDestroy = [name, form, previous](TObject *sender) {
      if (previous)
        previous(sender);
      auto it = Hosted().find(name);
      if (it != Hosted().end() && it->second == form)
        Hosted().erase(it);
    };
    return form;
  } catch (const std::exception &) {
    TellError();
    return nullptr;
  }
}

void Admin_CloseForm(const char *className) {
  try {
    TCustomForm *f = Listed(className);
    if (!f)
      return;
    Hosted().erase(className);
    f->Close();
    f->Free();
  } catch (const std::exception &) {
    TellError();
  }
}

void Admin_ShowForm(const char *className) {
  if (TCustomForm *f = Listed(className))
    f->Show();
}

void Admin_GetCaption(const char *className, char *caption, int size) {
  TCustomForm *f = Listed(className);
  if (!f || !caption || size <= 0)
    return;
  const std::string text = f->Caption();
  const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
  std::memcpy(caption, text.data(), n);
  caption[n] = '\0';
}

void Admin_GetFormSize(const char *className, int *height, int *width) {
  TCustomForm *f = Listed(className);
  if (!f)
    return;
  if (height)
    *height = f->Height();
  if (width)
    *width = f->Width();
}

void Admin_Attributeeditor() { RunAction("ActAttributeeditor"); }
void Admin_Artikelen() { RunAction("ActArtikelen"); }
void Admin_OpenBtwTarief() { RunAction("ActBtwtarief"); }
void Admin_OpenGrootboek() {}
void Admin_OpenDagboek() { RunAction("ActDagboek"); }

void Admin_New() {
  if (TFrmQuorvanel *w = ActiveModuleWindow())
    w->Insertrecord();
}
void Admin_Edit() {
  if (TFrmQuorvanel *w = ActiveModuleWindow())
    w->Editrecord();
}
void Admin_Delete() {
  if (TFrmQuorvanel *w = ActiveModuleWindow())
    w->Deleterecord();
}
void Admin_Save() {
  if (TFrmQuorvanel *w = ActiveModuleWindow())
    w->Saverecord();
}
void Admin_Print() {
  if (TFrmQuorvanel *w = ActiveModuleWindow())
    w->PrintRecord(false);
}

} // extern "C"

const TExportedFunction kFormHostingExports[] = {
    reinterpret_cast<TExportedFunction>(&Admin_CreateForm), reinterpret_cast<TExportedFunction>(&Admin_CloseForm),
    reinterpret_cast<TExportedFunction>(&Admin_ShowForm),   reinterpret_cast<TExportedFunction>(&Admin_GetCaption),
    reinterpret_cast<TExportedFunction>(&Admin_GetFormSize), &Admin_Attributeeditor, &Admin_Artikelen,
    &Admin_OpenBtwTarief, &Admin_OpenGrootboek, &Admin_OpenDagboek, &Admin_New, &Admin_Edit, &Admin_Delete,
    &Admin_Save, &Admin_Print};
