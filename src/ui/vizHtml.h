#pragma once
// TvizHtml: an owned holder of a small HTML text that selections and wizard steps carry and
// hand to an HTML panel to show.

#include <string>

#include "platform/vcl/Graphics.h"

class THtmlPanel;

class TvizHtml {
public:
  const std::string &Html() const { return FHtml; }
  // Sets the text; a text that is not empty is shown.
  void SetHtml(const std::string &html) {
    FHtml = html;
    if (!html.empty()) FShow = true;
  }
  bool Show() const { return FShow; }
  void SetShow(bool v) { FShow = v; }
  TColor BackgroundColor() const { return FBackgroundColor; }
  void SetBackgroundColor(TColor c) { FBackgroundColor = c; }
  const std::string &BackgroundImage() const { return FBackgroundImage; }
  void SetBackgroundImage(const std::string &resourceName) { FBackgroundImage = resourceName; }
  void Assign(const TvizHtml &other) { *this = other; }
  // Shows the text in the panel (hidden when Show is off or there is no text).
  void AssignTo(THtmlPanel *panel) const;

private:
  std::string FHtml;
  bool FShow = true;
  TColor FBackgroundColor = clBtnFace;
  std::string FBackgroundImage;
};
