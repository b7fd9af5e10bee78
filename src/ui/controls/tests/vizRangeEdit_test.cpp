#include <gtest/gtest.h>

#include "db/testing/AdministrationFixture.h"
#include "platform/vcl/TestKit.h"
#include "ui/controls/vizRangeEdit.h"

namespace {

class RangeEdits : public tl::test::TAdministrationFixture {
protected:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    Exec("create table TBL_BEREIK (FAC_NUMBER integer)");
    for (int i = 1; i <= 12; ++i) Exec("insert into TBL_BEREIK values (" + std::to_string(i) + ")");
  }
  void SetUp() override {
    form = TForm::Create<TForm>(nullptr);
    form->SetBounds(0, 0, 300, 200);
    range = new TvizRangeEdit(form);
    range->SetParent(form);
    range->SetSqlFieldName("FAC_NUMBER");
    account = new TvizAccountNumberEdit(form);
    account->SetParent(form);
    account->SetTop(30);
    other = new TEdit(form);
    other->SetParent(form);
    other->SetTop(60);
    form->Show();
    tl::test::ProcessEvents();
  }
  void TearDown() override { form->Free(); }
  // The numbers the condition of the text selects in the table, through parameters.
  std::vector<int> Selected(const std::string &text) {
    range->SetText(text);
    auto q = NewQuery();
    q->SQL()->Add("select FAC_NUMBER from TBL_BEREIK where 1=1");
    range->AddConditionTo(q.get());
    q->SQL()->Add("order by FAC_NUMBER");
    q->Open();
    std::vector<int> out;
    for (; !q->Eof(); q->Next()) out.push_back(q->Fields()[0]->AsInteger());
    return out;
  }
  // Leaves the edit; returns the message shown, empty when the text passed.
  std::string Leave(TWinControl *from, const std::string &text) {
    tl::test::ScriptedDialogs dialogs;
    from->SetFocus();
    tl::test::TypeText(from, text);
    int exits = 0;
    from->OnExit = [&](TObject *) { ++exits; };
    std::string shown;
    dialogs.AnswerMessage(mrOk);
    other->SetFocus();
    tl::test::ProcessEvents();
    from->OnExit = nullptr;
    if (dialogs.Count(tl::DialogRequest::Message) > 0) {
      shown = dialogs.Last().Text;
      EXPECT_EQ(form->ActiveControl(), from) << text;
      EXPECT_EQ(exits, 0) << text;
    } else {
      EXPECT_EQ(form->ActiveControl(), other) << text;
      EXPECT_EQ(exits, 1) << text;
    }
    from->SetText("");
    return shown;
  }
  TForm *form = nullptr;
  TvizRangeEdit *range = nullptr;
  TvizAccountNumberEdit *account = nullptr;
  TEdit *other = nullptr;
};

TEST_F(RangeEdits, TheTextBecomesTheCondition) {
  struct Case {
    const char *Text, *Sql;
  } cases[] = {
      {"", ""},
      {"1,3,5-9", "((FAC_NUMBER=1) or (FAC_NUMBER=3) or ((FAC_NUMBER>=5) and (FAC_NUMBER<=9)))"},
      {"7", "((FAC_NUMBER=7))"},
      {"1,,2", "((FAC_NUMBER=1) or (FAC_NUMBER=2))"},
      {"1,2,", "((FAC_NUMBER=1) or (FAC_NUMBER=2))"},
      {",,", ""},
  };
  for (const auto &c : cases) {
    range->SetText(c.Text);
    EXPECT_EQ(range->SqlText(), c.Sql) << c.Text;
  }
}

TEST_F(RangeEdits, TheConditionSelectsTheNumbersThroughParameters) {
  EXPECT_EQ(Selected("1,3,5-9"), (std::vector<int>{1, 3, 5, 6, 7, 8, 9}));
  EXPECT_EQ(Selected("11"), (std::vector<int>{11}));
  EXPECT_EQ(Selected("2-3,10-12"), (std::vector<int>{2, 3, 10, 11, 12}));
  EXPECT_EQ(Selected("").size(), 12u);
  std::vector<std::pair<std::string, int32_t>> params;
  range->SetText("4,6-8");
  EXPECT_EQ(range->GetSqlCondition("R", params), "((FAC_NUMBER=:R1) or ((FAC_NUMBER>=:R2) and (FAC_NUMBER<=:R3)))");
  EXPECT_EQ(params, (std::vector<std::pair<std::string, int32_t>>{{"R1", 4}, {"R2", 6}, {"R3", 8}}));
}

TEST_F(RangeEdits, AColumnNameThatIsNoNameIsRefused) {
  range->SetSqlFieldName("FAC_NUMBER) or (1=1");
  range->SetText("1");
  std::vector<std::pair<std::string, int32_t>> params;
  EXPECT_THROW(range->GetSqlCondition("R", params), Exception);
}

TEST_F(RangeEdits, OnlyDigitsCommasAndDashesCanBeTyped) {
  range->SetFocus();
  tl::test::TypeText(range, "1a, 2-x3;");
  EXPECT_EQ(range->Text(), "1,2-3");
}

TEST_F(RangeEdits, ABadRangeKeepsTheFocus) {
  struct Case {
    const char *Text, *Message;
  } cases[] = {
      {"5-5", "De startwaarde moet kleiner zijn dan de eindwaarde."},
      {"9-5", "De startwaarde moet kleiner zijn dan de eindwaarde."},
      {"-5", "U moet een startwaarde opgeven."},
      {"5-", "U moet een eindwaarde opgeven."},
      {"1-2-3", "U moet een eindwaarde opgeven."},
      {"1,4-6", ""},
      {"", ""},
  };
  for (const auto &c : cases) EXPECT_EQ(Leave(range, c.Text), c.Message) << c.Text;
}

TEST_F(RangeEdits, AccountNumbersTakeTheElevenTest) {
  // 123456789: 9*1+8*2+...+1*9 = 165 = 15*11.
  struct Case {
    const char *Text, *Message;
  } cases[] = {
      {"123456789", ""},
      {"123456788", "123456788 is geen geldig bankrekeningnummer."},
      {"1234,5678", "1234,5678 is geen geldig bankrekeningnummer."},
      {"12345678", ""},
      {"1234567890", ""},
  };
  for (const auto &c : cases) EXPECT_EQ(Leave(account, c.Text), c.Message) << c.Text;
}

} // namespace
