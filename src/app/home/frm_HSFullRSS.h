#pragma once
// TfrmHSFullRSS: the news items of the home screen at full size, one card per item; the caller
// binds the card view to its own news data source and shows the window modally. A double click
// on an item opens its link with the desktop's program for it.
//
// TfrmRSSLargeView: the side bar's pop-up for one headline: borderless and translucent, left of the headline,
// with the whole title and the description; a click on it or losing the focus closes it.

#include <functional>
#include <string>

#include "ui/Frm_Quorvanel.h"

class TcxGrid;
class TcxGridDBTableView;
class TImage;
class TLabel;

class TfrmHSFullRSS : public TFrmQuorvanel {
  TL_CLASS(TfrmHSFullRSS, TFrmQuorvanel)
public:
  explicit TfrmHSFullRSS(TComponent *AOwner);
  ~TfrmHSFullRSS() override;

  TcxGrid *RSSGrid = nullptr;
  TcxGridDBTableView *RSSCV = nullptr;

  // Opens the link of the focused item; false when it has none.
  bool OpenFocusedItem();
  void FormDestroy(TObject *Sender) override;

protected:
  void BindComponents() override;
};

class TfrmRSSLargeView : public TFrmQuorvanel {
  TL_CLASS(TfrmRSSLargeView, TFrmQuorvanel)
public:
  explicit TfrmRSSLargeView(TComponent *AOwner);
  ~TfrmRSSLargeView() override;

  TImage *iLargeView = nullptr;
  TLabel *lblTitle = nullptr, *lblDescription = nullptr;

  // Shows the item with the window's right edge 8 pixels left of the screen point and its top
  // at the point's height.
  void ShowItem(const std::string &Title, const std::string &Description, int RightOf, int Top);
  // Runs when the window goes, so that whoever holds it lets go.
  std::function<void()> OnGone;

  void FormDeactivate(TObject *Sender) override;
  void FormClose(TObject *Sender, TCloseAction &Action) override;

protected:
  void BindComponents() override;
};

// The text cut with a trailing ellipsis so that it fits the width in the font.
std::string FitTextToWidth(const std::string &Text, const class TFont &Font, int Width);
