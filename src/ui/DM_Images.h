#pragma once
// TDMImages: the shared image lists (start-up, log-on, administrations and about pictures with
// their seasonal variants, module and line icons, the pictures HTML texts refer to) and the
// bitmap routines that fit a picture onto a background colour, resample it and blend two.

#include <memory>
#include <random>

#include "platform/rtl/DateUtils.h"
#include "platform/vcl/Graphics.h"

class TDMImages : public TComponent {
  TL_CLASS(TDMImages, TComponent)
public:
  explicit TDMImages(TComponent *AOwner);
  ~TDMImages() override;

  TImageList *Stdimages = nullptr;
  TImageList *ilModules = nullptr;
  TImageList *ilRegelImages = nullptr;
  TImageList *ilHTMLImages = nullptr;
  TImageList *ilTopRightNormaImages = nullptr;
  TImageList *ilTopRightChristmasImages = nullptr;
  TImageList *ilTopRightNewYearImages = nullptr;
  TImageList *ilTopRightNewYearSecondImages = nullptr;
  TImageList *ilTopRightValentineImages = nullptr;
  // The pictures that HTML texts refer to by name.
  TImageList *HtmlStdImages = nullptr;
  TImageList *htmlAniImages = nullptr;

  // New 24-bit bitmaps the caller frees: a random picture of the normal list, of the list of
  // the season of the day (today when 0), of the Valentine list around 14 February.
  std::unique_ptr<TBitmap> TopRightNormalPicture();
  std::unique_ptr<TBitmap> SeasonalTopRightPicture(TDateTime today = 0);
  std::unique_ptr<TBitmap> ValentineTopRightPicture(TDateTime today = 0);
  // The lists those choose from on a day.
  TImageList *SeasonalList(TDateTime day) const;
  TImageList *ValentineList(TDateTime day) const;

private:
  std::unique_ptr<TBitmap> RandomPicture(const TImageList *list);
  std::mt19937 FRandom;
};

// Picture routines. Colours are the system's colour numbers (lowest byte red).
std::unique_ptr<TBitmap> ResizeBitmapOnColor(const TBitmap *bitmap, int width, int height, TColor colour);
// The bitmap drawn transparently (its bottom-left pixel's colour is the see-through one) on a
// bitmap of the same size filled with the colour.
std::unique_ptr<TBitmap> DrawOnColour(TBitmap *bitmap, TColor colour);
void ResizeBitmap(std::unique_ptr<TBitmap> &bitmap, int width, int height);
// Each pixel the average of its box of source pixels; the boxes are measured with width + 1 and
// height + 1, so the last source rows and columns weigh less.
std::unique_ptr<TBitmap> ResampleBitmap(const TBitmap *bitmap, int width, int height);
// (255 - alpha) parts of the first and alpha parts of the second, over their common size.
std::unique_ptr<TBitmap> BlendBitmaps(const TBitmap *first, const TBitmap *second, int alpha);
