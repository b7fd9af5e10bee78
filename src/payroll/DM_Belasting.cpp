#include "payroll/DM_Belasting.h"

#include "db/DBHooks.h"
#include "payroll/PayrollFields.h"
#include "payroll/un_Periodes.h"
#include "platform/db/DB.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/SysUtils.h"

TL_IMPLEMENT_COMPONENT(TDM_Belasting, TDMQuorvanel)
TL_REGISTER_CLASS(TDM_Belasting)

TDM_Belasting *DM_Belasting = nullptr;

using tl::db::Tr;

TDM_Belasting::TDM_Belasting(TComponent *owner) : TDMQuorvanel(owner) {
  auto table = [this](const char *name, const char *tableName, const char *order, bool readOnly) {
    auto *t = new TUniQvTable(this);
    t->SetName(name);
    t->SetDatabaseName(DefaultDatabaseName);
    t->SetTableName(tableName);
    t->SetOrderFields(order);
    t->SetReadOnly(readOnly);
    return t;
  };
  Tbl_Belasting_Loonbelasting = table("Tbl_Belasting_Loonbelasting", "TBL_BELASTING_LOONBELASTING", "BL_ID", true);
  Tbl_Belasting_LoonheffingSub = table("Tbl_Belasting_LoonheffingSub", "TBL_BELASTING_LOONHEFFINGSUB", "BLS_ID", true);
  Tbl_Belasting_Percentages = table("Tbl_Belasting_Percentages", "TBL_BELASTING_PERCENTAGES", "BV_PERIONUMMER", false);
  Tbl_Belasting_Tariefgroepen =
      table("Tbl_Belasting_Tariefgroepen", "TBL_BELASTING_TARIEFGROEPEN", "TB_KODE_TARIEFGROEP", true);
  tblBerekeningPremiesTemplates =
      table("tblBerekeningPremiesTemplates", "TBL_BEREKENING_PREMIES_TEMPLATE", "BPT_ID", false);
  Tbl_Berekening_Premie = table("Tbl_Berekening_Premie", "TBL_BEREKENING_PREMIES", "BP_ID;BP_PERIODE", false);
  Tbl_PremieDesc = table("Tbl_PremieDesc", "TBL_FINANCE_PREMIE_DESC", "FD_PRM_NUMMER", false);
  qryEducationDeduction = new TUniQvQuery(this);
  qryEducationDeduction->SetName("qryEducationDeduction");
  qryEducationDeduction->SetDatabaseName(DefaultDatabaseName);
  qryEducationDeduction->SQL()->SetText(
      "Select ds_value as id, ds_description as Description from TBL_DESCRIPTIONS where ds_group = 'AFDOND' "
      "order by ds_value");

  Tbl_Belasting_Percentages->OnCalcFields = [](TDataSet *ds) {
    const double sum = ds->FieldByName("BV_WERKNEMER___ZW")->AsFloat() + ds->FieldByName("BV_WERKNEMER___WW")->AsFloat();
    ds->FieldByName("premieWW/WA")->SetValue(Variant(Currency(sum)));
  };
  Tbl_Berekening_Premie->OnCalcFields = [this](TDataSet *ds) {
    const Variant body = SelectSingleValue(
        "select FD_AFDRACHTINSTANTIE_ID from TBL_FINANCE_PREMIE_DESC where FD_PRM_NUMMER = :ID",
        {{"ID", ds->FieldByName("BP_ID")->AsInteger()}});
    const int b = body.IsNull() ? 0 : body.AsInteger();
    ds->FieldByName("AfdrachtInstantie")->SetAsString(b == 1 ? Tr("Uitvoering") : b == 2 ? Tr("Pensioen") : "");
  };
  Tbl_Berekening_Premie->AfterScroll = [this](TDataSet *ds) {
    if (Tbl_PremieDesc->Active())
      Tbl_PremieDesc->Locate("FD_PRM_NUMMER", Variant(ds->FieldByName("BP_ID")->AsInteger()));
  };
  Tbl_Berekening_Premie->BeforePost = [this](TDataSet *ds) {
    const int id = ds->FieldByName("BP_ID")->AsInteger();
    const std::string description =
        SelectSingleValue("select FD_PRM_DESCRIPTION from TBL_FINANCE_PREMIE_DESC where FD_PRM_NUMMER = :ID",
                          {{"ID", id}})
            .AsString();
    WriteDbLogAction(11, 2, -1, "-1",
                     Format(Tr("Aanpassing in premies (Werkgever instellingen) voor premie %d, %s"), {id, description}));
  };
}

TDM_Belasting::~TDM_Belasting() {
  if (DM_Belasting == this)
    DM_Belasting = nullptr;
}

void TDM_Belasting::AddFields() {
  if (!Tbl_Belasting_Percentages->FindField("premieWW/WA")) {
    tl::payroll::MakeFieldsPersistent(Tbl_Belasting_Percentages, this);
    auto *f = CreateFieldOfType(ftCurrency, this);
    f->SetFieldName("premieWW/WA");
    f->SetFieldKind(fkCalculated);
    f->SetDataSet(Tbl_Belasting_Percentages);
  }
  if (!Tbl_Berekening_Premie->FindField("AfdrachtInstantie")) {
    tl::payroll::MakeFieldsPersistent(Tbl_Berekening_Premie, this);
    tl::payroll::AddCalculatedString(Tbl_Berekening_Premie, this, "AfdrachtInstantie", 15);
  }
}

void TDM_Belasting::OpenAll() {
  AddFields();
  for (TDataSet *d : std::initializer_list<TDataSet *>{Tbl_Belasting_Loonbelasting, Tbl_Belasting_LoonheffingSub,
                                                       Tbl_Belasting_Percentages, Tbl_Belasting_Tariefgroepen,
                                                       tblBerekeningPremiesTemplates, qryEducationDeduction})
    d->Open();
  if (AdministrationYear >= 2000) {
    Tbl_PremieDesc->Open();
    Tbl_Berekening_Premie->Open();
  }
}

void TDM_Belasting::CloseAll() {
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto *d = dynamic_cast<TDataSet *>(Components(i)); d && d->Active())
      d->Close();
}
