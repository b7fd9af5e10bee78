#include <gtest/gtest.h>

#include "db/testing/AdministrationFixture.h"
#include "platform/grid/GridTestKit.h"
#include "platform/vcl/TestKit.h"
#include "ui/controls/PeriodSelectors.h"

namespace {

class DaySelectorTest : public ::testing::Test {
protected:
  void SetUp() override {
    form = TForm::Create<TForm>(nullptr);
    form->SetBounds(0, 0, 600, 500);
    days = new TDaySelector(form);
    form->Show();
    tl::test::ProcessEvents();
  }
  void TearDown() override { form->Free(); }
  TForm *form = nullptr;
  TDaySelector *days = nullptr;
};

TEST_F(DaySelectorTest, ClicksTickAndUntickTheDayClicked) {
  EXPECT_EQ(days->Parent(), form);
  days->SetSelection("0000000");
  tl::test::ClickCell(days, 2, 1); // the third day
  EXPECT_EQ(days->Selection(), "0010000");
  tl::test::ClickCell(days, 6, 1);
  EXPECT_EQ(days->Selection(), "0010001");
  EXPECT_EQ(days->SelectedCount(), 2);
  tl::test::ClickCell(days, 2, 1);
  EXPECT_EQ(days->Selection(), "0000001");
  days->SetSelection("2000000"); // a preferred day stays
  tl::test::ClickCell(days, 0, 1);
  EXPECT_EQ(days->Selection(), "2000000");
}

TEST_F(DaySelectorTest, AMonthShowsFiveWeeksOfWhichTheLastDaysCannotBeTicked) {
  int changes = 0;
  days->OnChangeType = [&](TObject *) { ++changes; };
  days->SetSelectionType(slMonth);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(days->RowCount(), 6);
  EXPECT_EQ(days->ColCount(), 7);
  EXPECT_EQ(days->Selection(), std::string(31, '0'));
  EXPECT_EQ(days->PeriodOfCell(3, 5), 32);
  tl::test::ClickCell(days, 3, 5); // day 32
  EXPECT_EQ(days->Selection(), std::string(31, '0'));
  tl::test::ClickCell(days, 2, 5); // day 31
  EXPECT_EQ(days->Selection(), std::string(30, '0') + "1");
}

TEST_F(DaySelectorTest, ChangingTheLayoutConvertsTheTicks) {
  struct Step {
    TDaySelection Type;
    const char *Selection;
  } steps[] = {{slTwoWeek, "10101010000000"}, {slWeek, "1010101"}, {slMonth, "0000000000000000000000000000000"},
               {slYear, "0000000"}, {slMonth, "0000000000000000000000000000000"}};
  days->SetSelection("1010101");
  for (const auto &s : steps) {
    days->SetSelectionType(s.Type);
    EXPECT_EQ(days->Selection(), s.Selection) << s.Type;
  }
}

// A year's ticks carried into a month keep their place, and every day of the month has a tick of
// its own: the last day of the month can be ticked after the change.
TEST_F(DaySelectorTest, AYearBecomesAWholeMonth) {
  days->SetSelectionType(slYear);
  days->SetSelection("1000001");
  days->SetSelectionType(slMonth);
  EXPECT_EQ(days->Selection(), "1000001" + std::string(24, '0'));
  tl::test::ClickCell(days, 2, 5); // day 31
  EXPECT_EQ(days->Selection(), "1000001" + std::string(23, '0') + "1");
}

TEST_F(DaySelectorTest, TheLimitRefusesOneTickTooMany) {
  tl::test::ScriptedDialogs dialogs;
  days->SetUseMaxDays(true);
  days->SetMaxDayCount(2);
  days->SetSelection("1100000");
  dialogs.AnswerMessage(mrOk);
  tl::test::ClickCell(days, 4, 1);
  EXPECT_EQ(days->Selection(), "1100000");
  EXPECT_EQ(dialogs.Last().Text, "Maximaal aantal dagen overschreden U dient de frequentie aanpassen");
  tl::test::ClickCell(days, 0, 1);
  EXPECT_EQ(days->Selection(), "0100000");
  EXPECT_EQ(dialogs.Pending(), 0);
}

TEST_F(DaySelectorTest, MarksTakeTheColourOfTheirState) {
  days->SetColor(clWhite);
  days->SetColorChecks(clBlue);
  days->SetColorPreffered(clRed);
  days->SetSelection("1200");
  const TRect r = Rect(0, 0, 20, 16);
  struct Case {
    int Col;
    TColor Centre;
  } cases[] = {{0, clBlue}, {1, clRed}, {2, clWhite}, {4, clBlack} /* beyond the selection */};
  for (const auto &c : cases) {
    TBitmap bmp(20, 16);
    days->PaintCell(bmp.Canvas(), c.Col, 1, r);
    EXPECT_EQ(bmp.Pixel(10, 8), c.Centre) << c.Col;
    EXPECT_EQ(bmp.Pixel(1, 8), clWhite) << c.Col;
  }
}

TEST(InvoiceSelector, ClicksTickTheColumnsPeriodAndLayoutsResetTheTicks) {
  auto form = std::unique_ptr<TForm>(TForm::Create<TForm>(nullptr));
  auto *inv = new TInvoiceSelector(form.get());
  form->Show();
  tl::test::ProcessEvents();
  EXPECT_EQ(inv->Cells(0, 0), "J");
  inv->SetSelection("111111111111");
  tl::test::ClickCell(inv, 3, 1);
  EXPECT_EQ(inv->Selection(), "111011111111");
  tl::test::ClickHeader(inv, 0); // the title of a month is a cell of that month too
  EXPECT_EQ(inv->Selection(), "011011111111");
  struct Case {
    TInvoiceSelection Type;
    std::string Selection;
    int Cols, Rows;
  } cases[] = {{islWeek, std::string(52, '1'), 13, 4}, {islFourWeek, std::string(13, '1'), 13, 2},
               {islYear, "100000000000", 12, 2}, {islTwoWeek, std::string(26, '1'), 13, 3}};
  for (const auto &c : cases) {
    inv->SetSelectionType(c.Type);
    EXPECT_EQ(inv->Selection(), c.Selection);
    EXPECT_EQ(inv->ColCount(), c.Cols);
    EXPECT_EQ(inv->RowCount(), c.Rows);
  }
  EXPECT_EQ(inv->Cells(12, 0), "P13");
}

class DataAwareSelectors : public tl::test::TAdministrationFixture {
protected:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    Exec("create table TBL_PERIODES (ID integer not null primary key, CH_DAYS varchar(400), CT_INVOICE_FREQUENCY varchar(60))");
  }
  void SetUp() override {
    // Every test starts from the same two rows: a test that moves on from the first one writes it.
    Exec("delete from TBL_PERIODES");
    Exec("insert into TBL_PERIODES values (1, '0000000000', '1111111111111')");
    Exec("insert into TBL_PERIODES values (2, '00000000000000', '111111111111')");
    form = TForm::Create<TForm>(nullptr);
    form->SetBounds(0, 0, 600, 400);
    query = NewQuery();
    query->SQL()->SetText("select * from TBL_PERIODES order by ID");
    source = new TDataSource(form);
    source->SetDataSet(query.get());
    days = new TDBDaySelector(form);
    days->SetDataSource(source);
    days->SetDataField("CH_DAYS");
    inv = new TDBInvoiceSelector(form);
    inv->SetTop(200);
    inv->SetDataSource(source);
    inv->SetDataField("CT_INVOICE_FREQUENCY");
    query->Open();
    form->Show();
    tl::test::ProcessEvents();
  }
  void TearDown() override {
    form->Free();
    query.reset();
  }
  TForm *form = nullptr;
  std::unique_ptr<TUniQvQuery> query;
  TDataSource *source = nullptr;
  TDBDaySelector *days = nullptr;
  TDBInvoiceSelector *inv = nullptr;
};

TEST_F(DataAwareSelectors, TheFieldsLengthPicksTheLayout) {
  // Record 1: ten characters are no layout and become an unticked week, to be written.
  EXPECT_EQ(days->SelectionType(), slWeek);
  EXPECT_EQ(days->Selection(), "0000000");
  EXPECT_EQ(inv->SelectionType(), islFourWeek);
  EXPECT_EQ(inv->Selection(), "1111111111111");
  EXPECT_EQ(query->State(), dsEdit);
  query->Cancel();
  // Record 2 only shows: nothing to write.
  query->Next();
  EXPECT_EQ(days->SelectionType(), slTwoWeek);
  EXPECT_EQ(inv->SelectionType(), islMonth);
  EXPECT_EQ(query->State(), dsBrowse);
}

TEST_F(DataAwareSelectors, AClickWritesTheRecordAtOnce) {
  query->Next();
  int updates = 0;
  days->OnUpdateData = [&](TDataSet *) { ++updates; };
  tl::test::ClickCell(days, 1, 2); // day 9 of two weeks
  EXPECT_EQ(days->Selection(), "00000000100000");
  EXPECT_EQ(query->FieldByName("CH_DAYS")->AsString(), "00000000100000");
  EXPECT_GE(updates, 1);
  query->Post();
  EXPECT_EQ(Scalar("select CH_DAYS from TBL_PERIODES where ID = 2").AsString(), "00000000100000");
}

} // namespace
