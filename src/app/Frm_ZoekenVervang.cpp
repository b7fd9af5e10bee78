#include "app/Frm_ZoekenVervang.h"

#include "app/DM_Memo.h"
#include "core/objects/docUserMessaging.h"
#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/FormResources.h"
#include "ui/un_Translate.h"

extern const char TL_FORM_Frm_ZoekenVervang[];

TL_IMPLEMENT_FORM(TFrmZoekenVervang, TFrmQuorvanel)
[[maybe_unused]] static const bool tl_FormResource_TFrmZoekenVervang =
    tl::ui::RegisterFormResource("TFrmZoekenVervang", TL_FORM_Frm_ZoekenVervang, "Frm_ZoekenVervang.form");
TL_PUBLISHED(TFrmZoekenVervang) {
  P.Method<TNotifyEvent>("PnlOkClick", &TFrmZoekenVervang::PnlOkClick);
  P.Method<TNotifyEvent>("PnlCancelClick", &TFrmZoekenVervang::PnlCancelClick);
}

namespace {
TFrmZoekenVervang *searchReplaceWindow = nullptr;

// The entry goes to the top of the list of recent entries, once.
void Remember(TComboBox *box) {
  const std::string text = box->Text();
  if (text.empty())
    return;
  if (int i = box->Items()->IndexOf(text); i >= 0)
    box->Items()->Delete(i);
  box->Items()->Insert(0, text);
  box->SetText(text);
}
} // namespace

TFrmZoekenVervang::~TFrmZoekenVervang() {
  if (searchReplaceWindow == this)
    searchReplaceWindow = nullptr;
  if (FDMMemo)
    FDMMemo->Free();
}

void TFrmZoekenVervang::BindComponents() {
  Bind(lblZoek, "lblZoek");
  Bind(dxMRUZoek, "dxMRUZoek");
  Bind(lblVervang, "lblVervang");
  Bind(dxMRUVervang, "dxMRUVervang");
  Bind(rzall, "rzall");
  Bind(PnlOk, "PnlOk");
  Bind(PnlCancel, "PnlCancel");
}

void TFrmZoekenVervang::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  rzall->SetColumns(2);
  rzall->Items()->Clear();
  rzall->Items()->Add(TranslateText("Alle items"));
  rzall->Items()->Add(TranslateText("Deze memo"));
  rzall->SetItemIndex(0);
  FDMMemo = TDMQuorvanel::Create<TDMMemo>(nullptr);
}

void TFrmZoekenVervang::SetOrigin(int origin) { FDMMemo->Origin = origin; }
int TFrmZoekenVervang::Origin() const { return FDMMemo->Origin; }

void TFrmZoekenVervang::PnlOkClick(TObject *) {
  FDMMemo->SearchText = dxMRUZoek->Text();
  FDMMemo->ReplaceText = dxMRUVervang->Text();
  FDMMemo->Scope = rzall->ItemIndex() == 1 ? 2 : 1;
  Remember(dxMRUZoek);
  Remember(dxMRUVervang);
  if (HostDataSet && HostDataSet->Active() && !HostDataSet->IsEmpty()) {
    TField *id = HostDataSet->FindField("tm_id");
    FDMMemo->TmId = id ? id->AsInteger() : 0;
    if (FDMMemo->ReplaceInTexts() != 0) {
      // Nothing was kept: the user hears why and can try again or close.
      ShowUserMessage(GetUserMessaging(), TranslateText("Zoeken en vervangen"),
                      Format(TranslateText("Het vervangen is mislukt; er is niets gewijzigd.%s%s"),
                             {std::string("\r\n\r\n"), FDMMemo->LastError()}),
                      0, 0, awNone);
      return;
    }
    HostDataSet->Close();
    HostDataSet->Open();
  }
  SetModalResult(mrOk);
}

void TFrmZoekenVervang::PnlCancelClick(TObject *) {
  SetModalResult(mrOk);
}

void OpenSearchReplace(int origin, TDataSet *hostDataSet) {
  if (searchReplaceWindow)
    searchReplaceWindow->Free();
  searchReplaceWindow = TCustomForm::Create<TFrmZoekenVervang>(Application);
  searchReplaceWindow->SetOrigin(origin);
  searchReplaceWindow->HostDataSet = hostDataSet;
  searchReplaceWindow->ShowModal();
}
