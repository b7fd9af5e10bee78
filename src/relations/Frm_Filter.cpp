#include "relations/Frm_Filter.h"

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/CheckLst.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TFrmFilter, TFrmQuorvanel)
TL_FORM_RESOURCE(TFrmFilter, Frm_Filter)

TL_PUBLISHED(TFrmFilter) {
  P.Method<TNotifyEvent>("BtnPnlNumberClick", &TFrmFilter::BtnPnlNumberClick);
  P.Method<TNotifyEvent>("BtnPnlDescClick", &TFrmFilter::BtnPnlDescClick);
}

void TFrmFilter::BindComponents() {
  TFrmQuorvanel::BindComponents();
  Bind(BtnOk, "BtnOk");
  Bind(BtnPnlNumber, "BtnPnlNumber");
  Bind(BtnPnlDesc, "BtnPnlDesc");
}

void TFrmFilter::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  RxOptions = new TCheckListBox(this);
  RxOptions->SetName("RxOptions");
  RxOptions->SetParent(this);
  RxOptions->SetAlign(alClient);
  auto *menu = new TPopupMenu(this);
  for (auto [caption, on] : {std::pair{"Alles selecteren", true}, {"Alles verwijderen", false}}) {
    auto *item = new TMenuItem(menu);
    item->SetCaption(TranslateText(caption));
    item->OnClick = [this, on = on](TObject *) { SelectAll(on); };
    menu->Items()->Add(item);
  }
  RxOptions->SetPopupMenu(menu);
  // The ticks become the filter's when the user confirms them.
  BtnOk->OnClick = [this](TObject *) { StoreTicks(); };
}

void TFrmFilter::Fill() {
  RxOptions->Items()->Clear();
  for (const auto &item : Filter->Items) {
    std::string code = item.Code;
    if (code.size() < 5)
      code = std::string(5 - code.size(), ' ') + code;
    RxOptions->Items()->Add(code + " " + item.Description);
  }
  for (size_t i = 0; i < Filter->Items.size(); ++i)
    RxOptions->SetChecked(static_cast<int>(i), Filter->Items[i].Checked);
  SetClientHeight(std::min(700, static_cast<int>(Filter->Items.size()) * 16 + 28 + 70));
}

void TFrmFilter::StoreTicks() {
  for (size_t i = 0; i < Filter->Items.size() && static_cast<int>(i) < RxOptions->Items()->Count(); ++i)
    Filter->Items[i].Checked = RxOptions->Checked(static_cast<int>(i));
}

void TFrmFilter::SelectAll(bool on) {
  for (int i = 0; i < RxOptions->Items()->Count(); ++i)
    RxOptions->SetChecked(i, on);
}

void TFrmFilter::BtnPnlNumberClick(TObject *) {
  StoreTicks();
  FNumberOrder = FNumberOrder == 1 ? 2 : 1;
  FDescOrder = 0;
  Filter->SetSortField("1");
  const std::set<std::string> ticked = Filter->GetCheckedValues();
  Filter->SetSortOrder(FNumberOrder);
  Filter->BuildItems(&ticked);
  Fill();
}

void TFrmFilter::BtnPnlDescClick(TObject *) {
  StoreTicks();
  FDescOrder = FDescOrder == 1 ? 2 : 1;
  FNumberOrder = 0;
  Filter->SetSortField("2");
  const std::set<std::string> ticked = Filter->GetCheckedValues();
  Filter->SetSortOrder(FDescOrder);
  Filter->BuildItems(&ticked);
  Fill();
}
