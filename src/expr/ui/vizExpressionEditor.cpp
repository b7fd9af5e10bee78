#include "expr/ui/vizExpressionEditor.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "platform/rtl/DateUtils.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/vizcxCaptions.h"

TL_IMPLEMENT_CLASS(TvizExpressionEditorProperties, TPersistent)
TL_IMPLEMENT_COMPONENT(TvizExpressionEditor, TCustomControl)

namespace {

// One lock for every editor: the current item and the temporary expression of a hint are
// never changed while the other runs.
std::recursive_mutex &EditorLock() {
  static std::recursive_mutex lock;
  return lock;
}

bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

const char *const kDefaultTexts[] = {
    "&Validate",
    "Validates the expression within the context of the expression",
    "&Evaluate",
    "Evaluates the expression within the context of the expression",
    "Name:",
    "Location:",
    "Valid:",
    "Value:",
    "unknown",
    "invalid",
    "valid",
    "Unable to evaluate selected text as expression.",
};

} // namespace

// ---------------------------------------------------------------- properties

void TvizExpressionEditorProperties::Set(bool &Field, bool Value) {
  if (Field == Value) return;
  Field = Value;
  FEditor->ShowRow(FEditor->FCapName, FEditor->FName, FShowName);
  FEditor->ShowRow(FEditor->FCapLocation, FEditor->FLocation, FShowPath);
  FEditor->ShowRow(FEditor->FCapValidity, FEditor->FValidity, FShowValidity);
  FEditor->ShowRow(FEditor->FCapValue, FEditor->FValue, FShowValue);
  if (FEditor->FBtnValidate) FEditor->FBtnValidate->SetVisible(FCanValidate);
  if (FEditor->FBtnEvaluate) FEditor->FBtnEvaluate->SetVisible(FCanEvaluate);
  if (!FEditor->FLoading) FEditor->UpdateMinHeight();
}

void TvizExpressionEditorProperties::SetIsEditable(bool Value) {
  FIsEditable = Value;
  FEditor->FMemo->SetReadOnly(!FEditor->CanEdit());
}
void TvizExpressionEditorProperties::SetCanValidate(bool Value) { Set(FCanValidate, Value); }
void TvizExpressionEditorProperties::SetCanEvaluate(bool Value) { Set(FCanEvaluate, Value); }
void TvizExpressionEditorProperties::SetShowName(bool Value) { Set(FShowName, Value); }
void TvizExpressionEditorProperties::SetShowPath(bool Value) { Set(FShowPath, Value); }
void TvizExpressionEditorProperties::SetShowValidity(bool Value) { Set(FShowValidity, Value); }
void TvizExpressionEditorProperties::SetShowValue(bool Value) { Set(FShowValue, Value); }

// ---------------------------------------------------------------- creation

TvizExpressionEditor::TvizExpressionEditor(TComponent *AOwner)
    : TCustomControl(AOwner), FProperties(std::make_unique<TvizExpressionEditorProperties>(this)) {
  FLoading = true;
  SetShowHint(true);
  for (int i = 0; i < txCount; ++i) FTexts[i] = kDefaultTexts[i];
  FOwnExpression = new TdocExpression("", "");
  FOwnExpression->AddRef();
  FAutoComplete = TForm::Create<TAutoCompleteForm>(this);
  FOwnEvaluator = std::make_unique<TdocExpressionEvaluator>();

  FMemo = new TMemo(this);
  FMemo->SetParent(this);
  FMemo->SetWantReturns(true);
  FMemo->SetWantTabs(true);
  FMemo->SetWordWrap(false);
  FMemo->SetScrollBars(ssBoth);
  FMemo->SetShowHint(true);
  {
    TFont f;
    f.SetName("Courier New");
    f.SetSize(9);
    FMemo->SetParentFont(false);
    FMemo->Font()->Assign(&f);
  }
  FMemo->OnChange = [this](TObject *s) { MemoChange(s); };
  FMemo->OnKeyDown = [this](TObject *s, WORD &k, TShiftState sh) { MemoKeyDown(s, k, sh); };
  FMemo->OnKeyPress = [this](TObject *s, char &k) { MemoKeyPress(s, k); };
  FMemo->OnKeyUp = [this](TObject *s, WORD &k, TShiftState sh) { MemoKeyUp(s, k, sh); };
  FMemo->OnClick = [this](TObject *) { CloseAutoComplete(); };
  FMemo->OnExit = [this](TObject *) { CloseAutoComplete(); };
  FMemo->OnMouseMove = [this](TObject *, TShiftState, int, int) { FMemo->SetHint(SelectionHint()); };

  auto button = [this](void (TvizExpressionEditor::*handler)(TObject *)) {
    auto *b = new TButton(this);
    b->SetParent(this);
    b->SetBounds(0, 0, 74, 25);
    b->OnClick = [this, handler](TObject *s) { (this->*handler)(s); };
    return b;
  };
  FBtnValidate = button(&TvizExpressionEditor::ValidateClick);
  FBtnEvaluate = button(&TvizExpressionEditor::EvaluateClick);
  auto caption = [this] {
    auto *l = new TLabel(this);
    l->SetParent(this);
    l->SetAutoSize(false);
    l->SetBounds(10, 0, 60, 17);
    l->Font()->SetStyle(fsBold);
    return l;
  };
  FCapName = caption();
  FCapLocation = caption();
  FCapValidity = caption();
  FCapValue = caption();
  auto value = [this](TLabel *l) {
    l->SetParent(this);
    l->SetAutoSize(false);
    l->SetBounds(70, 0, 100, 17);
    return l;
  };
  FName = static_cast<TvizcxLabel *>(value(new TvizcxLabel(this)));
  FLocation = static_cast<TvizcxLabel *>(value(new TvizcxLabel(this)));
  FValidity = value(new TLabel(this));
  FValue = value(new TLabel(this));
  ShowUnknown();
  ApplyTexts();
  FLoading = false;
  TCustomControl::SetBounds(FLeft, FTop, 200, 200);
  FMemo->SetAnchors(akLeft | akTop | akRight | akBottom);
  FBtnValidate->SetAnchors(akRight | akBottom);
  FBtnEvaluate->SetAnchors(akRight | akBottom);
  UpdateMinHeight();
}

TvizExpressionEditor::~TvizExpressionEditor() {
  if (FAutoComplete) FAutoComplete->Detach();
  TdocItem::FreeOrRelease(FOwnExpression);
}

void TvizExpressionEditor::ApplyTexts() {
  FBtnValidate->SetCaption(FTexts[txValidate]);
  FBtnValidate->SetHint(FTexts[txValidateHint]);
  FBtnEvaluate->SetCaption(FTexts[txEvaluate]);
  FBtnEvaluate->SetHint(FTexts[txEvaluateHint]);
  FCapName->SetCaption(FTexts[txName]);
  FCapLocation->SetCaption(FTexts[txLocation]);
  FCapValidity->SetCaption(FTexts[txValid]);
  FCapValue->SetCaption(FTexts[txValue]);
}

// ---------------------------------------------------------------- layout

void TvizExpressionEditor::ShowRow(TLabel *Caption, TLabel *Value, bool Show) {
  for (TLabel *l : {Caption, Value}) {
    if (!l) continue;
    l->SetVisible(Show);
    l->SetParent(Show ? this : nullptr);
  }
}

void TvizExpressionEditor::UpdateMinHeight() {
  const auto *p = FProperties.get();
  int h = p->ShowName() ? 171 : 154;
  for (bool shown : {p->ShowPath(), p->ShowValidity(), p->ShowValue()})
    if (!shown) h -= 17;
  if (!p->ShowName() && !p->ShowPath() && !p->ShowValidity() && !p->ShowValue()) h -= 10;
  if (!p->CanValidate() && !p->CanEvaluate()) h -= 35;
  FMinHeight = h;
  SetBounds(FLeft, FTop, FWidth, FHeight);
}

void TvizExpressionEditor::SetBounds(int Left, int Top, int Width, int Height) {
  if (Width < 200) {
    if (Left != FLeft) Left = FLeft + FWidth - 200;
    Width = 200;
  }
  if (Height < FMinHeight) {
    if (Top != FTop) Top = FTop + FHeight - FMinHeight;
    Height = FMinHeight;
  }
  TCustomControl::SetBounds(Left, Top, Width, Height);
  UpdateLayout();
}

void TvizExpressionEditor::UpdateLayout() {
  if (!FMemo) return;
  const auto *p = FProperties.get();
  const bool anyRow = p->ShowName() || p->ShowPath() || p->ShowValidity() || p->ShowValue();
  int textHeight = anyRow ? FHeight - 20 : FHeight - 10;
  int rowTop = 10;
  const struct {
    bool Shown;
    TLabel *Caption, *Value;
    bool Wide;
  } rows[] = {{p->ShowName(), FCapName, FName, true},
              {p->ShowPath(), FCapLocation, FLocation, true},
              {p->ShowValidity(), FCapValidity, FValidity, false},
              {p->ShowValue(), FCapValue, FValue, false}};
  for (const auto &r : rows) {
    if (!r.Shown) continue;
    r.Caption->SetBounds(10, rowTop, 60, 17);
    r.Value->SetBounds(70, rowTop, r.Wide ? FWidth - 70 : r.Value->Width(), 17);
    if (r.Wide) r.Value->SetAnchors(akLeft | akTop | akRight);
    rowTop += 17;
    textHeight -= 17;
  }
  textHeight -= (p->CanValidate() || p->CanEvaluate()) ? 45 : 10;
  if (anyRow) rowTop += 10;
  FMemo->SetBounds(10, rowTop, FWidth - 20, textHeight);
  const int buttonTop = rowTop + textHeight + 10;
  int x = FWidth;
  if (p->CanEvaluate()) {
    x -= 84;
    FBtnEvaluate->SetBounds(x, buttonTop, 74, 25);
  }
  if (p->CanValidate()) {
    x -= 84;
    FBtnValidate->SetBounds(x, buttonTop, 74, 25);
  }
}

void TvizExpressionEditor::SetEnabled(bool Value) {
  TCustomControl::SetEnabled(Value);
  for (TControl *c : std::initializer_list<TControl *>{FBtnValidate, FBtnEvaluate, FCapName, FCapLocation,
                                                       FCapValidity, FCapValue, FName, FLocation, FValidity, FValue,
                                                       FMemo})
    if (c) c->SetEnabled(Value);
}

// ---------------------------------------------------------------- showing

void TvizExpressionEditor::ShowUnknown() {
  FValidity->SetCaption(FTexts[txUnknown]);
  FValue->SetCaption(FTexts[txUnknown]);
}

void TvizExpressionEditor::SetExpression(TdocExpression *Expression) {
  if (Expression) {
    FExpression = Expression;
    if (FProperties->ShowName()) FName->SetCaption(Expression->Name());
    if (FProperties->ShowPath()) FLocation->SetCaption("");
    FMemo->SetText(Expression->ExpressionText());
    FMemo->SetModified(false);
    SetEnabled(true);
    FBtnValidate->SetEnabled(FProperties->CanValidate());
    FBtnEvaluate->SetEnabled(FProperties->CanEvaluate());
  } else {
    FExpression = nullptr;
    FOwnExpression->SetName("");
    FOwnExpression->SetExpressionText("");
    FName->SetCaption("");
    FLocation->SetCaption("");
    FMemo->SetText("");
    FMemo->SetModified(false);
    SetEnabled(false);
  }
  TdocTreeItem *context = Evaluator()->Context();
  TdocExpression *e = this->Expression();
  if (e->IsChecked(context) && e->IsCalculated(context)) {
    ShowValidity();
    EvaluateAndShowValue();
  } else if (e->IsChecked(context)) {
    ShowValidity();
    FValue->SetCaption(FTexts[txUnknown]);
  } else {
    ShowUnknown();
  }
}

void TvizExpressionEditor::SetItem(TdocTreeItem *Item) {
  std::lock_guard<std::recursive_mutex> guard(EditorLock());
  FItem = Item;
  if (Item) {
    SetExpression(dynamic_cast<TdocExpression *>(Item->Data()));
    FLocation->SetCaption(Item->Parent() ? Item->Parent()->GetPath() : std::string());
    FName->SetCaption(Item->Name());
  } else {
    SetExpression(nullptr);
  }
}

void TvizExpressionEditor::SetExpressionTree(IvizExpressionTree *Tree) {
  FTree = Tree;
  FMemo->SetReadOnly(!CanEdit());
}

bool TvizExpressionEditor::CanEdit() const {
  return FProperties->IsEditable() && (!FTree || FTree->IsEditable());
}

void TvizExpressionEditor::ShowValidity() {
  const bool valid = Evaluator()->Validate(Expression());
  FValidity->SetCaption(valid ? FTexts[txValidText] : FTexts[txInvalid]);
}

namespace {

// The value as the editor, the tree and the hint show it; false when the type shows nothing
// new (a reference).
bool ValueText(TdocExpressionEvaluator *Ev, TdocExpression *E, double Value, const std::string &UnknownText,
               std::string &Out) {
  switch (Ev->GetExpressionType(E)) {
  case TBoolean: Out = Value == 1.0 ? "True" : "False"; return true;
  case TDouble: Out = Format("%." + std::to_string(Ev->Decimals()) + "f", {Value}); return true;
  case TUnknown: Out = UnknownText; return true;
  case TNil: Out = "nil"; return true;
  default: return false;
  }
}

} // namespace

void TvizExpressionEditor::EvaluateAndShowValue() {
  TdocExpressionEvaluator *ev = Evaluator();
  TdocExpression *e = Expression();
  bool known = true;
  double value = 0;
  try {
    value = ev->Evaluate(e);
  } catch (const EDivisionByZero &ex) {
    known = false;
    ShowMessage(ex.what());
  } catch (const EdocExpressionException &) {
    known = false;
  }
  ShowValidity();
  if (!known) {
    FValue->SetCaption(FTexts[txUnknown]);
    return;
  }
  std::string text;
  try {
    if (ValueText(ev, e, value, FTexts[txUnknown], text)) FValue->SetCaption(text);
  } catch (const EdocExpressionException &) {
    FValue->SetCaption(FTexts[txUnknown]);
  }
}

bool TvizExpressionEditor::Validate() {
  bool allow = true;
  if (OnValidate) OnValidate(FBtnValidate, Expression(), Evaluator(), allow);
  if (allow) {
    ShowValidity();
    if (OnValidated) OnValidated(FBtnValidate, Expression(), Evaluator());
  }
  return allow;
}

bool TvizExpressionEditor::Evaluate() {
  bool allow = true;
  if (OnEvaluate) OnEvaluate(FBtnEvaluate, Expression(), Evaluator(), allow);
  if (allow) {
    EvaluateAndShowValue();
    if (OnEvaluated) OnEvaluated(FBtnEvaluate, Expression(), Evaluator());
  }
  return allow;
}

void TvizExpressionEditor::RefreshTree() {
  if (FTree && NotifyTree) FTree->Refresh();
}

void TvizExpressionEditor::ValidateClick(TObject *) {
  const bool wasChecked = Expression()->IsChecked(Evaluator()->Context());
  if (Validate() && !wasChecked) RefreshTree();
}

void TvizExpressionEditor::EvaluateClick(TObject *) {
  const bool wasCalculated = Expression()->IsCalculated(Evaluator()->Context());
  if (Evaluate() && !wasCalculated) RefreshTree();
}

void TvizExpressionEditor::MemoChange(TObject *) {
  if (!FMemo->Modified() || FMemo->Text() == Expression()->ExpressionText()) return;
  TdocTreeItem *context = Evaluator()->Context();
  const bool was = Expression()->IsChecked(context) || Expression()->IsCalculated(context);
  Expression()->SetExpressionText(FMemo->Text());
  ShowUnknown();
  CaretPos(FCaretLine, FCaretColumn);
  if (was) RefreshTree();
}

// ---------------------------------------------------------------- text positions

int TvizExpressionEditor::LineCount() const { return std::max(1, FMemo->Lines()->Count()); }

std::string TvizExpressionEditor::LineText(int Line) const {
  TStrings *lines = FMemo->Lines();
  return Line >= 0 && Line < lines->Count() ? lines->Get(Line) : std::string();
}

int TvizExpressionEditor::IndexOf(int Line, int Column) const {
  int index = 0;
  for (int i = 0; i < Line; ++i) index += static_cast<int>(LineText(i).size()) + 2;
  return index + Column;
}

void TvizExpressionEditor::CaretPos(int &Line, int &Column) const {
  int index = FMemo->SelStart();
  Line = 0;
  const int n = FMemo->Lines()->Count();
  while (Line < n - 1 && index > static_cast<int>(LineText(Line).size())) {
    index -= static_cast<int>(LineText(Line).size()) + 2;
    ++Line;
  }
  Column = std::max(0, index);
}

void TvizExpressionEditor::WordLeft(int &Line, int &Column) const {
  if (Column == 0 && Line > 0) {
    --Line;
    Column = static_cast<int>(LineText(Line).size());
    return;
  }
  const std::string s = LineText(Line);
  while (Column > 0 && s[static_cast<size_t>(Column - 1)] == ' ') --Column;
  if (Column == 0) return;
  const char c = s[static_cast<size_t>(Column - 1)];
  if (IsIdentChar(c)) {
    while (Column > 0 && IsIdentChar(s[static_cast<size_t>(Column - 1)])) --Column;
  } else {
    while (Column > 0 && s[static_cast<size_t>(Column - 1)] == c) --Column;
  }
}

void TvizExpressionEditor::WordRight(int &Line, int &Column) const {
  const std::string s = LineText(Line);
  const int len = static_cast<int>(s.size());
  if (Column >= len && Line < LineCount() - 1) {
    ++Line;
    Column = 0;
    return;
  }
  if (Column < len) {
    const char c = s[static_cast<size_t>(Column)];
    if (IsIdentChar(c)) {
      while (Column < len && IsIdentChar(s[static_cast<size_t>(Column)])) ++Column;
    } else {
      while (Column < len && s[static_cast<size_t>(Column)] == c) ++Column;
    }
  }
  while (Column < len && s[static_cast<size_t>(Column)] == ' ') ++Column;
}

std::string TvizExpressionEditor::IdentifierLeftOfCaret() const {
  int line, col;
  CaretPos(line, col);
  const std::string s = LineText(line);
  int start = std::min(col, static_cast<int>(s.size()));
  while (start > 0 && IsIdentChar(s[static_cast<size_t>(start - 1)])) --start;
  return s.substr(static_cast<size_t>(start), static_cast<size_t>(col - start));
}

void TvizExpressionEditor::SelectText(const std::string &Text, int Line, int Column) {
  FMemo->SetSelStart(IndexOf(Line, Column));
  FMemo->SetSelLength(static_cast<int>(Text.size()));
}

void TvizExpressionEditor::FocusEditor() {
  if (FMemo->CanFocus()) FMemo->SetFocus();
}

// ---------------------------------------------------------------- keys

void TvizExpressionEditor::MemoKeyDown(TObject *, WORD &Key, TShiftState Shift) {
  if (FTree && FTree->HandleShortCut(Key, Shift)) {
    Key = 0;
    return;
  }
  int line, col;
  CaretPos(line, col);
  const bool ctrl = Shift & ssCtrl, shift = Shift & ssShift, alt = Shift & ssAlt;
  switch (Key) {
  case VK_ESCAPE:
    CloseAutoComplete();
    Key = 0;
    return;
  case VK_TAB:
    if (!ctrl && !shift && !alt && CanEdit()) {
      const int start = FMemo->SelStart();
      FMemo->SetSelLength(0);
      FMemo->SetSelStart(start);
      FMemo->SetModified(true);
      FMemo->SetSelText(col % 2 == 0 ? "  " : " ");
      FMemo->SetModified(true);
      MemoChange(FMemo);
    }
    Key = 0;
    return;
  case VK_SPACE:
    if (ctrl && FProperties->AutoComplete()) {
      OpenAutoComplete(false);
      Key = 0;
    }
    return;
  case VK_LEFT:
  case VK_RIGHT: {
    const bool left = Key == VK_LEFT;
    const int lineLen = static_cast<int>(LineText(line).size());
    if (!ctrl && !shift && !alt && (left ? col == 0 : col >= lineLen)) {
      Key = 0;
      return;
    }
    if (!ctrl) return;
    const int selStart = FMemo->SelStart(), selEnd = selStart + FMemo->SelLength();
    const int caret = IndexOf(line, col);
    int l = line, c = col;
    if (left) WordLeft(l, c);
    else WordRight(l, c);
    const int target = IndexOf(l, c);
    if (!shift) {
      FMemo->SetSelStart(target);
    } else {
      const int anchor = (left ? caret == selStart : caret == selEnd) ? (left ? selEnd : selStart)
                                                                      : (left ? selStart : selEnd);
      FMemo->SetSelStart(std::min(anchor, target));
      FMemo->SetSelLength(std::abs(anchor - target));
    }
    Key = 0;
    return;
  }
  case VK_BACK:
    if (ctrl && CanEdit()) {
      int l = line, c = col;
      WordLeft(l, c);
      const int from = IndexOf(l, c), to = IndexOf(line, col);
      std::string text = FMemo->Text();
      const std::string removed = text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
      text.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
      FMemo->SetText(text);
      FMemo->SetModified(true);
      MemoChange(FMemo);
      if (!TdocExpression::IsValidName(removed)) CloseAutoComplete();
      FMemo->SetSelStart(from);
      Key = 0;
    } else if (!ctrl && AutoCompleteShowing() && col > 0) {
      const char c = LineText(line)[static_cast<size_t>(col - 1)];
      if (c == ' ' || c == '.') CloseAutoComplete();
    }
    return;
  case VK_DELETE:
    if (ctrl && CanEdit()) {
      int l = line, c = col;
      WordRight(l, c);
      const int from = IndexOf(line, col), to = IndexOf(l, c);
      std::string text = FMemo->Text();
      text.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
      FMemo->SetText(text);
      FMemo->SetModified(true);
      MemoChange(FMemo);
      FMemo->SetSelStart(from);
      Key = 0;
    }
    return;
  case VK_PRIOR:
  case VK_NEXT:
  case VK_END:
  case VK_HOME:
  case VK_UP:
  case VK_DOWN:
    if (AutoCompleteShowing()) {
      FAutoComplete->ForwardKey(Key, Shift);
      Key = 0;
    }
    return;
  default: return;
  }
}

void TvizExpressionEditor::MemoKeyPress(TObject *, char &Key) {
  CaretPos(FCaretLine, FCaretColumn);
  if (Key == '\t' || Key == 127) {
    Key = 0;
    return;
  }
  if (Key == '\r') {
    if (AutoCompleteShowing()) {
      Key = 0;
      CloseAutoComplete();
      InsertAutoComplete('\0');
    }
    return;
  }
  if (Key == 27) {
    CloseAutoComplete();
    Key = 0;
    return;
  }
  if (std::string(" %()*+-./").find(Key) != std::string::npos) {
    if (AutoCompleteShowing()) {
      const char typed = Key;
      Key = 0;
      CloseAutoComplete();
      InsertAutoComplete(typed);
      if (typed == '.') OpenAutoComplete(true);
    } else if (Key == '.' && FProperties->AutoComplete() && FProperties->AutoCompleteOnDot()) {
      OpenAutoComplete(true);
      // The '.' goes in after the pop-up opened: it belongs to the path, not to the word.
      ++FCaretColumn;
    }
    return;
  }
  if (AutoCompleteShowing()) {
    std::string prefix = IdentifierLeftOfCaret();
    if (IsIdentChar(Key)) prefix += Key;
    FAutoComplete->ApplyPrefix(prefix);
  }
}

void TvizExpressionEditor::MemoKeyUp(TObject *, WORD &, TShiftState) {
  int line, col;
  CaretPos(line, col);
  if (AutoCompleteShowing() && col != FCaretColumn) {
    const std::string s = LineText(line);
    const int a = std::min(col, FCaretColumn), b = std::min(std::max(col, FCaretColumn), static_cast<int>(s.size()));
    const std::string between = a < b ? s.substr(static_cast<size_t>(a), static_cast<size_t>(b - a)) : std::string();
    if (!TdocExpression::IsValidName(between)) CloseAutoComplete();
    if (AutoCompleteShowing()) FAutoComplete->ApplyPrefix(IdentifierLeftOfCaret());
  }
  FCaretLine = line;
  FCaretColumn = col;
}

// ---------------------------------------------------------------- auto-complete

void TvizExpressionEditor::OpenAutoComplete(bool AfterDot) {
  if (!CanEdit() || !FItem) return;
  const TPoint point = FMemo->ClientOrigin();
  int line, col;
  CaretPos(line, col);
  const std::string s = LineText(line);
  const std::string prefix = AfterDot ? std::string() : IdentifierLeftOfCaret();
  int start = std::min(col, static_cast<int>(s.size()));
  while (start > 0 && (IsIdentChar(s[static_cast<size_t>(start - 1)]) || s[static_cast<size_t>(start - 1)] == '.'))
    --start;
  std::string path = s.substr(static_cast<size_t>(start), static_cast<size_t>(col - start));
  if (!AfterDot) {
    // The qualifier is what stands before the word being typed.
    path = path.substr(0, path.size() - prefix.size());
    if (!path.empty() && path.back() == '.') path.pop_back();
  } else {
    // Reopened after a completion that put the '.' in already.
    if (!path.empty() && path.back() == '.') path.pop_back();
    if (path.empty()) return;
  }
  if (FAutoComplete->OpenAt(this, Evaluator()->Context(), point, prefix, path, FItem)) {
    FAutoComplete->Show();
    FocusEditor();
  }
}

void TvizExpressionEditor::CloseAutoComplete() {
  if (FAutoComplete && FAutoComplete->Visible()) FAutoComplete->Hide();
}

bool TvizExpressionEditor::AutoCompleteShowing() const { return FAutoComplete && FAutoComplete->Visible(); }

void TvizExpressionEditor::InsertAutoComplete(char Typed) {
  const std::string chosen = FAutoComplete->GetSelectedIdentifier();
  if (chosen.empty()) return;
  int line, col;
  CaretPos(line, col);
  const std::string s = LineText(line);
  int a = std::min(col, static_cast<int>(s.size())), b = a;
  while (a > 0 && IsIdentChar(s[static_cast<size_t>(a - 1)])) --a;
  while (b < static_cast<int>(s.size()) && IsIdentChar(s[static_cast<size_t>(b)])) ++b;
  std::string insert = chosen;
  if (Typed) insert += Typed;
  std::string text = FMemo->Text();
  const int from = IndexOf(line, a);
  text.replace(static_cast<size_t>(from), static_cast<size_t>(b - a), insert);
  FMemo->SetText(text);
  FMemo->SetModified(true);
  MemoChange(FMemo);
  FMemo->SetSelStart(from + static_cast<int>(insert.size()));
  CaretPos(FCaretLine, FCaretColumn);
}

// ---------------------------------------------------------------- hint

std::string TvizExpressionEditor::SelectionHint() {
  std::lock_guard<std::recursive_mutex> guard(EditorLock());
  const std::string selected = FMemo->SelText();
  if (selected.empty() || !FItem || !FItem->Parent()) return {};
  auto *tree = dynamic_cast<TdocExpressionTree *>(FItem->TreeSet());
  if (!tree) return {};
  const TDateTime now = Now();
  const std::string name = TdocExpression::TemporaryItemName() + "_" + FormatDateTime("hhnnss", now) +
                           FormatDateTime("zzz", now).substr(0, 2);
  const std::string parentPath = FItem->Parent()->GetPath();
  const std::string path = parentPath + "." + name;
  std::string hint = FMemo->Hint();
  if (!tree->AddExpressionAtPath(parentPath, name, selected)) return {};
  try {
    tree->InsertCopyAtPath(path, FItem, false, true);
    auto *e = dynamic_cast<TdocExpression *>(tree->GetDataByPath(path));
    TdocExpressionEvaluator *ev = Evaluator();
    const double value = ev->Evaluate(e);
    ValueText(ev, e, value, "unknown", hint);
  } catch (const EDivisionByZero &) {
    hint = "NaN";
  } catch (const EdocExpressionException &) {
    hint = FTexts[txUnable];
  } catch (...) {
    tree->RemoveAtPath(path);
    throw;
  }
  tree->RemoveAtPath(path);
  return hint;
}

// ---------------------------------------------------------------- translation

bool TvizExpressionEditor::TranslateComponent(IdocTranslator *Translator, bool &TranslateOwned) {
  if (Translator)
    for (int i = 0; i < txCount; ++i) {
      std::string t;
      Translator->Translate(kDefaultTexts[i], t);
      FTexts[i] = t;
    }
  ApplyTexts();
  if (FItem) SetItem(FItem);
  else SetExpression(FExpression);
  TranslateOwned = false;
  return GetExpressionMessages()->Translate(Translator);
}
