#include <gtest/gtest.h>

#include "core/objects/un_XMLObjects.h"
#include "docSerializeTestTypes.h"

TEST(PropertyPaths, HeadAndTail) {
  EXPECT_EQ(PathHead("Name"), "");
  EXPECT_EQ(PathTail("Name"), "Name");
  EXPECT_EQ(PathHead("Employee.Address.City"), "Employee");
  EXPECT_EQ(PathTail("Employee.Address.City"), "Address.City");
}

TEST(PropertyPaths, ObjectByPath) {
  TSnAllKinds top;
  auto *mid = new TSnAllKinds();
  auto *leaf = new TSnAllKinds();
  top.SetChild(mid);
  mid->SetChild(leaf);
  EXPECT_EQ(GetObjectByPath(&top, "Child"), mid);
  EXPECT_EQ(GetObjectByPath(&top, "Child.Child"), leaf);
  EXPECT_EQ(GetObjectByPath(&top, "Child.Child.Child"), nullptr);
  EXPECT_EQ(GetObjectByPath(&top, "child"), nullptr);
  EXPECT_EQ(GetObjectByPath(nullptr, "Child"), nullptr);
}

TEST(PropertyAccess, ListsSplitValueAndObjectProperties) {
  TSnNode n;
  auto values = ListValueProperties(&n);
  EXPECT_EQ(values->Text(), "Caption=string\r\nNumber=Integer\r\n");
  auto objects = ListObjectProperties(&n);
  EXPECT_EQ(objects->Text(), "Link=TdocItem\r\n");
  EXPECT_EQ(CountProperties(TSnAllKinds::StaticClass(), {tkInteger, tkInt64}), 2);
  std::vector<const TPropInfo *> props;
  EXPECT_EQ(CountProperties(TSnAllKinds::StaticClass(), {tkClass}, &props), 1);
  EXPECT_EQ(props.at(0)->Name, "Child");
}

TEST(PropertyAccess, ReadAndWriteByExactName) {
  TSnAllKinds o;
  SetPublishedPropValue(&o, "Count", Variant(std::string("12")));
  EXPECT_EQ(o.Count(), 12);
  SetPublishedPropValue(&o, "count", Variant(5));
  EXPECT_EQ(o.Count(), 12);
  SetPublishedPropValue(&o, "Count", Variant::Null());
  EXPECT_EQ(o.Count(), 12);
  SetPublishedPropValue(&o, "Colour", Variant(std::string("clBlue")));
  EXPECT_EQ(o.Colour(), 2);
  EXPECT_EQ(GetPublishedPropValue(&o, "Colour").AsString(), "clBlue");
  EXPECT_TRUE(GetPublishedPropValue(&o, "Missing").IsEmpty());
  SetStringPropValue(&o, "Text", "abc");
  std::string v = "unchanged";
  GetStringPropValue(&o, "Text", v);
  EXPECT_EQ(v, "abc");
  v = "unchanged";
  GetStringPropValue(&o, "text", v);
  EXPECT_EQ(v, "unchanged");
}
