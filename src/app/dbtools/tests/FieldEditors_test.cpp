// The field editors of the table viewer change a memo, show and empty binary data and take a
// picture as a bitmap, on the row of the data set.

#include <gtest/gtest.h>

#include "DbToolsFixture.h"
#include "app/dbtools/FieldEditors.h"
#include "app/dbtools/TableView.h"
#include "core/objects/AlgFiles.h"
#include "platform/grid/GridTestKit.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/Messages.h"

using namespace tl::test;

namespace {

class FieldEditors : public TDbToolsFixture {
protected:
  void SetUp() override {
    TDbToolsFixture::SetUp();
    Exec("recreate table TBL_DBT_BLOB (BL_ID integer not null primary key, BL_DATA blob sub_type 0, "
         "BL_TEKST blob sub_type 1)");
    Exec("insert into TBL_DBT_BLOB values (1, null, 'een')");
    Exec("insert into TBL_DBT_BLOB values (2, null, null)");
    Connection().InvalidateMetadata();
  }
};

TEST(HexDump, SixteenBytesALineWithOrWithoutTheAddress) {
  std::string bytes = "Hello, World!\x01\x02\x03XYZ";
  auto lines = HexDumpLines(bytes, true);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "00000000  48 65 6C 6C 6F 2C 20 57 6F 72 6C 64 21 01 02 03  Hello, World!...");
  EXPECT_EQ(lines[1].substr(0, 19), "00000010  58 59 5A ");
  EXPECT_EQ(HexDumpLines(bytes, false)[1].substr(0, 9), "58 59 5A ");
}

TEST_F(FieldEditors, TheMemoEditorWritesTheTextOnOkAndCountsItsLines) {
  auto *v = TCustomForm::Create<TFrm_Viewer>(Application);
  const char *name = "quorvanel";
  v->Perform(WM_APP + 0x64, 0, reinterpret_cast<LPARAM>(name));
  v->Perform(WM_APP + 0x65, 0, 0);
  ChooseRow(v->cxTables, v->cxTables->Items()->IndexOf("TBL_DBT_BLOB"));
  FDialogs.AnswerInput(true, std::to_string(TimeBasedCode()));
  Click(v->chkBewerken);
  ASSERT_FALSE(v->TableViewer->ReadOnly());

  std::vector<std::string> counts;
  FDialogs.OnModal([&](TCustomForm *f) {
    auto *d = dynamic_cast<TStrEditDlg *>(f);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Caption(), "Field: BL_TEKST");
    counts.push_back(d->LineCount->Caption());
    d->Memo->UserTyped("eerste regel\r\ntweede regel");
    counts.push_back(d->LineCount->Caption());
    Click(d->btnOk);
  });
  ASSERT_TRUE(v->TableViewer->Locate("BL_ID", Variant(1), 0));
  EXPECT_TRUE(EditMemoField(v->TableViewer, "BL_TEKST"));
  EXPECT_EQ(counts, (std::vector<std::string>{"1 Line", "2 Lines"}));
  EXPECT_EQ(StringReplace(Scalar("select BL_TEKST from TBL_DBT_BLOB where BL_ID = 1").AsString(), "\r\n", "\n",
                          rfReplaceAll),
            "eerste regel\ntweede regel");

  // Cancel keeps what the row held.
  FDialogs.OnModal([](TCustomForm *f) {
    auto *d = static_cast<TStrEditDlg *>(f);
    d->Memo->UserTyped("weg");
    Click(d->btnCancel);
  });
  EXPECT_FALSE(EditMemoField(v->TableViewer, "BL_TEKST"));
  EXPECT_NE(Scalar("select BL_TEKST from TBL_DBT_BLOB where BL_ID = 1").AsString(), "weg");
}

TEST_F(FieldEditors, APictureIsStoredAsABitmapAndBinaryDataIsShownAndEmptied) {
  auto q = NewQuery();
  q->SQL()->SetText("select * from TBL_DBT_BLOB order by BL_ID");
  q->SetRequestLive(true);
  q->Open();
  const std::string png = TestFolder() + "/beeld.png";
  {
    TBitmap bmp(4, 3);
    bmp.SaveToFile(png);
  }
  FDialogs.OnModal([&](TCustomForm *f) {
    auto *d = static_cast<TPictEditDlg *>(f);
    d->LoadFile(png);
    Click(d->btnOk);
  });
  EXPECT_TRUE(EditPictureField(q.get(), "BL_DATA"));
  const std::string stored = Scalar("select BL_DATA from TBL_DBT_BLOB where BL_ID = 1").AsString();
  ASSERT_GE(stored.size(), 2u);
  TBitmap back;
  back.LoadFromBytes(stored);
  EXPECT_EQ(back.Width(), 4);

  q->Close();
  q->Open();
  std::string size, dump;
  FDialogs.OnModal([&](TCustomForm *f) {
    auto *d = static_cast<TBlobViewDlg *>(f);
    size = d->lblSize->Caption();
    EXPECT_TRUE(d->btnClear->Enabled());
    Answer("btnOK");
    Click(d->btnClear);
    EXPECT_TRUE(d->Bytes().empty());
    EXPECT_FALSE(d->btnClear->Enabled());
    Click(d->btnClose);
  });
  ViewBlobField(q.get(), "BL_DATA");
  EXPECT_EQ(size, "Blob size: " + FormatFloat(",0", static_cast<double>(stored.size())) + " byte(s)");
  EXPECT_TRUE(Scalar("select BL_DATA from TBL_DBT_BLOB where BL_ID = 1").IsNull());
  EXPECT_ANY_THROW(ViewBlobField(q.get(), "BL_ID"));
}

} // namespace
