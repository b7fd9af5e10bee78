#include "platform/rtl/Classes.h"

#include <algorithm>
#include <numeric>

#include "platform/rtl/Encoding.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/Streams.h"

const TMetaClass *TObject::StaticClass() {
  static TMetaClass meta("TObject", nullptr, [](TComponent *) -> TObject * { return new TObject(); });
  return &meta;
}

TL_IMPLEMENT_CREATABLE(TPersistent, TObject)
TL_IMPLEMENT_COMPONENT(TComponent, TPersistent)
TL_IMPLEMENT_CREATABLE(TCollectionItem, TPersistent)
TL_IMPLEMENT_CREATABLE(TCollection, TPersistent)
TL_IMPLEMENT_CLASS(TOwnedCollection, TCollection)
TL_IMPLEMENT_CREATABLE(TList, TObject)
TL_IMPLEMENT_CREATABLE(TObjectList, TList)
TL_IMPLEMENT_CLASS(TStrings, TPersistent)
TL_IMPLEMENT_CREATABLE(TStringList, TStrings)

TL_PUBLISHED(TComponent) {
  P.String("Name", &TComponent::Name, &TComponent::SetName);
  P.Int64("Tag", &TComponent::Tag, &TComponent::SetTag);
}

// ---------------------------------------------------------------- TPersistent

void TPersistent::Assign(const TPersistent *source) {
  if (source) source->AssignTo(this);
  else throw EConvertError("Cannot assign a nil to a " + ClassName());
}

void TPersistent::AssignTo(TPersistent *dest) const {
  throw EConvertError("Cannot assign a " + ClassName() + " to a " + (dest ? dest->ClassName() : std::string("nil")));
}

// ---------------------------------------------------------------- TComponent

namespace {

bool IsValidIdent(std::string_view s) {
  if (s.empty()) return false;
  auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  if (!alpha(s[0])) return false;
  for (char c : s)
    if (!alpha(c) && !(c >= '0' && c <= '9')) return false;
  return true;
}

} // namespace

TComponent::TComponent(TComponent *owner) {
  if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  FState |= csDestroying;
  // Everyone who asked to hear of our end hears it before our owned components go.
  while (!FFreeNotifies.empty()) {
    TComponent *other = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    auto &theirs = other->FFreeNotifies;
    theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
    other->Notification(this, opRemove);
  }
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::SetName(const std::string &name) {
  if (name == FName) return;
  if (!name.empty() && !IsValidIdent(name)) throw EComponentError("'" + name + "' is not a valid component name");
  if (FOwner && !name.empty()) {
    TComponent *other = FOwner->FindComponent(name);
    if (other && other != this) throw EComponentError("A component named " + name + " already exists");
  }
  FName = name;
}

TComponent *TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount()) throw EListError("List index out of bounds (" + IntToStr(index) + ")");
  return FComponents[static_cast<size_t>(index)];
}

int TComponent::ComponentIndex() const {
  if (!FOwner) return -1;
  auto &list = FOwner->FComponents;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

TComponent *TComponent::FindComponent(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (TComponent *c : FComponents)
    if (SameText(c->FName, name)) return c;
  return nullptr;
}

void TComponent::InsertComponent(TComponent *c) {
  if (!c || c->FOwner == this) return;
  if (!c->FName.empty()) {
    TComponent *other = FindComponent(c->FName);
    if (other && other != c) throw EComponentError("A component named " + c->FName + " already exists");
  }
  if (c->FOwner) c->FOwner->RemoveComponent(c);
  FComponents.push_back(c);
  c->FOwner = this;
  Notification(c, opInsert);
}

void TComponent::RemoveComponent(TComponent *c) {
  if (!c || c->FOwner != this) return;
  Notification(c, opRemove);
  FComponents.erase(std::remove(FComponents.begin(), FComponents.end(), c), FComponents.end());
  c->FOwner = nullptr;
}

void TComponent::DestroyComponents() {
  // Last made goes first; the owner is not told of each, it is on its way out too.
  while (!FComponents.empty()) {
    TComponent *c = FComponents.back();
    FComponents.pop_back();
    c->FOwner = nullptr;
    delete c;
  }
}

void TComponent::SetLoading(bool on) {
  if (on) FState |= csLoading;
  else FState &= ~csLoading;
}

void TComponent::Loaded() { FState &= ~csLoading; }

void TComponent::FreeNotification(TComponent *other) {
  if (!other || other == this) return;
  // Both ways, as the platform links them: whichever goes first tells the other.
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), other) == FFreeNotifies.end())
    FFreeNotifies.push_back(other);
  if (std::find(other->FFreeNotifies.begin(), other->FFreeNotifies.end(), this) == other->FFreeNotifies.end())
    other->FFreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent *other) {
  if (!other) return;
  FFreeNotifies.erase(std::remove(FFreeNotifies.begin(), FFreeNotifies.end(), other), FFreeNotifies.end());
  auto &theirs = other->FFreeNotifies;
  theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
}

void TComponent::Notification(TComponent *component, TOperation operation) {
  if (operation == opRemove && component) RemoveFreeNotification(component);
  // Owned components hear of it too, so a control can drop its link to a sibling.
  for (size_t i = FComponents.size(); i-- > 0;) {
    if (i >= FComponents.size()) continue;
    TComponent *c = FComponents[i];
    if (c != component) c->Notification(component, operation);
  }
}

void TComponent::NotifyOwnedOfRemoval(TComponent *c) { Notification(c, opRemove); }

// ---------------------------------------------------------------- collections

TCollectionItem::TCollectionItem(TCollection *collection) {
  if (collection) collection->InsertItem(this);
}

TCollectionItem::~TCollectionItem() {
  if (FCollection) FCollection->RemoveItem(this);
}

void TCollectionItem::SetCollection(TCollection *c) {
  if (c == FCollection) return;
  if (FCollection) FCollection->RemoveItem(this);
  if (c) c->InsertItem(this);
}

int TCollectionItem::Index() const {
  if (!FCollection) return -1;
  auto &items = FCollection->FItems;
  auto it = std::find(items.begin(), items.end(), this);
  return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

void TCollectionItem::SetIndex(int index) {
  int cur = Index();
  if (cur < 0 || index == cur) return;
  auto &items = FCollection->FItems;
  if (index < 0) index = 0;
  if (index >= static_cast<int>(items.size())) index = static_cast<int>(items.size()) - 1;
  items.erase(items.begin() + cur);
  items.insert(items.begin() + index, this);
  FCollection->Update(nullptr);
}

TCollection::TCollection(const TMetaClass *itemClass, ItemFactory factory)
    : FItemClass(itemClass ? itemClass : TCollectionItem::StaticClass()), FFactory(std::move(factory)) {}

TCollection::~TCollection() {
  ++FUpdateCount;
  OnChanged = nullptr;
  while (!FItems.empty()) delete FItems.back();
}

TCollectionItem *TCollection::Items(int index) const {
  if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + IntToStr(index) + ")");
  return FItems[static_cast<size_t>(index)];
}

TCollectionItem *TCollection::Add() {
  TCollectionItem *item = nullptr;
  if (FFactory) {
    item = FFactory(this);
  } else {
    TObject *o = FItemClass->Create(nullptr);
    item = dynamic_cast<TCollectionItem *>(o);
    if (!item) {
      delete o;
      throw EInvalidCast("Invalid class typecast");
    }
  }
  if (item->FCollection != this) item->SetCollection(this);
  return item;
}

TCollectionItem *TCollection::Insert(int index) {
  TCollectionItem *item = Add();
  item->SetIndex(index);
  return item;
}

void TCollection::Delete(int index) { delete Items(index); }

void TCollection::Clear() {
  if (FItems.empty()) return;
  BeginUpdate();
  while (!FItems.empty()) delete FItems.back();
  EndUpdate();
}

TCollectionItem *TCollection::FindItemID(int id) const {
  for (TCollectionItem *i : FItems)
    if (i->FID == id) return i;
  return nullptr;
}

void TCollection::EndUpdate() {
  if (FUpdateCount > 0 && --FUpdateCount == 0) Update(nullptr);
}

void TCollection::Assign(const TPersistent *source) {
  auto *src = dynamic_cast<const TCollection *>(source);
  if (!src) {
    TPersistent::Assign(source);
    return;
  }
  BeginUpdate();
  try {
    Clear();
    for (TCollectionItem *i : src->FItems) Add()->Assign(i);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TCollection::Update(TCollectionItem *item) {
  if (FUpdateCount == 0 && OnChanged) OnChanged(item);
}

void TCollection::InsertItem(TCollectionItem *item) {
  FItems.push_back(item);
  item->FCollection = this;
  item->FID = FNextID++;
  Update(nullptr);
}

void TCollection::RemoveItem(TCollectionItem *item) {
  FItems.erase(std::remove(FItems.begin(), FItems.end(), item), FItems.end());
  item->FCollection = nullptr;
  Update(nullptr);
}

// ---------------------------------------------------------------- TStrings

int TStrings::Add(const std::string &s) {
  int index = Count();
  Insert(index, s);
  return index;
}

int TStrings::AddObject(const std::string &s, TObject *obj) {
  int index = Add(s);
  PutObject(index, obj);
  return index;
}

void TStrings::AddStrings(const TStrings &other) {
  BeginUpdate();
  try {
    for (int i = 0; i < other.Count(); ++i) AddObject(other.Get(i), other.GetObject(i));
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TStrings::InsertObject(int index, const std::string &s, TObject *obj) {
  Insert(index, s);
  PutObject(index, obj);
}

int TStrings::IndexOf(std::string_view s) const {
  for (int i = 0; i < Count(); ++i)
    if (AnsiCompareText(Get(i), s) == 0) return i;
  return -1;
}

int TStrings::IndexOfName(std::string_view name) const {
  for (int i = 0; i < Count(); ++i) {
    std::string line = Get(i);
    size_t p = line.find(FNameValueSeparator);
    if (p != std::string::npos && AnsiCompareText(std::string_view(line).substr(0, p), name) == 0) return i;
  }
  return -1;
}

int TStrings::IndexOfObject(const TObject *obj) const {
  for (int i = 0; i < Count(); ++i)
    if (GetObject(i) == obj) return i;
  return -1;
}

void TStrings::Move(int from, int to) {
  if (from == to) return;
  BeginUpdate();
  std::string s = Get(from);
  TObject *o = GetObject(from);
  PutObject(from, nullptr);
  Delete(from);
  InsertObject(to, s, o);
  EndUpdate();
}

void TStrings::Exchange(int a, int b) {
  if (a == b) return;
  BeginUpdate();
  std::string sa = Get(a), sb = Get(b);
  TObject *oa = GetObject(a), *ob = GetObject(b);
  Put(a, sb);
  Put(b, sa);
  PutObject(a, ob);
  PutObject(b, oa);
  EndUpdate();
}

std::string TStrings::Names(int index) const {
  std::string line = Get(index);
  size_t p = line.find(FNameValueSeparator);
  return p == std::string::npos ? std::string() : line.substr(0, p);
}

std::string TStrings::ValueFromIndex(int index) const {
  std::string line = Get(index);
  size_t p = line.find(FNameValueSeparator);
  return p == std::string::npos ? std::string() : line.substr(p + 1);
}

std::string TStrings::Values(std::string_view name) const {
  int i = IndexOfName(name);
  return i < 0 ? std::string() : ValueFromIndex(i);
}

void TStrings::SetValue(std::string_view name, const std::string &value) {
  int i = IndexOfName(name);
  if (value.empty()) {
    if (i >= 0) Delete(i);
    return;
  }
  std::string line = std::string(name) + FNameValueSeparator + value;
  if (i < 0) Add(line);
  else Put(i, line);
}

std::string TStrings::Text() const {
  std::string r;
  for (int i = 0; i < Count(); ++i) {
    r += Get(i);
    r += FLineBreak;
  }
  return r;
}

void TStrings::SetText(std::string_view text) {
  BeginUpdate();
  try {
    Clear();
    size_t start = 0, i = 0;
    while (i < text.size()) {
      char c = text[i];
      if (c == '\r' || c == '\n') {
        Add(std::string(text.substr(start, i - start)));
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
      }
      ++i;
    }
    if (start < text.size()) Add(std::string(text.substr(start)));
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

std::string TStrings::DelimitedText() const {
  int n = Count();
  if (n == 1 && Get(0).empty()) return std::string(2, FQuoteChar);
  std::string r;
  for (int i = 0; i < n; ++i) {
    std::string s = Get(i);
    bool quote = false;
    for (char c : s) {
      unsigned char u = static_cast<unsigned char>(c);
      if (c == FQuoteChar || c == FDelimiter || u == 0 || (!FStrictDelimiter && u <= ' ')) {
        quote = true;
        break;
      }
    }
    if (i > 0) r.push_back(FDelimiter);
    r += quote ? AnsiQuotedStr(s, FQuoteChar) : s;
  }
  return r;
}

void TStrings::SetDelimitedText(std::string_view v) {
  BeginUpdate();
  try {
    Clear();
    size_t p = 0;
    auto blank = [&](size_t i) { return i < v.size() && v[i] != 0 && static_cast<unsigned char>(v[i]) <= ' '; };
    if (!FStrictDelimiter)
      while (blank(p)) ++p;
    while (p < v.size()) {
      std::string s;
      if (v[p] == FQuoteChar) {
        ++p;
        while (p < v.size()) {
          if (v[p] == FQuoteChar) {
            if (p + 1 < v.size() && v[p + 1] == FQuoteChar) {
              s.push_back(FQuoteChar);
              p += 2;
              continue;
            }
            ++p;
            break;
          }
          s.push_back(v[p++]);
        }
      } else {
        size_t start = p;
        while (p < v.size() && v[p] != FDelimiter &&
               (FStrictDelimiter || static_cast<unsigned char>(v[p]) > ' '))
          ++p;
        s = std::string(v.substr(start, p - start));
      }
      Add(s);
      if (!FStrictDelimiter)
        while (blank(p)) ++p;
      if (p < v.size() && v[p] == FDelimiter) {
        if (p + 1 == v.size()) Add("");
        ++p;
        if (!FStrictDelimiter)
          while (blank(p)) ++p;
      }
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

std::string TStrings::CommaText() const {
  auto *self = const_cast<TStrings *>(this);
  char d = FDelimiter, q = FQuoteChar;
  bool strict = FStrictDelimiter;
  self->FDelimiter = ',';
  self->FQuoteChar = '"';
  self->FStrictDelimiter = false;
  std::string r = DelimitedText();
  self->FDelimiter = d;
  self->FQuoteChar = q;
  self->FStrictDelimiter = strict;
  return r;
}

void TStrings::SetCommaText(std::string_view text) {
  char d = FDelimiter, q = FQuoteChar;
  bool strict = FStrictDelimiter;
  FDelimiter = ',';
  FQuoteChar = '"';
  FStrictDelimiter = false;
  try {
    SetDelimitedText(text);
  } catch (...) {
    FDelimiter = d;
    FQuoteChar = q;
    FStrictDelimiter = strict;
    throw;
  }
  FDelimiter = d;
  FQuoteChar = q;
  FStrictDelimiter = strict;
}

void TStrings::LoadFromStream(TStream &stream, bool utf8) {
  std::string bytes = stream.ReadRest();
  if (tl::HasUtf8Bom(bytes)) SetText(std::string_view(bytes).substr(3));
  else if (utf8) SetText(bytes);
  else SetText(tl::Cp1252ToUtf8(bytes));
}

void TStrings::SaveToStream(TStream &stream, bool utf8) const {
  std::string t = Text();
  stream.WriteString(utf8 ? t : tl::Utf8ToCp1252(t));
}

void TStrings::LoadFromFile(const std::string &fileName, bool utf8) {
  TFileStream f(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(f, utf8);
}

void TStrings::SaveToFile(const std::string &fileName, bool utf8) const {
  // Through a temporary file: a crash while saving leaves the old list, not half of the new one.
  std::string t = Text();
  tl::WriteFileAtomic(fileName, utf8 ? t : tl::Utf8ToCp1252(t));
}

void TStrings::BeginUpdate() {
  if (FUpdateCount == 0) SetUpdateState(true);
  ++FUpdateCount;
}

void TStrings::EndUpdate() {
  if (FUpdateCount <= 0) return;
  if (--FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::Assign(const TPersistent *source) {
  auto *src = dynamic_cast<const TStrings *>(source);
  if (!src) {
    TPersistent::Assign(source);
    return;
  }
  if (src == this) return;
  BeginUpdate();
  try {
    Clear();
    FNameValueSeparator = src->FNameValueSeparator;
    FDelimiter = src->FDelimiter;
    FQuoteChar = src->FQuoteChar;
    FStrictDelimiter = src->FStrictDelimiter;
    FLineBreak = src->FLineBreak;
    AddStrings(*src);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

bool TStrings::Equals(const TStrings &other) const {
  if (Count() != other.Count()) return false;
  for (int i = 0; i < Count(); ++i)
    if (Get(i) != other.Get(i)) return false;
  return true;
}

std::vector<std::string> TStrings::ToVector() const {
  std::vector<std::string> r;
  r.reserve(static_cast<size_t>(Count()));
  for (int i = 0; i < Count(); ++i) r.push_back(Get(i));
  return r;
}

// ---------------------------------------------------------------- TStringList

TStringList::TStringList(std::initializer_list<std::string> lines) {
  for (const std::string &s : lines) Add(s);
}

TStringList::~TStringList() {
  OnChange = nullptr;
  OnChanging = nullptr;
  if (FOwnsObjects)
    for (Item &i : FItems) delete i.Obj;
}

void TStringList::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) throw EStringListError("List index out of bounds (" + IntToStr(index) + ")");
}

std::string TStringList::Get(int index) const {
  CheckIndex(index);
  return FItems[static_cast<size_t>(index)].Str;
}

void TStringList::Put(int index, const std::string &s) {
  if (FSorted) throw EStringListError("Operation not allowed on sorted list");
  CheckIndex(index);
  Changing();
  FItems[static_cast<size_t>(index)].Str = s;
  Changed();
}

TObject *TStringList::GetObject(int index) const {
  CheckIndex(index);
  return FItems[static_cast<size_t>(index)].Obj;
}

void TStringList::PutObject(int index, TObject *obj) {
  CheckIndex(index);
  Changing();
  FItems[static_cast<size_t>(index)].Obj = obj;
  Changed();
}

void TStringList::Insert(int index, const std::string &s) {
  if (FSorted) throw EStringListError("Operation not allowed on sorted list");
  if (index < 0 || index > Count()) throw EStringListError("List index out of bounds (" + IntToStr(index) + ")");
  InsertItem(index, s, nullptr);
}

void TStringList::InsertItem(int index, const std::string &s, TObject *obj) {
  Changing();
  FItems.insert(FItems.begin() + index, Item{s, obj});
  Changed();
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  Changing();
  TObject *obj = FItems[static_cast<size_t>(index)].Obj;
  FItems.erase(FItems.begin() + index);
  if (FOwnsObjects) delete obj;
  Changed();
}

void TStringList::Clear() {
  if (FItems.empty()) return;
  Changing();
  std::vector<Item> old;
  old.swap(FItems);
  if (FOwnsObjects)
    for (Item &i : old) delete i.Obj;
  Changed();
}

int TStringList::Add(const std::string &s) {
  if (!FSorted) {
    int index = Count();
    InsertItem(index, s, nullptr);
    return index;
  }
  int index;
  if (Find(s, index)) {
    if (FDuplicates == dupIgnore) return index;
    if (FDuplicates == dupError) throw EStringListError("String list does not allow duplicates");
  }
  InsertItem(index, s, nullptr);
  return index;
}

int TStringList::IndexOf(std::string_view s) const {
  if (FSorted) {
    int index;
    return Find(s, index) ? index : -1;
  }
  for (int i = 0; i < Count(); ++i)
    if (CompareStrings(FItems[static_cast<size_t>(i)].Str, s) == 0) return i;
  return -1;
}

void TStringList::SetSorted(bool sorted) {
  if (sorted == FSorted) return;
  if (sorted) Sort();
  FSorted = sorted;
}

void TStringList::SetCaseSensitive(bool b) {
  if (b == FCaseSensitive) return;
  FCaseSensitive = b;
  if (FSorted) Sort();
}

int TStringList::CompareStrings(std::string_view a, std::string_view b) const {
  return FCaseSensitive ? AnsiCompareStr(a, b) : AnsiCompareText(a, b);
}

bool TStringList::Find(std::string_view s, int &index) const {
  // The first of equal strings, so that duplicates stay together in insertion order.
  int lo = 0, hi = Count() - 1;
  bool found = false;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int c = CompareStrings(FItems[static_cast<size_t>(mid)].Str, s);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) found = true;
    }
  }
  index = lo;
  return found;
}

void TStringList::Sort() {
  CustomSort([](const TStringList &l, int a, int b) {
    return l.CompareStrings(l.FItems[static_cast<size_t>(a)].Str, l.FItems[static_cast<size_t>(b)].Str);
  });
}

void TStringList::CustomSort(const std::function<int(const TStringList &, int, int)> &compare) {
  if (FItems.size() < 2) return;
  Changing();
  std::vector<int> order(FItems.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(*this, a, b) < 0; });
  std::vector<Item> sorted;
  sorted.reserve(FItems.size());
  for (int i : order) sorted.push_back(std::move(FItems[static_cast<size_t>(i)]));
  FItems.swap(sorted);
  Changed();
}

void TStringList::SetUpdateState(bool updating) {
  if (updating) {
    if (OnChanging) OnChanging(this);
  } else {
    if (OnChange) OnChange(this);
  }
}

void TStringList::Changed() {
  if (FUpdateCount == 0 && OnChange) OnChange(this);
}

void TStringList::Changing() {
  if (FUpdateCount == 0 && OnChanging) OnChanging(this);
}

// ---------------------------------------------------------------- TList

TList::~TList() {
  // Clear is virtual, but descendants are gone by now: leave quietly.
  FItems.clear();
}

void TList::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + IntToStr(index) + ")");
}

void TList::SetCount(int count) {
  if (count < 0) throw EListError("List count out of bounds (" + IntToStr(count) + ")");
  while (Count() > count) Delete(Count() - 1);
  FItems.resize(static_cast<size_t>(count), nullptr);
}

void *TList::Get(int index) const {
  CheckIndex(index);
  return FItems[static_cast<size_t>(index)];
}

void TList::Put(int index, void *item) {
  CheckIndex(index);
  void *old = FItems[static_cast<size_t>(index)];
  if (old == item) return;
  FItems[static_cast<size_t>(index)] = item;
  if (old) Notify(old, lnDeleted);
  if (item) Notify(item, lnAdded);
}

int TList::Add(void *item) {
  FItems.push_back(item);
  if (item) Notify(item, lnAdded);
  return Count() - 1;
}

void TList::Insert(int index, void *item) {
  if (index < 0 || index > Count()) throw EListError("List index out of bounds (" + IntToStr(index) + ")");
  FItems.insert(FItems.begin() + index, item);
  if (item) Notify(item, lnAdded);
}

void TList::Delete(int index) {
  CheckIndex(index);
  void *item = FItems[static_cast<size_t>(index)];
  FItems.erase(FItems.begin() + index);
  if (item) Notify(item, lnDeleted);
}

int TList::Remove(void *item) {
  int i = IndexOf(item);
  if (i >= 0) Delete(i);
  return i;
}

void *TList::Extract(void *item) {
  int i = IndexOf(item);
  if (i < 0) return nullptr;
  FItems.erase(FItems.begin() + i);
  Notify(item, lnExtracted);
  return item;
}

int TList::IndexOf(const void *item) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i] == item) return static_cast<int>(i);
  return -1;
}

void TList::Exchange(int a, int b) {
  CheckIndex(a);
  CheckIndex(b);
  std::swap(FItems[static_cast<size_t>(a)], FItems[static_cast<size_t>(b)]);
}

void TList::Move(int from, int to) {
  if (from == to) return;
  CheckIndex(from);
  CheckIndex(to);
  void *item = FItems[static_cast<size_t>(from)];
  FItems.erase(FItems.begin() + from);
  FItems.insert(FItems.begin() + to, item);
}

void TList::Pack() { FItems.erase(std::remove(FItems.begin(), FItems.end(), nullptr), FItems.end()); }

void TList::Clear() {
  std::vector<void *> old;
  old.swap(FItems);
  for (void *item : old)
    if (item) Notify(item, lnDeleted);
}

void TList::Sort(const std::function<int(void *, void *)> &compare) {
  std::stable_sort(FItems.begin(), FItems.end(), [&](void *a, void *b) { return compare(a, b) < 0; });
}

TObjectList::~TObjectList() {
  if (FOwnsObjects) {
    std::vector<void *> items = List();
    SetOwnsObjects(false);
    for (void *p : items) delete static_cast<TObject *>(p);
  }
}

void TObjectList::SetItem(int index, TObject *obj) { Put(index, obj); }

int TObjectList::FindInstanceOf(const TMetaClass *cls, bool exact, int startAt) const {
  for (int i = std::max(startAt, 0); i < Count(); ++i) {
    TObject *o = Items(i);
    if (!o) continue;
    if (exact ? o->ClassType() == cls : o->InheritsFrom(cls)) return i;
  }
  return -1;
}

void TObjectList::Notify(void *item, TListNotification action) {
  if (FOwnsObjects && action == lnDeleted) delete static_cast<TObject *>(item);
}
