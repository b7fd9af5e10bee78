// The administrations window: the list of the machine's administrations file, the captions of
// the machine language, sorting, and the start window's close button ending the program.

#include <gtest/gtest.h>

#include "ui/session/Frm_Bedrijven.h"
#include "ui/session/ProgramEnd.h"
#include "db/MachineConfig.h"
#include "platform/vcl/TestKit.h"

using namespace tl::test;

namespace {

struct AdministrationsWindow : ::testing::Test {
  TMachineConfiguration saved = MachineConfiguration();
  ~AdministrationsWindow() override {
    MachineConfiguration() = saved;
    tl::session::ResetHalt();
    Application->DestroyForms();
  }
};

TEST_F(AdministrationsWindow, ListsTheAdministrationsAndSortsThem) {
  MachineConfiguration().AdministrationList.SetText("2\n0\nZuid zuid2024.fdb\nNoord noord2024.fdb\n");
  auto *frm = TForm::Create<TFrmBedrijven>(Application);
  ASSERT_EQ(frm->Lst_Bedrijfsnamen->Items()->Count(), 2);
  EXPECT_EQ(frm->SelectedLine(), "Zuid zuid2024.fdb");
  frm->actSortList->Execute();
  EXPECT_EQ(frm->Lst_Bedrijfsnamen->Items()->Strings(0), "Noord noord2024.fdb");
  EXPECT_EQ(frm->SelectedLine(), "Noord noord2024.fdb");
}

TEST_F(AdministrationsWindow, CaptionsFollowTheMachineLanguage) {
  MachineConfiguration().AdministrationList.SetText("2\n0\n");
  struct Case {
    const char *Language, *Caption, *Close;
  } cases[] = {{"3", "Amministrazione", "Cancellare"}, {"5", "Administrations", "Annuler"},
               {"8", "Administraties", "Cancel"},    {"10", "Administrações", "Cancelar"},
               {"2", "Administrations", "Cancel"},  {"0", "Administraties", "Cancel"},
               {"", "Administraties", "Cancel"},    {"abc", "Administraties", "Cancel"}};
  for (const auto &c : cases) {
    MachineConfiguration().LanguageNumber = c.Language;
    auto *frm = TForm::Create<TFrmBedrijven>(Application);
    EXPECT_EQ(frm->Caption(), c.Caption) << c.Language;
    EXPECT_EQ(frm->actClose->Caption(), c.Close) << c.Language;
    EXPECT_EQ(frm->Lst_Bedrijfsnamen->Items()->Count(), 0) << "a file of two lines lists nothing";
    frm->Free();
  }
}

TEST_F(AdministrationsWindow, OkWithNothingChosenOpensNothingAndCloseEndsTheStart) {
  MachineConfiguration().AdministrationList.SetText("2\n0\n");
  auto *frm = TForm::Create<TFrmBedrijven>(Application);
  bool opened = false;
  frm->OnAdministrationOpened = [&](TFrmBedrijven *) { opened = true; };
  frm->actOk->Execute();
  EXPECT_FALSE(opened);
  EXPECT_FALSE(tl::session::HaltRequested());
  frm->actClose->Execute();
  EXPECT_TRUE(tl::session::HaltRequested());
  EXPECT_EQ(tl::session::HaltExitCode(), 0);
}

} // namespace
