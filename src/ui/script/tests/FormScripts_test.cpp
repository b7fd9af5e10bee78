#include <gtest/gtest.h>

#include "core/session/tests/SessionFixture.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "../../orgunits/tests/ScriptedPresenter.h"
#include "ui/Frm_Quorvanel.h"
#include "platform/script/fsScript.h"
#include "ui/script/DM_Script.h"
#include "ui/script/ScriptRegistrations.h"
#include "platform/db/kbmMemTable.h"

namespace {

// A window with a few controls, as a form whose script fills them.
class TFrmScriptTarget : public TFrmQuorvanel {
  TL_CLASS(TFrmScriptTarget, TFrmQuorvanel)
public:
  explicit TFrmScriptTarget(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  TEdit *edtNaam = nullptr;
  TCheckBox *chkActief = nullptr;
  TButton *btnTel = nullptr;
  int Inserts = 0;
  void Insertrecord() override { ++Inserts; }

protected:
  void BindComponents() override {
    TFrmQuorvanel::BindComponents();
    edtNaam = new TEdit(this);
    edtNaam->SetName("edtNaam");
    edtNaam->SetParent(this);
    chkActief = new TCheckBox(this);
    chkActief->SetName("chkActief");
    chkActief->SetParent(this);
    btnTel = new TButton(this);
    btnTel->SetName("btnTel");
    btnTel->SetParent(this);
  }
};

class FormScripts : public tl::test::TSessionFixture {
protected:
  void SetUp() override { Exec("delete from TBL_SCRIPTING"); }
  void Store(int id, const std::string &module, const std::string &name, const std::string &script) {
    auto q = NewQuery();
    q->SQL()->SetText("insert into TBL_SCRIPTING (SCC_ID, SCC_NAME, SCC_FUNCTIONNAME, SCC_SCRIPT) values (:id, :m, :f, :s)");
    q->ParamByName("id")->SetAsInteger(id);
    q->ParamByName("m")->SetAsString(module);
    q->ParamByName("f")->SetAsString(name);
    q->ParamByName("s")->SetAsString(script);
    q->ExecSQL();
  }
  tl::test::TScriptedPresenter messages;
};

} // namespace

TL_IMPLEMENT_FORM(TFrmScriptTarget, TFrmQuorvanel)

TEST_F(FormScripts, AStoredFormScriptRunsFromTheBaseFormAndChangesItsControls) {
  Store(1, "SalarisEditOpties", "Vullen",
        "var Clicks: Integer;\n"
        "procedure TelClick(Sender: TObject);\n"
        "begin Inc(Clicks); Self.edtNaam.Text := 'Geteld ' + IntToStr(Clicks) end;\n"
        "begin\n"
        "  Self.edtNaam.Text := 'Gezet door script';\n"
        "  Self.chkActief.Checked := True;\n"
        "  Self.btnTel.OnClick := @TelClick;\n"
        "  Self.Insertrecord;\n"
        "end.");
  Store(2, "Anders", "NietDeze", "begin Self.edtNaam.Text := 'fout' end.");
  auto *f = TCustomForm::Create<TFrmScriptTarget>(Application);
  f->LoadSubForms();
  EXPECT_EQ("Gezet door script", f->edtNaam->Text());
  EXPECT_TRUE(f->chkActief->Checked());
  EXPECT_EQ(1, f->Inserts) << "the base form's registration reaches the window";
  // The handler the script bound stays with the window after the run.
  tl::test::Click(f->btnTel);
  tl::test::Click(f->btnTel);
  EXPECT_EQ("Geteld 2", f->edtNaam->Text());
  EXPECT_TRUE(messages.Texts.empty()) << messages.Last();
  f->Free();
}

TEST_F(FormScripts, TheScriptRunnerReportsCompileErrorsAndRaisesRunErrors) {
  auto dm = TDMQuorvanel::Make<TdmScript>();
  std::string unit, pos, msg;
  EXPECT_FALSE(dm->RunScript("begin\n  Nothing(1)\nend.", unit, pos, msg));
  EXPECT_EQ("2:3", pos);
  EXPECT_EQ("Undeclared identifier: 'Nothing'", msg);
  EXPECT_TRUE(dm->RunScript("var s: string; begin s := StringReplace('a-b-c', '-', '+', False, False) end.", unit, pos, msg));
  tl::script::TfsValue s;
  ASSERT_TRUE(dm->fsScript()->GetWatchValue("s", s));
  EXPECT_EQ("a+b-c", s.AsString()) << "both flags false: the first occurrence only";
  EXPECT_THROW(dm->RunScript("begin raise Exception.Create('mis') end.", unit, pos, msg), tl::script::EfsRuntimeError);
}

TEST_F(FormScripts, ADataSetEventHolderCallsTheScriptsHandlers) {
  auto dm = TDMQuorvanel::Make<TdmScript>();
  std::string unit, pos, msg;
  ASSERT_TRUE(dm->RunScript("var Holder: TQvDatasetNotifyEvents; Opened: string;\n"
                            "procedure AfterOpen(DataSet: TComponent); begin Opened := Opened + DataSet.Name + ';' end;\n"
                            "begin Holder := TQvDatasetNotifyEvents.Create; Holder.OnAfterOpen := @AfterOpen;"
                            " if Ord(evkAfterOpen) <> 3 then raise Exception.Create('kind') end.",
                            unit, pos, msg))
      << pos << " " << msg;
  tl::script::TfsValue holder, opened;
  ASSERT_TRUE(dm->fsScript()->GetWatchValue("Holder", holder));
  auto *events = dynamic_cast<TQvDatasetNotifyEvents *>(holder.AsObject());
  ASSERT_NE(nullptr, events);
  ASSERT_TRUE(events->OnAfterOpen);
  EXPECT_FALSE(events->OnBeforeOpen);
  TkbmMemTable table(nullptr);
  table.SetName("mtKlanten");
  events->OnAfterOpen(&table);
  ASSERT_TRUE(dm->fsScript()->GetWatchValue("Opened", opened));
  EXPECT_EQ("mtKlanten;", opened.AsString());
}

TEST_F(FormScripts, AScriptReadsAndChangesTheAdministrationsRowsThroughAQuery) {
  Store(1, "Tel", "Main", "x");
  Store(2, "Tel", "Extra", "y");
  Store(3, "Ander", "O'Brien", "z");
  auto dm = TDMQuorvanel::Make<TdmScript>();
  std::string unit, pos, msg;
  ASSERT_TRUE(dm->RunScript("var Q: TUniQvQuery; Names: string; Total: Integer;\n"
                            "begin\n"
                            "  Q := TUniQvQuery.Create(nil);\n"
                            "  Q.SQL.Text := 'select SCC_ID, SCC_FUNCTIONNAME from TBL_SCRIPTING where SCC_NAME = :N order by SCC_ID';\n"
                            "  Q.SetParam('N', 'Tel');\n"
                            "  Q.Open;\n"
                            "  while not Q.Eof do begin\n"
                            "    Names := Names + Q.FieldByName('SCC_FUNCTIONNAME').AsString + ';';\n"
                            "    Total := Total + Q.Fields[0].AsInteger;\n"
                            "    Q.Next;\n"
                            "  end;\n"
                            "  Q.Close;\n"
                            "  Q.SQL.Text := 'update TBL_SCRIPTING set SCC_FUNCTIONNAME = :F where SCC_ID = 3';\n"
                            "  Q.SetParam('F', 'O''Neill');\n"
                            "  Q.ExecSQL;\n"
                            "  Q.Free;\n"
                            "end.",
                            unit, pos, msg))
      << pos << " " << msg;
  tl::script::TfsValue names, total;
  ASSERT_TRUE(dm->fsScript()->GetWatchValue("Names", names));
  ASSERT_TRUE(dm->fsScript()->GetWatchValue("Total", total));
  EXPECT_EQ("Main;Extra;", names.AsString());
  EXPECT_EQ(3, total.AsInt());
  auto q = NewQuery();
  q->SQL()->SetText("select SCC_FUNCTIONNAME from TBL_SCRIPTING where SCC_ID = 3");
  q->Open();
  EXPECT_EQ("O'Neill", q->FieldByName("SCC_FUNCTIONNAME")->AsString()) << "the value went in as a parameter";
  // A field that is not there is the data layer's error, raised in the script.
  EXPECT_THROW(dm->RunScript("var Q: TUniQvQuery; begin Q := TUniQvQuery.Create(nil);"
                             " Q.SQL.Text := 'select SCC_ID from TBL_SCRIPTING'; Q.Open;"
                             " Q.FieldByName('GEEN').AsString; end.",
                             unit, pos, msg),
               Exception);
}
