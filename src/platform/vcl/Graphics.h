#pragma once
// Colours, fonts, pens, brushes, pictures and the canvas that paints on windows, bitmaps
// and printer pages. Colours are the platform's numbers: blue-green-red bytes (0x00BBGGRR),
// and the system colours as 0xFF0000nn, resolved by ColorToRGB.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Classes.h"
#include "platform/vcl/Types.h"

namespace tl::vcl {
struct CanvasImpl;
struct GraphicImpl;
} // namespace tl::vcl

using TColor = int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clLtGray = 0xC0C0C0;
constexpr TColor clDkGray = 0x808080;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000u);
constexpr TColor clScrollBar = clSystemColor | 0x00;
constexpr TColor clBackground = clSystemColor | 0x01;
constexpr TColor clActiveCaption = clSystemColor | 0x02;
constexpr TColor clInactiveCaption = clSystemColor | 0x03;
constexpr TColor clMenu = clSystemColor | 0x04;
constexpr TColor clWindow = clSystemColor | 0x05;
constexpr TColor clWindowFrame = clSystemColor | 0x06;
constexpr TColor clMenuText = clSystemColor | 0x07;
constexpr TColor clWindowText = clSystemColor | 0x08;
constexpr TColor clCaptionText = clSystemColor | 0x09;
constexpr TColor clActiveBorder = clSystemColor | 0x0A;
constexpr TColor clInactiveBorder = clSystemColor | 0x0B;
constexpr TColor clAppWorkSpace = clSystemColor | 0x0C;
constexpr TColor clHighlight = clSystemColor | 0x0D;
constexpr TColor clHighlightText = clSystemColor | 0x0E;
constexpr TColor clBtnFace = clSystemColor | 0x0F;
constexpr TColor clBtnShadow = clSystemColor | 0x10;
constexpr TColor clGrayText = clSystemColor | 0x11;
constexpr TColor clBtnText = clSystemColor | 0x12;
constexpr TColor clInactiveCaptionText = clSystemColor | 0x13;
constexpr TColor clBtnHighlight = clSystemColor | 0x14;
constexpr TColor cl3DDkShadow = clSystemColor | 0x15;
constexpr TColor cl3DLight = clSystemColor | 0x16;
constexpr TColor clInfoText = clSystemColor | 0x17;
constexpr TColor clInfoBk = clSystemColor | 0x18;
constexpr TColor clHotLight = clSystemColor | 0x1A;
constexpr TColor clGradientActiveCaption = clSystemColor | 0x1B;
constexpr TColor clGradientInactiveCaption = clSystemColor | 0x1C;
constexpr TColor clMenuHighlight = clSystemColor | 0x1D;
constexpr TColor clMenuBar = clSystemColor | 0x1E;

// A system colour becomes the fixed colour of the classic light scheme; others pass unchanged.
TColor ColorToRGB(TColor color);
constexpr TColor RGB(int r, int g, int b) { return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16); }
constexpr int GetRValue(TColor c) { return c & 0xFF; }
constexpr int GetGValue(TColor c) { return (c >> 8) & 0xFF; }
constexpr int GetBValue(TColor c) { return (c >> 16) & 0xFF; }
// "clRed", "clBtnFace" or a number ("$00FF00", "16382457") both ways.
std::string ColorToString(TColor color);
TColor StringToColor(const std::string &text);

// ---------------------------------------------------------------- font, pen, brush

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;
enum TFontPitch { fpDefault, fpVariable, fpFixed };

class TGraphicsObject : public TPersistent {
  TL_CLASS(TGraphicsObject, TPersistent)
public:
  TNotifyEvent OnChange;

protected:
  void Changed();
};

// Size is in points; Height in pixels at 96 dots per inch, negative for the character height
// as the platform stores it ("MS Sans Serif" height -11 is 8 points).
class TFont : public TGraphicsObject {
  TL_CLASS(TFont, TGraphicsObject)
public:
  TFont();
  const std::string &Name() const { return FName; }
  void SetName(const std::string &n);
  int Size() const { return FSize; }
  void SetSize(int points);
  int Height() const;
  void SetHeight(int pixels);
  TColor Color() const { return FColor; }
  void SetColor(TColor c);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles s);
  TFontPitch Pitch() const { return FPitch; }
  void SetPitch(TFontPitch p);
  int Charset() const { return FCharset; }
  void SetCharset(int c) { FCharset = c; }
  int PixelsPerInch() const { return 96; }
  void Assign(const TPersistent *source) override;
  bool SameAs(const TFont &other) const;

private:
  std::string FName = "MS Sans Serif";
  int FSize = 8;
  TColor FColor = clWindowText;
  TFontStyles FStyle = 0;
  TFontPitch FPitch = fpDefault;
  int FCharset = 1;
};

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode { pmCopy, pmNot, pmXor, pmMask, pmMerge };

class TPen : public TGraphicsObject {
  TL_CLASS(TPen, TGraphicsObject)
public:
  TColor Color() const { return FColor; }
  void SetColor(TColor c);
  int Width() const { return FWidth; }
  void SetWidth(int w);
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle s);
  TPenMode Mode() const { return FMode; }
  void SetMode(TPenMode m);
  void Assign(const TPersistent *source) override;

private:
  TColor FColor = clBlack;
  int FWidth = 1;
  TPenStyle FStyle = psSolid;
  TPenMode FMode = pmCopy;
};

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

class TBrush : public TGraphicsObject {
  TL_CLASS(TBrush, TGraphicsObject)
public:
  TColor Color() const { return FColor; }
  void SetColor(TColor c);
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle s);
  void Assign(const TPersistent *source) override;

private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
};

// ---------------------------------------------------------------- pictures

class TCanvas;

// One raster picture; the file formats are told by the file's ending or content (BMP, PNG,
// JPEG, GIF, ICO). Pixels are kept in 32-bit colour.
class TGraphic : public TPersistent {
  TL_CLASS(TGraphic, TPersistent)
public:
  TGraphic();
  ~TGraphic() override;
  int Width() const;
  int Height() const;
  void SetWidth(int w);
  void SetHeight(int h);
  void SetSize(int w, int h);
  bool Empty() const;
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool t) { FTransparent = t; }
  // Raise EInvalidGraphic ("Invalid picture file: %s") when the file cannot be read.
  void LoadFromFile(const std::string &fileName);
  void SaveToFile(const std::string &fileName) const; // format from the ending; PNG when none
  void LoadFromStream(TStream &stream);
  void SaveToStream(TStream &stream, const std::string &format = "PNG") const;
  void LoadFromBytes(const std::string &bytes);
  std::string SaveToBytes(const std::string &format = "PNG") const;
  // A picture built into the program (see RegisterPictureResource); EResNotFound ("Resource %s
  // not found") when no library registered the name.
  void LoadFromResourceName(const std::string &name);
  void Assign(const TPersistent *source) override;
  // The colour of one pixel as TColor (clNone outside).
  TColor Pixel(int x, int y) const;
  TNotifyEvent OnChange;

  tl::vcl::GraphicImpl *Impl() const { return FImpl.get(); }

protected:
  std::unique_ptr<tl::vcl::GraphicImpl> FImpl;
  bool FTransparent = false;
};

TL_DECLARE_EXCEPTION(EInvalidGraphic, Exception)
TL_DECLARE_EXCEPTION(EResNotFound, Exception)

// The named pictures built into the program, as the resources of a Windows program are. A
// library with a resources/ folder gets them through tl_picture_resources (PictureResources.cmake)
// and calls its tl_picture_resources_<library>() once before loading one; the data stays where
// it is (static), a name registered again takes the newer data.
void RegisterPictureResource(const std::string &name, const unsigned char *data, std::size_t size);
bool PictureResourceExists(const std::string &name);

// A picture one can paint on through its Canvas.
class TBitmap : public TGraphic {
  TL_CLASS(TBitmap, TGraphic)
public:
  TBitmap();
  TBitmap(int w, int h);
  ~TBitmap() override;
  TCanvas *Canvas();

private:
  std::unique_ptr<TCanvas> FCanvas;
};

class TIcon : public TGraphic {
  TL_CLASS(TIcon, TGraphic)
};
class TJPEGImage : public TGraphic {
  TL_CLASS(TJPEGImage, TGraphic)
};
class TPngImage : public TGraphic {
  TL_CLASS(TPngImage, TGraphic)
};

// Holds one graphic of any kind.
class TPicture : public TPersistent {
  TL_CLASS(TPicture, TPersistent)
public:
  TPicture();
  ~TPicture() override;
  TGraphic *Graphic() const { return FGraphic.get(); }
  void SetGraphic(const TGraphic *g); // copies
  TBitmap *Bitmap();                  // turns the picture into a bitmap when it is none
  int Width() const { return FGraphic ? FGraphic->Width() : 0; }
  int Height() const { return FGraphic ? FGraphic->Height() : 0; }
  bool Empty() const { return !FGraphic || FGraphic->Empty(); }
  void LoadFromFile(const std::string &fileName);
  void SaveToFile(const std::string &fileName) const;
  void Assign(const TPersistent *source) override;
  void Clear();
  TNotifyEvent OnChange;

private:
  void Changed();
  std::unique_ptr<TGraphic> FGraphic;
};

// ---------------------------------------------------------------- canvas

// Text layout flags of TextRect and TextExtentIn.
enum TTextFormatFlag : unsigned {
  tfLeft = 0,
  tfCenter = 1,
  tfRight = 2,
  tfVerticalCenter = 4,
  tfBottom = 8,
  tfWordBreak = 16,
  tfSingleLine = 32,
  tfEndEllipsis = 64,
  tfPathEllipsis = 128,
  tfNoClip = 256,
  tfCalcRect = 512,
  tfNoPrefix = 1024,
  tfWordEllipsis = 2048,
};
using TTextFormat = unsigned;

enum TGradientDirection { gdHorizontal, gdVertical };

// Paints through the painter it is given: a window's paint event, a bitmap, a printer page.
// Without a painter (a canvas made on its own) it only measures text.
class TCanvas : public TPersistent {
  TL_CLASS(TCanvas, TPersistent)
public:
  TCanvas();
  explicit TCanvas(std::unique_ptr<tl::vcl::CanvasImpl> impl);
  ~TCanvas() override;

  TFont *Font() { return &FFont; }
  TPen *Pen() { return &FPen; }
  TBrush *Brush() { return &FBrush; }
  void SetFont(const TFont *f) { FFont.Assign(f); }

  TPoint PenPos() const { return FPenPos; }
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void Rectangle(int x1, int y1, int x2, int y2);
  void Rectangle(const TRect &r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  void RoundRect(int x1, int y1, int x2, int y2, int rx, int ry);
  void Ellipse(int x1, int y1, int x2, int y2);
  void Ellipse(const TRect &r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
  void Polygon(const std::vector<TPoint> &points);
  void Polyline(const std::vector<TPoint> &points);
  void FillRect(const TRect &r);       // with the brush, no outline
  void FrameRect(const TRect &r);      // outline in the brush colour
  void GradientFill(const TRect &r, TColor from, TColor to, TGradientDirection dir);
  void TextOut(int x, int y, const std::string &text);
  // Text clipped to the rectangle, at (x, y).
  void TextRect(const TRect &r, int x, int y, const std::string &text);
  // Text laid out in the rectangle by the flags; with tfCalcRect nothing is painted and r
  // becomes the rectangle the text needs. Returns the height of the text.
  int TextRect(TRect &r, const std::string &text, TTextFormat format);
  int TextWidth(const std::string &text) const;
  int TextHeight(const std::string &text) const;
  TSize TextExtent(const std::string &text) const;
  // The text cut to fit width pixels with "..." at its end (unchanged when it fits).
  std::string EllipsisText(const std::string &text, int width) const;
  void Draw(int x, int y, const TGraphic *graphic);
  void StretchDraw(const TRect &r, const TGraphic *graphic);
  TColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, TColor c);
  TRect ClipRect() const;
  void SetClipRect(const TRect &r);
  bool HasPainter() const;

  tl::vcl::CanvasImpl *Impl() const { return FImpl.get(); }

private:
  std::unique_ptr<tl::vcl::CanvasImpl> FImpl;
  TFont FFont;
  TPen FPen;
  TBrush FBrush;
  TPoint FPenPos;
};

// ---------------------------------------------------------------- image lists

class TCustomImageList : public TComponent {
  TL_CLASS(TCustomImageList, TComponent)
public:
  explicit TCustomImageList(TComponent *AOwner);
  ~TCustomImageList() override;
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetWidth(int w) { FWidth = w; }
  void SetHeight(int h) { FHeight = h; }
  int Count() const { return static_cast<int>(FImages.size()); }
  int Add(const TGraphic *image);
  void Delete(int index);
  void Clear();
  const TGraphic *Image(int index) const;
  void GetBitmap(int index, TBitmap *dest) const;
  void Draw(TCanvas *canvas, int x, int y, int index) const;

private:
  int FWidth = 16;
  int FHeight = 16;
  std::vector<std::unique_ptr<TBitmap>> FImages;
};

class TImageList : public TCustomImageList {
  TL_CLASS(TImageList, TCustomImageList)
public:
  using TCustomImageList::TCustomImageList;
};
