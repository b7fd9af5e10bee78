// Export of the shown rows to HTML and XLSX, saved layouts in the registry, the filter dialog.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/db/kbmMemTable.h"
#include "platform/grid/cxGrid.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "platform/win/RegistryTesting.h"

namespace {

std::string ReadAll(const std::string &file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string RunCommand(const std::string &cmd) {
  std::string out;
  FILE *p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

class ViewFixture : public ::testing::Test {
protected:
  void SetUp() override {
    FTable = std::make_unique<TkbmMemTable>(nullptr);
    FTable->FieldDefs().Add("NAME", ftString, 30);
    FTable->FieldDefs().Add("AMOUNT", ftFloat);
    FTable->FieldDefs().Add("DAY", ftDate);
    FTable->CreateTable();
    FTable->Open();
    FTable->AppendRecord({"<Jansen & Zn>", 12.5, Variant::FromDate(46000)});
    FTable->AppendRecord({"Peeters", 3.0, Variant::FromDate(46001)});
    FTable->AppendRecord({"Dubois", 7.0, Variant::Null()});
    FSource = std::make_unique<TDataSource>(nullptr);
    FSource->SetDataSet(FTable.get());
    FView = std::make_unique<TcxGridDBTableView>(nullptr);
    FView->SetName("tvRelaties");
    FView->SetDataSource(FSource.get());
    FView->CreateAllItems();
    FView->GetColumnByFieldName("AMOUNT")->SetSortOrder(soDescending);
  }
  std::unique_ptr<TkbmMemTable> FTable;
  std::unique_ptr<TDataSource> FSource;
  std::unique_ptr<TcxGridDBTableView> FView;
};

TEST_F(ViewFixture, HtmlExportEscapesTextAndKeepsShownOrder) {
  std::string file = tl::test::TempDir() + "/grid-export.html";
  ExportGridToHTML(file, FView.get());
  std::string html = ReadAll(file);
  EXPECT_NE(html.find("<td>&lt;Jansen &amp; Zn&gt;</td>"), std::string::npos);
  EXPECT_LT(html.find("Jansen"), html.find("Dubois"));
  EXPECT_LT(html.find("Dubois"), html.find("Peeters"));
  EXPECT_THROW(ExportGridToHTML("/nonexistent-folder/x.html", FView.get()), EcxGridError);
}

TEST_F(ViewFixture, XlsxExportKeepsNumbersAndDatesAsValues) {
  std::string file = tl::test::TempDir() + "/grid-export.xlsx";
  ExportGridToXLSX(file, FView.get());
  std::string sheet = RunCommand("unzip -p '" + file + "' xl/worksheets/sheet1.xml");
  std::string strings = RunCommand("unzip -p '" + file + "' xl/sharedStrings.xml");
  ASSERT_FALSE(sheet.empty());
  EXPECT_NE(sheet.find("<v>12.5</v>"), std::string::npos);
  EXPECT_NE(sheet.find("<v>46000</v>"), std::string::npos);
  EXPECT_NE(strings.find("&lt;Jansen &amp; Zn&gt;"), std::string::npos);
  EXPECT_NE(strings.find("AMOUNT"), std::string::npos);
}

TEST_F(ViewFixture, LayoutsSurviveTheRegistryAndIgnoreVanishedFields) {
  tl::test::TScopedRegistryFiles reg;
  FView->GetColumnByFieldName("DAY")->SetIndex(0);
  FView->GetColumnByFieldName("NAME")->SetWidth(222);
  FView->StoreToRegistry("Software\\Tamberlode\\Grids");
  TcxGridDBTableView other(nullptr);
  other.SetName("tvRelaties");
  other.SetDataSource(FSource.get());
  other.CreateAllItems();
  other.RestoreFromRegistry("Software\\Tamberlode\\Grids");
  EXPECT_EQ(other.Columns(0)->FieldName(), "DAY");
  EXPECT_EQ(other.GetColumnByFieldName("NAME")->Width(), 222);
  EXPECT_EQ(other.GetColumnByFieldName("AMOUNT")->SortOrder(), soDescending);
  // A damaged or foreign line changes nothing and stops nothing.
  other.ApplyLayoutText("col|GONE|0|10|1|0|0|-1\ncol|NAME|x|y|z|0|0|-1\ncol|AMOUNT|2|99|1|0|0|-1\n");
  EXPECT_EQ(other.GetColumnByFieldName("AMOUNT")->Width(), 99);
  EXPECT_EQ(other.GetColumnByFieldName("NAME")->Width(), 222);
}

TEST_F(ViewFixture, FilterDialogChecksTheValueAndAddsTheCondition) {
  tl::test::ScriptedDialogs dialogs;
  dialogs.OnModal([](TCustomForm *f) {
    tl::test::ChooseItem(f->Find<TComboBox>("cbColumn"), 1); // AMOUNT
    tl::test::ChooseItem(f->Find<TComboBox>("cbOperator"), foGreater);
    tl::test::TypeText(f->Find<TEdit>("edtValue"), "vijf");
    tl::test::Click(f->Find<TButton>("btnOk"));
    EXPECT_EQ(f->ModalResult(), mrNone) << "a value that is no number is refused";
    f->Find<TEdit>("edtValue")->SetText("");
    tl::test::TypeText(f->Find<TEdit>("edtValue"), "5");
    tl::test::Click(f->Find<TButton>("btnOk"));
  });
  dialogs.AnswerMessage(mrOk);
  ASSERT_TRUE(ShowFilterDialog(FView.get()));
  EXPECT_EQ(dialogs.Count(tl::DialogRequest::Message), 1);
  EXPECT_EQ(FView->FilteredRecordCount(), 2);
  EXPECT_EQ(FView->Filter()->FilterText(), "AMOUNT > 5");
}

TEST_F(ViewFixture, FilterDialogTakesSeveralConditionsJoinedInOneRun) {
  struct Case {
    int Join; // 0 and, 1 or
    int Shown;
    const char *Text;
  };
  const Case cases[] = {{0, 1, "over 5 and beginning with D"}, {1, 3, "over 5 or beginning with P"}};
  for (const Case &c : cases) {
    FView->Filter()->Clear();
    tl::test::ScriptedDialogs dialogs;
    dialogs.OnModal([&](TCustomForm *f) {
      EXPECT_FALSE(f->Find<TComboBox>("cbJoin")->Visible()) << "one condition and none before: nothing to join";
      tl::test::ChooseItem(f->Find<TComboBox>("cbColumn"), 1); // AMOUNT
      tl::test::ChooseItem(f->Find<TComboBox>("cbOperator"), foGreater);
      tl::test::TypeText(f->Find<TEdit>("edtValue"), "5");
      tl::test::Click(f->Find<TButton>("btnAddCondition"));
      ASSERT_NE(f->Find<TComboBox>("cbColumn2"), nullptr);
      EXPECT_TRUE(f->Find<TComboBox>("cbJoin")->Visible());
      EXPECT_GT(f->Find<TButton>("btnOk")->Top(), f->Find<TEdit>("edtValue2")->Top()) << "the buttons move under the new row";
      tl::test::ChooseItem(f->Find<TComboBox>("cbColumn2"), 0); // NAME
      tl::test::ChooseItem(f->Find<TComboBox>("cbOperator2"), foBeginsWith);
      tl::test::TypeText(f->Find<TEdit>("edtValue2"), c.Join == 0 ? "D" : "P");
      tl::test::ChooseItem(f->Find<TComboBox>("cbJoin"), c.Join);
      tl::test::Click(f->Find<TButton>("btnOk"));
    });
    ASSERT_TRUE(ShowFilterDialog(FView.get()));
    EXPECT_EQ(FView->Filter()->Count(), 2);
    EXPECT_EQ(FView->FilteredRecordCount(), c.Shown) << c.Text;
  }
}

TEST_F(ViewFixture, FilterDialogRefusesTheRunWhenAnyConditionIsBad) {
  tl::test::ScriptedDialogs dialogs;
  dialogs.OnModal([](TCustomForm *f) {
    tl::test::ChooseItem(f->Find<TComboBox>("cbColumn"), 0); // NAME
    tl::test::TypeText(f->Find<TEdit>("edtValue"), "Peeters");
    tl::test::Click(f->Find<TButton>("btnAddCondition"));
    tl::test::ChooseItem(f->Find<TComboBox>("cbColumn2"), 1); // AMOUNT
    tl::test::ChooseItem(f->Find<TComboBox>("cbOperator2"), foLess);
    tl::test::TypeText(f->Find<TEdit>("edtValue2"), "drie");
    tl::test::Click(f->Find<TButton>("btnOk"));
    EXPECT_EQ(f->ModalResult(), mrNone);
    tl::test::Click(f->Find<TButton>("btnCancel"));
  });
  dialogs.AnswerMessage(mrOk);
  EXPECT_FALSE(ShowFilterDialog(FView.get()));
  EXPECT_EQ(FView->Filter()->Count(), 0) << "not even the good condition is taken";
  EXPECT_EQ(dialogs.Count(tl::DialogRequest::Message), 1);
}

} // namespace
