#include <gtest/gtest.h>

#include "reports/design/tests/DefinitionText.h"

#include "../../../../ui/orgunits/tests/ScriptedPresenter.h"
#include "core/objects/AlgFiles.h"
#include "core/session/tests/SessionFixture.h"
#include "platform/grid/GridTestKit.h"
#include "platform/grid/cxGrid.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "platform/win/RegistryTesting.h"
#include "platform/win/Registry.h"
#include "reports/data/frxBDEComponents.h"
#include "reports/data/frxDesgn.h"
#include "reports/design/ui/Frm_MainReportDesigner.h"
#include "reports/design/ui/Frm_ReportProperties.h"
#include "reports/overview/Frm_QvOverzichten.h"
#include "ui/vizSelection.h"
#include "ui/vizDBGrid.h"
#include "ui/vizSelectionForm.h"
#include <algorithm>

using namespace tl::report;
using tl::test::Click;

namespace {

constexpr int kGroup = 710;

class TDMTestHubReports : public TDMQVDesignReport {
  TL_CLASS(TDMTestHubReports, TDMQVDesignReport)
public:
  explicit TDMTestHubReports(TComponent *owner = nullptr) : TDMQVDesignReport(owner) {}
  std::string GetReportClassName() override { return "TDMTestHubReports"; }
};

} // namespace

TL_IMPLEMENT_COMPONENT(TDMTestHubReports, TDMQVDesignReport)
TL_REGISTER_CLASS(TDMTestHubReports)

namespace {
const bool registered = (DesignableReportClasses().Add("TDMTESTHUBREPORTS"), true);

std::string Definition(const std::string &title, const std::string &text) {
  TfrxReport r;
  r.ReportOptions.Name = title;
  r.Engine().AddBand(bkTitle, "Titel", 8).AddText(0, 0, 80, 6, text);
  return tl::test::DefinitionText(r);
}

class ReportDesignerHub : public tl::test::TSessionFixture {
protected:
  void SetUp() override {
    Exec("delete from TBL_WORKFLOW_DESC");
    Exec("delete from TBL_DESCRIPTIONS where DS_GROUP = 'RPTAB'");
    Exec("set generator GN_WORKFLOW_DESC to 500");
    Exec("insert into TBL_DESCRIPTIONS (DS_GROUP, DS_VALUE, DS_DESCRIPTION) values ('RPTAB', 3, 'Algemeen')");
    Insert(1, "Bezettingslijst", 0, "Bezetting", 3);
    Insert(2, "Urenlijst", 0, "Uren");
    Insert(3, "Systeemlijst", 1, "Systeem");
    LogOnSession(1);
    FMain = TCustomForm::Create<TForm>(Application);
    FMain->SetFormStyle(fsMDIForm);
    FPreviousMain = Application->MainForm();
    Application->SetMainForm(FMain);
    TfrmMainReportDesigner::ResetServiceCode();
  }
  void TearDown() override {
    if (hub) hub->Free();
    Application->SetMainForm(FPreviousMain);
    FMain->Free();
    SetDesignerWindow(nullptr);
    TSessionFixture::TearDown();
  }
  static void Insert(int id, const std::string &name, int system, const std::string &text, int tab = 0) {
    Connection().ExecSQL("insert into TBL_WORKFLOW_DESC (WFD_ID, WFD_DESCRIPTION, WFD_KIND, DOCUMENTCLASS, WFD_REPORT, "
                         "WFD_GROUP, WFD_REPORTORDER, WFD_SYSTEM) values (:I, :D, :K, :C, :R, :G, :O, :S)",
                         {Variant(id), Variant(name), Variant(kGroup), Variant("TDMTestHubReports"),
                          Variant(Definition(name, text)), tab ? Variant(tab) : Variant::Null(), Variant(id),
                          Variant(system)});
  }
  // Opens the hub as a module does: group, data module class, overview class.
  void Open(int group = kGroup, const char *module = "TDMTestHubReports",
            const char *overview = "TFrm_U_MdAlgemeenReports") {
    hub = TForm::Create<TfrmMainReportDesigner>(Application);
    hub->Show();
    SendMessage(hub->Handle(), 0x8069, 0, static_cast<LPARAM>(group));
    SendMessage(hub->Handle(), 0x8067, 0, reinterpret_cast<LPARAM>(module));
    SendMessage(hub->Handle(), 0x8068, 0, reinterpret_cast<LPARAM>(overview));
  }
  std::vector<std::string> ShownNames() {
    std::vector<std::string> out;
    for (int r = 0; r < tl::test::ShownRowCount(hub->grdReports); ++r)
      out.push_back(tl::test::ShownCellText(hub->grdReports, r, 1));
    return out;
  }
  // Clicks the row of the report with that name.
  void Choose(const std::string &name) {
    const auto names = ShownNames();
    for (size_t r = 0; r < names.size(); ++r)
      if (names[r] == name) {
        tl::test::ClickCell(hub->grdReports, static_cast<int>(r), 1);
        return;
      }
    FAIL() << "no row " << name;
  }
  TAction *Act(const char *name) { return hub->Action(name); }

  tl::test::ScriptedDialogs dialogs;
  tl::test::TScriptedPresenter messages;
  TfrmMainReportDesigner *hub = nullptr;
  TForm *FMain = nullptr;
  TCustomForm *FPreviousMain = nullptr;
};

TEST_F(ReportDesignerHub, MessagesConfigureTheListOfTheSet) {
  Open();
  EXPECT_EQ(hub->ReportGroup, kGroup);
  ASSERT_NE(hub->DesignModule, nullptr);
  EXPECT_EQ(hub->DesignModule->ClassName(), "TDMTestHubReports");
  EXPECT_EQ(hub->PrintFormClassName, "TFrm_U_MdAlgemeenReports");
  EXPECT_EQ(ShownNames(), (std::vector<std::string>{"Bezettingslijst", "Urenlijst", "Systeemlijst"}));
  EXPECT_EQ(tl::test::ShownCellText(hub->grdReports, 0, 2), "Algemeen");
  EXPECT_EQ(hub->FocusedReportId(), 1);

  // An unknown class leaves the hub as it was.
  TDMQVDesignReport *module = hub->DesignModule;
  SendMessage(hub->Handle(), 0x8067, 0, reinterpret_cast<LPARAM>("TDMBestaatNiet"));
  EXPECT_EQ(hub->DesignModule, module);
  EXPECT_EQ(ShownNames().size(), 3u);
}

TEST_F(ReportDesignerHub, ScriptsConfigureTheHubThroughItsProperties) {
  hub = TForm::Create<TfrmMainReportDesigner>(Application);
  hub->Show();
  SetPropValue(hub, "ReportGroup", Variant(kGroup));
  SetPropValue(hub, "ReportClassGroupName", Variant("TDMTestHubReports"));
  SetPropValue(hub, "PrintFormClassName", Variant("TFrm_U_MdAlgemeenReports"));
  EXPECT_EQ(GetPropValue(hub, "ReportGroup").AsInteger(), kGroup);
  EXPECT_EQ(GetPropValue(hub, "ReportClassGroupName").AsString(), "TDMTestHubReports");
  EXPECT_EQ(GetPropValue(hub, "PrintFormClassName").AsString(), "TFrm_U_MdAlgemeenReports");
  EXPECT_EQ(ShownNames().size(), 3u);
}

TEST_F(ReportDesignerHub, ClassBeforeGroupTakesTheGroupHeldBefore) {
  hub = TForm::Create<TfrmMainReportDesigner>(Application);
  hub->Show();
  SendMessage(hub->Handle(), 0x8067, 0, reinterpret_cast<LPARAM>("TDMTestHubReports"));
  SendMessage(hub->Handle(), 0x8069, 0, static_cast<LPARAM>(kGroup));
  ASSERT_NE(hub->DesignModule, nullptr);
  EXPECT_EQ(hub->DesignModule->ReportGroup, 0);
  EXPECT_TRUE(ShownNames().empty());
  SendMessage(hub->Handle(), 0x8067, 0, reinterpret_cast<LPARAM>("TDMTestHubReports"));
  EXPECT_EQ(hub->DesignModule->ReportGroup, kGroup);
  EXPECT_EQ(ShownNames().size(), 3u);
}

TEST_F(ReportDesignerHub, EmptyListDisablesEditDeleteAndSave) {
  Open(kGroup + 1);
  ASSERT_TRUE(ShownNames().empty());
  hub->grdReports->SetFocus();
  hub->grdReportsEnter(hub->grdReports);
  EXPECT_TRUE(Act("ActNieuw")->Enabled());
  EXPECT_FALSE(Act("ActWijzigen")->Enabled());
  EXPECT_FALSE(Act("actVerwijderen")->Enabled());
  EXPECT_FALSE(Act("actOpslaan")->Enabled());
}

TEST_F(ReportDesignerHub, NewReportIsDesignedNamedAndListed) {
  Open();
  SetDesignerWindow([](TfrxReport &report, TfrxDesigner *designer, bool) {
    report.Engine().AddBand(bkTitle, "Kop", 8).AddText(0, 0, 80, 6, "Nieuwe lijst");
    report.ReportOptions.Name = "Nieuwe lijst";
    designer->OnSaveReport(&report, false);
  });
  dialogs.OnModal([](TCustomForm *f) {
    auto *d = dynamic_cast<TfrmReportProperties *>(f);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->edtSequence->Text(), "0");
    tl::test::TypeText(d->edtName, "Nieuwe lijst");
    tl::test::TypeText(d->edtSequence, "4a2");
    EXPECT_EQ(d->edtSequence->Text(), "42");
    Click(d->chkNewTab);
    tl::test::TypeText(d->edtTab, "Planning");
    Click(d->btnOk);
  });
  Act("ActNieuw")->Execute();
  EXPECT_EQ(ShownNames(), (std::vector<std::string>{"Bezettingslijst", "Urenlijst", "Systeemlijst", "Nieuwe lijst"}));
  EXPECT_EQ(Scalar("select WFD_REPORTORDER from TBL_WORKFLOW_DESC where WFD_DESCRIPTION = 'Nieuwe lijst'").AsInteger(), 42);
  // The typed tab got the next free tab value.
  EXPECT_EQ(Scalar("select WFD_GROUP from TBL_WORKFLOW_DESC where WFD_DESCRIPTION = 'Nieuwe lijst'").AsInteger(), 4);
  EXPECT_EQ(Scalar("select DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_GROUP = 'RPTAB' and DS_VALUE = 4").AsString(),
            "Planning");
}

TEST_F(ReportDesignerHub, EditStoresWhatTheDesignerSaves) {
  Open();
  Choose("Urenlijst");
  std::string loaded;
  SetDesignerWindow([&](TfrxReport &report, TfrxDesigner *designer, bool) {
    loaded = report.Engine().Bands().at(0)->Objects.at(0).Text;
    report.Engine().Bands().at(0)->Objects.at(0).Text = "Uren per week";
    designer->OnSaveReport(&report, false);
  });
  Act("ActWijzigen")->Execute();
  EXPECT_EQ(loaded, "Uren");
  EXPECT_EQ(hub->FocusedReportId(), 2);
  auto m = TDMQuorvanel::Make<TDMTestHubReports>();
  m->LoadReport(2);
  EXPECT_EQ(m->frxReport->Engine().Bands().at(0)->Objects.at(0).Text, "Uren per week");
  EXPECT_FALSE(Scalar("select WFD_DATE_MODIFIED from TBL_WORKFLOW_DESC where WFD_ID = 2").IsNull());
}

TEST_F(ReportDesignerHub, DamagedReportIsRefusedWithAMessage) {
  Exec("update TBL_WORKFLOW_DESC set WFD_REPORT = 'geen rapport' where WFD_ID = 2");
  Open();
  Choose("Urenlijst");
  bool designed = false;
  SetDesignerWindow([&](TfrxReport &, TfrxDesigner *, bool) { designed = true; });
  Act("ActWijzigen")->Execute();
  EXPECT_FALSE(designed);
  EXPECT_NE(messages.Last().find("kan niet worden gelezen"), std::string::npos) << messages.Last();
  EXPECT_EQ(Scalar("select WFD_REPORT from TBL_WORKFLOW_DESC where WFD_ID = 2").AsString(), "geen rapport");
  EXPECT_EQ(ShownNames().size(), 3u);
}

TEST_F(ReportDesignerHub, CopyAddsARowAndDeleteAsksFirst) {
  Open();
  Choose("Bezettingslijst");
  Act("actKopieren")->Execute();
  EXPECT_EQ(ShownNames(), (std::vector<std::string>{"Bezettingslijst", "Urenlijst", "Systeemlijst", "Bezettingslijst"}));
  EXPECT_EQ(Scalar("select count(*) from TBL_WORKFLOW_DESC where WFD_DESCRIPTION = 'Bezettingslijst'").AsInteger(), 2);

  Choose("Urenlijst");
  messages.Answers.push_back(awNo);
  Act("actVerwijderen")->Execute();
  EXPECT_EQ(messages.Last(), "Weet u zeker dat u dit rapport wilt verwijderen");
  EXPECT_EQ(ShownNames().size(), 4u);
  messages.Answers.push_back(awYes);
  Act("actVerwijderen")->Execute();
  EXPECT_EQ(ShownNames(), (std::vector<std::string>{"Bezettingslijst", "Systeemlijst", "Bezettingslijst"}));
  EXPECT_EQ(Scalar("select count(*) from TBL_WORKFLOW_DESC where WFD_ID = 2").AsInteger(), 0);
}

TEST_F(ReportDesignerHub, ProtectedReportCannotBeDeletedAndAsksTheServiceCode) {
  Open();
  Choose("Systeemlijst");
  EXPECT_FALSE(Act("actVerwijderen")->Enabled());
  EXPECT_TRUE(hub->DesignModule->SystemReport);
  int designed = 0;
  SetDesignerWindow([&](TfrxReport &, TfrxDesigner *, bool) { ++designed; });

  // Cancelled: nothing happens, and the next time it asks again.
  dialogs.AnswerInput(false);
  Act("ActWijzigen")->Execute();
  EXPECT_EQ(designed, 0);
  // A wrong code: the message, nothing edited.
  dialogs.AnswerInput(true, std::to_string(TimeBasedCode() + 1));
  Act("ActWijzigen")->Execute();
  EXPECT_EQ(designed, 0);
  EXPECT_EQ(messages.Last(), "U heeft het verkeerde wachtwoord ingevoerd. U kunt de gegevens niet wijzigen.");
  EXPECT_EQ(dialogs.Count(tl::DialogRequest::Input), 2);
  // The right code opens it, and is not asked again in this run.
  dialogs.AnswerInput(true, std::to_string(TimeBasedCode()));
  Act("ActWijzigen")->Execute();
  EXPECT_EQ(designed, 1);
  Act("ActWijzigen")->Execute();
  EXPECT_EQ(designed, 2);
  EXPECT_EQ(dialogs.Count(tl::DialogRequest::Input), 3);
  EXPECT_EQ(dialogs.Pending(), 0);
}

TEST_F(ReportDesignerHub, PropertiesShowTheRowAndStoreTheChanges) {
  Open();
  Choose("Bezettingslijst");
  dialogs.OnModal([](TCustomForm *f) {
    auto *d = dynamic_cast<TfrmReportProperties *>(f);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->edtName->Text(), "Bezettingslijst");
    EXPECT_EQ(d->edtTab->Text(), "Algemeen");
    EXPECT_EQ(d->TabId, 3);
    EXPECT_EQ(d->edtSequence->Text(), "1");
    EXPECT_TRUE(d->edtTab->ReadOnly());
    // Alt+Backspace takes the tab away.
    tl::test::PressKey(d->edtTab, VK_BACK, ssAlt);
    EXPECT_EQ(d->edtTab->Text(), "");
    EXPECT_EQ(d->TabId, -1);
    d->edtName->SetText("Bezetting per object");
    d->cxFilter->SetText("Object=OBJ_ID");
    Click(d->btnOk);
  });
  hub->actProperties->Execute();
  EXPECT_EQ(ShownNames().at(0), "Bezetting per object");
  EXPECT_EQ(hub->FocusedReportId(), 1);
  EXPECT_TRUE(Scalar("select WFD_GROUP from TBL_WORKFLOW_DESC where WFD_ID = 1").IsNull());
  EXPECT_EQ(Scalar("select WFD_FILTER from TBL_WORKFLOW_DESC where WFD_ID = 1").AsString(), "Object=OBJ_ID");

  // Cancelled: nothing changes.
  dialogs.OnModal([](TCustomForm *f) {
    dynamic_cast<TfrmReportProperties *>(f)->edtName->SetText("Weg");
    Click(dynamic_cast<TfrmReportProperties *>(f)->btnCancel);
  });
  hub->actProperties->Execute();
  EXPECT_EQ(Scalar("select WFD_DESCRIPTION from TBL_WORKFLOW_DESC where WFD_ID = 1").AsString(), "Bezetting per object");
}

TEST_F(ReportDesignerHub, TheTabIsPickedFromTheTabsOfTheKind) {
  Exec("insert into TBL_DESCRIPTIONS (DS_GROUP, DS_VALUE, DS_DESCRIPTION) values ('RPTAB', 8, 'Leeg')");
  Open();
  Choose("Urenlijst");
  std::vector<std::string> offered;
  dialogs.OnModal([&](TCustomForm *f) {
    auto *d = dynamic_cast<TfrmReportProperties *>(f);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->TabId, -1);
    dialogs.OnModal([&](TCustomForm *s) {
      TDataSet *ds = d->selTabs->DataSource()->DataSet();
      for (ds->First(); !ds->Eof(); ds->Next()) offered.push_back(ds->FieldByName("DS_DESCRIPTION")->AsString());
      auto *sel = static_cast<TvizSelectionForm *>(s);
      tl::test::ClickCell(sel->grdSelectionGrid, 0, 0);
      Click(sel->btnOk);
    });
    d->edtTab->ButtonClick(0);
    EXPECT_EQ(d->edtTab->Text(), "Algemeen");
    EXPECT_EQ(d->TabId, 3);
    Click(d->btnOk);
  });
  hub->actProperties->Execute();
  // A tab without reports of this kind is not offered.
  EXPECT_EQ(offered, std::vector<std::string>{"Algemeen"});
  EXPECT_EQ(Scalar("select WFD_GROUP from TBL_WORKFLOW_DESC where WFD_ID = 2").AsInteger(), 3);
}

TEST_F(ReportDesignerHub, ThePopupMenuOffersTheActions) {
  Open();
  std::vector<std::string> captions;
  for (int i = 0; i < hub->pmuReports->Items()->Count(); ++i)
    captions.push_back(hub->pmuReports->Items()->Items(i)->Caption());
  EXPECT_EQ(captions, (std::vector<std::string>{"New", "Edit", "Copy", "Delete", "-", "Properties"}));
  Choose("Urenlijst");
  dialogs.OnModal([](TCustomForm *f) {
    EXPECT_EQ(dynamic_cast<TfrmReportProperties *>(f)->edtName->Text(), "Urenlijst");
  });
  tl::test::ClickMenu(hub->pmuReports->Items()->Items(5));
  EXPECT_EQ(dialogs.Pending(), 0);
}

TEST_F(ReportDesignerHub, TheOverviewOpensOnTheGroup) {
  Open();
  int kind = -1;
  std::string cls;
  dialogs.OnModal([&](TCustomForm *f) {
    cls = f->ClassName();
    kind = dynamic_cast<TFrmQvOverzichten *>(f)->ReportKind;
  });
  Act("actOverzichten")->Execute();
  EXPECT_EQ(cls, "TFrm_U_MdAlgemeenReports");
  EXPECT_EQ(kind, kGroup);
  EXPECT_EQ(frxDesignerComp(), hub->DesignModule->frxDesigner);
}

TEST_F(ReportDesignerHub, ListWidthIsKeptPerOverview) {
  tl::test::TScopedRegistryFiles registry;
  Open();
  hub->pnlReports->SetWidth(333);
  hub->Close();
  tl::test::ProcessEvents();
  hub = nullptr;
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKeyReadOnly(TfrmMainReportDesigner::LayoutKey("TFrm_U_MdAlgemeenReports")));
  EXPECT_EQ(reg.ReadInteger("Width"), 333);
  reg.CloseKey();
  Open();
  EXPECT_EQ(hub->pnlReports->Width(), 333);
}

TEST_F(ReportDesignerHub, TheListsColumnsFillItsWidth) {
  Open();
  auto sum = [&] {
    int total = 0;
    const int n = static_cast<int>(hub->grdTableView->VisibleColumns().size());
    for (int c = 0; c < n; ++c) total += tl::test::ShownColumnWidth(hub->grdReports, c);
    return total;
  };
  for (int width : {420, 260, 600}) {
    hub->pnlReports->SetWidth(width);
    tl::test::ProcessEvents();
    const int area = tl::test::ShownDataWidth(hub->grdReports);
    ASSERT_GT(area, 100) << "list width " << width;
    EXPECT_EQ(sum(), area) << "list width " << width;
  }
}

TEST_F(ReportDesignerHub, OwnerListLeavesTheReportItselfOut) {
  auto owner = TDMQuorvanel::Make<TDMTestHubReports>();
  auto *d = TForm::Create<TfrmReportProperties>(owner.get());
  d->SetReportKind(kGroup);
  d->SetReportName("Urenlijst");
  std::vector<std::string> offered;
  dialogs.OnModal([&](TCustomForm *f) {
    TDataSet *ds = d->selOwner->DataSource()->DataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) offered.push_back(ds->FieldByName("WFD_DESCRIPTION")->AsString());
    auto *sel = static_cast<TvizSelectionForm *>(f);
    tl::test::ClickCell(sel->grdSelectionGrid, 0, 0);
    Click(sel->btnOk);
  });
  // Only the illness reports have owners.
  EXPECT_FALSE(d->cbxOwnedBy->Visible());
  EXPECT_FALSE(d->edtOwner->Enabled());
  d->cbxOwnedBy->SetChecked(true);
  d->cbxOwnedByClick(d->cbxOwnedBy);
  EXPECT_TRUE(d->edtOwner->Enabled());
  d->edtOwner->ButtonClick(0);
  ASSERT_FALSE(offered.empty());
  EXPECT_EQ(d->GetOwnedBy(), offered.front());
  d->Free();
  std::sort(offered.begin(), offered.end());
  EXPECT_EQ(offered, (std::vector<std::string>{"Bezettingslijst", "Systeemlijst"}));
}

} // namespace
