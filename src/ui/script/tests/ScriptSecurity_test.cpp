// Stored form scripts are text any user with the script right wrote: they reach the business
// tables, never the users, rights and log-on failures; a runaway one stops at its limit or at
// the user's word, and what a stopped or failed run changed is rolled back.

#include <gtest/gtest.h>

#include "../../orgunits/tests/ScriptedPresenter.h"
#include "core/session/Dm_Instellingen.h"
#include "core/session/tests/SessionFixture.h"
#include "db/ScriptConnection.h"
#include "platform/script/fsScript.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "ui/Frm_Quorvanel.h"
#include "ui/ScriptRunGuard.h"

namespace {

// A window with an edit the scripts write to and a query of the program's own.
class TFrmGuarded : public TFrmQuorvanel {
  TL_CLASS(TFrmGuarded, TFrmQuorvanel)
public:
  explicit TFrmGuarded(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  TEdit *edtNaam = nullptr;
  TUniQvQuery *qryProgram = nullptr;

protected:
  void BindComponents() override {
    TFrmQuorvanel::BindComponents();
    edtNaam = new TEdit(this);
    edtNaam->SetName("edtNaam");
    edtNaam->SetParent(this);
    qryProgram = new TUniQvQuery(this);
    qryProgram->SetName("qryProgram");
    qryProgram->SetDatabaseName(DefaultDatabaseName);
  }
};

class StoredScriptsSecurity : public tl::test::TSessionFixture {
protected:
  void SetUp() override {
    Exec("delete from TBL_SCRIPTING");
    Exec("delete from TBL_LOGON_FAILURES");
    Exec("insert into TBL_LOGON_FAILURES (LF_IDENT, LF_COUNT, LF_LAST) values ('SYSDBA', 9, current_timestamp)");
    Exec("update TBL_USERS set US_PASSWORD = 'bewaard' where US_ID = 1");
    tl::ui::InstallScriptRunPolicy();
  }
  void TearDown() override {
    tl::script::fsSetRunPolicy({});
    tl::ui::SetScriptBusyDelay(700);
    tl::test::TSessionFixture::TearDown();
  }
  void Store(int id, const std::string &name, const std::string &script) {
    auto q = NewQuery();
    q->SQL()->SetText("insert into TBL_SCRIPTING (SCC_ID, SCC_NAME, SCC_FUNCTIONNAME, SCC_SCRIPT) values (:id, :m, :f, :s)");
    q->ParamByName("id")->SetAsInteger(id);
    q->ParamByName("m")->SetAsString("SalarisEditOpties");
    q->ParamByName("f")->SetAsString(name);
    q->ParamByName("s")->SetAsString(script);
    q->ExecSQL();
  }
  static std::string Statement(const std::string &sql) {
    return "var Q: TUniQvQuery; begin Q := TUniQvQuery.Create(nil); Q.SQL.Text := '" + sql + "'; Q.ExecSQL; Q.Free end.";
  }
  tl::test::TScriptedPresenter messages;
};

} // namespace

TL_IMPLEMENT_FORM(TFrmGuarded, TFrmQuorvanel)

TEST_F(StoredScriptsSecurity, AFormScriptIsRefusedTheSecurityTablesAndTheRowsStay) {
  Store(1, "Wachtwoord", Statement("update TBL_USERS set US_PASSWORD = ''gekend'' where US_IDENT = ''SYSDBA''"));
  Store(2, "Blokkade", Statement("delete from TBL_LOGON_FAILURES"));
  Store(3, "View", Statement("create view VW_PW (P) as select US_PASSWORD from TBL_USERS"));
  Store(4, "Omweg", "begin Self.qryProgram.SQL.Text := 'delete from TBL_LOGON_FAILURES'; Self.qryProgram.ExecSQL end.");
  Store(5, "Verbinding", "begin Self.edtNaam.Text := Self.qryProgram.Connection.Password end.");
  Store(6, "Gewoon", "begin Self.edtNaam.Text := 'loopt nog' end.");
  auto *f = TCustomForm::Create<TFrmGuarded>(Application);
  f->LoadSubForms();
  ASSERT_EQ(5u, messages.Texts.size());
  for (size_t i = 0; i < 3; ++i) EXPECT_NE(std::string::npos, messages.Texts[i].find("no permission")) << messages.Texts[i];
  for (size_t i = 3; i < 5; ++i)
    EXPECT_NE(std::string::npos, messages.Texts[i].find("Scripts kunnen de databaseverbindingen")) << messages.Texts[i];
  EXPECT_EQ("loopt nog", f->edtNaam->Text());
  f->Free();
  EXPECT_EQ("bewaard", Scalar("select US_PASSWORD from TBL_USERS where US_ID = 1").AsString());
  EXPECT_EQ(9, Scalar("select LF_COUNT from TBL_LOGON_FAILURES where LF_IDENT = 'SYSDBA'").AsInteger());
  EXPECT_EQ(0, Scalar("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'VW_PW'").AsInteger());
}

TEST_F(StoredScriptsSecurity, AnEndlessFormScriptStopsAtTheLimitAndRollsBack) {
  SetSetting(tl::ui::kScriptMaxStepsSetting, "20000");
  tl::ui::InstallScriptRunPolicy();
  Exec("delete from TBL_DESCRIPTIONS where DS_GROUP = 'LUS'");
  Store(1, "Lus",
        "var Q: TUniQvQuery; begin Q := TUniQvQuery.Create(nil);"
        " Q.SQL.Text := 'insert into TBL_DESCRIPTIONS (DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (''LUS'', ''1'', ''x'')';"
        " Q.ExecSQL; while true do ; end.");
  Store(2, "Daarna", "begin Self.edtNaam.Text := 'loopt nog' end.");
  auto *f = TCustomForm::Create<TFrmGuarded>(Application);
  f->LoadSubForms();
  ASSERT_EQ(1u, messages.Texts.size());
  EXPECT_NE(std::string::npos, messages.Last().find("The script was stopped: it ran more than 20000 steps"))
      << messages.Last();
  EXPECT_EQ("loopt nog", f->edtNaam->Text()) << "the program goes on";
  f->Free();
  EXPECT_EQ(0, Scalar("select count(*) from TBL_DESCRIPTIONS where DS_GROUP = 'LUS'").AsInteger());
  SetSetting(tl::ui::kScriptMaxStepsSetting, "");
}

TEST_F(StoredScriptsSecurity, ALongRunShowsTheBusyCursorAndTheUserStopsIt) {
  tl::ui::SetScriptBusyDelay(0);
  Exec("delete from TBL_DESCRIPTIONS where DS_GROUP = 'STOP'");
  Store(1, "Lang",
        "var Q: TUniQvQuery; begin Q := TUniQvQuery.Create(nil);"
        " Q.SQL.Text := 'insert into TBL_DESCRIPTIONS (DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (''STOP'', ''1'', ''x'')';"
        " Q.ExecSQL; while true do ; end.");
  Store(2, "Daarna", "begin Self.edtNaam.Text := 'loopt nog' end.");
  auto *f = TCustomForm::Create<TFrmGuarded>(Application);
  TCursor seen = crDefault;
  bool formDisabled = false;
  TTimer user(nullptr);
  user.SetInterval(20);
  user.OnTimer = [&](TObject *) {
    TForm *busy = tl::ui::ScriptBusyWindow();
    if (!busy) return;
    seen = Screen->Cursor();
    formDisabled = !f->Enabled();
    user.SetEnabled(false);
    tl::test::Click(dynamic_cast<TButton *>(busy->FindComponent("btnStop")));
  };
  user.SetEnabled(true);
  f->LoadSubForms();
  EXPECT_EQ(crHourGlass, seen);
  EXPECT_TRUE(formDisabled) << "the windows take no input while the script runs";
  EXPECT_EQ(nullptr, tl::ui::ScriptBusyWindow());
  EXPECT_NE(crHourGlass, Screen->Cursor());
  EXPECT_TRUE(f->Enabled());
  EXPECT_EQ("loopt nog", f->edtNaam->Text());
  f->Free();
  EXPECT_EQ(0, Scalar("select count(*) from TBL_DESCRIPTIONS where DS_GROUP = 'STOP'").AsInteger())
      << "a stopped run leaves nothing behind";
}
