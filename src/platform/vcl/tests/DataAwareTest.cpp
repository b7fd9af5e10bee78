#include <gtest/gtest.h>

#include "platform/db/kbmMemTable.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/TestKit.h"

namespace {

// A window with data-aware controls over a memory table, driven as a user would.
struct DataFixture : ::testing::Test {
  void SetUp() override {
    form = TForm::Create<TForm>(Application);
    form->SetBounds(0, 0, 400, 300);
    table = new TkbmMemTable(form);
    table->FieldDefs().Add("NAME", ftString, 20);
    table->FieldDefs().Add("ACTIVE", ftString, 1);
    table->FieldDefs().Add("KIND", ftInteger);
    table->FieldDefs().Add("START", ftDate);
    table->FieldDefs().Add("NOTES", ftMemo);
    table->FieldDefs().Add("CITY", ftInteger);
    table->CreateTable();
    table->AppendRecord({Variant("Jansen"), Variant("T"), Variant(2), Variant(EncodeDate(2024, 1, 15)), Variant("a"),
                         Variant(10)});
    table->AppendRecord({Variant("Pietersen"), Variant("F"), Variant(1), Variant(), Variant(""), Variant(20)});
    table->First();
    source = new TDataSource(form);
    source->SetDataSet(table);

    cities = new TkbmMemTable(form);
    cities->FieldDefs().Add("ID", ftInteger);
    cities->FieldDefs().Add("NAME", ftString, 30);
    cities->CreateTable();
    cities->AppendRecord({Variant(10), Variant("Utrecht")});
    cities->AppendRecord({Variant(20), Variant("Lyon")});
    citySource = new TDataSource(form);
    citySource->SetDataSet(cities);

    edtName = Make<TDBEdit>("NAME", 10);
    chkActive = Make<TDBCheckBox>("ACTIVE", 40);
    chkActive->SetValueChecked("T");
    chkActive->SetValueUnchecked("F");
    rgKind = Make<TDBRadioGroup>("KIND", 70);
    rgKind->Items()->SetCommaText("Eén,Twee");
    rgKind->Values()->SetCommaText("1,2");
    rgKind->SetHeight(60);
    dtStart = Make<TDBDateEdit>("START", 140);
    memNotes = Make<TDBMemo>("NOTES", 170);
    cbCity = Make<TDBLookupComboBox>("CITY", 250);
    cbCity->SetListSource(citySource);
    cbCity->SetKeyField("ID");
    cbCity->SetListField("NAME");
    form->Show();
  }
  void TearDown() override { form->Free(); }
  template <class C> C *Make(const std::string &field, int top) {
    auto *c = new C(form);
    c->SetParent(form);
    c->SetTop(top);
    c->SetLeft(10);
    c->SetDataSource(source);
    c->SetDataField(field);
    return c;
  }
  TForm *form = nullptr;
  TkbmMemTable *table = nullptr, *cities = nullptr;
  TDataSource *source = nullptr, *citySource = nullptr;
  TDBEdit *edtName = nullptr;
  TDBCheckBox *chkActive = nullptr;
  TDBRadioGroup *rgKind = nullptr;
  TDBDateEdit *dtStart = nullptr;
  TDBMemo *memNotes = nullptr;
  TDBLookupComboBox *cbCity = nullptr;
};

TEST_F(DataFixture, ControlsReadTheCurrentRecordAndFollowScrolling) {
  EXPECT_EQ(edtName->Text(), "Jansen");
  EXPECT_TRUE(chkActive->Checked());
  EXPECT_EQ(rgKind->ItemIndex(), 1);
  EXPECT_EQ(dtStart->Date(), EncodeDate(2024, 1, 15));
  EXPECT_EQ(memNotes->Lines()->Text(), "a\r\n");
  EXPECT_EQ(cbCity->Text(), "Utrecht");
  table->Next();
  EXPECT_EQ(edtName->Text(), "Pietersen");
  EXPECT_FALSE(chkActive->Checked());
  EXPECT_EQ(chkActive->State(), cbUnchecked);
  EXPECT_EQ(rgKind->ItemIndex(), 0);
  EXPECT_TRUE(dtStart->Empty());
  EXPECT_EQ(cbCity->Text(), "Lyon");
}

TEST_F(DataFixture, TypingEditsTheRecordAndPostWritesIt) {
  tl::test::TypeText(edtName, "Klaassen");
  EXPECT_EQ(table->State(), dsEdit);
  table->Post();
  EXPECT_EQ(table->FieldByName("NAME")->AsString(), "Klaassen");
  EXPECT_EQ(edtName->Text(), "Klaassen");
}

TEST_F(DataFixture, LeavingTheEditWritesTheValueBeforeThePost) {
  tl::test::TypeText(edtName, "Bakker");
  chkActive->SetFocus();
  EXPECT_EQ(table->FieldByName("NAME")->AsString(), "Bakker");
  table->Cancel();
  EXPECT_EQ(edtName->Text(), "Jansen");
}

TEST_F(DataFixture, ChoicesOfCheckBoxRadioGroupLookupAndDateAreWritten) {
  tl::test::Click(chkActive);
  tl::test::Click(rgKind->Buttons(0));
  tl::test::ChooseItem(cbCity, 1);
  tl::test::Click(dtStart); // the edit gets the focus; its clear button is index 1
  dtStart->ButtonClick(1);
  table->Post();
  EXPECT_EQ(table->FieldByName("ACTIVE")->AsString(), "F");
  EXPECT_EQ(table->FieldByName("KIND")->AsInteger(), 1);
  EXPECT_EQ(table->FieldByName("CITY")->AsInteger(), 20);
  EXPECT_TRUE(table->FieldByName("START")->IsNull());
}

TEST_F(DataFixture, ReadOnlyFieldsAndSetsRefuseChanges) {
  table->FieldByName("NAME")->SetReadOnly(true);
  table->Refresh();
  tl::test::TypeText(edtName, "Nieuw");
  EXPECT_EQ(table->State(), dsBrowse);
  EXPECT_EQ(edtName->Text(), "Jansen");
  EXPECT_TRUE(edtName->ReadOnly());

  edtName->SetReadOnly(false);
  table->FieldByName("NAME")->SetReadOnly(false);
  source->SetAutoEdit(false);
  tl::test::TypeText(edtName, "Nieuw");
  EXPECT_EQ(table->State(), dsBrowse);
  EXPECT_EQ(table->FieldByName("NAME")->AsString(), "Jansen");
}

TEST_F(DataFixture, AFreedDataSourceLeavesTheControlsEmpty) {
  delete source;
  EXPECT_EQ(edtName->DataSource(), nullptr);
  EXPECT_EQ(edtName->Text(), "");
}

} // namespace

namespace {

TEST_F(DataFixture, MemoAndImageWriteTheirFields) {
  // The caret stands at the start of a memo that gets the focus, as on the platform.
  tl::test::TypeText(memNotes, "regel");
  table->Post();
  EXPECT_EQ(table->FieldByName("NOTES")->AsString(), "regela");

  auto *blobTable = new TkbmMemTable(form);
  blobTable->FieldDefs().Add("PHOTO", ftBlob);
  blobTable->CreateTable();
  blobTable->Append();
  blobTable->Post();
  auto *ds = new TDataSource(form);
  ds->SetDataSet(blobTable);
  auto *img = new TDBImage(form);
  img->SetParent(form);
  img->SetDataSource(ds);
  img->SetDataField("PHOTO");
  EXPECT_TRUE(img->Picture()->Empty());
  TBitmap pic(8, 6);
  pic.Canvas()->Brush()->SetColor(clTeal);
  pic.Canvas()->FillRect(Rect(0, 0, 8, 6));
  ASSERT_TRUE(img->LoadPicture(&pic));
  blobTable->Post();
  EXPECT_FALSE(blobTable->FieldByName("PHOTO")->IsNull());
  // Another control on the same field reads the picture back from the bytes.
  auto *img2 = new TDBImage(form);
  img2->SetDataSource(ds);
  img2->SetDataField("PHOTO");
  ASSERT_FALSE(img2->Picture()->Empty());
  EXPECT_EQ(img2->Picture()->Width(), 8);
  EXPECT_EQ(img2->Picture()->Graphic()->Pixel(3, 3), clTeal);
}

} // namespace
