#include "buildings/Frm_ProjectTimeSheet.h"

#include <charconv>
#include <cmath>

#include "core/session/Dm_Instellingen.h"
#include "db/DBUtils.h"
#include "db/DbLog.h"
#include "platform/maps/GeoCoding.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TFrmProjectTimeSheet, TFrmQuorvanel)
TL_FORM_RESOURCE(TFrmProjectTimeSheet, Frm_ProjectTimeSheet)

TL_PUBLISHED(TFrmProjectTimeSheet) {
  P.Method<TNotifyEvent>("cbTimesheetCheckMethodChange", &TFrmProjectTimeSheet::cbTimesheetCheckMethodChange);
  P.Method<TNotifyEvent>("SettingClick", &TFrmProjectTimeSheet::SettingClick);
  P.Method<TNotifyEvent>("edtMaxDistanceExit", &TFrmProjectTimeSheet::edtMaxDistanceExit);
  P.Method<TNotifyEvent>("edtLatitudeExit", &TFrmProjectTimeSheet::edtLatitudeExit);
  P.Method<TNotifyEvent>("edtLongitudeExit", &TFrmProjectTimeSheet::edtLongitudeExit);
  P.Method<TNotifyEvent>("btnRetrieveGPSCoordinatesClick", &TFrmProjectTimeSheet::btnRetrieveGPSCoordinatesClick);
}

namespace {
const char *const kChanged = "Dit record is intussen door een andere gebruiker gewijzigd of verwijderd";

// A stored coordinate ("52.1") as the user reads it ("52,1"); 0 when empty.
std::string Shown(const std::string &stored) {
  if (Trim(stored).empty())
    return "0";
  return StringReplace(Trim(stored), ".", ",", rfReplaceAll);
}
std::string Stored(const std::string &typed) { return StringReplace(Trim(typed), ",", ".", rfReplaceAll); }
// A number with "." as decimal point, whatever the machine's format.
bool ParsePointNumber(const std::string &text, double &value) {
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}
} // namespace

void TFrmProjectTimeSheet::BindComponents() {
  TFrmQuorvanel::BindComponents();
  Bind(cbTimesheetCheckMethod, "cbTimesheetCheckMethod");
  Bind(chkSignature, "chkSignature");
  Bind(chkCheckMaxDist, "chkCheckMaxDist");
  Bind(chkBlockNoGps, "chkBlockNoGps");
  Bind(edtMaxDistance, "edtMaxDistance");
  Bind(edtLatitude, "edtLatitude");
  Bind(edtLongitude, "edtLongitude");
  Bind(btnRetrieveGPSCoordinates, "btnRetrieveGPSCoordinates");
}

void TFrmProjectTimeSheet::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  cbTimesheetCheckMethod->OnChange = [this](TObject *s) { cbTimesheetCheckMethodChange(s); };
  FFilling = true;
  try {
    auto q = NewQuery();
    q->SQL()->SetText("select DS_VALUE, DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_GROUP = 'TRM' order by DS_VALUE");
    q->Open();
    for (; !q->Eof(); q->Next())
      cbTimesheetCheckMethod->Items()->AddObject(q->FieldByName("DS_DESCRIPTION")->AsString(),
                                                 reinterpret_cast<TObject *>(static_cast<intptr_t>(
                                                     q->FieldByName("DS_VALUE")->AsInteger())));
  } catch (const Exception &) {
    // Without an open administration (the window-fit check) the list stays empty.
  }
  FFilling = false;
}

void TFrmProjectTimeSheet::Warn(const std::string &text) {
  MessageDlgTitled(Application->Title(), text, mtWarning, mbOK, mbOK);
}

void TFrmProjectTimeSheet::ShowRelation(int relId) {
  RelationId = relId;
  Load();
  Fill();
}

void TFrmProjectTimeSheet::Load() {
  ProjectNumber = AddressId = -1;
  auto q = NewQuery();
  tl::db::OpenWith(*q,
                   "select G.GB_GEBOUWNUMMER, G.GB_TIMEREGISTRATION_CHECKMETHOD, G.GB_SIGNATURE_TIMEEVENT, "
                   "G.GB_CHECK_MAXDISTTIMEEVENT, G.GB_MAXDISTANCE_TIMEEVENT, G.GB_BLOCKNOGPS, "
                   "(select first 1 A.AW_ID from VW_REL_ADDRESS A where A.REL_ID = R.REL_ID and A.AC_KIND_ID in (1, 9) "
                   "order by A.AC_KIND_ID desc) as AW_ID "
                   "from VW_RELATION R inner join TBL_GEBOUW_NAW G on G.GB_GEBOUWNUMMER = R.CN_MORE_ID "
                   "where R.REL_ID = :rel_id and R.REL_KIND_ID = 1",
                   {{"rel_id", RelationId}});
  if (q->Eof())
    return;
  ProjectNumber = q->FieldByName("GB_GEBOUWNUMMER")->AsInteger();
  CheckMethod = q->FieldByName("GB_TIMEREGISTRATION_CHECKMETHOD")->IsNull()
                    ? 1
                    : q->FieldByName("GB_TIMEREGISTRATION_CHECKMETHOD")->AsInteger();
  Signature = q->FieldByName("GB_SIGNATURE_TIMEEVENT")->AsInteger() == 1;
  CheckMaxDistance = q->FieldByName("GB_CHECK_MAXDISTTIMEEVENT")->AsString() == "T";
  MaxDistance = q->FieldByName("GB_MAXDISTANCE_TIMEEVENT")->AsFloat();
  BlockNoGps = q->FieldByName("GB_BLOCKNOGPS")->AsString() == "T";
  AddressId = q->FieldByName("AW_ID")->IsNull() ? -1 : q->FieldByName("AW_ID")->AsInteger();
  q->Close();
  Latitude = Longitude = Street = HouseNumber = ZipCode = City = "";
  if (AddressId > 0) {
    tl::db::OpenWith(*q, "select AW_LATITUDE, AW_LONGITUDE, AW_STREET, AW_HOUSENUMBER, AW_ZIPCODE, AW_CITY from "
                         "TBL_ADR_CITY where AW_ID = :AW",
                     {{"AW", AddressId}});
    if (!q->Eof()) {
      Latitude = q->FieldByName("AW_LATITUDE")->AsString();
      Longitude = q->FieldByName("AW_LONGITUDE")->AsString();
      Street = q->FieldByName("AW_STREET")->AsString();
      HouseNumber = q->FieldByName("AW_HOUSENUMBER")->AsString();
      ZipCode = q->FieldByName("AW_ZIPCODE")->AsString();
      City = q->FieldByName("AW_CITY")->AsString();
    }
  }
}

void TFrmProjectTimeSheet::Fill() {
  FFilling = true;
  int index = -1;
  for (int i = 0; i < cbTimesheetCheckMethod->Items()->Count(); ++i)
    if (static_cast<int>(reinterpret_cast<intptr_t>(cbTimesheetCheckMethod->Items()->Objects(i))) == CheckMethod)
      index = i;
  cbTimesheetCheckMethod->SetItemIndex(index);
  chkSignature->SetChecked(Signature);
  chkCheckMaxDist->SetChecked(CheckMaxDistance);
  chkBlockNoGps->SetChecked(BlockNoGps);
  edtMaxDistance->SetText(FloatToStr(MaxDistance));
  edtLatitude->SetText(Shown(Latitude));
  edtLongitude->SetText(Shown(Longitude));
  const bool project = ProjectNumber >= 0;
  for (TControl *c : std::initializer_list<TControl *>{cbTimesheetCheckMethod, chkSignature, chkCheckMaxDist, chkBlockNoGps,
                                                       edtMaxDistance, edtLatitude, edtLongitude,
                                                       btnRetrieveGPSCoordinates})
    c->SetEnabled(project);
  FFilling = false;
}

void TFrmProjectTimeSheet::SaveSettings() {
  if (FFilling || ProjectNumber < 0)
    return;
  const bool signature = chkSignature->Checked(), check = chkCheckMaxDist->Checked(), block = chkBlockNoGps->Checked();
  // Written only while the row is as read: another user's change is not overwritten.
  const int n = tl::db::ExecCounted(
      DefaultDatabaseName,
      "update TBL_GEBOUW_NAW set GB_SIGNATURE_TIMEEVENT = :S, GB_CHECK_MAXDISTTIMEEVENT = :C, GB_BLOCKNOGPS = :B "
      "where GB_GEBOUWNUMMER = :NR and coalesce(GB_SIGNATURE_TIMEEVENT, 0) = :OS and "
      "coalesce(GB_CHECK_MAXDISTTIMEEVENT, 'F') = :OC and coalesce(GB_BLOCKNOGPS, 'F') = :OB",
      {{"S", signature ? 1 : 0}, {"C", std::string(check ? "T" : "F")}, {"B", std::string(block ? "T" : "F")},
       {"NR", ProjectNumber}, {"OS", Signature ? 1 : 0}, {"OC", std::string(CheckMaxDistance ? "T" : "F")},
       {"OB", std::string(BlockNoGps ? "T" : "F")}});
  if (n == 0) {
    Warn(TranslateText(kChanged));
    return;
  }
  Signature = signature;
  CheckMaxDistance = check;
  BlockNoGps = block;
}

void TFrmProjectTimeSheet::SettingClick(TObject *) { SaveSettings(); }

void TFrmProjectTimeSheet::cbTimesheetCheckMethodChange(TObject *) {
  if (FFilling || ProjectNumber < 0 || cbTimesheetCheckMethod->ItemIndex() < 0)
    return;
  const int chosen =
      static_cast<int>(reinterpret_cast<intptr_t>(cbTimesheetCheckMethod->Items()->Objects(cbTimesheetCheckMethod->ItemIndex())));
  const int old = CheckMethod;
  WriteDbLogAction(1, 0, old, std::to_string(ProjectNumber), "Timeregistration checkmethod aanpassen oude waarde");
  const int n = tl::db::ExecCounted(DefaultDatabaseName,
                                    "update tbl_gebouw_naw set GB_TIMEREGISTRATION_CHECKMETHOD = :Value where "
                                    "gb_Gebouwnummer = :NR and coalesce(GB_TIMEREGISTRATION_CHECKMETHOD, 1) = :OLD",
                                    {{"Value", chosen}, {"NR", ProjectNumber}, {"OLD", old}});
  if (n == 0) {
    Warn(TranslateText(kChanged));
    return;
  }
  CheckMethod = chosen;
  WriteDbLogAction(1, 0, chosen, std::to_string(ProjectNumber), "Timeregistration checkmethod aanpassen nieuwe waarde");
}

void TFrmProjectTimeSheet::edtMaxDistanceExit(TObject *) {
  if (ProjectNumber < 0)
    return;
  double value = 0;
  if (!ParsePointNumber(Stored(edtMaxDistance->Text()), value)) {
    Warn(Format(TranslateText("'%s' is geen geldig getal."), {edtMaxDistance->Text()}));
    return;
  }
  if (value == MaxDistance)
    return;
  const int n = tl::db::ExecCounted(DefaultDatabaseName,
                                    "update tbl_gebouw_naw set GB_MAXDISTANCE_TIMEEVENT = :Value where gb_Gebouwnummer = "
                                    ":NR and GB_MAXDISTANCE_TIMEEVENT is not distinct from :OLD",
                                    {{"Value", value}, {"NR", ProjectNumber}, {"OLD", MaxDistance}});
  if (n == 0) {
    Warn(TranslateText(kChanged));
    return;
  }
  MaxDistance = value;
}

void TFrmProjectTimeSheet::SaveCoordinate(TEdit *edit, const char *column, std::string &stored) {
  if (AddressId <= 0)
    return;
  const std::string value = Stored(edit->Text());
  double number = 0;
  if (!ParsePointNumber(value, number)) {
    Warn(Format(TranslateText("'%s' is geen geldig getal."), {edit->Text()})); // the edit keeps what was typed
    return;
  }
  if (value == Stored(stored))
    return;
  const int n = tl::db::ExecCounted(DefaultDatabaseName,
                                    std::string("update TBL_ADR_CITY set ") + column + " = :V where AW_ID = :AW and "
                                    "coalesce(" + column + ", '') = :OLD",
                                    {{"V", value}, {"AW", AddressId}, {"OLD", stored}});
  if (n == 0) {
    Warn(TranslateText(kChanged));
    return;
  }
  stored = value;
}

void TFrmProjectTimeSheet::edtLatitudeExit(TObject *) { SaveCoordinate(edtLatitude, "AW_LATITUDE", Latitude); }
void TFrmProjectTimeSheet::edtLongitudeExit(TObject *) { SaveCoordinate(edtLongitude, "AW_LONGITUDE", Longitude); }

void TFrmProjectTimeSheet::btnRetrieveGPSCoordinatesClick(TObject *) {
  if (AddressId <= 0)
    return;
  std::string address;
  try {
    address = tl::maps::GeoAddressText(Street, HouseNumber, ZipCode, City);
  } catch (const EGeoCodeError &) {
    Warn(Format(TranslateText("Het adres %s is niet volledig, er moet een geldige straat, huisnummer, postcode en "
                              "plaats ingevuld worden."),
                {Trim(Street + " " + HouseNumber + ", " + ZipCode + " " + City)}));
    return;
  }
  const tl::maps::TGeoCoder coder(GetSetting("GeoCodeUrl", "", 1), 10000);
  tl::maps::TGeoPosition pos;
  std::string error;
  if (!coder.TryGeocode(address, pos, error)) {
    Warn(error);
    return;
  }
  edtLatitude->SetText(Shown(pos.LatitudeText));
  edtLongitude->SetText(Shown(pos.LongitudeText));
  // The position found is the project's position: stored at once, as leaving the edits does.
  edtLatitudeExit(edtLatitude);
  edtLongitudeExit(edtLongitude);
}
