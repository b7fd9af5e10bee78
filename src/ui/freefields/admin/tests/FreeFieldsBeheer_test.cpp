// The free fields and screens administration, driven as an administrator drives it: fields,
// groups and group layouts through their dialogs, and the screen designer opened from the
// screens tree with the preview of the saved form.

#include <gtest/gtest.h>

#include "FreeFieldsTestData.h"
#include "SessionFixture.h"
#include "core/objects/docUserMessaging.h"
#include "core/session/Dm_Instellingen.h"
#include "db/DBUtils.h"
#include "platform/designer/CompPalette.h"
#include "platform/designer/Designer.h"
#include "platform/designer/DesignerTestKit.h"
#include "platform/designer/Inspectors.h"
#include "platform/grid/Grids.h"
#include "platform/grid/cxTL.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "platform/vcl/ToolEdit.h"
#include "ui/MessageForms.h"
#include "ui/freefields/DM_VrijeVeldenEnSchermenBeheer.h"
#include "ui/freefields/Frm_SchermOntwerp.h"
#include "ui/freefields/Frm_VrijeVeldenDialogs.h"
#include "ui/freefields/admin/Frm_VrijeVeldenEnSchermenBeheer.h"
#include "ui/freefields/un_FreeForm.h"
#include "ui/vizDBGrid.h"

using namespace tl::test;

namespace {

struct ShownMessages : IdocMessageSink {
  std::vector<std::string> Texts;
  void LogMessage(TdocMessage *message) override { Texts.push_back(message->Text()); }
};

class FreeFieldsBeheer : public TSessionFixture {
protected:
  void SetUp() override {
    ClearFreeFields();
    // The relations of the relations module, as far as the layout checks read them.
    if (SelectSingleValue("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'TBL_RELATIONS'").AsInteger() == 0)
      Exec("create table TBL_RELATIONS (REL_ID integer not null primary key, REL_KIND_ID integer)");
    Exec("delete from TBL_DESCRIPTIONS where DS_ID in (9301, 9302)");
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION, DS_FIELDNAME) "
         "values (9301, 'FFC', 1, 'Relaties', 'RELKIND')");
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) "
         "values (9302, 'RELKIND', 5, 'Crediteuren')");
    Exec("delete from TBL_ACTIVITIES where ACT_ID in (50001, 50002, 50003, 50105, 51005, 50505, 51505)");
    for (int a : {50001, 50002, 50003})
      Exec("insert into TBL_ACTIVITIES (ACT_ID, ACT_NAME, MODULE_ID) values (" + std::to_string(a) + ", 'beheer', 22)");
    LogOnSession(1);
    SetUserMessaging(std::make_unique<TdocUserMessaging>(&FMessages, nullptr));
    tl::ui::InstallMessageWindows();
    FMain = TCustomForm::Create<TForm>(Application);
    FMain->SetFormStyle(fsMDIForm);
    FPreviousMain = Application->MainForm();
    Application->SetMainForm(FMain);
    FMain->Show();
  }
  void TearDown() override {
    if (w) {
      w->Hide();
      w->Free();
    }
    Application->SetMainForm(FPreviousMain);
    FMain->Hide();
    FMain->Free();
    tl::ui::RemoveMessageWindows();
    SetUserMessaging(nullptr);
    TSessionFixture::TearDown();
  }
  void Open() {
    w = TForm::Create<TfrmVrijeVeldenEnSchermenBeheer>(Application);
    w->Show();
    Realize(w);
  }
  static int Count(const std::string &sql) { return SelectSingleValue(sql).AsInteger(); }

  ShownMessages FMessages;
  ScriptedDialogs FDialogs;
  TForm *FMain = nullptr;
  TCustomForm *FPreviousMain = nullptr;
  TfrmVrijeVeldenEnSchermenBeheer *w = nullptr;
};

TEST_F(FreeFieldsBeheer, ANewLookupFieldIsSavedWithItsChoicesAndCannotGoOnceItHasValues) {
  Open();
  w->pgcVrijeVeldenEnSchermenBeheer->SetActivePage(w->tabVelden);
  w->dbgVrijeVelden->SetFocus();
  // A lookup field without choices is refused; with two it is saved.
  FDialogs.OnModal([&](TCustomForm *f) {
    auto *dlg = static_cast<TfrmNewEditField *>(f);
    TypeText(dlg->edtName, "Kleur");
    ChooseItem(dlg->cmbTypeList, ffkLookup);
    EXPECT_TRUE(dlg->sgValues->Enabled());
    EXPECT_FALSE(dlg->cmbStamLijst->Enabled());
    FDialogs.OnModal([](TCustomForm *msg) { msg->SetModalResult(mrOk); });
    dlg->SetModalResult(mrOk);
    bool canClose = true;
    dlg->FormCloseQuery(dlg, canClose);
    EXPECT_FALSE(canClose);
    EXPECT_NE(FMessages.Texts.back().find("waarde voor de opzoeklijst"), std::string::npos);
    dlg->sgValues->SetCells(0, 1, "rood");
    dlg->sgValues->SetCells(1, 1, "warm");
    dlg->sgValues->SetCells(0, 2, "blauw");
    Click(dlg->btnOk);
  });
  w->Action("ActNieuw")->Execute();
  const int id = SelectSingleValue("select FF_ID from TBL_FREEFIELD where FF_NAME = 'Kleur'").AsInteger();
  ASSERT_GT(id, 0);
  EXPECT_EQ(SelectSingleValue("select FF_TYPE from TBL_FREEFIELD where FF_ID = :I", {{"I", id}}).AsInteger(), ffkLookup);
  EXPECT_EQ(Count("select count(*) from TBL_FREEFIELDVALUE where FFV_STANDARD = 'T' and FFV_FREEFIELD_ID = " +
                  std::to_string(id)),
            2);
  EXPECT_EQ(SelectSingleValue("select FFV_REMARK from TBL_FREEFIELDVALUE where FFV_VALUE = 'rood'").AsString(), "warm");
  // With a value at a record the field stays.
  NewValue(id, 77, "rood");
  w->DataModule()->qryLoadAllFields->Locate("FF_ID", Variant(id));
  w->dbgVrijeVelden->SetFocus();
  w->CurrentFieldId = id;
  FDialogs.OnModal([](TCustomForm *msg) { msg->SetModalResult(mrOk); });
  w->Action("actVerwijderen")->Execute();
  EXPECT_EQ(FMessages.Texts.back(), "Dit veld heeft al een waarde en kan dus niet verwijderd worden.");
  EXPECT_EQ(Count("select count(*) from TBL_FREEFIELD where FF_ID = " + std::to_string(id)), 1);
}

TEST_F(FreeFieldsBeheer, AGroupGetsItsFieldsInTheChosenOrder) {
  const int a = NewField("Straat", ffkText), b = NewField("Huisnummer", ffkNumeric), c = NewField("Plaats", ffkText);
  Open();
  w->dbgGroups->SetFocus();
  FDialogs.OnModal([&](TCustomForm *f) {
    auto *dlg = static_cast<TfrmNewEditGroup *>(f);
    TypeText(dlg->edtName, "Adres");
    auto *available = dlg->DataModule()->kbmAllFields;
    for (int id : {a, b, c}) {
      ASSERT_TRUE(available->Locate("FF_ID", Variant(id)));
      dlg->actAdd->Execute();
    }
    // Orders 3, 2, 1: the field added last comes first; Up on the first changes nothing.
    auto *chosen = dlg->DataModule()->kbmFieldGroup;
    chosen->Locate("FF_ID", Variant(a));
    dlg->actUp->Execute();
    Click(dlg->btnOk);
  });
  w->Action("ActNieuw")->Execute();
  const int group = SelectSingleValue("select FG_ID from TBL_FREEGROUP where FG_NAME = 'Adres'").AsInteger();
  ASSERT_GT(group, 0);
  TFreeFieldGroup g;
  g.Load(group);
  EXPECT_EQ(g.FieldIds, Ids({c, a, b}));
}

TEST_F(FreeFieldsBeheer, AGroupLayoutSwitchesTheValueRightsOnAndItsDeletionOff) {
  const int f1 = NewField("Straat", ffkText);
  const int g1 = NewGroup("Adres", {f1});
  const int g2 = NewGroup("Overig", {f1});
  Open();
  FDialogs.OnModal([&](TCustomForm *f) {
    auto *dlg = static_cast<TfrmNewEditGroupOrigin *>(f);
    // What the category and type selections give.
    dlg->Origin = 1;
    dlg->edtCategory->SetText("Relaties");
    dlg->TypeGroup = "RELKIND";
    dlg->TypeId = 5;
    dlg->edtType->SetText("Crediteuren");
    for (int g : {g1, g2}) {
      ASSERT_TRUE(dlg->DataModule()->kbmGroups->Locate("FG_ID", Variant(g)));
      dlg->actAdd->Execute();
    }
    Click(dlg->btnOk);
  });
  w->dtlModuleGroupsFields->SetFocus();
  w->Action("ActNieuw")->Execute();
  EXPECT_EQ(Count("select count(*) from TBL_FREEGROUPORIGIN where FGO_ORIGIN = 1 and FGO_TYPE = 5"), 2);
  EXPECT_EQ(Count("select count(*) from TBL_ACTIVITIES where ACT_ID in (50105, 51005)"), 2);
  // A second layout may not take groups that are attached already.
  FDialogs.OnModal([&](TCustomForm *f) {
    auto *dlg = static_cast<TfrmNewEditGroupOrigin *>(f);
    EXPECT_FALSE(dlg->DataModule()->kbmGroups->Locate("FG_ID", Variant(g1)));
  });
  w->Action("ActNieuw")->Execute();
  // Deleting the layout (a top node of the tree) removes it and switches the rights off again.
  auto *tree = w->DataModule()->kbmTreeView;
  ASSERT_TRUE(tree->Locate("ParentID;Omschrijving", VarArrayOf({-1, "Crediteuren"})));
  w->dtlModuleGroupsFields->SetFocus();
  w->dtlModuleGroupsFieldsEnter(w->dtlModuleGroupsFields);
  FDialogs.OnModal([](TCustomForm *msg) { Click(msg->Find<TButton>("btnYes")); });
  w->Action("actVerwijderen")->Execute();
  EXPECT_EQ(Count("select count(*) from TBL_FREEGROUPORIGIN"), 0);
  EXPECT_EQ(Count("select count(*) from TBL_ACTIVITIES where ACT_ID in (50105, 51005)"), 0);
}

TEST_F(FreeFieldsBeheer, TheScreensTreeOpensTheDesignerAndShowsTheSavedForm) {
  const int f1 = NewField("Straat", ffkText);
  const int g1 = NewGroup("Adres", {f1});
  TFreeFieldGroupOrigin o;
  o.SaveCombination(Ids({g1}), 1, 5, "T");
  Open();
  w->pgcVrijeVeldenEnSchermenBeheer->SetActivePage(w->tabFormulieren);
  ASSERT_TRUE(w->DataModule()->kbmTreeView->Locate("ParentID", Variant(-1)));
  w->dtlSchermen->SetFocus();
  w->dtlSchermenEnter(w->dtlSchermen);
  EXPECT_FALSE(w->Action("ActNieuw")->Enabled()) << "no new layout from the screens tree";
  FDialogs.OnModal([&](TCustomForm *f) {
    auto *designer = static_cast<TfrmSchermOntwerp *>(f);
    EXPECT_EQ(designer->TypeId, 5);
    EXPECT_EQ(designer->Origin, 1);
    Realize(designer);
    Click(designer->DCCompPalette->ButtonOf("TEdit"));
    DesignClick(TfrmSchermOntwerp::Surface()->DreamDesigner, 20, 20);
    const int straat = designer->DataSetInspector->Editor()->Items()->IndexOf("Straat");
    ChooseItem(designer->DataSetInspector->Editor(), straat);
    TypeText(designer->edtName, "Crediteur extra");
    Click(designer->btnOk);
  });
  w->Action("ActWijzigen")->Execute();
  EXPECT_EQ(Count("select count(*) from TBL_FREEFORMS where FF_TYPE = 5 and FF_ORIGIN = 1"), 1);
  EXPECT_EQ(Count("select count(*) from TBL_ACTIVITIES where ACT_ID in (50505, 51505)"), 2);
  ASSERT_NE(w->Preview(), nullptr) << "the preview shows the saved form";
  EXPECT_NE(w->Preview()->Find<TEdit>("Edit1"), nullptr);
  EXPECT_FALSE(w->Preview()->DreamDesigner->Active());
}

TEST_F(FreeFieldsBeheer, TheSettingsBringTheKindQuestionBack) {
  SetSetting("NeverShowMsgAgainAllowTypeWithComponent", "T", 50, 1);
  SetSetting("AllowAllowTypeWithComponent", "T", 50, 1);
  Open();
  for (bool ticked : {false, true}) {
    FDialogs.OnModal([ticked](TCustomForm *f) {
      auto *dlg = static_cast<TfrmVrijeVeldenEnSchermenInstellingen *>(f);
      dlg->chkMeldingTypeVeldControleHerstellen->SetChecked(ticked);
      Click(dlg->btnOk);
    });
    w->Action("actInstellingen")->Execute();
    EXPECT_EQ(GetSetting("NeverShowMsgAgainAllowTypeWithComponent", "F", 50, 1), ticked ? "F" : "T");
  }
}

} // namespace
