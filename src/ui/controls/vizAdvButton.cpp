#include "ui/controls/vizAdvButton.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "platform/rtl/TypInfo.h"

TL_IMPLEMENT_COMPONENT(TvizAdvButton, TButton)
static const bool tl_advbutton_registered = (RegisterClass(TvizAdvButton::StaticClass()), true);

TL_PUBLISHED(TvizAdvButton) {
  P.String("About", &TvizAdvButton::About);
  P.Enum("Alignment", &TvizAdvButton::Alignment, &TvizAdvButton::SetAlignment, {"haCenter", "haHTML", "haLeft", "haRight"},
         "TBtnHAlignment");
  P.Enum("VAlignment", &TvizAdvButton::VAlignment, &TvizAdvButton::SetVAlignment, {"vaCenter", "vaTop", "vaBottom"},
         "TBtnVAlignment");
  P.Enum("Background", &TvizAdvButton::Background, &TvizAdvButton::SetBackground,
         {"stNormal", "stNoise", "stDiagShade", "stHShade", "stVShade", "stHBump", "stVBump", "stSoftBump", "stHardBump",
          "stLMetal", "stRMetal", "stIRadial", "stORadial", "stHShadeInv", "stVShadeInv", "stXPTheme"},
         "TBtnBackground");
  P.Integer("HoverColor", &TvizAdvButton::HoverColor, &TvizAdvButton::SetHoverColor).TypeName = "TColor";
  P.Integer("DownColor", &TvizAdvButton::DownColor, &TvizAdvButton::SetDownColor).TypeName = "TColor";
  P.Boolean("Ellipsis", &TvizAdvButton::Ellipsis, &TvizAdvButton::SetEllipsis);
  P.Boolean("Flat", &TvizAdvButton::Flat, &TvizAdvButton::SetFlat);
  P.Integer("ShadowColor", &TvizAdvButton::ShadowColor, &TvizAdvButton::SetShadowColor).TypeName = "TColor";
  P.Integer("ShadowOffset", &TvizAdvButton::ShadowOffset, &TvizAdvButton::SetShadowOffset);
  P.Object<TImageList>("Images", &TvizAdvButton::Images, &TvizAdvButton::SetImages);
  P.Enum("Layout", &TvizAdvButton::Layout, &TvizAdvButton::SetLayout, {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"},
         "TButtonLayout");
  P.Integer("Spacing", &TvizAdvButton::Spacing, &TvizAdvButton::SetSpacing);
  P.Integer("Margin", &TvizAdvButton::Margin, &TvizAdvButton::SetMargin);
  P.Enum("Style", &TvizAdvButton::Style, &TvizAdvButton::SetStyle, {"bsAutoDetect", "bsWin31", "bsNew"}, "TButtonStyle");
}

// ---------------------------------------------------------------- caption

namespace {
struct Entity {
  const char *Name;
  const char *Text;
};
// The first nine are read again until none is left; the character set is code page 1252's.
const Entity kEntities[] = {{"&amp;", "\x01"}, {"&quot;", "\""}, {"&sect;", "\xC2\xA7"}, {"&permil;", "\xE2\x80\xB0"},
                            {"&reg;", "\xC2\xAE"}, {"&copy;", "\xC2\xA9"}, {"&para;", "\xC2\xB6"},
                            {"&trade;", "\xE2\x84\xA2"}, {"&euro;", "\xE2\x82\xAC"}, {"&lt;", "<"}, {"&gt;", ">"},
                            {"&nbsp;", " "}};
} // namespace

TAdvCaption RenderAdvCaption(const std::string &caption) {
  std::string s;
  for (char ch : caption) s += ch == '<' ? "&lt;" : ch == '>' ? "&gt;" : std::string(1, ch);
  for (bool again = true; again;) {
    again = false;
    for (int i = 0; i < 9; ++i)
      for (size_t p; (p = s.find(kEntities[i].Name)) != std::string::npos;) {
        s.replace(p, std::strlen(kEntities[i].Name), kEntities[i].Text);
        again = true;
      }
  }
  for (int i = 9; i < 12; ++i)
    for (size_t p; (p = s.find(kEntities[i].Name)) != std::string::npos;)
      s.replace(p, std::strlen(kEntities[i].Name), std::string("\x02") + kEntities[i].Text);
  TAdvCaption out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\x01') {
      out.Text += '&';
    } else if (s[i] == '\x02') {
      continue; // the character an entity gave stands as it is
    } else if (s[i] == '&' && (i == 0 || s[i - 1] != '\x02')) {
      if (i + 1 < s.size() && s[i + 1] == '&') {
        out.Text += '&';
        ++i;
      } else if (i + 1 < s.size()) {
        out.HotKey = static_cast<int>(out.Text.size());
      }
    } else {
      out.Text += s[i];
    }
  }
  return out;
}

// ---------------------------------------------------------------- button

TvizAdvButton::TvizAdvButton(TComponent *AOwner) : TButton(AOwner), FPicture(std::make_unique<TBitmap>()) {
  TControl::SetColor(clBtnFace);
  OnMouseEnter = [this](TObject *) {
    FHover = true;
    Invalidate();
  };
  OnMouseLeave = [this](TObject *) {
    FHover = false;
    Invalidate();
  };
  BuildPicture();
}

TvizAdvButton::~TvizAdvButton() = default;

void TvizAdvButton::SetBackground(TBtnBackground v) {
  FBackground = v;
  BuildPicture();
  Changed(chOther);
}

void TvizAdvButton::SetMargin(int v) {
  if (v < -1 || v == FMargin) return;
  FMargin = v;
  Invalidate();
}

void TvizAdvButton::SetBounds(int left, int top, int width, int height) {
  TButton::SetBounds(left, top, width, height);
  if (FPicture && FPicture->Width() != width + 2) BuildPicture();
}

void TvizAdvButton::Notification(TComponent *component, TOperation operation) {
  TButton::Notification(component, operation);
  if (operation == opRemove && component == FImages) FImages = nullptr;
}

void TvizAdvButton::UpdateWidget(unsigned changes) {
  TButton::UpdateWidget(changes);
  if ((changes & (chColor | chOther)) && HasWidget())
    // The face colours on screen: the button's colour, the hover and the pressed colour, a
    // flat or a raised border.
    SetNativeFace(Color(), FHoverColor, FDownColor, FFlat);
  if ((changes & chText) && HasWidget()) {
    const TAdvCaption c = RenderAdvCaption(DisplayText());
    SetNativeCaption(c.Text, c.HotKey);
  }
}

namespace {
int Bump(int v, int n, int k) {
  const int d = v * 255 / std::max(1, n) - 127;
  return 191 - (((d * d * d / 128) / 128) * k) / 256;
}
int Curve(int v, int n) {
  const int d = v * 255 / std::max(1, n) - 127;
  return (d * d * d / 128) / 128;
}
TColor Shade(TColor rgb, int level) {
  level = std::clamp(level, 0, 255);
  const int r = (rgb & 0xFF) * level / 255, g = ((rgb >> 8) & 0xFF) * level / 255, b = ((rgb >> 16) & 0xFF) * level / 255;
  return static_cast<TColor>(r | g << 8 | b << 16);
}
} // namespace

void TvizAdvButton::BuildPicture() {
  const int W = Width() + 2, H = Height() + 2;
  FPicture = std::make_unique<TBitmap>(W, H);
  TCanvas *c = FPicture->Canvas();
  const TColor rgb = ColorToRGB(Color());
  FPictureColor = Color();
  FPictureBackground = FBackground;
  c->Brush()->SetColor(clWhite);
  c->FillRect(Rect(0, 0, W, H));
  if (FBackground == stNormal || FBackground == stXPTheme) {
    c->Brush()->SetColor(rgb);
    c->FillRect(Rect(0, 0, W, H));
    return;
  }
  std::mt19937 random(std::random_device{}());
  auto level = [&](int x, int y) -> int {
    switch (FBackground) {
    case stNoise: return 255 - (static_cast<int>(random() % 32) + 128) / 2;
    case stDiagShade: return 255 - (x * 129 / W + y * 129 / H) / 2;
    case stHShade: return 255 - ((W - x) * 239 / W + 8) / 2;
    case stHShadeInv: return 255 - (x * 239 / W + 8) / 2;
    case stVShade: return 255 - (y * 239 / H + 8) / 2;
    case stVShadeInv: return 255 - ((H - y) * 239 / H + 8) / 2;
    case stHBump: return Bump(W - x, W, 120);
    case stVBump: return Bump(y, H, 120);
    case stSoftBump: {
      const int sum = Curve(y, H) + Curve(W - x, W);
      const int t = sum * 120 < -15360 ? 8 : sum * 120 / 128 + 128;
      return 255 - std::min(t, 247) / 2;
    }
    case stHardBump: {
      const int e = std::min(W / 6, 16);
      const double q = H > 0 ? e * std::pow(y - H / 2.0, 2) / (H * H / 4.0) : 0;
      if (e > 0 && x > W - e + q) return 255 - ((W - x) * 128 / e + 8) / 2;
      if (e > 0 && x < e - q) return 255 - (247 - x * 128 / e) / 2;
      return Bump(y, H, 112);
    }
    case stIRadial:
    case stORadial: {
      const double D = std::max(1.0, std::hypot(W / 2.0, H / 2.0));
      const double m = std::hypot(x - W / 2.0, y - H / 2.0);
      return static_cast<int>(std::lround(FBackground == stIRadial ? (D - m) / D * 255 : m / D * 255));
    }
    case stLMetal:
    case stRMetal: return 255 - (x * 120 / W + y * 120 / H) / 2;
    default: return 255;
    }
  };
  for (int x = 0; x < W; ++x)
    for (int y = 0; y < H; ++y) c->SetPixel(x, y, Shade(rgb, level(x, y)));
  if (FBackground == stLMetal || FBackground == stRMetal) {
    // Streaks running diagonally through random points.
    const int half = std::max(1, std::min(W, H) / 2);
    for (int i = 0; i < 251; ++i) {
      const int px = static_cast<int>(random() % W), py = static_cast<int>(random() % H), len = static_cast<int>(random() % half);
      const int lv = 255 - static_cast<int>(random() % 40);
      for (int k = -len; k <= len; ++k) {
        const int x = FBackground == stLMetal ? px + k : px - k, y = py + k;
        if (x >= 0 && x < W && y >= 0 && y < H) c->SetPixel(x, y, Shade(rgb, lv - (x * 120 / W + y * 120 / H) / 2));
      }
    }
  }
}

void TvizAdvButton::PaintOn(TCanvas *c, bool pressed, bool focused, bool hovered, bool isDefault) {
  if (FPictureColor != Color() || FPictureBackground != FBackground) BuildPicture();
  TRect r = ClientRect();
  const int w = r.Right, h = r.Bottom;
  auto line = [c](int x1, int y1, int x2, int y2) {
    c->MoveTo(x1, y1);
    c->LineTo(x2, y2);
  };
  const bool shaded = FBackground != stNormal && FBackground != stXPTheme;
  c->Brush()->SetStyle(bsSolid);
  if (shaded) {
    c->Draw(pressed ? 0 : -2, pressed ? 0 : -2, FPicture.get());
    c->Pen()->SetWidth(1);
    c->Pen()->SetColor(clWhite);
    line(0, h - 1, 0, 0);
    line(0, 0, w - 1, 0);
    c->Pen()->SetColor(clGray);
    line(w - 1, 0, w - 1, h - 1);
    line(w - 1, h - 1, 0, h - 1);
  } else if (FFlat) {
    if (pressed) {
      c->Pen()->SetColor(clBtnShadow);
      c->Pen()->SetWidth(2);
      c->Brush()->SetColor(FDownColor);
      c->Rectangle(r);
      c->Pen()->SetWidth(1);
      c->Pen()->SetColor(clGray);
      line(0, h - 1, 0, 0);
      line(0, 0, w, 0);
    } else {
      c->Pen()->SetColor(clBtnShadow);
      c->Pen()->SetWidth(1);
      c->Brush()->SetColor(hovered ? FHoverColor : Color());
      c->Rectangle(r);
      if (isDefault) c->Rectangle(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
      if (hovered) {
        c->Pen()->SetColor(clWhite);
        line(1, h - 2, 1, 1);
        line(1, 1, w - 1, 1);
      }
    }
  } else {
    if (isDefault || focused) {
      c->Pen()->SetColor(clWindowFrame);
      c->Brush()->SetStyle(bsClear);
      c->Rectangle(r);
      c->Brush()->SetStyle(bsSolid);
      r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    }
    c->Pen()->SetWidth(1);
    c->Pen()->SetColor(clGray);
    if (pressed) {
      c->Brush()->SetColor(FDownColor);
      c->Rectangle(r);
      if (isDefault) c->Rectangle(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
      line(r.Left + 1, r.Bottom - 2, r.Left + 1, r.Top + 1);
      line(r.Left + 1, r.Top + 1, r.Right - 1, r.Top + 1);
    } else {
      c->Brush()->SetColor(hovered ? FHoverColor : Color());
      c->Rectangle(r);
      if (isDefault) {
        c->Rectangle(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
      } else {
        c->Pen()->SetWidth(2);
        line(r.Right - 2, r.Top + 1, r.Right - 2, r.Bottom - 2);
        line(r.Right - 2, r.Bottom - 2, r.Left + 1, r.Bottom - 2);
        c->Pen()->SetWidth(1);
      }
      c->Pen()->SetColor(clWhite);
      line(r.Left + 1, r.Bottom - 3, r.Left + 1, r.Top + 1);
      line(r.Left + 1, r.Top + 1, r.Right - 3, r.Top + 1);
    }
  }
  c->SetFont(Font());
  // The caption in the rectangle 4 pixels inside.
  TRect t = Rect(4, 4, w - 4, h - 4);
  const TAdvCaption cap = RenderAdvCaption(DisplayText());
  std::string text = cap.Text;
  int tw = c->TextWidth(text);
  if (FEllipsis && tw > t.Right - t.Left) {
    while (!text.empty() && c->TextWidth(text + "...") > t.Right - t.Left) text.pop_back();
    text += "...";
    tw = c->TextWidth(text);
  }
  const int th = c->TextHeight(text.empty() ? "W" : text);
  const int rw = t.Right - t.Left, rh = t.Bottom - t.Top;
  if (FAlignment == haCenter && tw < rw) t.Left += (rw - tw) / 2;
  if (FAlignment == haRight && tw < rw) t.Left = t.Right - tw;
  if (FVAlignment == vaCenter && th < rh) t.Top += (rh - th) / 2;
  if (FVAlignment == vaBottom) t.Top = t.Bottom - th;
  if (pressed) t = Rect(t.Left + 1, t.Top + 1, t.Right + 1, t.Bottom + 1);
  c->Brush()->SetStyle(bsClear);
  auto out = [&](int dx, int dy, TColor colour) {
    c->Font()->SetColor(colour);
    c->TextRect(Rect(4, 4, w - 4 + dx, h - 4 + dy), t.Left + dx, t.Top + dy, text);
    if (cap.HotKey >= 0 && cap.HotKey < static_cast<int>(text.size())) {
      const int x0 = t.Left + dx + c->TextWidth(text.substr(0, static_cast<size_t>(cap.HotKey)));
      const int x1 = x0 + c->TextWidth(text.substr(static_cast<size_t>(cap.HotKey), 1));
      c->Pen()->SetColor(colour);
      c->Pen()->SetWidth(1);
      line(x0, t.Top + dy + th - 1, x1, t.Top + dy + th - 1);
    }
  };
  if (Enabled()) {
    out(0, 0, Font()->Color());
  } else {
    out(1, 1, clWhite);
    out(0, 0, clGray);
  }
  c->Brush()->SetStyle(bsSolid);
}
