#include <gtest/gtest.h>

#include <algorithm>

#include "db/QVSession.h"
#include "db/UniQv.h"
#include "db/testing/AdministrationFixture.h"
#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/CheckLst.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ToolEdit.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "reports/data/DM_QVReport.h"
#include "reports/data/ui/Frm_ovzSelFilter.h"
#include "reports/data/ui/QvReportParams.h"
#include "reports/overview/Frm_QvOverzichten.h"
#include "../../docs/tests/MessageRecorder.h"

// What the user chooses on the report screen (a report's parameters and the periods) reaches
// the report's query, and the previewed page shows the rows that fit.

namespace {

constexpr int kKind = 520;

// The customer visits of 2024: O'Brien in January, March and March again, Jansen in March;
// maintenance (1) and window cleaning (2) by turns.
struct Visit {
  int id;
  const char *customer;
  int month, day, type;
} const kVisits[] = {{1, "O'Brien", 1, 10, 1}, {2, "O'Brien", 3, 5, 2}, {3, "Jansen", 3, 6, 1}, {4, "O'Brien", 3, 20, 2}};

// A report module as the modules derive one: one line per visit of the customer typed in the
// parameter "Klant", within the chosen periods.
class TDMTestVisitReport : public TDMQVReport {
  TL_CLASS(TDMTestVisitReport, TDMQVReport)
public:
  explicit TDMTestVisitReport(TComponent *owner = nullptr) : TDMQVReport(owner) {
    frxVisits = new TfrxReport(this);
    frxVisits->SetName("frxVisits");
    qryVisits = new TUniQvQuery(this);
    qryVisits->SetName("qryVisits");
    qryVisits->SetDatabaseName("Quorvanel");
  }
  TfrxReport *frxVisits;
  TUniQvQuery *qryVisits;
  static inline std::vector<std::string> PageLines;
  static inline std::vector<std::string> DataSetNames;
  static inline int Runs = 0;
  static inline std::vector<int> SinglePeriods;
  static inline Variant OptionTotals, OptionLayout;

  void Setup() override {
    TDMQVReport::Setup();
    ++Runs;
    SinglePeriods.push_back(SinglePeriod);
    OptionTotals = ReportItem->Owner->GetParamValue("Totalen");
    OptionLayout = ReportItem->Owner->GetParamValue("Weergave");
    tl::report::TReport &r = frxVisits->Engine();
    r.Clear();
    const bool byCustomer = ReportItem->Params && ReportItem->Params->Find("Klant");
    std::string sql = "select TV_ID, TV_KLANT from TST_OVZ_VISITS where (1 = 1)";
    if (byCustomer) sql += " and TV_KLANT = :KLANT";
    if (const std::string where = ReportItem->GetFilterWhere(); !where.empty()) sql += " and " + where;
    TReportPeriods *periods = ReportItem->Owner ? ReportItem->Owner->Periods : nullptr;
    const bool byPeriod = periods && periods->GetPeriodMode() > 0;
    if (byPeriod) sql += " and TV_DATUM between :VAN and :TOT";
    const std::string orderBy = ReportItem->GetOrderBy();
    qryVisits->SQL()->SetText(sql + " order by " + (orderBy.empty() ? "" : orderBy + ",") + "TV_ID");
    if (byCustomer) qryVisits->ParamByName("KLANT")->SetAsString(ReportItem->GetParamValue("Klant").AsString());
    ReportItem->AssignFilterParams(qryVisits->Params());
    if (byPeriod) {
      qryVisits->ParamByName("VAN")->SetAsDateTime(periods->GetFromDate());
      qryVisits->ParamByName("TOT")->SetAsDateTime(periods->GetUntilDate());
    }
    qryVisits->Open();
    r.DataSets["qryVisits"] = qryVisits;
    r.DataSets["qryGone"] = nullptr; // a link whose data set the module no longer has
    auto &band = r.AddBand(tl::report::bkMasterData, "Visits", 6);
    band.DataSet = qryVisits;
    band.AddText(0, 0, 120, 5, "Bezoek [qryVisits.TV_ID] [qryVisits.TV_KLANT]");
  }
  void Cleanup() override {
    PageLines.clear();
    for (auto &p : frxVisits->Engine().Pages())
      for (auto &l : p.TextLines()) PageLines.push_back(l);
    DataSetNames.clear();
    for (auto &[name, ds] : frxVisits->Engine().DataSets) DataSetNames.push_back(name);
    TDMQVReport::Cleanup();
  }
};
TL_IMPLEMENT_COMPONENT(TDMTestVisitReport, TDMQVReport)
TL_REGISTER_CLASS(TDMTestVisitReport)

class ReportChoices : public tl::test::TAdministrationFixture {
protected:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    if (Scalar("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'TBL_WORKFLOW_DESC'").AsInteger() == 0)
      Exec("CREATE TABLE TBL_WORKFLOW_DESC (WFD_ID INTEGER NOT NULL PRIMARY KEY, WFD_DESCRIPTION VARCHAR(100), "
           "WFD_FROM INTEGER, WFD_TO INTEGER, WFD_KIND INTEGER, DOCUMENTCLASS VARCHAR(50), WFD_GROUP INTEGER, "
           "WFD_REPORTORDER INTEGER, WFD_FILTER BLOB SUB_TYPE 1, WFD_ORDER BLOB SUB_TYPE 1, WFD_PARAMS BLOB SUB_TYPE 1, "
           "WFD_OWNED_BY VARCHAR(100), WFD_SECURITY INTEGER, WFD_SUBCODE INTEGER)");
    Exec("CREATE TABLE TST_OVZ_VISITS (TV_ID INTEGER NOT NULL PRIMARY KEY, TV_KLANT VARCHAR(40), TV_DATUM TIMESTAMP, "
         "TV_TYPE INTEGER)");
    auto &c = Connection();
    for (auto &v : kVisits)
      c.ExecSQL("insert into TST_OVZ_VISITS values (:I, :K, :D, :T)",
                {Variant(v.id), Variant(v.customer), Variant::FromDate(EncodeDate(2024, v.month, v.day)), Variant(v.type)});
    // Kind 521 lists the visits by their type, a description group, over the same months.
    Exec("INSERT INTO TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION, DS_PROJECT) "
         "VALUES (gen_id(GN_DESCRIPTIONS, 1) + 91000, 'RPGRP', 521, 'Soorten', 2)");
    Exec("insert into TBL_DESC_GROUP (DG_ID, DG_IDENT, DG_DESCRIPTION, DG_GROUP_NAME) values (91, 'VTYPE', 'x', 'Bezoeksoorten')");
    Exec("INSERT INTO TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) "
         "VALUES (gen_id(GN_DESCRIPTIONS, 1) + 91000, 'VTYPE', 1, 'Onderhoud')");
    Exec("INSERT INTO TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) "
         "VALUES (gen_id(GN_DESCRIPTIONS, 1) + 91000, 'VTYPE', 2, 'Glasbewassing')");
    c.ExecSQL("insert into TBL_WORKFLOW_DESC (WFD_ID, WFD_DESCRIPTION, WFD_KIND, DOCUMENTCLASS, WFD_REPORTORDER, "
              "WFD_FILTER, WFD_SUBCODE) values (502, 'Bezoeken per soort', 521, 'TDMTestVisitReport', 1, :F, 0)",
              {Variant("VTYPE=TV_TYPE")});
    // The kind's periods are the administration periods, the months of 2024.
    Exec("INSERT INTO TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION, DS_PROJECT) "
         "VALUES (gen_id(GN_DESCRIPTIONS, 1) + 91000, 'RPGRP', 520, 'Bezoeken', 2)");
    for (int m = 1; m <= 12; ++m)
      c.ExecSQL("insert into TBL_ADMIN_PERIODE_INDELING (PI_PERIODENUMMER, PI_DATUM_BEGIN_PERIODE, PI_DATUM_EINDE_PERIODE) "
                "values (:P, :B, :E)",
                {Variant(m), Variant::FromDate(EncodeDate(2024, m, 1)),
                 Variant::FromDate(m == 12 ? EncodeDate(2024, 12, 31) : EncodeDate(2024, m + 1, 1) - 1)});
    c.ExecSQL("insert into TBL_WORKFLOW_DESC (WFD_ID, WFD_DESCRIPTION, WFD_KIND, DOCUMENTCLASS, WFD_REPORTORDER, "
              "WFD_PARAMS, WFD_SUBCODE) values (501, 'Bezoeken per klant', :K, 'TDMTestVisitReport', 1, :P, 0)",
              {Variant(kKind), Variant("Klant=TQvRPEdit;Text=Jansen\nDetails=TQvRPCheckBox;Checked=False")});
    // The options of kind 520 that hold for all its reports: totals, and with them a layout.
    c.ExecSQL("insert into TBL_MEMO (TM_ID, TM_ORIGIN, TM_MASTER, TM_MEMO) values (1, 2, :K, :M)",
              {Variant(kKind), Variant("Totalen=TQvRPCheckBox;Checked=False\n"
                                       "Weergave=TQvRPRadioGroup;Item=Kort;Item=Lang;Parent=Totalen")});
    // Kind 522 sorts its visits by the names the user puts in order; kind 523 has no period
    // kind of its own and so offers the period types of the general divisions.
    Exec("INSERT INTO TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION, DS_PROJECT) "
         "VALUES (gen_id(GN_DESCRIPTIONS, 1) + 91000, 'RPGRP', 522, 'Gesorteerd', 2)");
    c.ExecSQL("insert into TBL_WORKFLOW_DESC (WFD_ID, WFD_DESCRIPTION, WFD_KIND, DOCUMENTCLASS, WFD_REPORTORDER, "
              "WFD_ORDER, WFD_SUBCODE) values (503, 'Bezoeken gesorteerd', 522, 'TDMTestVisitReport', 1, :O, 0)",
              {Variant("Klant=TV_KLANT\nDatum=TV_DATUM desc")});
    c.ExecSQL("insert into TBL_WORKFLOW_DESC (WFD_ID, WFD_DESCRIPTION, WFD_KIND, DOCUMENTCLASS, WFD_REPORTORDER, "
              "WFD_ORDER, WFD_SUBCODE) values (505, 'Bezoeken per klant', 522, 'TDMTestVisitReport', 2, :O, 0)",
              {Variant("Klant=TV_KLANT")});
    c.ExecSQL("insert into TBL_WORKFLOW_DESC (WFD_ID, WFD_DESCRIPTION, WFD_KIND, DOCUMENTCLASS, WFD_REPORTORDER, "
              "WFD_SUBCODE) values (504, 'Bezoeken per week', 523, 'TDMTestVisitReport', 1, 0)", {});
    for (auto [value, name] : {std::pair{"4", "Maanden"}, std::pair{"7", "Weken"}})
      c.ExecSQL("INSERT INTO TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) "
                "VALUES (gen_id(GN_DESCRIPTIONS, 1) + 91000, 'PT', :V, :D)", {Variant(value), Variant(name)});
    for (int m = 1; m <= 12; ++m)
      c.ExecSQL("insert into INDL_MAANDEN (NUMMER, PI_VAN, PI_TOT) values (:P, :B, :E)",
                {Variant(m), Variant::FromDate(EncodeDate(2024, m, 1)),
                 Variant::FromDate(m == 12 ? EncodeDate(2024, 12, 31) : EncodeDate(2024, m + 1, 1) - 1)});
    for (int w = 10; w <= 12; ++w) // the weeks from Monday 4 March 2024
      c.ExecSQL("insert into INDL_WEKEN (NUMMER, PI_VAN, PI_TOT) values (:P, :B, :E)",
                {Variant(w), Variant::FromDate(EncodeDate(2024, 3, 4) + 7 * (w - 10)),
                 Variant::FromDate(EncodeDate(2024, 3, 10) + 7 * (w - 10))});
  }
  void SetUp() override {
    TDMTestVisitReport::PageLines.clear();
    TDMTestVisitReport::Runs = 0;
  }
  static TFrmQvOverzichten *Open(int kind = kKind) {
    auto *f = TCustomForm::Create<TFrmQvOverzichten>(nullptr);
    f->SetReportKind(kind);
    f->Show();
    return f;
  }
  static void CheckPeriods(TFrmQvOverzichten *f, const std::vector<int> &rows) {
    for (int i = 0; i < f->vizDBGPeriode->Items()->Count(); ++i) {
      const bool want = std::find(rows.begin(), rows.end(), i) != rows.end();
      if (f->vizDBGPeriode->Checked(i) != want) f->vizDBGPeriode->UserToggle(i);
    }
  }
  static std::vector<int> CheckedRows(TCheckListBox *grid) {
    std::vector<int> out;
    for (int i = 0; i < grid->Items()->Count(); ++i)
      if (grid->Checked(i)) out.push_back(i);
    return out;
  }
  static void Preview(TFrmQvOverzichten *f, tl::test::ScriptedDialogs &dialogs) {
    dialogs.OnModal([](TCustomForm *) {});
    tl::test::Click(f->btnPreview);
  }
  static TReportItem *Visits(TFrmQvOverzichten *f) {
    EXPECT_EQ(f->ReportLists.size(), 1u);
    EXPECT_EQ(f->ReportLists[0]->Count(), 1);
    return f->ReportLists[0]->Item(0);
  }
  // The visit lines of the previewed page.
  static std::vector<std::string> Shown() {
    std::vector<std::string> out;
    for (auto &l : TDMTestVisitReport::PageLines)
      if (l.rfind("Bezoek ", 0) == 0) out.push_back(l);
    return out;
  }
};

TEST_F(ReportChoices, AReportsParametersStandBelowItAndFollowItsCheck) {
  tl::test::FormPtr<TFrmQvOverzichten> f(Open());
  TReportItem *item = Visits(f.get());
  ASSERT_TRUE(item->Params);
  auto *edit = dynamic_cast<TQvRPEdit *>(item->Params->Find("Klant")->Control);
  auto *details = dynamic_cast<TQvRPCheckBox *>(item->Params->Find("Details")->Control);
  ASSERT_NE(edit, nullptr);
  ASSERT_NE(details, nullptr);
  auto *box = dynamic_cast<TCheckBox *>(item->Control);
  EXPECT_EQ(edit->Parent(), box->Parent());
  EXPECT_GT(edit->Top(), box->Top());
  EXPECT_GT(details->Top(), edit->Top());
  EXPECT_EQ(edit->Text(), "Jansen");
  EXPECT_EQ(details->Caption(), "Details");
  // Disabled until the report is checked, and again when it is unchecked.
  EXPECT_FALSE(edit->Enabled());
  tl::test::Click(box);
  EXPECT_TRUE(edit->Enabled());
  EXPECT_TRUE(details->Enabled());
  tl::test::Click(details);
  EXPECT_EQ(item->GetParamValue("Details").AsBoolean(), true);
  tl::test::Click(box);
  EXPECT_FALSE(edit->Enabled());
}

TEST_F(ReportChoices, ATypedValueWithAQuoteReachesTheQueryAndTheRowsShow) {
  tl::test::ScriptedDialogs dialogs;
  tl::test::FormPtr<TFrmQvOverzichten> f(Open());
  TReportItem *item = Visits(f.get());
  tl::test::Click(dynamic_cast<TCheckBox *>(item->Control));
  auto *edit = dynamic_cast<TQvRPEdit *>(item->Params->Find("Klant")->Control);
  edit->SetText("");
  tl::test::TypeText(edit, "O'Brien");
  EXPECT_EQ(item->GetParamValue("Klant").AsString(), "O'Brien");
  // All months checked: every visit of O'Brien, none of Jansen.
  for (int i = 0; i < f->vizDBGPeriode->Items()->Count(); ++i)
    if (!f->vizDBGPeriode->Checked(i)) f->vizDBGPeriode->UserToggle(i);
  dialogs.OnModal([](TCustomForm *) {});
  tl::test::Click(f->btnPreview);
  EXPECT_EQ(TDMTestVisitReport::Runs, 1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Bezoek 1 O'Brien", "Bezoek 2 O'Brien", "Bezoek 4 O'Brien"}));
  // The link to the data set that went was dropped before the output.
  const auto &names = TDMTestVisitReport::DataSetNames;
  EXPECT_EQ(std::count(names.begin(), names.end(), "qryGone"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "qryVisits"), 1);
  // The table is whole: the quote was a value, not part of the statement.
  EXPECT_EQ(Scalar("select count(*) from TST_OVZ_VISITS").AsInteger(), 4);
}

TEST_F(ReportChoices, APeriodChoiceNarrowsTheRows) {
  tl::test::ScriptedDialogs dialogs;
  tl::test::FormPtr<TFrmQvOverzichten> f(Open());
  TReportItem *item = Visits(f.get());
  // The months of the administration are listed; the last one comes checked.
  ASSERT_TRUE(f->pnlPeriode->Visible());
  ASSERT_EQ(f->vizDBGPeriode->Items()->Count(), 12);
  EXPECT_TRUE(f->vizDBGPeriode->Checked(11));
  tl::test::Click(dynamic_cast<TCheckBox *>(item->Control));
  auto *edit = dynamic_cast<TQvRPEdit *>(item->Params->Find("Klant")->Control);
  edit->SetText("");
  tl::test::TypeText(edit, "O'Brien");
  struct Case {
    std::vector<int> months;
    std::vector<std::string> rows;
  } const cases[] = {
      {{3}, {"Bezoek 2 O'Brien", "Bezoek 4 O'Brien"}},
      {{1}, {"Bezoek 1 O'Brien"}},
      {{2}, {}},
      {{1, 2, 3}, {"Bezoek 1 O'Brien", "Bezoek 2 O'Brien", "Bezoek 4 O'Brien"}},
  };
  for (auto &c : cases) {
    for (int i = 0; i < 12; ++i) {
      const bool want = std::find(c.months.begin(), c.months.end(), i + 1) != c.months.end();
      if (f->vizDBGPeriode->Checked(i) != want) f->vizDBGPeriode->UserToggle(i);
    }
    EXPECT_EQ(f->GetPeriodMode(), 1);
    EXPECT_EQ(f->GetPeriodFrom(), c.months.front());
    EXPECT_EQ(f->GetPeriodUntil(), c.months.back());
    dialogs.OnModal([](TCustomForm *) {});
    tl::test::Click(f->btnPreview);
    EXPECT_EQ(Shown(), c.rows) << "months from " << c.months.front();
  }
}

TEST_F(ReportChoices, AFilterSelectionNarrowsTheRows) {
  tl::test::ScriptedDialogs dialogs;
  auto *form = TCustomForm::Create<TFrmQvOverzichten>(nullptr);
  form->SetReportKind(521);
  form->Show();
  tl::test::FormPtr<TFrmQvOverzichten> f(form);
  ASSERT_EQ(f->ReportLists.size(), 1u);
  TReportItem *item = f->ReportLists[0]->Item(0);
  ASSERT_EQ(f->FilterPanels.count("VTYPE"), 1u);
  TFrmovzSelFilter *panel = f->FilterPanels["VTYPE"];
  for (int i = 0; i < f->vizDBGPeriode->Items()->Count(); ++i)
    if (!f->vizDBGPeriode->Checked(i)) f->vizDBGPeriode->UserToggle(i);
  // The panel shows once a report that uses the filter is checked.
  EXPECT_FALSE(panel->Visible());
  tl::test::Click(dynamic_cast<TCheckBox *>(item->Control));
  EXPECT_TRUE(panel->Visible());
  EXPECT_EQ(panel->lblSelFilter->Caption(), "Alle Bezoeksoorten");

  tl::test::Click(panel->BtnSelectie);
  ASSERT_TRUE(f->pnlFilterSelection->Visible());
  ASSERT_EQ(f->dxDBGSelFilter->Items()->Count(), 2);
  EXPECT_TRUE(f->dxDBGSelFilter->Checked(0));
  EXPECT_TRUE(f->dxDBGSelFilter->Checked(1));
  f->dxDBGSelFilter->UserToggle(1); // no window cleaning
  tl::test::Click(panel->BtnSelectie);
  EXPECT_FALSE(f->pnlFilterSelection->Visible());
  EXPECT_EQ(panel->lblSelFilter->Caption(), "Selectie aangepast");

  dialogs.OnModal([](TCustomForm *) {});
  tl::test::Click(f->btnPreview);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Bezoek 1 O'Brien", "Bezoek 3 Jansen"}));

  // Everything checked again: no restriction.
  tl::test::Click(panel->BtnSelectie);
  f->dxDBGSelFilter->UserToggle(1);
  tl::test::Click(panel->BtnSelectie);
  dialogs.OnModal([](TCustomForm *) {});
  tl::test::Click(f->btnPreview);
  EXPECT_EQ(Shown().size(), 4u);
}

TEST_F(ReportChoices, WithOrganisationUnitsAnUntouchedFilterStillRestricts) {
  tl::test::ScriptedDialogs dialogs;
  TQVSession session;
  std::vector<int> activities{36100};
  session.SetActivities(&activities);
  session.SetUserCode(5);
  auto *form = TCustomForm::Create<TFrmQvOverzichten>(nullptr);
  form->SetSession(&session);
  form->SetReportKind(521);
  form->Show();
  tl::test::FormPtr<TFrmQvOverzichten> f(form);
  TReportItem *item = f->ReportLists[0]->Item(0);
  TFrmovzSelFilter *panel = f->FilterPanels["VTYPE"];
  for (int i = 0; i < f->vizDBGPeriode->Items()->Count(); ++i)
    if (!f->vizDBGPeriode->Checked(i)) f->vizDBGPeriode->UserToggle(i);
  tl::test::Click(dynamic_cast<TCheckBox *>(item->Control));
  ASSERT_TRUE(panel->Selection()->Empty());
  dialogs.OnModal([](TCustomForm *) {});
  tl::test::Click(f->btnPreview);
  // Every row the user may see became the filter's selection.
  EXPECT_EQ(panel->Selection()->Keys(), (std::vector<std::string>{"1", "2"}));
  EXPECT_TRUE(panel->Customized());
  EXPECT_EQ(item->GetFilterWhere(), "(TV_TYPE in (1,2))");
  EXPECT_EQ(Shown().size(), 4u);
}

TEST_F(ReportChoices, TheKindsOptionsOnTheirPanelReachTheRun) {
  tl::test::ScriptedDialogs dialogs;
  tl::test::FormPtr<TFrmQvOverzichten> f(Open());
  ASSERT_EQ(f->FilterPanels.count("Opties"), 1u);
  TFrmovzSelFilter *options = f->FilterPanels["Opties"];
  EXPECT_TRUE(options->Visible());
  ASSERT_TRUE(f->GlobalOptions);
  auto *totals = dynamic_cast<TQvRPCheckBox *>(f->GlobalOptions->Find("Totalen")->Control);
  auto *layout = dynamic_cast<TQvRPRadioGroup *>(f->GlobalOptions->Find("Weergave")->Control);
  ASSERT_NE(totals, nullptr);
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(totals->Parent(), f->PnlOptions);
  // The options stand ready at once; the layout waits for the totals.
  EXPECT_TRUE(totals->Enabled());
  EXPECT_FALSE(layout->Enabled());

  // Opening the options: they fill the selection area, and the panel's second button closes.
  tl::test::Click(options->BtnSelectie);
  EXPECT_TRUE(f->pnlFilterSelection->Visible());
  EXPECT_TRUE(f->PnlOptions->Visible());
  EXPECT_FALSE(f->dxDBGSelFilter->Visible());
  EXPECT_FALSE(f->pnlPeriode->Visible());
  tl::test::Click(totals);
  EXPECT_TRUE(layout->Enabled());
  tl::test::Click(layout->Buttons(1));
  EXPECT_EQ(layout->ItemIndex(), 1);
  EXPECT_TRUE(options->BtnSelectieAangepast->Visible());
  tl::test::Click(options->BtnSelectieAangepast);
  EXPECT_FALSE(f->pnlFilterSelection->Visible());
  EXPECT_TRUE(f->pnlPeriode->Visible());

  tl::test::Click(dynamic_cast<TCheckBox *>(Visits(f.get())->Control));
  Preview(f.get(), dialogs);
  ASSERT_EQ(TDMTestVisitReport::Runs, 1);
  EXPECT_EQ(TDMTestVisitReport::OptionTotals.AsBoolean(), true);
  EXPECT_EQ(TDMTestVisitReport::OptionLayout.AsInteger(), 1);
}

TEST_F(ReportChoices, AKindWithoutOptionsHasNoOptionsPanel) {
  tl::test::ScriptedDialogs dialogs;
  tl::test::FormPtr<TFrmQvOverzichten> f(Open(521));
  EXPECT_EQ(f->FilterPanels.count("Opties"), 0u);
  EXPECT_FALSE(f->GlobalOptions);
  // A report reads 1 for any option of a kind that has none.
  EXPECT_EQ(f->ReportLists[0]->GetParamValue("Totalen").AsInteger(), 1);
}

TEST_F(ReportChoices, ADateRangeNarrowsTheRows) {
  tl::test::ScriptedDialogs dialogs;
  tl::test::MessageRecorder messages;
  tl::test::FormPtr<TFrmQvOverzichten> f(Open());
  TReportItem *item = Visits(f.get());
  tl::test::Click(dynamic_cast<TCheckBox *>(item->Control));
  auto *edit = dynamic_cast<TQvRPEdit *>(item->Params->Find("Klant")->Control);
  edit->SetText("");
  tl::test::TypeText(edit, "O'Brien");
  // Administration periods offer the date range; no period type to choose.
  EXPECT_TRUE(f->RdBttnPeriode->Checked());
  EXPECT_TRUE(f->dtEdtVan->Visible());
  EXPECT_FALSE(f->cmbPeriodeType->Visible());
  // Typing a date chooses the date range.
  tl::test::TypeText(f->dtEdtVan, DateToStr(EncodeDate(2024, 3, 1)));
  EXPECT_TRUE(f->RdBttnvanTot->Checked());
  EXPECT_EQ(f->GetPeriodMode(), 2);
  // Without an until date the run is refused.
  tl::test::Click(f->btnPreview);
  ASSERT_EQ(messages.Texts.size(), 1u);
  EXPECT_EQ(messages.Texts[0], "Om een overzicht op datum te kunnen printen dient u de datum te selecteren.");
  EXPECT_EQ(TDMTestVisitReport::Runs, 0);
  tl::test::TypeText(f->dtEdtTot, DateToStr(EncodeDate(2024, 3, 10)));
  Preview(f.get(), dialogs);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Bezoek 2 O'Brien"}));
  // Back to the periods: the checked month counts again.
  CheckPeriods(f.get(), {0});
  tl::test::Click(f->RdBttnPeriode);
  EXPECT_EQ(f->GetPeriodMode(), 1);
  Preview(f.get(), dialogs);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Bezoek 1 O'Brien"}));
}

TEST_F(ReportChoices, ThePeriodTypeChoosesThePeriodsThatNarrowTheRows) {
  tl::test::ScriptedDialogs dialogs;
  tl::test::FormPtr<TFrmQvOverzichten> f(Open(523));
  ASSERT_TRUE(f->cmbPeriodeType->Visible());
  ASSERT_EQ(f->cmbPeriodeType->Items()->Count(), 2);
  EXPECT_EQ(f->cmbPeriodeType->Text(), "Maanden");
  EXPECT_EQ(f->RdBttnPeriode->Caption(), "Alle items in Maanden");
  EXPECT_EQ(f->vizDBGPeriode->Items()->Count(), 12);
  tl::test::ChooseItem(f->cmbPeriodeType, 1);
  EXPECT_EQ(f->RdBttnPeriode->Caption(), "Alle items in Weken");
  ASSERT_EQ(f->vizDBGPeriode->Items()->Count(), 3);
  tl::test::Click(dynamic_cast<TCheckBox *>(f->ReportLists[0]->Item(0)->Control));
  struct Case {
    std::vector<int> rows;
    std::vector<std::string> shown;
  } const cases[] = {
      {{0}, {"Bezoek 2 O'Brien", "Bezoek 3 Jansen"}},
      {{2}, {"Bezoek 4 O'Brien"}},
      {{1}, {}},
  };
  for (auto &c : cases) {
    CheckPeriods(f.get(), c.rows);
    Preview(f.get(), dialogs);
    EXPECT_EQ(Shown(), c.shown) << "week row " << c.rows.front();
  }
}

TEST_F(ReportChoices, MarkingActionsCheckThePeriodsAndTheSelection) {
  tl::test::ScriptedDialogs dialogs;
  tl::test::FormPtr<TFrmQvOverzichten> f(Open(521));
  TReportItem *item = f->ReportLists[0]->Item(0);
  tl::test::Click(dynamic_cast<TCheckBox *>(item->Control));
  TCheckListBox *periods = f->vizDBGPeriode;
  auto menu = [&](TAction *a) { tl::test::ClickMenu(dynamic_cast<TMenuItem *>(f->FindComponent("mi" + a->Name()))); };
  menu(f->ActPerAlles);
  EXPECT_EQ(CheckedRows(periods).size(), 12u);
  menu(f->ActPerGeen);
  EXPECT_TRUE(CheckedRows(periods).empty());
  tl::test::ChooseRow(periods, 2);
  menu(f->ActPerKleinerDan);
  EXPECT_EQ(CheckedRows(periods), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(f->GetPeriodUntil(), 3);
  menu(f->ActPerOmdraaien);
  EXPECT_EQ(CheckedRows(periods).front(), 3);
  EXPECT_EQ(CheckedRows(periods).size(), 9u);
  menu(f->ActPerKleinerDan);
  menu(f->ActPerAlles);
  EXPECT_EQ(f->GetPeriodFrom(), 1);

  // The selection of the visit types: none, then turned around to all, then only maintenance.
  TFrmovzSelFilter *panel = f->FilterPanels["VTYPE"];
  tl::test::Click(panel->BtnSelectie);
  menu(f->ActSelGeen);
  EXPECT_TRUE(CheckedRows(f->dxDBGSelFilter).empty());
  menu(f->ActSelOmdraaien);
  EXPECT_EQ(CheckedRows(f->dxDBGSelFilter), (std::vector<int>{0, 1}));
  f->dxDBGSelFilter->UserToggle(0);
  menu(f->ActSelOmdraaien);
  EXPECT_EQ(CheckedRows(f->dxDBGSelFilter), (std::vector<int>{0}));
  tl::test::Click(panel->BtnSelectie);
  Preview(f.get(), dialogs);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Bezoek 1 O'Brien", "Bezoek 3 Jansen"}));
  tl::test::Click(panel->BtnSelectie);
  menu(f->ActSelAlles);
  tl::test::Click(panel->BtnSelectie);
  Preview(f.get(), dialogs);
  EXPECT_EQ(Shown().size(), 4u);
}

TEST_F(ReportChoices, ASortNameDraggedInTheTreeChangesTheOrderOfThePrintedRows) {
  tl::test::ScriptedDialogs dialogs;
  tl::test::FormPtr<TFrmQvOverzichten> f(Open(522));
  CheckPeriods(f.get(), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  tl::test::Click(dynamic_cast<TCheckBox *>(f->ReportLists[0]->Item(0)->Control));
  TListBox *tree = f->dxTrLstSorteerVolgorde;
  ASSERT_EQ(tree->Items()->Count(), 2);
  EXPECT_EQ(tree->Items()->Strings(0), "Klant");
  Preview(f.get(), dialogs);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Bezoek 3 Jansen", "Bezoek 4 O'Brien", "Bezoek 2 O'Brien",
                                               "Bezoek 1 O'Brien"}));
  // The date dragged onto the customer goes first.
  tl::test::ChooseRow(tree, 1);
  const TRect first = tree->ItemRect(0);
  tl::test::DragDrop(tree, tree, first.Left + 5, first.Top + 2);
  ASSERT_EQ(tree->Items()->Strings(0), "Datum");
  Preview(f.get(), dialogs);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Bezoek 4 O'Brien", "Bezoek 3 Jansen", "Bezoek 2 O'Brien",
                                               "Bezoek 1 O'Brien"}));
  // A drop onto the name being dragged, or from elsewhere, changes nothing.
  tl::test::ChooseRow(tree, 0);
  tl::test::DragDrop(tree, tree, first.Left + 5, first.Top + 2);
  tl::test::DragDrop(f->vizDBGPeriode, tree, first.Left + 5, tree->ItemRect(1).Top + 2);
  EXPECT_EQ(tree->Items()->Strings(0), "Datum");
}

TEST_F(ReportChoices, SortNamesStayWhileACheckedReportStillOffersThem) {
  tl::test::FormPtr<TFrmQvOverzichten> f(Open(522));
  TListBox *tree = f->dxTrLstSorteerVolgorde;
  auto names = [tree] {
    std::vector<std::string> out;
    for (int i = 0; i < tree->Items()->Count(); ++i) out.push_back(tree->Items()->Strings(i));
    return out;
  };
  ASSERT_EQ(f->ReportLists[0]->Count(), 2);
  auto *sorted = dynamic_cast<TCheckBox *>(f->ReportLists[0]->Item(0)->Control);
  auto *byCustomer = dynamic_cast<TCheckBox *>(f->ReportLists[0]->Item(1)->Control);
  tl::test::Click(sorted);
  tl::test::ChooseRow(tree, 1);
  tl::test::DragDrop(tree, tree, 5, tree->ItemRect(0).Top + 2);
  EXPECT_EQ(names(), (std::vector<std::string>{"Datum", "Klant"}));
  // The second report offers the customer too: the name keeps its place.
  tl::test::Click(byCustomer);
  EXPECT_EQ(names(), (std::vector<std::string>{"Datum", "Klant"}));
  tl::test::Click(sorted);
  EXPECT_EQ(names(), (std::vector<std::string>{"Klant"}));
  tl::test::Click(byCustomer);
  EXPECT_TRUE(names().empty());
}

TEST_F(ReportChoices, AScreenThatAsksForAllPeriodsGetsThemChecked) {
  auto *form = TCustomForm::Create<TFrmQvOverzichten>(nullptr);
  form->CheckAllPeriods = true;
  form->SetReportKind(kKind);
  form->Show();
  tl::test::FormPtr<TFrmQvOverzichten> f(form);
  EXPECT_EQ(CheckedRows(f->vizDBGPeriode).size(), 12u);
  EXPECT_EQ(f->GetPeriodFrom(), 1);
  EXPECT_EQ(f->GetPeriodUntil(), 12);
  // A period type chosen again keeps them all.
  CheckPeriods(f.get(), {4});
  tl::test::FormPtr<TFrmQvOverzichten> g(Open(523));
  g->CheckAllPeriods = true;
  tl::test::ChooseItem(g->cmbPeriodeType, 1);
  EXPECT_EQ(CheckedRows(g->vizDBGPeriode), (std::vector<int>{0, 1, 2}));
}

TEST_F(ReportChoices, TheGridsAndTheSortTreeShowWhichHasTheFocus) {
  tl::test::FormPtr<TFrmQvOverzichten> f(Open());
  tl::test::Realize(f.get());
  EXPECT_EQ(f->vizDBGPeriode->Color(), 14340034);
  EXPECT_EQ(f->dxTrLstSorteerVolgorde->Color(), 14340034);
  f->FocusControl(f->vizDBGPeriode);
  EXPECT_EQ(f->vizDBGPeriode->Color(), 6730751);
  f->FocusControl(f->dxTrLstSorteerVolgorde);
  EXPECT_EQ(f->vizDBGPeriode->Color(), 14340034);
  EXPECT_EQ(f->dxTrLstSorteerVolgorde->Color(), 6730751);
}

// Payslips of the Dutch payroll group: run once per checked wage period, each run knowing its
// period, with a notice when a checked employee lacks an evaluated payslip in those periods.
class ReportChoicesPayslips : public tl::test::TAdministrationFixture {
protected:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    auto exists = [](const char *table) {
      return Scalar(std::string("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = '") + table + "'")
                 .AsInteger() > 0;
    };
    if (!exists("TBL_WORKFLOW_DESC"))
      Exec("CREATE TABLE TBL_WORKFLOW_DESC (WFD_ID INTEGER NOT NULL PRIMARY KEY, WFD_DESCRIPTION VARCHAR(100), "
           "WFD_FROM INTEGER, WFD_TO INTEGER, WFD_KIND INTEGER, DOCUMENTCLASS VARCHAR(50), WFD_GROUP INTEGER, "
           "WFD_REPORTORDER INTEGER, WFD_FILTER BLOB SUB_TYPE 1, WFD_ORDER BLOB SUB_TYPE 1, WFD_PARAMS BLOB SUB_TYPE 1, "
           "WFD_OWNED_BY VARCHAR(100), WFD_SECURITY INTEGER, WFD_SUBCODE INTEGER)");
    if (!exists("TBL_WAGE_PERIODS"))
      Exec("CREATE TABLE TBL_WAGE_PERIODS (WP_ID INTEGER NOT NULL PRIMARY KEY, WP_NR INTEGER NOT NULL, "
           "WP_LOWER_BOUND DATE, WP_UPPER_BOUND DATE)");
    Exec("CREATE TABLE TST_OVZ_VISITS (TV_ID INTEGER NOT NULL PRIMARY KEY, TV_KLANT VARCHAR(40), TV_DATUM TIMESTAMP, "
         "TV_TYPE INTEGER)");
    Exec("RECREATE TABLE TBL_TAX_YEARS (TY_ID INTEGER NOT NULL PRIMARY KEY, TY_EMPLOYEE INTEGER)");
    Exec("RECREATE TABLE TBL_TAX_PERIODS (TP_ID INTEGER NOT NULL PRIMARY KEY, TP_TAX_YEAR INTEGER, "
         "TP_WAGE_PERIOD INTEGER, TP_IS_EVALUATED CHAR(1))");
    Exec("RECREATE TABLE TBL_WERKNEMER_LOONTECHNISCH (WE_REL_ID INTEGER NOT NULL PRIMARY KEY, "
         "WE_DATUM_UIT_DIENST DATE, WE_KODE_SOORT_LONER INTEGER)");
    auto &c = Connection();
    c.ExecSQL("insert into TBL_WERKGEVER_NAW (WG_KODE, WG_NAAM, WG_KODE_LAND) values (1, 'De Bezem', 'NL')", {});
    Exec("INSERT INTO TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION, DS_PROJECT) "
         "VALUES (gen_id(GN_DESCRIPTIONS, 1) + 92000, 'RPGRP', 60, 'Loonstroken', 9)");
    for (int m = 1; m <= 3; ++m)
      c.ExecSQL("insert into TBL_WAGE_PERIODS (WP_ID, WP_NR, WP_LOWER_BOUND, WP_UPPER_BOUND) values (:I, :N, :B, :E)",
                {Variant(100 + m), Variant(m), Variant::FromDate(EncodeDate(2024, m, 1)),
                 Variant::FromDate(EncodeDate(2024, m + 1, 1) - 1)});
    // Employee 7 has every payslip; employee 8, in service, lacks the one of period 2.
    Exec("insert into TBL_WERKNEMER_LOONTECHNISCH values (7, null, 1)");
    Exec("insert into TBL_WERKNEMER_LOONTECHNISCH values (8, null, 1)");
    Exec("insert into TBL_TAX_YEARS values (1, 7)");
    Exec("insert into TBL_TAX_YEARS values (2, 8)");
    int id = 0;
    for (int m = 1; m <= 3; ++m) {
      c.ExecSQL("insert into TBL_TAX_PERIODS values (:I, 1, :W, 'T')", {Variant(++id), Variant(100 + m)});
      c.ExecSQL("insert into TBL_TAX_PERIODS values (:I, 2, :W, :E)",
                {Variant(++id), Variant(100 + m), Variant(m == 2 ? "F" : "T")});
    }
    for (auto [wfd, name] : {std::pair{601, "Loonstrook"}, std::pair{602, "Loonstrook JD"}})
      c.ExecSQL("insert into TBL_WORKFLOW_DESC (WFD_ID, WFD_DESCRIPTION, WFD_KIND, DOCUMENTCLASS, WFD_GROUP, "
                "WFD_REPORTORDER, WFD_SUBCODE) values (:I, :D, 60, 'TDMTestVisitReport', 1001, :I, 0)",
                {Variant(wfd), Variant(name)});
  }
  void SetUp() override {
    TDMTestVisitReport::Runs = 0;
    TDMTestVisitReport::SinglePeriods.clear();
  }
};

TEST_F(ReportChoicesPayslips, PrintOncePerCheckedPeriodWithANoticeForMissingPayslips) {
  tl::test::ScriptedDialogs dialogs;
  tl::test::MessageRecorder messages;
  auto *form = TCustomForm::Create<TFrmQvOverzichten>(nullptr);
  form->SetReportKind(60);
  form->Show();
  tl::test::FormPtr<TFrmQvOverzichten> f(form);
  ASSERT_EQ(f->ReportLists.size(), 1u);
  TReportList *list = f->ReportLists[0];
  ASSERT_EQ(list->Count(), 2);
  ASSERT_EQ(f->vizDBGPeriode->Items()->Count(), 3);
  auto entry = [&](const std::string &name) -> TCheckBox * {
    for (int i = 0; i < list->Count(); ++i)
      if (list->Item(i)->Description == name) return dynamic_cast<TCheckBox *>(list->Item(i)->Control);
    return nullptr;
  };
  for (int i = 0; i < 3; ++i)
    if (!f->vizDBGPeriode->Checked(i)) f->vizDBGPeriode->UserToggle(i);

  // "Loonstrook" checked: one run per period, in the order of the periods.
  tl::test::Click(entry("Loonstrook"));
  for (int i = 0; i < 3; ++i) dialogs.OnModal([](TCustomForm *) {});
  tl::test::Click(f->btnPreview);
  EXPECT_EQ(TDMTestVisitReport::SinglePeriods, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(messages.Texts.size(), 1u);
  EXPECT_EQ(messages.Texts[0],
            "Voor een of meerdere geselecteerde werknemers is geen loonstrook aanwezig in de geselecteerde periode(s)");

  // Only period 3, where every payslip is there: one run and no notice.
  TDMTestVisitReport::SinglePeriods.clear();
  for (int i = 0; i < 2; ++i) f->vizDBGPeriode->UserToggle(i);
  dialogs.OnModal([](TCustomForm *) {});
  tl::test::Click(f->btnPreview);
  EXPECT_EQ(TDMTestVisitReport::SinglePeriods, (std::vector<int>{3}));
  EXPECT_EQ(messages.Texts.size(), 1u);

  // Only "Loonstrook JD" checked: the list prints once, for all periods together.
  TDMTestVisitReport::SinglePeriods.clear();
  tl::test::Click(entry("Loonstrook"));
  tl::test::Click(entry("Loonstrook JD"));
  dialogs.OnModal([](TCustomForm *) {});
  tl::test::Click(f->btnPreview);
  EXPECT_EQ(TDMTestVisitReport::SinglePeriods, (std::vector<int>{0}));
}

} // namespace
