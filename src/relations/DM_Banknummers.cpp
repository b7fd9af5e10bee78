#include "relations/DM_Banknummers.h"

#include "db/AlgDb.h"
#include "db/DBUtils.h"
#include "relations/DM_Relations.h"

TL_IMPLEMENT_COMPONENT(TDMBanknummers, TDMQuorvanel)
TL_REGISTER_CLASS(TDMBanknummers)

TDMBanknummers::TDMBanknummers(TComponent *owner) : TDMQuorvanel(owner) {
  auto make = [this](const char *name, const std::string &sql) {
    auto *q = new TUniQvQuery(this);
    q->SetName(name);
    q->SetDatabaseName(DefaultDatabaseName);
    q->SQL()->SetText(sql);
    return q;
  };
  QryBanknummers = make("QryBanknummers", "select * from TBL_BANKNUMMERS where BN_REL_ID = :REL_ID order by BN_ID");
  QryBanknummers->SetRequestLive(true);
  DSBanknummers = new TDataSource(this);
  DSBanknummers->SetName("DSBanknummers");
  DSBanknummers->SetDataSet(QryBanknummers);
  QryBank = make("QryBank", "select * from tbl_algemeen_kode_bank order by BK_KODE_BANK");
  QryBankKind = make("QryBankKind", "select ds_value, ds_description from tbl_descriptions where DS_GROUP = 'BN'");
  OnCreate = [this](TObject *) { DataModuleCreate(); };
}

void TDMBanknummers::DataModuleCreate() {
  FFrench = TDMRelations::CountryCode() == "FR";
  if (FFrench)
    QryBanknummers->SQL()->SetText("select * from tbl_banknummers where bn_rel_id = :rel_id and BN_KIND_ID = 1 order by BN_ID");
}

void TDMBanknummers::ShowRelationAccounts(int relationId) {
  RelationId = relationId;
  QryBanknummers->Close();
  QryBanknummers->ParamByName("REL_ID")->SetValue(relationId);
  QryBanknummers->Open();
}

void TDMBanknummers::ShowAllAccounts() {
  QryBanknummers->Close();
  QryBanknummers->SQL()->SetText("select * from tbl_banknummers where :REL_ID = :REL_ID order by BN_ID");
  QryBanknummers->ParamByName("REL_ID")->SetValue(RelationId);
  QryBanknummers->Open();
}

void TDMBanknummers::FillPaymentBankNumbers(const std::string &number, int relationId) {
  tl::db::ExecWith(DefaultDatabaseName,
                   "update tbl_betaalbaarstelling B set B.bs_banknummer = :NR, B.bs_banktype = 2 "
                   "where (B.bs_banknummer is null or B.bs_banknummer = '') and (B.bs_bank_id in (0, 2)) and exists "
                   "(select 1 from tbl_boekstuk S inner join tbl_dagboek D on D.dgb_id = S.bs_dagboek_ref "
                   "where S.bs_id = B.bs_boekstuk_ref and S.bs_relation_ref = :REL and D.dgb_dagboektp = 2)",
                   {{"NR", number}, {"REL", relationId}});
}

void TDMBanknummers::MakeDefault(int bnId, int relationId) {
  tl::db::ExecWith(DefaultDatabaseName,
                   "update TBL_BANKNUMMERS set BN_STANDAARD = 'F' WHERE BN_KIND_ID = 1 and BN_REL_ID = :BN_REL_ID and "
                   "BN_ID <> :BN_ID",
                   {{"BN_REL_ID", relationId}, {"BN_ID", bnId}});
}
