#include "reports/QrSpecial.h"

#include "platform/db/DB.h"
#include "platform/vcl/Graphics.h"

using namespace tl::report;

namespace {

void PaintBox(TCanvas *c, const TQRPen &pen, const TQRBrush &brush, int w, int h, bool checked) {
  c->Pen()->SetWidth(pen.Width);
  c->Pen()->SetColor(static_cast<TColor>(pen.Color));
  c->Brush()->SetStyle(brush.Clear ? bsClear : bsSolid);
  c->Brush()->SetColor(static_cast<TColor>(brush.Color));
  c->Rectangle(0, 0, w, h);
  if (checked) {
    c->MoveTo(0, 0);
    c->LineTo(w, h);
    c->MoveTo(0, h);
    c->LineTo(w, 0);
  }
}

// On the printer the pen is three times the control's width, in printer pixels.
void AddBox(TReportBand &band, const TQVQRPrintable &ctl, const TQRPen &pen, const TQRBrush &brush,
            std::function<void(TReportObject &, bool &)> check) {
  TReportObject o;
  o.Kind = okCheckBox;
  o.Name = ctl.Name();
  o.Left = TQVQuickReport::PxToMm(ctl.Left);
  o.Top = TQVQuickReport::PxToMm(ctl.Top);
  o.Width = TQVQuickReport::PxToMm(ctl.Width);
  o.Height = TQVQuickReport::PxToMm(ctl.Height);
  o.PenWidth = 3.0 * pen.Width * 25.4 / QrPrinterResolution;
  o.PenColor = pen.Color;
  o.Filled = !brush.Clear;
  o.BrushColor = brush.Color;
  o.OnCheck = std::move(check);
  band.AddObject(o);
}

} // namespace

TQrCheckBox::TQrCheckBox(TComponent *AOwner) : TQVQRCustomControl(AOwner) {
  AutoSize = false;
  Width = 20;
  Height = 20;
  Caption.clear();
}

TQrCheckBox::~TQrCheckBox() {
  if (FDataSource) FDataSource->RemoveFreeNotification(this);
}

void TQrCheckBox::Notification(TComponent *component, TOperation operation) {
  TQVQRCustomControl::Notification(component, operation);
  if (operation == opRemove && component == FDataSource) FDataSource = nullptr;
}

void TQrCheckBox::SetShape(TQRShapeType Value) {
  if (Value == FShape) return;
  FShape = Value;
  if (FShape == qrsVertLine) Width = Pen.Width + 3;
  if (FShape == qrsHorLine) Height = Pen.Width + 3;
}

void TQrCheckBox::SetDataSource(TDataSource *Value) {
  if (FDataSource) FDataSource->RemoveFreeNotification(this);
  FDataSource = Value;
  if (FDataSource) FDataSource->FreeNotification(this);
  Checked();
}

void TQrCheckBox::SetDataField(const std::string &Value) {
  FDataField = Value;
  Checked();
}

void TQrCheckBox::SetValueChecked(const std::string &Value) {
  FValueChecked = Value;
  Checked();
}

void TQrCheckBox::SetValueUnchecked(const std::string &Value) {
  FValueUnchecked = Value;
  Checked();
}

bool TQrCheckBox::Checked() {
  TDataSet *ds = FDataSource ? FDataSource->DataSet() : nullptr;
  TField *f = ds && ds->Active() && !FDataField.empty() ? ds->FindField(FDataField) : nullptr;
  if (!f) FChecked = true;
  else if (f->IsNull()) FChecked = false;
  else if (f->DataType() == ftBoolean) FChecked = f->AsBoolean();
  else FChecked = f->AsString() != "F";
  return FChecked;
}

void TQrCheckBox::Paint(TCanvas *Canvas) { PaintBox(Canvas, Pen, Brush, Width, Height, Checked()); }

void TQrCheckBox::Build(TQVQuickReport &, TReportBand &band) {
  AddBox(band, *this, Pen, Brush, [this](TReportObject &, bool &checked) { checked = Checked(); });
}

void TQRCheck::Paint(TCanvas *Canvas) { PaintBox(Canvas, Pen, Brush, Width, Height, Checked); }

void TQRCheck::Build(TQVQuickReport &, TReportBand &band) {
  AddBox(band, *this, Pen, Brush, [this](TReportObject &, bool &checked) { checked = Checked; });
}

TL_IMPLEMENT_CLASS(TQrCheckBox, TQVQRCustomControl)
TL_IMPLEMENT_CLASS(TQRCheck, TQVQRShape)
