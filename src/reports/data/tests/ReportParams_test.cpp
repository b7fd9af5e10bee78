#include <gtest/gtest.h>

#include "db/testing/AdministrationFixture.h"
#include "platform/db/DB.h"
#include "platform/rtl/DateUtils.h"
#include "reports/data/ReportItems.h"

namespace {

TReportFilterSelection *Selection(const std::string &text) {
  auto *s = new TReportFilterSelection();
  s->SetSelectionText(text);
  return s;
}

std::vector<std::string> ToVector(const TStringList &l) { return l.ToVector(); }

} // namespace

TEST(ReportParameters, LinesGiveTheirValuesByControl) {
  auto list = TReportParamList::Parse("Met details=TQvRPCheckBox;Checked=True\r\n"
                                      "Zonder totalen=TQvRPCheckBox;Checked=false\r\n"
                                      "Soort=TQvRPRadioGroup;Items=Kort;Items=Lang;Items=Alles;ItemIndex=2;Columns=3;Show=1\r\n"
                                      "Naam=TQvRPEdit;LabelText=Naam;Text=O'Brien \"Schoon\"\r\n"
                                      "Keuze=TQvCombo;Text=x\r\n"
                                      "Vreemd=TOnbekend;Text=y\r\n");
  ASSERT_EQ(list->Count(), 6);
  struct TCase {
    const char *Name;
    Variant Expected;
  } cases[] = {
      {"met details", Variant(true)},   {"Zonder totalen", Variant(false)},
      {"Soort", Variant(2)},            {"Naam", Variant(std::string("O'Brien \"Schoon\""))},
      {"Keuze", Variant(0)},            {"Vreemd", Variant(0)},
      {"Bestaat niet", Variant(true)}, // the first line's parameter
  };
  for (auto &c : cases) {
    const Variant v = list->GetParamValue(c.Name);
    EXPECT_EQ(v.VarType(), c.Expected.VarType()) << c.Name;
    EXPECT_EQ(v.AsString(), c.Expected.AsString()) << c.Name;
  }
  TReportParam *soort = list->Find("soort");
  EXPECT_EQ(soort->Items, (std::vector<std::string>{"Kort", "Lang", "Alles"}));
  EXPECT_EQ(soort->Columns, 3);
  EXPECT_TRUE(soort->ShowCaption);
  EXPECT_EQ(list->Find("Vreemd")->Kind, rpkNone);
  EXPECT_EQ(list->Find("Keuze")->Kind, rpkNone); // only a combo box class takes room
  EXPECT_EQ(TReportParamList::Parse("Lijst=TcxComboBox")->Param(0)->Kind, rpkComboBox);
}

TEST(ReportParameters, DependentStaysDisabledWhileItsCheckBoxIsUnchecked) {
  auto list = TReportParamList::Parse("Splitsen=TQvRPCheckBox;Checked=False\n"
                                      "Per=TQvRPRadioGroup;Items=Week;Items=Maand;Parent=SPLITSEN\n"
                                      "Titel=TQvRPEdit;Text=Overzicht\n");
  TReportParam *check = list->Find("Splitsen"), *per = list->Find("Per"), *title = list->Find("Titel");
  ASSERT_EQ(per->Parent, check);
  ASSERT_EQ(check->Dependents()->Count(), 1);
  EXPECT_EQ(check->Dependents()->Items(0)->DisplayName(), "Per");
  list->SetEnabled(true); // the report is checked
  EXPECT_TRUE(check->Enabled);
  EXPECT_TRUE(title->Enabled);
  EXPECT_FALSE(per->Enabled);
  int changes = 0;
  per->OnChange = [&](TReportParam &) { ++changes; };
  check->SetChecked(true);
  EXPECT_TRUE(per->Enabled);
  EXPECT_EQ(changes, 1);
  list->SetEnabled(false);
  EXPECT_FALSE(per->Enabled);
  EXPECT_FALSE(title->Enabled);
  per->SetValue(1);
  EXPECT_EQ(list->GetParamValue("Per").AsInteger(), 1);
}

TEST(ReportParameters, ListAnswersOneWithoutGlobalOptions) {
  TReportList list;
  EXPECT_EQ(list.GetParamValue("Iets").AsInteger(), 1);
  auto options = TReportParamList::Parse("Iets=TQvRPCheckBox;Checked=False");
  list.GlobalOptions = options.get();
  EXPECT_FALSE(list.GetParamValue("Iets").AsBoolean());
  TReportItem item;
  EXPECT_EQ(item.GetParamValue("Iets").AsInteger(), 0); // no parameter lines
}

TEST(ReportParameters, EntriesAreOrderedByClassThenLoadOrder) {
  TReportList list;
  const char *classes[] = {"TDMZeta", "TDMAlfa", "TDMZeta"};
  for (const char *c : classes) {
    auto item = std::make_unique<TReportItem>();
    item->ClassName = c;
    item->Description = std::string(c) + std::to_string(list.Count());
    list.AddItem(std::move(item));
  }
  EXPECT_EQ(ToVector(list), (std::vector<std::string>{"TDMAlfa000001", "TDMZeta000000", "TDMZeta000002"}));
  EXPECT_EQ(list.Item(0)->Owner, &list);
}

TEST(ReportFilters, SelectionTextKeepsKeysAndRefusesNonNumbers) {
  TReportFilterSelection s;
  s.SetSelectionText("3, 1,2");
  EXPECT_EQ(s.Keys(), (std::vector<std::string>{"3", "1", "2"}));
  EXPECT_EQ(s.SelectionText(), "3,1,2");
  s.SetSelectionText("\"Zu'id\",\"A \"\"B\"\", C\"");
  EXPECT_TRUE(s.StringKeys);
  EXPECT_EQ(s.Keys(), (std::vector<std::string>{"Zu'id", "A \"B\", C"}));
  EXPECT_EQ(s.SelectionText(), "\"Zu'id\",\"A \"\"B\"\", C\"");
  TReportFilterSelection n;
  EXPECT_THROW(n.SetSelectionText("1,2) or (1=1"), EDatabaseError);
}

TEST(ReportFilters, ConditionsOfTheChosenSelections) {
  TReportItem item;
  EXPECT_EQ(item.GetFilterWhere(), "");
  item.FilterLines = std::make_unique<TStringList>(true);
  item.FilterLines->AddObject("AFD=wn.AFD_ID", Selection("4,02,4"));
  item.FilterLines->AddObject("RAYON=wn.RAYON", Selection(""));
  item.FilterLines->AddObject("SOORT=x.SOORT", Selection("\"a\",\"b'\""));
  EXPECT_EQ(item.GetFilterWhere(), "(wn.AFD_ID in (4,2,4)) and (x.SOORT in (:RPF_2_0,:RPF_2_1))");
  EXPECT_EQ(item.GetFilterCondition("afd"), "(wn.AFD_ID in (4,2,4))");
  EXPECT_EQ(item.GetFilterCondition("RAYON"), "");
  TParams params;
  params.CreateParam(ftString, "RPF_2_1", ptInput);
  item.AssignFilterParams(params);
  EXPECT_EQ(params.ParamByName("RPF_2_1")->AsString(), "b'");

  auto values = item.GetFilterValues("AFD");
  ASSERT_NE(values, nullptr);
  EXPECT_EQ(ToVector(*values), (std::vector<std::string>{"2", "4"}));
  auto ids = item.GetFilterIdList("AFD");
  ASSERT_NE(ids, nullptr);
  EXPECT_EQ(*ids, (std::vector<int>{2, 4}));
  EXPECT_EQ(item.GetFilterValues("RAYON"), nullptr);
  EXPECT_EQ(item.GetFilterIdList("ONBEKEND"), nullptr);
}

TEST(ReportFilters, OrderFollowsTheSortTree) {
  TReportList list;
  TStringList tree;
  tree.SetCommaText("Naam,Nummer,Datum");
  list.SortOrder = &tree;
  auto item = std::make_unique<TReportItem>();
  item->OrderLines = std::make_unique<TStringList>();
  item->OrderLines->SetText("Nummer=wn.NR\n\"Naam\"=wn.NAAM\nAnders=x");
  TReportItem *it = item.get();
  list.AddItem(std::move(item));
  EXPECT_EQ(it->GetOrderBy(), "wn.NAAM,wn.NR");
  list.SortOrder = nullptr;
  EXPECT_EQ(it->GetOrderBy(), "wn.NR,wn.NAAM,x");
  it->OrderLines.reset();
  EXPECT_EQ(it->GetOrderBy(), "");
}

TEST(ReportFilters, CheckedValuesOfASelection) {
  TkbmMemTable t;
  t.FieldDefs().Add("Checked", ftString, 1);
  t.FieldDefs().Add("visNummer", ftString, 10);
  t.CreateTable();
  t.AppendRecord({Variant("T"), Variant("A")});
  t.AppendRecord({Variant("T"), Variant("B\"")});
  struct TCase {
    bool OrgUnits, Period, OrgElement;
    std::string Expected;
    bool All;
  } cases[] = {
      {false, false, false, "", true},                  // all checked: no restriction
      {false, true, false, "\"A\",\"B\"\"\"", true},    // the period table keeps its numbers
      {false, false, true, "\"A\",\"B\"\"\"", true},    // an organisation element keeps them too
      {true, false, false, "\"A\",\"B\"\"\"", false},   // with organisation units every key counts
  };
  for (auto &c : cases) {
    bool all = false;
    EXPECT_EQ(CheckedValues(&t, "visNummer", all, c.OrgUnits, c.Period, c.OrgElement), c.Expected);
    EXPECT_EQ(all, c.All);
  }
  t.First();
  t.Edit();
  t.FieldByName("Checked")->SetAsString("F");
  t.Post();
  bool all = true;
  EXPECT_EQ(CheckedValues(&t, "visNummer", all, false, false, false), "\"B\"\"\"");
  EXPECT_FALSE(all);
  t.First();
  t.Delete(); // one row left, checked: its key is always given
  EXPECT_EQ(CheckedValues(&t, "visNummer", all, false, false, false), "\"B\"\"\"");
}

class ReportSelections : public tl::test::TAdministrationFixture {};

TEST_F(ReportSelections, DescriptionGroupAndSelectionDefinitionLoadTheirRows) {
  Exec("insert into TBL_DESC_GROUP (DG_ID, DG_IDENT, DG_DESCRIPTION, DG_GROUP_NAME) values (1, 'RAY''ON', 'x', 'Rayons')");
  Exec("insert into TBL_DESCRIPTIONS (DS_GROUP, DS_VALUE, DS_DESCRIPTION) values ('RAY''ON', '1', 'Noord')");
  Exec("insert into TBL_DESCRIPTIONS (DS_GROUP, DS_VALUE, DS_DESCRIPTION) values ('RAY''ON', '2', 'Zuid')");
  Exec("insert into TBL_DESCRIPTIONS (DS_GROUP, DS_VALUE, DS_DESCRIPTION) values ('ANDERS', '3', 'Oost')");
  Exec("create table TST_KLANT (KL_CODE varchar(12), KL_NAAM varchar(50))");
  Exec("insert into TST_KLANT values ('K1', 'Jansen')");
  Exec("insert into TST_KLANT values ('K2', 'De Vries')");
  Exec("insert into TBL_SELECTIONS (SEL_ID, SEL_REFERENCE, SEL_VALUE, SEL_DESCRIPTION, SEL_TABLE, SEL_FILTER, "
       "SEL_HEADERISQUERY, SEL_HEADERQUERY) values (1, 'KLANT', 'KL_CODE', 'KL_NAAM', 'TST_KLANT', "
       "'KL_NAAM <> ''Jansen''', 'F', 'Klanten')");

  TFilterContext ctx;
  TFilterSource group = FilterSourceOf("RAY'ON", ctx);
  EXPECT_EQ(group.Kind, TFilterSource::fsDescriptionGroup);
  EXPECT_EQ(group.BandCaption, "Rayons");
  TQvkbmMemTable table;
  LoadFilterSelection(&table, group);
  ASSERT_EQ(table.RecordCount(), 2);
  EXPECT_EQ(table.FieldByName("visOmschrijving")->AsString(), "Noord");
  EXPECT_EQ(table.FieldByName("Checked")->AsString(), "T");

  TFilterSource sel = FilterSourceOf("KLANT", ctx);
  EXPECT_EQ(sel.Kind, TFilterSource::fsSelection);
  EXPECT_EQ(sel.BandCaption, "Klanten");
  EXPECT_EQ(sel.KeyType, ftString);
  EXPECT_EQ(sel.KeySize, 12);
  LoadFilterSelection(&table, sel);
  ASSERT_EQ(table.RecordCount(), 1);
  EXPECT_EQ(table.FieldByName("visNummer")->AsString(), "K2");

  EXPECT_EQ(FilterSourceOf("GEEN", ctx).Kind, TFilterSource::fsNone);
}

TEST_F(ReportSelections, EmployeeSelectionsFollowTheUsersRights) {
  Exec("insert into TBL_SELECTIONS (SEL_ID, SEL_REFERENCE, SEL_VALUE, SEL_DESCRIPTION, SEL_TABLE) "
       "values (2, 'WNM', 'REL_ID', 'NAAM', 'VW_WERKNEMER')");
  TFilterContext ctx;
  ctx.ReportKind = 60;
  ctx.HasActivity21481 = true;
  ctx.UserRayons = {"3", "5"};
  const TFilterSource s = FilterSourceOf("WNM", ctx);
  std::string sql;
  for (auto &l : s.SQL) sql += l + "\n";
  EXPECT_EQ(sql, "select distinct REL_ID as visNummer,\nNAAM as visOmschrijving\nfrom VW_WERKNEMER\n"
                 "inner join tbl_werknemer_loontechnisch wl on wl.we_rel_id=REL_ID\n"
                 "inner join tbl_werknemer_rayon wr on (WR_REL_ID=REL_ID)\n"
                 "where (we_kode_functie <> 1)\n"
                 "and (wr.WR_RAYON in (:RAYON0,:RAYON1))\n");
  ASSERT_EQ(s.Params.size(), 2u);
  EXPECT_EQ(s.Params[1].second.AsString(), "5");
  ctx.UserRayons.clear();
  ctx.HasRight21480 = true;
  const TFilterSource none = FilterSourceOf("WNM", ctx);
  EXPECT_EQ(none.SQL.back(), "where (wr.WR_RAYON = -1)");
}

TEST_F(ReportSelections, WeekPeriodsCheckTheFirstWeekThatHasNotEnded) {
  for (int w = 1; w <= 6; ++w)
    Exec("insert into INDL_WEKEN (NUMMER, PI_VAN, PI_TOT) values (" + std::to_string(w) + ", '" +
         FormatDateTime("mm/dd/yyyy", EncodeDate(2024, 1, 1) + (w - 1) * 7) + "', '" +
         FormatDateTime("mm/dd/yyyy", EncodeDate(2024, 1, 7) + (w - 1) * 7) + "')");
  TReportPeriods periods;
  periods.Load(0, 7, 500, EncodeDate(2024, 1, 17));
  EXPECT_EQ(periods.CheckedPeriods(), std::vector<int>{3});
  EXPECT_EQ(periods.GetFromDate(), EncodeDate(2024, 1, 15));
  EXPECT_EQ(periods.GetUntilDate(), EncodeDate(2024, 1, 21));
  periods.Load(0, 7, 500, EncodeDate(2025, 1, 1)); // every week has ended: the last one
  EXPECT_EQ(periods.CheckedPeriods(), std::vector<int>{6});
  periods.Load(0, 7, 84, EncodeDate(2024, 1, 17)); // the report kinds of ended periods
  EXPECT_EQ(periods.CheckedPeriods(), (std::vector<int>{1, 2}));
  periods.CheckUpTo(4);
  EXPECT_EQ(periods.CheckedPeriods(), (std::vector<int>{1, 2, 3, 4}));
  periods.InvertChecks();
  EXPECT_EQ(periods.CheckedPeriods(), (std::vector<int>{5, 6}));
  periods.CheckNone();
  EXPECT_EQ(periods.GetPeriodFrom(), 6); // none checked: the last period
  EXPECT_THROW(TReportPeriods::PeriodSQL(0, 9), EDatabaseError);
}

TEST(ReportFilters, MarkingRowsKeepsTheCurrentRow) {
  TkbmMemTable t;
  t.FieldDefs().Add("Checked", ftString, 1);
  t.FieldDefs().Add("visNummer", ftInteger);
  t.CreateTable();
  for (int i = 1; i <= 4; ++i) t.AppendRecord({Variant(i % 2 ? "T" : "F"), Variant(i)});
  t.Locate("visNummer", Variant(3));
  auto checked = [&] {
    bool all = false;
    return CheckedValues(&t, "visNummer", all, true, false, false);
  };
  EXPECT_EQ(checked(), "1,3");
  MarkRows(&t, mrkInvert);
  EXPECT_EQ(checked(), "2,4");
  MarkRows(&t, mrkAll);
  EXPECT_EQ(checked(), "1,2,3,4");
  MarkRows(&t, mrkNone);
  EXPECT_EQ(checked(), "");
  EXPECT_EQ(t.FieldByName("visNummer")->AsInteger(), 3);
  TkbmMemTable empty;
  empty.FieldDefs().Add("Checked", ftString, 1);
  empty.FieldDefs().Add("visNummer", ftInteger);
  empty.CreateTable();
  MarkRows(&empty, mrkAll);
  bool all = true;
  EXPECT_EQ(CheckedValues(&empty, "visNummer", all, false, false, false), "");
}

TEST_F(ReportSelections, AllItemsCaptionNamesThePeriodType) {
  Exec("insert into TBL_DESCRIPTIONS (DS_GROUP, DS_VALUE, DS_DESCRIPTION) values ('PT', '4', 'maanden')");
  Exec("insert into TBL_DESCRIPTIONS (DS_GROUP, DS_VALUE, DS_DESCRIPTION) values ('PT', '5', 'vier weken')");
  Exec("insert into TBL_DESCRIPTIONS (DS_GROUP, DS_VALUE, DS_DESCRIPTION) values ('PT', '9', 'geen keuze')");
  Exec("delete from TBL_ADMIN_PERIODE_INDELING");
  for (int p = 0; p <= 12; ++p)
    Exec("insert into TBL_ADMIN_PERIODE_INDELING (PI_PERIODENUMMER) values (" + std::to_string(p) + ")");
  EXPECT_EQ(TReportPeriods::AllItemsCaption(2, "weken"), "Alle items in maanden");
  EXPECT_EQ(TReportPeriods::AllItemsCaption(0, "weken"), "Alle items in weken");
  Exec("delete from TBL_ADMIN_PERIODE_INDELING where PI_PERIODENUMMER = 12");
  EXPECT_EQ(TReportPeriods::AllItemsCaption(11, ""), "Alle items in vier weken");
  auto q = NewQuery();
  for (auto &l : TReportPeriods::PeriodTypeSQL()) q->SQL()->Add(l);
  q->Open();
  EXPECT_EQ(q->RecordCount(), 2);
}
