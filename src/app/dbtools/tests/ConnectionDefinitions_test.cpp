// Connection definitions come from the defaults, the command line and a definitions file; the
// dialog hands the chosen one to its creator.

#include <gtest/gtest.h>

#include <fstream>

#include "app/dbtools/ConnectionDefinitions.h"
#include "db/testing/AdministrationFixture.h"
#include "platform/vcl/TestKit.h"

using namespace tl::test;

namespace {

TEST(ConnectionDefinitions, DefaultsAndTheCommandLine) {
  LoadConnectionDefinitions({}, "srv01");
  ASSERT_EQ(ConnectionDefinitions().Names(), std::vector<std::string>{"default"});
  const TDRVXConnection *d = ConnectionDefinitions().Find("default");
  EXPECT_EQ(d->DB, "Drumelvox");
  EXPECT_EQ(d->SV, "srv01");
  EXPECT_EQ(d->MOD, "k:\\mod");

  LoadConnectionDefinitions({"/x", "db=Demo", "mod=x", "dbms=FB"});
  d = ConnectionDefinitions().Find("default");
  EXPECT_EQ(d->DB, "Demo");
  EXPECT_EQ(d->MOD, "x");
  EXPECT_EQ(d->DBMS, "FB");
}

TEST(ConnectionDefinitions, AFileGivesItsDefinitionsUpperCasedAndTheCurrentOne) {
  const std::string file = TestFolder() + "/connections.cfg";
  std::ofstream(file) << "[default]\nDC=kantoor\nCONDIA=1\nTEMPDIR=c:\\temp\n"
                         "[kantoor]\ndb=adm2024\nsv=server1\nrun=2\n"
                         "[thuis]\nDB=thuis.fdb\nDIAL=inbellen\n";
  LoadConnectionDefinitions({"cfg=" + file});
  TDRVXConnections &list = ConnectionDefinitions();
  EXPECT_EQ(list.Names(), (std::vector<std::string>{"KANTOOR", "THUIS"}));
  ASSERT_NE(list.Current(), nullptr);
  EXPECT_EQ(list.Current()->Name, "KANTOOR");
  EXPECT_EQ(list.Current()->DB, "ADM2024");
  EXPECT_EQ(list.Current()->SV, "SERVER1");
  EXPECT_EQ(list.Current()->RUN, 2);
  EXPECT_EQ(list.Find("THUIS")->DIAL, "INBELLEN");
  EXPECT_TRUE(list.UseConnectionDialog);

  // The dialog lists the definitions and hands over the one chosen; a dial-up entry is not
  // dialled here, and the user is told so.
  ScriptedDialogs dialogs;
  dialogs.AnswerMessage(mrOk);
  auto *dlg = TCustomForm::Create<TFrmConnection>(Application);
  dlg->SetMode(1);
  EXPECT_EQ(dlg->LblCaption->Caption(), "Selecteer een connectie");
  ASSERT_EQ(dlg->ConnectionBox->Items()->Count(), 2);
  const TDRVXConnection *chosen = nullptr;
  dlg->OnChoice = [&](TObject *s) { chosen = static_cast<TFrmConnection *>(s)->ChosenConnection(); };
  ChooseRow(dlg->ConnectionBox, 1);
  Click(dlg->Btn_OK);
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->DB, "THUIS.FDB");
  EXPECT_EQ(dialogs.Last().Text, "De verbinding THUIS vraagt om de inbelverbinding INBELLEN. Inbelverbindingen worden in deze versie "
                  "van het programma niet ondersteund: er wordt niet ingebeld.");
  EXPECT_EQ(dialogs.Pending(), 0);
  dlg->Free();
}

TEST(ConnectionDefinitions, AMissingFileIsAnError) {
  EXPECT_ANY_THROW(LoadConnectionDefinitions({"cfg=" + TestFolder() + "/missing.cfg"}));
}

} // namespace
