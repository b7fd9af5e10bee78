#include <gtest/gtest.h>

#include "core/session/un_SelectionRegistry.h"
#include "db/DBUtils.h"
#include "db/testing/AdministrationFixture.h"
#include "platform/grid/GridTestKit.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/HtmlCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "ui/Frm_DescriptionSelection.h"
#include "ui/vizDBGrid.h"

// The description picker: what it lists, when it shows itself and what it gives back.
namespace {

class DescriptionPicker : public tl::test::TAdministrationFixture {
protected:
  void SetUp() override {
    SelectionRegistry().Clear();
    Exec("delete from TBL_SELECTIONS");
    Exec("delete from TBL_DESC_GROUP");
    Exec("delete from TBL_DESCRIPTIONS");
    Exec("insert into TBL_DESC_GROUP (DG_ID, DG_IDENT, DG_DESCRIPTION, DG_TYPE) values (1, 'PDM', 'Maanden', -2)");
    Exec("insert into TBL_DESC_GROUP (DG_ID, DG_IDENT, DG_DESCRIPTION, DG_TYPE) values (2, 'KLEUR', 'Kleuren', -2)");
    Exec("insert into TBL_DESC_GROUP (DG_ID, DG_IDENT, DG_DESCRIPTION, DG_TYPE) values (3, 'LEEG', 'Leeg', -2)");
    Exec("insert into TBL_DESC_GROUP (DG_ID, DG_IDENT, DG_DESCRIPTION, DG_TYPE) values (4, 'EEN', 'Een', -2)");
    const char *months[] = {"Januari", "Februari", "Maart", "April", "Mei", "Juni", "Juli", "Augustus",
                            "September", "Oktober", "November", "December"};
    // Stored in an order that is neither numeric nor textual.
    int id = 100;
    for (int m : {10, 2, 12, 1, 11, 3, 4, 5, 6, 7, 8, 9})
      Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (" + std::to_string(id++) +
           ", 'PDM', '" + std::to_string(m) + "', '" + months[m - 1] + "')");
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (201, 'KLEUR', 'R', 'Rood')");
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION, DS_PROJECT) values "
         "(202, 'KLEUR', 'G', 'Groen', 7)");
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION, DS_PROJECT) values "
         "(203, 'KLEUR', 'B', 'Blauw', 8)");
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (204, 'KLEUR', 'W', 'Wit')");
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (301, 'EEN', 'X', 'Enig')");
    Exec("insert into TBL_SELECTIONS (SEL_ID, SEL_TYPE, SEL_REFERENCE, SEL_VALUE, SEL_DESCRIPTION, SEL_TABLE, "
         "SEL_FILTER, SEL_DESC_TABLE, SEL_PROJECT, SEL_HEADERISQUERY, SEL_HEADERQUERY) values (1, 1, 'DG_IDENT', "
         "'DS_VALUE', 'DS_DESCRIPTION', 'TBL_DESCRIPTIONS', 'DS_GROUP', 'TBL_DESC_GROUP', 'DS_PROJECT', 'T', "
         "'select DG_DESCRIPTION as header from TBL_DESC_GROUP')");
    SelectionRegistry().LoadSelections(DefaultDatabaseName, false, nullptr);
  }
  void TearDown() override { SelectionRegistry().Clear(); }

  // The values the picker shows, top to bottom.
  static std::vector<std::string> Shown(TFrm_DescriptionSelection *d) {
    std::vector<std::string> out;
    for (int r = 0; r < tl::test::ShownRowCount(d->dxDBSearch); ++r)
      out.push_back(tl::test::ShownCellText(d->dxDBSearch, r, 0));
    return out;
  }
  // The row showing the value.
  static int RowOf(TFrm_DescriptionSelection *d, const std::string &value) {
    for (int r = 0; r < tl::test::ShownRowCount(d->dxDBSearch); ++r)
      if (tl::test::ShownCellText(d->dxDBSearch, r, 0) == value) return r;
    return -1;
  }
  tl::test::ScriptedDialogs dialogs;
};

TEST_F(DescriptionPicker, TheChosenRowComesBackWithItsDescription) {
  std::vector<std::string> shown;
  std::string caption;
  dialogs.OnModal([&](TCustomForm *f) {
    auto *d = dynamic_cast<TFrm_DescriptionSelection *>(f);
    ASSERT_NE(d, nullptr);
    shown = Shown(d);
    caption = d->Caption();
    tl::test::ClickCell(d->dxDBSearch, RowOf(d, "W"), 1);
    tl::test::Click(d->Btn_Ok);
  });
  std::string value, description, code;
  ASSERT_TRUE(SelectDescription("KLEUR", value, description, code, "", -1));
  EXPECT_EQ(value, "W");
  EXPECT_EQ(description, "Wit");
  EXPECT_EQ(code, "W");
  EXPECT_EQ(shown, (std::vector<std::string>{"R", "G", "B", "W"})) << "entries in the order they were made";
  EXPECT_EQ(caption, "Kleuren") << "the header statement gives the caption";
}

TEST_F(DescriptionPicker, AProjectListsItsOwnValuesAndThoseOfNoProject) {
  std::vector<std::string> shown;
  dialogs.OnModal([&](TCustomForm *f) {
    shown = Shown(static_cast<TFrm_DescriptionSelection *>(f));
    f->SetModalResult(mrCancel);
  });
  std::string value = "onveranderd", description = "onveranderd", code;
  EXPECT_FALSE(SelectDescription("KLEUR", value, description, code, "", 7));
  EXPECT_EQ(shown, (std::vector<std::string>{"R", "G", "W"}));
  EXPECT_EQ(value, "onveranderd") << "a cancelled pick leaves the outputs";
  EXPECT_EQ(description, "onveranderd");
}

TEST_F(DescriptionPicker, MonthsAreListedInNumericOrder) {
  std::vector<std::string> shown;
  dialogs.OnModal([&](TCustomForm *f) {
    shown = Shown(static_cast<TFrm_DescriptionSelection *>(f));
    f->SetModalResult(mrCancel);
  });
  std::string value, description, code;
  SelectDescription("PDM", value, description, code, "", -1);
  EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
}

TEST_F(DescriptionPicker, OneRowIsTakenUnseenAndAnEmptyOrUnknownListGivesNothing) {
  std::string value, description, code;
  EXPECT_TRUE(SelectDescription("EEN", value, description, code, "", -1));
  EXPECT_EQ(value, "X");
  EXPECT_EQ(description, "Enig");
  EXPECT_FALSE(SelectDescription("LEEG", value, description, code, "", -1));
  EXPECT_FALSE(SelectDescription("BESTAATNIET", value, description, code, "", -1));
  EXPECT_EQ(dialogs.Count(tl::DialogRequest::Modal), 0);
  EXPECT_EQ(value, "X");
}

TEST_F(DescriptionPicker, TheStartValueIsCurrentAndAnUnknownOneLeavesTheFirstRow) {
  struct Case {
    const char *Start, *Expected;
  } cases[] = {{"B", "Blauw"}, {"Q", "Rood"}, {"", "Rood"}};
  for (const auto &c : cases) {
    dialogs.OnModal([](TCustomForm *f) {
      auto *d = static_cast<TFrm_DescriptionSelection *>(f);
      tl::test::Click(d->Btn_Ok);
    });
    std::string value, description, code;
    ASSERT_TRUE(SelectDescription("KLEUR", value, description, code, c.Start, -1)) << c.Start;
    EXPECT_EQ(description, c.Expected) << c.Start;
  }
}

TEST_F(DescriptionPicker, TheExtraConditionNarrowsTheList) {
  std::string value, description;
  // Only one row is left, so it is taken without the window.
  EXPECT_TRUE(SelectDescriptionWhere("KLEUR", value, description, -1, "DS_DESCRIPTION starting with 'Gr'"));
  EXPECT_EQ(value, "G");
  EXPECT_EQ(description, "Groen");
}

TEST_F(DescriptionPicker, SeveralChosenRowsComeBackAsLines) {
  dialogs.OnModal([&](TCustomForm *f) {
    auto *d = static_cast<TFrm_DescriptionSelection *>(f);
    tl::test::ClickCell(d->dxDBSearch, RowOf(d, "R"), 1);
    tl::test::ClickCell(d->dxDBSearch, RowOf(d, "W"), 1, ssCtrl);
    tl::test::Click(d->Btn_Ok);
  });
  TStringList lines;
  ASSERT_TRUE(SelectDescriptionList("KLEUR", false, "", "Kleur", -1, &lines));
  ASSERT_EQ(lines.Count(), 2);
  EXPECT_EQ(lines.Strings(0), "R=Rood");
  EXPECT_EQ(lines.Strings(1), "W=Wit");
}

TEST_F(DescriptionPicker, TheHeaderFollowsItsStyle) {
  struct Case {
    bool Style;
    const char *Text, *Html;
  } cases[] = {
      {false, "", ""},
      {false, "Kleur", "<BR><IND x=\"40\"><B>Kleur</B><BR><BR>"},
      {false, "<BR>eigen", "<BR>eigen"},
      {true, "Kleur", "<BR><IND x=\"20\"><B>Kleur selection</B><BR><BR><IND x=\"40\">Select kleur from list.<BR><BR>"},
  };
  for (const auto &c : cases) {
    auto *d = TCustomForm::Create<TFrm_DescriptionSelection>(Application);
    d->HeaderStyle = c.Style;
    d->SetHeader(c.Text);
    EXPECT_EQ(d->pnlHeader->Visible(), *c.Text != 0) << c.Text;
    if (*c.Text) {
      EXPECT_EQ(d->pnlHeader->HTMLText(), c.Html);
    }
    d->Free();
  }
}

TEST_F(DescriptionPicker, AStatementWithoutRowsIsTrueAndLeavesTheOutputs) {
  std::string value = "v", description = "d";
  EXPECT_TRUE(SelectFromQuery("select DS_VALUE, DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_GROUP = 'LEEG'",
                              "Leeg", true, "", value, description));
  EXPECT_EQ(value, "v");
  EXPECT_EQ(description, "d");
  EXPECT_EQ(dialogs.Count(tl::DialogRequest::Modal), 0);
}

TEST_F(DescriptionPicker, ASingleRowOfAStatementIsShownUnlessItMayBeTaken) {
  const std::string sql = "select DS_VALUE, DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_GROUP = 'EEN'";
  std::string value, description;
  ASSERT_TRUE(SelectFromQuery(sql, "Een", true, "", value, description));
  EXPECT_EQ(description, "Enig");
  EXPECT_EQ(dialogs.Count(tl::DialogRequest::Modal), 0);
  dialogs.OnModal([](TCustomForm *f) { f->SetModalResult(mrCancel); });
  value.clear();
  EXPECT_FALSE(SelectFromQuery(sql, "Een", false, "", value, description));
  EXPECT_EQ(dialogs.Count(tl::DialogRequest::Modal), 1);
  EXPECT_EQ(value, "");
}

TEST_F(DescriptionPicker, ARecordPickShowsTheFurtherColumnsAndGivesTheKey) {
  std::vector<std::string> headers;
  dialogs.OnModal([&](TCustomForm *f) {
    auto *d = static_cast<TFrm_DescriptionSelection *>(f);
    int visible = 0;
    for (int c = 0; c < d->dxDBSearch->ColumnCount(); ++c) visible += d->dxDBSearch->Columns(c)->Visible();
    for (int c = 0; c < visible; ++c) headers.push_back(tl::test::ShownHeaderText(d->dxDBSearch, c));
    tl::test::ClickCell(d->dxDBSearch, RowOf(d, "B"), 1);
    tl::test::PressKey(d->dxDBSearch, VK_RETURN);
  });
  std::string key, description, value;
  ASSERT_TRUE(SelectRecordFromQuery("select DS_ID, DS_VALUE, DS_DESCRIPTION, DS_PROJECT from TBL_DESCRIPTIONS "
                                    "where DS_GROUP = 'KLEUR' order by DS_ID",
                                    "Kleuren", "DS_ID", false, "", key, description, value));
  EXPECT_EQ(key, "203");
  EXPECT_EQ(value, "B");
  EXPECT_EQ(description, "Blauw");
  EXPECT_EQ(headers, (std::vector<std::string>{"Waarde", "Omschrijving", "Ds_project"}));
}

} // namespace
