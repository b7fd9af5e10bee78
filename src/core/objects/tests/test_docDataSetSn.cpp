#include <gtest/gtest.h>

#include <vector>

#include "core/objects/docDataSetSn.h"
#include "docSerializeTestTypes.h"
#include "platform/db/DB.h"

namespace {

// An order with a customer (one-to-one) and lines (one-to-many), written and read through the
// relational operations.
class TSnOrder : public TdocItem, public IdocRelationalSerializable {
  TL_CLASS(TSnOrder, TdocItem)
public:
  ~TSnOrder() override {
    for (TSnNode *l : Lines) ReleaseItem(l);
    ReleaseItem(Customer);
  }
  bool IsEqual(TObject *item) override { return item == this; }
  int Number = 0;
  TSnNode *Customer = nullptr;
  std::vector<TSnNode *> Lines;

  void RelationalDefine(TdocRelationalSerializationWriter *w) override {
    w->DefineIntegerProperty("Number");
    w->DefineOneToOneRelation("Customer", TSnNode::StaticClass());
    w->DefineOneToManyRelation("OrderLines", TSnNode::StaticClass());
  }
  void RelationalSaveTo(TdocRelationalSerializationWriter *w) override {
    w->WriteIntegerProperty("Number", Number);
    w->WriteOneToOneRelation("Customer", Customer);
    w->BeginWriteOneToManyRelation("OrderLines");
    for (TSnNode *l : Lines) w->WriteOneToManyRelationElement(l);
    w->EndWriteOneToManyRelation();
  }
  void RelationalLoadFrom(TdocRelationalSerializationReader *r) override {
    Number = r->ReadIntegerProperty("Number");
    Customer = dynamic_cast<TSnNode *>(r->ReadOneToOneRelation("Customer", TSnNode::StaticClass()));
    AddRefItem(Customer);
    r->BeginReadOneToManyRelation("OrderLines", TSnNode::StaticClass());
    while (!r->EndReadOneToManyRelation()) {
      auto *l = dynamic_cast<TSnNode *>(r->ReadOneToManyRelationElement());
      AddRefItem(l);
      Lines.push_back(l);
    }
  }
};

TSnNode *Node(const std::string &caption, int number) {
  auto *n = new TSnNode();
  n->SetCaption(caption);
  n->SetNumber(number);
  n->AddRef();
  return n;
}

} // namespace

TL_IMPLEMENT_CREATABLE(TSnOrder, TdocItem)

namespace {
const bool kOrderRegistered = (GetObjectRegistry()->RegisterClass(TSnOrder::StaticClass()), true);
}

TEST(DataSetWriter, ClassesGetDataSetsAndIdsCountPerClass) {
  auto *items = new TdocNameOrderedSet();
  items->AddRef();
  TSnSink sink;
  TSnNode *a = Node("a", 1), *b = Node("b", 2);
  auto *e = new TSnExpr("x", "1+1");
  e->AddRef();
  {
    TdocdxMemDataSetWriter w(items, &sink);
    w.WriteObject("A", a);
    w.WriteObject("B", b);
    w.WriteObject("A2", a); // the same object again
    w.WriteObject("E", e);
    w.Flush();
  }
  EXPECT_TRUE(sink.Has(1331));
  auto *nodes = dynamic_cast<TdocDataSetItem *>(items->FindByName("TSnNode"));
  ASSERT_TRUE(nodes);
  TDataSet *ds = nodes->DataSet();
  ASSERT_EQ(ds->RecordCount(), 2);
  ds->First();
  EXPECT_EQ(ds->FieldByName("SerializationId")->AsInteger(), 0);
  EXPECT_EQ(ds->FieldByName("SerializationName")->AsString(), "A");
  EXPECT_EQ(ds->FieldByName("Caption")->AsString(), "a");
  ds->Next();
  EXPECT_EQ(ds->FieldByName("SerializationId")->AsInteger(), 1);
  EXPECT_EQ(ds->Fields().Count(), 4); // id, name, Caption, Number: object properties have no column
  auto *exprs = dynamic_cast<TdocDataSetItem *>(items->FindByName("TSnExpr"));
  ASSERT_TRUE(exprs);
  exprs->DataSet()->First();
  EXPECT_EQ(exprs->DataSet()->FieldByName("SerializationId")->AsInteger(), 0);
  items->Release();
  a->Release();
  b->Release();
  e->Release();
}

TEST(DataSetWriter, DuplicateIdsAreRefused) {
  auto *items = new TdocNameOrderedSet();
  items->AddRef();
  TSnNode *a = Node("a", 1), *b = Node("b", 2);
  {
    TdocdxMemDataSetWriter w(items, nullptr);
    w.WriteObject("A", a, 5);
    EXPECT_THROW(w.WriteObject("B", b, 5), EDuplicateSerializationId);
  }
  items->Release();
  a->Release();
  b->Release();
}

TEST(DataSetRoundTrip, RelationsComeBack) {
  auto *items = new TdocNameOrderedSet();
  items->AddRef();
  auto *order = new TSnOrder();
  order->AddRef();
  order->Number = 42;
  order->Customer = Node("cust", 7);
  order->Lines = {Node("l1", 1), Node("l2", 2), Node("l3", 3)};
  auto *empty = new TSnOrder();
  empty->AddRef();
  empty->Number = 1;
  TSnSink sink;
  {
    TdocdxMemDataSetWriter w(items, &sink);
    w.WriteObject("Order", order);
    w.WriteObject("Empty", empty);
    w.Flush();
  }
  auto *orders = dynamic_cast<TdocDataSetItem *>(items->FindByName("TSnOrder"));
  auto *nodes = dynamic_cast<TdocDataSetItem *>(items->FindByName("TSnNode"));
  ASSERT_TRUE(orders && nodes);
  ASSERT_EQ(nodes->DataSet()->RecordCount(), 4);
  nodes->DataSet()->First();
  EXPECT_EQ(nodes->DataSet()->FieldByName("SerializationName")->AsString(), "Order_Customer");
  EXPECT_EQ(nodes->DataSet()->FieldByName("OrderLines")->AsInteger(), -1); // no owner of its own
  orders->DataSet()->Last();
  EXPECT_EQ(orders->DataSet()->FieldByName("Customer")->AsInteger(), -1); // a nil relation

  // Read back from the data sets the writer filled.
  auto *readItems = new TdocNameOrderedSet();
  readItems->AddRef();
  readItems->Add(new TdocClassReaderDataSetItem(orders->DataSet(), TSnOrder::StaticClass()));
  readItems->Add(new TdocClassReaderDataSetItem(nodes->DataSet(), TSnNode::StaticClass()));
  {
    TSnSink rsink;
    TdocDataSetReader r(readItems, &rsink);
    auto *back = dynamic_cast<TSnOrder *>(r.ReadObject("Order"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Number, 42);
    ASSERT_TRUE(back->Customer);
    EXPECT_EQ(back->Customer->Caption(), "cust");
    ASSERT_EQ(back->Lines.size(), 3u);
    EXPECT_EQ(back->Lines[0]->Caption(), "l1");
    EXPECT_EQ(back->Lines[2]->Number(), 3);
    TdocItem::FreeOrRelease(back);
    auto *none = dynamic_cast<TSnOrder *>(r.ReadObject("Empty"));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->Customer, nullptr);
    EXPECT_TRUE(rsink.Has(3558));
    EXPECT_TRUE(none->Lines.empty());
    TdocItem::FreeOrRelease(none);
    EXPECT_EQ(r.ReadObject("Nobody"), nullptr);
    EXPECT_TRUE(rsink.Has(3523));
  }
  readItems->Release();
  items->Release();
  order->Release();
  empty->Release();
}
