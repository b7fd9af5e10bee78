#include <gtest/gtest.h>

#include "db/UniQv.h"
#include "db/testing/AdministrationFixture.h"
#include "platform/db/DB.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/print/Printers.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "platform/win/Messages.h"
#include "reports/Qrp_QvBase.h"
#include "reports/overview/Frm_QvOverzichten.h"
#include "../../docs/tests/MessageRecorder.h"

namespace {

// A list form as the modules declare one: the stored reports of kind 50, with the description
// the overview hands it as its title.
class TQrpOverviewList : public TQrp_QvBase {
  TL_CLASS(TQrpOverviewList, TQrp_QvBase)
public:
  explicit TQrpOverviewList(TComponent *AOwner) : TQrp_QvBase(AOwner) {}
  static inline std::vector<std::string> Printed;
  static inline std::vector<std::vector<std::string>> PreviewLines;
  static inline TFrmQuorvanel *Overview = nullptr;
  static inline TQrpOverviewList *Current = nullptr;
  TUniQvQuery *QryList = nullptr;
  void WndProc(TMessage &m) override {
    if (m.Msg == WM_APP + 100) QrpQuorvanel->ReportTitle = *reinterpret_cast<std::string *>(m.LParam);
    TQrp_QvBase::WndProc(m);
  }
  void PrintRecord(bool Print) override {
    Printed.push_back(QrpQuorvanel->ReportTitle + (Print ? " (print)" : " (preview)"));
    Overview = OverviewForm;
    Current = this;
    TQrp_QvBase::PrintRecord(Print);
    Current = nullptr;
  }

protected:
  void CreateComponents() override {
    TQrp_QvBase::CreateComponents();
    QryList = new TUniQvQuery(this);
    QryList->SetDatabaseName("Quorvanel");
    QryList->SQL()->SetText("select WFD_DESCRIPTION from TBL_WORKFLOW_DESC where WFD_KIND = 50 order by WFD_ID");
    QrpQuorvanel->DataSet = QryList;
    auto *band = new TQRBand(this);
    band->BandType = rbDetail;
    band->Height = 20;
    band->SetParent(QrpQuorvanel);
    auto *t = new TQRDBText(this);
    t->DataSet = QryList;
    t->DataField = "WFD_DESCRIPTION";
    t->SetBounds(0, 0, 300, 17);
    t->SetParent(band);
  }
};
TL_IMPLEMENT_FORM(TQrpOverviewList, TQrp_QvBase)

// A report module run by a registered runner.
class TTestReportModule : public TComponent {
  TL_CLASS(TTestReportModule, TComponent)
public:
  using TComponent::TComponent;
};
TL_IMPLEMENT_COMPONENT(TTestReportModule, TComponent)
TL_REGISTER_CLASS(TTestReportModule)

TCheckBox *Box(TReportItem *item) { return dynamic_cast<TCheckBox *>(item->Control); }

class ReportOverview : public tl::test::TAdministrationFixture {
protected:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    if (Scalar("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'TBL_WORKFLOW_DESC'").AsInteger() == 0)
      Exec("CREATE TABLE TBL_WORKFLOW_DESC (WFD_ID INTEGER NOT NULL PRIMARY KEY, WFD_DESCRIPTION VARCHAR(100), "
           "WFD_FROM INTEGER, WFD_TO INTEGER, WFD_KIND INTEGER, DOCUMENTCLASS VARCHAR(50), WFD_GROUP INTEGER, "
           "WFD_REPORTORDER INTEGER, WFD_FILTER BLOB SUB_TYPE 1, WFD_ORDER BLOB SUB_TYPE 1, WFD_PARAMS BLOB SUB_TYPE 1, "
           "WFD_OWNED_BY VARCHAR(100), WFD_SECURITY INTEGER, WFD_SUBCODE INTEGER)");
    Exec("INSERT INTO TBL_WERKGEVER_NAW (WG_KODE, WG_NAAM, WG_KODE_LAND) VALUES (1, 'De Bezem', 'NL')");
    Exec("INSERT INTO TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) VALUES (gen_id(GN_DESCRIPTIONS, 1) + 90000, 'RPTAB', 7, 'Lonen')");
    Exec("INSERT INTO TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) VALUES (gen_id(GN_DESCRIPTIONS, 1) + 90000, 'RPSUB', 4, 'Extra')");
    struct Row {
      int id;
      const char *description, *cls;
      const char *group;
      int order;
      const char *ownedBy, *security;
      int subcode;
      const char *orderLines;
    } rows[] = {
        {1, "Werknemerslijst", "TQrpOverviewList", "NULL", 1, nullptr, nullptr, 0, "Naam=WN_NAAM"},
        {2, "Adressenlijst", "TQrpA", "NULL", 9, nullptr, nullptr, 0, nullptr},
        {3, "Verjaardagen", "TTestReportModule", "NULL", 5, nullptr, nullptr, 4, nullptr},
        {4, "Loonstaat", "TQrpOverviewList", "7", 1, nullptr, nullptr, 0, nullptr},
        {5, "Geheime lijst", "TQrpOverviewList", "NULL", 2, nullptr, "99999", 0, nullptr},
        {6, "Jaaroverzicht", "", "7", 2, nullptr, nullptr, 0, nullptr},
        {7, "Jaaroverzicht deel 1", "TQrpOverviewList", "7", 3, "Jaaroverzicht", nullptr, 0, nullptr},
        {8, "Jaaroverzicht deel 2", "TQrpOverviewList", "7", 4, "Jaaroverzicht", nullptr, 0, nullptr},
    };
    for (auto &r : rows) {
      auto q = NewQuery();
      q->SQL()->SetText("insert into TBL_WORKFLOW_DESC (WFD_ID, WFD_DESCRIPTION, WFD_KIND, DOCUMENTCLASS, WFD_GROUP, "
                        "WFD_REPORTORDER, WFD_OWNED_BY, WFD_SECURITY, WFD_SUBCODE, WFD_ORDER, WFD_FROM) "
                        "values (:ID, :D, 50, :C, :G, :O, :OWN, :SEC, :SUB, :ORD, 3)");
      q->ParamByName("ID")->SetAsInteger(r.id);
      q->ParamByName("D")->SetAsString(r.description);
      q->ParamByName("C")->SetAsString(r.cls);
      if (std::string(r.group) == "NULL") q->ParamByName("G")->Clear(); else q->ParamByName("G")->SetAsInteger(std::stoi(r.group));
      q->ParamByName("O")->SetAsInteger(r.order);
      if (r.ownedBy) q->ParamByName("OWN")->SetAsString(r.ownedBy); else q->ParamByName("OWN")->Clear();
      if (r.security) q->ParamByName("SEC")->SetAsInteger(std::stoi(r.security)); else q->ParamByName("SEC")->Clear();
      q->ParamByName("SUB")->SetAsInteger(r.subcode);
      if (r.orderLines) q->ParamByName("ORD")->SetAsString(r.orderLines); else q->ParamByName("ORD")->Clear();
      q->ExecSQL();
    }
  }
  void SetUp() override {
    TQrpOverviewList::Printed.clear();
    TQrpOverviewList::Overview = nullptr;
  }
  static TFrmQvOverzichten *Open(int kind) {
    auto *f = TCustomForm::Create<TFrmQvOverzichten>(nullptr);
    f->SetReportKind(kind);
    f->Show();
    return f;
  }
  static std::vector<std::string> Captions(TReportList *l) {
    std::vector<std::string> out;
    for (int i = 0; i < l->Count(); ++i) out.push_back(Box(l->Item(i))->Caption());
    return out;
  }
};

TEST_F(ReportOverview, ListsTheReportsOfTheKindOnTabs) {
  tl::test::FormPtr<TFrmQvOverzichten> f(Open(50));
  ASSERT_EQ(f->PGReports->PageCount(), 2);
  EXPECT_EQ(f->PGReports->Pages(0)->Caption(), "Rapporten");
  EXPECT_EQ(f->PGReports->Pages(1)->Caption(), "Lonen");
  ASSERT_EQ(f->ReportLists.size(), 2u);
  // Ordered by class name first, whatever the stored order says; the report that needs a
  // right the user lacks is not there.
  EXPECT_EQ(Captions(f->ReportLists[0]),
            (std::vector<std::string>{"Adressenlijst", "Werknemerslijst", "Verjaardagen"}));
  EXPECT_EQ(Captions(f->ReportLists[1]), (std::vector<std::string>{"Jaaroverzicht", "Loonstaat"}));
  // The sub-code group stands below the others under its bevel.
  TReportItem *birthdays = f->ReportLists[0]->Item(2);
  EXPECT_GT(Box(birthdays)->Top(), Box(f->ReportLists[0]->Item(1))->Top());
  EXPECT_NE(f->FindComponent("lblBevel0_1"), nullptr);
  EXPECT_TRUE(f->ReportLists[1]->Item(0)->HasSubReports);
  EXPECT_EQ(f->ActiveList, f->ReportLists[0]);

  tl::test::FormPtr<TFrmQvOverzichten> none(Open(51));
  EXPECT_EQ(none->PGReports->PageCount(), 0);
  EXPECT_EQ(none->ActiveList, nullptr);
}

TEST_F(ReportOverview, PreviewsTheCheckedReportWithItsRows) {
  tl::test::ScriptedDialogs dialogs;
  tl::test::FormPtr<TFrmQvOverzichten> f(Open(50));
  TReportItem *list = f->ReportLists[0]->Item(1);
  ASSERT_EQ(list->Description, "Werknemerslijst");
  tl::test::Click(Box(list));
  EXPECT_TRUE(list->Checked);
  // Its sort choice joined the sort order.
  EXPECT_EQ(f->dxTrLstSorteerVolgorde->Items()->Count(), 1);
  std::string pageText;
  dialogs.OnModal([&](TCustomForm *) {
    ASSERT_NE(TQrpOverviewList::Current, nullptr);
    for (auto &l : TQrpOverviewList::Current->QrpQuorvanel->Report().Pages().at(0).TextLines()) pageText += l + "\n";
  });
  tl::test::Click(f->btnPreview);
  // The title the overview handed over and every stored report of the kind, one per row.
  for (const char *text : {"Werknemerslijst", "Adressenlijst", "Verjaardagen", "Loonstaat", "Jaaroverzicht deel 2"})
    EXPECT_NE(pageText.find(text), std::string::npos) << text << "\n" << pageText;
  ASSERT_EQ(TQrpOverviewList::Printed, (std::vector<std::string>{"Werknemerslijst (preview)"}));
  EXPECT_EQ(TQrpOverviewList::Overview, f.get());
  tl::test::Click(Box(list));
  EXPECT_EQ(f->dxTrLstSorteerVolgorde->Items()->Count(), 0);
}

TEST_F(ReportOverview, NothingCheckedOrNoNumbersIsRefused) {
  tl::test::MessageRecorder messages;
  tl::test::FormPtr<TFrmQvOverzichten> f(Open(50));
  tl::test::Click(f->btnPrint);
  ASSERT_EQ(messages.Texts.size(), 1u);
  EXPECT_EQ(messages.Texts[0], "Er zijn geen overzichten geselecteerd. Selecteer een overzicht");
  EXPECT_EQ(messages.Titles[0], "Overzichten");
  tl::test::Click(Box(f->ReportLists[0]->Item(1)));
  f->RdBttnNummers->SetChecked(true);
  tl::test::Click(f->btnPrint);
  ASSERT_EQ(messages.Texts.size(), 2u);
  EXPECT_EQ(messages.Texts[1],
            "Het filter voor nummers is geselecteerd, maar er is niets ingevuld.  Vul tenminste 1 nummer in.");
  EXPECT_TRUE(TQrpOverviewList::Printed.empty());
}

TEST_F(ReportOverview, ACheckedParentPrintsItsSubReports) {
  tl::test::ScriptedDialogs dialogs;
  std::unique_ptr<TPrinter> previous = SetPrinter(std::make_unique<TPrinter>());
  Printer()->SetOutput(pouPdf);
  Printer()->SetFileName(tl::test::TempDir() + "/overview.pdf");
  tl::test::FormPtr<TFrmQvOverzichten> f(Open(50));
  f->PGReports->UserSelectTab(1);
  ASSERT_EQ(f->ActiveList, f->ReportLists[1]);
  tl::test::Click(Box(f->ActiveList->Item(0))); // Jaaroverzicht
  dialogs.AnswerPrint(true);
  dialogs.AnswerPrint(true);
  f->ActPrint->Execute();
  EXPECT_EQ(TQrpOverviewList::Printed,
            (std::vector<std::string>{"Jaaroverzicht deel 1 (print)", "Jaaroverzicht deel 2 (print)"}));
  SetPrinter(std::move(previous));
}

TEST_F(ReportOverview, ReportModulesRunThroughTheirRunner) {
  tl::test::MessageRecorder messages;
  int runs = 0, output = -1;
  TReportItem *seen = nullptr;
  RegisterReportModuleRunner(TTestReportModule::StaticClass(), [&](TObject *m, TReportItem *item, TFrmQvOverzichten *, int kind) {
    ++runs;
    seen = item;
    output = kind;
    EXPECT_NE(dynamic_cast<TTestReportModule *>(m), nullptr);
  });
  tl::test::FormPtr<TFrmQvOverzichten> f(Open(50));
  TReportItem *birthdays = f->ReportLists[0]->Item(2);
  Box(birthdays)->SetChecked(true);
  // An entry without class: told it is not built.
  f->PGReports->UserSelectTab(0);
  f->ActPreview->Execute();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(seen, birthdays);
  EXPECT_EQ(output, 0);
  f->PGReports->UserSelectTab(1);
  f->ActiveList->Item(0)->SubReports.reset();
  f->ActiveList->Item(0)->HasSubReports = false;
  Box(f->ActiveList->Item(0))->SetChecked(true);
  f->ActPreview->Execute();
  ASSERT_EQ(messages.Texts.size(), 1u);
  EXPECT_EQ(messages.Texts[0], "Print Jaaroverzicht is niet geïmplementeerd");
}

TEST_F(ReportOverview, ItemsWordAndSelectedItemsShapeThePrintRange) {
  tl::test::FormPtr<TFrmQvOverzichten> f(TCustomForm::Create<TFrmQvOverzichten>(nullptr));
  // Nothing handed in: the selection choice is off.
  EXPECT_FALSE(f->RdBttnSelectie->Enabled());
  f->ItemsWord = "werknemers";
  f->SetSelectedItems("12,14");
  f->SetReportKind(50);
  f->Show();
  EXPECT_EQ(f->RdBttnAlles->Caption(), "Alle werknemers");
  EXPECT_EQ(f->RdBttnSelectie->Caption(), "Geselecteerde werknemers");
  EXPECT_TRUE(f->RdBttnSelectie->Enabled());
  EXPECT_TRUE(f->RdBttnSelectie->Checked());
  // Without the PDF activity there is no PDF button.
  EXPECT_FALSE(f->btnPdf->Visible());
  // Taking the items away again falls back to the advanced filter.
  f->SetSelectedItems("");
  EXPECT_TRUE(f->RdBttnAlles->Checked());
  EXPECT_FALSE(f->RdBttnSelectie->Enabled());
}

} // namespace
