#pragma once
// Printing a grid the way it shows its rows: the component printer with its grid report
// link. Columns keep their shown order and proportions, scaled to the page width; headers and
// grid lines on every page; the footer sums of a table view at the end.

#include <string>

#include "platform/print/Printers.h"
#include "platform/rtl/Classes.h"

class TcxGrid;
class TcxGridTableView;
class TCustomDBGrid;

class TdxGridReportLink : public TComponent {
  TL_CLASS(TdxGridReportLink, TComponent)
public:
  explicit TdxGridReportLink(TComponent *AOwner);
  // What to print: a grid's focused view, a view, or a data grid.
  void SetComponent(TcxGrid *grid);
  void SetGridView(TcxGridTableView *view) { FView = view; FDBGrid = nullptr; FGrid = nullptr; }
  void SetDBGrid(TCustomDBGrid *grid) { FDBGrid = grid; FView = nullptr; FGrid = nullptr; }
  const std::string &ReportTitle() const { return FTitle; }
  void SetReportTitle(const std::string &t) { FTitle = t; }
  TPrinterOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TPrinterOrientation o) { FOrientation = o; }
  bool GridLines() const { return FGridLines; }
  void SetGridLines(bool g) { FGridLines = g; }
  bool Headers() const { return FHeaders; }
  void SetHeaders(bool h) { FHeaders = h; }

  // Paints the document on the printer (BeginDoc ... EndDoc); returns the number of pages.
  int Render(TPrinter *printer);
  // The printer setup dialog first when asked; false when it was cancelled.
  bool Print(bool showDialog, TPrinter *printer = nullptr);
  void Preview(TPrinter *printer = nullptr);
  void ExportToPDF(const std::string &fileName, TPrinter *printer = nullptr);

private:
  TcxGridTableView *CurrentView() const;
  TcxGrid *FGrid = nullptr;
  TcxGridTableView *FView = nullptr;
  TCustomDBGrid *FDBGrid = nullptr;
  std::string FTitle;
  TPrinterOrientation FOrientation = poPortrait;
  bool FGridLines = true;
  bool FHeaders = true;
};

class TdxComponentPrinter : public TComponent {
  TL_CLASS(TdxComponentPrinter, TComponent)
public:
  explicit TdxComponentPrinter(TComponent *AOwner) : TComponent(AOwner) {}
  TdxGridReportLink *CurrentLink() const { return FLink; }
  void SetCurrentLink(TdxGridReportLink *l) { FLink = l; }
  bool Print(bool showDialog) { return FLink && FLink->Print(showDialog); }
  void Preview() {
    if (FLink) FLink->Preview();
  }

private:
  TdxGridReportLink *FLink = nullptr;
};
