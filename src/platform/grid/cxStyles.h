#pragma once
// Styles of the grid pack: a repository of looks (background colour, text colour, font) that
// the parts of a view, a column or a tree list point at, and what a part looks like once its
// styles are put together. A style changed repaints whoever uses it; a style freed is
// forgotten by whoever used it.

#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/Classes.h"
#include "platform/vcl/Graphics.h"

class TcxStyleRepository;
class TcxStyleSlot;

// The values a style sets; the others leave the part as it would be without the style.
enum TcxStyleValue : unsigned { svColor = 1, svFont = 2, svTextColor = 4 };
using TcxStyleValues = unsigned;

class TcxStyle : public TComponent {
  TL_CLASS(TcxStyle, TComponent)
public:
  explicit TcxStyle(TComponent *AOwner);
  ~TcxStyle() override;

  TColor Color() const { return FColor; }
  void SetColor(TColor c);
  TColor TextColor() const { return FTextColor; }
  void SetTextColor(TColor c);
  // Changing the font marks it as set.
  TFont *Font() { return &FFont; }
  const TFont *Font() const { return &FFont; }
  TcxStyleValues AssignedValues() const { return FAssigned; }
  void SetAssignedValues(TcxStyleValues v);
  TcxStyleRepository *StyleRepository() const { return FRepository; }
  void Assign(const TPersistent *source) override;

private:
  friend class TcxStyleSlot;
  friend class TcxStyleRepository;
  void Changed();
  TColor FColor = clWindow;
  TColor FTextColor = clWindowText;
  TFont FFont;
  TcxStyleValues FAssigned = 0;
  TcxStyleRepository *FRepository = nullptr;
  std::vector<TcxStyleSlot *> FSlots;
  bool FSettingFont = false;
};

// The styles of a form, in the order they were made; they are freed with it.
class TcxStyleRepository : public TComponent {
  TL_CLASS(TcxStyleRepository, TComponent)
public:
  explicit TcxStyleRepository(TComponent *AOwner);
  ~TcxStyleRepository() override;
  // A new style, owned by the repository.
  TcxStyle *CreateItem();
  int Count() const { return static_cast<int>(FItems.size()); }
  TcxStyle *Items(int index) const { return FItems.at(index); }
  void Clear();

private:
  friend class TcxStyle;
  std::vector<TcxStyle *> FItems;
};

// One part's style (the Content of a view, the Header of a column, ...). Assigning a style
// or changing the style assigned calls the part's owner back; a freed style leaves nullptr.
class TcxStyleSlot {
public:
  TcxStyleSlot() = default;
  explicit TcxStyleSlot(std::function<void()> onChanged) : FOnChanged(std::move(onChanged)) {}
  TcxStyleSlot(const TcxStyleSlot &) = delete;
  TcxStyleSlot &operator=(const TcxStyleSlot &) = delete;
  ~TcxStyleSlot();
  TcxStyleSlot &operator=(TcxStyle *style);
  operator TcxStyle *() const { return FStyle; }
  TcxStyle *operator->() const { return FStyle; }
  TcxStyle *Style() const { return FStyle; }
  void SetOnChanged(std::function<void()> f) { FOnChanged = std::move(f); }

private:
  friend class TcxStyle;
  void Fire() const {
    if (FOnChanged) FOnChanged();
  }
  TcxStyle *FStyle = nullptr;
  std::function<void()> FOnChanged;
};

// A part's look once its styles are put together: clNone and no font leave the platform's look.
struct TcxViewParams {
  TColor Color = clNone;
  TColor TextColor = clNone;
  std::shared_ptr<TFont> Font;
  bool Empty() const { return Color == clNone && TextColor == clNone && !Font; }
  // Lays a style over the look: what the style sets wins.
  void Apply(const TcxStyle *style);
};
