#include "reports/QRP_Quorvanel.h"

#include "core/session/un_ApplicationSettings.h"
#include "db/DBHooks.h"
#include "platform/rtl/DateUtils.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TQRP_Quorvanel, TFrmQuorvanel)
TL_IMPLEMENT_FORM(TQRPA4L, TQRP_Quorvanel)
TL_IMPLEMENT_FORM(TQRPALGA4P, TQRP_Quorvanel)

int PayrollYear = 0;

namespace {

template <class T> T *Make(TComponent *owner, const char *name, TQVQRBand *band, int l, int t, int w, int h) {
  auto *c = new T(owner);
  c->SetName(name);
  c->SetBounds(l, t, w, h);
  c->SetParent(band);
  return c;
}

TQVQRLabel *Label(TComponent *owner, const char *name, TQVQRBand *band, int l, int t, const std::string &caption,
                  const char *font = "Times New Roman", double size = 8, bool bold = false) {
  auto *c = Make<TQVQRLabel>(owner, name, band, l, t, 65, 14);
  c->Caption = caption;
  c->Font.Name = font;
  c->Font.Size = size;
  c->Font.Bold = bold;
  return c;
}

std::string CopyrightLine(int year) { return "Copyright \xC2\xA9 " + std::to_string(year) + " Quorvanel"; }

int YearOfPayroll() {
  if (PayrollYear > 0) return PayrollYear;
  int y, m, d;
  DecodeDate(Now(), y, m, d);
  return y;
}

} // namespace

TQRP_Quorvanel::TQRP_Quorvanel(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}

void TQRP_Quorvanel::CreateComponents() {
  TFrmQuorvanel::CreateComponents();
  QRP_Quorvanel = new TQVQuickReport(this);
  QRP_Quorvanel->SetName("QRP_Quorvanel");
  QRP_Quorvanel->LeftMarginMM = 0;
  QRP_Quorvanel->ColumnMarginMM = 0;
  QRP_Quorvanel->DisplayPrintDialog = false;
  QRP_Quorvanel->RestartData = true;
  QRP_Quorvanel->SQLCompatible = false;
  QRP_Quorvanel->TitleBeforeHeader = false;
  QRP_Quorvanel->PageFrameWidth = 2;

  QRBand1 = new TQVQRBand(this);
  QRBand1->SetName("QRBand1");
  QRBand1->BandType = rbPageHeader;
  QRBand1->Width = 1200;
  QRBand1->Height = 193;
  QRBand1->BeforePrint = [this](TObject *s, bool &p) { QRBand1BeforePrint(s, p); };
  QRBand1->SetParent(QRP_Quorvanel);

  QRSkaderbedrijfsnaam = Make<TQVQRShape>(this, "QRSkaderbedrijfsnaam", QRBand1, 40, 40, 680, 75);
  QRDBBedrijfsnaam = Make<TQVQRDBText>(this, "QRDBBedrijfsnaam", QRBand1, 44, 45, 504, 27);
  QRDBBedrijfsnaam->DataField = "WG_NAAM";
  QRDBBedrijfsnaam->Font = {"Times New Roman", 18, true};
  QrSysRapportTitel = Make<TQVQRSysData>(this, "QrSysRapportTitel", QRBand1, 44, 73, 504, 17);
  QrSysRapportTitel->Data = qrsReportTitle;
  QrSysRapportTitel->Font = {"Times New Roman", 10, true};
  QRL_Omschrijving = Label(this, "QRL_Omschrijving", QRBand1, 44, 93, "", "Times New Roman", 10);
  QRL_Omschrijving->Width = 504;
  QRLdatumprint = Label(this, "QRLdatumprint", QRBand1, 553, 47, "Uitgedraaid op");
  QRSysDatum = Make<TQVQRSysData>(this, "QRSysDatum", QRBand1, 622, 47, 48, 14);
  QRSysDatum->Data = qrsDate;
  QRLdatumtijdscheiding = Label(this, "QRLdatumtijdscheiding", QRBand1, 671, 47, "/");
  QRSysTijd = Make<TQVQRSysData>(this, "QRSysTijd", QRBand1, 678, 47, 40, 14);
  QRSysTijd->Data = qrsTime;
  QRLpagina = Label(this, "QRLpagina", QRBand1, 553, 62, "Pagina");
  QRSysPaginanummer = Make<TQVQRSysData>(this, "QRSysPaginanummer", QRBand1, 622, 62, 40, 14);
  QRSysPaginanummer->Data = qrsPageNumber;
  for (TQVQRPrintable *p : {static_cast<TQVQRPrintable *>(QRSysDatum), static_cast<TQVQRPrintable *>(QRSysTijd),
                            static_cast<TQVQRPrintable *>(QRSysPaginanummer)})
    p->Font = {"Times New Roman", 8};
  QRLcopyright = Label(this, "QRLcopyright", QRBand1, 554, 80, "", "Times New Roman", 7);
  QRLmodulenaam = Label(this, "QRLmodulenaam", QRBand1, 554, 96, "..............................", "Times New Roman", 7);
  QRSrapportgroeplijnen = Make<TQVQRShape>(this, "QRSrapportgroeplijnen", QRBand1, 41, 123, 678, 24);
  QRSrapportgroeplijnen->Shape = qrsTopAndBottom;
  QRSrapportgroeplijnen->Pen.Width = 3;
  QRLrapportgroep = Label(this, "QRLrapportgroep", QRBand1, 40, 127, "", "Times New Roman", 12, true);
  QRLrapportgroep->Width = 680;
  QRLrapportgroep->AutoSize = false;
  QRLrapportgroep->Alignment = tl::report::taCenter;
  QRSkolomuitleglijn = Make<TQVQRShape>(this, "QRSkolomuitleglijn", QRBand1, 40, 183, 681, 2);
  QRSkolomuitleglijn->Shape = qrsHorLine;

  QRB_Detail = new TQVQRBand(this);
  QRB_Detail->SetName("QRB_Detail");
  QRB_Detail->BandType = rbDetail;
  QRB_Detail->Height = 74;
  QRB_Detail->SetParent(QRP_Quorvanel);
}

void TQRP_Quorvanel::SetEmployerSource(TDataSource *Source) { QRDBBedrijfsnaam->DataSource = Source; }

void TQRP_Quorvanel::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  const TVersionInfo &v = GetApplicationSettings().VersionInfo;
  ProgramVersion = std::to_string(v.MajorVersion) + "." + std::to_string(v.SubVersion);
  ProgramRelease = std::to_string(v.SubVersion);
  ProgramBuild = std::to_string(v.BuildVersion);
  ProgramVersionText = v.Version;
  QRLdatumprint->Caption = TranslateText(QRLdatumprint->Caption);
  QRLpagina->Caption = TranslateText(QRLpagina->Caption);
}

void TQRP_Quorvanel::QRBand1BeforePrint(TObject *Sender, bool &PrintBand) {
  QRLcopyright->Caption = TranslateText("Copyright") + " \xC2\xA9 " + std::to_string(YearOfPayroll()) + " Quorvanel";
}

// ---- A4 landscape

void TQRPA4L::CreateComponents() {
  TQRP_Quorvanel::CreateComponents();
  QRP_Quorvanel->Orientation = poLandscape;
  QRP_Quorvanel->ReportTitle = "Naam, adres, woonplaatsgegevens";
  QRBand1->Width = 1050;
  for (TQVQRPrintable *p : {static_cast<TQVQRPrintable *>(QRSkaderbedrijfsnaam), static_cast<TQVQRPrintable *>(QRSrapportgroeplijnen),
                            static_cast<TQVQRPrintable *>(QRLrapportgroep), static_cast<TQVQRPrintable *>(QRSkolomuitleglijn)}) {
    p->Left = 25;
    p->Width = 1050;
  }
  QRLdatumprint->Left = QRLpagina->Left = 907;
  QRSysDatum->Left = QRSysPaginanummer->Left = 974;
  QRSysTijd->Left = 1032;
  QRLdatumtijdscheiding->Left = 1028;
  QRLcopyright->Left = QRLmodulenaam->Left = 907;
  QRLmodulenaam->Caption = "Mardelune\xC2\xAE (algemene gegevens)";
  qrl_a4l = Label(this, "qrl_a4l", QRB_Detail, 0, 0, "");
  qrl_a4l->Enabled = false;
}

void TQRPA4L::QRBand1BeforePrint(TObject *Sender, bool &PrintBand) {
  TQRP_Quorvanel::QRBand1BeforePrint(Sender, PrintBand);
  if (QRP_Quorvanel->Orientation != poPortrait) return;
  QRLdatumprint->Left = QRLpagina->Left = QRLcopyright->Left = QRLmodulenaam->Left = 540;
  QRSysDatum->Left = QRSysPaginanummer->Left = 620;
  QRLdatumtijdscheiding->Left = 670;
  QRSysTijd->Left = 678;
  for (TQVQRPrintable *p : {static_cast<TQVQRPrintable *>(QRSkaderbedrijfsnaam), static_cast<TQVQRPrintable *>(QRSrapportgroeplijnen),
                            static_cast<TQVQRPrintable *>(QRLrapportgroep), static_cast<TQVQRPrintable *>(QRSkolomuitleglijn)})
    p->Width = 690;
}

// ---- A4 portrait code lists

void TQRPALGA4P::CreateComponents() {
  TQRP_Quorvanel::CreateComponents();
  QRP_Quorvanel->Orientation = poPortrait;
  QRP_Quorvanel->PaperSize = qrpA4;
  QRLrapportgroep->Caption = "Overzicht algemene bestanden";
  QRLKode = Label(this, "QRLKode", QRBand1, 40, 164, "Kode", "Times New Roman", 10, true);
  QRLOmschrijving = Label(this, "QRLOmschrijving", QRBand1, 125, 164, "Omschrijving", "Times New Roman", 10, true);
  QRB_Detail->Height = 22;
  QRDBKode = Make<TQVQRDBText>(this, "QRDBKode", QRB_Detail, 40, 3, 80, 16);
  QRDBOmschrijving = Make<TQVQRDBText>(this, "QRDBOmschrijving", QRB_Detail, 125, 3, 400, 16);
  QRDBOmschrijving->AutoSize = true;
  QRLmodulenaam->Caption = "Mardelune\xC2\xAE (algemene gegevens)";
}

void TQRPALGA4P::QRBand1BeforePrint(TObject *Sender, bool &PrintBand) {
  TQRP_Quorvanel::QRBand1BeforePrint(Sender, PrintBand);
  QRLcopyright->Caption = CopyrightLine(YearOfPayroll());
}
