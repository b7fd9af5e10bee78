// The free-field values table: its report data, saved filters, marks and what it hands on,
// over relations of one kind on a fresh administration.

#include <gtest/gtest.h>

#include "FreeFieldsTestData.h"
#include "platform/grid/cxGrid.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "platform/win/Messages.h"
#include "ui/freefields/DM_FreeFieldReport.h"
#include "ui/freefields/Frm_VrijeVeldenGrid.h"

namespace {

// A window that keeps the text of every WM_COPYDATA it receives.
class TSelectionReceiver : public TForm {
public:
  explicit TSelectionReceiver(TComponent *owner) : TForm(owner) {}
  std::vector<std::string> Received;
  void WndProc(TMessage &message) override {
    if (message.Msg == WM_COPYDATA) {
      const auto *data = reinterpret_cast<const COPYDATASTRUCT *>(message.LParam);
      Received.emplace_back(static_cast<const char *>(data->lpData));
      message.Result = 1;
      return;
    }
    TForm::WndProc(message);
  }
};

struct RecordedMerge : IFreeFieldDocumentMerge {
  std::string Ids, KeyField, Prefix;
  int TemplateKind = 0, DocOrigin = 0, Previews = 0;
  bool ExecuteMulti(TDataSet *, const std::string &ids, int templateKind, int docOrigin, const std::string &key,
                    const std::string &prefix) override {
    Ids = ids;
    TemplateKind = templateKind;
    DocOrigin = docOrigin;
    KeyField = key;
    Prefix = prefix;
    return true;
  }
  void ShowForRelations(const std::string &ids, int, int) override {
    Ids = ids;
    ++Previews;
  }
};

// Relations of kind 2 ("Debiteuren"): Jansen (100) with a value in both groups and two records
// of the record group, Peeters (101) with one value, and a value at a relation that is gone.
class FreeFieldsTable : public tl::test::TAdministrationFixture {
protected:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
  }
  void SetUp() override {
    tl::test::ClearFreeFields();
    // The relations as the relation tables hold them; VW_RELATION shows them.
    Exec("delete from TBL_RELATIONS");
    Exec("delete from TBL_CONTACTS");
    for (const char *row : {"100, 2, 'Jansen', 'Piet'", "101, 2, 'Peeters', 'An'", "102, 3, 'Anders', 'Kees'"}) {
      const std::string r = row;
      const std::string id = r.substr(0, 3), kind = r.substr(5, 1), names = r.substr(8);
      Exec("insert into TBL_CONTACTS (CN_ID, CN_MORE_ID, CN_LASTNAME, CN_FIRSTNAME) values (" + id + ", " + id + ", " +
           names + ")");
      Exec("insert into TBL_RELATIONS (REL_ID, REL_NAME_ID, REL_KIND_ID) values (" + id + ", " + id + ", " + kind + ")");
    }
    Exec("delete from TBL_DESCRIPTIONS where DS_ID in (9201, 9202)");
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION, DS_FIELDNAME) "
         "values (9201, 'FFC', 1, 'Relaties', 'RELKIND')");
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (9202, 'RELKIND', 2, "
         "'Debiteuren')");
    FCode = tl::test::NewField("Code (oud)", ffkText);
    FOk = tl::test::NewField("Gekeurd", ffkBoolean);
    FKey = tl::test::NewField("Sleutel/nr", ffkText);
    const int general = tl::test::NewGroup("Algemeen", {FCode, FOk});
    const int keys = tl::test::NewGroup("Sleutels", {FKey}, true);
    TFreeFieldGroupOrigin o;
    o.SaveCombination(tl::test::Ids({general, keys}), 1, 2, "T,T");
    tl::test::NewValue(FCode, 100, "J1");
    tl::test::NewValue(FOk, 100, "T");
    tl::test::NewValue(FKey, 100, "K1", 1);
    tl::test::NewValue(FKey, 100, "K2", 2);
    tl::test::NewValue(FOk, 101, "F");
    tl::test::NewValue(FCode, 999, "weg");
  }
  static std::vector<std::string> Rows(TdmFreeFieldReportData *dm, const std::string &column) {
    std::vector<std::string> out;
    auto *t = dm->kbmFreeFields;
    for (t->First(); !t->Eof(); t->Next())
      out.push_back(t->FieldByName("ITEM")->AsString() + "|" + t->FieldByName("GROUP")->AsString() + "|" +
                    t->FieldByName(column)->AsString() + "|" + t->FieldByName("Sel")->AsString());
    return out;
  }
  TfrmVrijeVeldenGrid *ShowTable(TCustomForm *target = nullptr) {
    auto *f = TCustomForm::Create<TfrmVrijeVeldenGrid>(nullptr);
    f->SetOrigin(1);
    f->TypeId = 2;
    f->SelectionTarget = target;
    f->Show();
    tl::test::Realize(f);
    return f;
  }
  int FCode = 0, FOk = 0, FKey = 0;
  tl::test::ScriptedDialogs FDialogs;
};

using Lines = std::vector<std::string>;

TEST_F(FreeFieldsTable, OneRowPerRecordAndGroupOccurrenceOneColumnPerField) {
  auto dm = TDMQuorvanel::Make<TdmFreeFieldReportData>();
  dm->Origin = 1;
  dm->TypeId = 2;
  dm->Prepare();
  const std::string code = TdmFreeFieldReportData::CleanColumnName("Code (oud)", FCode);
  EXPECT_EQ("Code" "oud" + std::to_string(FCode), code);
  EXPECT_EQ("Sleutelnr" + std::to_string(FKey), TdmFreeFieldReportData::CleanColumnName("Sleutel/nr", FKey));
  EXPECT_EQ("Code (oud)", dm->kbmFreeFields->FieldByName(code)->DisplayLabel());
  EXPECT_EQ("Debiteuren", dm->kbmFreeFields->FieldByName("ITEM")->DisplayLabel());
  const std::string ok = TdmFreeFieldReportData::CleanColumnName("Gekeurd", FOk);
  const std::string key = TdmFreeFieldReportData::CleanColumnName("Sleutel/nr", FKey);
  // The value at a relation that is gone makes no row; every row starts marked.
  EXPECT_EQ((Lines{"Jansen|Algemeen|Ja|T", "Peeters|Algemeen|Nee|T", "Jansen|Sleutels||T", "Jansen|Sleutels||T"}),
            Rows(dm.get(), ok));
  EXPECT_EQ((Lines{"Jansen|Algemeen||T", "Peeters|Algemeen||T", "Jansen|Sleutels|K1|T", "Jansen|Sleutels|K2|T"}),
            Rows(dm.get(), key));

  dm->kbmFreeFields->First();
  dm->kbmFreeFields->Next();
  dm->InvertSelection();
  EXPECT_EQ(1, dm->kbmFreeFields->RecordIndex()) << "the current row stays";
  EXPECT_EQ((Lines{"Jansen|Algemeen|J1|F", "Peeters|Algemeen||F", "Jansen|Sleutels||F", "Jansen|Sleutels||F"}),
            Rows(dm.get(), code));
}

TEST_F(FreeFieldsTable, SavedFiltersAreKeptPerOriginAndName) {
  auto dm = TDMQuorvanel::Make<TdmFreeFieldFilter>();
  TStringStream first("filter|A|0|x\n"), second("filter|A|0|y\n"), other("filter|B|0|z\n");
  dm->SaveFilter("Mijn", 1, first);
  dm->SaveFilter("Mijn", 1, second);
  dm->SaveFilter("Mijn", 2, other);
  EXPECT_EQ("Mijn\n", dm->FilterNames(1));
  TStringStream loaded("");
  dm->LoadFilter("Mijn", 1, loaded);
  EXPECT_EQ("filter|A|0|y\n", loaded.DataString());
  EXPECT_EQ(0, loaded.Position());
  TStringStream none("");
  dm->LoadFilter("Onbekend", 1, none);
  EXPECT_EQ(0, none.Size());
  dm->DeleteFilter("Mijn", 1);
  EXPECT_EQ("", dm->FilterNames(1));
  EXPECT_EQ("Mijn\n", dm->FilterNames(2));
}

TEST_F(FreeFieldsTable, FilteringClearsTheMarksAndOnlyShownMarkedRowsAreHandedOn) {
  auto *f = ShowTable();
  auto *v = f->cxgDBTV;
  // "Sel" first, "Rel" last; the id columns are hidden.
  EXPECT_EQ("Sel", v->Columns(0)->Caption());
  EXPECT_EQ("Rel", v->Columns(v->ColumnCount() - 1)->Caption());
  EXPECT_FALSE(v->GetColumnByFieldName("GROUPID")->Visible());
  EXPECT_EQ("100,101,100,100", f->MarkedRelationIds());

  // Only Peeters' row passes the filter; the filter clears every mark.
  v->Filter()->AddItem(v->GetColumnByFieldName("ITEM"), foEqual, Variant("Peeters"));
  v->Filter()->SetActive(true);
  EXPECT_EQ("", f->MarkedRelationIds());
  f->All1Click(nullptr);
  EXPECT_EQ("101", f->MarkedRelationIds());
  f->Invers1Click(nullptr);
  EXPECT_EQ("", f->MarkedRelationIds());

  // Saved under a name, found again after the filter is gone.
  f->cmbIndelingen->SetText("Peeters");
  f->actIndelingOpslaan->Execute();
  f->actIndelingOpslaan->Execute();
  EXPECT_EQ(1, f->cmbIndelingen->Items()->Count());
  v->Filter()->Clear();
  f->All1Click(nullptr);
  EXPECT_EQ("100,101,100,100", f->MarkedRelationIds());
  f->actIndelingLaden->Execute();
  f->All1Click(nullptr);
  EXPECT_EQ("101", f->MarkedRelationIds());
  // A second table of the same origin offers the saved name.
  auto *g = ShowTable();
  EXPECT_EQ(0, g->cmbIndelingen->Items()->IndexOf("Peeters"));
  g->Free();

  FDialogs.AnswerMessage(mrYes);
  f->actIndelingDelete->Execute();
  EXPECT_EQ(0, f->cmbIndelingen->Items()->Count());
  EXPECT_EQ(0, Scalar("select count(*) from TBL_FREEFIELD_FILTERS").AsInteger());
  f->Free();
}

TEST_F(FreeFieldsTable, MarkedRelationsGoToTheMergeAndBackToTheOpener) {
  auto *target = new TSelectionReceiver(nullptr);
  auto *f = ShowTable(target);
  RecordedMerge merge;
  SetFreeFieldDocumentMerge(&merge);
  f->None1Click(nullptr);
  FDialogs.AnswerMessage(mrOk);
  tl::test::Click(f->AdvToolBarButton1);
  EXPECT_EQ("Nothing selected. Please select something first", FDialogs.Last().Text);
  EXPECT_EQ("", merge.Ids);

  f->All1Click(nullptr);
  tl::test::Click(f->AdvToolBarButton1);
  EXPECT_EQ("100,101,100,100", merge.Ids);
  EXPECT_EQ(22, merge.TemplateKind);
  EXPECT_EQ(100, merge.DocOrigin);
  EXPECT_EQ("REL_ID", merge.KeyField);
  EXPECT_EQ("Relation_", merge.Prefix);
  SetFreeFieldDocumentMerge(nullptr);

  // OK with nothing marked: asked, and on Yes every row that passes the filter goes.
  f->None1Click(nullptr);
  FDialogs.AnswerMessage(mrYes);
  f->btnOkClick(nullptr);
  EXPECT_EQ((Lines{"100,101,100,100"}), target->Received);
  EXPECT_EQ(0, FDialogs.Pending());
  f->Free();
  target->Free();
}

} // namespace
