#pragma once
// Caption controls that show as much of their caption as fits their width, ending in "...",
// with the full caption in their hint, and that translate their own texts when a window is
// translated.

#include <memory>
#include <string>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/docTranslator.h"

class IdocAbbreviatedCaption {
public:
  virtual ~IdocAbbreviatedCaption() = default;
  virtual std::string GetCaption() = 0;
  virtual std::string GetFullCaption() = 0;
  virtual std::string GetAbbreviatedCaption() = 0;
  virtual std::string GetControlClassName() = 0;
  virtual std::string GetControlName() = 0;
  virtual int GetCaptionWidth() = 0;
  virtual const TFont *GetCaptionFont() = 0;
  virtual void SetCaptionFont(const TFont *Font) = 0;
};

class IdocAbbreviatedHintedCaption : public IdocAbbreviatedCaption {
public:
  virtual std::string GetHint() = 0;
  virtual std::string GetFullHint() = 0;
  virtual std::string GetHintWithCaption() = 0;
};

class TvizCaption {
public:
  TvizCaption(IdocAbbreviatedCaption *owner, std::string caption) : FullCaption(std::move(caption)), FOwner(owner) {}
  virtual ~TvizCaption() = default;
  std::string FullCaption;
  bool Abbreviated = false;
  bool Warned = false;
  // Stores the caption; a different text may be reported as cut again.
  void SetCaption(const std::string &value);
  // The longest prefix that fits the owner's caption width with "..." appended, or the whole
  // caption when it fits.
  std::string GetAbbreviatedCaption();

protected:
  IdocAbbreviatedCaption *FOwner;
};

class TvizHintedCaption : public TvizCaption {
public:
  TvizHintedCaption(IdocAbbreviatedCaption *owner, std::string caption, std::string hint)
      : TvizCaption(owner, std::move(caption)), FullHint(std::move(hint)) {}
  std::string FullHint;
  // The hint to show: with the full caption in front while the caption is cut.
  std::string HintWithCaption() const;
};

// The part every member shares: the caption object, the rules of writing caption and hint, and
// the translation of its own texts.
template <class Base>
class TvizCaptioned : public Base, public IdocAbbreviatedHintedCaption, public IdocTranslatableComponent {
public:
  explicit TvizCaptioned(TComponent *AOwner)
      : Base(AOwner), FCaption(std::make_unique<TvizHintedCaption>(this, Base::Text(), Base::Hint())) {
    this->SetAutoSize(false);
  }
  // The full caption; the control shows it cut to its width.
  std::string Caption() const { return FCaption->FullCaption; }
  void SetCaption(const std::string &value) {
    FCaption->SetCaption(value);
    if (this->ComponentState() & csDesigning)
      Base::SetText(value);
    else
      Base::SetText(ShownCaption());
    SetHint(FCaption->FullHint);
  }
  std::string Hint() const { return FCaption->FullHint; }
  void SetHint(const std::string &value) {
    FCaption->FullHint = value;
    Base::SetHint((this->ComponentState() & csDesigning) ? value : FCaption->HintWithCaption());
  }
  // The text shown, which may be cut.
  std::string ShownText() const { return Base::Text(); }
  std::string ShownHint() const { return Base::Hint(); }
  bool Abbreviated() const { return FCaption->Abbreviated; }
  bool Warned() const { return FCaption->Warned; }
  void RefreshCaption() { SetCaption(FCaption->FullCaption); }
  void SetBounds(int left, int top, int width, int height) override {
    const int before = this->Width();
    Base::SetBounds(left, top, width, height);
    if (width != before && FCaption) RefreshCaption();
  }

  // ---- the caption object's view
  std::string GetCaption() override { return Caption(); }
  std::string GetFullCaption() override { return FCaption->FullCaption; }
  std::string GetAbbreviatedCaption() override { return FCaption->GetAbbreviatedCaption(); }
  std::string GetControlClassName() override { return this->ClassName(); }
  std::string GetControlName() override { return this->Name(); }
  int GetCaptionWidth() override { return std::max(0, this->ClientWidth() - CaptionMargin()); }
  const TFont *GetCaptionFont() override { return this->Font(); }
  void SetCaptionFont(const TFont *f) override { this->SetFont(f); }
  std::string GetHint() override { return Hint(); }
  std::string GetFullHint() override { return FCaption->FullHint; }
  std::string GetHintWithCaption() override { return FCaption->HintWithCaption(); }

  // ---- translation of its own texts; what it owns is left alone
  bool TranslateWith(IdocTranslator *t, bool &TranslateOwned) override {
    std::string caption = FCaption->FullCaption, hint = FCaption->FullHint;
    t->Translate(FCaption->FullCaption, caption);
    t->Translate(FCaption->FullHint, hint);
    SetCaption(caption);
    SetHint(hint);
    TranslateMore(t);
    TranslateOwned = false;
    return true;
  }

protected:
  virtual int CaptionMargin() const { return 4; }
  virtual std::string ShownCaption() { return FCaption->GetAbbreviatedCaption(); }
  virtual void TranslateMore(IdocTranslator *) {}
  std::unique_ptr<TvizHintedCaption> FCaption;
};

class TvizcxLabel : public TvizCaptioned<TLabel> {
  TL_CLASS(TvizcxLabel, TLabel)
public:
  explicit TvizcxLabel(TComponent *AOwner) : TvizCaptioned<TLabel>(AOwner) {}
};

class TvizcxCheckBox : public TvizCaptioned<TCheckBox> {
  TL_CLASS(TvizcxCheckBox, TCheckBox)
public:
  explicit TvizcxCheckBox(TComponent *AOwner) : TvizCaptioned<TCheckBox>(AOwner) { SetHeight(21); }

protected:
  int CaptionMargin() const override { return 24; }
};

class TvizcxButton : public TvizCaptioned<TButton> {
  TL_CLASS(TvizcxButton, TButton)
public:
  explicit TvizcxButton(TComponent *AOwner) : TvizCaptioned<TButton>(AOwner) {}

protected:
  int CaptionMargin() const override { return 8; }
};

class TvizcxRadioButton : public TvizCaptioned<TRadioButton> {
  TL_CLASS(TvizcxRadioButton, TRadioButton)
public:
  explicit TvizcxRadioButton(TComponent *AOwner) : TvizCaptioned<TRadioButton>(AOwner) {}

protected:
  int CaptionMargin() const override { return 20; }
};

// Not self-translating: the translation of group boxes translates its caption and hint.
class TvizcxGroupBox : public TvizCaptioned<TGroupBox> {
  TL_CLASS(TvizcxGroupBox, TGroupBox)
public:
  explicit TvizcxGroupBox(TComponent *AOwner) : TvizCaptioned<TGroupBox>(AOwner) {}
  bool TranslateWith(IdocTranslator *, bool &) override { return false; }

protected:
  int CaptionMargin() const override { return 16; }
};

class TvizcxRadioGroup : public TvizCaptioned<TRadioGroup> {
  TL_CLASS(TvizcxRadioGroup, TRadioGroup)
public:
  explicit TvizcxRadioGroup(TComponent *AOwner) : TvizCaptioned<TRadioGroup>(AOwner) {}

protected:
  int CaptionMargin() const override { return 12; }
  void TranslateMore(IdocTranslator *t) override;
};

class TvizcxPageControl;

class TvizcxTabSheet : public TvizCaptioned<TTabSheet> {
  TL_CLASS(TvizcxTabSheet, TTabSheet)
public:
  explicit TvizcxTabSheet(TComponent *AOwner) : TvizCaptioned<TTabSheet>(AOwner) {}
  TvizcxPageControl *PageControl() const;
  void SetPageControl(TvizcxPageControl *pc);

protected:
  int CaptionMargin() const override { return 0; }
  std::string ShownCaption() override;

public:
  int GetCaptionWidth() override;
};

class TvizcxPageControl : public TPageControl, public IdocTranslatableComponent {
  TL_CLASS(TvizcxPageControl, TPageControl)
public:
  explicit TvizcxPageControl(TComponent *AOwner) : TPageControl(AOwner) {}
  int MaxTabWidth() const { return FMaxTabWidth; }
  void SetMaxTabWidth(int v);
  int TabWidth() const { return FTabWidth; }
  void SetTabWidth(int v);
  // Translates nothing of its own; its pages translate themselves.
  bool TranslateWith(IdocTranslator *, bool &TranslateOwned) override {
    TranslateOwned = false;
    return true;
  }

private:
  int FMaxTabWidth = 0;
  int FTabWidth = 0;
};
