#include <gtest/gtest.h>

#include "core/session/un_SelectionRegistry.h"
#include "db/DBUtils.h"
#include "db/testing/AdministrationFixture.h"
#include "expr/lisp/LispInterpeter.h"
#include "expr/lisp/LispReader.h"
#include "expr/lisp/ui/Frm_Inputlineeditor.h"
#include "expr/lisp/ui/LispSelections.h"
#include "platform/grid/DBGrids.h"
#include "platform/grid/GridTestKit.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "ui/Frm_DataList.h"
#include "ui/MessageForms.h"
#include "ui/vizDBGrid.h"

// The interpreter inside the program: its keywords on a real administration, the status window
// and message boxes it reports through, and the selection forms it opens by key.
using namespace LispInterpeter;
using LispValue = LispInterpeter::TParam;

namespace {

class LispInProgram : public tl::test::TAdministrationFixture {
protected:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    Exec("delete from TBL_SELECTIONS");
    Exec("delete from TBL_DESCRIPTIONS");
    Exec("delete from TBL_DESC_GROUP");
    Exec("insert into TBL_DESC_GROUP (DG_ID, DG_IDENT, DG_DESCRIPTION, DG_TYPE) values (1, 'KLEUR', 'Kleuren', -3)");
    Exec("insert into TBL_DESC_GROUP (DG_ID, DG_IDENT, DG_DESCRIPTION, DG_TYPE) values (2, 'DATE', 'Datums', -3)");
    Exec("insert into TBL_DESC_GROUP (DG_ID, DG_IDENT, DG_DESCRIPTION, DG_TYPE) values (3, 'UREN', 'Uren', -2)");
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (201, 'KLEUR', 'R', 'Rood')");
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (202, 'KLEUR', 'G', 'Groen')");
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (203, 'KLEUR', 'W', 'Wit')");
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (204, 'DATE', '1', 'Een')");
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (205, 'UREN', '8', 'Acht')");
    Exec("insert into TBL_SELECTIONS (SEL_ID, SEL_TYPE, SEL_REFERENCE, SEL_VALUE, SEL_DESCRIPTION, SEL_TABLE, "
         "SEL_FILTER, SEL_DESC_TABLE) values (1, 1, 'DG_IDENT', 'DS_VALUE', 'DS_DESCRIPTION', 'TBL_DESCRIPTIONS', "
         "'DS_GROUP', 'TBL_DESC_GROUP')");
    Exec("insert into TBL_SELECTIONS (SEL_ID, SEL_TYPE, SEL_REFERENCE, SEL_VALUE, SEL_DESCRIPTION, SEL_TABLE, "
         "SEL_FILTER, SEL_DESC_TABLE) values (2, -3, 'DG_IDENT', 'DS_VALUE', 'DS_DESCRIPTION', 'TBL_DESCRIPTIONS', "
         "'DS_GROUP', 'TBL_DESC_GROUP')");
  }
  void SetUp() override {
    SelectionRegistry().Clear();
    RegisterInputLineEditors();
    SelectionRegistry().LoadSelections(DefaultDatabaseName, false, nullptr);
  }
  void TearDown() override {
    if (StatusWindow) {
      StatusWindow->Free();
      StatusWindow = nullptr;
    }
    SelectionRegistry().Clear();
  }
  std::string Run(const std::string &source) {
    try {
      return TLispReader::Print(reader.Evaluate(source).get());
    } catch (const ELispError &e) {
      return std::string("error: ") + e.what();
    }
  }
  // The lines the status window shows.
  static std::string StatusText() { return StatusWindow ? StatusWindow->StatusLog->Lines()->Text() : ""; }

  TLispReader reader;
  tl::test::ScriptedDialogs dialogs;
};

TEST_F(LispInProgram, EveryKeywordIsRegisteredAtStartUp) {
  const char *names[] = {
      "AND", "OR", "NEG", "NOT", "SET", "SETG", "COND", "EXIST", "=", "<>", ">", "<", ">=", "<=", "*", "/", "+", "-",
      "DIV", "MOD", "TRUNC", "SQR", "SQRT", "ABS", "PRINC", "SHOW", "READLN", "ATOF", "FTOA", "TRIMLEFT", "TRIMRIGHT",
      "STRCAT", "STRDEL", "STRCOPY", "LOL", "LOR", "LIST", "ASSOC", "NTH", "LENGTH", "IF", "WHILE", "CASE", "CASEINC",
      "MASK", "DELAY", "PROGN", "OPEN", "CLOSE", "BEEP", "TYPEOF", "VARLISTFIRST", "VARLISTLAST", "VARLISTNEXT",
      "VARLISTPREV", "EOFVARLIST", "BOFVARLIST", "QUERY", "TABLE", "FIND", "CLOSEDS", "GETFIELD", "FIELD",
      "VIEWDBSET", "NEXT", "PREV", "EOF", "BOF", "DBMS", "VARDEF", "ADDVARDEF", "LLVARDEF", "ADDCOMPONENT"};
  for (const char *n : names) EXPECT_NE(FindKeyword(n), nullptr) << n;
  EXPECT_EQ(KeywordRegistry().size(), std::size(names));
  EXPECT_EQ(typeid(*FindKeyword("EOF")), typeid(*FindKeyword("NEXT"))) << "EOF moves forward like NEXT";
  EXPECT_EQ(typeid(*FindKeyword("FIELD")), typeid(*FindKeyword("GETFIELD")));
  EXPECT_NE(LispScanner(), nullptr);
  EXPECT_NE(InputScanner(), nullptr);
}

TEST_F(LispInProgram, DataKeywordsReadTheAdministration) {
  const std::string colours =
      "\"select DS_VALUE, DS_DESCRIPTION, DS_ID from TBL_DESCRIPTIONS where DS_GROUP = 'KLEUR' order by DS_ID\"";
  struct {
    std::string Source, Expected;
  } cases[] = {
      {"(GETFIELD DS_DESCRIPTION (QUERY " + colours + "))", "\"Rood\""},
      {"(SET ds (QUERY " + colours + ")) (NEXT @ds) (FIELD DS_DESCRIPTION @ds)", "\"Groen\""},
      {"(SET ds (QUERY " + colours + ")) (NEXT @ds) (EOF @ds) (PREV @ds) (GETFIELD DS_VALUE @ds)", "\"G\""},
      {"(SET ds (QUERY " + colours + ")) (FIND x \"W\" @ds) (GETFIELD DS_DESCRIPTION @ds)", "\"Wit\""},
      {"(FIND x \"Z\" (QUERY " + colours + "))", "F"},
      {"(GETFIELD DS_ID (QUERY " + colours + "))", "201"},
      {"(GETFIELD GEEN_VELD (QUERY " + colours + "))", "F"},
      {"(SET t (TABLE TBL_DESC_GROUP)) (FIND DG_IDENT \"UREN\" @t) (GETFIELD DG_DESCRIPTION @t)", "\"Uren\""},
      {"(NEXT 1)", "F"},
      {"(FIND a b c)", "F"},
      {"(DBMS \"Firebird\")", "<output>"},
  };
  for (const auto &c : cases) EXPECT_EQ(Run(c.Source), c.Expected) << c.Source;
  EXPECT_EQ(LispState().DbmsName, "Firebird");
  EXPECT_EQ(StatusText(), "") << "nothing to report";
}

TEST_F(LispInProgram, DataKeywordsOnlyReadAndReportWhatTheyRefuse) {
  struct {
    std::string Source, Expected, Status;
  } cases[] = {
      {"(QUERY \"delete from TBL_DESCRIPTIONS\")", "<geen dataset>", "Query : alleen een select is toegestaan"},
      {"(QUERY \"select 1 from rdb$database; delete from TBL_DESCRIPTIONS\")", "<geen dataset>",
       "Query : alleen een select is toegestaan"},
      {"(TABLE \"TBL_DESCRIPTIONS where 1=1\")", "<geen dataset>", "Tablename ongeldig : TBL_DESCRIPTIONS where 1=1"},
      {"(QUERY 1)", "<geen dataset>", "geen string"},
      {"(TABLE 1)", "<geen dataset>", "Tablename geen string"},
      {"(QUERY \"select * from GEEN_TABEL\")", "void", "Query : "},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(Run(c.Source), c.Expected) << c.Source;
    EXPECT_NE(StatusText().find(c.Status), std::string::npos) << c.Source << ": " << StatusText();
  }
  EXPECT_EQ(Scalar("select count(*) from TBL_DESCRIPTIONS").AsInteger(), 5) << "nothing was deleted";
}

TEST_F(LispInProgram, ADatasetClosesAndTheViewerKeepsItsOwn) {
  Run("(SET ds (QUERY \"select DS_VALUE from TBL_DESCRIPTIONS order by DS_ID\"))");
  std::unique_ptr<LispValue> ds(FindVariable(reader.Scopes, "ds"));
  ASSERT_NE(ds->DataSet(), nullptr);
  EXPECT_TRUE(ds->DataSet()->Active());
  EXPECT_EQ(Run("(CLOSEDS @ds)"), "F");
  EXPECT_FALSE(ds->DataSet()->Active());

  auto viewer = reader.Evaluate("(VIEWDBSET (QUERY \"select DS_VALUE, DS_DESCRIPTION from TBL_DESCRIPTIONS\"))");
  ASSERT_EQ(viewer->Kind(), lkForm);
  auto *form = static_cast<TForm *>(viewer->Raw());
  EXPECT_EQ(form->Caption(), "DataSet viewer");
  EXPECT_TRUE(form->Visible());
  TDBGrid *grid = nullptr;
  for (int i = 0; i < form->ComponentCount() && !grid; ++i) grid = dynamic_cast<TDBGrid *>(form->Components(i));
  ASSERT_NE(grid, nullptr);
  tl::test::ProcessEvents();
  EXPECT_EQ(tl::test::ShownRowCount(grid), 5) << "the query lives on with the viewer";
  form->Free();
}

TEST_F(LispInProgram, ReportsGoToOneStatusWindow) {
  ASSERT_EQ(StatusWindow, nullptr);
  EXPECT_EQ(Run("(+ 1 a)"), "1");
  ASSERT_NE(StatusWindow, nullptr) << "the first report opens the status window";
  TFrmMessageWindow *first = StatusWindow;
  EXPECT_TRUE(first->Visible());
  EXPECT_EQ(Run("(NOT 1)"), "F");
  EXPECT_EQ(StatusWindow, first) << "the second goes to the same window";
  const std::string text = StatusText();
  EXPECT_NE(text.find("Optellen : geen real2 String"), std::string::npos) << text;
  EXPECT_NE(text.find("NOT: geen booleanGetal"), std::string::npos) << text;
}

TEST_F(LispInProgram, ShowAndValueMessagesAreMessageBoxes) {
  dialogs.AnswerMessage(mrOk);
  dialogs.AnswerMessage(mrOk);
  EXPECT_EQ(Run("(SHOW \"Klaar\")"), "T");
  EXPECT_EQ(dialogs.Last().Text, "Klaar");
  EXPECT_EQ(Run("(SHOW 2)"), "T");
  EXPECT_EQ(dialogs.Last().Text, "error showmessage");
  dialogs.AnswerMessage(mrOk);
  TLispField unknown("f", 0, "ONBEKEND", "1");
  EXPECT_EQ(dialogs.Last().Text, "Lijst not found ONBEKEND");
  EXPECT_EQ(dialogs.Pending(), 0);
}

// ---------------------------------------------------------------- selections

TEST_F(LispInProgram, TheInputLineEditorKeepsItsKeys) {
  for (const auto &[key, kind] : std::vector<std::pair<std::string, int>>{{"0", -12}, {"1", -12}, {"E", -13}, {"DATE", -13}}) {
    TSelectionObject *entry = SelectionRegistry().FindSelection(key);
    ASSERT_NE(entry, nullptr) << key;
    EXPECT_EQ(entry->FormClass, "TFrmInputlineEditor") << key << ": a group of the same name does not take it over";
    EXPECT_EQ(entry->ValueKind, kind) << key;
  }
  // A field takes the value kind of its selection: the hours group holds numbers.
  TLispField hours("uren", 0, "UREN", "7.5");
  EXPECT_EQ(hours.Kind(), lkNumber);
  EXPECT_EQ(hours.Number(), 7.5);
  TLispField colour("kleur", 0, "KLEUR", "W");
  EXPECT_EQ(TLispReader::Print(&colour), "\"W\"");
}

TEST_F(LispInProgram, ASelectionOpenedByItsKeyGivesThePickedRow) {
  std::string caption;
  dialogs.OnModal([&](TCustomForm *f) {
    auto *d = dynamic_cast<TFrm_DescriptionSelection *>(f);
    ASSERT_NE(d, nullptr);
    caption = d->SelectionName;
    int row = -1;
    for (int r = 0; r < tl::test::ShownRowCount(d->dxDBSearch); ++r)
      if (tl::test::ShownCellText(d->dxDBSearch, r, 0) == "W") row = r;
    ASSERT_GE(row, 0);
    tl::test::ClickCell(d->dxDBSearch, row, 1);
    tl::test::Click(d->Btn_Ok);
  });
  std::string value, description;
  ASSERT_TRUE(ExecuteRegisteredSelection("KLEUR", value, description, -1));
  EXPECT_EQ(value, "W");
  EXPECT_EQ(description, "Wit");
  EXPECT_EQ(caption, "KLEUR");
}

TEST_F(LispInProgram, ACancelledOrUnknownSelectionChangesNothing) {
  dialogs.OnModal([](TCustomForm *f) { tl::test::Click(f->Find<TButton>("Btn_Cancel")); });
  std::string value = "oud", description = "oude omschrijving";
  EXPECT_FALSE(ExecuteRegisteredSelection("KLEUR", value, description, -1));
  EXPECT_FALSE(ExecuteRegisteredSelection("BESTAATNIET", value, description, -1));
  EXPECT_EQ(value, "oud");
  EXPECT_EQ(description, "oude omschrijving");
  EXPECT_EQ(dialogs.Count(tl::DialogRequest::Modal), 1) << "an unknown key shows nothing";
}

TEST_F(LispInProgram, TheInputLineEditorPicksNoValue) {
  std::string value, description;
  EXPECT_THROW(ExecuteRegisteredSelection("E", value, description, -1), EAbstractError);
  EXPECT_EQ(dialogs.Count(tl::DialogRequest::Modal), 0);
}

TEST_F(LispInProgram, TheInputLineEditorEditsAField) {
  auto *editor = TCustomForm::Create<TFrmInputlineEditor>(Application);
  EXPECT_EQ(editor->Caption(), "Edit waarde");
  EXPECT_EQ(editor->Width(), 438);
  struct {
    const char *Ref, *Start, *Shown, *Typed, *Stored;
  } cases[] = {
      {"0", "12.5", "12.5", "12,5", "12.5"}, // a text that is no number leaves the number
      {"0", "3", "3", "7.25", "7.25"},
      {"E", "abc", "abc", "", "\" \""},
      {"E", "abc", "abc", "nieuw", "\"nieuw\""},
  };
  for (const auto &c : cases) {
    TLispField field("veld", 0, c.Ref, c.Start);
    editor->LoadField(&field, nullptr);
    EXPECT_EQ(editor->Lbl_Ident->Caption(), "veld");
    EXPECT_EQ(editor->Edt_Value->Text(), c.Shown) << c.Start;
    editor->Edt_Value->SetText(c.Typed);
    editor->StoreField(&field);
    EXPECT_EQ(TLispReader::Print(&field), c.Stored) << c.Typed;
  }
  const bool yes = true;
  // A boolean field shows T or F and reads T, TRUE (any case) as true.
  auto boolField = std::unique_ptr<TLispField>(new TLispField());
  boolField->Name = "jn";
  LispValue boolValue(lkBoolean, &yes);
  boolField->TakeValueOf(boolValue);
  editor->LoadField(boolField.get(), nullptr);
  EXPECT_EQ(editor->Edt_Value->Text(), "T");
  editor->Edt_Value->SetText("f");
  editor->StoreField(boolField.get());
  EXPECT_FALSE(boolField->Bool());
  editor->Edt_Value->SetText("t");
  editor->StoreField(boolField.get());
  EXPECT_TRUE(boolField->Bool());
  editor->Free();
}

TEST_F(LispInProgram, FieldValuesAreTakenFromAndLocatedInDatasets) {
  auto q = NewQuery(DefaultDatabaseName);
  q->SQL()->SetText("select DS_VALUE, DS_DESCRIPTION, DS_ID from TBL_DESCRIPTIONS where DS_GROUP = 'KLEUR' "
                    "order by DS_ID");
  q->Open();
  TVar_Col vars;
  vars.SetFromField("omschrijving", lcStringText, q->FieldByName("DS_DESCRIPTION"));
  vars.SetFromField("id", lkNumber, q->FieldByName("DS_ID"));
  vars.SetFromField("niets", lkTriple, q->FieldByName("DS_ID"));
  vars.SetFromField("leeg", lkString, nullptr);
  EXPECT_EQ(TLispReader::Print(std::unique_ptr<LispValue>(vars.GetPath("omschrijving")).get()), "\"Rood\"");
  EXPECT_EQ(TLispReader::Print(std::unique_ptr<LispValue>(vars.GetPath("id")).get()), "201");
  EXPECT_EQ(vars.Count(), 2);

  TDescriptionObject entry;
  entry.Kind = 0;
  entry.KeyFields = {"DS_VALUE"};
  TLispField field("kleur", 0, "KLEUR", "W");
  LocateFieldValue(entry, field, *q);
  EXPECT_EQ(q->FieldByName("DS_DESCRIPTION")->AsString(), "Wit");
  TLispField green("kleur", 0, "KLEUR", "G");
  entry.Kind = 2;
  LocateFieldValue(entry, green, *q);
  EXPECT_EQ(q->FieldByName("DS_DESCRIPTION")->AsString(), "Wit") << "lists keyed by more columns are left";
}

TEST_F(LispInProgram, SetConnectionClosesAndRebindsTheFormsDatasets) {
  auto *editor = TCustomForm::Create<TFrmInputlineEditor>(Application);
  auto *query = new TUniQvQuery(editor);
  query->SetDatabaseName(DefaultDatabaseName);
  query->SQL()->SetText("select DS_VALUE from TBL_DESCRIPTIONS");
  query->Open();
  auto other = Connection().Clone("LispSelectie");
  SetConnection(editor, other.get());
  EXPECT_FALSE(query->Active()) << "closed and not reopened";
  EXPECT_EQ(query->DatabaseName(), "LispSelectie");
  EXPECT_EQ(query->SessionName(), other->SessionName());
  editor->Free();
}

} // namespace
