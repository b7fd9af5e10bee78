#include <gtest/gtest.h>

#include "RelationsFixture.h"
#include "platform/grid/GridTestKit.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "relations/DM_Relations.h"
#include "relations/Frm_AllRelation.h"
#include "relations/Frm_OneRelatie.h"
#include "relations/Frm_RelationDataViews.h"
#include "ui/Frm_DescriptionSelection.h"
#include "ui/vizDBGrid.h"

// Which of the relation's e-mail addresses invoices, reminders and orders go to.
namespace {

using tl::test::Click;

class EmailChoice : public tl::test::TRelationsFixture {
protected:
  TFrmAllRelation *OpenOn(int relId) {
    auto *w = TForm::Create<TFrmAllRelation>(Application);
    w->Show();
    w->pgcRelatieType->SetActivePage(w->tabAlle);
    w->pgcRelatieTypeChange(w->pgcRelatieType);
    w->RelationsModule->LocateRelation(relId);
    w->tmrChangeRelationTimer(nullptr);
    return w;
  }
  // Chooses the row of the picker that shows the address.
  void ChooseAddress(const std::string &address) {
    dialogs.OnModal([address](TCustomForm *f) {
      auto *d = dynamic_cast<TFrm_DescriptionSelection *>(f);
      ASSERT_NE(d, nullptr);
      int row = -1;
      for (int r = 0; r < tl::test::ShownRowCount(d->dxDBSearch); ++r)
        for (int c = 0; c < 2; ++c)
          if (tl::test::ShownCellText(d->dxDBSearch, r, c) == address)
            row = r;
      ASSERT_GE(row, 0) << address;
      tl::test::ClickCell(d->dxDBSearch, row, 1);
      Click(d->Btn_Ok);
    });
  }
  int Column(const std::string &sql) { return Scalar(sql).AsInteger(); }
  tl::test::ScriptedDialogs dialogs;
  tl::test::TMessagesSeen messages{dialogs};
  tl::test::ManualClock clock;
};

TEST_F(EmailChoice, ADebtorChoosesAmongItsAddressesForInvoicesAndTheCopy) {
  const int debtor = MakeRelation(11, "Hotel De Keizer");
  auto *w = OpenOn(debtor);
  const int office = w->RelationsModule->AddCommunication(debtor, 4, "kantoor@keizer.example");
  const int invoices = w->RelationsModule->AddCommunication(debtor, 4, "facturen@keizer.example");
  w->tmrChangeRelationTimer(nullptr);
  TFrmfactuurgegevens *view = w->OneRelation->InvoicingDataView;
  const std::string where = " from TBL_DEBITEUR_FACTUUR where DF_RELATION_ID = " + std::to_string(debtor);
  ChooseAddress("facturen@keizer.example");
  Click(view->chkInvByEmail);
  EXPECT_EQ(Column("select DF_INVOICEBYEMAIL" + where), 1);
  EXPECT_EQ(Column("select DF_COMM_ID" + where), invoices);
  EXPECT_EQ(view->CmbInvEmail->Text(), "facturen@keizer.example");
  // a second box leaves the address chosen
  Click(view->chkRemByEmail);
  EXPECT_EQ(Column("select DF_COMM_ID" + where), invoices);
  ChooseAddress("kantoor@keizer.example");
  Click(view->btnInvCCEmail);
  EXPECT_EQ(Column("select DF_CC_COMM_ID" + where), office);
  EXPECT_EQ(view->CmbInvCCEmail->Text(), "kantoor@keizer.example");
  Click(view->btnClearCC);
  EXPECT_EQ(Column("select DF_CC_COMM_ID" + where), -1);
  EXPECT_EQ(view->CmbInvCCEmail->Text(), "");
  // the address in use cannot go
  messages.Box(mrYes);
  messages.Box();
  ASSERT_TRUE(w->RelationsModule->QryCommunicatie->Locate("COM_ID", Variant(invoices)));
  w->OneRelation->actCommunicatieVerwijderenExecute(nullptr);
  EXPECT_EQ(Count("select count(*) from TBL_COMMUNICATIE where COM_ID = " + std::to_string(invoices)), 1);
  w->Free();
}

TEST_F(EmailChoice, ADebtorWithoutAddressIsToldAndItsBoxesCleared) {
  const int debtor = MakeRelation(11, "Debiteur zonder email");
  auto *w = OpenOn(debtor);
  TFrmfactuurgegevens *view = w->OneRelation->InvoicingDataView;
  messages.Box();
  Click(view->chkRemByEmail);
  EXPECT_EQ(messages.Last(), "Voor deze debiteur is nog geen email adres aanwezig. U kunt deze toevoegen in de module "
                             "Relatie als Communicatie item.");
  EXPECT_EQ(Column("select DF_REMAINDER_BYEMAIL from TBL_DEBITEUR_FACTUUR where DF_RELATION_ID = " + std::to_string(debtor)),
            0);
  EXPECT_FALSE(view->chkRemByEmail->Checked());
  w->Free();
}

TEST_F(EmailChoice, ACreditorsOnlyAddressIsTakenAndGoesWhenTheBoxIsCleared) {
  const int creditor = MakeRelation(12, "Groothandel Zeepsop");
  auto *w = OpenOn(creditor);
  const int mail = w->RelationsModule->AddCommunication(creditor, 4, "orders@zeepsop.example");
  TFrmAdvancedCrediteur *view = w->OneRelation->CreditorDataView;
  ASSERT_TRUE(view->ShowRelation(creditor));
  const std::string where = " from TBL_CREDITEUR_FACTUUR where CF_RELATION_ID = " + std::to_string(creditor);
  // one address is taken without asking
  EXPECT_TRUE(view->ChooseEmail(false, false));
  EXPECT_EQ(Column("select CF_COMM_ID" + where), mail);
  EXPECT_EQ(view->CmbInvEmail->Text(), "orders@zeepsop.example");
  EXPECT_FALSE(view->ChooseEmail(false, false)) << "an address chosen stays";
  if (view->cxDBChBInvByEmail->Visible()) {
    Click(view->cxDBChBInvByEmail);
    Click(view->cxDBChBInvByEmail);
    EXPECT_EQ(Column("select CF_COMM_ID" + where), 0) << "clearing the box clears the address";
  }
  w->Free();
}

} // namespace
