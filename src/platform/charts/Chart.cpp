#include "platform/charts/Chart.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QTimeZone>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

#include "platform/print/Printers.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/CanvasImpl.h"
#include "platform/vcl/ControlImpl.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"

TL_IMPLEMENT_COMPONENT(TChart, TWinControl)
TL_REGISTER_CLASS(TChart)

TL_PUBLISHED(TChart) {
  P.String("Title", &TChart::Title, &TChart::SetTitle);
  P.Boolean("LegendVisible", &TChart::LegendVisible, &TChart::SetLegendVisible);
  P.Boolean("View3D", &TChart::View3D, &TChart::SetView3D);
}

// ---------------------------------------------------------------- series

void TChartSeries::Changed() {
  if (FChart) FChart->Changed();
}

int TChartSeries::Add(double y, const std::string &label, TColor color) {
  return AddXY(static_cast<double>(FPoints.size()), y, label, color);
}

int TChartSeries::AddXY(double x, double y, const std::string &label, TColor color) {
  FPoints.push_back({x, y, label, color});
  Changed();
  return static_cast<int>(FPoints.size()) - 1;
}

void TChartSeries::Clear() {
  FPoints.clear();
  Changed();
}

void TChartSeries::SetDataSet(TDataSet *ds, const std::string &xField, const std::string &yField,
                              const std::string &labelField) {
  FDataSet = ds;
  FXField = xField;
  FYField = yField;
  FLabelField = labelField;
  RefreshData();
}

void TChartSeries::RefreshData() {
  if (!FDataSet) return;
  FPoints.clear();
  if (FDataSet->Active()) {
    TField *y = FDataSet->FieldByName(FYField);
    TField *x = FXField.empty() ? nullptr : FDataSet->FieldByName(FXField);
    TField *label = FLabelField.empty() ? nullptr : FDataSet->FieldByName(FLabelField);
    FDataSet->DisableControls();
    TBookmark mark = FDataSet->GetBookmark();
    auto restore = tl::ScopeExit([&] {
      if (FDataSet->BookmarkValid(mark)) FDataSet->GotoBookmark(mark);
      FDataSet->EnableControls();
    });
    for (FDataSet->First(); !FDataSet->Eof(); FDataSet->Next()) {
      if (y->IsNull()) continue;
      double xv = x ? (XValuesDateTime() ? x->AsDateTime() : x->AsFloat()) : static_cast<double>(FPoints.size());
      FPoints.push_back({xv, y->AsFloat(), label ? label->AsString() : std::string(), clNone});
    }
  }
  Changed();
}

// ---------------------------------------------------------------- drawing

namespace tl::charts {
namespace {

QColor Q(TColor c) { return tl::vcl::ToQColor(c); }

// The date axis shows local time: a moment goes to it as the local date and time it names.
qint64 MsOf(TDateTime d) {
  double day = std::floor(d);
  int ms = static_cast<int>(std::llround((d - day) * 86400000.0));
  QDateTime local(QDate(1899, 12, 30).addDays(static_cast<qint64>(day)), QTime::fromMSecsSinceStartOfDay(std::min(ms, 86399999)));
  return local.toMSecsSinceEpoch();
}

// The marks of a line: each point's own label (its value when it has none) beside it, placed
// again whenever the plot area moves.
void LabelPoints(QChart *chart, QLineSeries *line, const TChartSeries *s) {
  auto labels = std::make_shared<std::vector<QGraphicsSimpleTextItem *>>();
  for (int p = 0; p < s->Count(); ++p) {
    const TChartPoint &pt = s->Points(p);
    auto *text = new QGraphicsSimpleTextItem(
        QString::fromStdString(pt.Label.empty() ? FormatFloat("0.##", pt.Y) : pt.Label), chart);
    QFont f = text->font();
    f.setPointSize(7);
    text->setFont(f);
    text->setZValue(10);
    labels->push_back(text);
  }
  auto place = [chart, line, labels] {
    for (int p = 0; p < static_cast<int>(labels->size()) && p < line->count(); ++p) {
      QPointF at = chart->mapToPosition(line->at(p), line);
      (*labels)[p]->setPos(at.x() + 3, at.y() - 14);
    }
  };
  QObject::connect(chart, &QChart::plotAreaChanged, chart, place);
}

// Fills a Qt chart from ours; answers the drawn series in our order.
std::vector<QAbstractSeries *> Build(const TChart *c, QChart *chart) {
  std::vector<QAbstractSeries *> drawn;
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->setTitle(QString::fromStdString(c->Title()));
  chart->legend()->setVisible(c->LegendVisible());
  chart->setBackgroundRoundness(0);
  bool anyBar = false, anyDate = false, anyPie = false;
  for (int i = 0; i < c->SeriesCount(); ++i) {
    const std::string kind = c->Series(i)->KindName();
    anyBar |= kind == "bar";
    anyPie |= kind == "pie";
    anyDate |= kind == "line" && c->Series(i)->XValuesDateTime();
  }
  const TChartAxis &bottom = const_cast<TChart *>(c)->BottomAxis();
  const TChartAxis &left = const_cast<TChart *>(c)->LeftAxis();
  QAbstractAxis *xAxis = nullptr;
  QValueAxis *yAxis = nullptr;
  QBarSeries *bars = nullptr;
  if (!anyPie || anyBar) {
    if (anyBar) {
      auto *categories = new QBarCategoryAxis;
      // The categories: the labels of the first bar series (or its point numbers).
      for (int i = 0; i < c->SeriesCount(); ++i)
        if (c->Series(i)->KindName() == "bar") {
          for (int p = 0; p < c->Series(i)->Count(); ++p) {
            const std::string &l = c->Series(i)->Points(p).Label;
            categories->append(QString::fromStdString(l.empty() ? std::to_string(p + 1) : l));
          }
          break;
        }
      xAxis = categories;
    } else if (anyDate) {
      auto *dates = new QDateTimeAxis;
      dates->setFormat(QString::fromStdString(bottom.DateTimeFormat));
      xAxis = dates;
    } else {
      xAxis = new QValueAxis;
    }
    xAxis->setLabelsAngle(bottom.LabelsAngle ? -bottom.LabelsAngle : 0);
    xAxis->setTitleText(QString::fromStdString(bottom.Title));
    yAxis = new QValueAxis;
    yAxis->setTitleText(QString::fromStdString(left.Title));
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
  }
  double minY = 0, maxY = 0, minX = 0, maxX = 0;
  bool first = true;
  for (int i = 0; i < c->SeriesCount(); ++i) {
    TChartSeries *s = c->Series(i);
    const std::string kind = s->KindName();
    QAbstractSeries *made = nullptr;
    if (kind == "pie") {
      auto *pie = new QPieSeries;
      for (int p = 0; p < s->Count(); ++p) {
        const TChartPoint &pt = s->Points(p);
        QPieSlice *slice = pie->append(QString::fromStdString(pt.Label), pt.Y);
        if (pt.Color != clNone) slice->setColor(Q(pt.Color));
        slice->setLabelVisible(s->MarksVisible());
      }
      made = pie;
      chart->addSeries(pie);
    } else if (kind == "bar") {
      if (!bars) {
        bars = new QBarSeries;
        chart->addSeries(bars);
        bars->attachAxis(xAxis);
        bars->attachAxis(yAxis);
      }
      auto *set = new QBarSet(QString::fromStdString(s->Title()));
      for (int p = 0; p < s->Count(); ++p) {
        *set << s->Points(p).Y;
        if (s->Points(p).Color != clNone) set->setColor(Q(s->Points(p).Color));
      }
      if (s->SeriesColor() != clNone) set->setColor(Q(s->SeriesColor()));
      bars->append(set);
      bars->setLabelsVisible(s->MarksVisible());
      made = bars;
    } else {
      auto *line = new QLineSeries;
      line->setName(QString::fromStdString(s->Title()));
      for (int p = 0; p < s->Count(); ++p) {
        const TChartPoint &pt = s->Points(p);
        double x = anyBar ? p : (s->XValuesDateTime() ? static_cast<double>(MsOf(pt.X)) : pt.X);
        line->append(x, pt.Y);
      }
      if (s->MarksVisible()) LabelPoints(chart, line, s);
      QPen pen = line->pen();
      pen.setWidth(s->PenWidth());
      if (s->SeriesColor() != clNone) pen.setColor(Q(s->SeriesColor()));
      line->setPen(pen);
      line->setPointsVisible(static_cast<TLineSeries *>(s)->Pointer());
      chart->addSeries(line);
      line->attachAxis(xAxis);
      line->attachAxis(yAxis);
      made = line;
    }
    for (int p = 0; p < s->Count(); ++p) {
      const TChartPoint &pt = s->Points(p);
      if (first) {
        minY = maxY = pt.Y;
        minX = maxX = pt.X;
        first = false;
      }
      minY = std::min(minY, pt.Y);
      maxY = std::max(maxY, pt.Y);
      minX = std::min(minX, pt.X);
      maxX = std::max(maxX, pt.X);
    }
    for (QLegendMarker *m : chart->legend()->markers(made))
      if (!s->ShowInLegend()) m->setVisible(false);
    drawn.push_back(made);
  }
  if (yAxis) {
    if (!left.Automatic) {
      yAxis->setRange(left.Minimum, left.Maximum);
    } else {
      // Room above and below the values, and zero in view for bars.
      double lo = anyBar ? std::min(0.0, minY) : minY, hi = anyBar ? std::max(0.0, maxY) : maxY;
      double pad = (hi - lo) * 0.08;
      if (pad == 0) pad = std::max(1.0, std::abs(hi) * 0.1);
      yAxis->setRange(lo - (anyBar && lo == 0 ? 0 : pad), hi + pad);
      yAxis->applyNiceNumbers();
    }
  }
  if (auto *dates = qobject_cast<QDateTimeAxis *>(xAxis); dates && !first) {
    double span = std::max(1.0, maxX - minX) * 0.05;
    dates->setRange(QDateTime::fromMSecsSinceEpoch(MsOf(minX - span), Qt::LocalTime),
                    QDateTime::fromMSecsSinceEpoch(MsOf(maxX + span), Qt::LocalTime));
  } else if (auto *values = qobject_cast<QValueAxis *>(xAxis); values && !first) {
    double pad = std::max(0.5, (maxX - minX) * 0.05);
    values->setRange(minX - pad, maxX + pad);
  }
  return drawn;
}

// Renders a chart at a logical size into a target rectangle of a painter.
void RenderTo(const TChart *c, QPainter &painter, const QRectF &target, double logicalScale) {
  QGraphicsScene scene;
  auto *chart = new QChart;
  Build(c, chart);
  QSizeF size(target.width() / logicalScale, target.height() / logicalScale);
  chart->setGeometry(QRectF(QPointF(0, 0), size));
  scene.addItem(chart);
  scene.setSceneRect(QRectF(QPointF(0, 0), size));
  // The chart lays itself out on posted events.
  QCoreApplication::sendPostedEvents();
  if (chart->layout()) chart->layout()->activate();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  scene.render(&painter, target, QRectF(QPointF(0, 0), size));
  painter.restore();
}

} // namespace

struct ChartImpl {
  QChartView *View = nullptr;
  QMetaObject::Connection Gone;
  std::vector<QAbstractSeries *> Drawn;
};

} // namespace tl::charts

// ---------------------------------------------------------------- the control

TChart::TChart(TComponent *AOwner) : TWinControl(AOwner), FImpl(std::make_unique<tl::charts::ChartImpl>()) {
  SetBounds(0, 0, 400, 250);
}

TChart::~TChart() {
  QObject::disconnect(FImpl->Gone);
  ReleaseNativeHooks();
}

void *TChart::CreateWidget(void *parentWidget) {
  auto *view = new QChartView(static_cast<QWidget *>(parentWidget));
  view->setRenderHint(QPainter::Antialiasing);
  FImpl->View = view;
  QObject::disconnect(FImpl->Gone);
  FImpl->Gone = QObject::connect(view, &QObject::destroyed, [impl = FImpl.get()] {
    impl->View = nullptr;
    impl->Drawn.clear();
  });
  Changed();
  return view;
}

void TChart::SetTitle(const std::string &t) {
  FTitle = t;
  Changed();
}
void TChart::SetLegendVisible(bool b) {
  FLegend = b;
  Changed();
}
void TChart::RemoveAllSeries() {
  FSeries.clear();
  Changed();
}
void TChart::RefreshData() {
  ++FUpdating;
  for (auto &s : FSeries) s->RefreshData();
  --FUpdating;
  Changed();
}

void TChart::Changed() {
  if (FUpdating || !FImpl->View) return;
  auto *chart = new QChart;
  FImpl->Drawn = tl::charts::Build(this, chart);
  QChart *old = FImpl->View->chart();
  FImpl->View->setChart(chart);
  delete old;
}

int TChart::DrawnPointCount(int series) const {
  QChart scratch;
  std::vector<QAbstractSeries *> drawn = FImpl->View ? FImpl->Drawn : tl::charts::Build(this, &scratch);
  if (series < 0 || series >= static_cast<int>(drawn.size())) return 0;
  QAbstractSeries *s = drawn[series];
  if (auto *xy = qobject_cast<QXYSeries *>(s)) return xy->count();
  if (auto *pie = qobject_cast<QPieSeries *>(s)) return pie->count();
  if (auto *bars = qobject_cast<QBarSeries *>(s)) {
    // The bar set of this series: bar series share one Qt series, a set each, in order.
    int index = 0;
    for (int i = 0; i < series; ++i)
      if (FSeries[i]->KindName() == "bar") ++index;
    return index < bars->count() ? bars->barSets().at(index)->count() : 0;
  }
  return 0;
}

namespace {
QImage ChartImage(const TChart *c, int w, int h) {
  if (w <= 0 || h <= 0) throw EInvalidOperation(tl::TranslateCaption("De grafiek heeft geen afmetingen."));
  tl::vcl::EnsureNativeApp();
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  tl::charts::RenderTo(c, painter, QRectF(0, 0, w, h), 1.0);
  return image;
}
} // namespace

void TChart::SaveToPng(const std::string &fileName, int width, int height) {
  QImage image = ChartImage(this, width > 0 ? width : Width(), height > 0 ? height : Height());
  if (!image.save(QString::fromStdString(fileName), "PNG"))
    throw EFCreateError(tl::TranslateCaption("Het bestand kan niet worden aangemaakt: ") + fileName);
}

std::string TChart::PngBytes(int width, int height) {
  QImage image = ChartImage(this, width, height);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

void TChart::Draw(TCanvas *canvas, const TRect &rect) {
  QPainter *painter = canvas && canvas->Impl() ? canvas->Impl()->Painter : nullptr;
  if (!painter || rect.IsEmpty()) return;
  // Fonts and lines keep their screen size relative to the chart: a printer's page at 300 dots
  // per inch draws the chart as a screen of 96 would, three times as large.
  double dpi = painter->device() ? painter->device()->logicalDpiX() : 96;
  tl::charts::RenderTo(this, *painter, QRectF(rect.Left, rect.Top, rect.Width(), rect.Height()),
                       std::max(1.0, dpi / 96.0));
}

void TChart::Print(TPrinter *printer) {
  if (!printer) printer = ::Printer();
  if (!FTitle.empty()) printer->SetTitle(FTitle);
  printer->SetOrientation(poLandscape);
  printer->BeginDoc();
  try {
    Draw(printer->Canvas(), TRect(0, 0, printer->PageWidth(), printer->PageHeight()));
  } catch (...) {
    printer->Abort();
    throw;
  }
  printer->EndDoc();
}

void TChart::SaveToPdf(const std::string &fileName, TPrinter *printer) {
  if (!printer) printer = ::Printer();
  TPrintOutput old = printer->Output();
  std::string oldFile = printer->FileName();
  auto restore = tl::ScopeExit([&] {
    printer->SetOutput(old);
    printer->SetFileName(oldFile);
  });
  printer->SetOutput(pouPdf);
  printer->SetFileName(fileName);
  Print(printer);
}

void TChart::Preview(TPrinter *printer) {
  if (!printer) printer = ::Printer();
  TPrintOutput old = printer->Output();
  auto restore = tl::ScopeExit([&] { printer->SetOutput(old); });
  printer->SetOutput(pouPreview);
  Print(printer);
}

TCustomForm *ShowChartWindow(TComponent *owner, const std::string &caption, TChart **chart) {
  auto *form = TCustomForm::Create<TForm>(owner);
  form->SetCaption(caption);
  form->SetBounds(0, 0, 800, 500);
  auto *c = new TChart(form);
  c->SetName("chtChart");
  c->SetParent(form);
  c->SetAlign(alClient);
  if (chart) *chart = c;
  form->Show();
  return form;
}
