#include "ui/Frm_Styl.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/grid/cxStyles.h"
#include "platform/grid/dxDBGrid.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

TL_IMPLEMENT_CLASS(tdxdbgstyle, TComponent)
TL_IMPLEMENT_FORM(TFrmStyl, TFrmQuorvanel)
TL_FORM_RESOURCE(TFrmStyl, Frm_Styl)
TL_PUBLISHED(TFrmStyl) {
  P.Method<TNotifyEvent>("PnlOkClick", &TFrmStyl::PnlOkClick);
  P.Method<TNotifyEvent>("PnlCancelClick", &TFrmStyl::PnlCancelClick);
}

namespace {
constexpr TColor clQvLight = RGB(249, 249, 249);
constexpr TColor clQvBlueGrey = RGB(194, 207, 218);
constexpr TColor clQvDark = RGB(138, 163, 185);

std::map<std::string, std::unique_ptr<tdxdbgstyle>> &Styles() {
  static std::map<std::string, std::unique_ptr<tdxdbgstyle>> styles;
  return styles;
}

tdxdbgstyle *MakeStyle(TColor color, TColor arrows, TColor band, TColor bandFont, TColor groupPanel, TColor node,
                       TColor text) {
  auto *s = new tdxdbgstyle();
  s->Color = color;
  s->ArrowsColor = arrows;
  s->BandColor = s->Header = band;
  s->BandFont = s->HeaderFont = s->GroupPanelFont = bandFont;
  s->GroupPanel = groupPanel;
  s->GroupNodeColor = s->RowFooterColor = node;
  s->GroupNodeTextColor = s->Font = text;
  return s;
}
} // namespace

void RegisterGridStyle(const std::string &name, tdxdbgstyle *style) {
  std::unique_ptr<tdxdbgstyle> owned(style);
  Styles().emplace(name, std::move(owned));
}

void RegisterGridStyles() {
  RegisterGridStyle("qv", MakeStyle(clQvLight, RGB(255, 179, 102), clQvBlueGrey, clNavy, clQvDark, clBtnFace, clBlack));
  RegisterGridStyle("qvwhite", MakeStyle(clWhite, clRed, clWhite, clBlack, clWhite, clWhite, clBlack));
  RegisterGridStyle("qvredfont", MakeStyle(clWhite, clRed, clWhite, clRed, clWhite, clWhite, clRed));
  RegisterGridStyle("qvbluefont", MakeStyle(clWhite, clBlue, clWhite, clBlue, clWhite, clWhite, clBlue));
  // The windows' style choice reaches the grids through here.
  SetGridStyleApplier([](TComponent *grid, const std::string &name) {
    if (auto *g = dynamic_cast<TdxDBGrid *>(grid)) ApplyGridStyle(g, name);
  });
}

tdxdbgstyle *FindGridStyle(const std::string &name) {
  auto it = Styles().find(name);
  return it == Styles().end() ? nullptr : it->second.get();
}

std::vector<std::string> GridStyleNames() {
  std::vector<std::string> names;
  for (const auto &entry : Styles()) names.push_back(entry.first);
  return names;
}

void ApplyGridStyle(TdxDBGrid *grid, const std::string &name) {
  const tdxdbgstyle *style = FindGridStyle(name);
  if (!grid || !style) return;
  // The grid keeps the looks of its style in a repository of its own, remade on each choice.
  auto *repository = dynamic_cast<TcxStyleRepository *>(grid->FindComponent("GridStyleRepository"));
  if (!repository) {
    repository = new TcxStyleRepository(grid);
    repository->SetName("GridStyleRepository");
  }
  repository->Clear();
  auto make = [repository](TColor back, TColor text) {
    TcxStyle *s = repository->CreateItem();
    s->SetColor(back);
    s->SetTextColor(text);
    return s;
  };
  TcxGridTableViewStyles *styles = grid->View()->Styles();
  styles->Content = make(style->Color, style->Font);
  styles->BandHeader = make(style->BandColor, style->BandFont);
  styles->Header = make(style->Header, style->HeaderFont);
  styles->GroupByBox = make(style->GroupPanel, style->GroupPanelFont);
  styles->Group = make(style->GroupNodeColor, style->GroupNodeTextColor);
  styles->Footer = make(style->RowFooterColor, style->Font);
  grid->SetColor(style->Color);
  grid->Font()->SetColor(style->Font);
  grid->SetArrowsColor(style->ArrowsColor);
  grid->SetOptions(grid->Options() & ~egoMouseScroll);
}

void TFrmStyl::BindComponents() {
  Bind(Stylnames, "Stylnames");
  Bind(pnlBottom, "pnlBottom");
  Bind(PnlOk, "PnlOk");
  Bind(PnlCancel, "PnlCancel");
}

void TFrmStyl::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  Stylnames->Items()->Clear();
  for (const std::string &name : GridStyleNames()) Stylnames->Items()->Add(name);
}

void TFrmStyl::PnlOkClick(TObject *) { SetModalResult(mrOk); }
void TFrmStyl::PnlCancelClick(TObject *) { SetModalResult(mrCancel); }
