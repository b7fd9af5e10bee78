#include "relations/Frm_WizRelatie.h"

#include "platform/maps/GeoCoding.h"
#include "relations/Frm_RelationDialogs.h"

#include <algorithm>

#include "db/DBUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "relations/DM_Relations.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TFrmWizRelatie, TFrmQuorvanel)
TL_FORM_RESOURCE(TFrmWizRelatie, Frm_WizRelatie)

TL_PUBLISHED(TFrmWizRelatie) {
  P.Method<TNotifyEvent>("btnVolgendeClick", &TFrmWizRelatie::btnVolgendeClick);
  P.Method<TNotifyEvent>("btnVorigeClick", &TFrmWizRelatie::btnVorigeClick);
  P.Method<TNotifyEvent>("btnVoltooienClick", &TFrmWizRelatie::btnVoltooienClick);
  P.Method<TNotifyEvent>("btnAnnulerenClick", &TFrmWizRelatie::btnAnnulerenClick);
  P.Method<TNotifyEvent>("btnAddClick", &TFrmWizRelatie::btnAddClick);
  P.Method<TNotifyEvent>("btnRemoveClick", &TFrmWizRelatie::btnRemoveClick);
  P.Method<TNotifyEvent>("chkMaakProjectVanDebiteurClick", &TFrmWizRelatie::chkMaakProjectVanDebiteurClick);
  P.Method<TNotifyEvent>("btnRetrieveGPSCoordinatesClick", &TFrmWizRelatie::btnRetrieveGPSCoordinatesClick);
  P.Method<TNotifyEvent>("btnTestAddressViaGoogleClick", &TFrmWizRelatie::btnTestAddressViaGoogleClick);
}

namespace {
int ToInt(const std::string &text, int fallback) {
  const std::string t = Trim(text);
  if (t.empty() || t.size() > 9 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return fallback;
  return std::stoi(t);
}
// Coordinates are typed with a decimal comma and stored with a point; "0" means none.
} // namespace

void TFrmWizRelatie::BindComponents() {
  TFrmQuorvanel::BindComponents();
  Bind(pgWizard, "pgWizard");
  for (auto [member, name] : {std::pair{&tabRelatietype, "tabRelatietype"}, {&tabDebiteur, "tabDebiteur"},
                              {&tabNummerNaam, "tabNummerNaam"}, {&tabAdres, "tabAdres"}, {&tabTelefoon, "tabTelefoon"},
                              {&tabProjectAanmaken, "tabProjectAanmaken"}, {&tabProjectAdres, "tabProjectAdres"},
                              {&tabAdrestype, "tabAdrestype"}})
    Bind(*member, name);
  Bind(lblStap, "lblStap");
  Bind(lblHulp, "lblHulp");
  Bind(btnVorige, "btnVorige");
  Bind(btnVolgende, "btnVolgende");
  Bind(btnVoltooien, "btnVoltooien");
  Bind(btnAnnuleren, "btnAnnuleren");
  Bind(grdActive, "grdActive");
  Bind(grdInactive, "grdInactive");
  Bind(btnAdd, "btnAdd");
  Bind(btnRemove, "btnRemove");
  Bind(lstDebiteur, "lstDebiteur");
  Bind(lstAdrestype, "lstAdrestype");
  for (auto [member, name] :
       {std::pair{&edtNummer, "edtNummer"}, {&edtNaam, "edtNaam"}, {&edtExtraNaam, "edtExtraNaam"},
        {&edtZoekNaam, "edtZoekNaam"}, {&edtTAV, "edtTAV"}, {&edtAdres, "edtAdres"}, {&edtHuisnummer, "edtHuisnummer"},
        {&EdtNumberSuffix, "EdtNumberSuffix"}, {&edtPostcode, "edtPostcode"}, {&edtPlaats, "edtPlaats"},
        {&edtBtwNummer, "edtBtwNummer"}, {&edtTelefoonnummer, "edtTelefoonnummer"}, {&edtFaxnummer, "edtFaxnummer"},
        {&edtEmail, "edtEmail"}, {&edtProjectNummer, "edtProjectNummer"}, {&edtProjectNaam, "edtProjectNaam"},
        {&edtProjectExtraNaam, "edtProjectExtraNaam"}, {&edtProjectZoekNaam, "edtProjectZoekNaam"},
        {&edtProjectAdres, "edtProjectAdres"}, {&edtProjectHuisnummer, "edtProjectHuisnummer"},
        {&edtProjectPostcode, "edtProjectPostcode"}, {&edtProjectPlaats, "edtProjectPlaats"}})
    Bind(*member, name);
  Bind(chkMaakProjectVanDebiteur, "chkMaakProjectVanDebiteur");
  Bind(edtGroep, "edtGroep");
  Bind(edtRayon, "edtRayon");
  Bind(edtDistrict, "edtDistrict");
  Bind(edtLatitude, "edtLatitude");
  Bind(edtLongitude, "edtLongitude");
  Bind(pnlGPSInfo, "pnlGPSInfo");
  Bind(cbAdjustGPSManually, "cbAdjustGPSManually");
  Bind(btnRetrieveGPSCoordinates, "btnRetrieveGPSCoordinates");
  Bind(btnTestAddressViaGoogle, "btnTestAddressViaGoogle");
}

void TFrmWizRelatie::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  for (int i = 0; i < pgWizard->PageCount(); ++i)
    pgWizard->Pages(i)->SetTabVisible(false);
  edtNaam->OnExit = [this](TObject *s) { edtNaamExit(s); };
  for (TEdit *e : {edtPostcode, edtProjectPostcode})
    e->SetCharCase(ecUpperCase);
  for (TComboBox *box : {edtGroep, edtRayon, edtDistrict})
    box->SetStyle(csDropDownList);
  edtRayon->OnChange = [this](TObject *s) { edtRayonChange(s); };
  edtDistrict->OnChange = [this](TObject *s) { edtDistrictChange(s); };
}

// ---------------------------------------------------------------- group, region and district

void TFrmWizRelatie::FillRegions() {
  // The regions without a district and those of the district chosen; all without a district.
  const int district = tl::relations::CodeAt(edtDistrict, FDistricts);
  tl::relations::FillCodeList(edtRayon, FRegions,
                              "select RA_ID, RA_NAAM from TBL_RAYONS where (:D1 <= 0) or (RA_DISTRICT is null) or "
                              "(RA_DISTRICT = :D2) order by RA_ID",
                              true, {{"D1", district}, {"D2", district}});
}

void TFrmWizRelatie::edtRayonChange(TObject *) {
  TDmAddEditRelation *be = Be();
  const int region = tl::relations::CodeAt(edtRayon, FRegions);
  be->RegionId = region > 0 ? region : -1;
  // The district follows the region where regions belong to districts.
  const int regionDistrict = region > 0 ? SelectSingleValue("select RA_DISTRICT from TBL_RAYONS where RA_ID = :ID", {{"ID", region}}).AsInteger() : 0;
  if (region > 0 && (be->DistrictHasRegions(be->DistrictId) || regionDistrict > 0)) {
    be->DistrictId = regionDistrict > 0 ? regionDistrict : -1;
    tl::relations::SelectCode(edtDistrict, FDistricts, std::max(0, be->DistrictId));
  }
}

void TFrmWizRelatie::edtDistrictChange(TObject *) {
  TDmAddEditRelation *be = Be();
  const int district = tl::relations::CodeAt(edtDistrict, FDistricts);
  be->DistrictId = district > 0 ? district : -1;
  // A region of another district does not stay with this one.
  if (be->RegionId > 0 && be->RegionHasDistrict(be->RegionId) &&
      SelectSingleValue("select RA_DISTRICT from TBL_RAYONS where RA_ID = :ID", {{"ID", be->RegionId}}).AsInteger() != district)
    be->RegionId = -1;
  FillRegions();
  tl::relations::SelectCode(edtRayon, FRegions, std::max(0, be->RegionId));
}

// ---------------------------------------------------------------- address look-ups

bool TFrmWizRelatie::AddressText(std::string &text) {
  try {
    text = tl::maps::GeoAddressText(Trim(edtAdres->Text()), Trim(edtHuisnummer->Text()), Trim(edtPostcode->Text()),
                                    Trim(edtPlaats->Text()));
    return true;
  } catch (const EGeoCodeError &) {
    Warn(Format(TranslateText("Het adres %s is niet volledig, er moet een geldige straat, huisnummer, postcode en plaats "
                              "ingevuld worden."),
                {std::string()}),
         edtAdres);
    return false;
  }
}

std::string TFrmWizRelatie::CountryIso() {
  // The country list of the payroll area names the ISO codes; without it the service goes by the address.
  if (!TableExists("TBL_ALGEMEEN_KODE_LAND"))
    return "";
  return Trim(SelectSingleValue("select ldisocode from tbl_algemeen_kode_land where ld_country_id = :ID", {{"ID", Be()->CountryId}})
                  .AsString());
}

namespace {
std::string Shown(const std::string &coordinate) { return StringReplace(coordinate, ".", ",", rfReplaceAll); }
std::string Stored(const std::string &coordinate) {
  const std::string t = StringReplace(Trim(coordinate), ",", ".", rfReplaceAll);
  return t == "0" ? std::string() : t;
}
} // namespace

void TFrmWizRelatie::btnRetrieveGPSCoordinatesClick(TObject *) {
  std::string text;
  if (!AddressText(text))
    return;
  bool partial = false;
  std::string found, type, error, longitude, latitude;
  if (!MapsGeocode(text, Trim(edtPostcode->Text()), CountryIso(), partial, found, type, error, longitude, latitude)) {
    Warn(Format(TranslateText("Het adres %s %s %s kan niet gevonden worden via Google geocoding. De foutboodschap = %s ."),
                {std::string(), found.empty() ? text : found, std::string(), error}),
         nullptr);
    return;
  }
  const std::vector<TVarRec> args = {std::string(), found, std::string(), "\n", Shown(latitude), Shown(longitude)};
  if (type == "ROOFTOP" && !partial) {
    Warn(Format(TranslateText("Het adres %s %s %s is correct. %s latitude = %s longitude = %s."), args), nullptr, true);
  } else if (MessageDlgTitled(Application->Title(),
                              Format(TranslateText("Het adres %s %s %s is gedeeltelijk correct. %s latitude = %s longitude = %s."),
                                     args) +
                                  "\n" + TranslateText("Wilt u de GPS coordinaten toch overnemen?"),
                              mtConfirmation, mbYesNo, mbNo) != mrYes) {
    return;
  }
  edtLatitude->SetText(Shown(latitude));
  edtLongitude->SetText(Shown(longitude));
}

void TFrmWizRelatie::btnTestAddressViaGoogleClick(TObject *) {
  std::string text;
  if (!AddressText(text))
    return;
  auto q = NewQuery();
  q->SQL()->SetText("select first 1 WG_ADRES, WG_POSTCODE, WG_PLAATS, upper(WG_KODE_LAND) as Landcode from TBL_WERKGEVER_NAW");
  q->Open();
  if (q->Eof())
    return;
  const auto plus = [](const std::string &s) { return StringReplace(Trim(s), " ", "+", rfReplaceAll); };
  const std::string employer = plus(q->FieldByName("WG_ADRES")->AsString()) + "," +
                               plus(q->FieldByName("WG_POSTCODE")->AsString()) + "+" +
                               plus(q->FieldByName("WG_PLAATS")->AsString());
  std::string foundHere, foundEmployer, error;
  double distance = 0;
  if (MapsDistance(text, employer, q->FieldByName("WG_POSTCODE")->AsString(), CountryIso(),
                   q->FieldByName("Landcode")->AsString(), Trim(edtPostcode->Text()), foundHere, foundEmployer, error,
                   distance)) {
    Be()->AddressVerified = true;
    Warn(Format(TranslateText("Het adres %s %s %s is correct.%s Afstand naar %s = %s."),
                {std::string(), foundHere, std::string(), "\n", foundEmployer, FormatFloat("0.0", distance) + " km"}),
         nullptr, true);
  } else {
    Be()->AddressVerified = false;
    Warn(Format(TranslateText("Het adres %s %s  %s kan niet gevonden worden via Google afstand.%sDe foutboodschap is: %s%s."),
                {std::string(), text, std::string(), "\n\n", error, std::string()}),
         nullptr);
  }
}

std::string TFrmWizRelatie::KindName(int kind) {
  return TranslateText(SelectSingleValue("select DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_GROUP = 'RS' and DS_VALUE = :V",
                                         {{"V", std::to_string(kind)}})
                           .AsString());
}

void TFrmWizRelatie::Prepare(TDmWizRelation *wizard, TDmWizRelation::TWizardKind kind) {
  FWizard = wizard;
  FKind = kind;
  SetCaption(TranslateText("Relatie"));
  const auto route = Route();
  ShowPage(route.front());
}

std::vector<TTabSheet *> TFrmWizRelatie::Route() const {
  const TQVSession *s = Session();
  auto has = [s](int a) { return !s || s->HasActivity(a); };
  if (FKind == TDmWizRelation::wkEdit)
    return {tabNummerNaam, tabAdres};
  if (FKind == TDmWizRelation::wkProject)
    return {tabProjectAanmaken, tabProjectAdres};
  if (FKind == TDmWizRelation::wkAddress) {
    // An establishment address keeps its kind: only its data can change.
    if (Be() && Be()->Editing && Be()->AddressKind == 1)
      return {tabAdres};
    return {tabAdrestype, tabAdres};
  }
  const int kind = Be() ? Be()->RelationKind : 0;
  std::vector<TTabSheet *> route = {tabRelatietype};
  if (kind == 1 && has(1005))
    route.push_back(tabDebiteur);
  route.insert(route.end(), {tabNummerNaam, tabAdres, tabTelefoon});
  if (kind == 11 && has(1007)) {
    route.push_back(tabProjectAanmaken);
    if (chkMaakProjectVanDebiteur->Checked())
      route.push_back(tabProjectAdres);
  }
  return route;
}

TTabSheet *TFrmWizRelatie::CurrentPage() const { return FPage; }

void TFrmWizRelatie::ShowPage(TTabSheet *page) {
  FPage = page;
  pgWizard->SetActivePage(page);
  lblStap->SetCaption(TranslateText(page->Caption()));
  struct Help {
    TTabSheet *Page;
    const char *Text;
  } help[] = {{tabRelatietype, "Selecteer welk type relatie u wilt toevoegen."},
              {tabDebiteur, "Selecteer bij welke debiteur dit project hoort."},
              {tabNummerNaam, ""},
              {tabAdres, "Het vestigingsadres van deze relatie."},
              {tabTelefoon, ""},
              {tabProjectAanmaken, "Project aanmaken van deze debiteur."},
              {tabProjectAdres, "Het vestigingsadres van deze project."},
              {tabAdrestype, ""}};
  for (const Help &h : help)
    if (h.Page == page)
      lblHulp->SetCaption(*h.Text ? TranslateText(h.Text) : std::string());
  LoadPage(page);
  UpdateButtons();
}

void TFrmWizRelatie::UpdateButtons() {
  const auto route = Route();
  const auto it = std::find(route.begin(), route.end(), FPage);
  const bool last = it == route.end() || it + 1 == route.end();
  btnVorige->SetEnabled(it != route.begin());
  btnVolgende->SetEnabled(!last);
  btnVoltooien->SetEnabled(last);
  if (FPage == tabRelatietype) {
    btnAdd->SetEnabled(grdInactive->Items()->Count() > 0 && grdActive->Items()->Count() == 0);
    btnRemove->SetEnabled(grdActive->Items()->Count() > 0);
  }
}

void TFrmWizRelatie::FillKindLists() {
  grdActive->Items()->Clear();
  grdInactive->Items()->Clear();
  for (int k : Be()->ActiveKinds)
    grdActive->Items()->AddObject(KindName(k), reinterpret_cast<TObject *>(static_cast<intptr_t>(k)));
  for (int k : Be()->AvailableKinds)
    grdInactive->Items()->AddObject(KindName(k), reinterpret_cast<TObject *>(static_cast<intptr_t>(k)));
  if (grdInactive->Items()->Count() > 0)
    grdInactive->SetItemIndex(0);
}

void TFrmWizRelatie::LoadPage(TTabSheet *page) {
  TDmAddEditRelation *be = Be();
  if (page == tabRelatietype) {
    be->LoadAvailableKinds();
    FillKindLists();
  } else if (page == tabAdrestype) {
    lstAdrestype->Items()->Clear();
    AddressKinds.clear();
    auto q = NewQuery();
    q->SQL()->SetText("select DS_VALUE, DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_GROUP = 'AT' and "
                      "cast(DS_VALUE as integer) > 1 order by DS_VALUE");
    q->Open();
    for (; !q->Eof(); q->Next()) {
      AddressKinds.push_back(q->Fields()[0]->AsInteger());
      lstAdrestype->Items()->Add(TranslateText(q->Fields()[1]->AsString()));
      if (AddressKinds.back() == be->AddressKind)
        lstAdrestype->SetItemIndex(lstAdrestype->Items()->Count() - 1);
    }
  } else if (page == tabDebiteur) {
    lstDebiteur->Items()->Clear();
    FDebtorIds.clear();
    auto q = NewQuery();
    q->SQL()->SetText("select REL_ID, CN_MORE_ID, CN_LASTNAME from VW_DEBITEUR order by CN_MORE_ID");
    q->Open();
    for (; !q->Eof(); q->Next()) {
      FDebtorIds.push_back(q->Fields()[0]->AsInteger());
      lstDebiteur->Items()->Add(q->Fields()[1]->AsString() + "  " + q->Fields()[2]->AsString());
      if (q->Fields()[0]->AsInteger() == be->BaseRelationId)
        lstDebiteur->SetItemIndex(lstDebiteur->Items()->Count() - 1);
    }
  } else if (page == tabNummerNaam) {
    be->AssignNewNumber();
    edtNummer->SetText(std::to_string(be->RelationNumber));
    edtNummer->SetEnabled(!be->Editing || be->RelationKind != 1);
    edtNaam->SetText(be->Name);
    edtExtraNaam->SetText(be->ExtraName);
    edtZoekNaam->SetText(be->SearchName);
    // Projects are grouped and lie in a region and a district.
    const bool project = be->RelationKind == 1;
    for (const char *name : {"lblGroep", "edtGroep", "lblRayon", "edtRayon", "lblDistrict", "edtDistrict"})
      Find<TControl>(name)->SetVisible(project);
    if (project) {
      tl::relations::FillCodeList(edtGroep, FGroups,
                                  "select PG_KODE, PG_OMSCHRIJVING from TBL_PROJECT_GROEPEN order by PG_OMSCHRIJVING", true);
      tl::relations::SelectCode(edtGroep, FGroups, std::max(0, be->GroupId));
      tl::relations::FillCodeList(edtDistrict, FDistricts, "select DIS_ID, DIS_NAAM from TBL_DISTRICTEN order by DIS_NAAM",
                                  true);
      tl::relations::SelectCode(edtDistrict, FDistricts, std::max(0, be->DistrictId));
      FillRegions();
      tl::relations::SelectCode(edtRayon, FRegions, std::max(0, be->RegionId));
    }
  } else if (page == tabAdres) {
    edtTAV->SetText(be->Attention);
    edtAdres->SetText(be->Street);
    edtHuisnummer->SetText(be->HouseNumber);
    EdtNumberSuffix->SetText(be->NumberSuffix);
    edtPostcode->SetText(be->ZipCode);
    edtPlaats->SetText(be->City);
    const bool vat = !be->AddressWizardMode && (be->RelationKind == 11 || be->RelationKind == 12 || be->RelationKind == 23);
    edtBtwNummer->SetVisible(vat);
    Find<TLabel>("lblBtwNummer")->SetVisible(vat);
    edtBtwNummer->SetText(be->VatNumber);
    if (be->CountryId <= 0)
      be->CountryId = 1;
    // Projects and employees are found on the map by their coordinates.
    pnlGPSInfo->SetVisible(!be->AddressWizardMode && (be->RelationKind == 1 || be->RelationKind == 13));
    const TQVSession *session = Session();
    btnRetrieveGPSCoordinates->SetVisible(!session || session->HasActivity(1062));
    edtLatitude->SetText(Shown(be->Latitude));
    edtLongitude->SetText(Shown(be->Longitude));
    cbAdjustGPSManually->SetChecked(be->ProjectGpsResult == 5);
  } else if (page == tabTelefoon) {
    edtTelefoonnummer->SetText(be->Phone);
    edtFaxnummer->SetText(be->Fax);
    edtEmail->SetText(be->Email);
  } else if (page == tabProjectAanmaken) {
    chkMaakProjectVanDebiteur->SetChecked(be->MakeProject);
    if (edtProjectNummer->Text().empty() || edtProjectNummer->Text() == "0") {
      int number = be->RelationNumber;
      if (be->ProjectNumberFromDebtor)
        for (int i = 0; i < be->ProjectNumberDigits; ++i)
          number *= 10;
      if (FKind == TDmWizRelation::wkProject || be->ProjectNumberFromDebtor) {
        // For an existing debtor the proposal is the next free project number.
        auto probe = TDMQuorvanel::Make<TDmAddEditRelation>();
        probe->RelationKind = 1;
        probe->ParentId = be->RelationId;
        probe->ProjectNumberFromDebtor = be->ProjectNumberFromDebtor;
        probe->ProjectNumberDigits = be->ProjectNumberDigits;
        probe->AssignNewNumber();
        number = probe->RelationNumber;
      }
      edtProjectNummer->SetText(std::to_string(number));
    }
    if (be->MakeProject && edtProjectNaam->Text().empty()) {
      edtProjectNaam->SetText(be->ProjectName.empty() ? be->Name : be->ProjectName);
      edtProjectExtraNaam->SetText(be->ProjectExtraName.empty() ? be->ExtraName : be->ProjectExtraName);
      edtProjectZoekNaam->SetText(be->ProjectSearchName.empty() ? be->SearchName : be->ProjectSearchName);
    }
    chkMaakProjectVanDebiteurClick(nullptr);
  } else if (page == tabProjectAdres) {
    edtProjectAdres->SetText(be->ProjectStreet);
    edtProjectHuisnummer->SetText(be->ProjectHouseNumber);
    edtProjectPostcode->SetText(be->ProjectZipCode);
    edtProjectPlaats->SetText(be->ProjectCity);
  }
}

bool TFrmWizRelatie::Warn(const std::string &text, TWinControl *focus, bool information) {
  MessageDlgTitled(information ? Application->Title() : TranslateText("Relatie"), TranslateText(text),
                   information ? mtInformation : mtWarning, mbOK, mbOK);
  if (focus && focus->CanFocus())
    focus->SetFocus();
  return false;
}

bool TFrmWizRelatie::CheckPage(TTabSheet *page) {
  TDmAddEditRelation *be = Be();
  if (page == tabRelatietype) {
    if (grdActive->Items()->Count() == 0)
      return Warn("U moet een relatietype kiezen.", grdInactive);
  } else if (page == tabAdrestype) {
    const int i = lstAdrestype->ItemIndex();
    if (i < 0)
      return Warn("Adrestype", lstAdrestype, true);
    for (const std::string &used : SplitString(be->UsedAddressKinds, ","))
      if (used == std::to_string(AddressKinds[i])) {
        MessageDlgTitled(TranslateText("Relatiebeheer"),
                         TranslateText("Het adrestype dat u gekozen, wordt al een keer gebruikt. Kies een ander adrestype"),
                         mtInformation, mbOK, mbOK);
        return false;
      }
  } else if (page == tabDebiteur) {
    if (lstDebiteur->ItemIndex() < 0)
      return Warn("Selecteer bij welke debiteur dit project hoort.", lstDebiteur, true);
  } else if (page == tabNummerNaam) {
    if (Trim(edtNaam->Text()).empty())
      return Warn("U moet tenminste een naam opgeven.", edtNaam);
    if (ToInt(edtNummer->Text(), -1) < 0)
      edtNummer->SetText("0");
    if (ToInt(edtNummer->Text(), 0) == 0)
      return Warn("U moet tenminste een nummer opgeven.", edtNummer, true);
    if (!be->NumberAvailable(ToInt(edtNummer->Text(), 0), be->RelationKind))
      return Warn("Dit nummer is reeds in gebruik. Kies een nieuw nummer", edtNummer, true);
  } else if (page == tabAdres && be->AddressMandatory) {
    if (Trim(edtAdres->Text()).empty())
      return Warn("U moet tenminste een adres invullen.", edtAdres);
    if (Trim(edtHuisnummer->Text()).empty() && TDMRelations::CountryCode() != "FR")
      return Warn("U moet tenminste een huisnummer invullen.", edtHuisnummer);
    if (Trim(edtPostcode->Text()).empty())
      return Warn("U moet tenminste een postcode invullen.", edtPostcode);
    if (Trim(edtPlaats->Text()).empty())
      return Warn("U moet tenminste een plaats invullen.", edtPlaats);
  } else if (page == tabProjectAanmaken && chkMaakProjectVanDebiteur->Checked()) {
    const int number = ToInt(edtProjectNummer->Text(), 0);
    auto probe = TDMQuorvanel::Make<TDmAddEditRelation>();
    if (!probe->NumberAvailable(number, 1))
      return Warn("Dit nummer is reeds in gebruik. Kies een nieuw nummer.", edtProjectNummer, true);
    if (number == 0)
      return Warn("Projectnummer moet groter dan 0 zijn.", edtProjectNummer, true);
    if (Trim(edtProjectNaam->Text()).empty())
      return Warn("U moet tenminste een naam opgeven.", edtProjectNaam);
  }
  return true;
}

void TFrmWizRelatie::SavePage(TTabSheet *page) {
  TDmAddEditRelation *be = Be();
  if (page == tabRelatietype) {
    const int kind = static_cast<int>(reinterpret_cast<intptr_t>(grdActive->Items()->Objects(0)));
    if (be->RelationKind != kind)
      be->RelationNumber = 0;
    be->RelationKind = kind;
    SetCaption(Format(TranslateText("%s invoeren"), {KindName(kind)}));
  } else if (page == tabAdrestype) {
    const int i = lstAdrestype->ItemIndex();
    if (i >= 0 && be->AddressKind != 1)
      be->AddressKind = AddressKinds[i];
  } else if (page == tabDebiteur) {
    const int i = lstDebiteur->ItemIndex();
    if (i >= 0 && i < static_cast<int>(FDebtorIds.size())) {
      be->ParentId = FDebtorIds[i];
      be->BaseRelationId = FDebtorIds[i];
    }
  } else if (page == tabNummerNaam) {
    // The name field may be left by the Next button itself: its empty search name is filled here
    // as well.
    edtNaamExit(edtNaam);
    be->RelationNumber = ToInt(edtNummer->Text(), 0);
    be->Name = Trim(edtNaam->Text());
    be->ExtraName = Trim(edtExtraNaam->Text());
    be->SearchName = Trim(edtZoekNaam->Text());
    if (be->RelationKind == 1) {
      const int group = tl::relations::CodeAt(edtGroep, FGroups);
      be->GroupId = group > 0 ? group : -1;
    }
  } else if (page == tabAdres) {
    be->Attention = Trim(edtTAV->Text());
    be->Street = Trim(edtAdres->Text());
    be->HouseNumber = Trim(edtHuisnummer->Text());
    be->NumberSuffix = Trim(EdtNumberSuffix->Text());
    be->ZipCode = Trim(edtPostcode->Text());
    be->City = Trim(edtPlaats->Text());
    be->VatNumber = Trim(edtBtwNummer->Text());
    if (pnlGPSInfo->Visible()) {
      be->Latitude = Stored(edtLatitude->Text());
      be->Longitude = Stored(edtLongitude->Text());
      if (cbAdjustGPSManually->Checked())
        be->ProjectGpsResult = 5;
    }
    // A debtor's project starts with the debtor's address.
    if (be->ProjectStreet.empty()) be->ProjectStreet = be->Street;
    if (be->ProjectHouseNumber.empty()) be->ProjectHouseNumber = be->HouseNumber;
    if (be->ProjectNumberSuffix.empty()) be->ProjectNumberSuffix = be->NumberSuffix;
    if (be->ProjectZipCode.empty()) be->ProjectZipCode = be->ZipCode;
    if (be->ProjectCity.empty()) be->ProjectCity = be->City;
    if (be->ProjectAttention.empty()) be->ProjectAttention = be->Attention;
    be->ProjectCountry = std::to_string(be->CountryId);
  } else if (page == tabTelefoon) {
    be->Phone = Trim(edtTelefoonnummer->Text());
    be->Fax = Trim(edtFaxnummer->Text());
    be->Email = Trim(edtEmail->Text());
  } else if (page == tabProjectAanmaken) {
    be->MakeProject = chkMaakProjectVanDebiteur->Checked();
    if (!be->MakeProject) {
      be->ProjectNumber = 0;
      be->ProjectName = be->ProjectExtraName = be->ProjectSearchName = "";
    } else {
      be->ProjectNumber = ToInt(edtProjectNummer->Text(), 0);
      be->ProjectName = Trim(edtProjectNaam->Text());
      be->ProjectExtraName = Trim(edtProjectExtraNaam->Text());
      be->ProjectSearchName = Trim(edtProjectZoekNaam->Text());
    }
  } else if (page == tabProjectAdres) {
    be->ProjectStreet = Trim(edtProjectAdres->Text());
    be->ProjectHouseNumber = Trim(edtProjectHuisnummer->Text());
    be->ProjectZipCode = Trim(edtProjectPostcode->Text());
    be->ProjectCity = Trim(edtProjectPlaats->Text());
  }
}

void TFrmWizRelatie::btnVolgendeClick(TObject *) {
  if (!CheckPage(FPage))
    return;
  SavePage(FPage);
  const auto route = Route();
  auto it = std::find(route.begin(), route.end(), FPage);
  if (it != route.end() && it + 1 != route.end())
    ShowPage(*(it + 1));
}

void TFrmWizRelatie::btnVorigeClick(TObject *) {
  const auto route = Route();
  auto it = std::find(route.begin(), route.end(), FPage);
  if (it != route.end() && it != route.begin())
    ShowPage(*(it - 1));
}

void TFrmWizRelatie::btnVoltooienClick(TObject *) {
  if (!CheckPage(FPage))
    return;
  SavePage(FPage);
  SetModalResult(mrOk);
}

void TFrmWizRelatie::btnAnnulerenClick(TObject *) {
  if (FKind != TDmWizRelation::wkEdit &&
      MessageDlgTitled(TranslateText("Relatie"), TranslateText("Weet u zeker dat u wilt annuleren?"), mtConfirmation,
                       mbYesNo, mbNo) != mrYes)
    return;
  SetModalResult(mrCancel);
}

void TFrmWizRelatie::btnAddClick(TObject *) {
  const int i = grdInactive->ItemIndex();
  if (i < 0 || grdActive->Items()->Count() > 0)
    return;
  const int kind = static_cast<int>(reinterpret_cast<intptr_t>(grdInactive->Items()->Objects(i)));
  Be()->ActiveKinds = {kind};
  Be()->AvailableKinds.erase(std::remove(Be()->AvailableKinds.begin(), Be()->AvailableKinds.end(), kind),
                             Be()->AvailableKinds.end());
  Be()->RelationKind = kind;
  FillKindLists();
  UpdateButtons();
}

void TFrmWizRelatie::btnRemoveClick(TObject *) {
  if (grdActive->Items()->Count() == 0)
    return;
  Be()->AvailableKinds.push_back(Be()->ActiveKinds.front());
  std::sort(Be()->AvailableKinds.begin(), Be()->AvailableKinds.end());
  Be()->ActiveKinds.clear();
  Be()->RelationKind = 0;
  FillKindLists();
  UpdateButtons();
}

void TFrmWizRelatie::chkMaakProjectVanDebiteurClick(TObject *) {
  const bool on = chkMaakProjectVanDebiteur->Checked();
  Be()->ProjectAddressMode = on;
  edtProjectNummer->SetEnabled(on);
  for (const char *name : {"edtProjectNaam", "edtProjectExtraNaam", "edtProjectZoekNaam", "lblProjectNaam",
                           "lblProjectExtraNaam", "lblProjectZoekNaam"})
    Find<TControl>(name)->SetVisible(on);
  if (on && edtProjectNaam->Text().empty()) {
    edtProjectNaam->SetText(Be()->Name);
    edtProjectExtraNaam->SetText(Be()->ExtraName);
    edtProjectZoekNaam->SetText(Be()->SearchName);
  }
  UpdateButtons();
}

void TFrmWizRelatie::edtNaamExit(TObject *) {
  if (Trim(edtZoekNaam->Text()).empty())
    edtZoekNaam->SetText(Trim(edtNaam->Text()).substr(0, 40));
}
