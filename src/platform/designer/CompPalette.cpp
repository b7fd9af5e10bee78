#include "platform/designer/CompPalette.h"

#include <algorithm>

#include "platform/designer/Designer.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/win/Registry.h"

TL_IMPLEMENT_COMPONENT(TDCCompPalette, TWinControl)

namespace {
const char *const kProgramKey = "\\Software\\Quorvanel\\";
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 24;
} // namespace

TDCCompPalette::TDCCompPalette(TComponent *AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 200, 160);
  FPages = new TPageControl(this);
  FPages->SetParent(this);
  FPages->SetAlign(alClient);
}

TDCCompPalette::~TDCCompPalette() {
  // The pages go while the palette is still whole.
  FButtons.clear();
  if (FPages) FPages->Free();
}

void TDCCompPalette::SetPageNames(const std::vector<std::string> &pages) { FPageNames = pages; }

void TDCCompPalette::Rebuild() {
  FSelected = nullptr;
  FButtons.clear();
  while (FPages->PageCount() > 0) FPages->Pages(FPages->PageCount() - 1)->Free();
  const std::vector<std::string> pages = FPageNames.empty() ? ComponentPageNames() : FPageNames;
  for (const std::string &page : pages) {
    auto *sheet = new TTabSheet(this);
    sheet->SetPageControl(FPages);
    sheet->SetCaption(page);
    int row = 0;
    for (const TMetaClass *cls : ComponentPageClasses(page)) {
      auto *b = new TSpeedButton(this);
      b->SetParent(sheet);
      // A button takes the page's width and grows with it: its caption, the class's name in the
      // user's language, is often longer than the class name.
      b->SetBounds(2, 2 + row * (kButtonHeight + 2), std::max(kButtonWidth, sheet->ClientWidth() - 4), kButtonHeight);
      if (sheet->ClientWidth() >= kButtonWidth + 4) b->SetAnchors(akLeft | akTop | akRight);
      std::string caption = cls->ClassName();
      if (caption.size() > 1 && caption[0] == 'T') caption.erase(0, 1);
      b->SetCaption(caption);
      b->SetHint(cls->ClassName());
      b->SetShowHint(true);
      b->SetGroupIndex(1);
      b->SetAllowAllUp(true);
      b->OnClick = [this, b, cls](TObject *) { SelectClass(b->Down() ? cls : nullptr); };
      FButtons.emplace_back(b, cls);
      ++row;
    }
  }
  if (FPages->PageCount() > 0) FPages->SetActivePageIndex(0);
}

int TDCCompPalette::PageCount() const { return FPages->PageCount(); }

std::string TDCCompPalette::PageName(int index) const { return FPages->Pages(index)->Caption(); }

TSpeedButton *TDCCompPalette::ButtonOf(const std::string &className) const {
  for (const auto &b : FButtons)
    if (b.second->ClassName() == className) return b.first;
  return nullptr;
}

void TDCCompPalette::SelectClass(const TMetaClass *cls) {
  FSelected = cls;
  for (const auto &b : FButtons)
    if (b.first->Down() != (b.second == cls && cls)) b.first->SetDown(b.second == cls && cls);
  if (OnSelect) OnSelect(this);
}

void TDCCompPalette::SaveState() const {
  TRegistry reg;
  if (!reg.OpenKey(kProgramKey + FRegistryKey, true)) return;
  reg.WriteInteger("ActivePage", FPages->ActivePageIndex());
}

void TDCCompPalette::LoadState() {
  TRegistry reg;
  if (!reg.OpenKeyReadOnly(kProgramKey + FRegistryKey) || !reg.ValueExists("ActivePage")) return;
  const int page = reg.ReadInteger("ActivePage");
  if (page >= 0 && page < FPages->PageCount()) FPages->SetActivePageIndex(page);
}
