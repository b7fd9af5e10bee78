// Expression trees written to a file and read back, damaged files refused, and the wage
// journal stored in its table.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "db/testing/AdministrationFixture.h"
#include "expr/ui/XMLExportImportForm.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "platform/vcl/ToolEdit.h"
#include "ExprUiTestKit.h"

namespace {

tl::TExpressionTreePtr WageTree() {
  tl::TExpressionTreePtr t(new TdocExpressionTree("Wage"));
  t->AddExpression("Hours", "38");
  t->AddExpression("Rate", "12.5");
  t->AddChild("Totals", nullptr);
  t->AddExpressionAt("Totals", "Gross", "Wage.Hours * Wage.Rate");
  t->AddExpressionAt("Totals", "Note", "if Wage.Hours > 40 then 1 (* \"over\" & <time> *) else 0 fi");
  t->AddChildAt("Totals", "Empty", nullptr);
  return t;
}

class XMLExportImport : public ::testing::Test {
protected:
  void SetUp() override {
    Dir = tl::test::TempDir() + "/xmlexport-" + std::to_string(::getpid());
    std::filesystem::create_directories(Dir);
    Form = TForm::Create<TXMLExportImportForm>(Application);
  }
  void TearDown() override {
    Form->Free();
    std::filesystem::remove_all(Dir);
  }
  // The user picks the file with the file button, a kind, and confirms.
  void Answer(const std::string &file, int kind, bool ok = true) {
    Dialogs.OnModal([this, file, kind, ok](TCustomForm *f) {
      auto *d = static_cast<TXMLExportImportForm *>(f);
      Dialogs.AnswerFile(file);
      d->beFileName->ButtonClick(0);
      tl::test::ChooseItem(d->cbXMLKind, kind);
      tl::test::Click(ok ? d->btnOK : d->btnCancel);
    });
  }
  std::string Dir;
  tl::test::ScriptedDialogs Dialogs;
  TXMLExportImportForm *Form = nullptr;
};

} // namespace

TEST_F(XMLExportImport, BothXmlKindsGiveTheSameTreeBack) {
  auto original = WageTree();
  for (int kind : {0, 1}) {
    const std::string file = Dir + "/tree" + std::to_string(kind) + ".xml";
    Answer(file, kind);
    ASSERT_TRUE(Form->ExportTree(original.get()));
    Answer(file, kind);
    TdocExpressionTree *read = nullptr;
    tl::test::TMessageScript messages({});
    ASSERT_TRUE(Form->ImportTree(read)) << kind;
    tl::TExpressionTreePtr back(read);
    EXPECT_TRUE(messages.Shown.empty());
    EXPECT_EQ(tl::test::TreeLines(back.get()), tl::test::TreeLines(original.get())) << kind;
    // The tree read evaluates as the original did.
    TdocExpressionEvaluator ev;
    ev.SetContext(back.get());
    EXPECT_DOUBLE_EQ(ev.Evaluate(static_cast<TdocExpression *>(back->GetDataByPath("Wage.Totals.Gross"))), 475);
  }
  const std::string text = [&] {
    std::ifstream in(Dir + "/tree0.xml");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  EXPECT_NE(text.find("name=\"ExpressionTree vizExpression\""), std::string::npos);
}

TEST_F(XMLExportImport, ADamagedFileIsRefusedWithItsMessage) {
  auto original = WageTree();
  const std::string file = Dir + "/tree.xml";
  Answer(file, 0);
  ASSERT_TRUE(Form->ExportTree(original.get()));
  std::string text;
  {
    std::ifstream in(file);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  const struct {
    const char *What;
    std::string Content;
  } damaged[] = {
      {"cut off", text.substr(0, text.size() / 2)},
      {"not xml", "this is no tree"},
      {"empty", ""},
      {"other root", [&] {
         std::string t = text;
         t.replace(t.find("ExpressionTree vizExpression"), 28, "Something else");
         return t;
       }()},
  };
  for (const auto &d : damaged) {
    {
      std::ofstream out(file, std::ios::trunc);
      out << d.Content;
    }
    Answer(file, 0);
    tl::test::TMessageScript messages({});
    TdocExpressionTree *read = reinterpret_cast<TdocExpressionTree *>(1);
    EXPECT_FALSE(Form->ImportTree(read)) << d.What;
    EXPECT_EQ(read, nullptr);
    ASSERT_EQ(messages.Shown.size(), 1u) << d.What;
    EXPECT_EQ(messages.Shown[0].Number, 108);
    EXPECT_EQ(messages.Shown[0].Text,
              "Could not import from XML file '" + file +
                  "' of type 'xmlTyped' with root name 'ExpressionTree vizExpression' and expression tree name "
                  "'ExpressionTree'. Try again and verify that the supplied data are correct.");
  }
}

TEST_F(XMLExportImport, TextFilesAreWrittenButNotRead) {
  auto original = WageTree();
  const std::string file = Dir + "/tree.txt";
  Answer(file, 2);
  ASSERT_TRUE(Form->ExportTree(original.get()));
  EXPECT_TRUE(std::filesystem::exists(file));
  Answer(file, 2);
  tl::test::TMessageScript messages({});
  TdocExpressionTree *read = nullptr;
  EXPECT_FALSE(Form->ImportTree(read));
  ASSERT_EQ(messages.Shown.size(), 1u);
  EXPECT_NE(messages.Shown[0].Text.find("'xmlText'"), std::string::npos);
}

TEST_F(XMLExportImport, CancelAndEmptyFieldsWriteNothing) {
  auto original = WageTree();
  const std::string file = Dir + "/never.xml";
  Answer(file, 0, false);
  EXPECT_FALSE(Form->ExportTree(original.get()));
  EXPECT_FALSE(std::filesystem::exists(file));
  tl::test::TMessageScript messages({});
  Dialogs.OnModal([](TCustomForm *f) {
    auto *d = static_cast<TXMLExportImportForm *>(f);
    d->teRootName->SetText("");
    tl::test::Click(d->btnOK);
    EXPECT_EQ(d->ModalResult(), mrNone);
    d->teRootName->SetText("ExpressionTree vizExpression");
    tl::test::Click(d->btnCancel);
  });
  EXPECT_FALSE(Form->ExportTree(original.get()));
  ASSERT_EQ(messages.Shown.size(), 1u);
  EXPECT_EQ(messages.Shown[0].Number, 106);
  EXPECT_EQ(Dialogs.Pending(), 0);
}

namespace {

class JournalStore : public tl::test::TAdministrationFixture {};

tl::TExpressionTreePtr JournalTree() {
  tl::TExpressionTreePtr t(new TdocExpressionTree("Journal"));
  auto item = [&](const std::string &g, const std::string &i, std::vector<std::pair<std::string, std::string>> p) {
    if (!t->FindChild(g)) t->AddExpression(g, "0");
    t->AddExpressionAt(g, i, "0");
    for (auto &[n, x] : p) t->AddExpressionAt(g + "." + i, n, x);
  };
  item("Wages", "R100", {{"ID", "100"}, {"Debet", "Employee.Name = 'O''Brien'"}, {"Credit", "   "}, {"Hours", " 8 "}});
  item("Wages", "R101", {{"ID", "101"}, {"Base", "1"}});
  item("Wages", "Zero", {{"ID", "0"}, {"Base", "1"}});
  item("Wages", "NoId", {{"Base", "1"}});
  item("Other", "R300", {{"ID", "300"}, {"Days", "2"}});
  item("Other", "Dup", {{"ID", "101"}, {"Base", "2"}});
  return t;
}

} // namespace

TEST_F(JournalStore, TheJournalKindRewritesTheTableWithItsTexts) {
  Exec("delete from tbl_descriptions where ds_group = 'JGDATA'");
  Exec("insert into tbl_descriptions (ds_id, ds_group, ds_value, ds_description) values (9001, 'JGDATA', 7, 'Wages')");
  Exec("insert into tbl_journal_expression (je_template, je_id, je_group) values (2, 555, 1)");
  auto tree = JournalTree();
  tl::test::ScriptedDialogs dialogs;
  auto *form = TForm::Create<TXMLExportImportForm>(Application);
  const std::string file = tl::test::TempDir() + "/journal-never-written.xml";
  dialogs.OnModal([&](TCustomForm *f) {
    auto *d = static_cast<TXMLExportImportForm *>(f);
    d->beFileName->SetText(file);
    tl::test::ChooseItem(d->cbXMLKind, 3);
    tl::test::Click(d->btnOK);
  });
  dialogs.AnswerMessage(mrOk); // the second item with ID 101 is refused by the key
  ASSERT_TRUE(form->ExportTree(tree.get()));
  form->Free();
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(dialogs.Count(tl::DialogRequest::Message), 1);

  EXPECT_EQ(Scalar("select count(*) from tbl_journal_expression").AsInteger(), 3);
  EXPECT_EQ(Scalar("select je_group from tbl_journal_expression where je_id = 100").AsInteger(), 7);
  EXPECT_EQ(Scalar("select je_debet from tbl_journal_expression where je_id = 100").AsString(),
            "Employee.Name = 'O''Brien'");
  EXPECT_TRUE(Scalar("select je_credit from tbl_journal_expression where je_id = 100").IsNull());
  EXPECT_EQ(Scalar("select je_hours from tbl_journal_expression where je_id = 100").AsString(), " 8 ");
  EXPECT_EQ(Scalar("select je_group from tbl_journal_expression where je_id = 300").AsInteger(), 0);
  // Key order: "Other.Dup" came first and holds 101; "Wages.R101" failed to insert and its
  // update wrote over the texts.
  EXPECT_EQ(Scalar("select je_base from tbl_journal_expression where je_id = 101").AsString(), "1");
  EXPECT_EQ(Scalar("select je_template from tbl_journal_expression where je_id = 300").AsInteger(), 1);
}
