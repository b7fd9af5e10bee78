#include <gtest/gtest.h>

#include "core/objects/docSerializeBase.h"
#include "docSerializeTestTypes.h"

TEST(SerializationVersion, TextAndComparison) {
  EXPECT_EQ(TdocVersion(1, 0, 2, 0).VersionText(), "1.0.2");
  EXPECT_EQ(TdocVersion(1, 0, 2, 3).VersionText(), "1.0.2-r3");
  EXPECT_EQ(TdocVersion(1, 0, 1, 0).Compare(1, 0, 2, 0), 0);
  EXPECT_EQ(TdocVersion(1, 0, 2, 0).Compare(1, 0, 2, 0), 1);
  EXPECT_EQ(TdocVersion(1, 0, 2, 1).Compare(1, 0, 2, 0), 2);
  EXPECT_TRUE(TdocVersion(1, 0, 2, 0).NotOlderThan(1, 0, 0, 0));
  EXPECT_TRUE(TdocVersion(2, 0, 0, 0).NotOlderThan(1, 0, 0, 0));
  EXPECT_FALSE(TdocVersion(0, 9, 9, 9).NotOlderThan(1, 0, 0, 0));
  EXPECT_TRUE(TdocVersion(1, 0, 0, 0).NotNewerThan(1, 0, 0, 0));
  EXPECT_FALSE(TdocVersion(1, 0, 0, 1).NotNewerThan(1, 0, 0, 0));
}

TEST(SerializationHeader, DefaultsAndPublishedProperties) {
  TdocSerializationHeader h;
  EXPECT_EQ(h.Version()->VersionText(), "0.0.0");
  EXPECT_TRUE(h.ObjectReferencingOn());
  TdocPublishedPropertiesIterator it(&h);
  ASSERT_TRUE(it.HasNext());
  EXPECT_EQ(it.Next()->Name, "Version");
  EXPECT_EQ(it.Next()->Name, "ObjectReferencingOn");
  EXPECT_FALSE(it.HasNext());
  TdocVersion v;
  TdocPublishedPropertiesIterator vi(&v);
  std::vector<std::string> names;
  while (vi.HasNext()) names.push_back(vi.Next()->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"Major", "Minor", "Release", "Deployment"}));
}

TEST(CounterStack, ElementNames) {
  TdocCounterStack s;
  s.Push();
  EXPECT_EQ(s.TopName(), "elt_0");
  s.Increment();
  EXPECT_EQ(s.Increment(), 2);
  EXPECT_EQ(s.TopName(), "elt_2");
  s.Push();
  EXPECT_EQ(s.Top(), 0);
  s.Pop();
  EXPECT_EQ(s.Top(), 2);
  s.Pop();
  EXPECT_THROW(s.Pop(), EListError);
}

TEST(ObjectReferenceTables, IdsAndLookups) {
  TdocWriterObjectReferenceTable w;
  TSnNode a, b, c;
  EXPECT_EQ(w.AddReference(&a, -1)->Id, 0);
  EXPECT_EQ(w.AddReference(&b, -1)->Id, 1);
  EXPECT_EQ(w.AddReference(&c, -1)->Id, 2);
  EXPECT_EQ(w.AddReference(&a, -1), nullptr);
  EXPECT_EQ(w.FindByObject(&b)->Id, 1);
  EXPECT_EQ(w.FindById(2)->Object, &c);
  EXPECT_EQ(w.FindById(5), nullptr);

  TdocReaderObjectReferenceTable r;
  EXPECT_TRUE(r.AddReference(&a, 7));
  EXPECT_EQ(r.AddReference(&b, 7), nullptr);
  EXPECT_EQ(r.FindById(7)->Object, &a);
  EXPECT_EQ(r.FindByObject(&a)->Id, 7);
  EXPECT_EQ(r.FindByObject(&b), nullptr);
}

TEST(SerializationMessages, CatalogueAndUnknownNumbers) {
  auto m = GetSnMessage(1, "TdocObjectRegistry.RegisterClass", {std::string("TFoo")});
  EXPECT_EQ(GetMessageType(m.get()), mtdocInformation);
  EXPECT_EQ(m->Source(), "TdocObjectRegistry.RegisterClass()");
  EXPECT_EQ(m->Title(), "Metaclass registered");
  EXPECT_EQ(m->Text(), "Metaclass 'TFoo' registered.");
  EXPECT_EQ(m->Number(), 1);

  auto e = GetSnMessage(3558, "X.Y", {std::string("DS"), std::string("Rel"), 4});
  EXPECT_EQ(e->Text(), "No record found in dataset DS for relation Rel with identifier 4");
  EXPECT_EQ(GetMessageType(e.get()), mtdocError);

  auto u = GetSnMessage(5, "X.Y");
  EXPECT_EQ(u->Number(), 999998);
  EXPECT_EQ(u->Source(), "GetMessage()");
  EXPECT_EQ(u->Title(), "No such message");
  EXPECT_EQ(u->Text(), "Message '000005' not found, not able to service caller 'X.Y()'.");
  EXPECT_EQ(GetMessageType(u.get()), mtdocError);
}

TEST(ObjectRegistry, RegisterTwiceAndUnregisterUnknown) {
  TdocObjectRegistry reg;
  TSnSink sink;
  reg.SetLogSink(&sink);
  reg.RegisterClass(TSnNode::StaticClass());
  reg.RegisterClass(TSnNode::StaticClass());
  EXPECT_EQ(reg.Count(), 1);
  EXPECT_EQ(reg.FindClass("TSnNode"), TSnNode::StaticClass());
  EXPECT_EQ(reg.FindClass("tsnnode"), nullptr);
  reg.UnregisterClass(TSnNode::StaticClass());
  reg.UnregisterClass(TSnNode::StaticClass());
  ASSERT_EQ(sink.Entries.size(), 4u);
  EXPECT_EQ(sink.Entries[0].Number, 1);
  EXPECT_EQ(sink.Entries[1].Number, 2);
  EXPECT_EQ(sink.Entries[1].Kind, mtdocWarning);
  EXPECT_EQ(sink.Entries[3].Text, "Cannot unregister metaclass 'TSnNode': not yet registered.");
  EXPECT_EQ(sink.Entries[3].Source, "TdocObjectRegistry.UnregisterClass()");
}

TEST(ObjectRegistry, FrameworkClassesAreRegisteredOnFirstUse) {
  for (const char *name : {"TdocSerializationHeader", "TdocVersion", "TdocBag", "TdocList", "TdocVector",
                           "TdocNameOrderedSet", "TdocTreeSet", "TdocTreeItem", "TdocDate", "TdocDSTPeriodSet"})
    EXPECT_TRUE(GetObjectRegistry()->FindClass(name)) << name;
  EXPECT_GE(GetObjectRegistry()->Count(), 32);
}
