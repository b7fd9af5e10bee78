#include "platform/report/QuickRpt.h"

#include <algorithm>

#include "platform/db/DB.h"

using namespace tl::report;

namespace {

// A literal text inside an engine text: brackets doubled.
std::string Literal(const std::string &s) {
  std::string out;
  for (char c : s) {
    out += c;
    if (c == '[') out += '[';
  }
  return out;
}

template <class T> void Remove(std::vector<T *> &list, TComponent *c) {
  list.erase(std::remove(list.begin(), list.end(), c), list.end());
}

TDataSet *DataSetOf(TDataSource *src, TDataSet *ds) { return src ? src->DataSet() : ds; }

} // namespace

// ---- printables

TQVQRPrintable::TQVQRPrintable(TComponent *AOwner) : TComponent(AOwner) {}

TQVQRPrintable::~TQVQRPrintable() {
  if (FParent) Remove(FParent->FControls, this);
}

void TQVQRPrintable::SetParent(TQVQRBand *band) {
  if (FParent == band) return;
  if (FParent) Remove(FParent->FControls, this);
  FParent = band;
  if (band) band->FControls.push_back(this);
}

TReportObject &TQVQRPrintable::AddText(TReportBand &band, const std::string &text) {
  TReportObject o;
  o.Kind = okText;
  o.Name = Name();
  o.Left = TQVQuickReport::PxToMm(Left);
  o.Top = TQVQuickReport::PxToMm(Top);
  o.Width = TQVQuickReport::PxToMm(Width);
  o.Height = TQVQuickReport::PxToMm(Height);
  o.Text = text;
  o.Font = Font;
  o.Alignment = Alignment;
  if (AlignToBand && FParent && FParent->Parent()) {
    const TReportPage &pg = FParent->Parent()->Report().Page;
    o.Left = 0;
    o.Width = pg.Width() - pg.MarginLeft - pg.MarginRight;
  } else if (AutoSize && Alignment == taLeftJustify) {
    // An auto-sized text grows to the right as far as it needs.
    o.Width = std::max(o.Width, 200.0);
  }
  if (OnPrint) o.OnPrint = [this](TReportObject &, std::string &v) { OnPrint(this, v); };
  return band.AddObject(o);
}

void TQVQRLabel::Build(TQVQuickReport &report, TReportBand &band) { AddText(band, Literal(Caption)); }

void TQVQRDBText::Build(TQVQuickReport &report, TReportBand &band) {
  TDataSet *ds = DataSetOf(DataSource, DataSet);
  if (!ds || DataField.empty()) {
    AddText(band, "");
    return;
  }
  AddText(band, "[" + report.DataSetName(ds) + ".\"" + DataField + "\"]").DisplayFormat = Mask;
}

void TQVQRDBCalc::Build(TQVQuickReport &report, TReportBand &band) {
  TDataSet *ds = DataSetOf(DataSource, nullptr);
  if (!ds) ds = report.MainDataSet();
  const std::string dataBand = ds ? report.DataBandOf(ds) : report.DetailBandName();
  std::string expr;
  if (Operation == qrcCount) {
    expr = "COUNT(" + dataBand + ")";
  } else {
    static const char *const kOps[] = {"SUM", "COUNT", "MAX", "MIN", "AVG"};
    if (!ds) throw EReportError("Rekenveld " + Name() + " heeft geen dataset");
    expr = std::string(kOps[Operation]) + "(" + report.DataSetName(ds) + ".\"" + DataField + "\", " + dataBand + ")";
  }
  AddText(band, "[" + expr + "]").DisplayFormat = PrintMask;
}

void TQVQRSysData::Build(TQVQuickReport &report, TReportBand &band) {
  static const char *const kNames[] = {"TIME", "DATE", "DATETIME", "PAGE", "REPORTTITLE", "LINE"};
  AddText(band, Literal(Text) + "[" + kNames[Data] + "]");
}

void TQVQRExpr::Build(TQVQuickReport &report, TReportBand &band) {
  AddText(band, Expression.empty() ? "" : "[" + Expression + "]");
}

void TQVQRShape::Build(TQVQuickReport &report, TReportBand &band) {
  static const TShapeKind kKinds[] = {skRectangle, skEllipse, skVertLine, skHorLine, skTopAndBottom, skRightAndLeft};
  TReportObject &o = band.AddShape(kKinds[Shape], TQVQuickReport::PxToMm(Left), TQVQuickReport::PxToMm(Top),
                                   TQVQuickReport::PxToMm(Width), TQVQuickReport::PxToMm(Height));
  // Lines and shapes are drawn as shapes in their box: a horizontal line through its middle.
  o.Kind = okShape;
  o.Name = Name();
  o.PenWidth = TQVQuickReport::PxToMm(Pen.Width);
  o.PenColor = Pen.Color;
  o.Filled = !Brush.Clear;
  o.BrushColor = Brush.Color;
}

// ---- bands

TQVQRBand::TQVQRBand(TComponent *AOwner) : TComponent(AOwner) {}

TQVQRBand::~TQVQRBand() {
  for (TQVQRPrintable *c : FControls) c->FParent = nullptr;
  if (FParent) Remove(FParent->FBands, this);
}

void TQVQRBand::SetParent(TQVQuickReport *report) {
  if (FParent == report) return;
  if (FParent) Remove(FParent->FBands, this);
  FParent = report;
  if (report) report->FBands.push_back(this);
}

void TQVQRBand::Notification(TComponent *c, TOperation op) { TComponent::Notification(c, op); }

std::string TQVQRBand::BandName() const {
  if (!Name().empty()) return Name();
  char buf[32];
  std::snprintf(buf, sizeof buf, "Band%p", static_cast<const void *>(this));
  return buf;
}

TQVQRDetailLink::TQVQRDetailLink(TComponent *AOwner) : TComponent(AOwner) {}
TQVQRDetailLink::~TQVQRDetailLink() {
  if (FParent) Remove(FParent->FLinks, this);
}
void TQVQRDetailLink::SetParent(TQVQuickReport *report) {
  if (FParent) Remove(FParent->FLinks, this);
  FParent = report;
  if (report) report->FLinks.push_back(this);
}

// ---- report

TQVQuickReport::TQVQuickReport(TComponent *AOwner) : TComponent(AOwner), FReport(std::make_unique<TReport>()) {}

TQVQuickReport::~TQVQuickReport() {
  for (TQVQRBand *b : FBands) b->FParent = nullptr;
  for (TQVQRDetailLink *l : FLinks) l->FParent = nullptr;
}

void TQVQuickReport::Notification(TComponent *c, TOperation op) { TComponent::Notification(c, op); }

TQVQRBand *TQVQuickReport::BandOfType(TQRBandType t) const {
  for (TQVQRBand *b : FBands)
    if (b->BandType == t) return b;
  return nullptr;
}

TDataSet *TQVQuickReport::MainDataSet() const { return DataSetOf(DataSource, DataSet); }

std::string TQVQuickReport::DetailBandName() const {
  TQVQRBand *b = BandOfType(rbDetail);
  return b ? b->BandName() : "";
}

std::string TQVQuickReport::DataBandOf(TDataSet *ds) const {
  for (TQVQRDetailLink *l : FLinks)
    if (l->DetailBand && DataSetOf(l->DataSource, nullptr) == ds) return l->DetailBand->BandName();
  return DetailBandName();
}

std::string TQVQuickReport::DataSetName(TDataSet *ds) {
  for (auto &[name, set] : FReport->DataSets)
    if (set == ds) return name;
  const std::string name = "QRDS" + std::to_string(FReport->DataSets.size() + 1);
  FReport->DataSets[name] = ds;
  return name;
}

void TQVQuickReport::Build() {
  // The same report object each time, so that what callers hold of it stays valid.
  TReport &r = *FReport;
  r.Clear();
  r.DataSets.clear();
  r.Variables = Functions;
  r.OnStartPage = nullptr;
  r.Title = ReportTitle;
  static const char *const kPapers[] = {"A4", "A4", "A3", "A5", "Letter", "Legal"};
  r.Page.SetPaper(kPapers[PaperSize]);
  r.Page.Landscape = Orientation == poLandscape;
  r.Page.MarginLeft = LeftMarginMM;
  r.Page.MarginTop = TopMarginMM;
  r.Page.MarginRight = RightMarginMM;
  r.Page.MarginBottom = BottomMarginMM;
  r.TitleBeforeHeader = TitleBeforeHeader;
  if (OnStartPage) r.OnStartPage = [this](TReport &, int) { OnStartPage(this); };

  auto groupOfFooter = [&](TQVQRBand *b) -> TQVQRGroup * {
    for (TQVQRBand *g : FBands)
      if (auto *grp = dynamic_cast<TQVQRGroup *>(g); grp && grp->FooterBand == b) return grp;
    return nullptr;
  };
  for (TQVQRBand *b : FBands) {
    TBandKind kind = bkMasterData;
    TQVQRDetailLink *asDetail = nullptr, *asHeader = nullptr, *asFooter = nullptr;
    for (TQVQRDetailLink *l : FLinks) {
      if (l->DetailBand == b) asDetail = l;
      if (l->HeaderBand == b) asHeader = l;
      if (l->FooterBand == b) asFooter = l;
    }
    TQVQRGroup *footerOf = groupOfFooter(b);
    if (footerOf) kind = bkGroupFooter;
    else if (asDetail) kind = bkDetailData;
    else if (asHeader) kind = bkDataHeader;
    else if (asFooter) kind = bkDataFooter;
    else
      switch (b->BandType) {
      case rbTitle: kind = bkTitle; break;
      case rbPageHeader: kind = bkPageHeader; break;
      case rbPageFooter: kind = bkPageFooter; break;
      case rbSummary: kind = bkSummary; break;
      case rbGroupHeader: kind = bkGroupHeader; break;
      case rbGroupFooter: kind = bkGroupFooter; break;
      case rbChild: kind = bkChild; break;
      case rbSubDetail:
      case rbDetail: kind = bkMasterData; break;
      }
    if (kind == bkGroupFooter && !footerOf) continue; // a footer of no group never prints
    TReportBand &rb = r.AddBand(kind, b->BandName(), PxToMm(b->Height));
    rb.Visible = b->Enabled;
    rb.StartNewPage = b->ForceNewPage;
    if (b->LinkBand) rb.Child = b->LinkBand->BandName();
    switch (kind) {
    case bkMasterData:
      rb.DataSet = MainDataSet();
      if (!rb.DataSet && OnNeedData)
        rb.OnNeedData = [this] {
          bool more = false;
          OnNeedData(this, more);
          return more;
        };
      break;
    case bkDetailData: {
      rb.DataSet = DataSetOf(asDetail->DataSource, nullptr);
      auto *masterLink = dynamic_cast<TQVQRDetailLink *>(asDetail->Master);
      rb.Master = masterLink && masterLink->DetailBand ? masterLink->DetailBand->BandName() : DetailBandName();
      if (!rb.DataSet && asDetail->OnNeedData)
        rb.OnNeedData = [this, asDetail] {
          bool more = false;
          asDetail->OnNeedData(this, more);
          return more;
        };
      break;
    }
    case bkDataHeader: rb.DataBand = asHeader->DetailBand ? asHeader->DetailBand->BandName() : ""; break;
    case bkDataFooter: rb.DataBand = asFooter->DetailBand ? asFooter->DetailBand->BandName() : ""; break;
    case bkGroupHeader: {
      auto *g = dynamic_cast<TQVQRGroup *>(b);
      TDataSet *ds = g ? DataSetOf(g->DataSource, nullptr) : nullptr;
      if (!ds) ds = MainDataSet();
      rb.DataBand = ds ? DataBandOf(ds) : DetailBandName();
      if (g && !g->Expression.empty()) rb.Condition = g->Expression;
      else if (g && ds && !g->DataField.empty()) rb.Condition = DataSetName(ds) + ".\"" + g->DataField + "\"";
      break;
    }
    case bkGroupFooter: rb.GroupHeader = footerOf->BandName(); break;
    default: break;
    }
    if (b->BeforePrint) rb.BeforePrint = [b](TReportBand &, bool &print) { b->BeforePrint(b, print); };
    if (b->AfterPrint) rb.AfterPrint = [b](TReportBand &, bool printed) { b->AfterPrint(b, printed); };
  }
  // Controls after the bands, so that totals find the data bands they run over.
  for (TQVQRBand *b : FBands) {
    TReportBand *rb = r.FindBand(b->BandName());
    if (!rb) continue;
    for (TQVQRPrintable *c : b->Controls())
      if (c->Enabled) c->Build(*this, *rb);
  }
  // Group headers are run in the order of their levels.
  auto &bands = r.Bands();
  std::stable_sort(bands.begin(), bands.end(), [this](const auto &x, const auto &y) {
    auto level = [this](const std::string &name) {
      for (TQVQRBand *b : FBands)
        if (b->BandName() == name)
          if (auto *g = dynamic_cast<TQVQRGroup *>(b)) return g->Level;
      return 0;
    };
    if (x->Kind != bkGroupHeader || y->Kind != bkGroupHeader) return false;
    return level(x->Name) < level(y->Name);
  });
}

void TQVQuickReport::Prepare() {
  FCancelled = false;
  // The report's BeforePrint may still change texts and bands: it runs before they are read.
  bool print = true;
  if (BeforePrint) BeforePrint(this, print);
  Build();
  if (!print) {
    FCancelled = true;
    FReport->Clear();
    return;
  }
  TDataSet *ds = MainDataSet();
  if (ds && RestartData && ds->Active()) ds->First();
  FReport->Prepare();
}

void TQVQuickReport::Preview() {
  Prepare();
  if (FCancelled) return;
  FReport->ShowPreview();
  if (AfterPrint) AfterPrint(this);
}

void TQVQuickReport::Print() {
  Prepare();
  if (FCancelled) return;
  TPrinter *printer = ::Printer();
  if (DisplayPrintDialog && !printer->ExecuteSetupDialog()) return;
  FReport->Print(printer);
  if (AfterPrint) AfterPrint(this);
}

void TQVQuickReport::ExportToPdf(const std::string &fileName) {
  Prepare();
  if (FCancelled) return;
  FReport->SaveToPdf(fileName);
}

TL_IMPLEMENT_CLASS(TQVQRPrintable, TComponent)
TL_IMPLEMENT_CLASS(TQVQRLabel, TQVQRPrintable)
TL_IMPLEMENT_CLASS(TQVQRDBText, TQVQRPrintable)
TL_IMPLEMENT_CLASS(TQVQRDBCalc, TQVQRPrintable)
TL_IMPLEMENT_CLASS(TQVQRSysData, TQVQRPrintable)
TL_IMPLEMENT_CLASS(TQVQRExpr, TQVQRPrintable)
TL_IMPLEMENT_CLASS(TQVQRShape, TQVQRPrintable)
TL_IMPLEMENT_CLASS(TQVQRCustomControl, TQVQRPrintable)
TL_IMPLEMENT_CLASS(TQVQRBand, TComponent)
TL_IMPLEMENT_CLASS(TQVQRGroup, TQVQRBand)
TL_IMPLEMENT_CLASS(TQVQRDetailLink, TComponent)
TL_IMPLEMENT_CLASS(TQVQuickReport, TComponent)
TL_IMPLEMENT_CLASS(TQuickRep, TQVQuickReport)
TL_IMPLEMENT_CLASS(TQRBand, TQVQRBand)
TL_IMPLEMENT_CLASS(TQRGroup, TQVQRGroup)
TL_IMPLEMENT_CLASS(TQRSubDetail, TQVQRDetailLink)
TL_IMPLEMENT_CLASS(TQRLabel, TQVQRLabel)
TL_IMPLEMENT_CLASS(TQRDBText, TQVQRDBText)
TL_IMPLEMENT_CLASS(TQRSysData, TQVQRSysData)
TL_IMPLEMENT_CLASS(TQRExpr, TQVQRExpr)
TL_IMPLEMENT_CLASS(TQRShape, TQVQRShape)
