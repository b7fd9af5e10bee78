#include <gtest/gtest.h>

#include "DbTestUtil.h"

using namespace tl::test;

TEST(DataSetLifetime, DestroyingAnOpenDataSetTellsNoHandlers) {
  bool called = false;
  {
    auto t = std::make_unique<TkbmMemTable>();
    FillPeople(*t);
    t->BeforeClose = [&](TDataSet *) { called = true; };
    t->AfterClose = [&](TDataSet *) { called = true; };
  }
  EXPECT_FALSE(called);
}

TEST(DataSetLifetime, OwnerFreesFieldsAndTablesInEitherOrder) {
  // Field made before the table and after it: both orders must come apart cleanly.
  auto owner = std::make_unique<TComponent>();
  auto *early = new TStringField(owner.get());
  early->SetFieldName("A");
  auto *t = new TkbmMemTable(owner.get());
  early->SetDataSet(t);
  auto *late = new TIntegerField(owner.get());
  late->SetFieldName("B");
  late->SetDataSet(t);
  t->Open();
  t->AppendRecord({Variant("x"), Variant(1)});
  delete late; // a field freed on its own leaves the table
  EXPECT_EQ(t->FieldCount(), 1);
  owner.reset();
  SUCCEED();
}

TEST(DataSetLifetime, FreedLookupDataSetIsForgotten) {
  TComponent owner;
  TkbmMemTable t(&owner);
  auto *lk = new TStringField(&owner);
  lk->SetFieldName("L");
  lk->SetFieldKind(fkLookup);
  {
    TkbmMemTable other;
    lk->SetLookupDataSet(&other);
    EXPECT_EQ(lk->LookupDataSet(), &other);
  }
  EXPECT_EQ(lk->LookupDataSet(), nullptr);
}

TEST(DataSetByName, ClassesArePublishedForFormsAndScripts) {
  TComponent owner;
  const TMetaClass *cls = FindClass("TStringField");
  auto *f = dynamic_cast<TStringField *>(cls->Create(&owner));
  ASSERT_NE(f, nullptr);
  SetPropValue(f, "FieldName", Variant("NAME"));
  SetPropValue(f, "Size", Variant(12));
  SetPropValue(f, "FieldKind", Variant("fkCalculated"));
  EXPECT_EQ(f->FieldName(), "NAME");
  EXPECT_EQ(f->Size(), 12);
  EXPECT_EQ(f->FieldKind(), fkCalculated);
  auto *t = dynamic_cast<TkbmMemTable *>(FindClass("TkbmMemTable")->Create(&owner));
  ASSERT_NE(t, nullptr);
  SetObjectProp(f, "DataSet", t);
  EXPECT_EQ(t->FieldCount(), 1);
  SetPropValue(t, "Filter", Variant("ID > 1"));
  EXPECT_EQ(t->Filter(), "ID > 1");
  EXPECT_EQ(GetPropValue(t, "Active").AsBoolean(), false);
}
