#include <gtest/gtest.h>

#include "RelationsFixture.h"
#include "platform/maps/GeoCoding.h"
#include "platform/rtl/tests/LocalHttpServer.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "relations/DM_Relations.h"
#include "relations/Frm_AllRelation.h"
#include "relations/Frm_WizRelatie.h"

// The relation wizard's look-ups: project group, region and district, and the address through
// the geocoding service (a stand-in service on 127.0.0.1).
namespace {

using tl::test::ChooseItem;
using tl::test::Click;
using tl::test::HttpRequest;
using tl::test::HttpResponse;
using tl::test::LocalHttpServer;
using tl::test::TypeText;

HttpResponse Json(const std::string &body, int status = 200) {
  HttpResponse r;
  r.Status = status;
  r.Body = body;
  r.ContentType = "application/json";
  return r;
}

class WizardLookups : public tl::test::TRelationsFixture {
protected:
  void SetUp() override {
    TRelationsFixture::SetUp();
    FUrl = MapsServiceSettings().GeoCodeUrl;
    Exec("delete from TBL_RAYONS");
    Exec("delete from TBL_DISTRICTEN");
    Exec("delete from TBL_PROJECT_GROEPEN");
    Exec("insert into TBL_PROJECT_GROEPEN (PG_KODE, PG_OMSCHRIJVING) values (7, 'Scholen')");
    Exec("insert into TBL_PROJECT_GROEPEN (PG_KODE, PG_OMSCHRIJVING) values (8, 'Kantoren')");
    Exec("insert into TBL_DISTRICTEN (DIS_ID, DIS_NAAM) values (3, 'Midden')");
    Exec("insert into TBL_DISTRICTEN (DIS_ID, DIS_NAAM) values (4, 'Noord')");
    Exec("insert into TBL_RAYONS (RA_ID, RA_NAAM, RA_DISTRICT) values (31, 'Utrecht-Oost', 3)");
    Exec("insert into TBL_RAYONS (RA_ID, RA_NAAM, RA_DISTRICT) values (41, 'Groningen', 4)");
  }
  void TearDown() override {
    MapsServiceSettings().GeoCodeUrl = FUrl;
    TRelationsFixture::TearDown();
  }
  TFrmAllRelation *OpenOnProjects() {
    auto *w = TForm::Create<TFrmAllRelation>(Application);
    w->Show();
    w->pgcRelatieType->SetActivePage(w->tabProjecten);
    w->pgcRelatieTypeChange(w->pgcRelatieType);
    return w;
  }
  // Walks a new project to its number page, under the first debtor.
  static void ToNumberPage(TFrmWizRelatie *wiz) {
    ASSERT_EQ(wiz->CurrentPage(), wiz->tabRelatietype);
    Click(wiz->btnVolgende);
    ASSERT_EQ(wiz->CurrentPage(), wiz->tabDebiteur);
    tl::test::ChooseRow(wiz->lstDebiteur, 0);
    Click(wiz->btnVolgende);
    ASSERT_EQ(wiz->CurrentPage(), wiz->tabNummerNaam);
  }
  // Walks a new project to its address page.
  static void ToAddressPage(TFrmWizRelatie *wiz) {
    ToNumberPage(wiz);
    TypeText(wiz->edtNaam, "Basisschool De Regenboog");
    Click(wiz->btnVolgende);
    ASSERT_EQ(wiz->CurrentPage(), wiz->tabAdres);
    TypeText(wiz->edtAdres, "Oude Gracht");
    TypeText(wiz->edtHuisnummer, "12");
    TypeText(wiz->edtPostcode, "3511 AB");
    TypeText(wiz->edtPlaats, "Utrecht");
  }
  std::string FUrl;
  tl::test::ScriptedDialogs dialogs;
  tl::test::TMessagesSeen messages{dialogs};
  tl::test::ManualClock clock;
};

TEST_F(WizardLookups, AProjectGetsItsGroupRegionDistrictAndCoordinates) {
  MakeRelation(11, "Stichting Onderwijs");
  std::string asked;
  LocalHttpServer server([&](const HttpRequest &req) {
    asked = req.Path;
    return Json(R"([{"lat":"52.0907","lon":"5.1214","type":"house","display_name":"Oude Gracht 12, Utrecht"}])");
  });
  MapsServiceSettings().GeoCodeUrl = server.Url("/geo?q=%adres%");
  auto *w = OpenOnProjects();
  dialogs.OnModal([&](TCustomForm *f) {
    auto *wiz = dynamic_cast<TFrmWizRelatie *>(f);
    ASSERT_NE(wiz, nullptr);
    ToNumberPage(wiz);
    ASSERT_TRUE(wiz->edtGroep->Visible()) << "a project is grouped";
    TypeText(wiz->edtNaam, "Basisschool De Regenboog");
    ChooseItem(wiz->edtGroep, wiz->edtGroep->Items()->IndexOf("Scholen"));
    ChooseItem(wiz->edtDistrict, wiz->edtDistrict->Items()->IndexOf("Noord"));
    EXPECT_EQ(wiz->edtRayon->Items()->IndexOf("Utrecht-Oost"), -1) << "only the regions of the district are offered";
    ChooseItem(wiz->edtDistrict, 0);
    // the district follows the region chosen
    ChooseItem(wiz->edtRayon, wiz->edtRayon->Items()->IndexOf("Utrecht-Oost"));
    EXPECT_EQ(wiz->edtDistrict->Text(), "Midden");
    Click(wiz->btnVolgende);
    ASSERT_EQ(wiz->CurrentPage(), wiz->tabAdres);
    ASSERT_TRUE(wiz->pnlGPSInfo->Visible());
    TypeText(wiz->edtAdres, "Oude Gracht");
    TypeText(wiz->edtHuisnummer, "12");
    TypeText(wiz->edtPostcode, "3511 AB");
    TypeText(wiz->edtPlaats, "Utrecht");
    messages.Box();
    Click(wiz->btnRetrieveGPSCoordinates);
    EXPECT_NE(messages.Last().find("is correct"), std::string::npos) << messages.Last();
    EXPECT_EQ(wiz->edtLatitude->Text(), "52,0907");
    EXPECT_EQ(wiz->edtLongitude->Text(), "5,1214");
    while (wiz->btnVolgende->Enabled())
      Click(wiz->btnVolgende);
    Click(wiz->btnVoltooien);
  });
  w->ActNieuw->Execute();
  EXPECT_NE(asked.find("Oude+Gracht"), std::string::npos) << "the address went to the service";
  const Variant project = Scalar("select REL_ID from VW_RELATION where REL_KIND_ID = 1 and CN_LASTNAME = 'Basisschool De Regenboog'");
  ASSERT_FALSE(project.IsNullOrEmpty());
  const std::string number = std::to_string(NumberOf(project.AsInteger()));
  EXPECT_EQ(Count("select GB_GROEPKODE from TBL_GEBOUW_NAW where GB_GEBOUWNUMMER = " + number), 7);
  EXPECT_EQ(Count("select GB_RAYONKODE from TBL_GEBOUW_NAW where GB_GEBOUWNUMMER = " + number), 31);
  EXPECT_EQ(Count("select GB_DISTRICT from TBL_GEBOUW_NAW where GB_GEBOUWNUMMER = " + number), 3);
  EXPECT_EQ(Scalar("select AW_LATITUDE from VW_REL_ADDRESS where AC_KIND_ID = 1 and REL_ID = " + project.AsString()).AsString(),
            "52.0907");
  EXPECT_EQ(Scalar("select AW_LONGITUDE from VW_REL_ADDRESS where AC_KIND_ID = 1 and REL_ID = " + project.AsString()).AsString(),
            "5.1214");
  w->Free();
}

TEST_F(WizardLookups, APartialOrMissingAnswerLeavesTheCoordinatesAsTheyAre) {
  struct Case {
    const char *Name;
    HttpResponse Answer;
    int Reply;
    const char *Said;
  } cases[] = {
      {"partial, not taken", Json(R"({"lat":"52.09","lon":"5.12","type":"city"})"), mrNo, "gedeeltelijk correct"},
      {"not found", Json("[]"), mrOk, "kan niet gevonden worden via Google geocoding"},
      {"service fails", Json("", 500), mrOk, "kan niet gevonden worden via Google geocoding"},
  };
  MakeRelation(11, "Stichting Onderwijs");
  const int projects = Count("select count(*) from VW_RELATION where REL_KIND_ID = 1");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    LocalHttpServer server([&](const HttpRequest &) { return c.Answer; });
    MapsServiceSettings().GeoCodeUrl = server.Url("/geo?q=%adres%");
    auto *w = OpenOnProjects();
    dialogs.OnModal([&](TCustomForm *f) {
      auto *wiz = dynamic_cast<TFrmWizRelatie *>(f);
      ToAddressPage(wiz);
      messages.Box(c.Reply);
      Click(wiz->btnRetrieveGPSCoordinates);
      EXPECT_NE(messages.Last().find(c.Said), std::string::npos) << messages.Last();
      EXPECT_EQ(wiz->edtLatitude->Text(), "");
      messages.Box(mrYes);
      Click(wiz->btnAnnuleren);
    });
    w->ActNieuw->Execute();
    w->Free();
  }
  EXPECT_EQ(Count("select count(*) from VW_RELATION where REL_KIND_ID = 1"), projects) << "cancelled wizards save nothing";
}

TEST_F(WizardLookups, AnIncompleteAddressIsNotLookedUpAndTheTestSaysTheDistance) {
  int asked = 0;
  LocalHttpServer server([&](const HttpRequest &req) {
    ++asked;
    // the employer at the other end of the country
    return Json(req.Path.find("Utrecht") != std::string::npos ? R"({"lat":"52.0907","lon":"5.1214"})"
                                                                 : R"({"lat":"53.2194","lon":"6.5665"})");
  });
  MapsServiceSettings().GeoCodeUrl = server.Url("/geo?q=%adres%");
  MakeRelation(11, "Stichting Onderwijs");
  Exec("delete from TBL_WERKGEVER_NAW");
  Exec("insert into TBL_WERKGEVER_NAW (WG_KODE, WG_NAAM, WG_ADRES, WG_POSTCODE, WG_PLAATS, WG_KODE_LAND) "
       "values (1, 'Werkgever', 'Grote Markt 1', '9711 LV', 'Groningen', 'nl')");
  auto *w = OpenOnProjects();
  dialogs.OnModal([&](TCustomForm *f) {
    auto *wiz = dynamic_cast<TFrmWizRelatie *>(f);
    ToAddressPage(wiz);
    wiz->edtHuisnummer->SetText("");
    messages.Box();
    Click(wiz->btnRetrieveGPSCoordinates);
    EXPECT_EQ(messages.Last(), "Het adres  is niet volledig, er moet een geldige straat, huisnummer, postcode en plaats "
                               "ingevuld worden.");
    EXPECT_EQ(asked, 0);
    wiz->edtHuisnummer->SetText("12");
    messages.Box();
    Click(wiz->btnTestAddressViaGoogle);
    EXPECT_NE(messages.Last().find("is correct"), std::string::npos) << messages.Last();
    EXPECT_NE(messages.Last().find("= 158,9 km"), std::string::npos) << "the distance as the crow flies: " << messages.Last();
    messages.Box(mrYes);
    Click(wiz->btnAnnuleren);
  });
  w->ActNieuw->Execute();
  EXPECT_EQ(asked, 2);
  w->Free();
}

} // namespace
