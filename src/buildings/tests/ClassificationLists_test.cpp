#include <gtest/gtest.h>

#include "BuildingsFixture.h"
#include "buildings/DM_gebouw.h"
#include "buildings/Frm_InvoerRayons.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/Frm_DescriptionSelection.h"

namespace {

class ProjectClassification : public tl::test::TBuildingsFixture {
protected:
  void SetUp() override {
    TBuildingsFixture::SetUp();
    Exec("delete from TBL_RAYONS");
    Exec("delete from TBL_DISTRICTEN");
    Exec("delete from TBL_PROJECT_GROEPEN");
    Relation(1, 11, 1, "Debiteur");
    Project(2, 101, "Kantoor", 1);
    // The main window the lists open in.
    mainForm = TCustomForm::Create<TForm>(Application);
    mainForm->SetFormStyle(fsMDIForm);
    previousMain = Application->MainForm();
    Application->SetMainForm(mainForm);
  }
  void TearDown() override {
    Application->SetMainForm(previousMain);
    mainForm->Free();
    delete DM_gebouw;
    DM_gebouw = nullptr;
    TBuildingsFixture::TearDown();
  }
  TForm *mainForm = nullptr;
  TCustomForm *previousMain = nullptr;
};

TEST_F(ProjectClassification, ARegionAProjectCarriesIsKeptUntilTheProjectLetsGo) {
  Exec("insert into TBL_RAYONS (RA_ID, RA_NAAM) values (3, 'Noord')");
  Exec("update TBL_GEBOUW_NAW set GB_RAYONKODE = 3 where GB_GEBOUWNUMMER = 101");
  auto *w = TForm::Create<TFrmInvoerRayons>(Application);
  w->Show();
  NextMessage();
  w->ACtdelitem->Execute();
  EXPECT_EQ(LastMessage(), "Dit rayon is aan een of meerdere projecten gekoppeld en kan daarom niet worden verwijderd");
  EXPECT_EQ(Count("select count(*) from TBL_RAYONS"), 1);
  Exec("update TBL_GEBOUW_NAW set GB_RAYONKODE = -1 where GB_GEBOUWNUMMER = 101");
  w->ACtdelitem->Execute();
  EXPECT_EQ(Count("select count(*) from TBL_RAYONS"), 0);
  w->Free();
}

TEST_F(ProjectClassification, TheFirstDistrictGetsNumberOneAndARegionItsDistrict) {
  auto *d = TForm::Create<TFrmInvoerDistricten>(Application);
  d->Show();
  d->Actadditem->Execute();
  d->ListQuery->Edit();
  d->ListQuery->FieldByName("DIS_NAAM")->SetAsString("Midden");
  d->ListQuery->Post();
  d->Free();
  EXPECT_EQ(Scalar("select DIS_NAAM from TBL_DISTRICTEN where DIS_ID = 1").AsString(), "Midden");

  Exec("insert into TBL_RAYONS (RA_ID, RA_NAAM) values (1, 'Utrecht')");
  auto *r = TForm::Create<TFrmInvoerRayons>(Application);
  r->Show();
  r->ListQuery->Close();
  r->ListQuery->Open();
  // The district selection lists the districts; the user cancels first, then takes the one there is.
  dialogs.OnModal([](TCustomForm *f) { tl::test::Click(dynamic_cast<TFrm_DescriptionSelection *>(f)->Btn_Cancel); });
  r->dxDBGFacturenColumn3EditButtonClick(r);
  EXPECT_TRUE(Scalar("select RA_DISTRICT from TBL_RAYONS where RA_ID = 1").IsNull());
  dialogs.OnModal([](TCustomForm *f) { tl::test::Click(dynamic_cast<TFrm_DescriptionSelection *>(f)->Btn_Ok); });
  r->dxDBGFacturenColumn3EditButtonClick(r);
  EXPECT_EQ(Count("select RA_DISTRICT from TBL_RAYONS where RA_ID = 1"), 1);
  r->Free();
}

} // namespace
