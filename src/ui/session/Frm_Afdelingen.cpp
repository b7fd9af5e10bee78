#include "ui/session/Frm_Afdelingen.h"

#include "core/objects/docUserMessaging.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "platform/unidac/UniError.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/FormResources.h"
#include "ui/controls/DBSearchGrid.h"
#include "ui/un_Translate.h"

extern const char TL_FORM_Frm_Afdelingen[];

TL_IMPLEMENT_FORM(TFrmAfdelingen, TFrmQuorvanel)
[[maybe_unused]] static const bool tl_FormResource_TFrmAfdelingen =
    tl::ui::RegisterFormResource("TFrmAfdelingen", TL_FORM_Frm_Afdelingen, "Frm_Afdelingen.form");

namespace {
void Warn(const std::string &text) {
  ShowUserMessage(GetUserMessaging(), tl::db::ApplicationTitle(), text, 0, 0, awNone);
}
} // namespace

void TFrmAfdelingen::BindComponents() {
  Bind(pnlEdits, "pnlEdits");
  Bind(lblNummer, "lblNummer");
  Bind(lblOmschrijving, "lblOmschrijving");
  Bind(edtNummer, "edtNummer");
  Bind(edtOmschrijving, "edtOmschrijving");
}

void TFrmAfdelingen::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  qryList = new TUniQvQuery(this);
  qryList->SetName("qryList");
  qryList->SetDatabaseName(DefaultDatabaseName);
  // An update finds its row by the values it changes: another user's change is never overwritten.
  qryList->SetUpdateMode(upWhereChanged);
  qryList->BeforeEdit = [this](TDataSet *ds) { FOldNumber = ds->FieldByName("AFD_NUMMER")->AsInteger(); };
  qryList->BeforePost = [this](TDataSet *ds) {
    TField *number = ds->FieldByName("AFD_NUMMER");
    const bool changed = ds->State() == dsInsert || number->AsInteger() != FOldNumber;
    if (number->IsNull() ||
        (changed && HasRecords(DefaultDatabaseName, "select AFD_NUMMER from TBL_AFDELING where AFD_NUMMER = " +
                                                        std::to_string(number->AsInteger())))) {
      Warn(TranslateText("Het door u ingevoerde nummer bestaat al, voer een andere in"));
      number->SetAsInteger(FOldNumber);
    }
  };
  FSource = new TDataSource(this);
  FSource->SetDataSet(qryList);
  grdList = new TDBSearchGrid(this);
  grdList->SetName("grdList");
  grdList->SetParent(this);
  grdList->SetAlign(alClient);
  grdList->SetDataSource(FSource);
  for (const auto &[field, caption] : {std::pair{"AFD_NUMMER", "Nummer"}, std::pair{"AFD_NAAM", "Omschrijving"}}) {
    TColumn *c = grdList->Columns()->Add();
    c->SetFieldName(field);
    c->Title()->SetCaption(TranslateText(caption));
  }
  OpenList(0);
  edtNummer->SetDataSource(FSource);
  edtNummer->SetDataField("AFD_NUMMER");
  edtOmschrijving->SetDataSource(FSource);
  edtOmschrijving->SetDataField("AFD_NAAM");
  edtNummer->OnExit = [this](TObject *) { PostList(); };
}

void TFrmAfdelingen::OpenList(int moveTo) {
  qryList->Close();
  qryList->SQL()->SetText("select AFD_NUMMER, AFD_NAAM from TBL_AFDELING order by AFD_NUMMER");
  qryList->Open();
  if (moveTo > 0)
    qryList->Locate("AFD_NUMMER", Variant(moveTo));
}

bool TFrmAfdelingen::PostList() {
  if (!qryList || !qryList->IsEditing())
    return true;
  try {
    qryList->Post();
  } catch (const EDatabaseError &e) {
    Warn(TranslateText(e.Message()));
    return false;
  }
  return true;
}

void TFrmAfdelingen::Insertrecord() {
  if (!PostList())
    return;
  Variant v = SelectSingleValue("select max(AFD_NUMMER) from TBL_AFDELING");
  const int number = v.IsNullOrEmpty() ? 1 : v.AsInteger() + 1;
  qryList->Append();
  qryList->FieldByName("AFD_NUMMER")->SetAsInteger(number);
  FOldNumber = number;
  if (!PostList()) {
    qryList->Cancel();
    return;
  }
  OpenList(number);
  if (edtOmschrijving->CanFocus())
    edtOmschrijving->SetFocus();
}

void TFrmAfdelingen::Saverecord() { PostList(); }

void TFrmAfdelingen::Deleterecord() {
  if (qryList->IsEmpty())
    return;
  if (qryList->IsEditing())
    qryList->Cancel();
  try {
    qryList->Delete();
  } catch (const EDatabaseError &e) {
    Warn(TranslateText(e.Message()));
  }
  OpenList(0);
}

void TFrmAfdelingen::FormClose(TObject *Sender, TCloseAction &Action) {
  if (!PostList()) {
    Action = caNone;
    return;
  }
  TFrmQuorvanel::FormClose(Sender, Action);
}
