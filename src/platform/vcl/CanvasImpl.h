#pragma once
// Private to the platform folders: the canvas over a native painter. The print and grid
// folders include it from their .cpp files to paint through TCanvas on their own painters.
// The native classes are only named here; the .cpp files include them.

#include "platform/vcl/Graphics.h"

class QPainter;
class QImage;
class QColor;
class QFont;

namespace tl::vcl {

struct CanvasImpl {
  QPainter *Painter = nullptr; // not owned
  QImage *Image = nullptr;     // the bitmap painted on, when any
};

// The pixels of a graphic.
QImage &ImageOf(const TGraphic *g);

// A new canvas that paints with the painter (a QPainter*, not owned); the caller frees it.
TCanvas *CanvasFromPainter(void *painter);
// Points an existing canvas at another painter (nullptr: measuring only).
void AttachPainter(TCanvas *canvas, QPainter *painter);
void DetachPainter(TCanvas *canvas);
// Applies the canvas's pen, brush and font to its painter.
void ApplyTools(TCanvas *canvas);

QColor ToQColor(TColor c);
TColor FromQColor(const QColor &c);
QFont ToQFont(const TFont &f);
// The point size that gives the whole pixel size the platform used for a font of `points`.
double DesignPointSize(int points);
// Makes the resources' dialog font (and the faces that stand for it) resolve to one of the same
// metrics and gives it to the application; once, when the native application is made.
void InstallDesignFont();
void FromQFont(const QFont &qf, TFont &f);

} // namespace tl::vcl
