// The print-layout, repair, support and service entries of the main window, reached as a user
// reaches them: by the action, answering the questions the program asks.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ProgramFixture.h"
#include "ui/Frm_QuorvanelHoofdModule.h"
#include "app/un_OpenForms.h"
#include "db/DBUtils.h"
#include "platform/grid/GridTestKit.h"
#include "platform/rtl/FileUtils.h"
#include "platform/vcl/Menus.h"
#include "platform/win/ShellRecorder.h"
#include "reports/data/frxClass.h"
#include "reports/data/frxDesgn.h"
#include "ui/Frm_DescriptionSelection.h"
#include "ui/MessageForms.h"
#include "ui/vizDBGrid.h"

using namespace tl::test;

// A purchase-order window standing in for the one purchasing brings: it keeps the messages of
// the period division it receives.
class TFrmBestelling : public TFrmQuorvanel {
  TL_CLASS(TFrmBestelling, TFrmQuorvanel)
public:
  explicit TFrmBestelling(TComponent *o) : TFrmQuorvanel(o) {}
  std::vector<std::array<uintptr_t, 3>> Received;
  void WndProc(TMessage &m) override {
    if (m.Msg >= 0x83E8 && m.Msg <= 0x83ED) {
      Received.push_back({m.Msg, static_cast<uintptr_t>(m.WParam), static_cast<uintptr_t>(m.LParam)});
      return;
    }
    TFrmQuorvanel::WndProc(m);
  }

protected:
  void CreateComponents() override {
    TFrmQuorvanel::CreateComponents();
    SetFormStyle(fsMDIChild);
  }
};
TL_IMPLEMENT_FORM(TFrmBestelling, TFrmQuorvanel)

// The goods-receipt window, standing in the same way.
class TFrmlevering : public TFrmBestelling {
  TL_CLASS(TFrmlevering, TFrmBestelling)
public:
  explicit TFrmlevering(TComponent *o) : TFrmBestelling(o) {}
};
TL_IMPLEMENT_FORM(TFrmlevering, TFrmBestelling)

// A hub with a tool button of its own, as the modules make them.
class TfrmLayoutHubProbe : public TfrmQuorvanelHoofdModule {
  TL_CLASS(TfrmLayoutHubProbe, TfrmQuorvanelHoofdModule)
public:
  explicit TfrmLayoutHubProbe(TComponent *o) : TfrmQuorvanelHoofdModule(o) {}

protected:
  void CreateComponents() override {
    TfrmQuorvanelHoofdModule::CreateComponents();
    auto *own = new TToolButton(this);
    own->SetName("btnEigen");
    own->SetParent(tbHoofdModuleSpecifiek);
    own->SetCaption("Eigen");
  }
};
TL_IMPLEMENT_FORM(TfrmLayoutHubProbe, TfrmQuorvanelHoofdModule)

namespace {

std::string Definition(const std::string &title) {
  TfrxReport r;
  r.ReportOptions.Name = title;
  return r.Engine().SaveToXml();
}

class MaintenanceEntries : public TProgramFixture {
protected:
  void SetUp() override {
    FSavedFormat = FormatSettings;
    TProgramFixture::SetUp();
  }
  void TearDown() override {
    SetDesignerWindow(nullptr);
    TProgramFixture::TearDown();
    FormatSettings = FSavedFormat;
  }
  void PrepareAdministration() override {
    AddUser("BEHEER", "Beheer!1",
            {0, 1, 2, 19, 100, 605, 606, 702, 4101, 4102, 4103, 5201, 5203, 5002, 5004, 10010, 10100});
    tl::db::ExecWith(DefaultDatabaseName,
                     "insert into TBL_WORKFLOW_DESC (WFD_ID, WFD_DESCRIPTION, WFD_KIND, WFD_REPORT) values "
                     "(71, 'Standaard', 1, :R)",
                     {{"R", Variant(Definition("Standaard"))}});
    tl::db::ExecWith(DefaultDatabaseName,
                     "insert into TBL_WORKFLOW_DESC (WFD_ID, WFD_DESCRIPTION, WFD_KIND, WFD_REPORT) values "
                     "(72, 'Brief', 1, :R)",
                     {{"R", Variant(Definition("Brief"))}});
  }
  TFrm_MainTamberlode *Main() {
    TFrm_MainTamberlode *main = LogOn("BEHEER", "Beheer!1");
    EXPECT_NE(main->Session(), nullptr);
    return main;
  }
  static Variant Scalar(const std::string &sql) { return SelectSingleValue(sql); }
  // Chooses the row with the text in the description picker when it shows.
  void Pick(const std::string &text) {
    FDialogs.OnModal([text](TCustomForm *f) {
      auto *d = dynamic_cast<TFrm_DescriptionSelection *>(f);
      ASSERT_NE(d, nullptr) << f->ClassName();
      for (int r = 0; r < ShownRowCount(d->dxDBSearch); ++r)
        for (int col = 0; col < 2; ++col)
          if (ShownCellText(d->dxDBSearch, r, col) == text) {
            ClickCell(d->dxDBSearch, r, col);
            Click(d->Btn_Ok);
            return;
          }
      ADD_FAILURE() << text << " is not offered";
    });
  }
  // The next message of the program's own message window is written down and closed.
  void Note(std::vector<std::string> &told) {
    FDialogs.OnModal([&told](TCustomForm *f) {
      if (auto *m = dynamic_cast<TMessageForm *>(f))
        told.push_back(m->memMessage->Text());
      else
        told.push_back(f->ClassName());
      f->SetModalResult(mrOk);
    });
  }
  void Run(TFrm_MainTamberlode *main, const char *action) {
    ASSERT_TRUE(main->Action(action)->Enabled()) << action;
    main->Action(action)->Execute();
    ProcessEvents();
  }
  TFormatSettings FSavedFormat;
};

// ---------------------------------------------------------------- print layouts

class PrintLayoutEntries : public MaintenanceEntries {
protected:
  // The designer the program shows: it writes down the title of the layout it got, renames it
  // and saves.
  void Designer(std::vector<std::string> &titles) {
    SetDesignerWindow([&titles](TfrxReport &r, TfrxDesigner *d, bool) {
      titles.push_back(r.ReportOptions.Name);
      r.ReportOptions.Name = "Bewerkt";
      if (d && d->OnSaveReport)
        d->OnSaveReport(&r, false);
    });
  }
  static std::string TitleOf(const std::string &description) {
    TfrxReport r;
    r.Engine().LoadFromXml(
        SelectSingleValue("select WFD_REPORT from TBL_WORKFLOW_DESC where WFD_DESCRIPTION = :D", {{"D", Variant(description)}})
            .AsString());
    return r.ReportOptions.Name;
  }
};

TEST_F(PrintLayoutEntries, ACopyOfAnInvoiceLayoutOpensTheDesignerOnTheCopy) {
  TFrm_MainTamberlode *main = Main();
  std::vector<std::string> titles;
  Designer(titles);
  Pick("Standaard");
  FDialogs.AnswerInput(true, "Kopie");
  Run(main, "ActCopyfactuurlayout");
  const tl::DialogRequest &box = FDialogs.Last();
  EXPECT_EQ(box.kind, tl::DialogRequest::Input);
  EXPECT_EQ(box.Title, "Geef naam document ");
  EXPECT_EQ(box.Text, "Naam");
  EXPECT_EQ(Scalar("select count(*) from TBL_WORKFLOW_DESC where WFD_KIND = 1").AsInteger(), 3);
  ASSERT_EQ(titles, (std::vector<std::string>{"Standaard"}));
  EXPECT_EQ(TitleOf("Kopie"), "Bewerkt") << "the designer saved the copy";
  EXPECT_EQ(TitleOf("Standaard"), "Standaard") << "the original stays";
  EXPECT_EQ(FDialogs.Pending(), 0);
}

TEST_F(PrintLayoutEntries, ACancelledNameMakesNoCopy) {
  TFrm_MainTamberlode *main = Main();
  std::vector<std::string> titles;
  Designer(titles);
  Pick("Standaard");
  FDialogs.AnswerInput(false);
  Run(main, "ActCopyfactuurlayout");
  EXPECT_EQ(Scalar("select count(*) from TBL_WORKFLOW_DESC where WFD_KIND = 1").AsInteger(), 2);
  EXPECT_TRUE(titles.empty());
  EXPECT_EQ(FDialogs.Pending(), 0);
}

TEST_F(PrintLayoutEntries, EditingSavesTheChosenLayout) {
  TFrm_MainTamberlode *main = Main();
  std::vector<std::string> titles;
  Designer(titles);
  Pick("Standaard");
  Run(main, "ActBewerkfactuurlayout");
  EXPECT_EQ(titles, (std::vector<std::string>{"Standaard"}));
  EXPECT_EQ(TitleOf("Standaard"), "Bewerkt");
  EXPECT_EQ(TitleOf("Brief"), "Brief");
  EXPECT_EQ(FDialogs.Pending(), 0);
}

// The article list: its design entry makes a layout of its own kind, named by the user; its copy
// entry does nothing.
TEST_F(PrintLayoutEntries, TheArticleListIsDesignedButNotCopied) {
  TFrm_MainTamberlode *main = Main();
  std::vector<std::string> titles;
  Designer(titles);
  FDialogs.AnswerInput(true, "Artikelen");
  Run(main, "ActArtikelOverzicht");
  EXPECT_EQ(titles.size(), 1u);
  EXPECT_EQ(Scalar("select count(*) from TBL_WORKFLOW_DESC where WFD_KIND = 8 and WFD_DESCRIPTION = 'Artikelen'")
                .AsInteger(),
            1);
  const size_t asked = FDialogs.Requests().size();
  main->Action("ACtCopyArtikelOverzicht")->Execute();
  ProcessEvents();
  EXPECT_EQ(FDialogs.Requests().size(), asked);
  EXPECT_EQ(Scalar("select count(*) from TBL_WORKFLOW_DESC where WFD_KIND = 8").AsInteger(), 1);
}

// ---------------------------------------------------------------- repairs

class RepairEntries : public MaintenanceEntries {};

TEST_F(RepairEntries, GeneratorsAreRaisedToTheKeysInUseAndNeverLowered) {
  TFrm_MainTamberlode *main = Main();
  tl::db::ExecWith(DefaultDatabaseName, "insert into TBL_WORKFLOW_DESC (WFD_ID, WFD_DESCRIPTION, WFD_KIND) values "
                                        "(9000, 'Los', 1)");
  SetGeneratorValue(dbkFirebird, DefaultDatabaseName, "GN_WORKFLOW_DESC", 5);
  SetGeneratorValue(dbkFirebird, DefaultDatabaseName, "GN_SELECTIONS", 777777);
  Run(main, "ActUpdategenerators");
  EXPECT_EQ(CurrentGeneratorValue(dbkFirebird, DefaultDatabaseName, "GN_WORKFLOW_DESC"), 9000);
  EXPECT_EQ(CurrentGeneratorValue(dbkFirebird, DefaultDatabaseName, "GN_SELECTIONS"), 777777);
  EXPECT_GE(CurrentGeneratorValue(dbkFirebird, DefaultDatabaseName, "GN_DESCRIPTOINS"),
            Scalar("select max(DS_ID) from TBL_DESCRIPTIONS").AsInteger());
}

TEST_F(RepairEntries, TheDefinitionsAreWrittenAsStatementsThatReadBack) {
  TFrm_MainTamberlode *main = Main();
  const std::string file = FData + "/definities.sql";
  FDialogs.AnswerFile(file);
  Run(main, "ActExportDefinities");
  ASSERT_TRUE(std::filesystem::exists(file));
  // Read as the program's script runner reads a script file.
  TStringList read;
  read.LoadFromFile(file);
  std::vector<std::string> lines;
  for (int i = 0; i < read.Count(); ++i)
    if (!Trim(read[i]).empty())
      lines.push_back(Trim(read[i]));
  const auto firstOf = [&](const std::string &table) {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].rfind("insert into " + table + " (", 0) == 0)
        return static_cast<int>(i);
    return -1;
  };
  ASSERT_GE(firstOf("TBL_DESCRIPTIONS"), 0);
  ASSERT_GE(firstOf("TBL_SELECTIONS"), 0);
  ASSERT_GE(firstOf("TBL_ACTIVITIES"), 0);
  EXPECT_LT(firstOf("TBL_DESCRIPTIONS"), firstOf("TBL_ACTIVITIES"));
  int statements = 0;
  for (const std::string &l : lines)
    statements += l.rfind("insert into ", 0) == 0 ? 1 : 0;
  EXPECT_EQ(statements,
            Scalar("select (select count(*) from TBL_DESCRIPTIONS) + (select count(*) from TBL_DESC_GROUP) + "
                   "(select count(*) from TBL_SELECTIONS) + (select count(*) from TBL_ACTIVITIES) from RDB$DATABASE")
                .AsInteger());
  // The activities read back as they were.
  const int activities = Scalar("select count(*) from TBL_ACTIVITIES").AsInteger();
  tl::db::ExecWith(DefaultDatabaseName, "delete from TBL_ACTIVITIES");
  for (const std::string &l : lines)
    if (l.rfind("insert into TBL_ACTIVITIES (", 0) == 0)
      tl::db::ExecWith(DefaultDatabaseName, l.substr(0, l.size() - 1));
  EXPECT_EQ(Scalar("select count(*) from TBL_ACTIVITIES").AsInteger(), activities);
}

TEST_F(RepairEntries, ImpossibleTimestampsAreClearedOnceLeavingViewsAlone) {
  TFrm_MainTamberlode *main = Main();
  tl::db::ExecWith(DefaultDatabaseName, "create table TBL_TST_STAMP (TS_ID integer, TS_WHEN timestamp)");
  tl::db::ExecWith(DefaultDatabaseName, "insert into TBL_TST_STAMP values (1, '0001-01-01 00:00:00')");
  tl::db::ExecWith(DefaultDatabaseName, "insert into TBL_TST_STAMP values (2, '2024-03-15 10:30:00')");
  // A view that cannot be updated: touching it would be an error on the screen.
  tl::db::ExecWith(DefaultDatabaseName, "create view VW_TST_STAMP (TS_WHEN) as select a.TS_WHEN from TBL_TST_STAMP a "
                                        "join TBL_TST_STAMP b on a.TS_ID = b.TS_ID");
  ASSERT_TRUE(main->Action("actUpdateDateTimefields")->Visible());
  FDialogs.AnswerMessage(mrOk);
  const size_t before = FDialogs.Requests().size();
  Run(main, "actUpdateDateTimefields");
  ASSERT_EQ(FDialogs.Requests().size(), before + 1) << FDialogs.Last().Text;
  EXPECT_EQ(FDialogs.Last().Text, "Date fields with bad data updated.");
  EXPECT_EQ(Scalar("select count(*) from TBL_TST_STAMP where TS_WHEN is not null").AsInteger(), 2)
      << "the first day a date can have stays";
  EXPECT_FALSE(main->Action("actUpdateDateTimefields")->Visible());
  EXPECT_EQ(Scalar("select count(*) from TBL_ACTIVITIES where ACT_ID = 19").AsInteger(), 0)
      << "the entry runs once per administration";
}

// Entries whose work comes with a later area say which one.
TEST_F(RepairEntries, AnEntryOfALaterAreaNamesIt) {
  TFrm_MainTamberlode *main = Main();
  FDialogs.AnswerMessage(mrOk);
  Run(main, "ActVerwijderbonnen");
  EXPECT_EQ(FDialogs.Last().Text,
            "De functie \"Verwijder bonnen\" komt met de werkbonnen en is in deze versie van het programma nog niet "
            "beschikbaar.");
}

// ---------------------------------------------------------------- support and a second program

class SupportEntries : public MaintenanceEntries {
protected:
  std::string DeliveredFolder() {
    const std::string net = FData + "/net";
    std::filesystem::create_directories(net + "/Winvnc");
    for (const char *f : {"wm_hooks._dll", "logmessages._dll", "vncconfig._exe", "vncviewer._exe", "winvnc4._exe"})
      std::ofstream(net + "/Winvnc/" + f) << "inhoud van " << f;
    std::ofstream(net + "/Winvnc/GNULicenseAgreement.txt") << "licentie";
    MachineConfiguration().FilesFolder = net;
    return net + "/Winvnc/";
  }
};

TEST_F(SupportEntries, WhatIsNewAndTheSupportSiteOpenAtTheSitesAddress) {
  TFrm_MainTamberlode *main = Main();
  std::vector<std::string> told;
  Note(told);
  Run(main, "ActShowWhatsNew");
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("SupportSiteAddress"), std::string::npos) << told[0];

  tl::db::ExecWith(DefaultDatabaseName, "insert into TBL_INSTELLINGEN (INS_DESCRIPTION, INS_VALUE, INS_MODULE) values "
                                        "('SupportSiteAddress', 'https://support.example/', 0)");
  Run(main, "ActShowWhatsNew");
  ASSERT_EQ(FDialogs.Last().kind, tl::DialogRequest::Shell);
  EXPECT_EQ(FDialogs.Last().Text,
            "https://support.example/fr/support/solutions/articles/6000161490-evolutions-pexa-erp");
  TMenuItem *site = main->MenuItem("mniPexaSupport");
  ASSERT_NE(site, nullptr);
  site->Click();
  ProcessEvents();
  EXPECT_EQ(FDialogs.Last().Text, "https://support.example");
}

TEST_F(SupportEntries, ASecondProgramStarts) {
  auto *shell = new tl::TRecordingShellService;
  tl::TScopedShellService scoped{std::unique_ptr<tl::IShellService>(shell)};
  TFrm_MainTamberlode *main = Main();
  Run(main, "ActAdminopenen");
  ASSERT_EQ(shell->Requests().size(), 1u);
  EXPECT_EQ(shell->Requests()[0].Kind, "start");
  EXPECT_EQ(shell->Requests()[0].File, Application->ExeName());
}

TEST_F(SupportEntries, RemoteSupportIsInstalledFromTheDeliveredFilesAfterConsent) {
  auto *shell = new tl::TRecordingShellService;
  tl::TScopedShellService scoped{std::unique_ptr<tl::IShellService>(shell)};
  TFrm_MainTamberlode *main = Main();
  const std::string folder = DeliveredFolder();

  // Declined at the first question: nothing changes, nothing more is asked.
  FDialogs.AnswerMessage(mrCancel);
  Run(main, "actVNCOpstarten");
  EXPECT_EQ(FDialogs.Pending(), 0);
  EXPECT_FALSE(std::filesystem::exists(folder + "Winvnc4.exe"));
  EXPECT_TRUE(std::filesystem::exists(folder + "winvnc4._exe"));

  // Agreed: the licence read first, the files in place under their working names.
  FDialogs.AnswerMessage(mrOk);
  FDialogs.AnswerMessage(mrOk);
  FDialogs.AnswerShell(true);
  FDialogs.AnswerMessage(mrOk);
  std::vector<std::string> told;
  Note(told);
  FDialogs.AnswerInput(false); // no number: the connection is not made
  Note(told);
  Run(main, "actVNCOpstarten");
  EXPECT_EQ(FDialogs.Pending(), 0);
  for (const char *f : {"wm_hooks", "logmessages", "vncconfig", "vncviewer"}) {
    const std::string ext = std::string(f) == "wm_hooks" || std::string(f) == "logmessages" ? ".dll" : ".exe";
    EXPECT_TRUE(std::filesystem::exists(folder + f + ext)) << f;
    EXPECT_FALSE(std::filesystem::exists(folder + f + (ext == ".dll" ? "._dll" : "._exe"))) << f;
  }
  std::ifstream server(folder + "Winvnc4.exe");
  std::string content((std::istreambuf_iterator<char>(server)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "inhoud van winvnc4._exe");
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0], "VNC is geinstalleerd en kan gebruikt worden.");
  EXPECT_EQ(told[1], "Er is een verkeerd nummer opgegeven.");
  bool licence = false;
  for (const auto &r : FDialogs.Requests())
    licence = licence || (r.kind == tl::DialogRequest::Shell && r.Text == folder + "GNULicenseAgreement.txt");
  EXPECT_TRUE(licence);

  // Installed: the next use asks nothing before the number.
  FDialogs.AnswerInput(false);
  Note(told);
  const size_t asked = FDialogs.Requests().size();
  Run(main, "actVNCOpstarten");
  EXPECT_EQ(FDialogs.Requests().size(), asked + 2);
  EXPECT_EQ(FDialogs.Requests()[asked].kind, tl::DialogRequest::Input);
  EXPECT_TRUE(shell->Requests().empty()) << "no program is started without a number";
}

// ---------------------------------------------------------------- windows and messages

class MainServices : public MaintenanceEntries {
protected:
  static void Periods(int count) {
    tl::db::ExecWith(DefaultDatabaseName, "delete from TBL_ADMIN_PERIODE_INDELING");
    for (int p = 1; p <= count; ++p)
      tl::db::ExecWith(DefaultDatabaseName, "insert into TBL_ADMIN_PERIODE_INDELING (PI_PERIODENUMMER) values (:P)",
                       {{"P", Variant(p)}});
  }
};

TEST_F(MainServices, PurchaseOrdersAndGoodsReceiptsHearThePeriodDivision) {
  TFrm_MainTamberlode *main = Main();
  using M = std::array<uintptr_t, 3>;
  struct TCase {
    int Periods;
    const char *Action, *Window;
    std::vector<M> Expected;
  } cases[] = {
      {12, "ActBestellingen", "TFrmBestelling", {M{0x83E8, 0, 1}}},
      {14, "ActBestellingen", "TFrmBestelling", {M{0x83ED, 0, 14}, M{0x83EA, 0, 5}, M{0x83E8, 0, 1}}},
      {13, "ActOntvangstGoederen", "TFrmlevering", {M{0x83EA, 0, 4}, M{0x83E8, 0, 1}}},
      {2, "ActOntvangstGoederen", "TFrmlevering", {M{0x83EA, 0, 1}, M{0x83E8, 0, 1}}},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Periods);
    Periods(c.Periods);
    if (auto *open = dynamic_cast<TFrmBestelling *>(FindOpenForm(c.Window)))
      open->Received.clear();
    Run(main, c.Action);
    auto *w = dynamic_cast<TFrmBestelling *>(FindOpenForm(c.Window));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Received, c.Expected);
    EXPECT_TRUE(w->Visible());
  }
}

TEST_F(MainServices, AllWindowsCloseOnRequestAndTheProgramEndsOnTheOther) {
  TFrm_MainTamberlode *main = Main();
  Periods(12);
  Run(main, "ActBestellingen");
  Run(main, "ActOntvangstGoederen");
  ASSERT_EQ(main->MDIChildCount(), 2);
  SendMessage(main->Handle(), 0x83EA, 0, 0);
  EXPECT_EQ(main->MDIChildCount(), 0);
  EXPECT_EQ(FindOpenForm("TFrmBestelling"), nullptr);
  EXPECT_EQ(FindOpenForm("TFrmlevering"), nullptr);
  EXPECT_FALSE(Application->Terminated());

  Run(main, "ActBestellingen");
  TUniQvConnection *c = FindConnection(DefaultDatabaseName);
  ASSERT_NE(c, nullptr);
  c->StartTransaction();
  SendMessage(main->Handle(), 0x83E9, 0, 0);
  EXPECT_EQ(main->MDIChildCount(), 0);
  EXPECT_FALSE(c->Connected());
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(MainServices, TheAdministrationsColoursAreAppliedAgainOnRequest) {
  TFrm_MainTamberlode *main = Main();
  const TColor before = main->cbMainTamberlode->Color();
  tl::db::ExecWith(DefaultDatabaseName, "update or insert into TBL_WERKGEVER_NAW (WG_KODE, WG_NAAM, "
                                        "WG_COLOR_ADMINISTRATION) values (1, 'Schoonmaak Zuid', 4227072) matching (WG_KODE)");
  const std::string caption = main->ToolButton("btnHelp")->Caption();
  SendMessage(main->Handle(), 0x8262, 0, 0);
  EXPECT_NE(before, 4227072);
  EXPECT_EQ(main->cbMainTamberlode->Color(), 4227072);
  EXPECT_EQ(main->ToolButton("btnHelp")->Caption(), caption);
}

// The program writes dates and numbers the Dutch way whatever the machine says, with the day
// names of the machine's language.
TEST_F(MainServices, TheStartSetsTheRegionalSettingsOfTheMachinesLanguage) {
  FormatSettings.ShortDayNames[1] = "Mon";
  FormatSettings.ShortMonthNames[2] = "March";
  FormatSettings.CurrencyString = "$";
  FormatSettings.DateSeparator = '/';
  Main();
  EXPECT_EQ(FormatSettings.ShortDayNames[1], "Ma");
  EXPECT_EQ(FormatSettings.ShortMonthNames[2], "Mrt");
  EXPECT_EQ(FormatSettings.CurrencyString, "\xE2\x82\xAC ");
  EXPECT_EQ(FormatSettings.DateSeparator, '-');
  EXPECT_EQ(FormatSettings.DecimalSeparator, ',');
}

// The tool bars of a hub come back as the user left them: the record bar moved to the top, the
// window-switch bar hidden. A damaged saved value leaves the bars as designed.
TEST_F(MainServices, AHubsToolBarsComeBackAsTheUserLeftThem) {
  Main();
  auto open = [] { return dynamic_cast<TfrmQuorvanelHoofdModule *>(OpenFormByClassName("TfrmLayoutHubProbe", true)); };
  TfrmQuorvanelHoofdModule *hub = open();
  ASSERT_NE(hub, nullptr);
  ASSERT_TRUE(hub->tbHoofdModuleSpecifiek->Visible());
  // The user drags the lower of the two bars to the top.
  const bool recordBarLower = hub->tbHoofdModule->Top() > hub->tbHoofdModuleSpecifiek->Top();
  TToolBar *moved = recordBarLower ? hub->tbHoofdModule : hub->tbHoofdModuleSpecifiek;
  TToolBar *other = recordBarLower ? hub->tbHoofdModuleSpecifiek : hub->tbHoofdModule;
  const std::string movedName = moved->Name();
  moved->SetTop(0);
  hub->cbHoofdmodule->Realign();
  ASSERT_LT(moved->Top(), other->Top());
  hub->mbHoofdModule->SetVisible(false);
  hub->Close();
  ProcessEvents();
  ASSERT_EQ(FindOpenForm("TfrmLayoutHubProbe"), nullptr);

  hub = open();
  ASSERT_NE(hub, nullptr);
  EXPECT_FALSE(hub->mbHoofdModule->Visible());
  EXPECT_TRUE(hub->tbHoofdModule->Visible());
  TToolBar *again = hub->Find<TToolBar>(movedName);
  TToolBar *otherAgain = again == hub->tbHoofdModule ? hub->tbHoofdModuleSpecifiek : hub->tbHoofdModule;
  EXPECT_LT(again->Top(), otherAgain->Top());
  const std::string key = TFrmQuorvanel::ControlStateKey(hub->cbHoofdmodule) + "AdvToolBars";
  hub->Close();
  ProcessEvents();

  {
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey(key, false));
    reg.WriteString("mbHoofdModule", "x;y");
  }
  hub = open();
  EXPECT_TRUE(hub->mbHoofdModule->Visible()) << "a damaged value leaves the bar as designed";
}

// A menu entry with a caption of its own beside its action keeps it.
TEST_F(MainServices, AMenuEntrysOwnCaptionStandsBesideItsAction) {
  TFrm_MainTamberlode *main = Main();
  TMenuItem *item = main->MenuItem("mniActUrennaarLonen2");
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(item->Action(), main->Action("ActUrennaarLonen"));
  EXPECT_EQ(item->Caption(), "Hotel ureninvoer exporteren naar loonverwerking");
  EXPECT_EQ(main->Action("ActUrennaarLonen")->Caption(), "Ureninvoer exporteren naar loonverwerking");
}

} // namespace
