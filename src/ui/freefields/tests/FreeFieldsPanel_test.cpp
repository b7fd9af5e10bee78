// The free-field panel at a record, driven as a user drives it, on a fresh administration with
// a logged-on user.

#include <gtest/gtest.h>

#include "FreeFieldsTestData.h"
#include "SessionFixture.h"
#include "core/objects/docUserMessaging.h"
#include "platform/grid/cxTL.h"
#include "platform/unidac/UniError.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "platform/vcl/ToolEdit.h"
#include "platform/grid/GridTestKit.h"
#include "ui/MessageForms.h"
#include "ui/vizDBGrid.h"
#include "ui/vizSelection.h"
#include "ui/vizSelectionForm.h"
#include "ui/freefields/DM_VrijeVeldenEnSchermenBeheer.h"
#include "ui/freefields/Frm_FreeFieldValueAtItem.h"
#include "ui/freefields/Frm_VrijeVeldenAtItems.h"
#include "ui/freefields/Frm_VrijeVeldenGrid.h"
#include "platform/vcl/Menus.h"

namespace {

// Keeps the texts of the messages the user was shown.
struct ShownMessages : IdocMessageSink {
  std::vector<std::string> Texts;
  void LogMessage(TdocMessage *message) override { Texts.push_back(message->Text()); }
};

// Relations of kind 2 (origin 1, type 2) have the group "Algemeen" with a text, a number and a
// yes/no field; the user may edit their values.
class FreeFieldsPanel : public tl::test::TSessionFixture {
protected:
  void SetUp() override {
    tl::test::ClearFreeFields();
    Exec("delete from TBL_ACTIVITIES where ACT_ID in (51002)");
    Exec("insert into TBL_ACTIVITIES (ACT_ID, ACT_NAME, MODULE_ID) values (51002, "
         "'+ RelatieType = Edit Vrije velden bij Relatietype', 22)");
    FCode = tl::test::NewField("Sleutelnummer", ffkText);
    FCount = tl::test::NewField("Aantal", ffkNumeric);
    FOk = tl::test::NewField("Gekeurd", ffkBoolean);
    FGroup = tl::test::NewGroup("Algemeen", {FCode, FCount, FOk});
    TFreeFieldGroupOrigin o;
    o.SaveCombination(std::to_string(FGroup), 1, 2, "T");
    LogOnSession(1);
    SetUserMessaging(std::make_unique<TdocUserMessaging>(&FMessages, nullptr));
    tl::ui::InstallMessageWindows();
    FWindow = TCustomForm::Create<TForm>(nullptr);
    FWindow->SetBounds(0, 0, 700, 500);
  }
  void TearDown() override {
    FWindow->Free();
    tl::ui::RemoveMessageWindows();
    SetUserMessaging(nullptr);
    TSessionFixture::TearDown();
  }
  // The panel as a record window embeds it, showing the record.
  TfrmVrijeVeldenAtItems *OpenPanel(int type, int origin, int master) {
    auto *p = TCustomForm::Create<TfrmVrijeVeldenAtItems>(FWindow);
    p->SetParent(FWindow);
    p->SetAlign(alClient);
    p->SetBorderStyle(bsNone);
    FWindow->Show();
    p->Show();
    p->ShowItem(type, origin, master);
    tl::test::Realize(FWindow);
    return p;
  }
  // Puts the tree's cursor on the field row and gives the tree the focus.
  static void FocusField(TfrmVrijeVeldenAtItems *p, const std::string &name) {
    p->dtlModuleGroupsFields->SetFocus();
    ASSERT_TRUE(p->DataModule()->kbmFreeFieldAtItem->Locate("Omschrijving", name));
  }
  static std::string Shown(TfrmVrijeVeldenAtItems *p, const std::string &name) {
    auto *t = p->DataModule()->kbmFreeFieldAtItem;
    return t->Locate("Omschrijving", name) ? t->FieldByName("Value")->AsString() : "<none>";
  }
  std::string Stored(int field, int master = 100) {
    return Scalar("select FFV_VALUE from TBL_FREEFIELDVALUE where FFV_FREEFIELD_ID = " + std::to_string(field) +
                  " and FFV_MASTER = " + std::to_string(master))
        .AsString();
  }
  ShownMessages FMessages;
  TForm *FWindow = nullptr;
  int FCode = 0, FCount = 0, FOk = 0, FGroup = 0;
  tl::test::ScriptedDialogs FDialogs;
};

TEST_F(FreeFieldsPanel, AValueTypedAtARecordIsSavedAndShownWhenTheRecordIsOpenedAgain) {
  auto *p = OpenPanel(2, 1, 100);
  EXPECT_EQ("", Shown(p, "Sleutelnummer"));
  FocusField(p, "Sleutelnummer");
  FDialogs.OnModal([](TCustomForm *f) {
    auto *d = dynamic_cast<TfrmFreeFieldValueAtItem *>(f);
    ASSERT_NE(nullptr, d);
    EXPECT_EQ("Sleutelnummer", d->lblVeldwaarde->Caption());
    EXPECT_TRUE(d->cmbWaarde->Visible());
    EXPECT_FALSE(d->chkWaarde->Visible());
    tl::test::TypeText(d->cmbWaarde, "A-12");
    tl::test::TypeText(d->edtOmschrijving, "kluis 3");
    tl::test::Click(d->btnOk);
  });
  p->actWijzigen->Execute();
  EXPECT_EQ("A-12", Stored(FCode));
  EXPECT_EQ("A-12", Shown(p, "Sleutelnummer"));

  // The record window is closed and the record opened again.
  p->Free();
  auto *again = OpenPanel(2, 1, 100);
  EXPECT_EQ("A-12", Shown(again, "Sleutelnummer"));
  EXPECT_EQ("kluis 3", again->DataModule()->kbmFreeFieldAtItem->FieldByName("Remark")->AsString());
  // Another record has its own, empty value.
  again->ShowItem(2, 1, 101);
  EXPECT_EQ("", Shown(again, "Sleutelnummer"));

  // Changed once more: the same value row is updated, no second value appears.
  again->ShowItem(2, 1, 100);
  FocusField(again, "Sleutelnummer");
  FDialogs.OnModal([](TCustomForm *f) {
    auto *d = dynamic_cast<TfrmFreeFieldValueAtItem *>(f);
    EXPECT_EQ("A-12", d->cmbWaarde->Text());
    d->cmbWaarde->SetText("");
    tl::test::TypeText(d->cmbWaarde, "B-7");
    tl::test::Click(d->btnOk);
  });
  again->actWijzigen->Execute();
  EXPECT_EQ("B-7", Stored(FCode));
  EXPECT_EQ(1, Scalar("select count(*) from TBL_FREEFIELDVALUE").AsInteger());
  EXPECT_EQ(0, FDialogs.Pending());
}

TEST_F(FreeFieldsPanel, AnotherUsersChangeMadeWhileTheDialogIsOpenIsNotOverwritten) {
  tl::test::NewValue(FCode, 100, "A-12");
  auto *p = OpenPanel(2, 1, 100);
  FocusField(p, "Sleutelnummer");
  FDialogs.OnModal([&](TCustomForm *f) {
    auto *d = dynamic_cast<TfrmFreeFieldValueAtItem *>(f);
    // Meanwhile another user saves the same value.
    Exec("update TBL_FREEFIELDVALUE set FFV_VALUE = 'C-1'");
    d->cmbWaarde->SetText("B-7");
    tl::test::Click(d->btnOk);
  });
  EXPECT_THROW(p->actWijzigen->Execute(), ERecordChanged);
  EXPECT_EQ("C-1", Stored(FCode));
}

TEST_F(FreeFieldsPanel, NumbersAreCheckedYesNoIsAFlag) {
  auto *p = OpenPanel(2, 1, 100);
  // Letters in a number field: the dialog refuses to close with a message, nothing is saved.
  FocusField(p, "Aantal");
  FDialogs.OnModal([](TCustomForm *f) {
    auto *d = dynamic_cast<TfrmFreeFieldValueAtItem *>(f);
    tl::test::TypeText(d->cmbWaarde, "twaalf");
    tl::test::Click(d->btnOk);
  });
  FDialogs.OnModal([](TCustomForm *msg) { msg->SetModalResult(mrOk); });
  p->actWijzigen->Execute();
  EXPECT_EQ((std::vector<std::string>{"Er is geen nummerieke waarde ingevuld. Vul een nummerieke waarde in."}),
            FMessages.Texts);
  EXPECT_EQ(0, Scalar("select count(*) from TBL_FREEFIELDVALUE").AsInteger());
  // A number written with the decimal comma passes.
  FocusField(p, "Aantal");
  FDialogs.OnModal([](TCustomForm *f) {
    auto *d = dynamic_cast<TfrmFreeFieldValueAtItem *>(f);
    tl::test::TypeText(d->cmbWaarde, "12,5");
    tl::test::Click(d->btnOk);
  });
  p->actWijzigen->Execute();
  EXPECT_EQ("12,5", Stored(FCount));

  FocusField(p, "Gekeurd");
  FDialogs.OnModal([](TCustomForm *f) {
    auto *d = dynamic_cast<TfrmFreeFieldValueAtItem *>(f);
    EXPECT_TRUE(d->chkWaarde->Visible());
    EXPECT_FALSE(d->cmbWaarde->Visible());
    EXPECT_FALSE(d->chkWaarde->Checked());
    tl::test::Click(d->chkWaarde);
    tl::test::Click(d->btnOk);
  });
  p->actWijzigen->Execute();
  EXPECT_EQ("T", Stored(FOk));
  EXPECT_EQ("Waar", Shown(p, "Gekeurd"));
  EXPECT_EQ(0, FDialogs.Pending());
}

TEST_F(FreeFieldsPanel, WithoutTheRightNothingChanges) {
  // Type 3 has no activity, so no one may edit its values.
  TFreeFieldGroupOrigin o;
  const int g = tl::test::NewGroup("Extra", {tl::test::NewField("Vrij", ffkText)});
  o.SaveCombination(std::to_string(g), 1, 3, "T");
  auto *p = OpenPanel(3, 1, 100);
  FocusField(p, "Vrij");
  FDialogs.OnModal([](TCustomForm *msg) { msg->SetModalResult(mrOk); });
  p->actWijzigen->Execute();
  ASSERT_EQ(1, FDialogs.Count(tl::DialogRequest::Modal)) << "the message, no value dialog";
  EXPECT_EQ("TStdMessageForm", FDialogs.Requests()[0].Text);
  EXPECT_EQ((std::vector<std::string>{"U heeft geen gebruikersrechten om aanpassingen te maken."}), FMessages.Texts);
  EXPECT_EQ(0, Scalar("select count(*) from TBL_FREEFIELDVALUE").AsInteger());
  EXPECT_EQ(53007, TfrmVrijeVeldenAtItems::EditRight(2, 7));
  EXPECT_EQ(55012, TfrmVrijeVeldenAtItems::EditRight(3, 12));
  EXPECT_EQ(59001, TfrmVrijeVeldenAtItems::EditRight(5, 1));
  EXPECT_EQ(0, TfrmVrijeVeldenAtItems::EditRight(6, 1));
}

TEST_F(FreeFieldsPanel, ANewValueIsAddedByGroupAndFieldAndAValueIsDeletedAfterYes) {
  auto *p = OpenPanel(2, 1, 100);
  p->dtlModuleGroupsFields->SetFocus();
  FDialogs.OnModal([&](TCustomForm *f) {
    auto *d = dynamic_cast<TfrmFreeFieldNewValueAtItem *>(f);
    ASSERT_NE(nullptr, d);
    auto pickFirst = [](TCustomForm *f) {
      auto *sel = static_cast<TvizSelectionForm *>(f);
      tl::test::ClickCell(sel->grdSelectionGrid, 0, 0);
      tl::test::Click(sel->btnOk);
    };
    // The one group is taken without showing its list; of its three fields the first is picked.
    d->edtGroep->ButtonClick(0);
    EXPECT_EQ("Algemeen", d->edtGroep->Text());
    FDialogs.OnModal(pickFirst);
    d->edtVeld->ButtonClick(0);
    EXPECT_EQ("Sleutelnummer", d->edtVeld->Text());
    EXPECT_TRUE(d->cmbWaarde->Visible());
    tl::test::TypeText(d->cmbWaarde, "Z-9");
    tl::test::TypeText(d->edtOpmerking, "reserve");
    tl::test::Click(d->btnOk);
  });
  p->actNieuw->Execute();
  EXPECT_EQ("Z-9", Stored(FCode));
  EXPECT_EQ("Z-9", Shown(p, "Sleutelnummer"));

  FocusField(p, "Sleutelnummer");
  FDialogs.OnModal([](TCustomForm *f) { tl::test::Click(f->Find<TButton>("btnNo")); });
  p->actDelete->Execute();
  EXPECT_EQ(1, Scalar("select count(*) from TBL_FREEFIELDVALUE").AsInteger());
  FocusField(p, "Sleutelnummer");
  FDialogs.OnModal([](TCustomForm *f) { tl::test::Click(f->Find<TButton>("btnYes")); });
  p->actDelete->Execute();
  EXPECT_EQ(0, Scalar("select count(*) from TBL_FREEFIELDVALUE").AsInteger());
  EXPECT_EQ("", Shown(p, "Sleutelnummer"));
}

TEST_F(FreeFieldsPanel, FieldsOnTheDesignedFormCanBeLeftOutAndTheChoiceIsKept) {
  tl::test::NewValue(FCode, 100, "A-12");
  tl::test::NewValue(FCode, 100, "A-13");
  Exec("insert into TBL_FREEFORMS (FF_ID, FF_TYPE, FF_ORIGIN, FF_NAME) values (1, 2, 1, 'Scherm')");
  Exec("insert into TBL_FREEFORMFIELDS (FFF_ID, FFF_FREEFORM_ID, FFF_FREEFIELD_ID, FFF_COMPONENT) values (1, 1, " +
       std::to_string(FCode) + ", 'Edit1')");
  auto *p = OpenPanel(2, 1, 100);
  auto names = [&] {
    std::vector<std::string> out;
    auto *t = p->DataModule()->kbmFreeFieldAtItem;
    for (t->First(); !t->Eof(); t->Next())
      out.push_back(t->FieldByName("Omschrijving")->AsString() + ":" + t->FieldByName("Value")->AsString());
    return out;
  };
  EXPECT_EQ((std::vector<std::string>{"Algemeen:", "Aantal:", "Gekeurd:", "Sleutelnummer:A-12",
                                      "Sleutelnummer:A-13"}),
            names());
  tl::test::Click(p->rdbAlleenNietOntworpenVelden);
  // The designed field's first value goes; the group, its second value and the other fields stay.
  EXPECT_EQ((std::vector<std::string>{"Algemeen:", "Aantal:", "Gekeurd:", "Sleutelnummer:A-13"}), names());
  // Closing and opening the record window again keeps the choice.
  TCloseAction action = caFree;
  p->FormClose(p, action);
  p->Free();
  auto *again = OpenPanel(2, 1, 100);
  EXPECT_TRUE(again->rdbAlleenNietOntworpenVelden->Checked());
  tl::test::Click(again->rdbAlle);
  TCloseAction keep = caFree;
  again->FormClose(again, keep);
}

TEST_F(FreeFieldsPanel, TheTableViewOpensForTheRecordsOriginAndType) {
  // The relations module's view, as far as the table reads it.
  if (!ViewExists("VW_RELATION")) {
    Exec("create table TST_RELATIONS (REL_ID integer not null, REL_KIND_ID integer, CN_LASTNAME varchar(60))");
    Exec("create view VW_RELATION as select REL_ID, REL_KIND_ID, CN_LASTNAME from TST_RELATIONS");
  }
  auto *p = OpenPanel(2, 1, 100);
  FDialogs.OnModal([](TCustomForm *f) {
    auto *grid = dynamic_cast<TfrmVrijeVeldenGrid *>(f);
    ASSERT_NE(nullptr, grid);
    EXPECT_EQ(1, grid->Origin());
    EXPECT_EQ(2, grid->TypeId);
    tl::test::Click(grid->btnCancel);
  });
  tl::test::ClickMenu(p->TabelWeergave1);
  EXPECT_EQ(1, FDialogs.Count(tl::DialogRequest::Modal));
}

TEST_F(FreeFieldsPanel, OpenDocumentOpensOnlyADocumentFieldsFile) {
  const int contract = tl::test::NewField("Contract", ffkDocument);
  const int g = tl::test::NewGroup("Stukken", {contract});
  TFreeFieldGroupOrigin o;
  o.Load(Scalar("select min(FGO_ID) from TBL_FREEGROUPORIGIN").AsInteger());
  o.SaveCombination(tl::test::Ids({FGroup, g}), 1, 2, "T,T");
  tl::test::NewValue(contract, 100, "/srv/stukken/contract-100.pdf");
  auto *p = OpenPanel(2, 1, 100);
  FocusField(p, "Sleutelnummer");
  p->dtlModuleGroupsFieldsCanNodeSelected(p->dtlModuleGroupsFields);
  EXPECT_FALSE(p->actOpenDoc->Enabled());
  FocusField(p, "Contract");
  EXPECT_EQ("Document", p->DataModule()->kbmFreeFieldAtItem->FieldByName("Type")->AsString());
  p->dtlModuleGroupsFieldsCanNodeSelected(p->dtlModuleGroupsFields);
  EXPECT_TRUE(p->actOpenDoc->Enabled());
  p->actOpenDoc->Execute();
  ASSERT_EQ(1, FDialogs.Count(tl::DialogRequest::Shell));
  EXPECT_EQ("/srv/stukken/contract-100.pdf", FDialogs.Last().Text);
}

} // namespace
