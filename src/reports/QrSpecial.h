#pragma once
// Printable check boxes for the early edition's report forms: TQrCheckBox follows a data
// field, TQRCheck is set by the report's code. Both print a rectangle, crossed when checked.

#include <string>

#include "platform/report/QuickRpt.h"

class TCanvas;
class TDataSource;

class TQrCheckBox : public TQVQRCustomControl {
  TL_CLASS(TQrCheckBox, TQVQRCustomControl)
public:
  explicit TQrCheckBox(TComponent *AOwner);
  ~TQrCheckBox() override;

  TQRBrush Brush;
  TQRPen Pen;
  TQRShapeType Shape() const { return FShape; }
  void SetShape(TQRShapeType Value);
  TDataSource *DataSource() const { return FDataSource; }
  void SetDataSource(TDataSource *Value);
  const std::string &DataField() const { return FDataField; }
  void SetDataField(const std::string &Value);
  const std::string &ValueChecked() const { return FValueChecked; }
  void SetValueChecked(const std::string &Value);
  const std::string &ValueUnchecked() const { return FValueUnchecked; }
  void SetValueUnchecked(const std::string &Value);
  // The state for the bound field's current value.
  bool Checked();

  // Screen painting: the rectangle with the control's pen, crossed when checked.
  void Paint(TCanvas *Canvas);
  void Build(TQVQuickReport &report, tl::report::TReportBand &band) override;

protected:
  void Notification(TComponent *component, TOperation operation) override;

private:
  TDataSource *FDataSource = nullptr;
  std::string FDataField, FValueChecked, FValueUnchecked;
  TQRShapeType FShape = qrsRectangle;
  bool FChecked = true;
};

class TQRCheck : public TQVQRShape {
  TL_CLASS(TQRCheck, TQVQRShape)
public:
  explicit TQRCheck(TComponent *AOwner) : TQVQRShape(AOwner) {}
  bool Checked = false;
  void Paint(TCanvas *Canvas);
  void Build(TQVQuickReport &report, tl::report::TReportBand &band) override;
};

// The printer resolution the early edition converts to: pens print three times as wide there.
constexpr int QrPrinterResolution = 300;
