#include "app/home/frm_HSFullRSS.h"

#include "app/home/HomeTexts.h"
#include "platform/grid/cxGrid.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Shell.h"

TL_IMPLEMENT_FORM(TfrmHSFullRSS, TFrmQuorvanel)
TL_IMPLEMENT_FORM(TfrmRSSLargeView, TFrmQuorvanel)

std::string FitTextToWidth(const std::string &Text, const TFont &Font, int Width) {
  TBitmap measure(1, 1);
  TCanvas *c = measure.Canvas();
  c->Font()->Assign(&Font);
  if (c->TextWidth(Text) <= Width) return Text;
  // Whole characters only: a UTF-8 sequence is never cut in two.
  std::string cut = Text;
  while (!cut.empty()) {
    while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80) cut.pop_back();
    if (!cut.empty()) cut.pop_back();
    if (c->TextWidth(cut + "...") <= Width) break;
  }
  return cut + "...";
}

// ---------------------------------------------------------------- the full news window

TfrmHSFullRSS::TfrmHSFullRSS(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
TfrmHSFullRSS::~TfrmHSFullRSS() = default;

void TfrmHSFullRSS::BindComponents() {
  TFrmQuorvanel::BindComponents();
  SetCaption(HomeText("RSS Feeds"));
  SetClientWidth(900);
  SetClientHeight(600);
  SetPosition(poScreenCenter);
  RSSGrid = new TcxGrid(this);
  RSSGrid->SetName("RSSGrid");
  RSSGrid->SetParent(this);
  RSSGrid->SetAlign(alClient);
  RSSCV = new TcxGridDBTableView(this);
  RSSCV->SetName("RSSCV");
  RSSCV->SetGroupByBox(false);
  RSSCV->SetEditing(false);
  RSSGrid->AddLevel()->SetGridView(RSSCV);
  const struct {
    const char *Field, *Caption;
    int Width;
  } columns[] = {{"RSS_TITLE", "Title", 300}, {"RSS_PUBDATE", "Date", 120}, {"RSS_AUTHOR", "Author", 120},
                 {"RSS_DESC", "Description", 500}};
  for (const auto &col : columns) {
    TcxGridColumn *c = RSSCV->CreateColumn();
    c->SetName(std::string("RSSCV") + col.Field);
    c->SetFieldName(col.Field);
    c->SetCaption(HomeText(col.Caption));
    c->SetWidth(col.Width);
    c->SetEditing(false);
  }
  RSSCV->OnDblClick = [this](TObject *) { OpenFocusedItem(); };
}

bool TfrmHSFullRSS::OpenFocusedItem() {
  TDataSet *items = RSSCV->DataSource() ? RSSCV->DataSource()->DataSet() : nullptr;
  if (!items || !items->Active() || items->IsEmpty()) return false;
  const std::string link = Trim(items->FieldByName("RSS_LINK")->AsString());
  // Only web addresses: a feed cannot make the desktop open a file or start a program.
  const std::string lower = LowerCase(link);
  if (lower.rfind("http://", 0) != 0 && lower.rfind("https://", 0) != 0) return false;
  return ShellExecute(Handle(), "open", link, "", "", SW_SHOWNORMAL) > 32;
}

void TfrmHSFullRSS::FormDestroy(TObject *Sender) {
  // The data source is the caller's; the view lets go of it before it goes.
  if (RSSCV) RSSCV->SetDataSource(nullptr);
  TFrmQuorvanel::FormDestroy(Sender);
}

// ---------------------------------------------------------------- the headline pop-up

namespace {
constexpr int kViewWidth = 303, kViewHeight = 225;
} // namespace

TfrmRSSLargeView::TfrmRSSLargeView(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
TfrmRSSLargeView::~TfrmRSSLargeView() {
  if (OnGone) OnGone();
}

void TfrmRSSLargeView::BindComponents() {
  TFrmQuorvanel::BindComponents();
  SetBorderStyle(bsNone);
  SetFormStyle(fsStayOnTop);
  SetAlphaBlend(true);
  SetAlphaBlendValue(200);
  SetCaption("");
  SetClientWidth(kViewWidth);
  SetClientHeight(kViewHeight);
  // The picture: a dark band for the title over a light page for the description.
  iLargeView = new TImage(this);
  iLargeView->SetName("iLargeView");
  iLargeView->SetParent(this);
  iLargeView->SetAlign(alClient);
  iLargeView->SetStretch(true);
  TBitmap picture(kViewWidth, kViewHeight);
  TCanvas *c = picture.Canvas();
  c->Brush()->SetColor(0xF9F9F9);
  c->FillRect(Rect(0, 0, kViewWidth, kViewHeight));
  c->Brush()->SetColor(0x7A5A3C);
  c->FillRect(Rect(0, 0, kViewWidth, 38));
  c->Pen()->SetColor(0x7A5A3C);
  c->Brush()->SetStyle(bsClear);
  c->Rectangle(0, 0, kViewWidth, kViewHeight);
  iLargeView->Picture()->Assign(&picture);

  lblTitle = new TLabel(this);
  lblTitle->SetName("lblTitle");
  lblTitle->SetParent(this);
  lblTitle->SetAutoSize(false);
  lblTitle->SetTransparent(true);
  lblTitle->SetBounds(9, 9, kViewWidth - 18, 22);
  lblTitle->Font()->SetName("Arial");
  lblTitle->Font()->SetSize(12);
  lblTitle->Font()->SetStyle(fsItalic);
  lblTitle->Font()->SetColor(clWhite);

  lblDescription = new TLabel(this);
  lblDescription->SetName("lblDescription");
  lblDescription->SetParent(this);
  lblDescription->SetAutoSize(false);
  lblDescription->SetTransparent(true);
  lblDescription->SetWordWrap(true);
  lblDescription->SetBounds(16, 45, kViewWidth - 36, kViewHeight - 45 - 10);
  lblDescription->Font()->SetName("Arial");
  lblDescription->Font()->SetSize(9);
  lblDescription->Font()->SetColor(clBlack);

  for (TControl *part : {static_cast<TControl *>(iLargeView), static_cast<TControl *>(lblTitle),
                         static_cast<TControl *>(lblDescription)})
    part->OnClick = [this](TObject *) { Close(); };
}

void TfrmRSSLargeView::ShowItem(const std::string &Title, const std::string &Description, int RightOf, int Top) {
  lblTitle->SetCaption(FitTextToWidth(Title, *lblTitle->Font(), lblTitle->Width()));
  lblDescription->SetCaption(Description);
  SetLeft(RightOf - 8 - Width());
  SetTop(Top);
  Show();
}

void TfrmRSSLargeView::FormDeactivate(TObject *Sender) {
  TFrmQuorvanel::FormDeactivate(Sender);
  Close();
}

void TfrmRSSLargeView::FormClose(TObject *Sender, TCloseAction &Action) {
  TFrmQuorvanel::FormClose(Sender, Action);
  Action = caFree;
}
