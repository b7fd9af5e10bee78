#include "reports/Qrp_QvBase.h"

#include "core/session/un_ApplicationSettings.h"
#include "db/DBUtils.h"
#include "db/QVSession.h"
#include "db/UniQv.h"
#include "platform/db/DB.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TQrp_QvBase, TFrmQuorvanel)

TQrp_QvBase::TQrp_QvBase(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
TQrp_QvBase::~TQrp_QvBase() = default;

void TQrp_QvBase::CreateComponents() {
  TFrmQuorvanel::CreateComponents();
  auto query = [this](const char *name, const char *db, const char *sql) {
    auto *q = new TUniQvQuery(this);
    q->SetName(name);
    q->SetDatabaseName(db);
    q->SQL()->SetText(sql);
    return q;
  };
  QryWerkgeverNaw = query("QryWerkgeverNaw", "Quorvanel", "select * from tbl_werkgever_naw");
  QryBoekjaar = query("QryBoekjaar", "quorvanel", "Select Jaartal from zzz_bijsluittabel");
  QryVersion = query("QryVersion", "quorvanel", "");
  DsWerkgeverNaw = new TDataSource(this);
  DsWerkgeverNaw->SetDataSet(QryWerkgeverNaw);
  DsBoekjaar = new TDataSource(this);
  DsBoekjaar->SetDataSet(QryBoekjaar);

  QrpQuorvanel = new TQuickRep(this);
  QrpQuorvanel->SetName("QrpQuorvanel");
  QrpQuorvanel->PaperSize = qrpA4;
  QrpQuorvanel->LeftMarginMM = QrpQuorvanel->TopMarginMM = QrpQuorvanel->RightMarginMM = QrpQuorvanel->BottomMarginMM = 12.7;
  QrpQuorvanel->BeforePrint = [this](TObject *s, bool &p) { QrpQuorvanelBeforePrint(s, p); };
  // The printable width of A4 portrait inside the margins, in the form's pixels.
  const int bandWidth = static_cast<int>((210 - 2 * 12.7) / 25.4 * 96);

  auto band = [this, bandWidth](TQRBand *&b, const char *name, TQRBandType type, int height) {
    b = new TQRBand(this);
    b->SetName(name);
    b->BandType = type;
    b->Height = height;
    b->Width = bandWidth;
    b->SetParent(QrpQuorvanel);
  };
  auto label = [this](TQRLabel *&l, const char *name, TQRBand *b, const std::string &caption) {
    l = new TQRLabel(this);
    l->SetName(name);
    l->Caption = caption;
    l->SetParent(b);
  };
  auto sysdata = [this](TQRSysData *&s, const char *name, TQRBand *b, TQRSysDataType data) {
    s = new TQRSysData(this);
    s->SetName(name);
    s->Data = data;
    s->SetParent(b);
  };
  band(QRPageHeader, "QRPageHeader", rbPageHeader, 65);
  QRShape1 = new TQRShape(this);
  QRShape1->SetName("QRShape1");
  QRShape1->Shape = qrsTopAndBottom;
  QRShape1->SetBounds(0, 0, bandWidth, 45);
  QRShape1->SetParent(QRPageHeader);
  QRDBName = new TQRDBText(this);
  QRDBName->SetName("QRDBName");
  QRDBName->DataSource = DsWerkgeverNaw;
  QRDBName->DataField = "WG_NAAM";
  QRDBName->Font.Size = 11;
  QRDBName->Font.Bold = true;
  QRDBName->SetBounds(4, 3, 385, 19);
  QRDBName->SetParent(QRPageHeader);
  sysdata(QrReportname, "QrReportname", QRPageHeader, qrsReportTitle);
  QrReportname->SetBounds(4, 23, 385, 17);
  label(QRLabelAfgedruktOp, "QRLabelAfgedruktOp", QRPageHeader, "Afgedrukt op:");
  sysdata(QRSysData2, "QRSysData2", QRPageHeader, qrsDateTime);
  label(QRLabelBoekjaar, "QRLabelBoekjaar", QRPageHeader, "Boekjaar :");
  QRDBTextJaar = new TQRDBText(this);
  QRDBTextJaar->SetName("QRDBTextJaar");
  QRDBTextJaar->DataSource = DsBoekjaar;
  QRDBTextJaar->DataField = "JAARTAL";
  QRDBTextJaar->SetParent(QRPageHeader);
  label(lblGebruikerNaamStatic, "lblGebruikerNaamStatic", QRPageHeader, "Gebruiker:");
  label(lblAfgedruktDoor, "lblAfgedruktDoor", QRPageHeader, "");
  for (TQRLabel *l : {lblGebruikerNaamStatic, lblAfgedruktDoor})
    l->OnPrint = [this](TObject *s, std::string &v) { lblGebruikerNaamStaticPrint(s, v); };

  band(QRPageFooter, "QRPageFooter", rbPageFooter, 24);
  QRShape2 = new TQRShape(this);
  QRShape2->SetName("QRShape2");
  QRShape2->Shape = qrsHorLine;
  QRShape2->SetBounds(0, 0, bandWidth, 2);
  QRShape2->SetParent(QRPageFooter);
  sysdata(QRSysData1, "QRSysData1", QRPageFooter, qrsPageNumber);
  QRSysData1->Alignment = tl::report::taRightJustify;
  QRSysData1->Font.Size = 7;
  label(LblVanTotaal, "LblVanTotaal", QRPageFooter, "          ");
  label(QRLabelQuorvanel, "QRLabelQuorvanel", QRPageFooter, "");
  QRLabelQuorvanel->SetBounds(4, 6, 100, 12);
  QRLabelQuorvanel->Font.Size = 6;
  label(LblVersie, "LblVersie", QRPageFooter, "");
  LblVersie->SetBounds(110, 6, 200, 12);
  LblVersie->Font.Size = 6;
}

void TQrp_QvBase::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  const int W = QRShape1->Width, F = QRPageFooter->Width;
  LblVersie->Caption = TranslateText("Versie") + " " + GetApplicationSettings().VersionInfo.Version;
  QRLabelQuorvanel->Caption = "Quorvanel \xC2\xAE";
  lblAfgedruktDoor->Caption.clear();
  const struct {
    TQVQRPrintable *Label, *Value;
    int Top;
  } rows[] = {{QRLabelAfgedruktOp, QRSysData2, 2}, {QRLabelBoekjaar, QRDBTextJaar, 14}, {lblGebruikerNaamStatic, lblAfgedruktDoor, 26}};
  for (auto &r : rows) {
    r.Label->SetBounds(W - 165, r.Top, 60, 12);
    r.Label->Font.Size = 6;
    r.Value->SetBounds(W - 105, r.Top, 100, 12);
    r.Value->AutoSize = false;
    r.Value->Font.Size = 6;
  }
  QRSysData1->SetBounds(F - 105, 6, 100, 12);
  QRSysData1->AutoSize = false;
  QRSysData1->Font.Size = 6;
  LblVanTotaal->SetBounds(F - 5, 6, 60, 12);
  LblVanTotaal->Font.Size = 6;
  QRShape1->Left = 0;
  QRShape1->Top = 0;
  if (QRShape1->Height <= 45) QRShape1->Height = 45;
  if (QRPageHeader->Height <= 45) QRPageHeader->Height = 45;
  QryWerkgeverNaw->Open();
  QryBoekjaar->Open();
}

void TQrp_QvBase::FormClose(TObject *Sender, TCloseAction &Action) {
  TFrmQuorvanel::FormClose(Sender, Action);
  QryWerkgeverNaw->Close();
}

void TQrp_QvBase::FormShow(TObject *Sender) { TFrmQuorvanel::FormShow(Sender); }

void TQrp_QvBase::QrpQuorvanelBeforePrint(TObject *Sender, bool &PrintReport) {
  QrpQuorvanel->ReportTitle = TranslateText(QrpQuorvanel->ReportTitle);
  for (TQRLabel *l : {QRLabelAfgedruktOp, QRLabelBoekjaar, lblGebruikerNaamStatic}) l->Caption = TranslateText(l->Caption);
  QRSysData1->Text = TranslateText("Pagina") + " ";
}

void TQrp_QvBase::lblGebruikerNaamStaticPrint(TObject *Sender, std::string &Value) {
  if (!HasSeveralUsers()) Value.clear();
}

void TQrp_QvBase::PrintRecord(bool Print) {
  lblAfgedruktDoor->Caption = Session() ? Session()->Username() : std::string();
  QrpQuorvanel->ReportTitle = TranslateText(QrpQuorvanel->ReportTitle);
  if (Print) QrpQuorvanel->Print();
  else QrpQuorvanel->Preview();
}

void TQrp_QvBase::SetPageTotalCaption() {
  QrpQuorvanel->Prepare();
  LblVanTotaal->Caption = TranslateText("van") + " " + std::to_string(QrpQuorvanel->PageCount());
}

bool TQrp_QvBase::ShowDisplayName() {
  auto q = NewQuery("quorvanel");
  q->SQL()->SetText("select display_naam from TBL_WERKGEVER_BEREKENING");
  q->Open();
  return !q->IsEmpty() && q->FieldByName("display_naam")->AsString() == "T";
}

bool TQrp_QvBase::HasSeveralUsers() {
  QryVersion->SQL()->Clear();
  QryVersion->SQL()->SetText("select US_ID from TBL_USERS");
  QryVersion->Open();
  int n = 0;
  for (QryVersion->First(); !QryVersion->Eof(); QryVersion->Next()) ++n;
  QryVersion->Close();
  return n > 1;
}
