#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "RelationsFixture.h"
#include "platform/grid/GridTestKit.h"
#include "platform/rtl/FileUtils.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "relations/DM_Relations.h"
#include "crm/Frm_Aantekeningen.h"
#include "relations/Frm_AllRelation.h"
#include "relations/Frm_OneRelatie.h"
#include "reports/docs/Frm_EtiketFormaat.h"
#include "ui/vizDBGrid.h"

// What the relations module window gives out of its list: address labels, spreadsheet and
// HTML files, and the list's columns as the user left them.
namespace {

using tl::test::Click;

class RelationListOutput : public tl::test::TRelationsFixture {
protected:
  TFrmAllRelation *Open() {
    auto *w = TForm::Create<TFrmAllRelation>(Application);
    w->Show();
    return w;
  }
  static std::string ReadFile(const std::string &name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Selects the rows of the relations in the list grid, as a user does with Ctrl+click.
  static void Select(TFrmAllRelation *w, const std::vector<int> &ids) {
    std::string list;
    for (int id : ids)
      list += (list.empty() ? "" : ",") + std::to_string(id);
    w->dxDBGRelaties->SelectValues(list);
  }
  tl::test::ScriptedDialogs dialogs;
  tl::test::TMessagesSeen messages{dialogs};
  tl::test::ManualClock clock;
};

TEST_F(RelationListOutput, LabelsOfTheSelectedRelationsArePreviewed) {
  const int a = MakeRelation(11, "Etiket Een");
  const int b = MakeRelation(11, "Etiket Twee");
  MakeRelation(11, "Etiket Drie");
  auto *w = Open();
  Select(w, {a, b});
  dialogs.OnModal([](TCustomForm *f) {
    auto *format = dynamic_cast<TFrm_EtiketFormaat *>(f);
    ASSERT_NE(format, nullptr);
    Click(format->rbprintselectie);
    Click(format->btnOk);
  });
  std::vector<std::string> found, missing;
  dialogs.OnModal([&](TCustomForm *preview) {
    for (const char *name : {"Etiket Een", "Etiket Twee", "Etiket Drie"}) {
      preview->Find<TEdit>("edtFind")->SetText(name);
      dialogs.AnswerMessage(mrOk); // not found is said; found is not
      const int before = dialogs.Count(tl::DialogRequest::Message);
      Click(preview->Find<TButton>("btnFind"));
      (dialogs.Count(tl::DialogRequest::Message) > before ? missing : found).push_back(name);
    }
    preview->SetModalResult(mrOk);
  });
  w->actEtiketten->Execute();
  EXPECT_EQ(found, (std::vector<std::string>{"Etiket Een", "Etiket Twee"}));
  EXPECT_EQ(missing, (std::vector<std::string>{"Etiket Drie"}));
  w->Free();
}

TEST_F(RelationListOutput, TheListIsWrittenWholeOrOnlyItsSelectedRows) {
  const int a = MakeRelation(11, "Export Alpha");
  MakeRelation(11, "Export Beta");
  auto *w = Open();
  const std::string dir = tl::test::TempDir();
  struct Case {
    bool Html;
    int Answer;
    const char *File;
    bool BetaWritten;
  } cases[] = {{true, mrYes, "alle", true}, {true, mrNo, "gekozen", false}, {false, mrYes, "alle", true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.File) + (c.Html ? ".html" : ".xlsx"));
    Select(w, {a});
    const int shown = tl::test::ShownRowCount(w->dxDBGRelaties);
    messages.Box(c.Answer);
    const std::string base = IncludeTrailingPathDelimiter(dir) + c.File;
    dialogs.AnswerFile(base);
    dialogs.AnswerShell(true);
    (c.Html ? w->actExportHtml : w->actExportExcel)->Execute();
    const std::string file = base + (c.Html ? ".html" : ".xlsx");
    ASSERT_TRUE(FileExists(file));
    EXPECT_EQ(dialogs.Last().Text, file) << "the file is opened";
    if (c.Html) {
      const std::string text = ReadFile(file);
      EXPECT_NE(text.find("Export Alpha"), std::string::npos);
      EXPECT_EQ(text.find("Export Beta") != std::string::npos, c.BetaWritten);
    } else {
      EXPECT_GT(ReadFile(file).size(), 100u);
    }
    EXPECT_EQ(tl::test::ShownRowCount(w->dxDBGRelaties), shown) << "the list shows all its rows again";
    DeleteFile(file);
  }
  w->Free();
}

TEST_F(RelationListOutput, TheColumnsComeBackAsTheUserLeftThem) {
  MakeRelation(11, "Kolommen");
  auto *w = Open();
  TcxGridColumn *street = w->dxDBGRelaties->ColumnByFieldName("AW_STREET");
  ASSERT_TRUE(street->Visible());
  street->SetVisible(false);
  w->dxDBGRelaties->ColumnByFieldName("CN_LASTNAME")->SetWidth(333);
  w->dbgContactpersonen->ColumnByFieldName("BurgelijkeStaat")->SetVisible(false);
  w->Close();
  tl::test::ProcessEvents();
  w = Open();
  EXPECT_FALSE(w->dxDBGRelaties->ColumnByFieldName("AW_STREET")->Visible());
  EXPECT_EQ(w->dxDBGRelaties->ColumnByFieldName("CN_LASTNAME")->Width(), 333);
  EXPECT_FALSE(w->dbgContactpersonen->ColumnByFieldName("BurgelijkeStaat")->Visible()) << "the contact list's too";
  w->dxDBGRelaties->ColumnByFieldName("AW_STREET")->SetVisible(true);
  w->dbgContactpersonen->ColumnByFieldName("BurgelijkeStaat")->SetVisible(true);
  w->Close();
  tl::test::ProcessEvents();
}

TEST_F(RelationListOutput, TheNotesOfARelationArePreviewedAsTheyStand) {
  const int debtor = MakeRelation(11, "Notities Debiteur");
  int n = 0;
  for (const char *text : {"Prijs [excl] btw afgesproken.", "Sleutel bij de receptie."}) {
    const std::string nr = std::to_string(++n);
    Exec("insert into TBL_MEMO (TM_ID, TM_ORIGIN, TM_MASTER, TM_STARTDATE, TM_SUBJECT, TM_MEMO, TM_USER_ID, TM_PRN_BON) "
         "values (900" + nr + ", 100, " + std::to_string(debtor) + ", '2025-03-0" + nr + "', 'Afspraak " + nr + "', '" +
         text + "', 1, 'F')");
  }
  auto *w = Open();
  w->pgcRelatieType->SetActivePage(w->tabAlle);
  w->pgcRelatieTypeChange(w->pgcRelatieType);
  w->RelationsModule->LocateRelation(debtor);
  w->tmrChangeRelationTimer(nullptr);
  TfrmAantekeningen *notes = w->OneRelation->NotesView;
  ASSERT_NE(notes, nullptr);
  ASSERT_EQ(tl::test::ShownRowCount(notes->dbgAantekeningen), 2);
  std::vector<std::string> missing;
  dialogs.OnModal([&](TCustomForm *preview) {
    for (const char *text : {"Notities Debiteur", "Afspraak 1", "Prijs [excl] btw afgesproken.", "Afspraak 2",
                             "Sleutel bij de receptie."}) {
      preview->Find<TEdit>("edtFind")->SetText(text);
      dialogs.AnswerMessage(mrOk);
      const int before = dialogs.Count(tl::DialogRequest::Message);
      Click(preview->Find<TButton>("btnFind"));
      if (dialogs.Count(tl::DialogRequest::Message) > before)
        missing.push_back(text);
    }
    preview->SetModalResult(mrOk);
  });
  notes->actPreview->Execute();
  EXPECT_EQ(missing, std::vector<std::string>{}) << "each note's head and text are in the document";
  w->Free();
}

} // namespace
