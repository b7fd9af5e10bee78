#include <gtest/gtest.h>

#include "db/testing/AdministrationFixture.h"
#include "platform/grid/GridTestKit.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/vcl/TestKit.h"
#include "ui/Frm_Quorvanel.h"
#include "ui/vizDBGrid.h"
#include "ui/vizSelection.h"
#include "ui/vizSelectionForm.h"

// A window that declares its pick list in its resource, as the program's windows do.
class TFrmTestPlaatsen : public TFrmQuorvanel {
  TL_CLASS(TFrmTestPlaatsen, TFrmQuorvanel)
public:
  explicit TFrmTestPlaatsen(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  TvizSelection *selPlaats = nullptr;
  int Changes = 0;
  void selPlaatsSelectionChanged(TvizSelection *) { ++Changes; }

protected:
  void BindComponents() override { Bind(selPlaats, "selPlaats"); }
};

TL_IMPLEMENT_FORM(TFrmTestPlaatsen, TFrmQuorvanel)
TL_PUBLISHED(TFrmTestPlaatsen) {
  P.Method<TOnSelectionChangedEvent>("selPlaatsSelectionChanged", &TFrmTestPlaatsen::selPlaatsSelectionChanged);
}

namespace {

const char *const kPlaatsen = R"(inherited FrmTestPlaatsen: TFrmTestPlaatsen
  Caption = 'Plaatsen'
  object selPlaats: TvizSelection
    Query.SQL.Strings = (
      'select DS_VALUE, DS_DESCRIPTION from TBL_DESCRIPTIONS'
      'where DS_GROUP = ''RES'''
      'order by DS_VALUE')
    Title = 'Kies een plaats'
    Columns = <
      item
        ColumnName = 'DS_VALUE'
        Caption = 'Nummer'
        KeyField = True
        SelectionColumn = True
      end
      item
        ColumnName = 'DS_DESCRIPTION'
        Caption = 'Plaats'
        SelectionColumn = True
      end>
    FilterGroups = <
      item
        GroupName = 'Regio'
        FilterType = ftRadio
      end>
    Filter = <
      item
        DisplayName = 'Noord'
        WhereClause = 'DS_VALUE >= 20'
        FilterGroup = 'Regio'
        Visible = True
      end
      item
        DisplayName = 'Zuid'
        WhereClause = 'DS_VALUE < 20'
        FilterGroup = 'Regio'
        TurnedOn = False
        Visible = True
      end>
    FormSettings.Width = 420
    OnSelectionChanged = selPlaatsSelectionChanged
  end
end
)";
const bool kRegistered = tl::ui::RegisterFormResource("TFrmTestPlaatsen", kPlaatsen, "Frm_TestPlaatsen.form");

class SelectionResource : public tl::test::TAdministrationFixture {
public:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (9101, 'RES', 12, 'Utrecht')");
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (9102, 'RES', 15, 'Breda')");
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (9103, 'RES', 20, 'Zwolle')");
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (9104, 'RES', 21, 'Assen')");
  }
};

TEST_F(SelectionResource, AWindowsSelectionFromItsResourceFiltersAndReturnsKeys) {
  ASSERT_TRUE(kRegistered);
  tl::test::ScriptedDialogs dialogs;
  auto *w = dynamic_cast<TFrmTestPlaatsen *>(CreateFormByClassName("TFrmTestPlaatsen", nullptr));
  ASSERT_NE(w, nullptr);
  TvizSelection *sel = w->selPlaats;
  ASSERT_NE(sel, nullptr);
  ASSERT_EQ(sel->Columns()->Count(), 2);
  EXPECT_TRUE(sel->Columns()->GetColumn(0)->KeyField());
  EXPECT_EQ(sel->FilterGroups()->GetGroup(0)->FilterType(), ftRadio);
  EXPECT_EQ(sel->FormSettings()->Width, 420);
  dialogs.OnModal([](TCustomForm *f) {
    auto *form = static_cast<TvizSelectionForm *>(f);
    EXPECT_EQ(form->Caption(), "Kies een plaats");
    // "Noord" is on: 20 and 21.
    EXPECT_EQ(tl::test::ShownRowCount(form->grdSelectionGrid), 2);
    tl::test::ClickCell(form->grdSelectionGrid, 1, 0);
    tl::test::Click(form->btnOk);
  });
  EXPECT_EQ(sel->Execute(true), mrOk);
  EXPECT_EQ(sel->GetValue("DS_VALUE"), "21");
  EXPECT_EQ(sel->GetValue("DS_DESCRIPTION"), "Assen");
  EXPECT_GT(w->Changes, 0) << "the window's handler is bound from the resource";

  // The other filter of the radio group: the statement runs again with it.
  sel->Filter()->FindByDisplayName("Zuid")->SetTurnedOn(true);
  EXPECT_FALSE(sel->Filter()->FindByDisplayName("Noord")->TurnedOn());
  dialogs.OnModal([](TCustomForm *f) {
    auto *form = static_cast<TvizSelectionForm *>(f);
    EXPECT_EQ(tl::test::ShownRowCount(form->grdSelectionGrid), 2);
    tl::test::ClickCell(form->grdSelectionGrid, 0, 0);
    tl::test::ClickCell(form->grdSelectionGrid, 1, 0, ssCtrl);
    tl::test::Click(form->btnOk);
  });
  EXPECT_EQ(sel->Execute(true), mrOk);
  EXPECT_EQ(sel->GetValue("DS_VALUE"), "12,15");
  w->Free();
}


// The design statement as older definitions store it: a binary stream of a query of another
// class, with settings that mean nothing here.
std::string OldStoredQuery() {
  using namespace tl::stream;
  TStreamObject q;
  q.ClassName = "TQuery";
  q.Name = "SubQuery";
  TStreamValue lines;
  lines.Type = TStreamValue::vtList;
  for (const char *l : {"select DS_VALUE, DS_DESCRIPTION from TBL_DESCRIPTIONS", "where DS_GROUP = :GRP",
                        "order by DS_VALUE"})
    lines.List.push_back(TStreamValue::String(l));
  TStreamValue params;
  params.Type = TStreamValue::vtCollection;
  TStreamCollectionItem grp;
  grp.Properties = {{"DataType", TStreamValue::Ident("ftString"), 0},
                    {"Name", TStreamValue::String("GRP"), 0},
                    {"ParamType", TStreamValue::Ident("ptInput"), 0}};
  params.Items.push_back(grp);
  q.Properties = {{"DatabaseName", TStreamValue::String("quorvanel"), 0},
                  {"SQL.Strings", lines, 0},
                  {"RequestLive", TStreamValue::Ident("True"), 0},
                  {"UniDirectional", TStreamValue::Ident("False"), 0},
                  {"ParamData", params, 0}};
  return WriteObjectBinary(q);
}

std::string HexOf(const std::string &bytes) {
  static const char *hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char b : bytes) {
    out += hex[b >> 4];
    out += hex[b & 15];
  }
  return out;
}

TEST_F(SelectionResource, TheStoredDesignStatementIsReadWhateverItsQueryClass) {
  static const std::string resource = "inherited FrmTestPlaatsen: TFrmTestPlaatsen\n"
                                      "  object selPlaats: TvizSelection\n"
                                      "    SubQuery = {" + HexOf(OldStoredQuery()) + "}\n"
                                      "  end\nend\n";
  TvizSelection sel(nullptr);
  std::unique_ptr<TFrmTestPlaatsen> holder;
  tl::stream::TStreamObject obj = tl::stream::ParseObjectText(resource, "test");
  const tl::stream::TStreamProperty *stored = obj.Children.at(0).FindProperty("SubQuery");
  ASSERT_NE(stored, nullptr);
  ASSERT_EQ(stored->Value.Type, tl::stream::TStreamValue::vtBinary);
  sel.SetSubQuery(stored->Value.Str);
  EXPECT_EQ(sel.Query()->DatabaseName(), "quorvanel");
  EXPECT_TRUE(sel.Query()->RequestLive());
  ASSERT_EQ(sel.Query()->SQL()->Count(), 3);
  EXPECT_EQ(sel.Query()->SQL()->Strings(1), "where DS_GROUP = :GRP");
  ASSERT_NE(sel.Query()->Params().FindParam("GRP"), nullptr);
  EXPECT_EQ(sel.Query()->Params().FindParam("GRP")->DataType(), ftString);
  EXPECT_EQ(sel.WorkingQuery()->SQL()->Text(), sel.Query()->SQL()->Text());

  // Written again it reads back to the same statement in another selection.
  TvizSelection copy(nullptr);
  copy.SetSubQuery(sel.SubQuery());
  EXPECT_EQ(copy.Query()->SQL()->Text(), sel.Query()->SQL()->Text());
  EXPECT_EQ(copy.Query()->DatabaseName(), "quorvanel");
  EXPECT_TRUE(copy.Query()->RequestLive());
  EXPECT_EQ(copy.Query()->Params().FindParam("GRP")->DataType(), ftString);

  // The statement runs: the parameter goes in as a value.
  sel.Query()->SetDatabaseName(DefaultDatabaseName);
  sel.Query()->Params().FindParam("GRP")->SetValue(Variant(std::string("RES")));
  sel.Query()->Open();
  EXPECT_EQ(sel.Query()->RecordCount(), 4);
  sel.Query()->Close();

  // A damaged stream is refused and the statement stays as it was.
  std::string damaged = OldStoredQuery();
  damaged.resize(damaged.size() / 2);
  EXPECT_THROW(copy.SetSubQuery(damaged), Exception);
  EXPECT_EQ(copy.Query()->SQL()->Count(), 3);
  EXPECT_EQ(copy.Query()->DatabaseName(), "quorvanel");
}

TEST_F(SelectionResource, AWindowsResourceCarriesTheSubQuery) {
  static const std::string resource = "inherited FrmTestPlaatsen: TFrmTestPlaatsen\n"
                                      "  Caption = 'Plaatsen'\n"
                                      "  object selOud: TvizSelection\n"
                                      "    SubQuery = {" + HexOf(OldStoredQuery()) + "}\n"
                                      "  end\nend\n";
  auto *w = TCustomForm::Create<TFrmTestPlaatsen>(nullptr);
  tl::stream::ReadComponentFromText(w, resource, "test");
  auto *sel = dynamic_cast<TvizSelection *>(w->FindComponent("selOud"));
  ASSERT_NE(sel, nullptr);
  EXPECT_EQ(sel->Query()->SQL()->Count(), 3);
  // Written out, the window's stream holds it as binary data again.
  const std::string text = tl::stream::ComponentToText(w);
  EXPECT_NE(text.find("SubQuery = {"), std::string::npos) << text;
  w->Free();
}

} // namespace
