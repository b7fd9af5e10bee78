// Last year's administration is named from this year's, opened beside it, checked to be the same
// employer's year before, and chosen in the dialog from the administrations file.

#include <gtest/gtest.h>

#include <fstream>

#include "DbToolsFixture.h"
#include "app/dbtools/Dm_Controles.h"
#include "db/MachineConfig.h"
#include "platform/win/Registry.h"
#include "platform/win/RegistryTesting.h"

using namespace tl::test;

namespace {

class PreviousYear : public TDbToolsFixture {
protected:
  void SetUp() override {
    TDbToolsFixture::SetUp();
    FFolder = TestFolder() + "/vorigjaar";
    std::filesystem::create_directories(FFolder);
    FPrevious = FFolder + "/Bedrijf2023.fdb";
    std::filesystem::remove(FPrevious);
    std::filesystem::copy_file(TemplateAdministrationPath(), FPrevious);
    std::ofstream(FFolder + "/zezirid.ini") << "0\n5\nBedrijf2024 Bedrijf2024.fdb\nBedrijf2023 Bedrijf2023.fdb\n";
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    reg.OpenKey("\\SOFTWARE\\Quorvanel", true);
    reg.WriteString("NetOfLocal", "Local");
    reg.WriteString("Bestanden", FFolder);
    reg.CloseKey();
    MachineConfiguration().DatabaseFileName = FFolder + "/Bedrijf2024.fdb";
    FModule = TDMQuorvanel::Make<TdmControles>();
    FModule->AdministrationYear = 2024;
  }
  void TearDown() override {
    FModule.reset();
    TDbToolsFixture::TearDown();
  }
  // Gives a database the year and the employer's wage-tax number.
  static void Employer(const std::string &db, int year, const std::string &number) {
    for (const char *sql : {"alter table ZZZ_BIJSLUITTABEL add JAARTAL integer",
                            "recreate table TBL_WERKGEVER_AANSLUIT (WG_STAMNUMMER_LOONBELASTING varchar(20))"})
      try {
        tl::db::ExecWith(db, sql);
      } catch (const std::exception &) {
      }
    tl::db::ExecWith(db, "update ZZZ_BIJSLUITTABEL set JAARTAL = :Y", {{"Y", Variant(year)}});
    tl::db::ExecWith(db, "delete from TBL_WERKGEVER_AANSLUIT");
    tl::db::ExecWith(db, "insert into TBL_WERKGEVER_AANSLUIT values (:N)", {{"N", Variant(number)}});
  }
  TScopedRegistryFiles FRegistry;
  std::string FFolder, FPrevious;
  TDMQuorvanel::Ptr<TdmControles> FModule;
};

TEST(PreviousYearNames, TheYearBeforeAndTheOldExtension) {
  EXPECT_EQ(TdmControles::PreviousYearName("Bedrijf2024.idb", 2024), "Bedrijf2023.idb");
  EXPECT_EQ(TdmControles::PreviousYearName("Bedrijf2004.IDB", 2004), "Bedrijf2003.GDB");
  EXPECT_EQ(TdmControles::PreviousYearName("Bedrijf2024.fdb", 2024), "Bedrijf2023.fdb");
}

TEST_F(PreviousYear, OpensLastYearAndChecksItIsTheSameEmployersYearBefore) {
  EXPECT_EQ(FModule->GetDataLocation(), FFolder);
  EXPECT_EQ(FModule->PreviousYearDatabaseName(), "Bedrijf2023.fdb");
  EXPECT_FALSE(FModule->ConnectPreviousYear(FFolder + "/Ontbreekt.fdb"));
  ASSERT_TRUE(FModule->ConnectPreviousYear(FPrevious));
  Employer(DefaultDatabaseName, 2024, "123456789L01");
  Employer("Bedrijf2023.fdb", 2023, "123456789L01");
  EXPECT_TRUE(FModule->CheckSameEmployerPreviousYear());
  Employer("Bedrijf2023.fdb", 2022, "123456789L01");
  EXPECT_FALSE(FModule->CheckSameEmployerPreviousYear());
  Employer("Bedrijf2023.fdb", 2023, "999999999L01");
  EXPECT_FALSE(FModule->CheckSameEmployerPreviousYear());
  FModule->DisconnectPreviousYear();
  EXPECT_FALSE(FModule->CheckSameEmployerPreviousYear());
}

TEST_F(PreviousYear, TheDialogProposesLastYearAndGivesItsPath) {
  auto *dlg = TCustomForm::Create<TFrmBaseOpenDatabase>(Application);
  dlg->Controles = FModule.get();
  std::vector<std::string> items;
  FDialogs.OnModal([&](TCustomForm *f) {
    auto *d = static_cast<TFrmBaseOpenDatabase *>(f);
    for (int i = 0; i < d->cmbZezirid->Items()->Count(); ++i)
      items.push_back(d->cmbZezirid->Items()->Strings(i));
    EXPECT_EQ(d->cmbZezirid->Text(), "Bedrijf2023");
    // Without a choice OK keeps the dialog open.
    d->cmbZezirid->SetItemIndex(-1);
    Answer("btnOK");
    d->SetModalResult(mrOk);
    EXPECT_FALSE(d->CloseModal());
    ChooseItem(d->cmbZezirid, 1);
    Click(d->btnOk);
  });
  EXPECT_EQ(dlg->ShowModal(), mrOk);
  EXPECT_EQ(items, (std::vector<std::string>{"Bedrijf2024", "Bedrijf2023"}));
  EXPECT_EQ(dlg->ChosenPath(), FPrevious);
  ASSERT_EQ(FMessages.size(), 1u);
  EXPECT_EQ(FMessages[0], "Kies de administratie van vorig jaar.");
  EXPECT_EQ(FDialogs.Pending(), 0);
  dlg->Free();
}

} // namespace
