#include "ui/DM_Images.h"

#include <algorithm>

TL_IMPLEMENT_CLASS(TDMImages, TComponent)

namespace {
constexpr int TopRightWidth = 166, TopRightHeight = 115;

int R(TColor c) { return c & 0xFF; }
int G(TColor c) { return (c >> 8) & 0xFF; }
int B(TColor c) { return (c >> 16) & 0xFF; }

TImageList *MakeList(TComponent *owner, const std::string &name, int w, int h) {
  auto *list = new TImageList(owner);
  list->SetName(name);
  list->SetWidth(w);
  list->SetHeight(h);
  return list;
}

// Our own top-right pictures: a soft gradient in the colours of the season.
void AddGradients(TImageList *list, std::initializer_list<std::pair<TColor, TColor>> colours) {
  for (const auto &[from, to] : colours) {
    TBitmap bmp(TopRightWidth, TopRightHeight);
    bmp.Canvas()->GradientFill(Rect(0, 0, TopRightWidth, TopRightHeight), from, to, gdVertical);
    list->Add(&bmp);
  }
}

std::unique_ptr<TBitmap> Copy(const TGraphic *g) {
  auto bmp = std::make_unique<TBitmap>(g->Width(), g->Height());
  bmp->Canvas()->Draw(0, 0, g);
  return bmp;
}
} // namespace

TDMImages::TDMImages(TComponent *AOwner) : TComponent(AOwner), FRandom(std::random_device{}()) {
  Stdimages = MakeList(this, "Stdimages", 16, 16);
  ilModules = MakeList(this, "ilModules", 24, 24);
  ilRegelImages = MakeList(this, "ilRegelImages", 20, 20);
  ilHTMLImages = MakeList(this, "ilHTMLImages", 16, 16);
  ilTopRightNormaImages = MakeList(this, "ilTopRightNormaImages", TopRightWidth, TopRightHeight);
  ilTopRightChristmasImages = MakeList(this, "ilTopRightChristmasImages", TopRightWidth, TopRightHeight);
  ilTopRightNewYearImages = MakeList(this, "ilTopRightNewYearImages", TopRightWidth, TopRightHeight);
  ilTopRightNewYearSecondImages = MakeList(this, "ilTopRightNewYearSecondImages", TopRightWidth, TopRightHeight);
  ilTopRightValentineImages = MakeList(this, "ilTopRightValentineImages", TopRightWidth, TopRightHeight);
  HtmlStdImages = MakeList(this, "HtmlStdImages", 16, 16);
  htmlAniImages = MakeList(this, "htmlAniImages", 32, 32);
  AddGradients(ilTopRightNormaImages, {{RGB(194, 207, 218), RGB(138, 163, 185)},
                                       {RGB(249, 249, 249), RGB(194, 207, 218)},
                                       {RGB(255, 179, 102), RGB(194, 207, 218)}});
  AddGradients(ilTopRightChristmasImages, {{RGB(0, 100, 0), RGB(200, 0, 0)}});
  AddGradients(ilTopRightNewYearImages, {{RGB(0, 0, 64), RGB(255, 215, 0)}});
  AddGradients(ilTopRightNewYearSecondImages, {{RGB(255, 215, 0), RGB(249, 249, 249)}});
  AddGradients(ilTopRightValentineImages, {{RGB(255, 192, 203), RGB(200, 0, 60)}});
}

TDMImages::~TDMImages() = default;

std::unique_ptr<TBitmap> TDMImages::RandomPicture(const TImageList *list) {
  if (list->Count() == 0) return std::make_unique<TBitmap>(TopRightWidth, TopRightHeight);
  std::uniform_int_distribution<int> pick(0, list->Count() - 1);
  return Copy(list->Image(pick(FRandom)));
}

TImageList *TDMImages::SeasonalList(TDateTime day) const {
  int y, m, d;
  DecodeDate(day, y, m, d);
  if (m == 12 && d >= 15 && d <= 28) return ilTopRightChristmasImages;
  if ((m == 12 && d >= 29) || (m == 1 && d <= 3)) return ilTopRightNewYearImages;
  if (m == 1 && d >= 4 && d <= 17) return ilTopRightNewYearSecondImages;
  return ilTopRightNormaImages;
}

TImageList *TDMImages::ValentineList(TDateTime day) const {
  int y, m, d;
  DecodeDate(day, y, m, d);
  return m == 2 && d >= 11 && d <= 14 ? ilTopRightValentineImages : ilTopRightNormaImages;
}

std::unique_ptr<TBitmap> TDMImages::TopRightNormalPicture() { return RandomPicture(ilTopRightNormaImages); }

std::unique_ptr<TBitmap> TDMImages::SeasonalTopRightPicture(TDateTime today) {
  return RandomPicture(SeasonalList(today == 0 ? Date() : today));
}

std::unique_ptr<TBitmap> TDMImages::ValentineTopRightPicture(TDateTime today) {
  return RandomPicture(ValentineList(today == 0 ? Date() : today));
}

// ---------------------------------------------------------------- picture routines

std::unique_ptr<TBitmap> DrawOnColour(TBitmap *bitmap, TColor colour) {
  const int w = bitmap->Width(), h = bitmap->Height();
  auto result = std::make_unique<TBitmap>(w, h);
  const TColor back = ColorToRGB(colour);
  TCanvas *c = result->Canvas();
  c->Brush()->SetColor(back);
  c->FillRect(Rect(0, 0, w, h));
  if (w == 0 || h == 0) return result;
  const TColor seeThrough = bitmap->Pixel(0, h - 1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const TColor p = bitmap->Pixel(x, y);
      if (p != seeThrough) c->SetPixel(x, y, p);
    }
  return result;
}

std::unique_ptr<TBitmap> ResampleBitmap(const TBitmap *bitmap, int width, int height) {
  const int sw = bitmap->Width(), sh = bitmap->Height();
  auto result = std::make_unique<TBitmap>(width, height);
  if (sw == 0 || sh == 0) return result;
  std::vector<TColor> src(static_cast<size_t>(sw) * sh);
  for (int y = 0; y < sh; ++y)
    for (int x = 0; x < sw; ++x) src[static_cast<size_t>(y) * sw + x] = bitmap->Pixel(x, y);
  TCanvas *c = result->Canvas();
  for (int y = 0; y < height; ++y) {
    const int y0 = y * sh / (height + 1), y1 = std::min(sh - 1, (y + 1) * sh / (height + 1));
    for (int x = 0; x < width; ++x) {
      const int x0 = x * sw / (width + 1), x1 = std::min(sw - 1, (x + 1) * sw / (width + 1));
      long r = 0, g = 0, b = 0, n = 0;
      for (int sy = y0; sy <= y1; ++sy)
        for (int sx = x0; sx <= x1; ++sx) {
          const TColor p = src[static_cast<size_t>(sy) * sw + sx];
          r += R(p);
          g += G(p);
          b += B(p);
          ++n;
        }
      c->SetPixel(x, y, RGB(static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)));
    }
  }
  return result;
}

void ResizeBitmap(std::unique_ptr<TBitmap> &bitmap, int width, int height) {
  bitmap = ResampleBitmap(bitmap.get(), width, height);
}

std::unique_ptr<TBitmap> ResizeBitmapOnColor(const TBitmap *bitmap, int width, int height, TColor colour) {
  TBitmap copy;
  copy.Assign(bitmap);
  auto result = DrawOnColour(&copy, colour);
  ResizeBitmap(result, width, height);
  return result;
}

std::unique_ptr<TBitmap> BlendBitmaps(const TBitmap *first, const TBitmap *second, int alpha) {
  alpha = std::clamp(alpha, 0, 255);
  const int w = std::min(first->Width(), second->Width()), h = std::min(first->Height(), second->Height());
  auto result = std::make_unique<TBitmap>(w, h);
  TCanvas *c = result->Canvas();
  auto mix = [alpha](int a, int b) { return (255 - alpha) * a / 255 + alpha * b / 255; };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const TColor p = first->Pixel(x, y), q = second->Pixel(x, y);
      c->SetPixel(x, y, RGB(mix(R(p), R(q)), mix(G(p), G(q)), mix(B(p), B(q))));
    }
  return result;
}
