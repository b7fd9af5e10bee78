#include "reports/docs/Frm_EtiketFormaat.h"

#include <cmath>

#include "db/DBUtils.h"
#include "db/UniQv.h"
#include "platform/db/DB.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/HtmlCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Registry.h"
#include "ui/controls/vizNumEdits.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TFrm_EtiketFormaat, TFrmQuorvanelOkCancel)
TL_IMPLEMENT_COMPONENT(TQRLabels, TComponent)
TL_REGISTER_CLASS(TQRLabels)

namespace {

// Screen units per centimetre of the label layout (1022/27).
constexpr double P = 1022.0 / 27.0;
double PxToMm(double px) { return px * 25.4 / 96.0; }

const char *const kKeptEdits[] = {"Edt_aanthorizontaal", "Edt_aantverticaal", "Edt_breedlabel", "Edt_hooglabel",
                                  "Edt_hoogpitch",       "Edt_kopmarge",      "Edt_ondermarge", "Edt_zijmarge"};

} // namespace

// ---------------------------------------------------------------- the dialog

std::string TFrm_EtiketFormaat::StorageKey() { return "\\Software\\Quorvanel\\FormStorage\\Frm_EtiketFormaat"; }

void TFrm_EtiketFormaat::CreateComponents() {
  TFrmQuorvanelOkCancel::CreateComponents();
  SetName("Frm_EtiketFormaat");
  SetCaption(TranslateText("Etiketten afdrukken"));
  SetClientWidth(560);
  SetClientHeight(470);
  auto group = [this](const char *name, const std::string &caption, int l, int t, int w, int h) {
    auto *g = new TGroupBox(this);
    g->SetName(name);
    g->SetParent(this);
    g->SetCaption(TranslateText(caption));
    g->SetBounds(l, t, w, h);
    return g;
  };
  auto label = [this](TWinControl *parent, const std::string &caption, int l, int t) {
    auto *lb = new TLabel(this);
    lb->SetParent(parent);
    lb->SetCaption(TranslateText(caption));
    lb->SetBounds(l, t, 90, 17);
    return lb;
  };
  auto real = [&](TvizRealEdit *&e, const char *name, TWinControl *parent, const std::string &caption, int t) {
    label(parent, caption, 10, t + 3);
    e = new TvizRealEdit(this);
    e->SetName(name);
    e->SetParent(parent);
    e->SetBounds(110, t, 60, 21);
    e->SetFormatString("%g");
    e->SetMaxLength(5);
    e->SetMaxValue(999.99);
    e->SetValidate(true);
    label(parent, "cm", 176, t + 3);
  };
  TGroupBox *marge = group("gbMarge", "Marge", 10, 64, 260, 110);
  real(Edt_kopmarge, "Edt_kopmarge", marge, "Kop marge", 20);
  real(Edt_zijmarge, "Edt_zijmarge", marge, "Zijkant marge", 48);
  real(Edt_ondermarge, "Edt_ondermarge", marge, "Onder marge", 76);
  TGroupBox *maten = group("gbMaten", "Maten vlakverdeling", 280, 64, 260, 54);
  real(Edt_hoogpitch, "Edt_hoogpitch", maten, "Hoogte label", 20);
  TGroupBox *offset = group("gbOffset", "Offset in label", 280, 120, 260, 82);
  real(Edt_hooglabel, "Edt_hooglabel", offset, "Top marge", 20);
  real(Edt_breedlabel, "Edt_breedlabel", offset, "Linker marge", 48);
  TGroupBox *aantal = group("gbAantal", "Aantal etiketten", 10, 180, 260, 82);
  label(aantal, "Horizontaal", 10, 23);
  Edt_aanthorizontaal = new TvizIntegerEdit(this);
  Edt_aanthorizontaal->SetName("Edt_aanthorizontaal");
  Edt_aanthorizontaal->SetParent(aantal);
  Edt_aanthorizontaal->SetBounds(110, 20, 40, 21);
  Edt_aanthorizontaal->SetMinValue(0);
  Edt_aanthorizontaal->SetMaxValue(9);
  Edt_aanthorizontaal->SetValidate(true);
  TLabel *vert = label(aantal, "Verticaal", 10, 51);
  vert->SetVisible(false);
  Edt_aantverticaal = new TvizIntegerEdit(this);
  Edt_aantverticaal->SetName("Edt_aantverticaal");
  Edt_aantverticaal->SetParent(aantal);
  Edt_aantverticaal->SetBounds(110, 48, 40, 21);
  Edt_aantverticaal->SetVisible(false);

  lblPapierformaat = label(this, "Papierformaat", 280, 214);
  lblPapierformaat->SetName("lblPapierformaat");
  lblPapierformaat->SetVisible(false);
  Cmb_papierformaat = new TComboBox(this);
  Cmb_papierformaat->SetName("Cmb_papierformaat");
  Cmb_papierformaat->SetParent(this);
  Cmb_papierformaat->SetBounds(380, 210, 150, 21);
  for (const char *s : {"A4", "A5", "Letter 8.5 x 11 inch "}) Cmb_papierformaat->Items()->Add(s);
  Cmb_papierformaat->SetItemIndex(0);
  Cmb_papierformaat->SetVisible(false);

  TGroupBox *scope = group("gbAfdrukken", "Afdrukken", 10, 270, 260, 70);
  rbprintlist = new TRadioButton(this);
  rbprintlist->SetName("rbprintlist");
  rbprintlist->SetParent(scope);
  rbprintlist->SetBounds(10, 20, 240, 19);
  rbprintlist->SetCaption(TranslateText("Alle relaties afdrukken"));
  rbprintselectie = new TRadioButton(this);
  rbprintselectie->SetName("rbprintselectie");
  rbprintselectie->SetParent(scope);
  rbprintselectie->SetBounds(10, 42, 240, 19);
  rbprintselectie->SetCaption(TranslateText("Geselecteerde relaties afdrukken"));
  rbprintlist->SetChecked(true);
  TGroupBox *sort = group("gbSorteren", "Sorteren", 280, 270, 260, 70);
  rdbSorteerNummer = new TRadioButton(this);
  rdbSorteerNummer->SetName("rdbSorteerNummer");
  rdbSorteerNummer->SetParent(sort);
  rdbSorteerNummer->SetBounds(10, 20, 240, 19);
  rdbSorteerNummer->SetCaption(TranslateText("Nummer"));
  rdbSorteerNaam = new TRadioButton(this);
  rdbSorteerNaam->SetName("rdbSorteerNaam");
  rdbSorteerNaam->SetParent(sort);
  rdbSorteerNaam->SetBounds(10, 42, 240, 19);
  rdbSorteerNaam->SetCaption(TranslateText("Naam"));
  rdbSorteerNummer->SetChecked(true);

  lblUitleg = new TLabel(this);
  lblUitleg->SetName("lblUitleg");
  lblUitleg->SetParent(this);
  lblUitleg->SetWordWrap(true);
  lblUitleg->SetAutoSize(false);
  lblUitleg->SetBounds(10, 346, 530, 70);
  lblUitleg->SetCaption(TranslateText(
      "De afmetingen van het etiket staan meestal op de doos. Meet anders met een lineaal de hoogte van de etiketten "
      "na. De afstand van het begin van de pagina tot de bovenkant van het eerste etiket vult u in bij de kopmarge. "
      "Bij zijmarge bepaalt u de afstand van de eerste kolom met etiketten t.o.v. de linkerkant van de pagina. U kunt "
      "dit gebruiken om een vel met etiketten dat reeds gebruikt is op te maken. Onder de offset in label kunt u de "
      "plaats van de tekst t.o.v. de rand van het etiket bepalen."));

  btnFont = new TButton(this);
  btnFont->SetName("btnFont");
  btnFont->SetParent(pnlButtons);
  btnFont->SetBounds(10, 9, 75, 25);
  btnFont->SetCaption(TranslateText("Font"));
  btnFont->OnClick = [this](TObject *s) { FontClick(s); };
  FontDialog1 = new TFontDialog(this);
  FontDialog1->SetName("FontDialog1");
}

void TFrm_EtiketFormaat::FormCreate(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormCreate(Sender);
  SetHeader(TranslateText("Etiketten afdrukken"), TranslateText("Druk de etiketten af met de onderstaande instellingen."));
  FormatRecord = std::make_unique<TFormatEtiket>();
  LabelFont = std::make_unique<TFont>();
  // The values of the record's defaults until the user's own are read back.
  Edt_aanthorizontaal->SetValue(FormatRecord->HorizontalCount);
  Edt_aantverticaal->SetValue(FormatRecord->VerticalCount);
  Edt_kopmarge->SetValue(FormatRecord->TopMargin);
  Edt_ondermarge->SetValue(FormatRecord->BottomMargin);
  Edt_zijmarge->SetValue(FormatRecord->SideMargin);
  Edt_hooglabel->SetValue(FormatRecord->TextOffsetTop);
  Edt_breedlabel->SetValue(FormatRecord->TextOffsetLeft);
  Edt_hoogpitch->SetValue(FormatRecord->LabelHeight);
  RestoreValues();
  ApplyEdits();
}

void TFrm_EtiketFormaat::RestoreValues() {
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (!reg.OpenKeyReadOnly(StorageKey())) return;
  try {
    for (const char *name : kKeptEdits) {
      auto *e = dynamic_cast<TCustomEdit *>(FindComponent(name));
      if (e && reg.ValueExists(name)) e->SetText(reg.ReadString(name));
    }
    if (reg.ValueExists("rbprintselectie") && reg.ReadBool("rbprintselectie"))
      rbprintselectie->SetChecked(true);
    else if (reg.ValueExists("rbprintlist"))
      rbprintlist->SetChecked(reg.ReadBool("rbprintlist"));
  } catch (Exception &) {
    // A damaged value leaves the defaults.
  }
}

void TFrm_EtiketFormaat::StoreValues() {
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (!reg.OpenKey(StorageKey(), true)) return;
  for (const char *name : kKeptEdits)
    if (auto *e = dynamic_cast<TCustomEdit *>(FindComponent(name))) reg.WriteString(name, e->Text());
  reg.WriteBool("rbprintlist", rbprintlist->Checked());
  reg.WriteBool("rbprintselectie", rbprintselectie->Checked());
}

void TFrm_EtiketFormaat::ApplyEdits() {
  TFormatEtiket &f = *FormatRecord;
  f.VerticalCount = Edt_aantverticaal->Value();
  f.HorizontalCount = Edt_aanthorizontaal->Value();
  f.TopMargin = Edt_kopmarge->Value();
  f.BottomMargin = Edt_ondermarge->Value();
  f.SideMargin = Edt_zijmarge->Value();
  f.TextOffsetTop = Edt_hooglabel->Value();
  f.TextOffsetLeft = Edt_breedlabel->Value();
  f.LabelHeight = Edt_hoogpitch->Value();
  f.PaperSize = "A4";
}

void TFrm_EtiketFormaat::FontClick(TObject *) {
  FontDialog1->Font()->Assign(LabelFont.get());
  FontDialog1->Execute();
  LabelFont->Assign(FontDialog1->Font());
}

void TFrm_EtiketFormaat::FormClose(TObject *Sender, TCloseAction &Action) {
  TFrmQuorvanelOkCancel::FormClose(Sender, Action);
  StoreValues();
}

void TFrm_EtiketFormaat::FormDestroy(TObject *Sender) {
  FormatRecord.reset();
  LabelFont.reset();
  TFrmQuorvanelOkCancel::FormDestroy(Sender);
}

// ---------------------------------------------------------------- the label report

TQRLabels::TQRLabels(TComponent *AOwner) : TComponent(AOwner), FReport(std::make_unique<tl::report::TReport>()) {
  auto band = [this](TQRBand *&b, const char *name, TQRBandType type, int height) {
    b = new TQRBand(this);
    b->SetName(name);
    b->BandType = type;
    b->Height = height;
  };
  band(QrTopMargin, "QrTopMargin", rbPageHeader, 17);
  band(QREtiket, "QREtiket", rbDetail, 112);
  band(QrBottomMargin, "QrBottomMargin", rbPageFooter, 14);
  qryetiketten = new TUniQvQuery(this);
  qryetiketten->SetName("qryetiketten");
  qryetiketten->SetDatabaseName("Quorvanel");
  qryetiketten->SQL()->SetText(
      "select R.*, A.*, C.*, D.ds_description as CountryName from VW_RELATION R "
      "left join TBL_ADRES_CONTACT A on R.REL_ID = A.AC_NAME_ID "
      "left join TBL_ADR_CITY C on A.AC_AW_ID = C.AW_ID "
      "left join tbl_descriptions D on D.DS_GROUP = 'LND' and D.DS_VALUE = C.AW_COUNTRY "
      "where (A.AC_KIND_ID = 1 or A.AC_KIND_ID is null) and R.REL_KIND_ID > 0");
  QRNAAM = new TQRDBText(this);
  QRNAAM->SetName("QRNAAM");
  QRNAAM->DataSet = qryetiketten;
  QRNAAM->DataField = "CN_LASTNAME";
  QRNAAM->SetBounds(8, 0, 300, 17);
  QRNAAM->OnPrint = [this](TObject *s, std::string &v) { QRNAAMPrint(s, v); };
  QRNAAM->SetParent(QREtiket);
  qrlblTav = new TQRLabel(this);
  qrlblTav->SetName("qrlblTav");
  qrlblTav->SetBounds(8, 22, 300, 17);
  qrlblTav->SetParent(QREtiket);
  auto line = [this](TQRExpr *&e, const char *name, const char *expr, int top) {
    e = new TQRExpr(this);
    e->SetName(name);
    e->Expression = expr;
    e->SetBounds(8, top, 300, 17);
    e->SetParent(QREtiket);
  };
  line(QRLINE2, "QRLINE2", "qryetiketten.AW_STREET+' '+qryetiketten.AW_HOUSENUMBER+' '+qryetiketten.AW_HOUSE_NUMBER_SUFFIX", 41);
  line(QRLINE3, "QRLINE3", "qryetiketten.AW_ZIPCODE+' '+qryetiketten.AW_CITY", 62);
  line(QRLINE4, "QRLINE4", "qryetiketten.ds_description", 83);
}

TQRLabels::~TQRLabels() = default;

TDataSet *TQRLabels::LabelData() const { return QRNAAM->DataSet ? QRNAAM->DataSet : qryetiketten; }

std::string TQRLabels::FieldText(const char *name) const {
  TDataSet *ds = LabelData();
  TField *f = ds ? ds->FindField(name) : nullptr;
  return f ? f->AsString() : std::string();
}

std::string TQRLabels::ContactName() {
  std::string text = FieldText("PE_INITIALEN");
  const std::string partner = FieldText("PE_NAAM_MAN");
  if (!partner.empty()) text = Trim(text) + " " + partner + " -";
  if (!text.empty()) {
    const std::string prefixes = FieldText("PE_VOORVOEGSELS");
    if (!prefixes.empty()) text += " " + prefixes + " ";
    return Trim(text) + " " + FieldText("CN_LASTNAME");
  }
  return FieldText("CN_LASTNAME");
}

void TQRLabels::QRNAAMPrint(TObject *, std::string &Value) {
  TDataSet *ds = LabelData();
  if (ds && ds->FindField("PE_INITIALEN") && ds->FindField("PE_VOORVOEGSELS")) {
    Value.clear();
    qrlblTav->Caption = ContactName();
    return;
  }
  const std::string tav = FieldText("AW_TAV");
  if (!tav.empty()) {
    Value = ContactName();
    qrlblTav->Caption = tav;
  } else {
    Value.clear();
    qrlblTav->Caption = ContactName();
  }
}

// The lines' expressions join data fields and quoted texts with "+".
std::string TQRLabels::LineText(TQRExpr *line) const {
  std::string out;
  const std::string &e = line->Expression;
  size_t i = 0;
  while (i < e.size()) {
    if (e[i] == '\'') {
      size_t j = e.find('\'', i + 1);
      if (j == std::string::npos) j = e.size();
      out += e.substr(i + 1, j - i - 1);
      i = j + 1;
    } else if (e[i] == '+' || e[i] == ' ') {
      ++i;
    } else {
      size_t j = e.find_first_of("+ ", i);
      if (j == std::string::npos) j = e.size();
      std::string name = e.substr(i, j - i);
      if (size_t dot = name.find('.'); dot != std::string::npos) name = name.substr(dot + 1);
      TDataSet *ds = LabelData();
      TField *f = ds ? ds->FindField(name) : nullptr;
      if (!f && ds && SameText(name, "ds_description")) f = ds->FindField("CountryName");
      if (f) out += f->AsString();
      i = j;
    }
  }
  return out;
}

void TQRLabels::Prepare() {
  using namespace tl::report;
  TDataSet *ds = LabelData();
  if (!ds->Active()) ds->Open();
  ds->First();
  const int columns = std::max(1, Columns);
  TReport &r = *FReport;
  r.Clear();
  r.Title = ReportTitle;
  r.Page.SetPaper("A4");
  r.Page.Landscape = false;
  r.Page.MarginLeft = LeftMarginMM;
  r.Page.MarginTop = TopMarginMM;
  r.Page.MarginRight = 0;
  r.Page.MarginBottom = BottomMarginMM;
  r.AddBand(bkPageHeader, "QrTopMargin", PxToMm(QrTopMargin->Height));
  r.AddBand(bkPageFooter, "QrBottomMargin", PxToMm(QrBottomMargin->Height));
  TReportBand &row = r.AddBand(bkMasterData, "QREtiket", EtiketHeightMM);
  // One band is one row of labels across the sheet: each print takes the next Columns records.
  const double columnWidth = (r.Page.Width() - LeftMarginMM - (columns - 1) * ColumnSpaceMM) / columns;
  auto texts = std::make_shared<std::vector<std::vector<std::string>>>();
  TQVQRPrintable *lines[] = {QRNAAM, qrlblTav, QRLINE2, QRLINE3, QRLINE4};
  row.OnNeedData = [this, ds, columns, texts, lines]() {
    texts->clear();
    for (int c = 0; c < columns && !ds->Eof(); ++c) {
      std::vector<std::string> label(5);
      std::string name = FieldText(QRNAAM->DataField.c_str());
      QRNAAMPrint(QRNAAM, name);
      label[0] = name;
      label[1] = qrlblTav->Caption;
      label[2] = Trim(LineText(QRLINE2));
      label[3] = Trim(LineText(QRLINE3));
      label[4] = QRLINE4->Enabled ? Trim(LineText(QRLINE4)) : std::string();
      texts->push_back(std::move(label));
      ds->Next();
    }
    return !texts->empty();
  };
  for (int c = 0; c < columns; ++c)
    for (int i = 0; i < 5; ++i) {
      TQVQRPrintable *p = lines[i];
      TReportObject &o = row.AddText(c * (columnWidth + ColumnSpaceMM) + LineLeftMM, PxToMm(p->Top),
                                     std::max(1.0, columnWidth - LineLeftMM), PxToMm(p->Height), "");
      o.Name = p->Name() + "_" + std::to_string(c + 1);
      o.Font = p->Font;
      o.OnPrint = [texts, c, i](TReportObject &, std::string &value) {
        value = c < static_cast<int>(texts->size()) ? (*texts)[c][i] : std::string();
      };
    }
  r.Prepare();
  ds->First();
}

void TQRLabels::Preview() {
  Prepare();
  FReport->ShowPreview();
}

void LayoutLabels(TQRLabels *Report, const TFormatEtiket &Format, const TFont &LabelFont, bool PrintCountry) {
  Report->QrTopMargin->Height = static_cast<int>(std::lround(Format.TopMargin * P));
  Report->QrBottomMargin->Height = static_cast<int>(std::lround(Format.BottomMargin * P));
  Report->Columns = Format.HorizontalCount;
  Report->TopMarginMM = 0;
  Report->BottomMarginMM = 0;
  Report->LeftMarginMM = Format.SideMargin * 10;
  Report->ColumnSpaceMM = 0;
  Report->EtiketHeightMM = Format.LabelHeight * 10;
  Report->QREtiket->Height = static_cast<int>(std::lround(Report->EtiketHeightMM * 96 / 25.4));
  tl::report::TReportFont font;
  font.Name = LabelFont.Name();
  font.Size = LabelFont.Size();
  font.Bold = (LabelFont.Style() & fsBold) != 0;
  font.Italic = (LabelFont.Style() & fsItalic) != 0;
  const int lineHeight = std::max(1, LabelFont.Height() < 0 ? -LabelFont.Height() : LabelFont.Height());
  int top = static_cast<int>(std::lround(Format.TextOffsetTop * P));
  for (TQVQRPrintable *p : std::initializer_list<TQVQRPrintable *>{Report->QRNAAM, Report->qrlblTav, Report->QRLINE2,
                                                                    Report->QRLINE3, Report->QRLINE4}) {
    p->Font = font;
    p->Top = top;
    p->Height = lineHeight;
    top += lineHeight + 2;
  }
  Report->LineLeftMM = Format.TextOffsetLeft * 10;
  Report->QRLINE4->Enabled = PrintCountry;
}

TL_PUBLISHED(TFrm_EtiketFormaat) { P.Method<TNotifyEvent>("FontClick", &TFrm_EtiketFormaat::FontClick); }
