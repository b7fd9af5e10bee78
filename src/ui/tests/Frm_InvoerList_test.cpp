#include <gtest/gtest.h>

#include "db/DBUtils.h"
#include "db/UniQv.h"
#include "ListWindowTestKit.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/TestKit.h"
#include "platform/win/VirtualKeys.h"
#include "ui/Frm_InvoerList.h"
#include "ui/vizDBGrid.h"
#include "platform/grid/GridTestKit.h"

// The project groups as a maintenance list: number and description, still in use while a
// building refers to the group.
class TFrmTestProjectGroepen : public TFrmInvoerList {
  TL_CLASS(TFrmTestProjectGroepen, TFrmInvoerList)
public:
  explicit TFrmTestProjectGroepen(TComponent *AOwner) : TFrmInvoerList(AOwner) {}
  void FormCreate(TObject *Sender) override {
    TFrmInvoerList::FormCreate(Sender);
    qrylist->SQL()->SetText("select PG_KODE, PG_OMSCHRIJVING from TST_PROJECT_GROEPEN order by PG_KODE");
    ListQuery = qrylist;
    NumberField = "PG_KODE";
    TableName = "TST_PROJECT_GROEPEN";
    RefTable = "TST_GEBOUW_NAW";
    RefColumn = "GB_PROJECTGROEP";
    InUseMessage = "Deze projectgroep is nog in gebruik";
    DBE_Omschrijving->SetDataField("PG_OMSCHRIJVING");
  }
};
TL_IMPLEMENT_FORM(TFrmTestProjectGroepen, TFrmInvoerList)

// A code group of the generic code table, with keys from a generator.
class TFrmTestCodeGroep : public TFrmInvoerList {
  TL_CLASS(TFrmTestCodeGroep, TFrmInvoerList)
public:
  explicit TFrmTestCodeGroep(TComponent *AOwner) : TFrmInvoerList(AOwner) {}
  void FormCreate(TObject *Sender) override {
    TFrmInvoerList::FormCreate(Sender);
    qrylist->SQL()->SetText("select DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_GROUP = 'TSC' order by DS_VALUE");
    ListQuery = qrylist;
    SeparateKey = true;
    KeyField = "DS_ID";
    NumberField = "DS_VALUE";
    KeyGenerator = "GN_DESCRIPTIONS";
    DescriptionGroup = "TSC";
    TableName = "TBL_DESCRIPTIONS";
    SkipUsageCheck = true;
    DBE_Omschrijving->SetDataField("DS_DESCRIPTION");
  }
};
TL_IMPLEMENT_FORM(TFrmTestCodeGroep, TFrmInvoerList)

namespace {

class InputList : public tl::test::TListWindowFixture {
public:
  static void SetUpTestSuite() {
    TListWindowFixture::SetUpTestSuite();
    Exec("create table TST_PROJECT_GROEPEN (PG_KODE integer not null primary key, PG_OMSCHRIJVING varchar(50))");
    Exec("create table TST_GEBOUW_NAW (GB_ID integer not null primary key, GB_PROJECTGROEP integer)");
  }

protected:
  void SetUp() override {
    TListWindowFixture::SetUp();
    Exec("delete from TST_GEBOUW_NAW");
    Exec("delete from TST_PROJECT_GROEPEN");
  }
  template <class T> T *Open(const char *className) {
    auto *w = dynamic_cast<T *>(CreateFormByClassName(className, nullptr));
    w->Show();
    tl::test::ProcessEvents();
    return w;
  }
  static void Retype(TWinControl *edit, const std::string &text) {
    edit->SetFocus();
    tl::test::PressKey(edit, VK_END);
    for (int i = 0; i < 6; ++i) tl::test::PressKey(edit, VK_BACK);
    tl::test::TypeText(edit, text);
  }
  static std::string Description(int number) {
    Variant v = Scalar("select PG_OMSCHRIJVING from TST_PROJECT_GROEPEN where PG_KODE = " + std::to_string(number));
    return v.IsNull() ? "<none>" : v.AsString();
  }
  tl::test::ScriptedMessages messages;
  tl::test::ScriptedDialogs dialogs;
};

TEST_F(InputList, NewRowsTakeTheNextFreeNumber) {
  auto *w = Open<TFrmTestProjectGroepen>("TFrmTestProjectGroepen");
  tl::test::Click(w->Btn_Toevoegen);
  EXPECT_EQ(Scalar("select count(*) from TST_PROJECT_GROEPEN where PG_KODE = 1").AsInteger(), 1) << "empty table: 1";
  EXPECT_TRUE(w->DBE_Omschrijving->Focused());
  tl::test::TypeText(w->DBE_Omschrijving, "Scholen");
  w->Close();
  EXPECT_EQ(Description(1), "Scholen") << "the row being typed is saved on closing";

  Exec("insert into TST_PROJECT_GROEPEN values (2, 'Kantoren')");
  Exec("insert into TST_PROJECT_GROEPEN values (7, 'Ziekenhuizen')");
  w = Open<TFrmTestProjectGroepen>("TFrmTestProjectGroepen");
  w->Insertrecord(); // the main window's New
  EXPECT_EQ(w->ListQuery->FieldByName("PG_KODE")->AsInteger(), 8) << "1, 2 and 7 present";
  EXPECT_EQ(tl::test::ShownRowCount(w->dxDBGList), 4);
  tl::test::TypeText(w->DBE_Omschrijving, "Winkels");
  tl::test::ClickCell(w->dxDBGList, 0, 0);
  EXPECT_EQ(Description(8), "Winkels");
  w->Free();
}

TEST_F(InputList, ARowInUseIsNotDeleted) {
  Exec("insert into TST_PROJECT_GROEPEN values (1, 'Scholen')");
  Exec("insert into TST_PROJECT_GROEPEN values (2, 'Kantoren')");
  Exec("insert into TST_GEBOUW_NAW values (10, 1)");
  auto *w = Open<TFrmTestProjectGroepen>("TFrmTestProjectGroepen");
  tl::test::ClickCell(w->dxDBGList, 0, 0);
  tl::test::Click(w->Btn_vervallen);
  ASSERT_EQ(messages.Shown.size(), 1u);
  EXPECT_EQ(messages.Shown[0].Text, "Deze projectgroep is nog in gebruik");
  EXPECT_EQ(Description(1), "Scholen");

  tl::test::ClickCell(w->dxDBGList, 1, 0);
  w->Deleterecord(); // the main window's Delete, no question asked
  EXPECT_EQ(messages.Shown.size(), 1u);
  EXPECT_EQ(Description(2), "<none>");
  EXPECT_EQ(tl::test::ShownRowCount(w->dxDBGList), 1);
  w->Free();
}

TEST_F(InputList, ADuplicateNumberIsRefusedAndTheOldOneComesBack) {
  Exec("insert into TST_PROJECT_GROEPEN values (1, 'Scholen')");
  Exec("insert into TST_PROJECT_GROEPEN values (2, 'Kantoren')");
  auto *w = Open<TFrmTestProjectGroepen>("TFrmTestProjectGroepen");
  w->dxDBGList->SetFocus();
  tl::test::ClickCell(w->dxDBGList, 1, 0);
  Retype(w->DBE_Nummer, "1");
  w->DBE_Omschrijving->SetFocus();
  tl::test::ProcessEvents();
  ASSERT_EQ(messages.Shown.size(), 1u);
  EXPECT_EQ(messages.Shown[0].Text, "Het door u ingevoerde nummer bestaat al, voer een andere in");
  EXPECT_EQ(w->DBE_Nummer->Text(), "2");
  EXPECT_TRUE(w->DBE_Nummer->Focused());
  EXPECT_EQ(Description(2), "Kantoren");
  EXPECT_EQ(Description(1), "Scholen");

  // A free number is taken.
  Retype(w->DBE_Nummer, "5");
  w->DBE_Omschrijving->SetFocus();
  tl::test::ProcessEvents();
  EXPECT_EQ(messages.Shown.size(), 1u);
  EXPECT_EQ(Description(5), "Kantoren");
  EXPECT_EQ(Description(2), "<none>");
  w->Free();
}

TEST_F(InputList, ACodeGroupTakesItsKeyFromTheGeneratorAndItsNumberWithinTheGroup) {
  Exec("delete from TBL_DESCRIPTIONS where DS_GROUP in ('TSC', 'TSD')");
  Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (9101, 'TSC', 4, 'Lekkage')");
  Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (9102, 'TSD', 40, 'Anders')");
  const int64_t before = CurrentGeneratorValue(0, DefaultDatabaseName, "GN_DESCRIPTIONS");
  auto *w = Open<TFrmTestCodeGroep>("TFrmTestCodeGroep");
  tl::test::Click(w->Btn_Toevoegen);
  EXPECT_EQ(w->ListQuery->FieldByName("DS_ID")->AsInteger(), before + 1);
  EXPECT_EQ(w->ListQuery->FieldByName("DS_VALUE")->AsInteger(), 5) << "the other group's 40 does not count";
  EXPECT_EQ(w->ListQuery->FieldByName("DS_GROUP")->AsString(), "TSC");
  EXPECT_EQ(Scalar("select count(*) from TBL_DESCRIPTIONS where DS_GROUP = 'TSC'").AsInteger(), 2);
  w->Free();
}

} // namespace
