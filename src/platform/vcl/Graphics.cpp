#include "platform/vcl/Graphics.h"

#include <QWidget>
#include <QBuffer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTextOption>
#include <cmath>
#include <cstdio>
#include <map>

#include "platform/vcl/CanvasImpl.h"
#include "platform/vcl/ControlImpl.h"

namespace tl::vcl {
struct GraphicImpl {
  QImage Image;
};
QImage &ImageOf(const TGraphic *g) { return g->Impl()->Image; }
} // namespace tl::vcl

TL_IMPLEMENT_CLASS(TGraphicsObject, TPersistent)
TL_IMPLEMENT_CREATABLE(TFont, TGraphicsObject)
TL_IMPLEMENT_CREATABLE(TPen, TGraphicsObject)
TL_IMPLEMENT_CREATABLE(TBrush, TGraphicsObject)
TL_IMPLEMENT_CREATABLE(TGraphic, TPersistent)
TL_IMPLEMENT_CREATABLE(TBitmap, TGraphic)
TL_IMPLEMENT_CREATABLE(TIcon, TGraphic)
TL_IMPLEMENT_CREATABLE(TJPEGImage, TGraphic)
TL_IMPLEMENT_CREATABLE(TPngImage, TGraphic)
TL_IMPLEMENT_CREATABLE(TPicture, TPersistent)
TL_IMPLEMENT_CREATABLE(TCanvas, TPersistent)
TL_IMPLEMENT_CLASS(TCustomImageList, TComponent)
TL_IMPLEMENT_COMPONENT(TImageList, TCustomImageList)

// ---------------------------------------------------------------- colours

TColor ColorToRGB(TColor color) {
  if ((static_cast<uint32_t>(color) & 0xFF000000u) != 0xFF000000u) return color & 0xFFFFFF;
  // The classic light scheme, so that screenshots look the same on every machine.
  static const TColor scheme[] = {
      RGB(200, 200, 200), RGB(0, 0, 0),       RGB(153, 180, 209), RGB(191, 205, 219), RGB(240, 240, 240),
      RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),
      RGB(180, 180, 180), RGB(244, 247, 252), RGB(171, 171, 171), RGB(0, 120, 215),   RGB(255, 255, 255),
      RGB(240, 240, 240), RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(0, 0, 0),
      RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),       RGB(255, 255, 225),
      RGB(0, 0, 0),       RGB(0, 102, 204),   RGB(185, 209, 234), RGB(215, 228, 242), RGB(51, 153, 255),
      RGB(240, 240, 240)};
  unsigned idx = static_cast<uint32_t>(color) & 0xFF;
  if (idx < sizeof(scheme) / sizeof(scheme[0])) return scheme[idx];
  return 0;
}

namespace {
const std::vector<std::pair<const char *, TColor>> &ColorNames() {
  static const std::vector<std::pair<const char *, TColor>> names = {
      {"clBlack", clBlack},
      {"clMaroon", clMaroon},
      {"clGreen", clGreen},
      {"clOlive", clOlive},
      {"clNavy", clNavy},
      {"clPurple", clPurple},
      {"clTeal", clTeal},
      {"clGray", clGray},
      {"clSilver", clSilver},
      {"clRed", clRed},
      {"clLime", clLime},
      {"clYellow", clYellow},
      {"clBlue", clBlue},
      {"clFuchsia", clFuchsia},
      {"clAqua", clAqua},
      {"clWhite", clWhite},
      {"clMoneyGreen", clMoneyGreen},
      {"clSkyBlue", clSkyBlue},
      {"clCream", clCream},
      {"clMedGray", clMedGray},
      {"clNone", clNone},
      {"clDefault", clDefault},
      {"clScrollBar", clScrollBar},
      {"clBackground", clBackground},
      {"clActiveCaption", clActiveCaption},
      {"clInactiveCaption", clInactiveCaption},
      {"clMenu", clMenu},
      {"clWindow", clWindow},
      {"clWindowFrame", clWindowFrame},
      {"clMenuText", clMenuText},
      {"clWindowText", clWindowText},
      {"clCaptionText", clCaptionText},
      {"clActiveBorder", clActiveBorder},
      {"clInactiveBorder", clInactiveBorder},
      {"clAppWorkSpace", clAppWorkSpace},
      {"clHighlight", clHighlight},
      {"clHighlightText", clHighlightText},
      {"clBtnFace", clBtnFace},
      {"clBtnShadow", clBtnShadow},
      {"clGrayText", clGrayText},
      {"clBtnText", clBtnText},
      {"clInactiveCaptionText", clInactiveCaptionText},
      {"clBtnHighlight", clBtnHighlight},
      {"cl3DDkShadow", cl3DDkShadow},
      {"cl3DLight", cl3DLight},
      {"clInfoText", clInfoText},
      {"clInfoBk", clInfoBk},
      {"clHotLight", clHotLight},
      {"clGradientActiveCaption", clGradientActiveCaption},
      {"clGradientInactiveCaption", clGradientInactiveCaption},
      {"clMenuHighlight", clMenuHighlight},
      {"clMenuBar", clMenuBar},
  };
  return names;
}
} // namespace

std::string ColorToString(TColor color) {
  for (auto &[n, c] : ColorNames())
    if (c == color) return n;
  char buf[16];
  std::snprintf(buf, sizeof buf, "$%08X", static_cast<uint32_t>(color));
  return buf;
}

TColor StringToColor(const std::string &text) {
  for (auto &[n, c] : ColorNames())
    if (SameText(n, text)) return c;
  std::string t = Trim(text);
  if (!t.empty() && t[0] == '$') {
    try {
      return static_cast<TColor>(static_cast<uint32_t>(std::stoul(t.substr(1), nullptr, 16)));
    } catch (...) {
      // not a hexadecimal colour: the colour names below are tried
    }
  } else {
    int64_t v;
    if (TryStrToInt64(t, v)) return static_cast<TColor>(v);
  }
  throw EConvertError(Format("'%s' is not a valid color value", {text}));
}

// ---------------------------------------------------------------- font, pen, brush

void TGraphicsObject::Changed() {
  if (OnChange) OnChange(this);
}

TFont::TFont() = default;
void TFont::SetName(const std::string &n) {
  if (n == FName) return;
  FName = n;
  Changed();
}
void TFont::SetSize(int points) {
  if (points == FSize) return;
  FSize = points;
  Changed();
}
int TFont::Height() const { return -static_cast<int>(std::lround(FSize * 96.0 / 72.0)); }
void TFont::SetHeight(int pixels) {
  int px = pixels < 0 ? -pixels : pixels;
  SetSize(static_cast<int>(std::lround(px * 72.0 / 96.0)));
}
void TFont::SetColor(TColor c) {
  if (c == FColor) return;
  FColor = c;
  Changed();
}
void TFont::SetStyle(TFontStyles s) {
  if (s == FStyle) return;
  FStyle = s;
  Changed();
}
void TFont::SetPitch(TFontPitch p) {
  if (p == FPitch) return;
  FPitch = p;
  Changed();
}
void TFont::Assign(const TPersistent *source) {
  if (auto *f = dynamic_cast<const TFont *>(source)) {
    if (SameAs(*f)) return;
    FName = f->FName;
    FSize = f->FSize;
    FColor = f->FColor;
    FStyle = f->FStyle;
    FPitch = f->FPitch;
    FCharset = f->FCharset;
    Changed();
    return;
  }
  TPersistent::Assign(source);
}
bool TFont::SameAs(const TFont &o) const {
  return FName == o.FName && FSize == o.FSize && FColor == o.FColor && FStyle == o.FStyle && FPitch == o.FPitch;
}

void TPen::SetColor(TColor c) {
  if (c == FColor) return;
  FColor = c;
  Changed();
}
void TPen::SetWidth(int w) {
  if (w == FWidth) return;
  FWidth = w;
  Changed();
}
void TPen::SetStyle(TPenStyle s) {
  if (s == FStyle) return;
  FStyle = s;
  Changed();
}
void TPen::SetMode(TPenMode m) {
  FMode = m;
  Changed();
}
void TPen::Assign(const TPersistent *source) {
  if (auto *p = dynamic_cast<const TPen *>(source)) {
    FColor = p->FColor;
    FWidth = p->FWidth;
    FStyle = p->FStyle;
    FMode = p->FMode;
    Changed();
    return;
  }
  TPersistent::Assign(source);
}
void TBrush::SetColor(TColor c) {
  if (c == FColor) return;
  FColor = c;
  if (FStyle == bsClear) FStyle = bsSolid;
  Changed();
}
void TBrush::SetStyle(TBrushStyle s) {
  if (s == FStyle) return;
  FStyle = s;
  Changed();
}
void TBrush::Assign(const TPersistent *source) {
  if (auto *b = dynamic_cast<const TBrush *>(source)) {
    FColor = b->FColor;
    FStyle = b->FStyle;
    Changed();
    return;
  }
  TPersistent::Assign(source);
}

// ---------------------------------------------------------------- native conversions

namespace tl::vcl {

QColor ToQColor(TColor c) {
  if (c == clNone) return QColor(Qt::transparent);
  TColor rgb = ColorToRGB(c == clDefault ? clBtnFace : c);
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}
TColor FromQColor(const QColor &c) { return RGB(c.red(), c.green(), c.blue()); }

double DesignPointSize(int points) {
  // The platform drew a font of n points at a whole number of pixels on its 96-dpi screen
  // (8 points: 11 pixels); the resources' captions were sized to those pixels.
  return std::lround(points * 96.0 / 72.0) * 72.0 / 96.0;
}

QFont ToQFont(const TFont &f) {
  QFont q(QString::fromStdString(f.Name()));
  q.setPointSizeF(DesignPointSize(f.Size() > 0 ? f.Size() : 8));
  q.setBold(f.Style() & fsBold);
  q.setItalic(f.Style() & fsItalic);
  q.setUnderline(f.Style() & fsUnderline);
  q.setStrikeOut(f.Style() & fsStrikeOut);
  if (f.Pitch() == fpFixed) q.setFixedPitch(true);
  return q;
}
void FromQFont(const QFont &qf, TFont &f) {
  f.SetName(qf.family().toStdString());
  if (qf.pointSizeF() > 0) f.SetSize(static_cast<int>(std::lround(qf.pointSizeF() * 96.0 / 72.0) * 72 / 96));
  TFontStyles s = 0;
  if (qf.bold()) s |= fsBold;
  if (qf.italic()) s |= fsItalic;
  if (qf.underline()) s |= fsUnderline;
  if (qf.strikeOut()) s |= fsStrikeOut;
  f.SetStyle(s);
}

TCanvas *CanvasFromPainter(void *painter) {
  auto impl = std::make_unique<CanvasImpl>();
  impl->Painter = static_cast<QPainter *>(painter);
  return new TCanvas(std::move(impl));
}
void AttachPainter(TCanvas *canvas, QPainter *painter) {
  canvas->Impl()->Painter = painter;
  canvas->Impl()->Image = nullptr;
}
void DetachPainter(TCanvas *canvas) { canvas->Impl()->Painter = nullptr; }

void ApplyTools(TCanvas *canvas) {
  QPainter *p = canvas->Impl()->Painter;
  if (!p) return;
  TPen *pen = canvas->Pen();
  if (pen->Style() == psClear) {
    p->setPen(Qt::NoPen);
  } else {
    QPen qp(ToQColor(pen->Color()));
    qp.setWidth(pen->Width());
    static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                          Qt::DashDotDotLine, Qt::NoPen, Qt::SolidLine};
    qp.setStyle(styles[pen->Style()]);
    qp.setJoinStyle(Qt::MiterJoin);
    p->setPen(qp);
  }
  TBrush *b = canvas->Brush();
  static const Qt::BrushStyle bstyles[] = {Qt::SolidPattern, Qt::NoBrush,   Qt::HorPattern,    Qt::VerPattern,
                                           Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
  p->setBrush(QBrush(ToQColor(b->Color()), bstyles[b->Style()]));
  p->setFont(ToQFont(*canvas->Font()));
}

} // namespace tl::vcl

using namespace tl::vcl;

// ---------------------------------------------------------------- graphics

TGraphic::TGraphic() : FImpl(std::make_unique<GraphicImpl>()) {}
TGraphic::~TGraphic() = default;
int TGraphic::Width() const { return FImpl->Image.width(); }
int TGraphic::Height() const { return FImpl->Image.height(); }
void TGraphic::SetSize(int w, int h) {
  if (w == Width() && h == Height()) return;
  QImage img(std::max(w, 0), std::max(h, 0), QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::white);
  if (!FImpl->Image.isNull()) {
    QPainter p(&img);
    p.drawImage(0, 0, FImpl->Image);
  }
  FImpl->Image = img;
  if (OnChange) OnChange(this);
}
void TGraphic::SetWidth(int w) { SetSize(w, Height()); }
void TGraphic::SetHeight(int h) { SetSize(Width(), h); }
bool TGraphic::Empty() const { return FImpl->Image.isNull() || Width() == 0 || Height() == 0; }
void TGraphic::LoadFromFile(const std::string &fileName) {
  QImage img;
  if (!img.load(QString::fromStdString(fileName)))
    throw EInvalidGraphic(Format("Invalid picture file: %s", {fileName}));
  FImpl->Image = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (OnChange) OnChange(this);
}
void TGraphic::SaveToFile(const std::string &fileName) const {
  QString fn = QString::fromStdString(fileName);
  const char *fmt = nullptr;
  if (!fn.contains('.')) fmt = "PNG";
  if (FImpl->Image.isNull() || !FImpl->Image.save(fn, fmt))
    throw EInvalidGraphic(Format("Cannot write picture file: %s", {fileName}));
}
void TGraphic::LoadFromBytes(const std::string &bytes) {
  QImage img;
  if (!img.loadFromData(reinterpret_cast<const uchar *>(bytes.data()), static_cast<int>(bytes.size())))
    throw EInvalidGraphic("Invalid picture data");
  FImpl->Image = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (OnChange) OnChange(this);
}
namespace {
struct PictureData {
  const unsigned char *Data;
  std::size_t Size;
};
std::map<std::string, PictureData> &PictureResources() {
  static std::map<std::string, PictureData> resources;
  return resources;
}
} // namespace

void RegisterPictureResource(const std::string &name, const unsigned char *data, std::size_t size) {
  PictureResources()[UpperCase(name)] = {data, size};
}

bool PictureResourceExists(const std::string &name) { return PictureResources().count(UpperCase(name)) > 0; }

// Resource names are found regardless of case, as the platform finds them.
void TGraphic::LoadFromResourceName(const std::string &name) {
  auto it = PictureResources().find(UpperCase(name));
  if (it == PictureResources().end()) throw EResNotFound(Format("Resource %s not found", {name}));
  LoadFromBytes(std::string(reinterpret_cast<const char *>(it->second.Data), it->second.Size));
}

std::string TGraphic::SaveToBytes(const std::string &format) const {
  QByteArray ba;
  QBuffer buf(&ba);
  buf.open(QIODevice::WriteOnly);
  FImpl->Image.save(&buf, format.c_str());
  return std::string(ba.constData(), static_cast<size_t>(ba.size()));
}
void TGraphic::LoadFromStream(TStream &stream) {
  (void)stream;
  throw ENotSupportedException("Pictures are read from files or bytes");
}
void TGraphic::SaveToStream(TStream &stream, const std::string &format) const {
  (void)stream;
  (void)format;
  throw ENotSupportedException("Pictures are written to files or bytes");
}
void TGraphic::Assign(const TPersistent *source) {
  if (auto *g = dynamic_cast<const TGraphic *>(source)) {
    FImpl->Image = g->FImpl->Image;
    FTransparent = g->FTransparent;
    if (OnChange) OnChange(this);
    return;
  }
  if (auto *p = dynamic_cast<const TPicture *>(source)) {
    if (p->Graphic()) Assign(p->Graphic());
    else FImpl->Image = QImage();
    return;
  }
  TPersistent::Assign(source);
}
TColor TGraphic::Pixel(int x, int y) const {
  if (!FImpl->Image.valid(x, y)) return clNone;
  return FromQColor(FImpl->Image.pixelColor(x, y));
}

TBitmap::TBitmap() = default;
TBitmap::TBitmap(int w, int h) { SetSize(w, h); }
TBitmap::~TBitmap() = default;
TCanvas *TBitmap::Canvas() {
  if (!FCanvas) FCanvas = std::make_unique<TCanvas>();
  // The painter is opened for every call of the canvas on the image as it is now.
  FCanvas->Impl()->Image = &FImpl->Image;
  FCanvas->Impl()->Painter = nullptr;
  return FCanvas.get();
}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;
void TPicture::Changed() {
  if (OnChange) OnChange(this);
}
void TPicture::SetGraphic(const TGraphic *g) {
  if (!g) {
    FGraphic.reset();
  } else {
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(g);
    FGraphic = std::move(copy);
  }
  Changed();
}
TBitmap *TPicture::Bitmap() {
  auto *b = dynamic_cast<TBitmap *>(FGraphic.get());
  if (!b) {
    auto nb = std::make_unique<TBitmap>();
    if (FGraphic) nb->Assign(FGraphic.get());
    b = nb.get();
    FGraphic = std::move(nb);
  }
  return b;
}
void TPicture::LoadFromFile(const std::string &fileName) {
  auto g = std::make_unique<TBitmap>();
  g->LoadFromFile(fileName);
  FGraphic = std::move(g);
  Changed();
}
void TPicture::SaveToFile(const std::string &fileName) const {
  if (!FGraphic) throw EInvalidGraphic("The picture is empty");
  FGraphic->SaveToFile(fileName);
}
void TPicture::Assign(const TPersistent *source) {
  if (!source) {
    Clear();
    return;
  }
  if (auto *p = dynamic_cast<const TPicture *>(source)) {
    SetGraphic(p->Graphic());
    return;
  }
  if (auto *g = dynamic_cast<const TGraphic *>(source)) {
    SetGraphic(g);
    return;
  }
  TPersistent::Assign(source);
}
void TPicture::Clear() {
  FGraphic.reset();
  Changed();
}

// ---------------------------------------------------------------- canvas

namespace {
// Opens a painter on the bitmap for the duration of one canvas call.
class PaintScope {
public:
  explicit PaintScope(TCanvas *c) : FCanvas(c) {
    CanvasImpl *impl = c->Impl();
    if (!impl->Painter && impl->Image && !impl->Image->isNull()) {
      FPainter = std::make_unique<QPainter>(impl->Image);
      impl->Painter = FPainter.get();
    }
    ApplyTools(c);
  }
  ~PaintScope() {
    if (FPainter) {
      FCanvas->Impl()->Painter = nullptr;
      FPainter->end();
    }
  }
  QPainter *operator->() const { return FCanvas->Impl()->Painter; }
  explicit operator bool() const { return FCanvas->Impl()->Painter != nullptr; }

private:
  TCanvas *FCanvas;
  std::unique_ptr<QPainter> FPainter;
};

QRectF PenRect(const TCanvas *c, int x1, int y1, int x2, int y2) {
  // The platform's rectangles exclude the right and bottom edge.
  (void)c;
  return QRectF(x1 + 0.5, y1 + 0.5, x2 - x1 - 1, y2 - y1 - 1);
}
} // namespace

TCanvas::TCanvas() : FImpl(std::make_unique<CanvasImpl>()) {}
TCanvas::TCanvas(std::unique_ptr<CanvasImpl> impl) : FImpl(std::move(impl)) {
  if (!FImpl) FImpl = std::make_unique<CanvasImpl>();
}
TCanvas::~TCanvas() = default;
bool TCanvas::HasPainter() const { return FImpl->Painter || (FImpl->Image && !FImpl->Image->isNull()); }

void TCanvas::MoveTo(int x, int y) { FPenPos = {x, y}; }
void TCanvas::LineTo(int x, int y) {
  PaintScope p(this);
  if (p) p->drawLine(FPenPos.X, FPenPos.Y, x, y);
  FPenPos = {x, y};
}
void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  PaintScope p(this);
  if (p) p->drawRect(PenRect(this, x1, y1, x2, y2));
}
void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int rx, int ry) {
  PaintScope p(this);
  if (p) p->drawRoundedRect(PenRect(this, x1, y1, x2, y2), rx / 2.0, ry / 2.0);
}
void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  PaintScope p(this);
  if (p) p->drawEllipse(PenRect(this, x1, y1, x2, y2));
}
void TCanvas::Polygon(const std::vector<TPoint> &points) {
  PaintScope p(this);
  if (!p) return;
  QPolygon poly;
  for (auto &pt : points) poly << QPoint(pt.X, pt.Y);
  p->drawPolygon(poly);
}
void TCanvas::Polyline(const std::vector<TPoint> &points) {
  PaintScope p(this);
  if (!p) return;
  QPolygon poly;
  for (auto &pt : points) poly << QPoint(pt.X, pt.Y);
  p->drawPolyline(poly);
  if (!points.empty()) FPenPos = points.back();
}
void TCanvas::FillRect(const TRect &r) {
  PaintScope p(this);
  if (p && FBrush.Style() != bsClear)
    p->fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), ToQColor(FBrush.Color()));
}
void TCanvas::FrameRect(const TRect &r) {
  PaintScope p(this);
  if (!p) return;
  p->setPen(QPen(ToQColor(FBrush.Color()), 1));
  p->setBrush(Qt::NoBrush);
  p->drawRect(PenRect(this, r.Left, r.Top, r.Right, r.Bottom));
}
void TCanvas::GradientFill(const TRect &r, TColor from, TColor to, TGradientDirection dir) {
  PaintScope p(this);
  if (!p) return;
  QLinearGradient g(r.Left, r.Top, dir == gdHorizontal ? r.Right : r.Left, dir == gdHorizontal ? r.Top : r.Bottom);
  g.setColorAt(0, ToQColor(from));
  g.setColorAt(1, ToQColor(to));
  p->fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), QBrush(g));
}
namespace {
// Text is measured on the device the canvas paints on: a printer page has another resolution
// than the screen, and measuring there with the screen's metrics misplaces every line.
QFontMetrics MetricsOf(const TCanvas *canvas, const QFont &font) {
  QPainter *p = canvas->Impl()->Painter;
  if (p && p->device()) return QFontMetrics(font, p->device());
  return QFontMetrics(font);
}
} // namespace

void TCanvas::TextOut(int x, int y, const std::string &text) {
  PaintScope p(this);
  if (!p) return;
  QFontMetrics fm = MetricsOf(this, ToQFont(FFont));
  QString s = QString::fromStdString(text);
  if (FBrush.Style() != bsClear)
    p->fillRect(QRect(x, y, fm.horizontalAdvance(s), fm.height()), ToQColor(FBrush.Color()));
  p->setPen(ToQColor(FFont.Color()));
  p->drawText(x, y + fm.ascent(), s);
  FPenPos = {x + fm.horizontalAdvance(s), y};
}
void TCanvas::TextRect(const TRect &r, int x, int y, const std::string &text) {
  PaintScope p(this);
  if (!p) return;
  QRect qr(r.Left, r.Top, r.Width(), r.Height());
  if (FBrush.Style() != bsClear) p->fillRect(qr, ToQColor(FBrush.Color()));
  p->save();
  p->setClipRect(qr);
  QFontMetrics fm = MetricsOf(this, ToQFont(FFont));
  p->setPen(ToQColor(FFont.Color()));
  p->drawText(x, y + fm.ascent(), QString::fromStdString(text));
  p->restore();
}

namespace {
int QtFlags(TTextFormat f) {
  int flags = 0;
  if (f & tfCenter) flags |= Qt::AlignHCenter;
  else if (f & tfRight) flags |= Qt::AlignRight;
  else flags |= Qt::AlignLeft;
  if (f & tfVerticalCenter) flags |= Qt::AlignVCenter;
  else if (f & tfBottom) flags |= Qt::AlignBottom;
  else flags |= Qt::AlignTop;
  if ((f & tfWordBreak) && !(f & tfSingleLine)) flags |= Qt::TextWordWrap;
  if (f & tfSingleLine) flags |= Qt::TextSingleLine;
  if (!(f & tfNoPrefix)) flags |= Qt::TextShowMnemonic;
  return flags;
}
} // namespace

int TCanvas::TextRect(TRect &r, const std::string &text, TTextFormat format) {
  QFont qf = ToQFont(FFont);
  QFontMetrics fm = MetricsOf(this, qf);
  QString s = QString::fromStdString(text);
  if (format & (tfEndEllipsis | tfWordEllipsis | tfPathEllipsis)) {
    Qt::TextElideMode mode = (format & tfPathEllipsis) ? Qt::ElideMiddle : Qt::ElideRight;
    if (!(format & tfWordBreak) || (format & tfSingleLine)) s = fm.elidedText(s, mode, r.Width());
  }
  int flags = QtFlags(format);
  if (format & tfCalcRect) {
    QRect br = fm.boundingRect(QRect(r.Left, r.Top, (format & tfWordBreak) ? r.Width() : 100000, 100000),
                               flags & ~(Qt::AlignHCenter | Qt::AlignRight | Qt::AlignVCenter | Qt::AlignBottom), s);
    r.Right = r.Left + br.width();
    r.Bottom = r.Top + br.height();
    return br.height();
  }
  PaintScope p(this);
  QRect qr(r.Left, r.Top, r.Width(), r.Height());
  QRect br = fm.boundingRect(qr, flags, s);
  if (!p) return br.height();
  p->save();
  if (!(format & tfNoClip)) p->setClipRect(qr);
  p->setPen(ToQColor(FFont.Color()));
  p->drawText(qr, flags, s);
  p->restore();
  return br.height();
}
int TCanvas::TextWidth(const std::string &text) const { return TextExtent(text).cx; }
int TCanvas::TextHeight(const std::string &text) const { return TextExtent(text).cy; }
TSize TCanvas::TextExtent(const std::string &text) const {
  QFontMetrics fm = MetricsOf(this, ToQFont(FFont));
  return {fm.horizontalAdvance(QString::fromStdString(text)), fm.height()};
}
std::string TCanvas::EllipsisText(const std::string &text, int width) const {
  QFontMetrics fm = MetricsOf(this, ToQFont(FFont));
  return fm.elidedText(QString::fromStdString(text), Qt::ElideRight, width).toStdString();
}
void TCanvas::Draw(int x, int y, const TGraphic *graphic) {
  if (!graphic || graphic->Empty()) return;
  PaintScope p(this);
  if (p) p->drawImage(x, y, graphic->Impl()->Image);
}
void TCanvas::StretchDraw(const TRect &r, const TGraphic *graphic) {
  if (!graphic || graphic->Empty()) return;
  PaintScope p(this);
  if (p) p->drawImage(QRect(r.Left, r.Top, r.Width(), r.Height()), graphic->Impl()->Image);
}
TColor TCanvas::Pixel(int x, int y) const {
  if (FImpl->Image && FImpl->Image->valid(x, y)) return FromQColor(FImpl->Image->pixelColor(x, y));
  return clNone;
}
void TCanvas::SetPixel(int x, int y, TColor c) {
  if (FImpl->Image && FImpl->Image->valid(x, y)) {
    FImpl->Image->setPixelColor(x, y, ToQColor(c));
    return;
  }
  PaintScope p(this);
  if (p) {
    p->setPen(ToQColor(c));
    p->drawPoint(x, y);
  }
}
TRect TCanvas::ClipRect() const {
  if (FImpl->Painter && FImpl->Painter->hasClipping()) {
    QRect r = FImpl->Painter->clipBoundingRect().toRect();
    return Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
  }
  if (FImpl->Image) return Rect(0, 0, FImpl->Image->width(), FImpl->Image->height());
  if (FImpl->Painter && FImpl->Painter->device())
    return Rect(0, 0, FImpl->Painter->device()->width(), FImpl->Painter->device()->height());
  return TRect();
}
void TCanvas::SetClipRect(const TRect &r) {
  if (FImpl->Painter) FImpl->Painter->setClipRect(QRect(r.Left, r.Top, r.Width(), r.Height()));
}

// ---------------------------------------------------------------- image lists

TCustomImageList::TCustomImageList(TComponent *AOwner) : TComponent(AOwner) {}
TCustomImageList::~TCustomImageList() = default;
int TCustomImageList::Add(const TGraphic *image) {
  auto b = std::make_unique<TBitmap>();
  if (image) b->Assign(image);
  FImages.push_back(std::move(b));
  return Count() - 1;
}
void TCustomImageList::Delete(int index) {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", {index}));
  FImages.erase(FImages.begin() + index);
}
void TCustomImageList::Clear() { FImages.clear(); }
const TGraphic *TCustomImageList::Image(int index) const {
  return index >= 0 && index < Count() ? FImages[static_cast<size_t>(index)].get() : nullptr;
}
void TCustomImageList::GetBitmap(int index, TBitmap *dest) const {
  if (auto *g = Image(index)) dest->Assign(g);
}
void TCustomImageList::Draw(TCanvas *canvas, int x, int y, int index) const {
  if (auto *g = Image(index)) canvas->StretchDraw(Bounds(x, y, FWidth, FHeight), g);
}
