#include <gtest/gtest.h>

#include "ScriptedPresenter.h"
#include "core/session/tests/SessionFixture.h"
#include "platform/grid/GridTestKit.h"
#include "platform/grid/Grids.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "ui/orgunits/Frm_MainOrganizationUnits.h"
#include "ui/orgunits/frm_OrganizationElements.h"
#include "ui/orgunits/frmwizOrganizationUnit10.h"
#include "core/session/Dm_Instellingen.h"
#include "ui/vizDBGrid.h"
#include "ui/vizSelectionForm.h"
#include "ui/vizWizardForms.h"

namespace {

using tl::test::Click;
using tl::test::TypeText;

class OrgUnitWindows : public tl::test::TSessionFixture {
protected:
  void SetUp() override {
    Exec("delete from TBL_ORGUNIT_UNITS");
    for (const auto &e : OrgUnits::LoadElements())
      OrgUnits::DeleteElement(e.OE_ID);
    LogOnSession(1);
    // the module windows are children of the program's main window
    FMain = TCustomForm::Create<TForm>(Application);
    FMain->SetFormStyle(fsMDIForm);
    FPreviousMain = Application->MainForm();
    Application->SetMainForm(FMain);
  }
  void TearDown() override {
    Application->SetMainForm(FPreviousMain);
    FMain->Free();
    TSessionFixture::TearDown();
  }
  TForm *FMain = nullptr;
  TCustomForm *FPreviousMain = nullptr;
  // Chooses the row of the selection window whose second column shows the text.
  void ChooseInSelection(const std::string &text) {
    dialogs.OnModal([text](TCustomForm *f) {
      auto *sel = dynamic_cast<TvizSelectionForm *>(f);
      ASSERT_NE(sel, nullptr);
      int row = -1;
      for (int r = 0; r < tl::test::ShownRowCount(sel->grdSelectionGrid); ++r)
        for (int c = 0; c < 4; ++c)
          if (tl::test::ShownCellText(sel->grdSelectionGrid, r, c) == text)
            row = r;
      ASSERT_GE(row, 0) << text << " is not offered";
      tl::test::ClickCell(sel->grdSelectionGrid, row, 0);
      Click(sel->btnOk);
    });
  }
  static TfrmwizOrganizationUnit10 *Page(TCustomForm *f) {
    return dynamic_cast<TfrmwizOrganizationUnit10 *>(static_cast<TfrmvizWizardCustomMainForm *>(f)->Page());
  }
  static TButton *Finish(TCustomForm *f) { return static_cast<TfrmvizWizardCustomMainForm *>(f)->btnFinish; }
  // Runs the wizard of a new unit: element, name and parent as a user picks them.
  void NewUnit(TfrmMainOrganizationUnits *w, const std::string &element, const std::string &name,
               const std::string &parent = "") {
    dialogs.OnModal([&](TCustomForm *f) {
      auto *page = Page(f);
      ASSERT_NE(page, nullptr);
      ChooseInSelection(element);
      Click(page->btnType);
      EXPECT_EQ(page->edtType->Text(), element);
      TypeText(page->edtNaam, name);
      if (!parent.empty()) {
        ChooseInSelection(parent);
        Click(page->btnBehoortTot);
        EXPECT_EQ(page->edtBehoortTot->Text(), parent);
      }
      Click(Finish(f));
    });
    w->Action("ActNieuw")->Execute();
  }
  int RowOf(TfrmMainOrganizationUnits *w, const std::string &name) {
    for (int r = 1; r < w->grdUnits->RowCount(); ++r)
      if (w->grdUnits->Cells(2, r) == name)
        return r;
    return -1;
  }
  tl::test::ScriptedDialogs dialogs;
  tl::test::TScriptedPresenter messages;
};

TEST_F(OrgUnitWindows, AUnitTreeIsBuiltByTheWizardAndALoopIsRefused) {
  // the elements first, through their window
  auto *elements = TForm::Create<TfrmOrganizationElements>(Application);
  for (const char *name : {"Bedrijf", "Regio"}) {
    dialogs.OnModal([name](TCustomForm *f) {
      auto *dlg = dynamic_cast<TfrmOrganizationElementNewEdit *>(f);
      ASSERT_NE(dlg, nullptr);
      EXPECT_TRUE(dlg->edtNummer->ReadOnly());
      TypeText(dlg->edtOmschrijving, name);
      Click(dlg->btnOk);
    });
    elements->actInsert->Execute();
  }
  ASSERT_EQ(elements->Rows().size(), 2u);
  EXPECT_EQ(elements->grdElements->Cells(1, 2), "Regio");
  elements->Free();

  auto *w = TForm::Create<TfrmMainOrganizationUnits>(Application);
  NewUnit(w, "Bedrijf", "Schoon BV");
  NewUnit(w, "Regio", "Noord", "Schoon BV");
  NewUnit(w, "Regio", "Zuid", "Schoon BV");
  ASSERT_EQ(w->grdUnits->RowCount(), 4);
  // sorted on element, then number; each element numbers its own units
  EXPECT_EQ(w->grdUnits->Cells(2, 1), "Schoon BV");
  EXPECT_EQ(w->grdUnits->Cells(1, 1), "1");
  EXPECT_EQ(w->grdUnits->Cells(2, 2), "Noord");
  EXPECT_EQ(w->grdUnits->Cells(1, 2), "1");
  EXPECT_EQ(w->grdUnits->Cells(4, 2), "Schoon BV");
  EXPECT_EQ(w->grdUnits->Cells(5, 2), "Bedrijf");
  EXPECT_EQ(w->grdUnits->Cells(1, 3), "2");

  // the company under its own region: refused, the page stays and nothing changes
  w->grdUnits->SetRow(RowOf(w, "Schoon BV"));
  dialogs.OnModal([&](TCustomForm *f) {
    auto *page = Page(f);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->edtNaam->Text(), "Schoon BV");
    ChooseInSelection("Noord");
    Click(page->btnBehoortTot);
    EXPECT_NE(messages.Last().find("onder zichzelf"), std::string::npos) << messages.Last();
    EXPECT_EQ(page->edtBehoortTot->Text(), "");
    Click(Finish(f));
  });
  w->Action("ActWijzigen")->Execute();
  EXPECT_TRUE(Scalar("select OU_PARENT_ID from TBL_ORGUNIT_UNITS where OU_NAME = 'Schoon BV'").IsNull());
  EXPECT_EQ(dialogs.Pending(), 0);
  w->Free();
}

TEST_F(OrgUnitWindows, TheWizardPageGuardsTheInvoiceNumbers) {
  const int element = OrgUnits::NewElementId();
  OrgUnits::InsertElement(element, "Bedrijf", "");
  auto *w = TForm::Create<TfrmMainOrganizationUnits>(Application);
  dialogs.OnModal([&](TCustomForm *f) {
    auto *page = Page(f);
    ASSERT_NE(page, nullptr);
    ChooseInSelection("Bedrijf");
    Click(page->btnType);
    TypeText(page->edtNaam, "Factuur BV");
    EXPECT_FALSE(page->edtFactuurnummer->Visible());
    Click(page->chkFacturen);
    EXPECT_TRUE(page->edtFactuurnummer->Visible());
    page->edtFactuurnummer->SetText("100a");
    EXPECT_EQ(page->edtFactuurnummer->Text(), "100") << "a letter is removed again";
    page->edtFactuurnummer->SetText("123456789012345");
    EXPECT_EQ(page->edtFactuurnummer->Text(), "12345678901") << "at most 11 digits";
    page->edtFactuurnummer->SetText("1000");
    Click(page->chkCredit);
    page->edtCreditfactuurnummer->SetText("60999");
    dialogs.AnswerMessage(mrOk);
    Click(Finish(f));
    EXPECT_NE(dialogs.Last().Text.find("60000"), std::string::npos);
    page->edtCreditfactuurnummer->SetText("61000");
    Click(Finish(f));
  });
  w->Action("ActNieuw")->Execute();
  const int unit = Scalar("select OU_ID from TBL_ORGUNIT_UNITS where OU_NAME = 'Factuur BV'").AsInteger();
  EXPECT_EQ(GetSetting("GN_INVOICENBR_" + std::to_string(unit), "", 3), "1000");
  EXPECT_EQ(GetSetting("GN_INVOICENBR_CREDIT_" + std::to_string(unit), "", 3), "61000");
  EXPECT_EQ(dialogs.Pending(), 0);
  w->Free();
}

TEST_F(OrgUnitWindows, DeletingAsksAndRefusesAUnitTiedToRecords) {
  const int element = OrgUnits::NewElementId();
  OrgUnits::InsertElement(element, "Bedrijf", "");
  Tdm_wizOrganizationUnits dm;
  dm.ClearForNewUnit();
  dm.ElementId = element;
  dm.Name = "Gebruikt";
  dm.InsertOrgUnit();
  Exec("insert into TBL_ROWFILTER (RF_ROW_ID, RF_RD_ID, RF_OU_ID) values (7, 1, " + std::to_string(dm.OrgUnitId) + ")");
  auto *w = TForm::Create<TfrmMainOrganizationUnits>(Application);
  w->grdUnits->SetRow(1);
  ASSERT_EQ(w->FocusedUnit(), dm.OrgUnitId);
  ASSERT_TRUE(w->Action("actVerwijderen")->Enabled());
  w->Action("actVerwijderen")->Execute();
  EXPECT_EQ(messages.Last(), "Deze organisatie eenheid kan niet worden verwijderd omdat hij is verbonden met data.");
  Exec("delete from TBL_ROWFILTER");
  messages.Answers = {awCancel};
  w->Action("actVerwijderen")->Execute();
  EXPECT_EQ(messages.Last(), "Weet U zeker dat u Gebruikt wilt verwijderen.");
  EXPECT_EQ(Scalar("select count(*) from TBL_ORGUNIT_UNITS").AsInteger(), 1);
  messages.Answers = {awOK};
  w->Action("actVerwijderen")->Execute();
  EXPECT_EQ(Scalar("select count(*) from TBL_ORGUNIT_UNITS").AsInteger(), 0);
  w->Free();
}

} // namespace

namespace {

// An element changed by another user while its dialog is open is not overwritten: the save is
// refused in the clear text, the dialog comes back with what was typed, and the list shows the
// other user's change.
TEST_F(OrgUnitWindows, AnElementChangedMeanwhileIsRefusedAndTheDialogKeepsTheInput) {
  const int id = OrgUnits::NewElementId();
  OrgUnits::InsertElement(id, "Regio", "");
  auto *elements = TForm::Create<TfrmOrganizationElements>(Application);
  elements->grdElements->SetRow(1);
  dialogs.OnModal([&](TCustomForm *f) {
    auto *dlg = dynamic_cast<TfrmOrganizationElementNewEdit *>(f);
    ASSERT_NE(dlg, nullptr);
    Exec("update TBL_ORGUNIT_ELEMENT set OE_NAME = 'Rayon' where OE_ID = " + std::to_string(id)); // another user
    TypeText(dlg->edtOmschrijving, "Gebied");
    Click(dlg->btnOk);
  });
  dialogs.OnModal([&](TCustomForm *f) {
    auto *dlg = dynamic_cast<TfrmOrganizationElementNewEdit *>(f);
    ASSERT_NE(dlg, nullptr);
    EXPECT_NE(messages.Last().find("door een andere gebruiker gewijzigd"), std::string::npos) << messages.Last();
    EXPECT_EQ(dlg->edtOmschrijving->Text(), "Gebied") << "what was typed is still there";
    EXPECT_EQ(elements->grdElements->Cells(1, 1), "Rayon");
    Click(dlg->btnCancel);
  });
  elements->actEdit->Execute();
  EXPECT_EQ(Scalar("select OE_NAME from TBL_ORGUNIT_ELEMENT where OE_ID = " + std::to_string(id)).AsString(), "Rayon");
  EXPECT_EQ(dialogs.Pending(), 0);
  elements->Free();
}

} // namespace
