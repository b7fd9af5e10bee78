#include "relations/Frm_RelatieAfhankelijkheid.h"

#include "db/DBUtils.h"
#include "db/UniQv.h"
#include "platform/db/DB.h"
#include "platform/grid/cxTL.h"
#include "platform/win/VirtualKeys.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TfrmRelatieAfhankelijkheid, TFrmQuorvanel)
TL_FORM_RESOURCE(TfrmRelatieAfhankelijkheid, Frm_RelatieAfhankelijkheid)

void TfrmRelatieAfhankelijkheid::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  qryAfhankelijk = new TUniQvQuery(this);
  qryAfhankelijk->SetName("qryAfhankelijk");
  qryAfhankelijk->SetDatabaseName(DefaultDatabaseName);
  // A relation whose parent is not in the tree stands at the top.
  qryAfhankelijk->SQL()->SetText(
      "select distinct R.REL_ID, (select first 1 P.REL_ID from VW_RELATION P where P.REL_ID = R.REL_PARENT_ID and "
      "P.REL_KIND_ID <> -1) as REL_PARENT_ID, R.CN_MORE_ID, R.CN_LASTNAME, R.REL_KIND_ID, D.DS_DESCRIPTION "
      "from VW_RELATION R left join TBL_DESCRIPTIONS D on D.DS_GROUP = 'RS' and D.DS_VALUE = R.REL_KIND_ID "
      "where R.REL_KIND_ID <> -1 order by R.CN_LASTNAME");
  dsAfhankelijk = new TDataSource(this);
  dsAfhankelijk->SetName("dsAfhankelijk");
  dsAfhankelijk->SetDataSet(qryAfhankelijk);
  trlAfhankeijk = new TcxDBTreeList(this);
  trlAfhankeijk->SetName("trlAfhankeijk");
  trlAfhankeijk->SetParent(this);
  trlAfhankeijk->SetAlign(alClient);
  trlAfhankeijk->SetKeyField("REL_ID");
  trlAfhankeijk->SetParentField("REL_PARENT_ID");
  trlAfhankeijk->SetRootValue(Variant::Null());
  auto *key = trlAfhankeijk->CreateColumn();
  key->SetFieldName("REL_ID");
  key->SetVisible(false);
  for (auto [field, caption, width] : {std::tuple{"CN_MORE_ID", "Nummer", 80}, {"CN_LASTNAME", "Naam", 260},
                                       {"DS_DESCRIPTION", "Type", 120}}) {
    auto *c = trlAfhankeijk->CreateColumn();
    c->SetFieldName(field);
    c->SetCaption(TranslateText(caption));
    c->SetWidth(width);
  }
  qryAfhankelijk->Open();
  trlAfhankeijk->SetDataSource(dsAfhankelijk);
  trlAfhankeijk->OnDblClick = [this](TObject *) { Choose(); };
}

void TfrmRelatieAfhankelijkheid::FormDestroy(TObject *Sender) {
  if (qryAfhankelijk)
    qryAfhankelijk->Close();
  TFrmQuorvanel::FormDestroy(Sender);
}

void TfrmRelatieAfhankelijkheid::FormKeyDown(TObject *Sender, WORD &Key, TShiftState Shift) {
  TFrmQuorvanel::FormKeyDown(Sender, Key, Shift);
  if (Key == VK_RETURN) {
    Choose();
    Key = 0;
  }
}

int TfrmRelatieAfhankelijkheid::FocusedRelation() {
  TcxTreeListNode *node = trlAfhankeijk->FocusedNode();
  if (!node || !qryAfhankelijk->Active())
    return 0;
  const Variant id = node->Values(0);
  return id.IsNullOrEmpty() ? 0 : id.AsInteger();
}

void TfrmRelatieAfhankelijkheid::Choose() {
  const int id = FocusedRelation();
  if (id > 0 && OnChoose)
    OnChoose(id);
}
