#pragma once
// TvizHtml: an owned holder of a small HTML text that selections and wizard steps carry and
// hand to an HTML panel to show. Its settings stand in resources as a nested object
// (HtmlDescription.Html = '...').

#include <string>

#include "platform/rtl/Classes.h"
#include "platform/vcl/Graphics.h"

class THtmlPanel;

enum TBackGroundPosition { bpTopLeft, bpTopRight, bpBottomLeft, bpBottomRight, bpTiled, bpStretched, bpCenter };

class TvizHtml : public TPersistent {
  TL_CLASS(TvizHtml, TPersistent)
public:
  TvizHtml() = default;
  TvizHtml(const TvizHtml &other) : TPersistent() { CopyFrom(other); }
  TvizHtml &operator=(const TvizHtml &other) {
    CopyFrom(other);
    return *this;
  }

  const std::string &Html() const { return FHtml; }
  // Sets the text; it is shown exactly when it is not empty.
  void SetHtml(const std::string &html) {
    FHtml = html;
    FShow = !html.empty();
  }
  bool Show() const { return FShow; }
  void SetShow(bool v) { FShow = v; }
  TColor BackgroundColor() const { return FBackgroundColor; }
  void SetBackgroundColor(TColor c) { FBackgroundColor = c; }
  const std::string &BackgroundImage() const { return FBackgroundImage; }
  void SetBackgroundImage(const std::string &resourceName) { FBackgroundImage = resourceName; }
  const std::string &BackgroundImageResource() const { return FBackgroundImage; }
  void SetBackgroundImageResource(const std::string &resourceName) { FBackgroundImage = resourceName; }
  TColor UrlColor() const { return FUrlColor; }
  void SetUrlColor(TColor c) { FUrlColor = c; }
  TBackGroundPosition BackgroundPosition() const { return FBackgroundPosition; }
  void SetBackgroundPosition(TBackGroundPosition p) { FBackgroundPosition = p; }
  using TPersistent::Assign;
  void Assign(const TvizHtml &other) { CopyFrom(other); }
  void Assign(const TPersistent *source) override;
  // Shows the text in the panel (hidden when Show is off or there is no text).
  using TPersistent::AssignTo;
  void AssignTo(THtmlPanel *panel) const;

private:
  void CopyFrom(const TvizHtml &other) {
    FHtml = other.FHtml;
    FShow = other.FShow;
    FBackgroundColor = other.FBackgroundColor;
    FBackgroundImage = other.FBackgroundImage;
    FUrlColor = other.FUrlColor;
    FBackgroundPosition = other.FBackgroundPosition;
  }
  std::string FHtml;
  bool FShow = false;
  TColor FBackgroundColor = clBtnFace;
  std::string FBackgroundImage;
  TColor FUrlColor = clBlue;
  TBackGroundPosition FBackgroundPosition = bpTopRight;
};
