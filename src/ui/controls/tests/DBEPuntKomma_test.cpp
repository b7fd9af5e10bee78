#include <gtest/gtest.h>

#include "db/testing/AdministrationFixture.h"
#include "platform/vcl/TestKit.h"
#include "ui/controls/DBEPuntKomma.h"

namespace {

class DecimalCommaEdit : public tl::test::TAdministrationFixture {
protected:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    Exec("create table TBL_PRIJS (ID integer not null primary key, PRIJS double precision)");
    Exec("insert into TBL_PRIJS values (1, 3)");
  }
  void SetUp() override {
    form = TForm::Create<TForm>(nullptr);
    query = NewQuery();
    query->SQL()->SetText("select ID, PRIJS from TBL_PRIJS where ID = 1");
    source = new TDataSource(form);
    source->SetDataSet(query.get());
    first = new TEdit(form);
    first->SetParent(form);
    edit = new TDBEPuntKomma(form);
    edit->SetParent(form);
    edit->SetTop(30);
    edit->SetDataSource(source);
    edit->SetDataField("PRIJS");
    query->Open();
    form->Show();
    first->SetFocus();
    tl::test::ProcessEvents();
  }
  void TearDown() override {
    form->Free();
    query.reset();
  }
  TForm *form = nullptr;
  std::unique_ptr<TUniQvQuery> query;
  TDataSource *source = nullptr;
  TEdit *first = nullptr;
  TDBEPuntKomma *edit = nullptr;
};

TEST_F(DecimalCommaEdit, AFullStopIsStoredAsTheDecimalComma) {
  EXPECT_EQ(query->State(), dsBrowse);
  edit->SetFocus();
  EXPECT_EQ(query->State(), dsEdit); // entering alone starts editing
  edit->SelectAll();
  tl::test::TypeText(edit, "12.5");
  EXPECT_EQ(edit->Text(), "12,5");
  first->SetFocus();
  EXPECT_EQ(query->State(), dsEdit); // leaving does not post
  query->Post();
  EXPECT_DOUBLE_EQ(Scalar("select PRIJS from TBL_PRIJS where ID = 1").AsFloat(), 12.5);
}

TEST_F(DecimalCommaEdit, EnteringAClosedDataSetShowsItsErrorAndKeepsTheFocus) {
  query->Close();
  tl::test::ScriptedDialogs dialogs;
  dialogs.AnswerMessage(mrOk);
  edit->SetFocus();
  EXPECT_EQ(form->ActiveControl(), edit);
  EXPECT_EQ(dialogs.Count(tl::DialogRequest::Message), 1);
}

} // namespace
