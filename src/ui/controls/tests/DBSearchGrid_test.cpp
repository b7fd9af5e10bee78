#include <gtest/gtest.h>

#include "db/testing/AdministrationFixture.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "platform/win/VirtualKeys.h"
#include "ui/controls/DBSearchGrid.h"

namespace {

class SearchGrid : public tl::test::TAdministrationFixture {
protected:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    Exec("create table TBL_ZOEK (ID integer, NAAM varchar(20), PLAATS varchar(30))");
    const char *rows[][3] = {{"1", "Aa", "Zwolle"}, {"2", "Ab", "Utrecht"}, {"3", "Ac", "Den \"Haag\""},
                             {"12", "Ba", "Breda"}, {"25", "Bb", "Assen"}};
    for (auto &r : rows) Exec(std::string("insert into TBL_ZOEK values (") + r[0] + ", '" + r[1] + "', '" + r[2] + "')");
  }
  void SetUp() override {
    form = TForm::Create<TForm>(nullptr);
    form->SetBounds(0, 0, 500, 300);
    query = NewQuery();
    ds = new TDataSource(form);
    ds->SetDataSet(query.get());
    grid = new TDBSearchGrid(form);
    grid->SetParent(form);
    grid->SetAlign(alClient);
    grid->SetDataSource(ds);
    edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetAlign(alTop);
    grid->ShowSearch = edit;
    tl::ui::SetWarningBeep([this] { ++beeps; });
  }
  void TearDown() override {
    tl::ui::SetWarningBeep(nullptr);
    form->Free();
    query.reset();
  }
  void Open(const std::string &columns) {
    query->SQL()->Clear();
    query->SQL()->Add("select " + columns + " from TBL_ZOEK");
    query->SQL()->Add("order by ID");
    query->Open();
    form->Show();
    tl::test::ProcessEvents();
  }
  void Type(const std::string &keys) {
    for (char c : keys) tl::test::PressKey(grid, static_cast<WORD>(c));
  }
  std::vector<std::string> Lines() {
    auto l = grid->GetSelectionList();
    std::vector<std::string> out;
    if (l)
      for (int i = 0; i < l->Count(); ++i) out.push_back(l->Strings(i));
    return out;
  }
  void Select(std::initializer_list<int> ids) {
    for (int id : ids) {
      ASSERT_TRUE(query->Locate("ID", id));
      grid->SelectedRows()->SetCurrentRowSelected(true);
    }
  }

  TForm *form = nullptr;
  std::unique_ptr<TUniQvQuery> query;
  TDataSource *ds = nullptr;
  TDBSearchGrid *grid = nullptr;
  TEdit *edit = nullptr;
  int beeps = 0;
};

TEST_F(SearchGrid, TypingInATextColumnFindsTheFirstRowThatStartsWithIt) {
  Open("NAAM, ID");
  grid->MouseMove(0, 5, 5);
  EXPECT_EQ(grid->Hint(), "Toets (gedeeltelijke) NAAM in en druk op enter");
  Type("AB");
  EXPECT_EQ(query->FieldByName("NAAM")->AsString(), "Ab");
  EXPECT_EQ(edit->Text(), "AB");
  EXPECT_EQ(grid->ZoekString(), "AB");
  tl::test::PressKey(grid, VK_BACK); // back to "A", from the first row
  EXPECT_EQ(query->FieldByName("NAAM")->AsString(), "Aa");
  tl::test::PressKey(grid, VK_RETURN);
  EXPECT_EQ(grid->ZoekString(), "");
  EXPECT_EQ(edit->Text(), "");
}

TEST_F(SearchGrid, ATextLongerThanMaxCharIsClearedWithABeep) {
  Open("NAAM, ID");
  grid->MaxChar = 3;
  Type("BBB");
  EXPECT_EQ(beeps, 0);
  Type("B");
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(grid->ZoekString(), "");
}

TEST_F(SearchGrid, DigitsAccumulateInANumberColumnUntilEnter) {
  Open("ID, NAAM");
  grid->AutoAlign = true;
  grid->MouseMove(0, 5, 5);
  EXPECT_EQ(grid->Hint(), "Toets ID in en druk op enter");
  query->Close();
  query->Open();
  EXPECT_EQ(grid->Columns()->Items(0)->Alignment(), taLeftJustify) << "integer columns left-aligned on opening";
  Type("25");
  EXPECT_EQ(grid->ZoekString(), "25");
  EXPECT_EQ(query->FieldByName("ID")->AsInteger(), 1) << "no search before Enter";
  tl::test::PressKey(grid, VK_RETURN);
  EXPECT_EQ(query->FieldByName("ID")->AsInteger(), 25);
  EXPECT_EQ(grid->ZoekString(), "");
  Type("1");
  tl::test::PressKey(grid, VK_NUMPAD2);
  EXPECT_EQ(grid->ZoekString(), "12");
  tl::test::PressKey(grid, VK_BACK); // "1", searched from the first row
  EXPECT_EQ(grid->ZoekString(), "1");
  EXPECT_EQ(query->FieldByName("ID")->AsInteger(), 1);
  Type("X"); // no digit: nothing added
  EXPECT_EQ(grid->ZoekString(), "1");
}

TEST_F(SearchGrid, ChosenRowsBecomeAnInFragment) {
  Open("ID, NAAM, PLAATS");
  grid->SetOptions(grid->Options() | dgMultiSelect);
  grid->UseSelectedRows = true;
  grid->VeldInSelect = "PLAN_AFDELING";
  Select({1, 2, 12});
  EXPECT_EQ(Lines(), (std::vector<std::string>{"PLAN_AFDELING IN (", "1", ",2", ",12", ")"}));
  // A text field: quoted, inner quotes doubled; the column named by the field.
  grid->VeldInSelect.clear();
  grid->SelectField = "plaats";
  grid->SelectedRows()->Clear();
  Select({1, 3, 25});
  EXPECT_EQ(Lines(), (std::vector<std::string>{"PLAATS IN (", "\"Zwolle\"", ",\"Den \"\"Haag\"\"\"", ",\"Assen\"", ")"}));
  // Nothing chosen: the current row.
  grid->SelectedRows()->Clear();
  query->Locate("ID", 2);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"PLAATS IN (", "\"Utrecht\"", ")"}));
  // "All" ticked: a list without lines.
  TCheckBox all(form);
  all.SetParent(form);
  all.SetChecked(true);
  grid->SelectAll = &all;
  auto list = grid->GetSelectionList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Count(), 0);
  grid->SelectAll = nullptr;
}

TEST_F(SearchGrid, ARightClickOnATitleMakesItsColumnFirstAndResortsTheQuery) {
  Open("ID, NAAM, PLAATS");
  grid->AutoOrder = true;
  TLabel name(form);
  grid->ShowSearchName = &name;
  int before = 0, moved = 0;
  grid->BeforeColumnMoved = [&](TObject *) { ++before; };
  grid->OnColumnMoved = [&](TObject *, int, int) { ++moved; };
  const TRect third = grid->CellRect(2, 0);
  ASSERT_GT(third.Right, third.Left);
  grid->MouseDown(mbRight, 0, (third.Left + third.Right) / 2, third.Top - 4);
  grid->MouseUp(mbRight, 0, (third.Left + third.Right) / 2, third.Top - 4);
  EXPECT_EQ(grid->VisibleColumns()[0]->FieldName(), "PLAATS");
  EXPECT_EQ(query->SQL()->Strings(query->SQL()->Count() - 1), "ORDER BY PLAATS ");
  EXPECT_TRUE(query->Active());
  EXPECT_EQ(query->FieldByName("PLAATS")->AsString(), "Assen");
  EXPECT_EQ(grid->MaxChar, 30);
  EXPECT_EQ(name.Caption(), "PLAATS");
  EXPECT_EQ(before, 1);
  EXPECT_EQ(moved, 1);
  EXPECT_TRUE(grid->TitleClicked());
  EXPECT_FALSE(grid->PopupAllowed());
}

TEST_F(SearchGrid, DeferredScrollingCallsTheHandlerOnceAfterTheLastMove) {
  Open("ID, NAAM");
  tl::test::ManualClock clock;
  int calls = 0;
  query->AfterScroll = [&](TDataSet *) { ++calls; };
  grid->SetTimerInterval(1000);
  grid->SetUseTimer(true);
  for (int i = 0; i < 4; ++i) {
    query->Next();
    clock.Advance(200);
  }
  EXPECT_EQ(calls, 0);
  clock.Advance(799); // a second after the last move, less a millisecond
  EXPECT_EQ(calls, 0);
  clock.Advance(1);
  EXPECT_EQ(calls, 1);
  grid->SetUseTimer(false);
  query->Prior();
  EXPECT_EQ(calls, 2) << "the own handler is back";
}

TEST_F(SearchGrid, AutoResizeGivesTheSecondColumnTheFreeWidth) {
  query->SQL()->SetText("select ID, NAAM from TBL_ZOEK");
  query->Open();
  // A grid of its own, not on screen, so that only the grid sets the column widths.
  TDBSearchGrid own(nullptr);
  own.SetDataSource(ds);
  own.AutoResize = true;
  TColumn *one = own.Columns()->Add();
  one->SetFieldName("ID");
  one->SetWidth(50);
  own.SetBounds(0, 0, 200, 100);
  EXPECT_EQ(one->Width(), 50) << "one column: nothing changes";
  TColumn *two = own.Columns()->Add();
  two->SetFieldName("NAAM");
  two->SetWidth(60);
  own.SetBounds(0, 0, 300, 100);
  EXPECT_EQ(two->Width(), 300 - 17 - 1 - 50);
  own.SetBounds(0, 0, 250, 100); // narrower: the second column gives up the excess
  EXPECT_EQ(two->Width(), 250 - 17 - 1 - 50);
}

TEST_F(SearchGrid, TheOlderGridMatchesNumbersExactly) {
  form->Show();
  auto *old = new DbGridVarst(form);
  old->SetParent(form);
  old->SetDataSource(ds);
  EXPECT_EQ(old->MaxChar, 40);
  query->SQL()->SetText("select ID, NAAM from TBL_ZOEK order by ID");
  query->Open();
  tl::test::ProcessEvents();
  tl::test::PressKey(old, '4');
  tl::test::PressKey(old, VK_RETURN);
  EXPECT_EQ(query->FieldByName("ID")->AsInteger(), 1) << "no row has 4: stays";
  tl::test::PressKey(old, '1');
  tl::test::PressKey(old, '2');
  tl::test::PressKey(old, VK_RETURN);
  EXPECT_EQ(query->FieldByName("ID")->AsInteger(), 12);
}

} // namespace
