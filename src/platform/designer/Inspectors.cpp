#include "platform/designer/Inspectors.h"

#include <algorithm>

#include "platform/db/DB.h"
#include "platform/designer/Designer.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfo.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/StdCtrls.h"

TL_IMPLEMENT_COMPONENT(TObjectInspector, TWinControl)
TL_IMPLEMENT_COMPONENT(TDataSetInspector, TWinControl)

namespace {

struct TAliasGroup {
  std::string Caption;
  std::vector<std::pair<std::string, std::string>> Entries; // property, display name
};

std::vector<TAliasGroup> ParseAliases(const TStringList *aliases) {
  std::vector<TAliasGroup> groups;
  TAliasGroup *current = nullptr;
  for (int i = 0; i < aliases->Count(); ++i) {
    const std::string line = Trim(aliases->Get(i));
    if (line.empty()) {
      current = nullptr;
      continue;
    }
    if (line.front() == '[' && line.back() == ']') {
      groups.push_back({line.substr(1, line.size() - 2), {}});
      current = &groups.back();
      continue;
    }
    if (!current) {
      groups.push_back({"", {}});
      current = &groups.back();
    }
    const size_t eq = line.find('=');
    if (eq == std::string::npos)
      current->Entries.emplace_back(line, line);
    else
      current->Entries.emplace_back(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
  }
  return groups;
}

// The object a (possibly dotted) property lives on, and its last name.
TObject *Holder(TObject *obj, const std::string &path, std::string &leaf) {
  const size_t dot = path.find('.');
  if (dot == std::string::npos) {
    leaf = path;
    return obj;
  }
  TObject *sub = GetObjectProp(obj, path.substr(0, dot));
  if (!sub) throw EPropertyError(Format("Unknown property: '%s'", {path}));
  return Holder(sub, path.substr(dot + 1), leaf);
}

std::string ValueText(TObject *obj, const std::string &path) {
  std::string leaf;
  TObject *holder = Holder(obj, path, leaf);
  const TPropInfo *info = GetPropInfo(holder, leaf);
  switch (info->Kind) {
  case tkClass: {
    TObject *o = info->GetObject ? info->GetObject(holder) : nullptr;
    if (auto *s = dynamic_cast<TStrings *>(o)) {
      std::string text;
      for (int i = 0; i < s->Count(); ++i) text += (i ? ";" : "") + s->Get(i);
      return text;
    }
    if (auto *f = dynamic_cast<TFont *>(o)) return f->Name() + ", " + std::to_string(f->Size());
    if (auto *c = dynamic_cast<TComponent *>(o)) return c->Name();
    return o ? "(" + o->ClassName() + ")" : "";
  }
  case tkEnumeration:
    if (info->TypeName == "Boolean") return info->Get(holder).AsBoolean() ? "True" : "False";
    return GetEnumName(*info, info->Get(holder).AsInteger());
  case tkInteger:
  case tkInt64: {
    const int64_t v = info->Get(holder).AsInt64();
    std::string ident;
    if (tl::stream::IntegerToIdent(info->TypeName, v, ident)) return ident;
    return std::to_string(v);
  }
  case tkSet: {
    const int64_t mask = info->Get(holder).AsInt64();
    std::string text;
    for (size_t i = 0; i < info->EnumNames.size(); ++i)
      if (mask & (int64_t(1) << i)) text += (text.empty() ? "" : ",") + info->EnumNames[i];
    return "[" + text + "]";
  }
  case tkFloat: return FloatToStr(info->Get(holder).AsFloat());
  default: {
    const Variant v = info->Get(holder);
    return v.IsNullOrEmpty() ? std::string() : v.AsString();
  }
  }
}

// The value a text stands for in a property; raises for one that does not fit.
Variant ParseValue(const TPropInfo *info, const std::string &text) {
  const std::string t = Trim(text);
  switch (info->Kind) {
  case tkInteger:
  case tkInt64: {
    int64_t v = 0;
    if (tl::stream::IdentToInteger(info->TypeName, t, v)) return Variant(static_cast<long long>(v));
    if (!TryStrToInt64(t, v)) throw EConvertError(Format("'%s' is not a valid integer value", {text}));
    return Variant(static_cast<long long>(v));
  }
  case tkFloat: {
    double v = 0;
    if (!TryStrToFloat(t, v)) throw EConvertError(Format("'%s' is not a valid floating point value", {text}));
    return Variant(v);
  }
  case tkEnumeration: {
    if (info->TypeName == "Boolean") {
      if (SameText(t, "True")) return Variant(true);
      if (SameText(t, "False")) return Variant(false);
    } else if (const int ord = GetEnumValue(*info, t); ord >= 0) {
      return Variant(ord);
    }
    throw EPropertyError(Format("Invalid property value: '%s'", {text}));
  }
  case tkString:
  case tkChar: return Variant(text);
  default: throw EPropertyError(Format("Property %s cannot be edited here", {info->Name}));
  }
}

} // namespace

// ---------------------------------------------------------------- object inspector

TObjectInspector::TObjectInspector(TComponent *AOwner)
    : TWinControl(AOwner), FShow(std::make_unique<TStringList>()), FAliases(std::make_unique<TStringList>()) {
  SetBounds(0, 0, 200, 240);
  SetTabStop(true);
}

TObjectInspector::~TObjectInspector() = default;

void TObjectInspector::SetSelection(const std::vector<TComponent *> &selection) {
  for (TComponent *c : FSelection) c->RemoveFreeNotification(this);
  FSelection = selection;
  for (TComponent *c : FSelection) c->FreeNotification(this);
  Rebuild();
}

void TObjectInspector::Rebuild() {
  FRows.clear();
  if (FSelection.empty()) {
    ShowRows();
    return;
  }
  // The properties every selected component has, in the first one's order.
  std::vector<const TPropInfo *> common;
  for (const TPropInfo *p : GetPropList(FSelection.front())) {
    if (p->Kind == tkMethod || SameText(p->Name, "Name")) continue;
    if (FShow->Count() > 0 && FShow->IndexOf(p->Name) < 0) continue;
    if (p->Kind != tkClass && (p->ReadOnly || !p->Set)) continue;
    bool everywhere = true;
    for (TComponent *c : FSelection)
      if (!GetPropInfo(c, p->Name)) everywhere = false;
    if (everywhere) common.push_back(p);
  }
  auto valueOf = [this](const std::string &path) {
    const std::string first = ValueText(FSelection.front(), path);
    for (TComponent *c : FSelection)
      if (ValueText(c, path) != first) return std::string();
    return first;
  };
  auto addProperty = [&](const TPropInfo *p, const std::string &caption, int level) {
    FRows.push_back({false, caption, p->Name, valueOf(p->Name), level});
    // A font is edited by its parts.
    if (p->Kind == tkClass && p->PropClass && p->PropClass->InheritsFrom(TFont::StaticClass()))
      for (const char *part : {"Name", "Size", "Color"})
        FRows.push_back({false, part, p->Name + "." + part, valueOf(p->Name + "." + part), level + 1});
  };
  std::vector<const TPropInfo *> placed;
  for (const TAliasGroup &g : ParseAliases(FAliases.get())) {
    std::vector<std::pair<const TPropInfo *, std::string>> rows;
    for (const auto &e : g.Entries)
      for (const TPropInfo *p : common)
        if (SameText(p->Name, e.first) && std::find(placed.begin(), placed.end(), p) == placed.end()) {
          rows.emplace_back(p, e.second);
          placed.push_back(p);
        }
    if (rows.empty()) continue;
    if (!g.Caption.empty()) FRows.push_back({true, g.Caption, "", "", 0});
    for (const auto &r : rows) addProperty(r.first, r.second, g.Caption.empty() ? 0 : 1);
  }
  for (const TPropInfo *p : common)
    if (std::find(placed.begin(), placed.end(), p) == placed.end()) addProperty(p, p->Name, 0);
  ShowRows();
}

void TObjectInspector::Notification(TComponent *component, TOperation operation) {
  TWinControl::Notification(component, operation);
  if (operation != opRemove) return;
  auto it = std::find(FSelection.begin(), FSelection.end(), component);
  if (it == FSelection.end()) return;
  FSelection.erase(it);
  FRows.clear();
  ShowRows();
}

int TObjectInspector::FindRow(const std::string &caption) const {
  for (size_t i = 0; i < FRows.size(); ++i)
    if (SameText(FRows[i].Caption, caption)) return static_cast<int>(i);
  return -1;
}

void TObjectInspector::EditValue(const std::string &caption, const std::string &text) {
  const int i = FindRow(caption);
  if (i < 0 || FRows[i].Group) throw EPropertyError(Format("Unknown property: '%s'", {caption}));
  Commit(FRows[i], text);
}

void TObjectInspector::Commit(const TRow &row, const std::string &text) {
  if (FSelection.empty()) return;
  const TRow target = row; // the rows are built anew below
  std::string leaf;
  TObject *first = Holder(FSelection.front(), target.Property, leaf);
  const TPropInfo *info = GetPropInfo(first, leaf);
  auto *strings = info->Kind == tkClass ? dynamic_cast<TStrings *>(info->GetObject(first)) : nullptr;
  Variant value;
  if (!strings) value = ParseValue(info, text); // raises before anything changes
  if (FDesigner) FDesigner->SaveUndo();
  for (TComponent *c : FSelection) {
    std::string l;
    TObject *holder = Holder(c, target.Property, l);
    const TPropInfo *pi = GetPropInfo(holder, l);
    if (strings) {
      auto *s = dynamic_cast<TStrings *>(pi->GetObject(holder));
      s->Clear();
      if (!text.empty()) {
        size_t start = 0;
        for (;;) {
          const size_t semi = text.find(';', start);
          s->Add(text.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
          if (semi == std::string::npos) break;
          start = semi + 1;
        }
      }
    } else {
      pi->Set(holder, value);
    }
  }
  if (FDesigner) FDesigner->Modified();
  Rebuild();
  if (OnChange) OnChange(this);
}

// ---------------------------------------------------------------- data-set inspector

TDataSetInspector::TDataSetInspector(TComponent *AOwner)
    : TWinControl(AOwner), FPickList(std::make_unique<TStringList>()), FAliases(std::make_unique<TStringList>()) {
  SetBounds(0, 0, 200, 40);
  FLabel = new TLabel(this);
  FLabel->SetParent(this);
  FLabel->SetAlign(alTop);
  FLabel->SetHeight(16);
  FEditor = new TComboBox(this);
  FEditor->SetParent(this);
  FEditor->SetAlign(alTop);
  FEditor->SetStyle(csDropDownList);
  FEditor->OnChange = [this](TObject *) {
    if (!FUpdating) PickValue(FEditor->Text());
  };
}

TDataSetInspector::~TDataSetInspector() = default;

void TDataSetInspector::SetDataSource(TDataSource *ds) {
  if (FDataSource) FDataSource->RemoveFreeNotification(this);
  FDataSource = ds;
  if (FDataSource) FDataSource->FreeNotification(this);
}

void TDataSetInspector::Notification(TComponent *component, TOperation operation) {
  TWinControl::Notification(component, operation);
  if (operation == opRemove && component == FDataSource) FDataSource = nullptr;
}

void TDataSetInspector::SetTitle(const std::string &title) {
  FTitle = title;
  const std::string alias = FAliases->Values(title);
  FLabel->SetCaption(alias.empty() ? title : alias);
}

void TDataSetInspector::ResetRowHeight() { SetHeight(FLabel->Height() + FEditor->Height() + 2); }

std::string TDataSetInspector::Value() const {
  TDataSet *ds = FDataSource ? FDataSource->DataSet() : nullptr;
  if (!ds || !ds->Active() || ds->IsEmpty()) return "";
  return ds->FieldByName(FFieldName)->AsString();
}

void TDataSetInspector::UpdateItem() {
  FUpdating = true;
  FEditor->Items()->Assign(FPickList.get());
  const std::string v = Value();
  FEditor->SetItemIndex(FEditor->Items()->IndexOf(v));
  FUpdating = false;
}

void TDataSetInspector::Write(const std::string &value) {
  TDataSet *ds = FDataSource ? FDataSource->DataSet() : nullptr;
  if (!ds || !ds->Active()) return;
  if (ds->IsEmpty())
    ds->Append();
  else
    ds->Edit();
  ds->FieldByName(FFieldName)->SetAsString(value);
  ds->Post();
}

void TDataSetInspector::PickValue(const std::string &value) {
  Write(value);
  if (OnChangedPropValue) {
    std::string changed = value;
    OnChangedPropValue(this, changed);
    if (changed != value) Write(changed);
  }
  UpdateItem();
}
