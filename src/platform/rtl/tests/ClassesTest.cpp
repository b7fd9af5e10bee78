#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/Classes.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/Streams.h"

namespace {

std::vector<std::string> gLog;

// A component that records its end and the removals it hears of, and drops its link.
class TProbe : public TComponent {
  TL_CLASS(TProbe, TComponent)
public:
  explicit TProbe(TComponent *owner, std::string label = {}) : TComponent(owner), FLabel(std::move(label)) {}
  ~TProbe() override { gLog.push_back("free " + FLabel); }
  TComponent *Link = nullptr;
  std::vector<std::string> Heard;
  void SetLink(TComponent *c) {
    Link = c;
    if (c) c->FreeNotification(this);
  }

protected:
  void Notification(TComponent *component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation == opRemove) {
      Heard.push_back(component->Name());
      if (component == Link) Link = nullptr;
    }
  }

private:
  std::string FLabel;
};

TL_IMPLEMENT_COMPONENT(TProbe, TComponent)

class TColumn : public TCollectionItem {
  TL_CLASS(TColumn, TCollectionItem)
public:
  explicit TColumn(TCollection *c = nullptr) : TCollectionItem(c) {}
  std::string Title;
  void Assign(const TPersistent *source) override {
    if (auto *c = dynamic_cast<const TColumn *>(source)) Title = c->Title;
    else TCollectionItem::Assign(source);
  }
};

TL_IMPLEMENT_CREATABLE(TColumn, TCollectionItem)

class TTracked : public TObject {
public:
  explicit TTracked(int *counter) : FCounter(counter) {}
  ~TTracked() override { ++*FCounter; }

private:
  int *FCounter;
};

} // namespace

TEST(ComponentOwnership, OwnerFreesOwnedLastFirst) {
  gLog.clear();
  auto *form = new TProbe(nullptr, "form");
  auto *a = new TProbe(form, "a");
  new TProbe(form, "b");
  new TProbe(a, "a1");
  EXPECT_EQ(form->ComponentCount(), 2);
  EXPECT_EQ(a->Owner(), form);
  EXPECT_EQ(form->Components(1)->ComponentIndex(), 1);
  delete form;
  EXPECT_EQ(gLog, (std::vector<std::string>{"free form", "free b", "free a", "free a1"}));
}

TEST(ComponentOwnership, FreeingOwnedRemovesItFromOwner) {
  TComponent owner;
  auto *a = new TProbe(&owner, "a");
  auto *b = new TProbe(&owner, "b");
  a->SetName("A");
  b->SetName("B");
  delete a;
  EXPECT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(owner.Components(0), b);
  EXPECT_EQ(owner.FindComponent("a"), nullptr);
  EXPECT_THROW(owner.Components(1), EListError);
}

TEST(ComponentOwnership, InsertMovesBetweenOwners) {
  TComponent one, two;
  auto *c = new TComponent(&one);
  c->SetName("Edit1");
  two.InsertComponent(c);
  EXPECT_EQ(one.ComponentCount(), 0);
  EXPECT_EQ(two.FindComponent("EDIT1"), c);
  auto *clash = new TComponent(&one);
  clash->SetName("Edit1");
  EXPECT_THROW(two.InsertComponent(clash), EComponentError);
  EXPECT_EQ(clash->Owner(), &one);
}

TEST(ComponentNames, UniquePerOwnerAndValid) {
  TComponent owner, other;
  auto *a = new TComponent(&owner);
  auto *b = new TComponent(&owner);
  auto *c = new TComponent(&other);
  a->SetName("btnOk");
  try {
    b->SetName("BTNOK");
    FAIL();
  } catch (const EComponentError &e) {
    EXPECT_STREQ(e.what(), "A component named BTNOK already exists");
  }
  c->SetName("btnOk"); // another owner: allowed
  a->SetName("btnOk"); // its own name again: allowed
  b->SetName("");
  a->SetName("");
  b->SetName("btnOk"); // free again once renamed
  for (const char *bad : {"1abc", "a b", "a-b", "\xC3\xA9"}) {
    try {
      a->SetName(bad);
      ADD_FAILURE() << bad;
    } catch (const EComponentError &e) {
      EXPECT_EQ(std::string(e.what()), std::string("'") + bad + "' is not a valid component name");
    }
  }
  EXPECT_EQ(owner.Find<TComponent>("btnok"), b);
  a->SetTag(42);
  EXPECT_EQ(a->Tag(), 42);
}

TEST(FreeNotification, AcrossOwnersBothWays) {
  auto *ownerA = new TComponent();
  auto *ownerB = new TComponent();
  auto *watcher = new TProbe(ownerA, "watcher");
  auto *target = new TProbe(ownerB, "target");
  target->SetName("Target");
  watcher->SetLink(target);
  delete ownerB; // frees target
  EXPECT_EQ(watcher->Link, nullptr);
  EXPECT_EQ(watcher->Heard, (std::vector<std::string>{"Target"}));
  // The other way: the target outlives a watcher that linked to it, and is not told twice.
  auto *target2 = new TProbe(nullptr, "t2");
  auto *w2 = new TProbe(nullptr, "w2");
  w2->SetName("W2");
  w2->SetLink(target2);
  delete w2;
  EXPECT_EQ(target2->Heard, (std::vector<std::string>{"W2"}));
  delete target2; // must not touch the freed watcher
  delete ownerA;
}

TEST(FreeNotification, SiblingsHearOfRemovalThroughOwner) {
  TComponent form;
  auto *a = new TProbe(&form, "a");
  auto *b = new TProbe(&form, "b");
  b->SetName("B");
  a->Link = b; // no FreeNotification: the owner's notification reaches siblings
  delete b;
  EXPECT_EQ(a->Link, nullptr);
}

TEST(FreeNotification, RemovedLinkIsNotTold) {
  TProbe a(nullptr, "a"), *b = new TProbe(nullptr, "b");
  a.SetLink(b);
  b->RemoveFreeNotification(&a);
  delete b;
  EXPECT_TRUE(a.Heard.empty());
  EXPECT_NE(a.Link, nullptr); // nobody told it; that is what removing the notification means
}

TEST(ComponentLoading, LoadedClearsLoadingState) {
  TComponent c;
  c.SetLoading(true);
  EXPECT_TRUE(c.IsLoading());
  c.Loaded();
  EXPECT_FALSE(c.IsLoading());
}

TEST(ClassRegistry, CreatesRegisteredClassByName) {
  RegisterClass(TProbe::StaticClass());
  TComponent owner;
  const TMetaClass *cls = FindClass("tprobe");
  ASSERT_EQ(cls, TProbe::StaticClass());
  TObject *o = cls->Create(&owner);
  auto *p = dynamic_cast<TProbe *>(o);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Owner(), &owner);
  EXPECT_EQ(p->ClassName(), "TProbe");
  EXPECT_TRUE(p->InheritsFrom(TComponent::StaticClass()));
  EXPECT_FALSE(TComponent::StaticClass()->InheritsFrom(TProbe::StaticClass()));
  EXPECT_EQ(GetClass("TNoSuchThing"), nullptr);
  try {
    FindClass("TNoSuchThing");
    FAIL();
  } catch (const EClassNotFound &e) {
    EXPECT_STREQ(e.what(), "Class TNoSuchThing not found");
  }
  RegisterClassAlias(TProbe::StaticClass(), "TOldProbe");
  EXPECT_EQ(GetClass("TOldProbe"), TProbe::StaticClass());
  EXPECT_THROW(RegisterClassAlias(TColumn::StaticClass(), "TOldProbe"), EFilerError);
  UnRegisterClass(TProbe::StaticClass());
  EXPECT_EQ(GetClass("TProbe"), nullptr);
  EXPECT_THROW(TStrings::StaticClass()->Create(), EClassNotFound); // abstract
}

TEST(PersistentAssign, DefaultRaisesWithClassNames) {
  TPersistent a;
  TStringList l;
  try {
    l.Assign(&a);
    FAIL();
  } catch (const EConvertError &e) {
    EXPECT_STREQ(e.what(), "Cannot assign a TPersistent to a TStringList");
  }
}

TEST(Collections, AddDeleteIdsAndAssign) {
  TCollection cols(TColumn::StaticClass());
  int changes = 0;
  cols.OnChanged = [&](TCollectionItem *) { ++changes; };
  auto *c0 = static_cast<TColumn *>(cols.Add());
  auto *c1 = static_cast<TColumn *>(cols.Add());
  c0->Title = "Naam";
  c1->Title = "Adres";
  EXPECT_EQ(cols.Count(), 2);
  EXPECT_EQ(c1->Index(), 1);
  EXPECT_EQ(c1->ID(), 1);
  EXPECT_GE(changes, 2);
  c1->SetIndex(0);
  EXPECT_EQ(cols.Items(0), c1);
  auto *ins = cols.Insert(1);
  EXPECT_EQ(ins->Index(), 1);
  EXPECT_EQ(ins->ID(), 2);
  cols.Delete(1);
  EXPECT_EQ(cols.FindItemID(2), nullptr);
  EXPECT_EQ(cols.FindItemID(0), c0);
  EXPECT_THROW(cols.Items(5), EListError);
  TCollection copy(TColumn::StaticClass());
  copy.Assign(&cols);
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_EQ(static_cast<TColumn *>(copy.Items(0))->Title, "Adres");
  EXPECT_EQ(static_cast<TColumn *>(copy.Items(1))->Title, "Naam");
  delete c0; // an item freed on its own leaves its collection
  EXPECT_EQ(cols.Count(), 1);
  changes = 0;
  cols.BeginUpdate();
  cols.Add();
  cols.Add();
  EXPECT_EQ(changes, 0);
  cols.EndUpdate();
  EXPECT_EQ(changes, 1);
}

TEST(StringListSorted, KeepsOrderAndFindsByBinarySearch) {
  TStringList l;
  l.SetSorted(true);
  for (const char *s : {"peer", "Appel", "banaan", "\xC3\xA9" "clair", "citroen"}) l.Add(s);
  EXPECT_EQ(l.ToVector(), (std::vector<std::string>{"Appel", "banaan", "citroen", "\xC3\xA9" "clair", "peer"}));
  int index;
  EXPECT_TRUE(l.Find("BANAAN", index));
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(l.Find("druif", index));
  EXPECT_EQ(index, 3); // where it would go: before the accented e
  EXPECT_EQ(l.IndexOf("PEER"), 4);
  EXPECT_THROW(l.Insert(0, "x"), EStringListError);
  EXPECT_THROW(l.Put(0, "x"), EStringListError);
}

TEST(StringListSorted, Duplicates) {
  struct Case {
    TDuplicates Mode;
    int Count;
    bool Throws;
  } cases[] = {{dupIgnore, 2, false}, {dupAccept, 3, false}, {dupError, 2, true}};
  for (const Case &c : cases) {
    TStringList l;
    l.SetSorted(true);
    l.SetDuplicates(c.Mode);
    l.Add("b");
    l.Add("a");
    if (c.Throws) {
      try {
        l.Add("B");
        ADD_FAILURE();
      } catch (const EStringListError &e) {
        EXPECT_STREQ(e.what(), "String list does not allow duplicates");
      }
    } else {
      int i = l.Add("B");
      EXPECT_EQ(i, 1);
    }
    EXPECT_EQ(l.Count(), c.Count);
  }
  // Unsorted lists take duplicates whatever the mode says.
  TStringList u;
  u.SetDuplicates(dupError);
  u.Add("a");
  u.Add("a");
  EXPECT_EQ(u.Count(), 2);
}

TEST(StringListSorted, CaseSensitiveResorts) {
  TStringList l;
  l.SetSorted(true);
  l.SetDuplicates(dupAccept);
  l.Add("b");
  l.Add("B");
  l.Add("a");
  l.SetCaseSensitive(true);
  EXPECT_EQ(l.ToVector(), (std::vector<std::string>{"a", "b", "B"}));
  EXPECT_EQ(l.IndexOf("B"), 2);
  EXPECT_EQ(l.IndexOf("A"), -1);
}

TEST(StringListValues, NameValuePairs) {
  TStringList l;
  l.Add("Server=localhost");
  l.Add("Port=3050");
  l.Add("NoValue");
  l.Add("Empty=");
  EXPECT_EQ(l.Values("server"), "localhost");
  EXPECT_EQ(l.Values("Missing"), "");
  EXPECT_EQ(l.Names(1), "Port");
  EXPECT_EQ(l.ValueFromIndex(1), "3050");
  EXPECT_EQ(l.Names(2), "");
  EXPECT_EQ(l.IndexOfName("EMPTY"), 3);
  l.SetValue("Port", "3051");
  EXPECT_EQ(l[1], "Port=3051");
  l.SetValue("User", "SYSDBA");
  EXPECT_EQ(l[4], "User=SYSDBA");
  l.SetValue("Server", "");
  EXPECT_EQ(l.IndexOfName("Server"), -1);
  EXPECT_EQ(l.Count(), 4);
  l.SetNameValueSeparator(':');
  l.Add("a:b=c");
  EXPECT_EQ(l.Values("a"), "b=c");
}

TEST(StringListText, CommaAndDelimitedText) {
  TStringList l;
  l.SetCommaText("a, b,\"c d\",\"e\"\"f\",,g");
  EXPECT_EQ(l.ToVector(), (std::vector<std::string>{"a", "b", "c d", "e\"f", "", "g"}));
  EXPECT_EQ(l.CommaText(), "a,b,\"c d\",\"e\"\"f\",,g");
  l.SetCommaText("x y");
  EXPECT_EQ(l.ToVector(), (std::vector<std::string>{"x", "y"})); // a blank splits too
  l.SetCommaText("a,");
  EXPECT_EQ(l.ToVector(), (std::vector<std::string>{"a", ""}));
  l.SetDelimiter(';');
  l.SetStrictDelimiter(true);
  l.SetDelimitedText("een twee;drie; vier");
  EXPECT_EQ(l.ToVector(), (std::vector<std::string>{"een twee", "drie", " vier"}));
  EXPECT_EQ(l.DelimitedText(), "een twee;drie; vier");
  TStringList one;
  one.Add("");
  EXPECT_EQ(one.CommaText(), "\"\"");
  TStringList back;
  back.SetCommaText(l.CommaText());
  EXPECT_TRUE(back.Equals(l));
}

TEST(StringListText, TextSplitsAllLineEnds) {
  TStringList l;
  l.SetText("a\r\nb\nc\rd\r\n");
  EXPECT_EQ(l.ToVector(), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(l.Text(), "a\r\nb\r\nc\r\nd\r\n");
  l.SetText("a\n\nb");
  EXPECT_EQ(l.Count(), 3);
  l.SetLineBreak("\n");
  EXPECT_EQ(l.Text(), "a\n\nb\n");
}

TEST(StringListObjects, OwnedObjectsAreFreed) {
  int freed = 0;
  {
    TStringList l(true);
    l.AddObject("a", new TTracked(&freed));
    l.AddObject("b", new TTracked(&freed));
    l.AddObject("c", new TTracked(&freed));
    l.Delete(0);
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(l.IndexOfObject(l.Objects(1)), 1);
  }
  EXPECT_EQ(freed, 3);
  TStringList notOwning;
  TTracked t(&freed);
  notOwning.AddObject("t", &t);
  notOwning.Clear();
  EXPECT_EQ(freed, 3);
}

TEST(StringListEvents, ChangeOncePerUpdate) {
  TStringList l;
  int changes = 0;
  l.OnChange = [&](TObject *) { ++changes; };
  l.Add("a");
  EXPECT_EQ(changes, 1);
  l.BeginUpdate();
  l.Add("b");
  l.Add("c");
  l.EndUpdate();
  EXPECT_EQ(changes, 2);
  l.Move(0, 2);
  EXPECT_EQ(l.ToVector(), (std::vector<std::string>{"b", "c", "a"}));
  l.Exchange(0, 1);
  EXPECT_EQ(l.ToVector(), (std::vector<std::string>{"c", "b", "a"}));
  l.CustomSort([](const TStringList &list, int a, int b) { return CompareStr(list[a], list[b]); });
  EXPECT_EQ(l.ToVector(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(StringListFiles, Cp1252OnDiskUtf8InMemory) {
  std::string dir = tl::CreateTempDirectory("rtl-sl");
  std::string file = dir + "/list.txt";
  TStringList l{"caf\xC3\xA9", "\xE2\x82\xAC 5", "\xE2\x98\x83"}; // é, euro, a snowman cp1252 lacks
  l.SaveToFile(file);
  EXPECT_EQ(tl::ReadFileBytes(file), "caf\xE9\r\n\x80 5\r\n?\r\n");
  TStringList back;
  back.LoadFromFile(file);
  EXPECT_EQ(back.ToVector(), (std::vector<std::string>{"caf\xC3\xA9", "\xE2\x82\xAC 5", "?"}));
  tl::WriteFileBytes(file, "\xEF\xBB\xBFna\xC3\xAF" "ef\n");
  back.LoadFromFile(file);
  EXPECT_EQ(back[0], "na\xC3\xAF" "ef");
  l.SaveToFile(file, true);
  back.LoadFromFile(file, true);
  EXPECT_TRUE(back.Equals(l));
  EXPECT_THROW(back.LoadFromFile(dir + "/missing.txt"), EFOpenError);
  EXPECT_THROW(back.SaveToFile(dir + "/no/such/dir.txt"), EFCreateError);
  EXPECT_EQ(tl::FindFiles(dir).size(), 1u); // no temporary file left behind
  tl::RemoveDirectoryTree(dir);
}

TEST(StringListAssign, CopiesLinesObjectsAndSettings) {
  TStringList a{"x=1", "y=2"};
  a.SetNameValueSeparator('=');
  a.SetDelimiter(';');
  TStringList b;
  b.Assign(&a);
  EXPECT_TRUE(b.Equals(a));
  EXPECT_EQ(b.Delimiter(), ';');
  b.Add("z");
  EXPECT_FALSE(b.Equals(a));
}

TEST(ObjectLists, OwnershipAndExtract) {
  int freed = 0;
  {
    TObjectList list;
    auto *a = new TTracked(&freed);
    auto *b = new TTracked(&freed);
    auto *c = new TTracked(&freed);
    list.Add(a);
    list.Add(b);
    list.Insert(0, c);
    EXPECT_EQ(list.IndexOf(a), 1);
    EXPECT_EQ(list.Remove(a), 1); // freed
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(list.Extract(b), b); // handed back, not freed
    EXPECT_EQ(freed, 1);
    delete b;
    list.SetItem(0, new TTracked(&freed)); // replaces and frees c
    EXPECT_EQ(freed, 3);
    EXPECT_THROW(list.Items(1), EListError);
  }
  EXPECT_EQ(freed, 4);
  TObjectList notOwning(false);
  TTracked kept(&freed);
  notOwning.Add(&kept);
  notOwning.Clear();
  EXPECT_EQ(freed, 4);
}

TEST(PointerLists, SortMoveAndPack) {
  int v[] = {3, 1, 2};
  TList l;
  for (int &x : v) l.Add(&x);
  l.Add(nullptr);
  l.Pack();
  EXPECT_EQ(l.Count(), 3);
  l.Sort([](void *a, void *b) { return *static_cast<int *>(a) - *static_cast<int *>(b); });
  EXPECT_EQ(*static_cast<int *>(l[0]), 1);
  EXPECT_EQ(*static_cast<int *>(l.Last()), 3);
  l.Move(0, 2);
  EXPECT_EQ(*static_cast<int *>(l[2]), 1);
  l.Exchange(0, 1);
  EXPECT_EQ(*static_cast<int *>(l[0]), 3);
  l.SetCount(5);
  EXPECT_EQ(l[4], nullptr);
  try {
    l.Delete(9);
    FAIL();
  } catch (const EListError &e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (9)");
  }
  TObjectList owned;
  auto *probe = new TProbe(nullptr, "p");
  owned.Add(new TComponent());
  owned.Add(probe);
  EXPECT_EQ(owned.FindInstanceOf(TProbe::StaticClass()), 1);
  EXPECT_EQ(owned.FindInstanceOf(TComponent::StaticClass(), false, 1), 1);
  EXPECT_EQ(owned.FindInstanceOf(TComponent::StaticClass(), true, 1), -1);
}
