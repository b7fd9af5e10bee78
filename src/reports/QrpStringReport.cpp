#include "reports/QrpStringReport.h"

#include "platform/rtl/Classes.h"
#include "platform/vcl/Dialogs.h"

TL_IMPLEMENT_FORM(TQrpstringReport, TFrmQuorvanel)

TQrpstringReport::TQrpstringReport(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
TQrpstringReport::~TQrpstringReport() = default;

void TQrpstringReport::CreateComponents() {
  TFrmQuorvanel::CreateComponents();
  QuickRep1 = new TQuickRep(this);
  QuickRep1->SetName("QuickRep1");
  QuickRep1->PaperSize = qrpLetter;
  QuickRep1->TopMarginMM = 10;
  QuickRep1->BottomMarginMM = 5;
  QuickRep1->LeftMarginMM = 10;
  QuickRep1->RightMarginMM = 5;
  QuickRep1->Functions["DATA"] = Variant(std::string());
  // The strings band: one row per line of the list.
  QuickRep1->OnNeedData = [this](TObject *, bool &more) {
    more = FLines && FLine < FLines->Count();
    if (more) QuickRep1->Report().Variables["DATA"] = Variant(FLines->Strings(FLine++));
  };
  QuickRep1->BeforePrint = [this](TObject *, bool &) { FLine = 0; };

  auto band = [this](TQRBand *&b, const char *name, TQRBandType t, int h) {
    b = new TQRBand(this);
    b->SetName(name);
    b->BandType = t;
    b->Height = h;
    b->SetParent(QuickRep1);
  };
  band(PageHeaderBand1, "PageHeaderBand1", rbPageHeader, 40);
  QRLabel1 = new TQRLabel(this);
  QRLabel1->SetName("QRLabel1");
  QRLabel1->Caption = "Quorvanel Information System";
  QRLabel1->Font = {"Arial", 14, true};
  QRLabel1->SetParent(PageHeaderBand1);
  QRSysData1 = new TQRSysData(this);
  QRSysData1->SetName("QRSysData1");
  QRSysData1->Data = qrsDateTime;
  QRSysData1->AlignToBand = true;
  QRSysData1->Alignment = tl::report::taRightJustify;
  QRSysData1->SetParent(PageHeaderBand1);

  band(data, "data", rbDetail, 12);
  QRExpr1 = new TQRExpr(this);
  QRExpr1->SetName("QRExpr1");
  QRExpr1->Expression = "data";
  QRExpr1->Font = {"Courier New", 7};
  QRExpr1->SetBounds(0, 0, 700, 12);
  QRExpr1->SetParent(data);

  band(PageFooterBand1, "PageFooterBand1", rbPageFooter, 20);
  QRSysData2 = new TQRSysData(this);
  QRSysData2->SetName("QRSysData2");
  QRSysData2->Data = qrsPageNumber;
  QRSysData2->Text = "Pag.-";
  QRSysData2->Font = {"Courier New", 7};
  QRSysData2->SetParent(PageFooterBand1);
  QRLabel2 = new TQRLabel(this);
  QRLabel2->SetName("QRLabel2");
  QRLabel2->Caption = "geprint door : ";
  QRLabel2->Enabled = false;
  QRLabel2->Left = 300;
  QRLabel2->SetParent(PageFooterBand1);
  OpenDialog1 = new TOpenDialog(this);
  OpenDialog1->SetName("OpenDialog1");
}

void TQrpstringReport::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  Text.clear();
}

void TQrpstringReport::FormDestroy(TObject *Sender) {
  TFrmQuorvanel::FormDestroy(Sender);
  FLines.reset();
}
