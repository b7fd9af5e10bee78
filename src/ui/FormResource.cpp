#include "ui/FormResource.h"

#include <vector>

#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/CheckLst.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

using tl::stream::TStreamObject;
using tl::stream::TStreamProperty;
using tl::stream::TStreamValue;

namespace {

struct Reference {
  TComponent *Component;
  std::string Property;
  std::string Target;
  std::string Where;
};

class Builder {
public:
  Builder(TComponent *root, std::string source, const TFormEventBinder &binder)
      : FRoot(root), FSource(std::move(source)), FBinder(binder) {}

  void Read(const TStreamObject &obj) {
    ReadProperties(FRoot, obj);
    for (const auto &child : obj.Children)
      ReadObject(child, FRoot);
    for (const auto &ref : FRefs)
      Resolve(ref);
  }

private:
  TComponent *FRoot;
  std::string FSource;
  const TFormEventBinder &FBinder;
  std::vector<Reference> FRefs;

  [[noreturn]] void Fail(int line, const std::string &what) const {
    throw EFormResourceError(FSource + "(" + std::to_string(line) + "): " + what);
  }

  TComponent *Create(const TStreamObject &obj) {
    const std::string &c = obj.ClassName;
    if (c == "TPanel") return new TPanel(FRoot);
    if (c == "TToolBar") return new TToolBar(FRoot);
    if (c == "TToolButton") return new TToolButton(FRoot);
    if (c == "TActionList") return new TActionList(FRoot);
    if (c == "TAction") return new TAction(FRoot);
    if (c == "TPopupMenu") return new TPopupMenu(FRoot);
    if (c == "TMainMenu") return new TMainMenu(FRoot);
    if (c == "TMenuItem") return new TMenuItem(FRoot);
    if (c == "TSaveDialog") return new TSaveDialog(FRoot);
    if (c == "TOpenDialog") return new TOpenDialog(FRoot);
    if (c == "TLabel") return new TLabel(FRoot);
    if (c == "TEdit") return new TEdit(FRoot);
    if (c == "TButton") return new TButton(FRoot);
    if (c == "TListBox") return new TListBox(FRoot);
    if (c == "TCheckListBox") return new TCheckListBox(FRoot);
    if (c == "TCheckBox") return new TCheckBox(FRoot);
    if (c == "TComboBox") return new TComboBox(FRoot);
    if (c == "TGroupBox") return new TGroupBox(FRoot);
    if (c == "TTimer") return new TTimer(FRoot);
    if (c == "TShape") return new TShape(FRoot);
    if (c == "TImage") return new TImage(FRoot);
    Fail(obj.Line, "unknown class " + c);
  }

  void ReadObject(const TStreamObject &obj, TComponent *parent) {
    TComponent *comp = Create(obj);
    comp->SetName(obj.Name);
    if (auto *ctl = dynamic_cast<TControl *>(comp)) {
      auto *pw = dynamic_cast<TWinControl *>(parent);
      if (!pw)
        Fail(obj.Line, obj.Name + " cannot stand in " + parent->Name());
      ctl->SetParent(pw);
    } else if (auto *item = dynamic_cast<TMenuItem *>(comp)) {
      if (auto *menu = dynamic_cast<TMenu *>(parent))
        menu->Items()->Add(item);
      else if (auto *pitem = dynamic_cast<TMenuItem *>(parent))
        pitem->Add(item);
      else
        Fail(obj.Line, obj.Name + " is no item of a menu");
    } else if (auto *action = dynamic_cast<TContainedAction *>(comp)) {
      auto *list = dynamic_cast<TCustomActionList *>(parent);
      if (!list)
        Fail(obj.Line, obj.Name + " stands in no action list");
      action->SetActionList(list);
    }
    ReadProperties(comp, obj);
    for (const auto &child : obj.Children)
      ReadObject(child, comp);
  }

  static bool Bool(const TStreamValue &v) { return v.Type == TStreamValue::vtIdent && v.Str == "True"; }
  std::string Str(const TStreamProperty &p) const {
    if (p.Value.Type != TStreamValue::vtString)
      Fail(p.Line, p.Name + " needs a text");
    return p.Value.Str;
  }
  int Int(const TStreamProperty &p) const {
    if (p.Value.Type != TStreamValue::vtInteger)
      Fail(p.Line, p.Name + " needs a number");
    return static_cast<int>(p.Value.Int);
  }
  std::string Ident(const TStreamProperty &p) const {
    if (p.Value.Type != TStreamValue::vtIdent)
      Fail(p.Line, p.Name + " needs a name");
    return p.Value.Str;
  }

  template <class E> E Enum(const TStreamProperty &p, std::initializer_list<std::pair<const char *, E>> values) const {
    std::string id = Ident(p);
    for (auto &v : values)
      if (id == v.first)
        return v.second;
    Fail(p.Line, "unknown value " + id + " of " + p.Name);
  }

  void ReadProperties(TComponent *comp, const TStreamObject &obj) {
    for (const auto &p : obj.Properties)
      if (!ReadProperty(comp, p))
        Fail(p.Line, "unknown property " + p.Name + " of " + obj.ClassName);
  }

  bool ReadProperty(TComponent *comp, const TStreamProperty &p) {
    const std::string &n = p.Name;
    if (n.rfind("On", 0) == 0) {
      if (!FBinder || !FBinder(comp, n, Ident(p)))
        Fail(p.Line, "no handler " + Ident(p) + " for " + comp->Name() + "." + n);
      return true;
    }
    if (n == "Tag") {
      comp->SetTag(Int(p));
      return true;
    }
    if (auto *a = dynamic_cast<TCustomAction *>(comp)) {
      if (n == "Caption") a->SetCaption(Str(p));
      else if (n == "Category") a->SetCategory(Str(p));
      else if (n == "Hint") a->SetHint(Str(p));
      else if (n == "ShortCut") a->SetShortCut(static_cast<TShortCut>(Int(p)));
      else if (n == "Enabled") a->SetEnabled(Bool(p.Value));
      else if (n == "Visible") a->SetVisible(Bool(p.Value));
      else if (n == "ImageIndex") a->SetImageIndex(Int(p));
      else return false;
      return true;
    }
    if (auto *m = dynamic_cast<TMenuItem *>(comp)) {
      if (n == "Caption") m->SetCaption(Str(p));
      else if (n == "Enabled") m->SetEnabled(Bool(p.Value));
      else if (n == "Visible") m->SetVisible(Bool(p.Value));
      else if (n == "ShortCut") m->SetShortCut(static_cast<TShortCut>(Int(p)));
      else if (n == "Action") FRefs.push_back({comp, n, Ident(p), obj_where(p)});
      else return false;
      return true;
    }
    if (auto *d = dynamic_cast<TOpenDialog *>(comp)) {
      if (n == "Filter") d->SetFilter(Str(p));
      else if (n == "DefaultExt") d->SetDefaultExt(Str(p));
      else if (n == "FilterIndex") d->SetFilterIndex(Int(p));
      else return false;
      return true;
    }
    if (auto *t = dynamic_cast<TTimer *>(comp)) {
      if (n == "Interval") t->SetInterval(Int(p));
      else if (n == "Enabled") t->SetEnabled(Bool(p.Value));
      else return false;
      return true;
    }
    if (dynamic_cast<TMenu *>(comp) || dynamic_cast<TCustomActionList *>(comp))
      return false;
    if (auto *c = dynamic_cast<TControl *>(comp))
      return ReadControlProperty(c, p);
    return false;
  }

  std::string obj_where(const TStreamProperty &p) const { return std::to_string(p.Line); }

  bool ReadControlProperty(TControl *c, const TStreamProperty &p) {
    const std::string &n = p.Name;
    if (auto *f = dynamic_cast<TCustomForm *>(c)) {
      if (n == "FormStyle") {
        f->SetFormStyle(Enum<TFormStyle>(p, {{"fsNormal", fsNormal}, {"fsMDIChild", fsMDIChild},
                                             {"fsMDIForm", fsMDIForm}, {"fsStayOnTop", fsStayOnTop}}));
        return true;
      }
      if (n == "WindowState") {
        f->SetWindowState(Enum<TWindowState>(p, {{"wsNormal", wsNormal}, {"wsMaximized", wsMaximized}, {"wsMinimized", wsMinimized}}));
        return true;
      }
      if (n == "KeyPreview") { f->SetKeyPreview(Bool(p.Value)); return true; }
      if (n == "Position") {
        f->SetPosition(Enum<TPosition>(p, {{"poDesigned", poDesigned}, {"poScreenCenter", poScreenCenter},
                                           {"poMainFormCenter", poMainFormCenter}, {"poOwnerFormCenter", poOwnerFormCenter}}));
        return true;
      }
      if (n == "BorderStyle") {
        f->SetBorderStyle(Enum<TBorderStyle>(p, {{"bsNone", bsNone}, {"bsSingle", bsSingle}, {"bsSizeable", bsSizeable},
                                                 {"bsDialog", bsDialog}}));
        return true;
      }
      if (n == "BorderIcons") {
        if (p.Value.Type != TStreamValue::vtSet) Fail(p.Line, "BorderIcons needs a set");
        TBorderIcons icons = 0;
        for (auto &s : p.Value.Set)
          icons |= s == "biSystemMenu" ? biSystemMenu : s == "biMinimize" ? biMinimize : s == "biMaximize" ? biMaximize : 0;
        f->SetBorderIcons(icons);
        return true;
      }
    }
    if (n == "Left") c->SetLeft(Int(p));
    else if (n == "Top") c->SetTop(Int(p));
    else if (n == "Width") c->SetWidth(Int(p));
    else if (n == "Height") c->SetHeight(Int(p));
    else if (n == "ClientWidth") c->SetClientWidth(Int(p));
    else if (n == "ClientHeight") c->SetClientHeight(Int(p));
    else if (n == "Visible") c->SetVisible(Bool(p.Value));
    else if (n == "Enabled") c->SetEnabled(Bool(p.Value));
    else if (n == "Caption") c->SetCaption(Str(p));
    else if (n == "Hint") c->SetHint(Str(p));
    else if (n == "Color") c->SetColor(static_cast<TColor>(Int(p)));
    else if (n == "Align")
      c->SetAlign(Enum<TAlign>(p, {{"alNone", alNone}, {"alTop", alTop}, {"alBottom", alBottom}, {"alLeft", alLeft},
                                   {"alRight", alRight}, {"alClient", alClient}}));
    else if (n == "Action" || n == "DropdownMenu" || n == "PopupMenu") FRefs.push_back({c, n, Ident(p), obj_where(p)});
    else if (auto *tb = dynamic_cast<TToolBar *>(c); tb && n == "ShowCaptions") tb->SetShowCaptions(Bool(p.Value));
    else if (auto *bi = dynamic_cast<TToolButton *>(c); bi && n == "ImageIndex") bi->SetImageIndex(Int(p));
    else if (auto *b = dynamic_cast<TToolButton *>(c); b && n == "Style")
      b->SetStyle(Enum<TToolButtonStyle>(p, {{"tbsButton", tbsButton}, {"tbsDropDown", tbsDropDown},
                                             {"tbsSeparator", tbsSeparator}, {"tbsCheck", tbsCheck}}));
    else if (auto *e = dynamic_cast<TCustomEdit *>(c); e && n == "MaxLength") e->SetMaxLength(Int(p));
    else if (auto *e2 = dynamic_cast<TCustomEdit *>(c); e2 && n == "PasswordChar") {
      std::string s = Str(p);
      e2->SetPasswordChar(s.empty() ? '\0' : s[0]);
    } else if (auto *e3 = dynamic_cast<TCustomEdit *>(c); e3 && n == "CharCase")
      e3->SetCharCase(Enum<TEditCharCase>(p, {{"ecNormal", ecNormal}, {"ecUpperCase", ecUpperCase}, {"ecLowerCase", ecLowerCase}}));
    else if (auto *e4 = dynamic_cast<TCustomEdit *>(c); e4 && n == "Text") e4->SetText(Str(p));
    else if (auto *bt = dynamic_cast<TButton *>(c); bt && n == "Default") bt->SetDefault(Bool(p.Value));
    else if (auto *bt2 = dynamic_cast<TButton *>(c); bt2 && n == "Cancel") bt2->SetCancel(Bool(p.Value));
    else if (auto *bt3 = dynamic_cast<TButton *>(c); bt3 && n == "ModalResult") bt3->SetModalResult(static_cast<TModalResult>(Int(p)));
    else if (auto *lb = dynamic_cast<TCustomLabel *>(c); lb && n == "WordWrap") lb->SetWordWrap(Bool(p.Value));
    else if (auto *cb = dynamic_cast<TCheckBox *>(c); cb && n == "Checked") cb->SetChecked(Bool(p.Value));
    else if (auto *co = dynamic_cast<TCustomComboBox *>(c); co && n == "Items.Strings") {
      if (p.Value.Type != TStreamValue::vtList) Fail(p.Line, "Items.Strings needs a list");
      for (const auto &v : p.Value.List) co->Items()->Add(v.Str);
    } else if (auto *co2 = dynamic_cast<TCustomComboBox *>(c); co2 && n == "Style")
      co2->SetStyle(Enum<TComboBoxStyle>(p, {{"csDropDown", csDropDown}, {"csDropDownList", csDropDownList}}));
    else return false;
    return true;
  }

  void Resolve(const Reference &ref) {
    TComponent *target = FRoot->FindComponent(ref.Target);
    if (!target)
      throw EFormResourceError(FSource + "(" + ref.Where + "): no component " + ref.Target);
    if (ref.Property == "Action") {
      auto *a = dynamic_cast<TBasicAction *>(target);
      if (!a)
        throw EFormResourceError(FSource + "(" + ref.Where + "): " + ref.Target + " is no action");
      if (auto *m = dynamic_cast<TMenuItem *>(ref.Component)) {
        // The item is being read: a caption of its own from the resource stands.
        m->SetLoading(true);
        m->SetAction(a);
        m->SetLoading(false);
      }
      else
        static_cast<TControl *>(ref.Component)->SetAction(a);
      return;
    }
    auto *menu = dynamic_cast<TPopupMenu *>(target);
    if (!menu)
      throw EFormResourceError(FSource + "(" + ref.Where + "): " + ref.Target + " is no pop-up menu");
    if (ref.Property == "DropdownMenu")
      static_cast<TToolButton *>(ref.Component)->SetDropdownMenu(menu);
    else
      static_cast<TControl *>(ref.Component)->SetPopupMenu(menu);
  }
};

} // namespace

void BuildFormFromResource(TComponent *root, const char *resourceText, const std::string &sourceName,
                           const TFormEventBinder &binder) {
  TStreamObject obj = tl::stream::ParseObjectText(resourceText, sourceName);
  Builder(root, sourceName, binder).Read(obj);
}

bool TFormHandlers::Bind(TComponent *component, const std::string &event, const std::string &handler) const {
  auto notify = [&](TNotifyEvent &slot) {
    auto it = Notify.find(handler);
    if (it == Notify.end())
      return false;
    slot = it->second;
    return true;
  };
  if (auto *form = dynamic_cast<TCustomForm *>(component)) {
    if (event == "OnCreate") return notify(form->OnCreate);
    if (event == "OnShow") return notify(form->OnShow);
    if (event == "OnActivate") return notify(form->OnActivate);
    if (event == "OnDeactivate") return notify(form->OnDeactivate);
    if (event == "OnDestroy") return notify(form->OnDestroy);
    if (event == "OnClose") {
      auto it = Close.find(handler);
      if (it == Close.end()) return false;
      form->OnClose = it->second;
      return true;
    }
    if (event == "OnCloseQuery") {
      auto it = CloseQuery.find(handler);
      if (it == CloseQuery.end()) return false;
      form->OnCloseQuery = it->second;
      return true;
    }
  }
  if (auto *action = dynamic_cast<TBasicAction *>(component); action && event == "OnExecute")
    return notify(action->OnExecute);
  if (auto *item = dynamic_cast<TMenuItem *>(component); item && event == "OnClick")
    return notify(item->OnClick);
  if (auto *timer = dynamic_cast<TTimer *>(component); timer && event == "OnTimer")
    return notify(timer->OnTimer);
  if (auto *edit = dynamic_cast<TCustomEdit *>(component); edit && event == "OnChange")
    return notify(edit->OnChange);
  if (auto *combo = dynamic_cast<TCustomComboBox *>(component); combo && event == "OnChange")
    return notify(combo->OnChange);
  if (auto *check = dynamic_cast<TCheckListBox *>(component); check && event == "OnClickCheck")
    return notify(check->OnClickCheck);
  if (auto *ctl = dynamic_cast<TControl *>(component)) {
    if (event == "OnClick") return notify(ctl->OnClick);
    if (event == "OnDblClick") return notify(ctl->OnDblClick);
  }
  if (auto *win = dynamic_cast<TWinControl *>(component)) {
    if (event == "OnExit") return notify(win->OnExit);
    if (event == "OnKeyDown" || event == "OnKeyUp") {
      auto it = Key.find(handler);
      if (it == Key.end()) return false;
      (event == "OnKeyDown" ? win->OnKeyDown : win->OnKeyUp) = it->second;
      return true;
    }
  }
  return false;
}
