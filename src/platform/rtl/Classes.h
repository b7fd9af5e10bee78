#pragma once
// The component model: TObject, TPersistent, TComponent with its owner tree, TCollection,
// and the string lists.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfo.h"

class TStream;

class TObject {
public:
  TObject() = default;
  TObject(const TObject &) = delete;
  TObject &operator=(const TObject &) = delete;
  virtual ~TObject() = default;

  static const TMetaClass *StaticClass();
  virtual const TMetaClass *ClassType() const { return StaticClass(); }
  std::string ClassName() const { return ClassType()->ClassName(); }
  bool InheritsFrom(const TMetaClass *cls) const { return ClassType()->InheritsFrom(cls); }
  template <class T> bool Is() const { return dynamic_cast<const T *>(this) != nullptr; }
};

using TNotifyEvent = std::function<void(TObject *Sender)>;

class TPersistent : public TObject {
  TL_CLASS(TPersistent, TObject)
public:
  // Copies from another object; the default raises EConvertError "Cannot assign a %s to a %s".
  virtual void Assign(const TPersistent *source);
  virtual std::string GetNamePath() const { return ClassName(); }

protected:
  virtual void AssignTo(TPersistent *dest) const;
};

enum TOperation { opInsert, opRemove };
enum TComponentStateFlag { csLoading = 1, csReading = 2, csWriting = 4, csDestroying = 8, csDesigning = 16 };

class TComponent : public TPersistent {
  TL_CLASS(TComponent, TPersistent)
public:
  explicit TComponent(TComponent *owner = nullptr);
  ~TComponent() override;

  TComponent *Owner() const { return FOwner; }
  const std::string &Name() const { return FName; }
  // A name must be a valid identifier (or empty) and unique among the owner's components:
  // EComponentError "A component named %s already exists" / "'%s' is not a valid component name".
  virtual void SetName(const std::string &name);
  intptr_t Tag() const { return FTag; }
  void SetTag(intptr_t tag) { FTag = tag; }

  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent *Components(int index) const;
  int ComponentIndex() const;
  const std::vector<TComponent *> &ComponentList() const { return FComponents; }
  TComponent *FindComponent(std::string_view name) const; // case-insensitive
  template <class T> T *Find(std::string_view name) const { return dynamic_cast<T *>(FindComponent(name)); }

  void InsertComponent(TComponent *c);
  void RemoveComponent(TComponent *c);
  void DestroyComponents();

  int ComponentState() const { return FState; }
  bool IsLoading() const { return FState & csLoading; }
  bool IsDestroying() const { return FState & csDestroying; }
  void SetLoading(bool on);
  // Called after a component's properties were all read.
  virtual void Loaded();

  // Free notification: the other component is told (Notification(this, opRemove)) when this
  // one is destroyed, even when they have different owners; the link holds both ways, so this
  // one is told as well when the other goes first. A component also hears, through its owner,
  // of every sibling that is removed.
  void FreeNotification(TComponent *other);
  void RemoveFreeNotification(TComponent *other);

  std::string GetNamePath() const override { return FName; }

protected:
  virtual void Notification(TComponent *component, TOperation operation);
  void SetDestroying() { FState |= csDestroying; }

private:
  void NotifyOwnedOfRemoval(TComponent *c);
  TComponent *FOwner = nullptr;
  std::string FName;
  intptr_t FTag = 0;
  int FState = 0;
  std::vector<TComponent *> FComponents;
  std::vector<TComponent *> FFreeNotifies;
};

// ---------------------------------------------------------------- collections

class TCollection;

class TCollectionItem : public TPersistent {
  TL_CLASS(TCollectionItem, TPersistent)
public:
  explicit TCollectionItem(TCollection *collection = nullptr);
  ~TCollectionItem() override;
  TCollection *Collection() const { return FCollection; }
  void SetCollection(TCollection *c);
  int Index() const;
  void SetIndex(int index);
  int ID() const { return FID; }
  virtual std::string DisplayName() const { return ClassName(); }

private:
  friend class TCollection;
  TCollection *FCollection = nullptr;
  int FID = 0;
};

class TCollection : public TPersistent {
  TL_CLASS(TCollection, TPersistent)
public:
  using ItemFactory = std::function<TCollectionItem *(TCollection *)>;
  explicit TCollection(const TMetaClass *itemClass = nullptr, ItemFactory factory = {});
  ~TCollection() override;

  const TMetaClass *ItemClass() const { return FItemClass; }
  int Count() const { return static_cast<int>(FItems.size()); }
  TCollectionItem *Items(int index) const; // EListError "List index out of bounds (%d)"
  TCollectionItem *Add();
  TCollectionItem *Insert(int index);
  void Delete(int index);
  void Clear();
  TCollectionItem *FindItemID(int id) const;
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  void Assign(const TPersistent *source) override;
  std::function<void(TCollectionItem *)> OnChanged;

protected:
  virtual void Update(TCollectionItem *item);

private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem *item);
  void RemoveItem(TCollectionItem *item);
  const TMetaClass *FItemClass;
  ItemFactory FFactory;
  std::vector<TCollectionItem *> FItems;
  int FNextID = 0;
  int FUpdateCount = 0;
};

// A collection that knows who holds it (a control, a wizard).
class TOwnedCollection : public TCollection {
  TL_CLASS(TOwnedCollection, TCollection)
public:
  TOwnedCollection(TPersistent *owner, const TMetaClass *itemClass, ItemFactory factory = {})
      : TCollection(itemClass, std::move(factory)), FOwner(owner) {}
  TPersistent *Owner() const { return FOwner; }

private:
  TPersistent *FOwner;
};

// ---------------------------------------------------------------- pointer and object lists

enum TListNotification { lnAdded, lnExtracted, lnDeleted };

// The platform's list of untyped pointers. Indexes out of range raise
// EListError "List index out of bounds (%d)".
class TList : public TObject {
  TL_CLASS(TList, TObject)
public:
  TList() = default;
  ~TList() override;

  int Count() const { return static_cast<int>(FItems.size()); }
  void SetCount(int count); // new places hold nullptr
  void *Get(int index) const;
  void Put(int index, void *item);
  void *Items(int index) const { return Get(index); }
  void *operator[](int index) const { return Get(index); }
  int Add(void *item);
  void Insert(int index, void *item);
  void Delete(int index);
  int Remove(void *item); // the index it had, -1 when absent
  void *Extract(void *item);
  int IndexOf(const void *item) const;
  void Exchange(int a, int b);
  void Move(int from, int to);
  void *First() const { return Get(0); }
  void *Last() const { return Get(Count() - 1); }
  void Pack(); // drops the nullptr entries
  virtual void Clear();
  // compare(a, b) < 0 when a goes first; equal items keep their order.
  void Sort(const std::function<int(void *, void *)> &compare);
  const std::vector<void *> &List() const { return FItems; }

protected:
  // Told of every item that enters or leaves the list.
  virtual void Notify(void *item, TListNotification action) {}
  void CheckIndex(int index) const;

private:
  std::vector<void *> FItems;
};

// A list of objects that frees them (unless OwnsObjects is off) when they leave by Delete,
// Remove, Clear or the list's own end; Extract hands one back without freeing it.
class TObjectList : public TList {
  TL_CLASS(TObjectList, TList)
public:
  explicit TObjectList(bool ownsObjects = true) : FOwnsObjects(ownsObjects) {}
  ~TObjectList() override;
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool b) { FOwnsObjects = b; }
  TObject *Items(int index) const { return static_cast<TObject *>(Get(index)); }
  TObject *operator[](int index) const { return Items(index); }
  void SetItem(int index, TObject *obj);
  int Add(TObject *obj) { return TList::Add(obj); }
  void Insert(int index, TObject *obj) { TList::Insert(index, obj); }
  int Remove(TObject *obj) { return TList::Remove(obj); }
  TObject *Extract(TObject *obj) { return static_cast<TObject *>(TList::Extract(obj)); }
  int IndexOf(const TObject *obj) const { return TList::IndexOf(obj); }
  TObject *First() const { return static_cast<TObject *>(TList::First()); }
  TObject *Last() const { return static_cast<TObject *>(TList::Last()); }
  // The index of the first object of the class (or a descendant unless exact), from startAt on.
  int FindInstanceOf(const TMetaClass *cls, bool exact = true, int startAt = 0) const;

protected:
  void Notify(void *item, TListNotification action) override;

private:
  bool FOwnsObjects;
};

// ---------------------------------------------------------------- string lists

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStrings : public TPersistent {
  TL_CLASS(TStrings, TPersistent)
public:
  virtual int Count() const = 0;
  virtual std::string Get(int index) const = 0;
  virtual void Put(int index, const std::string &s) = 0;
  virtual TObject *GetObject(int index) const = 0;
  virtual void PutObject(int index, TObject *obj) = 0;
  virtual void Insert(int index, const std::string &s) = 0;
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;

  std::string operator[](int index) const { return Get(index); }
  std::string Strings(int index) const { return Get(index); }
  TObject *Objects(int index) const { return GetObject(index); }
  virtual int Add(const std::string &s);
  int AddObject(const std::string &s, TObject *obj);
  void AddStrings(const TStrings &other);
  void InsertObject(int index, const std::string &s, TObject *obj);
  void Append(const std::string &s) { Add(s); }
  virtual int IndexOf(std::string_view s) const; // case-insensitive, as the platform
  int IndexOfName(std::string_view name) const;
  int IndexOfObject(const TObject *obj) const;
  void Move(int from, int to);
  void Exchange(int a, int b);

  // Name=Value pairs
  std::string Names(int index) const;
  std::string ValueFromIndex(int index) const;
  std::string Values(std::string_view name) const;
  // Setting an empty value removes the line, as the platform does.
  void SetValue(std::string_view name, const std::string &value);
  char NameValueSeparator() const { return FNameValueSeparator; }
  void SetNameValueSeparator(char c) { FNameValueSeparator = c; }

  // Lines joined by the line break (CR LF unless changed); setting splits on CR, LF or CR LF.
  std::string Text() const;
  void SetText(std::string_view text);
  std::string LineBreak() const { return FLineBreak; }
  void SetLineBreak(std::string lb) { FLineBreak = std::move(lb); }
  // "a,b c,""d""" style: items with spaces, commas or quotes are quoted.
  std::string CommaText() const;
  void SetCommaText(std::string_view text);
  char Delimiter() const { return FDelimiter; }
  void SetDelimiter(char c) { FDelimiter = c; }
  char QuoteChar() const { return FQuoteChar; }
  void SetQuoteChar(char c) { FQuoteChar = c; }
  bool StrictDelimiter() const { return FStrictDelimiter; }
  void SetStrictDelimiter(bool b) { FStrictDelimiter = b; }
  std::string DelimitedText() const;
  void SetDelimitedText(std::string_view text);

  // Files are cp1252 on disk unless utf8 is asked for; reading accepts a UTF-8 BOM. Saving
  // replaces the file whole (temporary file and rename); EFCreateError when it cannot.
  void LoadFromFile(const std::string &fileName, bool utf8 = false);
  void SaveToFile(const std::string &fileName, bool utf8 = false) const;
  void LoadFromStream(TStream &stream, bool utf8 = false);
  void SaveToStream(TStream &stream, bool utf8 = false) const;

  void BeginUpdate();
  void EndUpdate();
  bool Updating() const { return FUpdateCount > 0; }
  void Assign(const TPersistent *source) override;
  bool Equals(const TStrings &other) const;
  std::vector<std::string> ToVector() const;

protected:
  virtual void SetUpdateState(bool updating) {}
  int FUpdateCount = 0;

private:
  char FNameValueSeparator = '=';
  char FDelimiter = ',';
  char FQuoteChar = '"';
  bool FStrictDelimiter = false;
  std::string FLineBreak = "\r\n";
};

class TStringList : public TStrings {
  TL_CLASS(TStringList, TStrings)
public:
  TStringList() = default;
  explicit TStringList(bool ownsObjects) : FOwnsObjects(ownsObjects) {}
  TStringList(std::initializer_list<std::string> lines);
  ~TStringList() override;

  int Count() const override { return static_cast<int>(FItems.size()); }
  std::string Get(int index) const override;
  void Put(int index, const std::string &s) override;
  TObject *GetObject(int index) const override;
  void PutObject(int index, TObject *obj) override;
  void Insert(int index, const std::string &s) override;
  void Delete(int index) override;
  void Clear() override;
  int Add(const std::string &s) override;
  int IndexOf(std::string_view s) const override;

  // Sorted lists keep their order on Add and answer Find by binary search; Insert into a
  // sorted list raises EStringListError "Operation not allowed on sorted list".
  bool Sorted() const { return FSorted; }
  void SetSorted(bool sorted);
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates d) { FDuplicates = d; }
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool b);
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool b) { FOwnsObjects = b; }
  bool Find(std::string_view s, int &index) const;
  virtual void Sort();
  void CustomSort(const std::function<int(const TStringList &, int, int)> &compare);

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

protected:
  void SetUpdateState(bool updating) override;
  int CompareStrings(std::string_view a, std::string_view b) const;
  void Changed();
  void Changing();

private:
  struct Item {
    std::string Str;
    TObject *Obj = nullptr;
  };
  void InsertItem(int index, const std::string &s, TObject *obj);
  void CheckIndex(int index) const;
  std::vector<Item> FItems;
  bool FSorted = false;
  bool FCaseSensitive = false;
  bool FOwnsObjects = false;
  TDuplicates FDuplicates = dupIgnore;
};

// Frees an object and clears the pointer, as FreeAndNil does.
template <class T> void FreeAndNil(T *&p) {
  T *tmp = p;
  p = nullptr;
  delete tmp;
}
