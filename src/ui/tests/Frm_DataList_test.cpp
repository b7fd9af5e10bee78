#include <gtest/gtest.h>

#include "core/objects/un_DataStructure.h"
#include "db/un_DataList.h"
#include "ListWindowTestKit.h"
#include "platform/db/kbmMemTable.h"
#include "platform/grid/GridTestKit.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/TestKit.h"
#include "ui/Frm_DataList.h"
#include "ui/vizDBGrid.h"

namespace {

// A labour agreement: a named row of TST_CAO.
class TTstAgreement : public TStructuredDataItem {
public:
  explicit TTstAgreement(const std::string &name = "") : Name(name) { Initialize(); }
  std::string Name;
  void Finalize() override {}
  void SetParams(TUniQvQuery *q) override {
    if (TParam *p = q->FindParam("ID")) p->SetAsInteger(GetID());
    if (TParam *p = q->FindParam("Name")) p->SetAsString(Name);
  }
  void LoadFromDataSet(TDataSet *ds) override {
    SetID(ds->FieldByName("ID")->AsInteger());
    Name = ds->FieldByName("Name")->AsString();
  }
  void SaveToDataSet(TDataSet *ds) override {
    ds->Append();
    ds->FieldByName("ID")->SetAsInteger(GetID());
    ds->FieldByName("Name")->SetAsString(Name);
    ds->Post();
  }
  TdocCompareResult CompareTo(TObject *item) override {
    return static_cast<TdocCompareResult>(CompareStrValues(Name, static_cast<TTstAgreement *>(item)->Name));
  }
};

class TTstAgreements : public TDataList {
public:
  TDataStructure *CreateStructure() override {
    auto *s = new TDataStructure();
    s->TableName = "TST_CAO";
    s->GeneratorName = "GN_TST_CAO";
    s->SetKeyField("CAO_ID", "ID");
    s->AddField("CAO_NAAM", "Name", dftString);
    return s;
  }
  bool LoadFromDataSet(TDataSet *ds) override {
    for (ds->First(); !ds->Eof(); ds->Next()) {
      auto *item = new TTstAgreement();
      item->LoadFromDataSet(ds);
      if (!Add(item)) delete item;
    }
    return true;
  }
  void LoadAll() {
    auto select = Structure()->BuildSelectSQL();
    Query()->SQL()->SetText(select->Text());
    Query()->Open();
    LoadFromDataSet(Query());
    Query()->Close();
  }
};

} // namespace

// The labour agreement list: New adds an agreement named after the count, Edit renames it.
class TFrmTestAgreements : public TFrmDataList {
  TL_CLASS(TFrmTestAgreements, TFrmDataList)
public:
  explicit TFrmTestAgreements(TComponent *AOwner) : TFrmDataList(AOwner) {}
  ~TFrmTestAgreements() override {
    DataList = nullptr;
  }
  TTstAgreements Agreements;
  std::vector<int> Edited;
  void FormCreate(TObject *Sender) override {
    TFrmDataList::FormCreate(Sender);
    Agreements.LoadAll();
    DataList = &Agreements;
    RefreshGrid();
  }
  void EditItem(int Id) override {
    Edited.push_back(Id);
    if (Id == -1) {
      auto *item = new TTstAgreement("Nieuw " + std::to_string(ItemCount() + 1));
      item->SetID(-100 - ItemCount());
      item->SetState(disNew);
      Agreements.Add(item);
      RefreshGrid();
      LocateItem(item->GetID());
    }
  }
};
TL_IMPLEMENT_FORM(TFrmTestAgreements, TFrmDataList)

namespace {

class DataListWindow : public tl::test::TListWindowFixture {
public:
  static void SetUpTestSuite() {
    TListWindowFixture::SetUpTestSuite();
    Exec("create table TST_CAO (CAO_ID integer not null primary key, CAO_NAAM varchar(40))");
    Exec("create generator GN_TST_CAO");
  }

protected:
  void SetUp() override {
    TListWindowFixture::SetUp();
    Exec("delete from TST_CAO");
    Exec("insert into TST_CAO values (1, 'Schoonmaak')");
    Exec("insert into TST_CAO values (2, 'Bouw')");
    Exec("insert into TST_CAO values (3, 'Horeca')");
    // The window's change timer runs on the test clock from the start.
    clock = std::make_unique<tl::test::ManualClock>();
    w = dynamic_cast<TFrmTestAgreements *>(CreateFormByClassName("TFrmTestAgreements", nullptr));
    w->Show();
    tl::test::ProcessEvents();
  }
  void TearDown() override {
    w->Free();
    clock.reset();
    TListWindowFixture::TearDown();
  }
  std::vector<std::string> Shown() {
    std::vector<std::string> names;
    for (int r = 0; r < tl::test::ShownRowCount(w->dbgDataList); ++r)
      names.push_back(tl::test::ShownCellText(w->dbgDataList, r, 1));
    return names;
  }
  std::unique_ptr<tl::test::ManualClock> clock;
  TFrmTestAgreements *w = nullptr;
  tl::test::ScriptedMessages messages;
  tl::test::ScriptedDialogs dialogs;
};

TEST_F(DataListWindow, ShowsTheItemsFiltersAndRefreshes) {
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Bouw", "Horeca", "Schoonmaak"}));
  w->dbgDataList->View()->SetFilterRow(true);
  tl::test::TypeFilterRow(w->dbgDataList, 1, "sch");
  EXPECT_EQ(Shown(), std::vector<std::string>{"Schoonmaak"}) << "case-insensitive";
  w->dbgDataList->Columns(1)->SetFilterRowText("");
  w->Agreements.Add(new TTstAgreement("Agrarisch"));
  EXPECT_EQ(tl::test::ShownRowCount(w->dbgDataList), 3) << "the grid shows the table, not the list";
  w->RefreshGrid();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Agrarisch", "Bouw", "Horeca", "Schoonmaak"}));
  EXPECT_TRUE(w->LocateItem(3));
  EXPECT_EQ(w->CurrentId(), 3);
  EXPECT_FALSE(w->LocateItem(99));
}

TEST_F(DataListWindow, NewStopsAtTheLimit) {
  w->MaxItems = 3;
  w->Insertrecord();
  EXPECT_TRUE(w->Edited.empty()) << "no dialog at the limit";
  ASSERT_EQ(messages.Shown.size(), 1u);
  EXPECT_EQ(messages.Shown[0].Text, "U kunt niet meer dan 3 items invoeren.");
  w->SaveOnDelete = true;
  messages.Answer(awOK);
  w->Deleterecord();
  EXPECT_EQ(w->ItemCount(), 2);
  w->actInsert->Execute();
  EXPECT_EQ(w->Edited, std::vector<int>{-1});
  EXPECT_EQ(w->ItemCount(), 3);
  EXPECT_EQ(tl::test::ShownRowCount(w->dbgDataList), 3);

  w->MaxItems = -1;
  w->SetInsertAllowed(false);
  w->Insertrecord();
  EXPECT_EQ(w->Edited.size(), 1u) << "insert switched off";
  w->SetInsertAllowed(true);
  w->Insertrecord();
  EXPECT_EQ(w->Edited.size(), 2u);
}

TEST_F(DataListWindow, EditFollowsTheEditableSwitch) {
  tl::test::DblClickCell(w->dbgDataList, 1, 1);
  ASSERT_EQ(w->Edited.size(), 1u);
  EXPECT_EQ(w->Edited[0], 3) << "Horeca";
  w->SetEditable(false);
  EXPECT_FALSE(w->actEdit->Enabled());
  tl::test::DblClickCell(w->dbgDataList, 0, 1);
  w->Editrecord();
  EXPECT_EQ(w->Edited.size(), 1u) << "a read-only window edits nothing";
}

TEST_F(DataListWindow, DeleteAsksAndWritesOnlyWhenAsked) {
  int changed = 0;
  w->OnListChanged = [&](TObject *s) {
    EXPECT_EQ(s, &w->Agreements);
    ++changed;
  };
  tl::test::ClickCell(w->dbgDataList, 0, 1); // Bouw
  messages.Answer(awNo);
  w->Deleterecord();
  EXPECT_EQ(messages.Shown.back().Text, "Weet u zeker dat u het geselecteerde item wilt verwijderen?");
  EXPECT_EQ(messages.Shown.back().Title, w->Caption());
  EXPECT_EQ(tl::test::ShownRowCount(w->dbgDataList), 3);
  EXPECT_EQ(changed, 0);

  messages.Answer(awOK);
  w->Deleterecord();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Horeca", "Schoonmaak"}));
  EXPECT_EQ(Scalar("select count(*) from TST_CAO").AsInteger(), 3) << "not written yet";
  EXPECT_EQ(changed, 1);

  w->SaveOnDelete = true;
  tl::test::ClickCell(w->dbgDataList, 0, 1); // Horeca
  messages.Answer(awOK);
  w->actDelete->Execute();
  EXPECT_EQ(Shown(), std::vector<std::string>{"Schoonmaak"});
  EXPECT_EQ(Scalar("select count(*) from TST_CAO").AsInteger(), 1) << "both marked items written";
  EXPECT_EQ(w->ItemCount(), 1) << "both deleted items have left the list";
  w->RefreshGrid();
  EXPECT_EQ(Shown(), std::vector<std::string>{"Schoonmaak"}) << "an item whose row is gone does not come back";
}

TEST_F(DataListWindow, QuickScrollingGivesOneChangeNotice) {
  std::vector<TObject *> notices;
  w->OnChangeRecord = [&](TObject *s) { notices.push_back(s); };
  clock->Advance(100);
  notices.clear();
  for (int i = 0; i < 5; ++i) {
    i % 2 ? w->kbmDataList->Prior() : w->kbmDataList->Next();
    clock->Advance(10);
  }
  EXPECT_TRUE(notices.empty());
  clock->Advance(50);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], w->dbgDataList);
  clock->Advance(500);
  EXPECT_EQ(notices.size(), 1u);
}

} // namespace
