#include "reports/exchange/Frm_SelecteerPrinter.h"

#include "platform/print/Printers.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/HtmlCtrls.h"
#include "ui/FormResources.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TfrmSelecteerPrinter, TFrmQuorvanelOkCancel)
TL_FORM_RESOURCE(TfrmSelecteerPrinter, Frm_SelecteerPrinter)

void TfrmSelecteerPrinter::BindComponents() {
  TFrmQuorvanelOkCancel::BindComponents();
  Bind(rgPrinters, "rgPrinters");
}

void TfrmSelecteerPrinter::FormCreate(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormCreate(Sender);
  SetHeader(TranslateText("Selecteer printer"),
            TranslateText("Hiermee kunt u de standaard printer voor Tamberlode instellen.."));
  TPrinter *printer = Printer();
  rgPrinters->Items()->Assign(printer->Printers());
  rgPrinters->SetItemIndex(printer->PrinterIndex());
}

void TfrmSelecteerPrinter::FormShow(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormShow(Sender);
  SetClientHeight(pnlHeader->Height() + pnlButtons->Height() + 25 * rgPrinters->Items()->Count() + 45);
}

namespace {
TfrmSelecteerPrinter *GOpenDialog = nullptr;
}

void StandaardPrinterInstellen() {
  if (GOpenDialog)
    return; // one dialog at a time
  auto *dialog = TCustomForm::Create<TfrmSelecteerPrinter>(nullptr);
  GOpenDialog = dialog;
  tl::ScopeExit free([dialog] {
    GOpenDialog = nullptr;
    dialog->Free();
  });
  dialog->rgPrinters->SetHeight(17 * dialog->rgPrinters->Items()->Count() + 20);
  if (dialog->ShowModal() == mrOk && dialog->rgPrinters->ItemIndex() >= 0)
    Printer()->SetPrinterIndex(dialog->rgPrinters->ItemIndex());
}
