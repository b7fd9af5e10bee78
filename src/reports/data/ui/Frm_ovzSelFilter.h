#pragma once
// TFrmovzSelFilter: the filter panel of a report screen, one per filter the checked reports use.
// Its label says whether the selection was narrowed; its button opens and closes the filter's
// selection on the screen, which hears of it through message WM_APP + 1000 (wParam 0 open,
// 1 close; lParam the panel's name as a C string). What the user checked is kept in Selection,
// the object the report entries' filter lines hold.

#include <memory>
#include <string>

#include "platform/win/Messages.h"
#include "reports/data/ReportItems.h"
#include "ui/Frm_Quorvanel.h"

class TLabel;
class TBitBtn;

constexpr UINT WM_FILTERPANEL = WM_APP + 1000; // 33768

class TFrmovzSelFilter : public TFrmQuorvanel {
  TL_CLASS(TFrmovzSelFilter, TFrmQuorvanel)
public:
  explicit TFrmovzSelFilter(TComponent *AOwner);
  ~TFrmovzSelFilter() override;

  TLabel *lblSelFilter = nullptr;
  TBitBtn *BtnSelectie = nullptr;
  TBitBtn *BtnSelectieAangepast = nullptr;

  TReportFilterSelection *Selection() const { return FSelection.get(); }
  bool Customized() const { return FSelection->Customized; }
  void SetCustomized(bool Value) { FSelection->Customized = Value; }
  const std::string &FilterCaption() const { return FSelection->FilterCaption; }
  void SetFilterCaption(const std::string &Text);
  int State() const { return FSelection->State; }
  std::string SelectionText() const { return FSelection->SelectionText(); }
  void SetSelectionText(const std::string &Text) { FSelection->SetSelectionText(Text); }
  int UseCount() const { return FSelection->UseCount; }
  void SetUseCount(int Value) { FSelection->UseCount = Value; }

  void FormCreate(TObject *Sender) override;
  void BtnSelectieClick(TObject *Sender);

protected:
  void BindComponents() override;

private:
  std::unique_ptr<TReportFilterSelection> FSelection;
};
