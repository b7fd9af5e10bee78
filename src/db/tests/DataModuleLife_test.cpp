// The life of a data module: two-phase creation (session binding, translation, OnCreate) and
// freeing while the module is whole, in the shape every data module has: handlers of the module,
// queries and data sources owned by it, a query still open when the module goes.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "db/DBHooks.h"
#include "db/DM_Quorvanel.h"
#include "db/testing/AdministrationFixture.h"

namespace {

// What the handlers did, kept outside the module so that it can be read after the module is gone.
struct Journal {
  std::vector<std::string> Lines;
};

class TDmOrders : public TDMQuorvanel {
  TL_CLASS(TDmOrders, TDMQuorvanel)
public:
  TDmOrders(TComponent *owner, Journal *journal) : TDMQuorvanel(owner), FJournal(journal) {
    qryOrders = new TUniQvQuery(this);
    qryOrders->SetName("qryOrders");
    qryOrders->SQL()->SetText("select D_ID, D_NAME from T_LIFE order by D_ID");
    qryOrders->BeforeClose = [this](TDataSet *) { Note("BeforeClose " + FTitle); };
    qryOrders->AfterClose = [this](TDataSet *) { Note("AfterClose " + FTitle); };
    qryOrders->AfterScroll = [this](TDataSet *) { ++FScrolls; };
    dsOrders = new TDataSource(this);
    dsOrders->SetName("dsOrders");
    dsOrders->SetDataSet(qryOrders);
    dsOrders->OnStateChange = [this](TObject *) { Note("StateChange " + FTitle); };
    qryKinds = new TUniMetaData(this);
    qryKinds->SetName("qryKinds");
    qryKinds->SetMetaDataKind("Tables");
    qryKinds->AfterClose = [this](TDataSet *) { Note("AfterClose kinds " + FTitle); };
    FTitle = "orders";
    OnCreate = [this](TObject *) {
      Note("OnCreate " + FTitle + " " + qryOrders->DatabaseName());
      qryOrders->Open();
      qryKinds->SetConnection(qryOrders->Connection());
      qryKinds->Open();
    };
    OnDestroy = [this](TObject *) { Note("OnDestroy " + FTitle); };
  }
  ~TDmOrders() override { FTitle = "gone"; }

  TUniQvQuery *qryOrders = nullptr;
  TDataSource *dsOrders = nullptr;
  TUniMetaData *qryKinds = nullptr;
  int FScrolls = 0;

private:
  void Note(const std::string &line) { FJournal->Lines.push_back(line); }
  Journal *FJournal;
  std::string FTitle;
};

TL_IMPLEMENT_CLASS(TDmOrders, TDMQuorvanel)

class TDmFailing : public TDMQuorvanel {
  TL_CLASS(TDmFailing, TDMQuorvanel)
public:
  explicit TDmFailing(TComponent *owner) : TDMQuorvanel(owner) {
    auto *q = new TUniQvQuery(this);
    q->SetName("qryFail");
    OnCreate = [](TObject *) { throw Exception("kan niet"); };
  }
};

TL_IMPLEMENT_COMPONENT(TDmFailing, TDMQuorvanel)

bool Has(const Journal &j, const std::string &prefix) {
  for (const std::string &l : j.Lines)
    if (l.rfind(prefix, 0) == 0)
      return true;
  return false;
}

} // namespace

class DataModuleLife : public tl::test::TAdministrationFixture {
protected:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    Exec("create table T_LIFE (D_ID integer not null primary key, D_NAME varchar(20))");
    Exec("insert into T_LIFE values (1, 'een')");
    Exec("insert into T_LIFE values (2, 'twee')");
  }
  void SetUp() override {
    auto list = std::make_unique<TQVSessionList>();
    auto *session = new TQVSession;
    session->SetAppDbName(DefaultDatabaseName);
    session->SetSessionName("Sessie1");
    list->AddSession("Sessie1", session);
    SetSessionList(std::move(list));
  }
  void TearDown() override {
    SetSessionList(nullptr);
    tl::db::SetTranslateComponentHook(nullptr);
  }
};

TEST_F(DataModuleLife, DescendantDataSetsAreBoundToTheSessionBeforeOnCreate) {
  Journal j;
  auto dm = TDMQuorvanel::Make<TDmOrders>(&j);
  EXPECT_TRUE(dm->Created());
  EXPECT_EQ(dm->qryOrders->DatabaseName(), DefaultDatabaseName);
  EXPECT_EQ(dm->qryOrders->SessionName(), "Sessie1");
  EXPECT_EQ(dm->qryOrders->Connection(), &Connection());
  // OnCreate ran once the module was whole: it saw the binding and could open the query.
  ASSERT_FALSE(j.Lines.empty());
  EXPECT_EQ(j.Lines.front(), "OnCreate orders " + DefaultDatabaseName);
  EXPECT_TRUE(dm->qryOrders->Active());
  EXPECT_EQ(dm->qryOrders->RecordCount(), 2);
  EXPECT_EQ(dm->Session(), GetSessionList()->CurrentSession());
}

TEST_F(DataModuleLife, ModuleAndItsComponentsPassThroughTheTranslator) {
  std::vector<std::string> seen;
  tl::db::SetTranslateComponentHook([&](TComponent *c) { seen.push_back(c->Name().empty() ? "<module>" : c->Name()); });
  Journal j;
  auto dm = TDMQuorvanel::Make<TDmOrders>(&j);
  for (const char *name : {"<module>", "qryQv", "qryOrders", "dsOrders", "qryKinds"})
    EXPECT_NE(std::find(seen.begin(), seen.end(), name), seen.end()) << name;
}

// However the module goes, its open data sets go without telling its handlers, and what
// OnDestroy does happens while the module is whole. Under AddressSanitizer a handler reaching
// the freed module is a heap-use-after-free.
TEST_F(DataModuleLife, FreeingAModuleWithOpenQueriesTellsNoHandlers) {
  struct Way {
    const char *Name;
    std::function<void(Journal &)> Run;
    bool OnDestroyRuns;
  };
  const std::vector<Way> ways = {
      {"Free through Make's pointer",
       [](Journal &j) {
         auto dm = TDMQuorvanel::Make<TDmOrders>(&j);
         dm->qryOrders->Last();
         j.Lines.clear();
       },
       true},
      {"freed by its owner",
       [](Journal &j) {
         auto owner = std::make_unique<TComponent>();
         TDMQuorvanel::Create<TDmOrders>(owner.get(), &j)->qryOrders->Last();
         j.Lines.clear();
       },
       true},
      {"plain delete",
       [](Journal &j) {
         auto *dm = TDMQuorvanel::Create<TDmOrders>(nullptr, &j);
         dm->qryOrders->Last();
         j.Lines.clear();
         delete dm;
       },
       false},
  };
  for (const Way &way : ways) {
    Journal j;
    way.Run(j);
    EXPECT_FALSE(Has(j, "BeforeClose")) << way.Name;
    EXPECT_FALSE(Has(j, "AfterClose")) << way.Name;
    EXPECT_FALSE(Has(j, "StateChange")) << way.Name;
    EXPECT_EQ(Has(j, "OnDestroy orders"), way.OnDestroyRuns) << way.Name;
    EXPECT_FALSE(Has(j, "OnDestroy gone")) << way.Name;
  }
}

TEST_F(DataModuleLife, ARecordInEditIsPostedWhileTheModuleIsWhole) {
  Journal j;
  {
    auto dm = TDMQuorvanel::Make<TDmOrders>(&j);
    dm->qryOrders->SetUpdatingTable("T_LIFE");
    dm->qryOrders->SetKeyFields("D_ID");
    dm->qryOrders->BeforePost = [&j, m = dm.get()](TDataSet *) {
      j.Lines.push_back("BeforePost " + m->qryOrders->FieldByName("D_NAME")->AsString());
    };
    dm->qryOrders->First();
    dm->qryOrders->Edit();
    dm->qryOrders->FieldByName("D_NAME")->SetAsString("one");
  }
  EXPECT_TRUE(Has(j, "BeforePost one"));
  EXPECT_EQ(Scalar("select D_NAME from T_LIFE where D_ID = 1").AsString(), "one");
  Exec("update T_LIFE set D_NAME = 'een' where D_ID = 1");
}

TEST_F(DataModuleLife, APlainDeleteWritesTheEditWithoutTheModulesHandlers) {
  Journal j;
  auto *dm = TDMQuorvanel::Create<TDmOrders>(nullptr, &j);
  dm->qryOrders->SetUpdatingTable("T_LIFE");
  dm->qryOrders->SetKeyFields("D_ID");
  dm->qryOrders->BeforePost = [&j](TDataSet *) { j.Lines.push_back("BeforePost"); };
  dm->qryOrders->Last();
  dm->qryOrders->Edit();
  dm->qryOrders->FieldByName("D_NAME")->SetAsString("two");
  j.Lines.clear();
  delete dm;
  EXPECT_TRUE(j.Lines.empty()) << j.Lines.front();
  EXPECT_EQ(Scalar("select D_NAME from T_LIFE where D_ID = 2").AsString(), "two");
  Exec("update T_LIFE set D_NAME = 'twee' where D_ID = 2");
}

TEST_F(DataModuleLife, FailedCreationFreesTheModuleAndRaises) {
  auto owner = std::make_unique<TComponent>();
  EXPECT_THROW(TDMQuorvanel::Create<TDmFailing>(owner.get()), Exception);
  EXPECT_EQ(owner->ComponentCount(), 0);
}
