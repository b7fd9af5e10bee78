#include "platform/grid/cxStyles.h"

#include <algorithm>

TL_IMPLEMENT_COMPONENT(TcxStyle, TComponent)
TL_IMPLEMENT_COMPONENT(TcxStyleRepository, TComponent)

// ---------------------------------------------------------------- a style

TcxStyle::TcxStyle(TComponent *AOwner) : TComponent(AOwner) {
  FFont.OnChange = [this](TObject *) {
    if (FSettingFont) return;
    FAssigned |= svFont;
    Changed();
  };
  if (auto *repo = dynamic_cast<TcxStyleRepository *>(AOwner)) {
    FRepository = repo;
    repo->FItems.push_back(this);
  }
}

TcxStyle::~TcxStyle() {
  FFont.OnChange = nullptr;
  // Whoever shows this style forgets it first, and nothing is repainted with it any more.
  std::vector<TcxStyleSlot *> slots;
  slots.swap(FSlots);
  for (TcxStyleSlot *s : slots) s->FStyle = nullptr;
  for (TcxStyleSlot *s : slots) s->Fire();
  if (FRepository) {
    auto &items = FRepository->FItems;
    items.erase(std::remove(items.begin(), items.end(), this), items.end());
  }
}

void TcxStyle::SetColor(TColor c) {
  FColor = c;
  FAssigned |= svColor;
  Changed();
}

void TcxStyle::SetTextColor(TColor c) {
  FTextColor = c;
  FAssigned |= svTextColor;
  Changed();
}

void TcxStyle::SetAssignedValues(TcxStyleValues v) {
  FAssigned = v & (svColor | svFont | svTextColor);
  Changed();
}

void TcxStyle::Assign(const TPersistent *source) {
  auto *other = dynamic_cast<const TcxStyle *>(source);
  if (!other) {
    TComponent::Assign(source);
    return;
  }
  FColor = other->FColor;
  FTextColor = other->FTextColor;
  FSettingFont = true;
  FFont.Assign(&other->FFont);
  FSettingFont = false;
  FAssigned = other->FAssigned;
  Changed();
}

void TcxStyle::Changed() {
  // A copy: a callback may assign another style to its slot.
  std::vector<TcxStyleSlot *> slots = FSlots;
  for (TcxStyleSlot *s : slots)
    if (std::find(FSlots.begin(), FSlots.end(), s) != FSlots.end()) s->Fire();
}

// ---------------------------------------------------------------- the repository

TcxStyleRepository::TcxStyleRepository(TComponent *AOwner) : TComponent(AOwner) {}

TcxStyleRepository::~TcxStyleRepository() { Clear(); }

TcxStyle *TcxStyleRepository::CreateItem() { return new TcxStyle(this); }

void TcxStyleRepository::Clear() {
  while (!FItems.empty()) delete FItems.back();
}

// ---------------------------------------------------------------- a part's style

TcxStyleSlot::~TcxStyleSlot() {
  if (FStyle) {
    auto &v = FStyle->FSlots;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
}

TcxStyleSlot &TcxStyleSlot::operator=(TcxStyle *style) {
  if (style == FStyle) return *this;
  if (FStyle) {
    auto &v = FStyle->FSlots;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
  FStyle = style;
  if (FStyle) FStyle->FSlots.push_back(this);
  Fire();
  return *this;
}

// ---------------------------------------------------------------- looks

void TcxViewParams::Apply(const TcxStyle *style) {
  if (!style) return;
  const TcxStyleValues v = style->AssignedValues();
  if (v & svColor) Color = style->Color();
  if (v & svTextColor) TextColor = style->TextColor();
  if (v & svFont) {
    Font = std::make_shared<TFont>();
    Font->Assign(style->Font());
  }
}
