#include <gtest/gtest.h>

#include "db/DBUtils.h"
#include "db/testing/AdministrationFixture.h"
#include "platform/grid/GridTestKit.h"
#include "platform/vcl/CheckLst.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "ui/vizDBGrid.h"
#include "ui/vizSelection.h"
#include "ui/vizSelectionForm.h"

namespace {

// ---------------------------------------------------------------- the statement

struct StatementCase {
  const char *Name;
  const char *Design;
  bool ShowOnEmpty;
  // groups: name, exclusive, radio; filters: group, where, on, explicit
  std::vector<std::tuple<std::string, bool, bool>> Groups;
  std::vector<std::tuple<std::string, std::string, bool, bool>> Filters;
  const char *Expected;
};

TEST(SelectionStatement, FilterBlockStandsWhereTheStatementAllowsIt) {
  const std::vector<StatementCase> cases = {
      {"no group shows nothing", "select a from t", false, {}, {}, "select a from t\nwhere (0=1)\n"},
      {"no group, all rows asked", "select a from t", true, {}, {}, "select a from t"},
      {"before order by", "select a from t order by a", false, {{"G", false, false}}, {{"G", "a=1", true, false}},
       "select a from t \nwhere\n((a=1))\norder by a"},
      {"own where gets and", "select a from t where b=2", false, {{"G", false, false}}, {{"G", "a=1", true, false}},
       "select a from t where b=2\nand\n((a=1))\n"},
      {"marker wins over group by", "select a from t where 1=1 /*selfilter*/ group by a", false, {{"G", false, false}},
       {{"G", "a=1", true, false}}, "select a from t where 1=1 \nand\n((a=1))\n/*selfilter*/ group by a"},
      {"exclusive group without condition", "select a from t", false, {{"G", true, false}, {"H", false, false}},
       {{"G", "a=1", false, false}, {"H", "b=1", true, false}}, "select a from t\nwhere\n((0=1))\nand ((b=1))\n"},
      {"explicit filter switched off negates", "select a from t", false, {{"G", false, false}},
       {{"G", "a=1", false, true}, {"G", "b=2", true, false}}, "select a from t\nwhere\n((NOT (a=1))and (b=2))\n"},
      {"filter of an unknown group takes no part", "select a from t", true, {{"G", false, false}},
       {{"X", "a=1", true, false}}, "select a from t"},
  };
  for (const auto &c : cases) {
    TvizSelection sel(nullptr);
    sel.Query()->SQL()->SetText(c.Design);
    sel.ShowRecordsOnEmptyFilter = c.ShowOnEmpty;
    for (auto &[name, exclusive, radio] : c.Groups) {
      auto *g = sel.FilterGroups()->AddGroup();
      g->SetGroupName(name);
      g->SetExclusive(exclusive);
      g->SetFilterType(radio ? ftRadio : ftCheck);
    }
    for (auto &[group, where, on, expl] : c.Filters) {
      auto *f = sel.Filter()->AddFilter();
      f->SetFilterGroup(group);
      f->SetWhereClause(where);
      f->SetTurnedOn(on);
      f->SetExplicit(expl);
    }
    std::string expected = c.Expected;
    std::string got = sel.BuildFilteredSQL();
    for (size_t at; (at = got.find("\r\n")) != std::string::npos;) got.erase(at, 1);
    // The design text as the string list gives it back ends with a line break.
    if (expected.back() != '\n') expected += "\n";
    EXPECT_EQ(got, expected) << c.Name;
  }
}

TEST(SelectionFilters, RadioGroupKeepsOneFilterOnAndRenameFollows) {
  TvizSelection sel(nullptr);
  auto *radio = sel.FilterGroups()->AddGroup();
  radio->SetGroupName("Soort");
  radio->SetFilterType(ftRadio);
  auto *check = sel.FilterGroups()->AddGroup();
  check->SetGroupName("Status");
  auto add = [&](const std::string &group, const std::string &name) {
    auto *f = sel.Filter()->AddFilter();
    f->SetFilterGroup(group);
    f->SetDisplayName(name);
    return f;
  };
  auto *a = add("Soort", "A"), *b = add("Soort", "B");
  auto *c = add("Status", "C"), *d = add("Status", "D");
  b->SetTurnedOn(true);
  EXPECT_FALSE(a->TurnedOn());
  EXPECT_TRUE(b->TurnedOn());
  d->SetTurnedOn(true);
  EXPECT_TRUE(c->TurnedOn());
  radio->SetGroupName("Kind");
  EXPECT_EQ(a->FilterGroup(), "Kind");
  EXPECT_EQ(c->FilterGroup(), "Status");
  EXPECT_EQ(sel.Filter()->FindByDisplayName("B"), b);
}

TEST(SelectionFilters, CustomSettingsOnlyWithCustomFilter) {
  tl::test::ScriptedDialogs dialogs;
  TvizSelection sel(nullptr);
  auto *f = sel.Filter()->AddFilter();
  dialogs.AnswerMessage(mrOk);
  f->SetCustomFilterColumn("DS_VALUE");
  EXPECT_EQ(f->CustomFilterColumn(), "");
  EXPECT_NE(dialogs.Last().Text.find("CustomFilter is set to True"), std::string::npos);
  f->SetCustomFilter(true);
  f->SetCustomFilterColumn("DS_VALUE");
  EXPECT_EQ(f->CustomFilterColumn(), "DS_VALUE");
  EXPECT_EQ(dialogs.Pending(), 0);
}

TEST(SelectionGridValues, CommaTextRoundTrip) {
  using tl::ui::SplitCommaText;
  EXPECT_EQ(SplitCommaText("12, 15, 20"), (std::vector<std::string>{"12", "15", "20"}));
  EXPECT_EQ(SplitCommaText("\"Den Haag\", \"O\"\"Neil\""), (std::vector<std::string>{"Den Haag", "O\"Neil"}));
  EXPECT_EQ(SplitCommaText(""), std::vector<std::string>{});
  EXPECT_EQ(tl::ui::CommaItem("Den Haag", false), "\"Den Haag\"");
  EXPECT_EQ(tl::ui::CommaItem("7", true), "\"7\"");
}

// ---------------------------------------------------------------- the window on a database

class SelectionWindow : public tl::test::TAdministrationFixture {
public:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    Exec("delete from TBL_DESCRIPTIONS where DS_GROUP = 'TST'");
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (9001, 'TST', 12, 'Utrecht')");
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (9002, 'TST', 15, 'O''Brien')");
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (9003, 'TST', 20, 'Zwolle')");
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (9004, 'TST', 21, 'Amsterdam')");
  }

protected:
  void SetUp() override {
    sel = std::make_unique<TvizSelection>(nullptr);
    sel->Query()->SetDatabaseName(DefaultDatabaseName);
    sel->Query()->SQL()->SetText(
        "select DS_VALUE, DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_GROUP = :GRP order by DS_VALUE");
    sel->Query()->ParamByName("GRP")->SetAsString("TST");
    sel->ShowRecordsOnEmptyFilter = true;
    auto *id = sel->Columns()->AddColumn();
    id->ColumnName = "DS_VALUE";
    id->Caption = "Nummer";
    id->SelectionColumn = true;
    id->SetKeyField(true);
    auto *name = sel->Columns()->AddColumn();
    name->ColumnName = "DS_DESCRIPTION";
    name->Caption = "Omschrijving";
    name->SelectionColumn = true;
  }
  void TearDown() override { sel.reset(); }

  TvizSelectionFilter *AddNameFilter() {
    auto *g = sel->FilterGroups()->AddGroup();
    g->SetGroupName("Zoeken");
    auto *f = sel->Filter()->AddFilter();
    f->SetFilterGroup("Zoeken");
    f->SetDisplayName("Naam");
    f->SetCustomFilter(true);
    f->SetCustomFilterColumn("DS_DESCRIPTION");
    f->SetCustomFilterOperator("=");
    f->SetCustomFilterType(ftString);
    f->SetVisible(true);
    return f;
  }

  std::unique_ptr<TvizSelection> sel;
  tl::test::ScriptedDialogs dialogs;
};

TEST_F(SelectionWindow, ChosenRowsComeBackAsCommaList) {
  dialogs.OnModal([](TCustomForm *f) {
    auto *form = static_cast<TvizSelectionForm *>(f);
    EXPECT_EQ(form->Caption(), "Kies een plaats");
    EXPECT_EQ(tl::test::ShownRowCount(form->grdSelectionGrid), 4);
    tl::test::ClickCell(form->grdSelectionGrid, 0, 0);
    tl::test::ClickCell(form->grdSelectionGrid, 1, 0, ssCtrl);
    tl::test::ClickCell(form->grdSelectionGrid, 2, 0, ssCtrl);
    tl::test::Click(form->btnOk);
  });
  sel->Title = "Kies een plaats";
  EXPECT_EQ(sel->Execute(), mrOk);
  EXPECT_EQ(sel->GetValue("DS_VALUE"), "12,15,20");
  EXPECT_EQ(sel->GetValue("ds_description"), "Utrecht,O'Brien,Zwolle");
  EXPECT_EQ(sel->SelectedCount(), 3);
  EXPECT_EQ(dialogs.Pending(), 0);
}

TEST_F(SelectionWindow, PresetRowIsChosenAndCancelKeepsNothingShown) {
  sel->SetValue("DS_VALUE", "20");
  sel->SetValue("DS_VALUE", ""); // an empty preset keeps the earlier one
  dialogs.OnModal([](TCustomForm *f) {
    auto *form = static_cast<TvizSelectionForm *>(f);
    EXPECT_EQ(form->grdSelectionGrid->SelectedCount(), 1);
    tl::test::Click(form->btnOk);
  });
  EXPECT_EQ(sel->Execute(), mrOk);
  EXPECT_EQ(sel->GetValue("DS_VALUE"), "20");
  EXPECT_EQ(sel->SelectedCount(), 1);
  sel->FreeSelectionForm();
  EXPECT_EQ(sel->GetValue("DS_VALUE"), "");
  EXPECT_EQ(sel->SelectedCount(), -1);
}

TEST_F(SelectionWindow, TypedValueWithQuoteIsOnlyAValue) {
  AddNameFilter();
  sel->HideFilterOnShow = false;
  dialogs.OnModal([](TCustomForm *f) {
    auto *form = static_cast<TvizSelectionForm *>(f);
    auto *rec = form->FindRecord("Naam");
    ASSERT_NE(rec, nullptr);
    ASSERT_NE(rec->Editor, nullptr);
    tl::test::TypeText(rec->Editor, "x' or '1'='1");
    tl::test::PressKey(rec->Editor, VK_RETURN);
    EXPECT_EQ(tl::test::ShownRowCount(form->grdSelectionGrid), 0);
    rec->Editor->SetText("");
    tl::test::TypeText(rec->Editor, "O'Brien");
    tl::test::PressKey(rec->Editor, VK_RETURN);
    EXPECT_EQ(tl::test::ShownRowCount(form->grdSelectionGrid), 1);
    tl::test::ClickCell(form->grdSelectionGrid, 0, 0);
    tl::test::Click(form->btnOk);
  });
  EXPECT_EQ(sel->Execute(true), mrOk);
  EXPECT_EQ(sel->GetValue("DS_VALUE"), "15");
  EXPECT_EQ(sel->WorkingQuery()->SQL()->Text().find("O'Brien"), std::string::npos);
  EXPECT_EQ(Scalar("select count(*) from TBL_DESCRIPTIONS where DS_GROUP = 'TST'").AsInteger(), 4);
}

TEST_F(SelectionWindow, SingleRowIsTakenWithoutShowing) {
  auto *f = AddNameFilter();
  f->SetValue(Variant("Zwolle"));
  EXPECT_EQ(sel->Execute(), mrOk);
  EXPECT_EQ(dialogs.Count(tl::DialogRequest::Modal), 0);
  EXPECT_EQ(sel->GetValue("DS_VALUE"), "20");
}

TEST_F(SelectionWindow, OkOnAnEmptyGridIsCancel) {
  sel->ShowRecordsOnEmptyFilter = false; // no group: no rows
  dialogs.OnModal([](TCustomForm *f) { tl::test::Click(static_cast<TvizSelectionForm *>(f)->btnOk); });
  EXPECT_EQ(sel->Execute(true), mrCancel);
}

TEST_F(SelectionWindow, CheckColumnDecidesWhatIsChosen) {
  sel->EnableSelectionField = true;
  dialogs.OnModal([](TCustomForm *f) {
    auto *form = static_cast<TvizSelectionForm *>(f);
    ASSERT_NE(form->CheckColumn(), nullptr);
    EXPECT_EQ(form->CheckColumn()->Name(), "vizSelectionColumn");
    EXPECT_EQ(form->CheckColumn()->Width(), 25);
    form->ToggleRow(1);
    form->ToggleRow(3);
    // Highlighted but not checked: not chosen.
    tl::test::ClickCell(form->grdSelectionGrid, 0, 1);
    tl::test::Click(form->btnOk);
  });
  EXPECT_EQ(sel->Execute(true), mrOk);
  EXPECT_EQ(sel->GetValue("DS_VALUE"), "15,21");
}

TEST_F(SelectionWindow, FilterBoxCaptionNamesTheFiltersThatAreOn) {
  auto *g = sel->FilterGroups()->AddGroup();
  g->SetGroupName("Status");
  for (const char *name : {"Normaal", "In dienst", "Uit dienst"}) {
    auto *f = sel->Filter()->AddFilter();
    f->SetFilterGroup("Status");
    f->SetDisplayName(name);
    f->SetWhereClause("DS_VALUE > 0");
    f->SetVisible(true);
    f->SetTurnedOn(std::string(name) != "Uit dienst");
  }
  auto *panel = new TPanel(nullptr);
  panel->SetBounds(0, 0, 400, 300);
  sel->ShowInControl(panel);
  TvizSelectionForm *form = sel->SelectionForm();
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->pnlButtons->Visible());
  EXPECT_EQ(form->Parent(), panel);
  EXPECT_EQ(form->lblFilterText->Caption(), "Het filter is actief. (Normaal, In dienst)");
  EXPECT_EQ(form->FilterRecords().size(), 3u);
  // In top-to-bottom mode with two boxes a row, the third box starts a second row.
  EXPECT_GT(form->FilterRecords()[2].Box->Top(), form->FilterRecords()[0].Box->Top());
  EXPECT_EQ(form->FilterRecords()[2].Box->Left(), form->FilterRecords()[0].Box->Left());
  // A user switches a filter off through its box; the statement runs again.
  tl::test::Click(form->FilterRecords()[0].Box);
  EXPECT_FALSE(sel->Filter()->FindByDisplayName("Normaal")->TurnedOn());
  EXPECT_EQ(form->lblFilterText->Caption(), "Het filter is actief. (In dienst)");
  sel->FreeSelectionForm();
  delete panel;
}

TEST(SelectionWindowLayout, ButtonPlacement) {
  EXPECT_EQ(TvizSelectionForm::OkButtonLeft(bhaCenter, 644, 75, 75), 245);
  EXPECT_EQ(TvizSelectionForm::OkButtonLeft(bhaLeft, 644, 75, 75), 5);
  EXPECT_EQ(TvizSelectionForm::OkButtonLeft(bhaRight, 644, 75, 75), 479);
}

} // namespace

namespace {

TEST_F(SelectionWindow, TheFieldChooserHidesAndShowsColumns) {
  sel->EnableColumnMenu = true;
  bool chooserShown = false;
  dialogs.OnModal([&](TCustomForm *f) {
    auto *form = static_cast<TvizSelectionForm *>(f);
    TcxGridTableView *view = form->grdSelectionGrid->View();
    ASSERT_EQ(view->ColumnCount(), 2);
    form->ColumnMenu(view->Columns(1));
    EXPECT_TRUE(form->mnuAdvancedFilter->Enabled());
    EXPECT_EQ(form->mnuAdvancedFilter->Caption(), "Uitgebreid filter voor: Omschrijving");
    dialogs.OnModal([&](TCustomForm *chooser) {
      chooserShown = true;
      EXPECT_EQ(chooser->Caption(), "Veldkiezer");
      auto *list = chooser->Find<TCheckListBox>("lstFields");
      ASSERT_NE(list, nullptr);
      EXPECT_EQ(list->Items()->Strings(1), "Omschrijving");
      EXPECT_TRUE(list->Checked(1));
      list->UserToggle(1);
      tl::test::Click(chooser->Find<TButton>("btnOk"));
    });
    tl::test::ClickMenu(form->mnuFieldChooser);
    EXPECT_FALSE(view->Columns(1)->Visible());
    EXPECT_TRUE(view->Columns(0)->Visible());
    tl::test::ClickCell(form->grdSelectionGrid, 0, 0);
    tl::test::Click(form->btnOk);
  });
  EXPECT_EQ(sel->Execute(), mrOk);
  EXPECT_TRUE(chooserShown);
  EXPECT_EQ(sel->GetValue("DS_VALUE"), "12");
}

} // namespace
