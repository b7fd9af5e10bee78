#include <gtest/gtest.h>

#include "BuildingsFixture.h"
#include "buildings/Frm_ProjectTimeSheet.h"
#include "core/session/Dm_Instellingen.h"
#include "platform/rtl/tests/LocalHttpServer.h"
#include "platform/vcl/StdCtrls.h"

namespace {

using tl::test::Click;
using tl::test::HttpRequest;
using tl::test::HttpResponse;
using tl::test::LocalHttpServer;
using tl::test::TypeText;

class ProjectGpsPosition : public tl::test::TBuildingsFixture {
protected:
  void SetUp() override {
    TBuildingsFixture::SetUp();
    Exec("delete from TBL_LOG");
    Relation(1, 11, 7, "Debiteur");
    Project(2, 701, "Kantoor Utrecht", 1);
    Exec("insert into TBL_ADR_CITY (AW_ID, AW_STREET, AW_HOUSENUMBER, AW_ZIPCODE, AW_CITY) values "
         "(50, 'Oude Gracht', '12 bus 3', '3511 AB', 'Utrecht')");
    Exec("insert into TBL_ADRES_CONTACT (AC_AW_ID, AC_NAME_ID, AC_KIND_ID) values (50, 2, 1)");
  }
  TFrmProjectTimeSheet *Open() {
    auto *w = TForm::Create<TFrmProjectTimeSheet>(Application);
    w->Show();
    w->ShowRelation(2);
    return w;
  }
  static std::string Stored() {
    return Scalar("select coalesce(AW_LATITUDE, '') || ';' || coalesce(AW_LONGITUDE, '') from TBL_ADR_CITY where AW_ID = 50")
        .AsString();
  }
};

TEST_F(ProjectGpsPosition, TheServiceAnswerIsStoredAsThePositionOfTheProject) {
  LocalHttpServer server([](const HttpRequest &) {
    HttpResponse r;
    r.Body = "lat=52.0907long=5.1214";
    return r;
  });
  SetSetting("GeoCodeUrl", server.Url("/geo?q=%adres%"), 1);
  auto *w = Open();
  EXPECT_EQ(w->edtLatitude->Text(), "0") << "an empty position shows 0";
  Click(w->btnRetrieveGPSCoordinates);
  EXPECT_EQ(Stored(), "52.0907;5.1214");
  EXPECT_EQ(w->edtLatitude->Text(), "52,0907");
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].Path, "/geo?q=Oude+Gracht+12++3,3511+AB+Utrecht");
  // Typed with a comma, stored with a point; the same value again writes nothing.
  TypeText(w->edtLatitude, "52,1");
  w->edtLatitudeExit(w->edtLatitude);
  EXPECT_EQ(Stored(), "52.1;5.1214");
  w->Free();
}

TEST_F(ProjectGpsPosition, AnAddressTheServiceDoesNotKnowOrAnIncompleteOneIsToldAndNothingChanges) {
  LocalHttpServer server([](const HttpRequest &) {
    HttpResponse r;
    r.Body = "[]";
    r.ContentType = "application/json";
    return r;
  });
  SetSetting("GeoCodeUrl", server.Url("/geo?q=%adres%"), 1);
  auto *w = Open();
  dialogs.AnswerMessage(mrOk);
  Click(w->btnRetrieveGPSCoordinates);
  EXPECT_FALSE(LastMessage().empty());
  EXPECT_EQ(Stored(), ";");
  Exec("update TBL_ADR_CITY set AW_ZIPCODE = null where AW_ID = 50");
  w->ShowRelation(2);
  dialogs.AnswerMessage(mrOk);
  Click(w->btnRetrieveGPSCoordinates);
  EXPECT_NE(LastMessage().find("is niet volledig"), std::string::npos) << LastMessage();
  EXPECT_EQ(server.Requests().size(), 1u) << "an incomplete address is not asked";
  w->Free();
}

TEST_F(ProjectGpsPosition, TheCheckSettingsAndMethodAreStoredWithTwoLogRows) {
  auto *w = Open();
  EXPECT_TRUE(w->chkBlockNoGps->Checked());
  Click(w->chkSignature);
  EXPECT_EQ(Count("select GB_SIGNATURE_TIMEEVENT from TBL_GEBOUW_NAW where GB_GEBOUWNUMMER = 701"), 1);
  w->cbTimesheetCheckMethod->UserSelect(4);
  EXPECT_EQ(Count("select GB_TIMEREGISTRATION_CHECKMETHOD from TBL_GEBOUW_NAW where GB_GEBOUWNUMMER = 701"), 5);
  EXPECT_EQ(Count("select count(*) from TBL_LOG"), 2);
  // Another user changed the row meanwhile: this change is refused, theirs stays.
  Exec("update TBL_GEBOUW_NAW set GB_SIGNATURE_TIMEEVENT = 0 where GB_GEBOUWNUMMER = 701");
  dialogs.AnswerMessage(mrOk);
  Click(w->chkBlockNoGps);
  EXPECT_NE(LastMessage().find("door een andere gebruiker gewijzigd"), std::string::npos) << LastMessage();
  EXPECT_EQ(Scalar("select GB_BLOCKNOGPS from TBL_GEBOUW_NAW where GB_GEBOUWNUMMER = 701").AsString(), "T");
  w->Free();
}

} // namespace
