#include "buildings/Frm_ProjectGegevens.h"

#include "db/DBUtils.h"
#include "db/DbTransaction.h"
#include "db/QVSession.h"
#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/Frm_DescriptionSelection.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TFrmProjectGegevens, TFrmQuorvanel)
TL_FORM_RESOURCE(TFrmProjectGegevens, Frm_ProjectGegevens)

TL_PUBLISHED(TFrmProjectGegevens) {
  P.Method<TNotifyEvent>("DBCDebiteurButtonClick", &TFrmProjectGegevens::DBCDebiteurButtonClick);
  P.Method<TNotifyEvent>("btnRayonClearClick", &TFrmProjectGegevens::btnRayonClearClick);
  P.Method<TNotifyEvent>("btnRayonClick", &TFrmProjectGegevens::btnRayonClick);
  P.Method<TNotifyEvent>("btnDistrictClearClick", &TFrmProjectGegevens::btnDistrictClearClick);
  P.Method<TNotifyEvent>("btnDistrictClick", &TFrmProjectGegevens::btnDistrictClick);
  P.Method<TNotifyEvent>("DBCGroepButtonClick", &TFrmProjectGegevens::DBCGroepButtonClick);
  P.Method<TNotifyEvent>("chkManHourClick", &TFrmProjectGegevens::chkManHourClick);
}

namespace {
const char *const kChangedByOther = "Dit record is intussen door een andere gebruiker gewijzigd of verwijderd";
int IntOr(const Variant &v, int def) { return v.IsNull() || v.IsEmpty() ? def : v.AsInteger(); }
std::string LookupText(const std::string &sql, int value) {
  const Variant v = SelectSingleValue(sql, {{"V", value}});
  return v.IsNull() || v.IsEmpty() ? std::string() : v.AsString();
}
int Choose(const std::string &statement, const std::string &caption, int current) {
  std::string value = current > 0 ? std::to_string(current) : "", description;
  const std::string before = value;
  if (!SelectFromQuery(statement, caption, false, "", value, description) || value == before)
    return -2; // cancelled (or nothing else chosen)
  return StrToIntDef(value, -1);
}
} // namespace

void TFrmProjectGegevens::BindComponents() {
  TFrmQuorvanel::BindComponents();
  Bind(DBCDebiteur, "DBCDebiteur");
  Bind(DBCRayon, "DBCRayon");
  Bind(DBEDistrict, "DBEDistrict");
  Bind(DBCGroep, "DBCGroep");
  Bind(pnlToeslagUren, "pnlToeslagUren");
  Bind(rgToeslagSoort, "rgToeslagSoort");
  Bind(chkManHour, "chkManHour");
}

void TFrmProjectGegevens::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  for (const char *item : {"Geen toeslagen", "Permanente toeslagen", "Incidentele toeslagen", "Feestdag toeslagen"})
    rgToeslagSoort->Items()->Add(TranslateText(item));
  TQVSessionList *list = GetSessionList();
  const TQVSession *s = list ? list->CurrentSession() : nullptr;
  chkManHour->SetVisible(!s || s->HasUserRight(35000));
  bool surcharges = false;
  try {
    surcharges = FieldExists("TBL_QUORVANEL", "QV_DEFTOESLAGSOORT") &&
                 SelectSingleValue("select first 1 QV_DEFTOESLAGSOORT from TBL_QUORVANEL").AsString() == "T";
  } catch (const Exception &) {
    // without an administration (the window-fit check) the panel stays hidden
  }
  pnlToeslagUren->SetVisible(surcharges);
}

void TFrmProjectGegevens::ShowRelation(int relId) {
  RelationId = relId;
  Load();
  Fill();
}

void TFrmProjectGegevens::Load() {
  FNumber = Region = District = Group = DebtorId = -1;
  auto q = NewQuery();
  tl::db::OpenWith(*q,
                   "select R.REL_PARENT_ID, G.GB_GEBOUWNUMMER, G.GB_RAYONKODE, G.GB_DISTRICT, G.GB_GROEPKODE, "
                   "G.GB_TOESLAG_SOORT, G.GB_MANHOUR from VW_RELATION R inner join TBL_GEBOUW_NAW G on "
                   "G.GB_GEBOUWNUMMER = R.CN_MORE_ID where R.REL_ID = :ID and R.REL_KIND_ID = 1",
                   {{"ID", RelationId}});
  if (q->Eof())
    return;
  FNumber = q->FieldByName("GB_GEBOUWNUMMER")->AsInteger();
  Region = IntOr(q->FieldByName("GB_RAYONKODE")->AsVariant(), -1);
  District = IntOr(q->FieldByName("GB_DISTRICT")->AsVariant(), -1);
  Group = IntOr(q->FieldByName("GB_GROEPKODE")->AsVariant(), -1);
  DebtorId = IntOr(q->FieldByName("REL_PARENT_ID")->AsVariant(), -1);
  FFilling = true;
  rgToeslagSoort->SetItemIndex(IntOr(q->FieldByName("GB_TOESLAG_SOORT")->AsVariant(), 0));
  FManHour = q->FieldByName("GB_MANHOUR")->AsString();
  chkManHour->SetChecked(FManHour == "T");
  FFilling = false;
}

void TFrmProjectGegevens::Fill() {
  DBCDebiteur->SetText(DebtorId > 0 ? LookupText("select CN_LASTNAME || ' (' || CN_MORE_ID || ')' from VW_RELATION where "
                                           "REL_ID = :V",
                                           DebtorId)
                                    : "");
  DBCRayon->SetText(LookupText("select RA_NAAM from TBL_RAYONS where RA_ID = :V", Region));
  DBEDistrict->SetText(LookupText("select DIS_NAAM from TBL_DISTRICTEN where DIS_ID = :V", District));
  DBCGroep->SetText(LookupText("select PG_OMSCHRIJVING from TBL_PROJECT_GROEPEN where PG_KODE = :V", Group));
  for (TControl *c : std::initializer_list<TControl *>{DBCDebiteur, DBCRayon, DBEDistrict, DBCGroep, chkManHour})
    c->SetEnabled(FNumber >= 0);
}

bool TFrmProjectGegevens::Store(int region, int district, int group) {
  const int n = tl::db::ExecCounted(
      DefaultDatabaseName,
      "update TBL_GEBOUW_NAW set GB_RAYONKODE = :R, GB_DISTRICT = :D, GB_GROEPKODE = :G where GB_GEBOUWNUMMER = :NR "
      "and coalesce(GB_RAYONKODE, -1) = :OR and coalesce(GB_DISTRICT, -1) = :OD and coalesce(GB_GROEPKODE, -1) = :OG",
      {{"R", region}, {"D", district}, {"G", group}, {"NR", FNumber}, {"OR", Region}, {"OD", District}, {"OG", Group}});
  if (n == 0) {
    MessageDlgTitled(Application->Title(), TranslateText(kChangedByOther), mtWarning, mbOK, mbOK);
    return false;
  }
  Region = region;
  District = district;
  Group = group;
  Fill();
  return true;
}

void TFrmProjectGegevens::btnRayonClearClick(TObject *) {
  if (FNumber >= 0)
    Store(-1, District, Group);
}

void TFrmProjectGegevens::btnDistrictClearClick(TObject *) {
  if (FNumber >= 0)
    Store(Region, -1, Group);
}

void TFrmProjectGegevens::ChooseRegion(int region) {
  if (FNumber < 0)
    return;
  const int regionDistrict = IntOr(SelectSingleValue("select RA_DISTRICT from TBL_RAYONS where RA_ID = :ID", {{"ID", region}}), -1);
  const bool districtHasRegions =
      SelectSingleValue("select count(*) from TBL_RAYONS where RA_DISTRICT = :DistrictId", {{"DistrictId", District}}).AsInteger() > 0;
  int district = District;
  if (districtHasRegions || regionDistrict > 0)
    district = regionDistrict;
  Store(region, district, Group);
}

void TFrmProjectGegevens::ChooseDistrict(int district) {
  if (FNumber < 0)
    return;
  const bool hasRegions =
      SelectSingleValue("select count(*) from TBL_RAYONS where RA_DISTRICT = :D", {{"D", district}}).AsInteger() > 0;
  const int regionDistrict =
      IntOr(SelectSingleValue("select RA_DISTRICT from TBL_RAYONS where RA_ID = :RegionId", {{"RegionId", Region}}), -1);
  Store(!hasRegions && regionDistrict > 0 ? -1 : Region, district, Group);
}

void TFrmProjectGegevens::ChooseGroup(int group) {
  if (FNumber >= 0)
    Store(Region, District, group);
}

void TFrmProjectGegevens::btnRayonClick(TObject *) {
  if (FNumber < 0)
    return;
  // The regions without district, those of the project's district, or all when it has none.
  const std::string where = District > 0 ? " where R.RA_DISTRICT is null or R.RA_DISTRICT <= 0 or R.RA_DISTRICT = " +
                                               std::to_string(District)
                                         : "";
  const int chosen = Choose("select R.RA_ID as DS_VALUE, R.RA_NAAM as DS_DESCRIPTION from TBL_RAYONS R" + where +
                                " order by R.RA_ID",
                            TranslateText("Selecteer een rayon."), Region);
  if (chosen != -2)
    ChooseRegion(chosen);
}

void TFrmProjectGegevens::btnDistrictClick(TObject *) {
  if (FNumber < 0)
    return;
  const int regionDistrict =
      IntOr(SelectSingleValue("select RA_DISTRICT from TBL_RAYONS where RA_ID = :R", {{"R", Region}}), -1);
  const std::string where =
      Region > 0 ? " where D.DIS_ID = " + std::to_string(regionDistrict) +
                       " or not exists (select 1 from TBL_RAYONS R where R.RA_DISTRICT = D.DIS_ID)"
                 : "";
  const int chosen = Choose("select D.DIS_ID as DS_VALUE, D.DIS_NAAM as DS_DESCRIPTION from TBL_DISTRICTEN D" + where +
                                " order by D.DIS_ID",
                            TranslateText("Selecteer een district."), District);
  if (chosen != -2)
    ChooseDistrict(chosen);
}

void TFrmProjectGegevens::DBCGroepButtonClick(TObject *) {
  if (FNumber < 0)
    return;
  const int chosen = Choose("select PG_KODE as DS_VALUE, PG_OMSCHRIJVING as DS_DESCRIPTION from TBL_PROJECT_GROEPEN "
                            "order by PG_KODE",
                            TranslateText("Selecteer een project groep."), Group);
  if (chosen != -2)
    ChooseGroup(chosen);
}

void TFrmProjectGegevens::chkManHourClick(TObject *) {
  if (FFilling || FNumber < 0)
    return;
  const std::string value = chkManHour->Checked() ? "T" : "F";
  const int n = tl::db::ExecCounted(DefaultDatabaseName,
                                    "update TBL_GEBOUW_NAW set GB_MANHOUR = :V where GB_GEBOUWNUMMER = :NR and "
                                    "coalesce(GB_MANHOUR, '') = :OLD",
                                    {{"V", value}, {"NR", FNumber}, {"OLD", FManHour}});
  if (n == 0)
    MessageDlgTitled(Application->Title(), TranslateText(kChangedByOther), mtWarning, mbOK, mbOK);
  else
    FManHour = value;
}

void TFrmProjectGegevens::DBCDebiteurButtonClick(TObject *) {
  if (RelationId < 0)
    return;
  std::string value, description;
  const std::string before = DebtorId > 0 ? std::to_string(DebtorId) : "";
  value = before;
  if (!SelectFromQuery("select REL_ID as DS_VALUE, CN_LASTNAME || ' (' || CN_MORE_ID || ')' as DS_DESCRIPTION from "
                       "VW_RELATION where REL_KIND_ID = 11 order by CN_MORE_ID",
                       TranslateText("Selecteer de debiteur waaronder dit project valt."), false, "", value, description) ||
      value.empty() || value == before)
    return;
  ChangeDebtor(StrToIntDef(value, -1));
}

void TFrmProjectGegevens::ChangeDebtor(int debtorRelId) {
  if (debtorRelId <= 0 || debtorRelId == DebtorId)
    return;
  const int old = DebtorId;
  try {
    tl::db::TTransactionScope tx;
    const int n = tl::db::ExecCounted(DefaultDatabaseName,
                                      "update TBL_RELATIONS set REL_PARENT_ID = :NEW where REL_ID = :ID and "
                                      "coalesce(REL_PARENT_ID, -1) = :OLD",
                                      {{"NEW", debtorRelId}, {"ID", RelationId}, {"OLD", old}});
    if (n == 0) {
      tx.Rollback();
      MessageDlgTitled(Application->Title(), TranslateText(kChangedByOther), mtWarning, mbOK, mbOK);
      return;
    }
    const int contracts = SelectSingleValue("select count(*) from TBL_PROJECT_CONTRACT where PC_PROJECT_ID = :P",
                                            {{"P", RelationId}})
                              .AsInteger();
    if (contracts > 0 &&
        MessageDlgTitled(TranslateText("Confirmation"),
                         TranslateText("Do you also want to change the debtor of the contracts of this project to the new "
                                       "chosen debtor?"),
                         mtConfirmation, mbYesNo, mbNo) == mrYes) {
      const std::string contractsOfProject =
          "CON_ID in (select PC_CONTRACT_ID from TBL_PROJECT_CONTRACT where PC_PROJECT_ID = :P)";
      const int debtors = SelectSingleValue("select count(distinct CON_DEBITEUR) from TBL_CONTRACT where " +
                                                contractsOfProject,
                                            {{"P", RelationId}})
                              .AsInteger();
      bool all = debtors < 2;
      if (!all)
        all = MessageDlgTitled(TranslateText("Confirmation"),
                               TranslateText("It is noticed that the following contracts are assigned to a different "
                                             "debtor then the old debtor of this project, do you want to change these "
                                             "contracts also to the new chosen debtor?"),
                               mtConfirmation, mbYesNo, mbNo) == mrYes;
      tl::db::ExecWith(DefaultDatabaseName,
                       "update TBL_CONTRACT set CON_DEBITEUR = :NEW where " + contractsOfProject +
                           (all ? std::string() : " and CON_DEBITEUR = :OLD"),
                       all ? std::vector<std::pair<std::string, Variant>>{{"NEW", debtorRelId}, {"P", RelationId}}
                           : std::vector<std::pair<std::string, Variant>>{{"NEW", debtorRelId}, {"P", RelationId}, {"OLD", old}});
      // The open work flow items of the project follow (all of them while the items keep no state).
      const bool states = FieldExists("TBL_WORKFLOW", "WF_STATE");
      tl::db::ExecWith(DefaultDatabaseName,
                       std::string("update TBL_WORKFLOW set WF_DEBITEUR = :NEW where WF_PROJECT = :P") +
                           (states ? " and coalesce(WF_STATE, 0) < 2" : ""),
                       {{"NEW", debtorRelId}, {"P", RelationId}});
    }
    tx.Commit();
    DebtorId = debtorRelId;
    Fill();
  } catch (const Exception &e) {
    MessageDlgTitled(Application->Title(), TranslateText(e.what()), mtWarning, mbOK, mbOK);
  }
}
