#pragma once
// Charts: line, bar and pie series in a chart control, fed with values or from the rows of a
// data set, shown in windows, painted on any canvas (report pages), printed and saved as PNG
// or PDF through the print layer. Drawn by Qt Charts; nothing of it shows outside this folder.
//
//   cContractRates = new TChart(this);  cContractRates->SetParent(pnlChart);
//   cContractRates->SetTitle("Price evolution for all rates on contract no. 12");
//   cContractRates->BottomAxis().DateTimeFormat = "dd,MM,yyyy";  ... LabelsAngle = 90;
//   auto *s = cContractRates->AddSeries<TLineSeries>();
//   s->AddXY(date, amount, "01.01.2024");
//
//   auto *bars = chart->AddSeries<TBarSeries>();          // or bound to rows:
//   bars->SetDataSet(qryTotals, "MAAND", "BEDRAG", "MAANDNAAM");  // x, y and label fields
//   chart->RefreshData();                                  // one point per row

#include <memory>
#include <string>
#include <vector>

#include "platform/db/DB.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"

class TPrinter;
class TChart;

namespace tl::charts {
struct ChartImpl;
}

struct TChartPoint {
  double X = 0;
  double Y = 0;
  std::string Label;
  TColor Color = clNone;
};

class TChartSeries {
public:
  explicit TChartSeries(TChart *chart) : FChart(chart) {}
  virtual ~TChartSeries() = default;
  TChartSeries(const TChartSeries &) = delete;
  TChartSeries &operator=(const TChartSeries &) = delete;

  const std::string &Title() const { return FTitle; }
  void SetTitle(const std::string &t) { FTitle = t; Changed(); }
  bool ShowInLegend() const { return FShowInLegend; }
  void SetShowInLegend(bool b) { FShowInLegend = b; Changed(); }
  // Each point's label shown beside it.
  bool MarksVisible() const { return FMarks; }
  void SetMarksVisible(bool b) { FMarks = b; Changed(); }
  TColor SeriesColor() const { return FColor; }
  void SetSeriesColor(TColor c) { FColor = c; Changed(); }
  int PenWidth() const { return FPenWidth; }
  void SetPenWidth(int w) { FPenWidth = w < 1 ? 1 : w; Changed(); }
  // X values are moments (TDateTime): the bottom axis shows dates.
  bool XValuesDateTime() const { return FDateTime; }
  void SetXValuesDateTime(bool b) { FDateTime = b; Changed(); }

  // Values: y alone (x is the point's index), or x and y.
  int Add(double y, const std::string &label = "", TColor color = clNone);
  int AddXY(double x, double y, const std::string &label = "", TColor color = clNone);
  void Clear();
  int Count() const { return static_cast<int>(FPoints.size()); }
  const TChartPoint &Points(int i) const { return FPoints.at(i); }

  // Rows of a data set: one point per row, in the data set's order; rows whose y value is empty
  // are skipped. An empty x field numbers the points; an empty label field leaves them unlabelled.
  void SetDataSet(TDataSet *ds, const std::string &xField, const std::string &yField,
                  const std::string &labelField = "");
  TDataSet *DataSet() const { return FDataSet; }
  // Reads the rows again (keeps the data set's current row).
  void RefreshData();

  TChart *Chart() const { return FChart; }
  virtual std::string KindName() const = 0;

protected:
  void Changed();

private:
  TChart *FChart;
  std::string FTitle;
  bool FShowInLegend = true, FMarks = false, FDateTime = false;
  TColor FColor = clNone;
  int FPenWidth = 2;
  std::vector<TChartPoint> FPoints;
  TDataSet *FDataSet = nullptr;
  std::string FXField, FYField, FLabelField;
};

class TLineSeries : public TChartSeries {
public:
  using TChartSeries::TChartSeries;
  std::string KindName() const override { return "line"; }
  bool Pointer() const { return FPointer; }
  void SetPointer(bool b) { FPointer = b; Changed(); }

private:
  bool FPointer = true;
};

class TBarSeries : public TChartSeries {
public:
  using TChartSeries::TChartSeries;
  std::string KindName() const override { return "bar"; }
};

class TPieSeries : public TChartSeries {
public:
  using TChartSeries::TChartSeries;
  std::string KindName() const override { return "pie"; }
};

struct TChartAxis {
  std::string Title;
  // The format of date labels (dd, MM, yyyy, hh, mm as Qt reads them), for date x values.
  std::string DateTimeFormat = "dd-MM-yyyy";
  // Degrees the labels are turned (0 or 90).
  int LabelsAngle = 0;
  bool Automatic = true;
  double Minimum = 0, Maximum = 0;
};

class TChart : public TWinControl {
  TL_CLASS(TChart, TWinControl)
public:
  explicit TChart(TComponent *AOwner);
  ~TChart() override;

  const std::string &Title() const { return FTitle; }
  void SetTitle(const std::string &t);
  bool LegendVisible() const { return FLegend; }
  void SetLegendVisible(bool b);
  bool View3D() const { return FView3D; }
  void SetView3D(bool b) { FView3D = b; }
  TChartAxis &BottomAxis() { return FBottom; }
  TChartAxis &LeftAxis() { return FLeft; }

  template <class T> T *AddSeries() {
    auto s = std::make_unique<T>(this);
    T *raw = s.get();
    FSeries.push_back(std::move(s));
    Changed();
    return raw;
  }
  int SeriesCount() const { return static_cast<int>(FSeries.size()); }
  TChartSeries *Series(int i) const { return FSeries.at(i).get(); }
  void RemoveAllSeries();
  // Reads every data-set series again and redraws.
  void RefreshData();

  // What the drawn chart holds: the points of series i as drawn (after the build).
  int DrawnPointCount(int series) const;

  // Output. Sizes are pixels; zero takes the control's size.
  void SaveToPng(const std::string &fileName, int width = 0, int height = 0);
  // The chart as PNG bytes: the picture a report's picture object prints.
  std::string PngBytes(int width, int height);
  void SaveToPdf(const std::string &fileName, TPrinter *printer = nullptr);
  // Paints the chart into a rectangle of a canvas (a report page, a printer page).
  void Draw(TCanvas *canvas, const TRect &rect);
  // One page with the chart filling the printable area; the printer's output decides where.
  void Print(TPrinter *printer = nullptr);
  void Preview(TPrinter *printer = nullptr);

  // Builds the drawing anew (after changes of series or settings).
  void Changed();

protected:
  void *CreateWidget(void *parentWidget) override;

private:
  std::unique_ptr<tl::charts::ChartImpl> FImpl;
  std::vector<std::unique_ptr<TChartSeries>> FSeries;
  std::string FTitle;
  bool FLegend = true, FView3D = false;
  TChartAxis FBottom, FLeft;
  int FUpdating = 0;
};

// A window that shows a chart (the chart windows of the overviews): modeless, sized to fit.
class TCustomForm;
TCustomForm *ShowChartWindow(TComponent *owner, const std::string &caption, TChart **chart);
