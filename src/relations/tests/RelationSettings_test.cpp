#include <gtest/gtest.h>

#include "RelationsFixture.h"
#include "core/session/Dm_Instellingen.h"
#include "platform/vcl/StdCtrls.h"
#include "relations/Frm_RelatieInstellingen.h"

namespace {

using tl::test::Click;

class RelationSettings : public tl::test::TRelationsFixture {
protected:
  void SetUp() override {
    TRelationsFixture::SetUp();
    Exec("delete from TBL_INSTELLINGEN where INS_MODULE = 1");
    SetSetting("tabNotities", "pgOneRelation,2", 1, 1);
    SetSetting("tabDocumenten", "pgOneRelation,3", 1, 1);
    SetSetting("tabNotities", "pgOneRelation,1", 1, 2);
    SetSetting("Standaard landcode", "x", 1);
  }
  TFrmRelatieInstellingen *Open() {
    auto *w = TForm::Create<TFrmRelatieInstellingen>(Application);
    w->LayoutSettingNames = "'tabNotities','tabDocumenten','tabForFreeForm'";
    w->Show();
    return w;
  }
  static int Layouts() { return Count("select count(*) from TBL_INSTELLINGEN where INS_DESCRIPTION like 'tab%'"); }
  tl::test::ScriptedDialogs dialogs;
  tl::test::TMessagesSeen messages{dialogs};
};

TEST_F(RelationSettings, TheLayoutResetDeletesNothingUntilTheUserConfirmsWithOk) {
  auto *w = Open();
  messages.Box(mrYes);
  Click(w->Find<TButton>("btnHerstelStandaard"));
  w->btnCancelClick(w);
  EXPECT_EQ(Layouts(), 3) << "Cancel keeps every layout row";
  EXPECT_FALSE(w->LayoutReset);
  w->Free();

  w = Open();
  messages.Box(mrNo);
  Click(w->Find<TButton>("btnHerstelStandaard"));
  w->btnOkClick(w);
  EXPECT_EQ(Layouts(), 3) << "not confirmed";
  w->Free();

  w = Open();
  messages.Box(mrYes);
  Click(w->Find<TButton>("btnHerstelStandaard"));
  w->btnOkClick(w);
  EXPECT_TRUE(w->LayoutReset);
  EXPECT_EQ(Layouts(), 1) << "only the logged-on user's rows go";
  w->Free();
}

TEST_F(RelationSettings, ValuesThatAreNoNumbersFallBackAndOkWritesEveryKey) {
  auto *w = Open();
  EXPECT_EQ(w->LandCode, 1);
  EXPECT_EQ(w->edtStdDagenBetAdvLijst->Text(), "30");
  tl::test::TypeText(w->edtProjnrDigits, "3");
  Click(w->chkProjectnrvolgtDebiteurnr);
  w->btnOkClick(w);
  EXPECT_EQ(GetSetting("Standaard landcode", "", 1), "1");
  EXPECT_EQ(GetSetting("ProjnrDigits", "", 1), "3");
  EXPECT_EQ(GetSetting("ProjnrAfgeleidvanDebnr", "", 1), "T");
  EXPECT_EQ(GetSetting("StandaardDagenBetaalAdviesLijst", "", 1), "30");
  w->Free();
}

} // namespace
