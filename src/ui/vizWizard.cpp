#include "ui/vizWizard.h"

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/FormResources.h"
#include "ui/vizWizardForms.h"

// The pictures of this library (resources/), built in by tl_picture_resources.
void tl_picture_resources_ui();

TL_IMPLEMENT_CLASS(TvizWizardItems, TCollection)
TL_IMPLEMENT_CREATABLE(TvizWizardItem, TCollectionItem)
TL_IMPLEMENT_FORM(TfrmWizardForm, TForm)
TL_IMPLEMENT_COMPONENT(TvizWizard, TComponent)
// Wizards stand in window and data-module resources like the class library's components.
static const bool tl_wizard_registered = (RegisterClass(TvizWizard::StaticClass()), true);

TL_PUBLISHED(TvizWizardItem) {
  P.String("ID", &TvizWizardItem::ID, &TvizWizardItem::SetID);
  P.String("Name", &TvizWizardItem::Name, &TvizWizardItem::SetName);
  P.String("Form", &TvizWizardItem::Form, &TvizWizardItem::SetForm);
  P.Object<TvizWizard>("Wizard", &TvizWizardItem::Wizard, &TvizWizardItem::SetWizard);
  P.Object<TCollection>("Children", [](const TvizWizardItem *i) -> TCollection * { return i->Children(); });
  P.Object<TvizHtml>("HtmlDescription",
                     [](const TvizWizardItem *i) { return const_cast<TvizWizardItem *>(i)->HtmlDescription(); });
  P.Object<TvizHtml>("HelpDescription",
                     [](const TvizWizardItem *i) { return const_cast<TvizWizardItem *>(i)->HelpDescription(); });
  P.Object<TvizHtml>("WizardRunText",
                     [](const TvizWizardItem *i) { return const_cast<TvizWizardItem *>(i)->WizardRunText(); });
  P.Boolean("DefaultAllowNext", &TvizWizardItem::DefaultAllowNext, &TvizWizardItem::DefaultAllowNext);
  P.Event("OnBack", &TvizWizardItem::OnBack, "TvizWizardItemFeedbackEvent");
  P.Event("OnNext", &TvizWizardItem::OnNext, "TvizWizardItemFeedbackEvent");
  P.Event("OnShow", &TvizWizardItem::OnShow, "TvizWizardItemEvent");
  P.Event("OnHide", &TvizWizardItem::OnHide, "TvizWizardItemEvent");
}

TL_PUBLISHED(TvizWizard) {
  P.String("Title", &TvizWizard::Title, &TvizWizard::Title);
  P.Enum("WizardType", &TvizWizard::WizardType, &TvizWizard::WizardType,
         {"wztEmpty", "wztNormal", "wztWin2KInstall", "wztBoth"}, "TvizWizardType");
  P.Object<TCollection>("Items", [](const TvizWizard *w) -> TCollection * { return w->Items(); });
  P.Object<TFont>("Font", [](const TvizWizard *w) { return w->Font(); });
  P.Boolean("ApplyFontToAllItems", &TvizWizard::ApplyFontToAllItems, &TvizWizard::ApplyFontToAllItems);
  P.Integer("Color", &TvizWizard::Color, &TvizWizard::Color).TypeName = "TColor";
  P.Integer("ButtonHoverColor", &TvizWizard::ButtonHoverColor, &TvizWizard::ButtonHoverColor).TypeName = "TColor";
  P.Integer("LeftPanelColor", &TvizWizard::LeftPanelColor, &TvizWizard::LeftPanelColor).TypeName = "TColor";
  P.Integer("TopPanelColor", &TvizWizard::TopPanelColor, &TvizWizard::TopPanelColor).TypeName = "TColor";
  P.Integer("LeftPanelWidth", &TvizWizard::LeftPanelWidth, &TvizWizard::LeftPanelWidth);
  P.Integer("TopPanelHeight", &TvizWizard::TopPanelHeight, &TvizWizard::TopPanelHeight);
  P.Boolean("LeftPictureStretch", &TvizWizard::LeftPictureStretch, &TvizWizard::LeftPictureStretch);
  P.Boolean("LeftPictureTransparent", &TvizWizard::LeftPictureTransparent, &TvizWizard::LeftPictureTransparent);
  P.Boolean("TopPictureStretch", &TvizWizard::TopPictureStretch, &TvizWizard::TopPictureStretch);
  P.Boolean("TopPictureTransparent", &TvizWizard::TopPictureTransparent, &TvizWizard::TopPictureTransparent);
  P.String("LeftPictureResourceString", &TvizWizard::LeftPictureResourceString,
           &TvizWizard::SetLeftPictureResourceString);
  P.String("TopPictureResourceString", &TvizWizard::TopPictureResourceString, &TvizWizard::SetTopPictureResourceString);
  P.Boolean("LeftPictureUseResource", &TvizWizard::LeftPictureUseResource, &TvizWizard::LeftPictureUseResource);
  P.Boolean("TopPictureUseResource", &TvizWizard::TopPictureUseResource, &TvizWizard::TopPictureUseResource);
  P.String("NextCaption", &TvizWizard::NextCaption, &TvizWizard::NextCaption);
  P.String("BackCaption", &TvizWizard::BackCaption, &TvizWizard::BackCaption);
  P.String("CancelCaption", &TvizWizard::CancelCaption, &TvizWizard::CancelCaption);
  P.String("FinishCaption", &TvizWizard::FinishCaption, &TvizWizard::FinishCaption);
  P.Integer("NextShortCut", &TvizWizard::NextShortCut, &TvizWizard::NextShortCut).TypeName = "TShortCut";
  P.Integer("BackShortCut", &TvizWizard::BackShortCut, &TvizWizard::BackShortCut).TypeName = "TShortCut";
  P.Integer("CancelShortCut", &TvizWizard::CancelShortCut, &TvizWizard::CancelShortCut).TypeName = "TShortCut";
  P.Integer("FinishShortCut", &TvizWizard::FinishShortCut, &TvizWizard::FinishShortCut).TypeName = "TShortCut";
  P.Boolean("ShowProgressBar", &TvizWizard::ShowProgressBar, &TvizWizard::ShowProgressBar);
  P.Boolean("ShowProgressInTitle", &TvizWizard::ShowProgressInTitle, &TvizWizard::ShowProgressInTitle);
  P.Boolean("Restart", &TvizWizard::Restart, &TvizWizard::Restart);
  P.String("RestartCaption", &TvizWizard::RestartCaption, &TvizWizard::RestartCaption);
  P.Boolean("RestartShow", &TvizWizard::RestartShow, &TvizWizard::RestartShow);
  P.String("HelpHint", &TvizWizard::HelpHint, &TvizWizard::HelpHint);
  P.Integer("Height", &TvizWizard::Height, &TvizWizard::Height);
  P.Integer("Width", &TvizWizard::Width, &TvizWizard::Width);
  P.String("Version", &TvizWizard::Version, &TvizWizard::Version);
  P.Integer("VersionShortCut", &TvizWizard::VersionShortCut, &TvizWizard::VersionShortCut).TypeName = "TShortCut";
  P.Boolean("ButtonPanelBorder", &TvizWizard::ButtonPanelBorder, &TvizWizard::ButtonPanelBorder);
  P.Boolean("ConfirmCancel", &TvizWizard::ConfirmCancel, &TvizWizard::ConfirmCancel);
  P.String("ConfirmCancelText", &TvizWizard::ConfirmCancelText, &TvizWizard::ConfirmCancelText);
  P.Event("OnExecute", &TvizWizard::OnExecute, "TvizWizardEvent");
  P.Event("OnCancel", &TvizWizard::OnCancel, "TvizWizardEvent");
  P.Event("BeforeFinish", &TvizWizard::BeforeFinish, "TvizWizardEvent");
  P.Event("AfterFinish", &TvizWizard::AfterFinish, "TvizWizardFinishEvent");
}

namespace {
void Inform(const std::string &text) { MessageDlg(text, mtInformation, TMsgDlgButtons{mbOK}); }
void WarnAsIs(const std::string &text) { MessageDlg(text, mtWarning, TMsgDlgButtons{mbOK}); }
auto MakeItem = [](TCollection *c) -> TCollectionItem * { return new TvizWizardItem(c); };
} // namespace

// ---------------------------------------------------------------- items

TvizWizardItems::TvizWizardItems(TvizWizard *wizard)
    : TCollection(TvizWizardItem::StaticClass(), MakeItem), FWizard(wizard) {}
TvizWizardItems::TvizWizardItems(TvizWizardItem *parent)
    : TCollection(TvizWizardItem::StaticClass(), MakeItem), FParent(parent) {}

TvizWizardItem *TvizWizardItems::AddItem() {
  auto *item = static_cast<TvizWizardItem *>(Add());
  item->FParent = FParent;
  item->FOwnerWizard = FParent ? nullptr : FWizard;
  return item;
}
TvizWizardItem *TvizWizardItems::GetItem(int index) const { return static_cast<TvizWizardItem *>(Items(index)); }

TvizWizardItem::TvizWizardItem(TCollection *collection)
    : TCollectionItem(collection), FChildren(std::make_unique<TvizWizardItems>(this)) {
  if (auto *items = dynamic_cast<TvizWizardItems *>(collection)) {
    FParent = items->ParentItem();
    FOwnerWizard = FParent ? nullptr : items->Wizard();
  }
}
TvizWizardItem::~TvizWizardItem() = default;

void TvizWizardItem::SetForm(const std::string &className) {
  if (!className.empty() && FSubWizard) {
    Inform("The Form property can not be set when the Wizard property is set.\n\nThe Form property will be unchanged.");
    return;
  }
  FForm = className;
}

void TvizWizardItem::SetWizard(TvizWizard *w) {
  if (w && !FForm.empty()) {
    Inform("The Wizard property can not be set when the Form property is set.\n\nThe Wizard property will be unchanged.");
    return;
  }
  FSubWizard = w;
}

TvizWizard *TvizWizardItem::GetWizard() const {
  for (const TvizWizardItem *i = this; i; i = i->FParent)
    if (i->FOwnerWizard) return i->FOwnerWizard;
  return nullptr;
}

int TvizWizardItem::Depth() const {
  int d = 0;
  for (const TvizWizardItem *i = FParent; i; i = i->FParent) ++d;
  return d;
}

int TvizWizardItem::DescendantCount() const {
  int n = 0;
  for (int i = 0; i < FChildren->Count(); ++i) n += 1 + FChildren->GetItem(i)->DescendantCount();
  return n;
}

void TvizWizardItem::AssignItem(const TvizWizardItem &source) {
  FName = source.FName;
  FForm = source.FForm;
  FSubWizard = source.FSubWizard;
  FOwnerWizard = source.FOwnerWizard;
  DefaultAllowNext = source.DefaultAllowNext;
  FChildIndex = source.FChildIndex;
  OnBack = source.OnBack;
  OnNext = source.OnNext;
  OnShow = source.OnShow;
  OnHide = source.OnHide;
  FHelpDescription = source.FHelpDescription;
  FHtmlDescription = source.FHtmlDescription;
  FChildren->Clear();
  for (int i = 0; i < source.FChildren->Count(); ++i) FChildren->AddItem()->AssignItem(*source.FChildren->GetItem(i));
}

std::string TvizWizardItem::NextFreeID(TvizWizard *wizard) {
  if (!wizard || wizard->Items()->Count() == 0) return "0";
  int highest = 0;
  std::function<void(const TvizWizardItem *)> visit = [&](const TvizWizardItem *item) {
    int v = 0;
    highest = std::max(highest, TryStrToInt(item->ID(), v) ? v + 1 : 0);
    for (int i = 0; i < item->Children()->Count(); ++i) visit(item->Children()->GetItem(i));
  };
  visit(wizard->Items()->GetItem(0));
  return std::to_string(highest);
}

// ---------------------------------------------------------------- pages

TL_PUBLISHED(TfrmWizardForm) {
  P.Integer("ResultIndex", &TfrmWizardForm::ResultIndex, &TfrmWizardForm::ResultIndex);
  P.Event("OnDetermineResultIndex", &TfrmWizardForm::OnDetermineResultIndex, "TvizWizardDetermineResultIndexEvent");
  P.Event("OnLoadInformation", &TfrmWizardForm::OnLoadInformation, "TvizWizardFormEvent");
  P.Event("AfterLoadInformation", &TfrmWizardForm::AfterLoadInformation, "TvizWizardFormEvent");
  P.Event("OnSaveInformation", &TfrmWizardForm::OnSaveInformation, "TvizWizardFormEvent");
  P.Event("OnCheckNext", &TfrmWizardForm::OnCheckNext, "TvizWizardCheckEvent");
  P.Event("OnCheckBack", &TfrmWizardForm::OnCheckBack, "TvizWizardCheckEvent");
  P.Event("OnSetFocus", &TfrmWizardForm::OnSetFocus);
}

void TfrmWizardForm::CreateComponents() {
  TForm::CreateComponents();
  tl::ui::LoadFormResources(this);
  BindComponents();
}

void TfrmWizardForm::MissingComponent(const std::string &name, const std::string &className) const {
  throw EComponentError(Format("%s has no component %s of class %s", {ClassName(), name, className}));
}

TvizWizard *TfrmWizardForm::Wizard() const { return FWizardItem ? FWizardItem->GetWizard() : nullptr; }

int TfrmWizardForm::ShowModal() {
  if (Application && Application->MainForm() && Application->MainForm() != this) {
    SetPopupMode(pmExplicit);
    SetPopupParent(Application->MainForm());
  }
  return TForm::ShowModal();
}

void TfrmWizardForm::DoShow() {
  TForm::DoShow();
  if (FWizardItem && FWizardItem->OnShow) FWizardItem->OnShow(FWizardItem->GetWizard(), FWizardItem);
}
void TfrmWizardForm::DoHide() {
  TForm::DoHide();
  if (FWizardItem && FWizardItem->OnHide) FWizardItem->OnHide(FWizardItem->GetWizard(), FWizardItem);
}

// ---------------------------------------------------------------- the wizard

TvizWizard::TvizWizard(TComponent *AOwner)
    : TComponent(AOwner), FItems(std::make_unique<TvizWizardItems>(this)), FFont(std::make_unique<TFont>()),
      FLeftPicture(std::make_unique<TPicture>()), FTopPicture(std::make_unique<TPicture>()),
      FHelpIcon(std::make_unique<TIcon>()) {
  VersionShortCut = ShortCut(VK_F1, ssCtrl);
}

TvizWizard::~TvizWizard() {
  if (FMainForm) {
    FMainForm->ReplacePage(nullptr);
    FMainForm->Free();
    FMainForm = nullptr;
  }
}

void TvizWizard::SetName(const std::string &name) {
  TComponent::SetName(name);
  if (Title.empty()) Title = name;
}

TfrmWizardForm *TvizWizard::CurrentPage() const { return FMainForm ? FMainForm->Page() : nullptr; }

bool TvizWizard::Execute() {
  if (FHelpIcon->Empty()) {
    tl_picture_resources_ui();
    FHelpIcon->LoadFromResourceName("HELPICON");
  }
  if (OnExecute) {
    bool allow = true;
    OnExecute(this, Restart, allow);
    if (!allow) return !FCancelled;
  }
  if (FItems->Count() == 0) {
    Inform("The wizard " + Name() + " is empty.");
    if (AfterFinish && !FCancelled) AfterFinish(this);
    return !FCancelled;
  }
  FFinished = false;
  FCancelled = false;
  auto *form = TCustomForm::Create<TfrmvizWizardCustomMainForm>(nullptr);
  FMainForm = form;
  form->SetHeight(Height);
  form->SetWidth(Width);
  form->OnBackCommand = [this] { DoBack(); };
  form->OnNextCommand = [this] { DoNext(); };
  form->OnFinishCommand = [this] { DoFinish(); };
  form->OnCancelCommand = [this] { DoCancel(); };
  form->NavigationState = [this] { return FState; };
  form->SetCaption(Title);
  form->chkRestart->SetChecked(Restart);
  form->InsertFrame(WizardType);
  GoToItem(FItems->GetItem(0));
  try {
    form->ShowModal();
  } catch (...) {
    FState = wnCancel;
    GoToItem(nullptr);
    FMainForm = nullptr;
    form->Free();
    FState = wnIdle;
    throw;
  }
  Restart = form->chkRestart->Checked();
  // A window closed some other way than by Finish (the test's or the system's close) ends the
  // run as a cancel: the page goes without saving.
  if (!FFinished && FMainForm) {
    FState = wnCancel;
    GoToItem(nullptr);
    FCancelled = true;
    FState = wnIdle;
  }
  FMainForm = nullptr;
  form->Free();
  TvizWizard *after = FFinished ? FRunAfterFinish : nullptr;
  if (after && after != this) after->Execute();
  if (Restart && !FCancelled) {
    if (AfterFinish) AfterFinish(this);
    return Execute();
  }
  if (!FCancelled && AfterFinish) AfterFinish(this);
  return !FCancelled;
}

void TvizWizard::GoToItem(TvizWizardItem *item) {
  FPrevious = FCurrent;
  FCurrent = item;
  if (item && item->Wizard()) FRunAfterFinish = item->Wizard();
  if (!FMainForm) return;
  FMainForm->ReplacePage(item);
  RefreshMainForm();
}

void TvizWizard::RefreshMainForm() {
  TvizWizardItem *step = FCurrent;
  TfrmvizWizardCustomMainForm *f = FMainForm;
  if (!step || !f) return;
  f->pgbWizard->SetMax(step->Depth() + 1 + step->DescendantCount());
  f->pgbWizard->SetPosition(step->Depth());
  f->ApplyFont(FFont.get(), ApplyFontToAllItems);
  f->actBack->SetCaption(BackCaption);
  f->actBack->SetShortCut(BackShortCut);
  f->actCancel->SetCaption(CancelCaption);
  f->actCancel->SetShortCut(CancelShortCut);
  f->actFinish->SetCaption(FinishCaption);
  f->actFinish->SetShortCut(FinishShortCut);
  f->actNext->SetCaption(NextCaption);
  f->actNext->SetShortCut(NextShortCut);
  f->SetColor(Color);
  f->SetButtonColours(Color, ButtonHoverColor);
  f->SetLeftPanel(LeftPanelColor, LeftPanelWidth);
  f->SetTopPanel(TopPanelColor, TopPanelHeight);
  f->SetHelp(HelpHint, !step->HelpDescription()->Html().empty());
  if (!FHelpIcon->Empty()) f->imgHelp->Picture()->SetGraphic(FHelpIcon.get());
  f->pgbWizard->SetVisible(ShowProgressBar);
  f->chkRestart->SetVisible(RestartShow);
  f->chkRestart->SetCaption(RestartCaption);
  f->actBack->SetEnabled(step->Parent() != nullptr);
  if (step->Children()->Count() > 0) {
    f->actNext->SetEnabled(step->DefaultAllowNext);
    f->actFinish->SetEnabled(false);
  } else {
    f->actNext->SetEnabled(false);
    f->actFinish->SetEnabled(step->DefaultAllowNext);
    f->actNext->SetShortCut(0);
    f->actFinish->SetShortCut(FinishShortCut);
  }
  f->SetCaption(ShowProgressInTitle ? Title + " - " + step->Name() : Title);
  f->SetVersion(Version, VersionShortCut);
  f->SetButtonPanelBorder(ButtonPanelBorder);
  if (TfrmWizardForm *page = f->Page()) {
    if (page->AfterLoadInformation) page->AfterLoadInformation(page);
    if (page->CanFocus()) page->SetFocus();
    try {
      if (page->OnSetFocus) page->OnSetFocus(page);
    } catch (...) {
      // A page that fails to take its focus still runs.
    }
  }
}

void TvizWizard::SetAllowNext(bool v) {
  if (!FMainForm || !FCurrent) return;
  if (FCurrent->Children()->Count() == 0) FMainForm->actFinish->SetEnabled(v);
  else FMainForm->actNext->SetEnabled(v);
}

void TvizWizard::SetAllowFinish(bool allow) {
  if (!FMainForm) return;
  FMainForm->actNext->SetEnabled(!allow);
  FMainForm->actFinish->SetEnabled(allow);
  if (allow) {
    FMainForm->actNext->SetShortCut(0);
    FMainForm->actFinish->SetShortCut(FinishShortCut);
  }
}

void TvizWizard::DoNext() {
  TvizWizardItem *step = FCurrent;
  if (!step) return;
  FState = wnNext;
  bool allow = FMainForm ? FMainForm->CheckNext() : true;
  if (step->OnNext) step->OnNext(this, step, allow);
  if (allow) {
    const int index = step->ChildIndex();
    if (index < 0 || index >= step->Children()->Count()) {
      DoFinish();
    } else {
      GoToItem(step->Children()->GetItem(index));
    }
  }
  FState = wnIdle;
}

void TvizWizard::DoBack() {
  TvizWizardItem *step = FCurrent;
  if (!step) return;
  FState = wnBack;
  bool allow = FMainForm ? FMainForm->CheckBack() : true;
  if (step->OnBack) step->OnBack(this, step, allow);
  if (allow && step->Parent()) GoToItem(step->Parent());
  FState = wnIdle;
}

void TvizWizard::DoFinish() {
  TvizWizardItem *step = FCurrent;
  if (!step) return;
  FFinishing = step;
  bool allow = FMainForm ? FMainForm->CheckNext() : true;
  if (step->OnNext) step->OnNext(this, step, allow);
  if (allow && BeforeFinish) BeforeFinish(this, FMainForm && FMainForm->chkRestart->Checked(), allow);
  FState = wnFinish;
  if (allow) {
    GoToItem(nullptr);
    FCancelled = false;
    FFinished = true;
    if (FMainForm) {
      FMainForm->Hide();
      FMainForm->SetModalResult(mrOk);
    }
  } else {
    FFinishing = nullptr;
  }
  FState = wnIdle;
}

void TvizWizard::DoCancel() {
  if (ConfirmCancel &&
      MessageDlgTitled(Title, ConfirmCancelText, mtConfirmation, mbYesNo, mbNo) != mrYes)
    return;
  FState = wnCancel;
  bool allow = true;
  if (OnCancel) OnCancel(this, FMainForm && FMainForm->chkRestart->Checked(), allow);
  if (allow) {
    GoToItem(nullptr);
    FCancelled = true;
    if (FMainForm) FMainForm->SetModalResult(mrCancel);
  }
  FState = wnIdle;
}

void TvizWizard::GoToItemID(const std::string &id) {
  std::function<TvizWizardItem *(TvizWizardItem *)> below = [&](TvizWizardItem *item) -> TvizWizardItem * {
    for (int i = 0; i < item->Children()->Count(); ++i) {
      TvizWizardItem *c = item->Children()->GetItem(i);
      if (c->ID() == id) return c;
      if (TvizWizardItem *hit = below(c)) return hit;
    }
    return nullptr;
  };
  for (int i = 0; i < FItems->Count(); ++i)
    if (TvizWizardItem *hit = below(FItems->GetItem(i))) {
      GoToItem(hit);
      return;
    }
  WarnAsIs("Cannot move to item with ID=" + id + " Item does not exists.");
}

void TvizWizard::MoveBy(int n) {
  if (n >= 0) {
    WarnAsIs("Cannot move forward using a displacement number.");
    return;
  }
  TvizWizardItem *target = FCurrent;
  for (int i = 0; i < -n; ++i) {
    if (!target || !target->Parent()) {
      WarnAsIs("Cannot move backward using a displacement number. Number of displacements is too large.");
      return;
    }
    target = target->Parent();
  }
  GoToItem(target);
}

void TvizWizard::CenterOnScreen() {
  if (!FMainForm) return;
  FMainForm->SetWidth(Width);
  FMainForm->SetHeight(Height);
  FMainForm->SetLeft(Screen->Width() / 2 - Width / 2);
  FMainForm->SetTop(Screen->Height() / 2 - Height / 2);
}
