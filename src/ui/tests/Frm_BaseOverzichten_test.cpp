#include <gtest/gtest.h>

#include "db/UniQv.h"
#include "ListWindowTestKit.h"
#include "platform/db/DB.h"
#include "platform/db/kbmMemTable.h"
#include "platform/grid/GridHost.h"
#include "platform/grid/GridTestKit.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "platform/win/VirtualKeys.h"
#include "ui/Frm_BaseOverzichten.h"
#include "ui/vizDBGrid.h"

// An overview of invoices that remembers what it was asked to print.
class TFrmTestOverzicht : public TFrmBaseOverzichten {
  TL_CLASS(TFrmTestOverzicht, TFrmBaseOverzichten)
public:
  explicit TFrmTestOverzicht(TComponent *AOwner) : TFrmBaseOverzichten(AOwner) {}
  std::vector<bool> Printed;
  void PrintOverview(bool ToPrinter) override {
    TFrmBaseOverzichten::PrintOverview(ToPrinter);
    Printed.push_back(ToPrinter);
  }
};
TL_IMPLEMENT_FORM(TFrmTestOverzicht, TFrmBaseOverzichten)

namespace {

class OverviewWindow : public tl::test::TListWindowFixture {
public:
  static void SetUpTestSuite() {
    TListWindowFixture::SetUpTestSuite();
    Exec("create table TST_DEBITEUR (REL_ID integer not null primary key, CN_MORE_ID integer, CN_LASTNAME varchar(40), "
         "REL_PROJECT char(1))");
    // The administration's own debtor and project views make way for views over this test's rows.
    for (const char *view : {"VW_DEBITEUR", "VW_PROJECTEN"})
      if (ViewExists(view))
        Exec(std::string("drop view ") + view);
    Exec("create view vw_debiteur (REL_ID, CN_MORE_ID, CN_LASTNAME) as select REL_ID, CN_MORE_ID, CN_LASTNAME "
         "from TST_DEBITEUR");
    Exec("create view vw_projecten (REL_ID, CN_MORE_ID, CN_LASTNAME) as select REL_ID, CN_MORE_ID, CN_LASTNAME "
         "from TST_DEBITEUR where REL_PROJECT = 'T'");
    Exec("insert into TST_DEBITEUR values (101, 12, 'Bakkerij de Vries', 'T')");
    Exec("insert into TST_DEBITEUR values (102, 15, 'Schoonmaak Zwolle', 'T')");
    Exec("insert into TST_DEBITEUR values (103, 18, 'Kantoor Assen', 'T')");
    Exec("insert into TST_DEBITEUR values (104, 20, 'Hotel Breda', 'F')");
    Exec("delete from TBL_DESCRIPTIONS where DS_GROUP = 'FS'");
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (9201, 'FS', 1, 'Open')");
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (9202, 'FS', 2, 'Betaald')");
  }

protected:
  void SetUp() override {
    TListWindowFixture::SetUp();
    w = dynamic_cast<TFrmTestOverzicht *>(CreateFormByClassName("TFrmTestOverzicht", nullptr));
    w->Show();
    tl::test::ProcessEvents();
  }
  void TearDown() override {
    if (w) w->Free();
    TListWindowFixture::TearDown();
  }
  std::string Debtors() {
    w->Printed.clear();
    tl::test::Click(w->btnAfdrukvoorbeeld);
    EXPECT_EQ(w->Printed, std::vector<bool>{false});
    return w->Debiteuren;
  }
  std::string CheckedOf(int number) {
    return w->qryDebiteuren->Lookup("CN_MORE_ID", Variant(number), "CHECKED").AsString();
  }
  TFrmTestOverzicht *w = nullptr;
  tl::test::ScriptedMessages messages;
  tl::test::ScriptedDialogs dialogs;
};

TEST_F(OverviewWindow, TheCheckedDebtorsBecomeTheKeysOfTheOverview) {
  EXPECT_EQ(w->Width(), 593);
  EXPECT_EQ(Debtors(), "") << "all debtors: no restriction";
  tl::test::Click(w->BitBtnDebiteuren);
  EXPECT_EQ(tl::test::ShownRowCount(w->dxDBGDebiteuren), 4);
  w->ActGeenSelectie->Execute();
  EXPECT_EQ(w->LblDebiteuren->Caption(), "Geen debiteur");
  EXPECT_EQ(Debtors(), "-1") << "no debtor at all";
  tl::test::ClickCell(w->dxDBGDebiteuren, 0, 0);
  tl::test::ClickCell(w->dxDBGDebiteuren, 1, 0);
  EXPECT_EQ(w->LblDebiteuren->Caption(), "Selectie aangepast");
  EXPECT_EQ(Debtors(), "-1,12,15");
  w->CollectDebtors(false);
  EXPECT_EQ(w->Debiteuren, "-1,101,102") << "by relation";
  w->Printed.clear();
  tl::test::Click(w->btnAfdrukken);
  EXPECT_EQ(w->Printed, std::vector<bool>{true});
  EXPECT_EQ(Scalar("select count(*) from TST_DEBITEUR").AsInteger(), 4) << "marks are never written";
  w->ActAllesSelectie->Execute();
  EXPECT_EQ(w->LblDebiteuren->Caption(), "Alle debiteuren");
  EXPECT_EQ(Debtors(), "");
}

TEST_F(OverviewWindow, AMarkThatIsNeitherOnNorOffIsLeftAloneUntilToggled) {
  w->qryDebiteuren->Locate("CN_MORE_ID", Variant(15));
  w->qryDebiteuren->Edit();
  w->qryDebiteuren->FieldByName("CHECKED")->SetAsString("X");
  w->qryDebiteuren->Post();
  w->ActGeenSelectie->Execute();
  EXPECT_EQ(CheckedOf(15), "X");
  w->ActAllesSelectie->Execute();
  EXPECT_EQ(CheckedOf(15), "X");
  EXPECT_EQ(Debtors(), "-1,12,18,20") << "it never counts as checked";
  tl::test::Click(w->BitBtnDebiteuren);
  tl::test::DblClickCell(w->dxDBGDebiteuren, 1, 1);
  EXPECT_EQ(CheckedOf(15), "F");
  tl::test::DblClickCell(w->dxDBGDebiteuren, 1, 1);
  EXPECT_EQ(CheckedOf(15), "T");
}

TEST_F(OverviewWindow, TurningTheHighlightedRowsOver) {
  tl::test::Click(w->BitBtnDebiteuren);
  tl::test::ClickCell(w->dxDBGDebiteuren, 2, 0); // 18 off
  tl::test::ClickCell(w->dxDBGDebiteuren, 0, 1);
  tl::test::ClickCell(w->dxDBGDebiteuren, 1, 1, ssCtrl);
  tl::test::ClickCell(w->dxDBGDebiteuren, 2, 1, ssCtrl);
  w->ActnSelectieOmdraaien->Execute();
  EXPECT_EQ(CheckedOf(12), "F");
  EXPECT_EQ(CheckedOf(15), "F");
  EXPECT_EQ(CheckedOf(18), "T");
  EXPECT_EQ(CheckedOf(20), "T") << "not highlighted";
  w->ActAllesSelecteren->Execute();
  EXPECT_EQ(w->dxDBGDebiteuren->SelectedCount(), 4);
  EXPECT_EQ(CheckedOf(12), "F") << "highlighting changes no mark";
}

TEST_F(OverviewWindow, OneFoldOutAtATime) {
  const int base = w->Width();
  tl::test::Click(w->BitBtnStatus);
  EXPECT_TRUE(w->grpStatus->Visible());
  EXPECT_EQ(w->Width(), base + 210);
  EXPECT_FALSE(w->BitBtnDebiteuren->Enabled());
  EXPECT_FALSE(w->BitBtnType->Enabled());
  EXPECT_TRUE(w->BitBtnStatus2->Visible());
  EXPECT_EQ(tl::test::ShownRowCount(w->dxDBGPeriode), 2);
  tl::test::DblClickCell(w->dxDBGPeriode, 0, 1);
  EXPECT_EQ(w->LblStatus->Caption(), "Selectie aangepast");
  tl::test::Click(w->BitBtnStatus2);
  EXPECT_FALSE(w->grpStatus->Visible());
  EXPECT_EQ(w->Width(), base);
  EXPECT_TRUE(w->BitBtnDebiteuren->Enabled());
  EXPECT_TRUE(w->BitBtnType->Enabled());
  EXPECT_TRUE(w->BitBtnStatus->Visible());
}

TEST_F(OverviewWindow, NumbersChosenButNoneTypedPrintsNothing) {
  w->edtNummers->SetFocus();
  tl::test::ProcessEvents();
  EXPECT_TRUE(w->rbNummers->Checked()) << "entering the numbers chooses them";
  tl::test::Click(w->btnAfdrukken);
  EXPECT_TRUE(w->Printed.empty());
  EXPECT_EQ(messages.LastText(), "U moet een nummer invullen.");
  EXPECT_TRUE(w->edtNummers->Focused());
  tl::test::TypeText(w->edtNummers, "1,3");
  tl::test::Click(w->btnAfdrukken);
  EXPECT_EQ(w->Printed, std::vector<bool>{true});
}

TEST_F(OverviewWindow, CheckedProjectsAsAList) {
  std::string list = "x";
  w->CollectProjects(true, list);
  EXPECT_EQ(list, "") << "not loaded";
  w->LoadProjects();
  w->CollectProjects(true, list);
  EXPECT_EQ(list, "") << "all checked";
  w->kbmProjecten->Locate("CN_MORE_ID", Variant(15));
  w->ToggleChecked(w->kbmProjecten);
  w->CollectProjects(true, list);
  EXPECT_EQ(list, "12, 18");
  w->CollectProjects(false, list);
  EXPECT_EQ(list, "101, 103");
}

TEST_F(OverviewWindow, TheSortOrderIsDraggedIntoPlace) {
  TListBox *list = w->dxTrLstSorteerVolgorde;
  TStrings *items = list->Items();
  for (const char *t : {"Nummer", "Naam", "Datum"}) items->Add(t);
  tl::test::ProcessEvents();
  // A drag within the list: the list is asked to take the item, then it is dropped.
  auto drag = [&](int from, int y) {
    list->SetItemIndex(from);
    if (list->DragOver(list, 10, y, dsDragMove)) list->DragDrop(list, 10, y);
  };
  drag(2, 3);
  EXPECT_EQ(items->Text(), "Datum\r\nNummer\r\nNaam\r\n") << "the last item before the first";
  EXPECT_FALSE(list->DragOver(list, 10, 3, dsDragMove)) << "an item dropped on itself is refused";
  TListBox other(w);
  EXPECT_FALSE(list->DragOver(&other, 10, 3, dsDragMove)) << "only from the list itself";
}

TEST_F(OverviewWindow, ANameTooLongForItsCellShowsInFull) {
  Exec("update TST_DEBITEUR set CN_LASTNAME = 'Schoonmaakbedrijf Zwolle en omstreken BV' where REL_ID = 102");
  w->Free();
  w = dynamic_cast<TFrmTestOverzicht *>(CreateFormByClassName("TFrmTestOverzicht", nullptr));
  w->Show();
  tl::test::Click(w->BitBtnDebiteuren);
  TcxGridColumn *name = w->dxDBGDebiteuren->ColumnByFieldName("CN_LASTNAME");
  name->SetWidth(140);
  tl::test::ProcessEvents();
  auto moveOver = [&](int row) {
    const TRect cell = tl::grid::GridWidgetCellRect(w->dxDBGDebiteuren->TableWidget(), row, name->VisibleIndex());
    w->dxDBGDebiteurenMouseMove(w->dxDBGDebiteuren, 0, cell.Left + 3, cell.Top + 3);
  };
  moveOver(1);
  EXPECT_TRUE(w->pnlCellHint->Visible());
  EXPECT_EQ(w->pnlCellHint->Caption(), "Schoonmaakbedrijf Zwolle en omstreken BV");
  EXPECT_LE(w->pnlCellHint->Width(), w->dxDBGDebiteuren->Width());
  moveOver(2); // "Kantoor Assen" fits
  EXPECT_FALSE(w->pnlCellHint->Visible());
  moveOver(1);
  EXPECT_TRUE(w->pnlCellHint->Visible());
  WORD key = VK_DOWN;
  w->dxDBGDebiteurenKeyDown(w->dxDBGDebiteuren, key, 0);
  EXPECT_FALSE(w->pnlCellHint->Visible()) << "a key hides it";
}

TEST_F(OverviewWindow, EscapeCancels) {
  w->Close();
  dialogs.OnModal([](TCustomForm *f) { tl::test::PressKey(static_cast<TFrmBaseOverzichten *>(f)->edtNummers, VK_ESCAPE); });
  EXPECT_EQ(w->ShowModal(), mrCancel);
}

} // namespace
