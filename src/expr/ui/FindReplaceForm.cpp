#include "expr/ui/FindReplaceForm.h"

#include <algorithm>

#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TFindReplaceForm, TForm)

// ---------------------------------------------------------------- search result

void TdocExpressionTreeSearchResult::Clear() {
  Node = nullptr;
  FindText.clear();
  ReplaceText.clear();
  FoundInName = FoundInText = false;
  Line = Column = -1;
}

void TdocExpressionTreeSearchResult::SetNameMatch(TTreeNode *ANode, const std::string &AFindText,
                                                  const std::string &AReplaceText,
                                                  TdocExpressionSearchOptions *AOptions) {
  Clear();
  Node = ANode;
  FindText = AFindText;
  ReplaceText = AReplaceText;
  Options = AOptions;
  FoundInName = true;
}

void TdocExpressionTreeSearchResult::SetTextMatch(TTreeNode *ANode, const std::string &AFindText,
                                                  const std::string &AReplaceText, int ALine, int AColumn,
                                                  TdocExpressionSearchOptions *AOptions) {
  Clear();
  Node = ANode;
  FindText = AFindText;
  ReplaceText = AReplaceText;
  Options = AOptions;
  Line = ALine;
  Column = AColumn;
  FoundInText = true;
}

// ---------------------------------------------------------------- dialog

TFindReplaceForm::~TFindReplaceForm() { delete FOptions; }


void TFindReplaceForm::AfterConstruction() {
  TForm::AfterConstruction();
  // Its texts are written in English, as the expression editor's are: the translator of the
  // English texts gives them in the user's language.
  if (TdocCustomTranslate *translator = GetTranslator().GetModuleTranslate(miMsgEng))
    translator->Translate(this);
  // A translated text is often longer than the English one: the buttons take the width of the
  // widest caption, the check boxes their own, and the window widens to hold them.
  int buttonWidth = btnFindNext->Width();
  for (TButton *b : {btnFindNext, btnReplace, btnReplaceAll, btnCancel, btnOptions})
    buttonWidth = std::max(buttonWidth, b->CaptionWidth());
  int width = ClientWidth();
  for (TButton *b : {btnFindNext, btnReplace, btnReplaceAll, btnCancel, btnOptions}) {
    b->SetWidth(buttonWidth);
    width = std::max(width, b->Left() + buttonWidth + 8);
  }
  for (TCheckBox *c : {chkMatchCase, chkExpressionText, chkOnlySelected}) {
    c->WidenToCaption();
    width = std::max(width, c->Left() + c->Width() + 8);
  }
  SetClientWidth(width);
  tcTabs->SetWidth(width - 2 * tcTabs->Left());
}

void TFindReplaceForm::CreateComponents() {
  TForm::CreateComponents();
  SetCaption("Find Expression");
  SetBorderStyle(bsDialog);
  SetFormStyle(fsStayOnTop);
  SetPosition(poDesktopCenter);
  SetClientWidth(400);
  SetHeight(217);

  tcTabs = new TPageControl(this);
  tcTabs->SetName("tcTabs");
  tcTabs->SetParent(this);
  tcTabs->SetBounds(8, 8, 384, 24);
  for (const char *caption : {"Find", "Replace"}) {
    auto *sheet = new TTabSheet(this);
    sheet->SetPageControl(tcTabs);
    sheet->SetCaption(caption);
  }
  tcTabs->OnChange = [this](TObject *s) { tcTabsChange(s); };

  auto label = [this](const char *name, const char *caption, int left, int top) {
    auto *l = new TLabel(this);
    l->SetName(name);
    l->SetParent(this);
    l->SetCaption(caption);
    l->SetLeft(left);
    l->SetTop(top);
    return l;
  };
  auto edit = [this](const char *name, int top) {
    auto *e = new TEdit(this);
    e->SetName(name);
    e->SetParent(this);
    e->SetBounds(8, top, 280, 22);
    e->OnChange = [this](TObject *) { UpdateActions(); };
    return e;
  };
  lblFindText = label("lblFindText", "Expression to search for:", 8, 40);
  edtFindText = edit("edtFindText", 58);
  edtFindText->SetHint("Enter the name or part of the name of the expression to search for.");
  edtFindText->SetShowHint(true);
  lblReplaceText = label("lblReplaceText", "Replace with:", 8, 86);
  edtReplaceText = edit("edtReplaceText", 104);

  alActions = new TActionList(this);
  auto action = [this](const char *name, const char *caption, std::function<void()> run) {
    auto *a = new TAction(this);
    a->SetName(name);
    a->SetCaption(caption);
    a->SetActionList(alActions);
    a->OnExecute = [run](TObject *) { run(); };
    return a;
  };
  actFindNext = action("actFindNext", "&Find next", [this] {
    if (FTarget) FTarget->FindNext();
  });
  actReplace = action("actReplace", "&Replace", [this] {
    if (FTarget) FTarget->Replace();
  });
  actReplaceAll = action("actReplaceAll", "Replace &All", [this] {
    if (FTarget) FTarget->ReplaceAll();
  });
  actFindNext->OnUpdate = [this](TObject *) { actFindNext->SetEnabled(HasFindText()); };
  actReplace->OnUpdate = [this](TObject *) { actReplace->SetEnabled(CanReplace()); };
  actReplaceAll->OnUpdate = [this](TObject *) { actReplaceAll->SetEnabled(CanReplaceAll()); };

  auto button = [this](const char *name, int top) {
    auto *b = new TButton(this);
    b->SetName(name);
    b->SetParent(this);
    b->SetBounds(300, top, 92, 25);
    return b;
  };
  btnFindNext = button("btnFindNext", 40);
  btnFindNext->SetAction(actFindNext);
  btnFindNext->SetDefault(true);
  btnReplace = button("btnReplace", 70);
  btnReplace->SetAction(actReplace);
  btnReplaceAll = button("btnReplaceAll", 100);
  btnReplaceAll->SetAction(actReplaceAll);
  btnCancel = button("btnCancel", 130);
  btnCancel->SetCaption("&Cancel");
  btnCancel->SetCancel(true);
  btnCancel->OnClick = [this](TObject *s) { btnCancelClick(s); };
  btnOptions = button("btnOptions", 150);
  btnOptions->SetCaption("&Options");
  btnOptions->OnClick = [this](TObject *s) { btnOptionsClick(s); };
  SetDefaultButton(btnFindNext);
  SetCancelButton(btnCancel);

  lblOptions = label("lblOptions", "Options", 8, 190);
  lblSearch = label("lblSearch", "Search direction:", 8, 212);
  cbSearch = new TComboBox(this);
  cbSearch->SetName("cbSearch");
  cbSearch->SetParent(this);
  cbSearch->SetStyle(csDropDownList);
  cbSearch->SetBounds(120, 208, 100, 22);
  cbSearch->Items()->Add("Up");
  cbSearch->Items()->Add("Down");
  auto check = [this](const char *name, const char *caption, int top) {
    auto *c = new TCheckBox(this);
    c->SetName(name);
    c->SetParent(this);
    c->SetCaption(caption);
    c->SetBounds(8, top, 280, 19);
    return c;
  };
  chkMatchCase = check("chkMatchCase", "Match &case", 236);
  chkExpressionText = check("chkExpressionText", "Search in e&xpression text", 256);
  chkOnlySelected = check("chkOnlySelected", "Search in &selected expression only", 276);

  OnCreate = [this](TObject *s) { FormCreate(s); };
  OnShow = [this](TObject *s) { FormShow(s); };
}

void TFindReplaceForm::FormCreate(TObject *) {
  FOptions = new TdocExpressionSearchOptions;
  FReplaceAllowed = true;
  cbSearch->SetItemIndex(FOptions->Direction == 1 ? 0 : 1);
  chkMatchCase->SetChecked(FOptions->MatchCase);
  chkExpressionText->SetChecked(FOptions->SearchInExpressionText);
  chkOnlySelected->SetChecked(FOptions->OnlySelectedExpression);
  ShowFindTab();
  ShowReplaceControls(false);
  ShowOptions(false);
  UpdateActions();
}

void TFindReplaceForm::FormShow(TObject *) {
  if (edtFindText->CanFocus()) edtFindText->SetFocus();
  UpdateActions();
}

void TFindReplaceForm::btnCancelClick(TObject *) { Close(); }

void TFindReplaceForm::btnOptionsClick(TObject *) { ShowOptions(!FOptionsShown); }

void TFindReplaceForm::tcTabsChange(TObject *) { ShowReplaceControls(tcTabs->TabIndex() != 0); }

std::string TFindReplaceForm::GetFindText() const { return edtFindText->Text(); }
std::string TFindReplaceForm::GetReplaceText() const { return edtReplaceText->Text(); }

TdocExpressionSearchOptions *TFindReplaceForm::GetSearchOptions() {
  FOptions->Direction = cbSearch->ItemIndex() == 0 ? 1 : 2;
  FOptions->MatchCase = chkMatchCase->Checked();
  FOptions->SearchInExpressionText = chkExpressionText->Checked();
  FOptions->OnlySelectedExpression = chkOnlySelected->Checked();
  return FOptions;
}

void TFindReplaceForm::ShowOptions(bool Value) {
  FOptionsShown = Value;
  SetHeight(Value ? 303 : 217);
}

void TFindReplaceForm::ShowReplaceControls(bool Value) {
  for (TControl *c : std::initializer_list<TControl *>{edtReplaceText, lblReplaceText, btnReplace, btnReplaceAll})
    c->SetVisible(Value);
}

void TFindReplaceForm::SetReplaceAllowed(bool Value) {
  FReplaceAllowed = Value;
  if (!Value) {
    tcTabs->Pages(1)->SetTabVisible(false);
    ShowReplaceControls(false);
  }
  UpdateActions();
}

void TFindReplaceForm::ShowFindTab() {
  tcTabs->SetActivePageIndex(0);
  ShowReplaceControls(false);
}

void TFindReplaceForm::ShowReplaceTab() {
  if (!FReplaceAllowed) return;
  tcTabs->SetActivePageIndex(1);
  ShowReplaceControls(true);
}

bool TFindReplaceForm::HasFindText() const { return !edtFindText->Text().empty(); }

bool TFindReplaceForm::CanReplace() const {
  return HasFindText() && FReplaceAllowed && !edtReplaceText->Text().empty();
}

void TFindReplaceForm::UpdateActions() {
  if (!actFindNext) return;
  actFindNext->Update();
  actReplace->Update();
  actReplaceAll->Update();
}

bool TFindReplaceForm::TranslateComponent(IdocTranslator *Translator, bool &TranslateOwned) {
  if (Translator) {
    auto tr = [Translator](TControl *c) {
      std::string t;
      Translator->Translate(c->Caption(), t);
      c->SetCaption(t);
    };
    tr(this);
    for (TControl *c : std::initializer_list<TControl *>{lblFindText, lblReplaceText, btnFindNext, btnReplaceAll,
                                                         btnReplace, btnCancel, chkMatchCase, chkExpressionText,
                                                         chkOnlySelected, lblOptions, btnOptions, lblSearch})
      tr(c);
    for (int i = 0; i < tcTabs->PageCount(); ++i) tr(tcTabs->Pages(i));
    // The buttons show their actions' captions: the actions speak the language too.
    for (TAction *a : {actFindNext, actReplace, actReplaceAll}) {
      std::string t;
      Translator->Translate(a->Caption(), t);
      a->SetCaption(t);
    }
    const int index = cbSearch->ItemIndex();
    for (int i = 0; i < cbSearch->Items()->Count(); ++i) {
      std::string t;
      Translator->Translate(cbSearch->Items()->Get(i), t);
      cbSearch->Items()->Put(i, t);
    }
    cbSearch->SetItemIndex(index);
  }
  TranslateOwned = false;
  return true;
}
