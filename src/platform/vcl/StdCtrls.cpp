#include "platform/vcl/StdCtrls.h"

#include <algorithm>

#include <QWidget>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTextCursor>

#include "platform/vcl/CanvasImpl.h"
#include "platform/vcl/ControlImpl.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/NativeWidgets.h"

using namespace tl::vcl;

TL_IMPLEMENT_CREATABLE(TControlStrings, TStringList)
TL_IMPLEMENT_CLASS(TCustomLabel, TGraphicControl)
TL_IMPLEMENT_COMPONENT(TLabel, TCustomLabel)
TL_IMPLEMENT_CLASS(TCustomEdit, TWinControl)
TL_IMPLEMENT_COMPONENT(TEdit, TCustomEdit)
TL_IMPLEMENT_CLASS(TCustomMemo, TCustomEdit)
TL_IMPLEMENT_COMPONENT(TMemo, TCustomMemo)
TL_IMPLEMENT_CLASS(TButtonControl, TWinControl)
TL_IMPLEMENT_COMPONENT(TButton, TButtonControl)
TL_IMPLEMENT_CLASS(TCustomCheckBox, TButtonControl)
TL_IMPLEMENT_COMPONENT(TCheckBox, TCustomCheckBox)
TL_IMPLEMENT_COMPONENT(TRadioButton, TButtonControl)
TL_IMPLEMENT_CLASS(TCustomGroupBox, TCustomControl)
TL_IMPLEMENT_COMPONENT(TGroupBox, TCustomGroupBox)
TL_IMPLEMENT_CLASS(TCustomListControl, TWinControl)
TL_IMPLEMENT_CLASS(TCustomComboBox, TCustomListControl)
TL_IMPLEMENT_COMPONENT(TComboBox, TCustomComboBox)
TL_IMPLEMENT_CLASS(TCustomListBox, TCustomListControl)
TL_IMPLEMENT_COMPONENT(TListBox, TCustomListBox)
TL_IMPLEMENT_COMPONENT(TScrollBar, TWinControl)

void TControlStrings::SetUpdateState(bool updating) {
  TStringList::SetUpdateState(updating);
  if (!updating && Changed_) Changed_();
}

// ---------------------------------------------------------------- label

TCustomLabel::TCustomLabel(TComponent *AOwner) : TGraphicControl(AOwner) {
  FAutoSize = true;
  FWidth = 65;
  FHeight = 13;
  FParentColor = true;
  FTransparent = false;
}

void TCustomLabel::SetAlignment(TAlignment a) {
  FAlignment = a;
  Changed(chOther);
}
void TCustomLabel::SetLayout(TTextLayout l) {
  FLayout = l;
  Changed(chOther);
}
void TCustomLabel::SetWordWrap(bool v) {
  FWordWrap = v;
  AdjustBounds();
  Changed(chOther);
}
void TCustomLabel::SetAutoSize(bool v) {
  FAutoSize = v;
  AdjustBounds();
}
void TCustomLabel::SetText(const std::string &s) {
  TGraphicControl::SetText(s);
  AdjustBounds();
}

void TCustomLabel::AdjustBounds() {
  if (!FAutoSize || IsLoading()) return;
  TCanvas measure;
  measure.SetFont(FFont.get());
  std::string text = FShowAccelChar ? StripHotkeyText(DisplayText()) : DisplayText();
  TRect r = Rect(0, 0, FWordWrap ? FWidth : 0, 0);
  measure.TextRect(r, text.empty() ? " " : text, tfCalcRect | tfNoPrefix | (FWordWrap ? static_cast<unsigned>(tfWordBreak) : 0u));
  int w = FWordWrap ? FWidth : r.Width();
  int h = r.Height();
  int left = FLeft;
  if (!FWordWrap && FAlignment == taRightJustify) left = FLeft + FWidth - w;
  SetBounds(left, FTop, w, h);
}

std::string TCustomLabel::StripHotkeyText(const std::string &s) {
  std::string r;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&') {
      if (i + 1 < s.size() && s[i + 1] == '&') {
        r += '&';
        ++i;
      }
      continue;
    }
    r += s[i];
  }
  return r;
}

void TCustomLabel::Paint() {
  TCanvas *c = Canvas();
  c->SetFont(FFont.get());
  c->Brush()->SetStyle(bsClear);
  TRect r = ClientRect();
  TTextFormat f = (FWordWrap ? tfWordBreak : tfSingleLine) | (FShowAccelChar ? 0u : static_cast<unsigned>(tfNoPrefix));
  if (FAlignment == taCenter) f |= tfCenter;
  if (FAlignment == taRightJustify) f |= tfRight;
  if (FLayout == tlCenter) f |= tfVerticalCenter;
  if (FLayout == tlBottom) f |= tfBottom;
  if (!FEnabled) c->Font()->SetColor(clGrayText);
  c->TextRect(r, DisplayText(), f);
}

void *TCustomLabel::CreateWidget(void *parentWidget) {
  auto *w = static_cast<QWidget *>(TGraphicControl::CreateWidget(parentWidget));
  return w;
}
void TCustomLabel::UpdateWidget(unsigned changes) {
  TGraphicControl::UpdateWidget(changes);
  if (changes & (chText | chOther | chFont | chEnabled))
    if (QWidget *w = ExistingWidget(this)) w->update();
}

// ---------------------------------------------------------------- edits

TCustomEdit::TCustomEdit(TComponent *AOwner) : TWinControl(AOwner) {
  FWidth = 121;
  FHeight = 21;
  FTabStop = true;
  FColor = clWindow;
}
TCustomEdit::~TCustomEdit() { ReleaseNativeHooks(); }

std::string TCustomEdit::ApplyCharCase(const std::string &s) const {
  switch (FCharCase) {
  case ecUpperCase: return AnsiUpperCase(s);
  case ecLowerCase: return AnsiLowerCase(s);
  default: return s;
  }
}

std::string TCustomEdit::Text() const { return FText; }

void TCustomEdit::SetText(const std::string &s) {
  std::string t = ApplyCharCase(s);
  if (t == FText) return;
  FText = t;
  FSelStart = static_cast<int>(FText.size());
  FSelLength = 0;
  Changed(chText);
  Change();
}

void TCustomEdit::UserTyped(const std::string &newText) {
  if (FReadOnly) {
    Changed(chText);
    return;
  }
  std::string t = ApplyCharCase(newText);
  if (FMaxLength > 0 && static_cast<int>(t.size()) > FMaxLength) t = t.substr(0, static_cast<size_t>(FMaxLength));
  if (t == FText) {
    if (t != newText) Changed(chText);
    return;
  }
  FText = t;
  FModified = true;
  if (t != newText) Changed(chText);
  Change();
}

void TCustomEdit::Change() {
  if (OnChange) OnChange(this);
}

namespace {

// A memo's text breaks its lines with CR LF, the native one with LF alone: positions are
// converted between the two.
int MemoIndexOfNative(QPlainTextEdit *te, int pos) {
  const std::string left = StdStr(te->toPlainText().left(pos));
  return static_cast<int>(left.size() + std::count(left.begin(), left.end(), '\n'));
}
int MemoNativeOfIndex(const std::string &text, int index) {
  std::string left = text.substr(0, static_cast<size_t>(std::clamp(index, 0, static_cast<int>(text.size()))));
  left.erase(std::remove(left.begin(), left.end(), '\r'), left.end());
  return static_cast<int>(QStr(left).size());
}

} // namespace

int TCustomEdit::SelStart() const {
  if (auto *le = qobject_cast<QLineEdit *>(ExistingWidget(this)))
    return le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
  if (auto *te = qobject_cast<QPlainTextEdit *>(ExistingWidget(this)))
    return MemoIndexOfNative(te, te->textCursor().selectionStart());
  return FSelStart;
}
void TCustomEdit::SetSelStart(int v) {
  FSelStart = std::clamp(v, 0, static_cast<int>(FText.size()));
  FSelLength = 0;
  if (auto *le = qobject_cast<QLineEdit *>(ExistingWidget(this))) le->setCursorPosition(FSelStart);
  if (auto *te = qobject_cast<QPlainTextEdit *>(ExistingWidget(this))) {
    QTextCursor c = te->textCursor();
    c.setPosition(MemoNativeOfIndex(FText, FSelStart));
    te->setTextCursor(c);
  }
}
int TCustomEdit::SelLength() const {
  if (auto *le = qobject_cast<QLineEdit *>(ExistingWidget(this))) return le->selectedText().toUtf8().size();
  if (auto *te = qobject_cast<QPlainTextEdit *>(ExistingWidget(this))) {
    const QTextCursor c = te->textCursor();
    return MemoIndexOfNative(te, c.selectionEnd()) - MemoIndexOfNative(te, c.selectionStart());
  }
  return FSelLength;
}
void TCustomEdit::SetSelLength(int v) {
  FSelLength = std::clamp(v, 0, static_cast<int>(FText.size()) - FSelStart);
  if (auto *le = qobject_cast<QLineEdit *>(ExistingWidget(this))) le->setSelection(FSelStart, FSelLength);
  if (auto *te = qobject_cast<QPlainTextEdit *>(ExistingWidget(this))) {
    QTextCursor c = te->textCursor();
    c.setPosition(MemoNativeOfIndex(FText, FSelStart));
    c.setPosition(MemoNativeOfIndex(FText, FSelStart + FSelLength), QTextCursor::KeepAnchor);
    te->setTextCursor(c);
  }
}
std::string TCustomEdit::SelText() const {
  int s = SelStart(), l = SelLength();
  if (s < 0 || s > static_cast<int>(FText.size())) return "";
  return FText.substr(static_cast<size_t>(s), static_cast<size_t>(l));
}
void TCustomEdit::SetSelText(const std::string &s) {
  int st = SelStart(), l = SelLength();
  std::string t = FText;
  t.replace(static_cast<size_t>(std::min<int>(st, static_cast<int>(t.size()))), static_cast<size_t>(l), s);
  SetText(t);
  SetSelStart(st + static_cast<int>(s.size()));
}
void TCustomEdit::SelectAll() {
  FSelStart = 0;
  FSelLength = static_cast<int>(FText.size());
  if (auto *le = qobject_cast<QLineEdit *>(ExistingWidget(this))) le->selectAll();
}
void TCustomEdit::SetCharCase(TEditCharCase c) {
  FCharCase = c;
  std::string t = ApplyCharCase(FText);
  if (t != FText) {
    FText = t;
    Changed(chText);
  }
}
void TCustomEdit::SetReadOnly(bool v) {
  FReadOnly = v;
  Changed(chOther);
}
void TCustomEdit::SetMaxLength(int v) {
  FMaxLength = v;
  Changed(chOther);
}
void TCustomEdit::SetPasswordChar(char c) {
  FPasswordChar = c;
  Changed(chOther);
}
void TCustomEdit::SetAlignment(TAlignment a) {
  FAlignment = a;
  Changed(chOther);
}

bool TCustomEdit::KeyPress(char &key) {
  if (TWinControl::KeyPress(key)) return true;
  // Upper-case edits show what is typed in capitals at once.
  if (FCharCase == ecUpperCase && key >= 'a' && key <= 'z') key = static_cast<char>(key - 'a' + 'A');
  if (FCharCase == ecLowerCase && key >= 'A' && key <= 'Z') key = static_cast<char>(key - 'A' + 'a');
  return false;
}

void TCustomEdit::DoEnter() {
  if (FAutoSelect && !dynamic_cast<TCustomMemo *>(this)) SelectAll();
  TWinControl::DoEnter();
}

void *TCustomEdit::CreateWidget(void *parentWidget) {
  auto *le = new QLineEdit(static_cast<QWidget *>(parentWidget));
  QObject::connect(le, &QLineEdit::textEdited, NativeHooks(this), [this](const QString &t) {
    RunGuarded(this, [&] { UserTyped(StdStr(t)); });
  });
  QObject::connect(le, &QLineEdit::selectionChanged, NativeHooks(this), [this, le] {
    if (FSyncing) return;
    FSelStart = le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
    FSelLength = le->selectedText().size();
  });
  return le;
}

void TCustomEdit::UpdateWidget(unsigned changes) {
  TWinControl::UpdateWidget(changes);
  auto *le = qobject_cast<QLineEdit *>(ExistingWidget(this));
  if (!le) return;
  FSyncing = true;
  if (changes & chText) {
    QString q = QStr(FText);
    if (le->text() != q) {
      int pos = le->cursorPosition();
      le->setText(q);
      le->setCursorPosition(std::min(pos, static_cast<int>(q.size())));
    }
  }
  if (changes & chOther) {
    le->setReadOnly(FReadOnly);
    le->setMaxLength(FMaxLength > 0 ? FMaxLength : 32767);
    le->setEchoMode(FPasswordChar ? QLineEdit::Password : QLineEdit::Normal);
    le->setAlignment(FAlignment == taRightJustify ? Qt::AlignRight : FAlignment == taCenter ? Qt::AlignHCenter : Qt::AlignLeft);
    le->setFrame(FBorderStyle != bsNone);
  }
  FSyncing = false;
}

TCustomMemo::TCustomMemo(TComponent *AOwner) : TCustomEdit(AOwner), FLines(std::make_unique<TControlStrings>()) {
  FWidth = 185;
  FHeight = 89;
  FAutoSelect = false;
  FLines->OnChange = [this](TObject *) {
    if (FLinesSyncing) return;
    FText = Text();
    Changed(chText);
    Change();
  };
}
TCustomMemo::~TCustomMemo() {
  ReleaseNativeHooks();
  FLines->OnChange = nullptr;
}

void TCustomMemo::SetText(const std::string &s) {
  FLinesSyncing = true;
  FLines->SetText(s);
  FLinesSyncing = false;
  std::string t = Text();
  if (t == FText) return;
  FText = t;
  Changed(chText);
  Change();
}
std::string TCustomMemo::Text() const {
  // The text as the window holds it: the lines without a line break after the last one.
  std::string t = FLines->Text();
  const std::string &lb = FLines->LineBreak();
  if (t.size() >= lb.size() && t.compare(t.size() - lb.size(), lb.size(), lb) == 0) t.resize(t.size() - lb.size());
  return t;
}

void TCustomMemo::UserTyped(const std::string &newText) {
  if (FReadOnly) {
    Changed(chText);
    return;
  }
  std::string t = newText;
  if (FMaxLength > 0 && static_cast<int>(t.size()) > FMaxLength) t = t.substr(0, static_cast<size_t>(FMaxLength));
  FLinesSyncing = true;
  FLines->SetText(t);
  FLinesSyncing = false;
  FText = Text();
  FModified = true;
  Change();
}

void TCustomMemo::SetScrollBars(TScrollStyle s) {
  FScrollBars = s;
  Changed(chOther);
}
void TCustomMemo::SetWordWrap(bool v) {
  FWordWrap = v;
  Changed(chOther);
}

void *TCustomMemo::CreateWidget(void *parentWidget) {
  auto *te = new QPlainTextEdit(static_cast<QWidget *>(parentWidget));
  QObject::connect(te, &QPlainTextEdit::textChanged, NativeHooks(this), [this, te] {
    if (FSyncing) return;
    RunGuarded(this, [&] { UserTyped(StdStr(te->toPlainText())); });
  });
  return te;
}

void TCustomMemo::UpdateWidget(unsigned changes) {
  TWinControl::UpdateWidget(changes);
  auto *te = qobject_cast<QPlainTextEdit *>(ExistingWidget(this));
  if (!te) return;
  FSyncing = true;
  if (changes & chText) {
    QString q = QStr(FLines->Text()).replace("\r\n", "\n");
    if (q.endsWith('\n')) q.chop(1);
    if (te->toPlainText() != q) te->setPlainText(q);
  }
  if (changes & chOther) {
    te->setReadOnly(FReadOnly);
    te->setLineWrapMode(FWordWrap && FScrollBars != ssHorizontal && FScrollBars != ssBoth ? QPlainTextEdit::WidgetWidth
                                                                                          : QPlainTextEdit::NoWrap);
    te->setVerticalScrollBarPolicy(FScrollBars == ssVertical || FScrollBars == ssBoth ? Qt::ScrollBarAlwaysOn
                                                                                       : Qt::ScrollBarAsNeeded);
    te->setTabChangesFocus(!FWantTabs);
  }
  FSyncing = false;
}

// ---------------------------------------------------------------- buttons

TButtonControl::TButtonControl(TComponent *AOwner) : TWinControl(AOwner) { FTabStop = true; }
int TButtonControl::CaptionWidth() const {
  auto *w = static_cast<QWidget *>(Widget());
  if (!w) return FWidth;
  w->ensurePolished();
  return w->sizeHint().width();
}
void TButtonControl::WidenToCaption() {
  const int needed = CaptionWidth();
  if (needed > Width()) SetWidth(needed);
}

TButton::TButton(TComponent *AOwner) : TButtonControl(AOwner) {
  FWidth = 75;
  FHeight = 25;
}
TButton::~TButton() { ReleaseNativeHooks(); }
void TButton::SetDefault(bool v) {
  FDefault = v;
  Changed(chOther);
}
void TButton::SetCancel(bool v) { FCancel = v; }
void TButton::Click() {
  if (TCustomForm *form = TopForm(); form && FModalResult != mrNone) form->SetModalResult(FModalResult);
  TButtonControl::Click();
}
void *TButton::CreateWidget(void *parentWidget) {
  auto *b = new QPushButton(static_cast<QWidget *>(parentWidget));
  QObject::connect(b, &QPushButton::clicked, NativeHooks(this), [this] {
    RunGuarded(this, [&] { Click(); });
  });
  return b;
}
void TButton::UpdateWidget(unsigned changes) {
  TButtonControl::UpdateWidget(changes);
  auto *b = qobject_cast<QPushButton *>(ExistingWidget(this));
  if (!b) return;
  if (changes & chText) b->setText(QStr(DisplayText()));
  if (changes & chOther) b->setDefault(FDefault);
}

namespace {
QString CssColor(TColor c) {
  const TColor rgb = ColorToRGB(c);
  return QString("#%1%2%3")
      .arg(rgb & 0xFF, 2, 16, QChar('0'))
      .arg((rgb >> 8) & 0xFF, 2, 16, QChar('0'))
      .arg((rgb >> 16) & 0xFF, 2, 16, QChar('0'));
}
} // namespace

void TButton::SetNativeFace(TColor face, TColor hover, TColor down, bool flat) {
  auto *b = qobject_cast<QPushButton *>(ExistingWidget(this));
  if (!b) return;
  const QString border =
      flat ? QString("1px solid %1").arg(CssColor(clBtnShadow)) : QString("2px outset %1").arg(CssColor(clGray));
  b->setStyleSheet(QString("QPushButton{background-color:%1;border:%2;padding:2px;}"
                           "QPushButton:hover{background-color:%3;}"
                           "QPushButton:pressed{background-color:%4;border-style:%5;}"
                           "QPushButton:disabled{color:%6;}")
                       .arg(CssColor(face), border, CssColor(hover), CssColor(down), flat ? "solid" : "inset",
                            CssColor(clGray)));
}

void TButton::SetNativeCaption(const std::string &text, int hotKey) {
  auto *b = qobject_cast<QPushButton *>(ExistingWidget(this));
  if (!b) return;
  // The native button reads "&" as the hot-key mark: a shown ampersand is doubled there.
  QString q;
  int byte = 0;
  for (QChar ch : QString::fromUtf8(text.c_str())) {
    if (byte == hotKey) q += '&';
    q += ch == '&' ? QString("&&") : QString(ch);
    byte += QString(ch).toUtf8().size();
  }
  b->setText(q);
}

TCustomCheckBox::TCustomCheckBox(TComponent *AOwner) : TButtonControl(AOwner) {
  FWidth = 97;
  FHeight = 17;
}
TCustomCheckBox::~TCustomCheckBox() { ReleaseNativeHooks(); }
void TCustomCheckBox::SetState(TCheckBoxState s) {
  if (s == FState) return;
  FState = s;
  Changed(chOther);
  // Setting Checked in code runs OnClick, as on the platform.
  Click();
}
void TCustomCheckBox::Toggle() {
  if (!FEnabled) return;
  switch (FState) {
  case cbUnchecked: SetState(FAllowGrayed ? cbGrayed : cbChecked); break;
  case cbGrayed: SetState(cbChecked); break;
  default: SetState(cbUnchecked); break;
  }
}
void *TCustomCheckBox::CreateWidget(void *parentWidget) {
  auto *cb = new QCheckBox(static_cast<QWidget *>(parentWidget));
  QObject::connect(cb, &QCheckBox::clicked, NativeHooks(this), [this] {
    if (FSyncing) return;
    RunGuarded(this, [&] { Toggle(); });
    Changed(chOther);
  });
  return cb;
}
void TCustomCheckBox::UpdateWidget(unsigned changes) {
  TButtonControl::UpdateWidget(changes);
  auto *cb = qobject_cast<QCheckBox *>(ExistingWidget(this));
  if (!cb) return;
  FSyncing = true;
  if (changes & chText) cb->setText(QStr(DisplayText()));
  if (changes & chOther) {
    cb->setTristate(FAllowGrayed);
    cb->setCheckState(FState == cbChecked ? Qt::Checked : FState == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
    cb->setLayoutDirection(FAlignment == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
  }
  FSyncing = false;
}

TRadioButton::TRadioButton(TComponent *AOwner) : TButtonControl(AOwner) {
  FWidth = 113;
  FHeight = 17;
}
TRadioButton::~TRadioButton() { ReleaseNativeHooks(); }
void TRadioButton::SetChecked(bool v) {
  if (v == FChecked) return;
  FChecked = v;
  if (v && FParent)
    for (auto *c : FParent->ControlList())
      if (auto *rb = dynamic_cast<TRadioButton *>(c); rb && rb != this) rb->SetChecked(false);
  Changed(chOther);
  if (v) Click();
}
void *TRadioButton::CreateWidget(void *parentWidget) {
  auto *rb = new QRadioButton(static_cast<QWidget *>(parentWidget));
  rb->setAutoExclusive(false);
  QObject::connect(rb, &QRadioButton::clicked, NativeHooks(this), [this] {
    if (FSyncing) return;
    RunGuarded(this, [&] { SetChecked(true); });
    Changed(chOther);
  });
  return rb;
}
void TRadioButton::UpdateWidget(unsigned changes) {
  TButtonControl::UpdateWidget(changes);
  auto *rb = qobject_cast<QRadioButton *>(ExistingWidget(this));
  if (!rb) return;
  FSyncing = true;
  if (changes & chText) rb->setText(QStr(DisplayText()));
  if (changes & chOther) rb->setChecked(FChecked);
  FSyncing = false;
}

// ---------------------------------------------------------------- group box

TCustomGroupBox::TCustomGroupBox(TComponent *AOwner) : TCustomControl(AOwner) {
  FWidth = 185;
  FHeight = 105;
}
void *TCustomGroupBox::CreateWidget(void *parentWidget) { return new QGroupBox(static_cast<QWidget *>(parentWidget)); }
void TCustomGroupBox::UpdateWidget(unsigned changes) {
  TCustomControl::UpdateWidget(changes);
  if (auto *g = qobject_cast<QGroupBox *>(ExistingWidget(this)))
    if (changes & chText) g->setTitle(QStr(DisplayText()));
}
TRect TCustomGroupBox::AlignRect() const {
  // Aligned children stay below the caption and inside the frame.
  return Rect(2, 15, std::max(2, FWidth - 2), std::max(15, FHeight - 2));
}

// ---------------------------------------------------------------- lists

TCustomListControl::TCustomListControl(TComponent *AOwner)
    : TWinControl(AOwner), FItems(std::make_unique<TControlStrings>()) {
  FTabStop = true;
  FColor = clWindow;
  FItems->OnChange = [this](TObject *) { ItemsChanged(); };
}
TCustomListControl::~TCustomListControl() { FItems->OnChange = nullptr; }

void TCustomListControl::SetItemIndex(int i) {
  if (i < -1 || i >= FItems->Count()) i = -1;
  if (i == FItemIndex) return;
  FItemIndex = i;
  Changed(chOther);
}
TObject *TCustomListControl::SelectedObject() const {
  return FItemIndex >= 0 && FItemIndex < FItems->Count() ? FItems->Objects(FItemIndex) : nullptr;
}
void TCustomListControl::ItemsChanged() {
  if (FItemIndex >= FItems->Count()) FItemIndex = -1;
  Changed(chOther);
}

TCustomComboBox::TCustomComboBox(TComponent *AOwner) : TCustomListControl(AOwner) {
  FWidth = 145;
  FHeight = 21;
}
TCustomComboBox::~TCustomComboBox() { ReleaseNativeHooks(); }
void TCustomComboBox::SetStyle(TComboBoxStyle s) {
  FStyle = s;
  if (HasWidget()) {
    DestroyWidget();
    Widget();
  }
}
void TCustomComboBox::SetItemIndex(int i) {
  if (i < -1 || i >= FItems->Count()) i = -1;
  FItemIndex = i;
  FText = i >= 0 ? FItems->Get(i) : (FStyle == csDropDownList ? "" : FText);
  if (i < 0 && FStyle != csDropDownList) FText = "";
  Changed(chOther | chText);
}
std::string TCustomComboBox::Text() const { return FText; }
void TCustomComboBox::SetText(const std::string &s) {
  int idx = FItems->IndexOf(s);
  if (FStyle == csDropDownList) {
    // A list-only combo box shows only its items; another text selects nothing.
    FItemIndex = idx;
    FText = idx >= 0 ? FItems->Get(idx) : "";
  } else {
    FText = s;
    FItemIndex = idx;
  }
  Changed(chOther | chText);
  if (OnChange) OnChange(this);
}
void TCustomComboBox::SetDroppedDown(bool v) {
  if (v == FDroppedDown) return;
  FDroppedDown = v;
  if (v && OnDropDown) OnDropDown(this);
  if (!v && OnCloseUp) OnCloseUp(this);
  if (auto *cb = qobject_cast<QComboBox *>(ExistingWidget(this))) {
    if (v && cb->isVisible()) cb->showPopup();
    else if (!v) cb->hidePopup();
  }
}
void TCustomComboBox::UserSelect(int index) {
  if (FReadOnly || index < -1 || index >= FItems->Count()) return;
  FItemIndex = index;
  FText = index >= 0 ? FItems->Get(index) : "";
  Changed(chOther | chText);
  if (OnChange) OnChange(this);
  if (OnSelect) OnSelect(this);
}
void TCustomComboBox::UserTyped(const std::string &text) {
  if (FReadOnly || FStyle == csDropDownList) return;
  std::string t = FCharCase == ecUpperCase ? AnsiUpperCase(text) : FCharCase == ecLowerCase ? AnsiLowerCase(text) : text;
  if (FMaxLength > 0 && static_cast<int>(t.size()) > FMaxLength) t = t.substr(0, static_cast<size_t>(FMaxLength));
  FText = t;
  FItemIndex = FItems->IndexOf(t);
  if (t != text) Changed(chText);
  if (OnChange) OnChange(this);
}
TCanvas *TCustomListControl::Canvas() {
  if (!FCanvas) FCanvas = std::make_unique<TCanvas>();
  return FCanvas.get();
}

namespace {

// Paints the items of an owner-drawn list or combo box through its OnDrawItem; the other
// styles keep the native painting.
class OwnerDrawItems : public QStyledItemDelegate {
public:
  OwnerDrawItems(TCustomListControl *c, std::function<bool()> ownerDrawn, const TDrawItemEvent *event,
                 std::function<int()> itemHeight, QObject *parent)
      : QStyledItemDelegate(parent), C(c), OwnerDrawn(std::move(ownerDrawn)), Event(event), ItemHeight(std::move(itemHeight)) {}
  void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    if (!OwnerDrawn() || !*Event) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    TOwnerDrawState state = 0;
    if (option.state & QStyle::State_Selected) state |= odSelected;
    if (option.state & QStyle::State_HasFocus) state |= odFocused;
    if (!(option.state & QStyle::State_Enabled)) state |= odDisabled;
    TCanvas *canvas = C->Canvas();
    canvas->Font()->Assign(C->Font());
    canvas->Font()->SetColor(state & odSelected ? clHighlightText : C->Font()->Color());
    canvas->Brush()->SetColor(state & odSelected ? clHighlight : C->Color());
    const QRect &q = option.rect;
    const TRect r = Rect(q.left(), q.top(), q.right() + 1, q.bottom() + 1);
    painter->save();
    AttachPainter(canvas, painter);
    RunGuarded(C, [&] { (*Event)(C, index.row(), r, state); });
    DetachPainter(canvas);
    painter->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    if (OwnerDrawn()) s.setHeight(ItemHeight());
    return s;
  }

private:
  TCustomListControl *C;
  std::function<bool()> OwnerDrawn;
  const TDrawItemEvent *Event;
  std::function<int()> ItemHeight;
};

} // namespace

void TCustomComboBox::ItemsChanged() {
  TCustomListControl::ItemsChanged();
  if (FItemIndex >= 0) FText = FItems->Get(FItemIndex);
}
void *TCustomComboBox::CreateWidget(void *parentWidget) {
  auto *cb = new QComboBox(static_cast<QWidget *>(parentWidget));
  cb->setEditable(FStyle == csDropDown || FStyle == csSimple);
  QObject::connect(cb, qOverload<int>(&QComboBox::activated), NativeHooks(this), [this](int i) {
    if (FSyncing) return;
    RunGuarded(this, [&] { UserSelect(i); });
  });
  if (cb->lineEdit())
    QObject::connect(cb->lineEdit(), &QLineEdit::textEdited, NativeHooks(this), [this](const QString &t) {
      if (!FSyncing) RunGuarded(this, [&] { UserTyped(StdStr(t)); });
    });
  cb->setItemDelegate(new OwnerDrawItems(
      this, [this] { return FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable; }, &OnDrawItem,
      [this] { return std::max(1, Height() - 5); }, cb));
  return cb;
}
void TCustomComboBox::UpdateWidget(unsigned changes) {
  TCustomListControl::UpdateWidget(changes);
  auto *cb = qobject_cast<QComboBox *>(ExistingWidget(this));
  if (!cb) return;
  FSyncing = true;
  if (changes & chOther) {
    QStringList items;
    for (int i = 0; i < FItems->Count(); ++i) items << QStr(FItems->Get(i));
    QStringList current;
    for (int i = 0; i < cb->count(); ++i) current << cb->itemText(i);
    if (items != current) {
      cb->clear();
      cb->addItems(items);
    }
    cb->setCurrentIndex(FItemIndex);
    cb->setMaxVisibleItems(FDropDownCount);
  }
  if ((changes & (chText | chOther)) && cb->isEditable() && cb->lineEdit()->text() != QStr(FText))
    cb->lineEdit()->setText(QStr(FText));
  FSyncing = false;
}

TCustomListBox::TCustomListBox(TComponent *AOwner) : TCustomListControl(AOwner) {
  FWidth = 121;
  FHeight = 97;
}
TCustomListBox::~TCustomListBox() { ReleaseNativeHooks(); }
void TCustomListBox::SetMultiSelect(bool v) {
  FMultiSelect = v;
  Changed(chOther);
}
bool TCustomListBox::Selected(int index) const {
  if (index < 0 || index >= FItems->Count()) throw EListError(Format("List index out of bounds (%d)", {index}));
  if (!FMultiSelect) return index == FItemIndex;
  return static_cast<size_t>(index) < FSelected.size() && FSelected[static_cast<size_t>(index)];
}
void TCustomListBox::SetSelected(int index, bool v) {
  if (index < 0 || index >= FItems->Count()) throw EListError(Format("List index out of bounds (%d)", {index}));
  if (!FMultiSelect) {
    if (v) SetItemIndex(index);
    else if (FItemIndex == index) SetItemIndex(-1);
    return;
  }
  FSelected.resize(static_cast<size_t>(FItems->Count()), false);
  FSelected[static_cast<size_t>(index)] = v;
  Changed(chOther);
}
int TCustomListBox::SelCount() const {
  if (!FMultiSelect) return -1;
  int n = 0;
  for (int i = 0; i < FItems->Count(); ++i)
    if (Selected(i)) ++n;
  return n;
}
void TCustomListBox::ClearSelection() {
  FSelected.assign(static_cast<size_t>(FItems->Count()), false);
  if (!FMultiSelect) FItemIndex = -1;
  Changed(chOther);
}
void TCustomListBox::SelectAll() {
  if (!FMultiSelect) return;
  FSelected.assign(static_cast<size_t>(FItems->Count()), true);
  Changed(chOther);
}
void TCustomListBox::SetItemIndex(int i) {
  if (FMultiSelect && i >= 0 && i < FItems->Count()) {
    FSelected.resize(static_cast<size_t>(FItems->Count()), false);
    FSelected[static_cast<size_t>(i)] = true;
  }
  TCustomListControl::SetItemIndex(i);
}
int TCustomListBox::ItemAtPos(const TPoint &p, bool existing) const {
  int idx = FTopIndex + p.Y / std::max(1, FItemHeight);
  if (idx >= FItems->Count()) return existing ? -1 : FItems->Count();
  return p.Y < 0 ? -1 : idx;
}
TRect TCustomListBox::ItemRect(int index) const {
  int top = (index - FTopIndex) * FItemHeight;
  return Rect(0, top, ClientWidth(), top + FItemHeight);
}
void TCustomListBox::UserClickRow(int index, TShiftState shift) {
  if (index < 0 || index >= FItems->Count()) return;
  if (FMultiSelect) {
    FSelected.resize(static_cast<size_t>(FItems->Count()), false);
    if (shift & ssCtrl) {
      FSelected[static_cast<size_t>(index)] = !FSelected[static_cast<size_t>(index)];
    } else if ((shift & ssShift) && FItemIndex >= 0) {
      int a = std::min(FItemIndex, index), b = std::max(FItemIndex, index);
      FSelected.assign(FSelected.size(), false);
      for (int i = a; i <= b; ++i) FSelected[static_cast<size_t>(i)] = true;
    } else {
      FSelected.assign(FSelected.size(), false);
      FSelected[static_cast<size_t>(index)] = true;
    }
  }
  FItemIndex = index;
  Changed(chOther);
  Click();
}
void TCustomListBox::ItemsChanged() {
  FSelected.resize(static_cast<size_t>(FItems->Count()), false);
  TCustomListControl::ItemsChanged();
}
void *TCustomListBox::CreateWidget(void *parentWidget) {
  auto *lw = new QListWidget(static_cast<QWidget *>(parentWidget));
  QObject::connect(lw, &QListWidget::itemPressed, NativeHooks(this), [this, lw](QListWidgetItem *item) {
    if (FSyncing) return;
    RunGuarded(this, [&] { UserClickRow(lw->row(item), ShiftFromQt(QApplication::keyboardModifiers().toInt())); });
  });
  QObject::connect(lw, &QListWidget::itemDoubleClicked, NativeHooks(this), [this](QListWidgetItem *) {
    RunGuarded(this, [&] { DblClick(); });
  });
  lw->setItemDelegate(new OwnerDrawItems(
      this, [this] { return FStyle != lbStandard; }, &OnDrawItem, [this] { return std::max(1, FItemHeight); }, lw));
  lw->setUniformItemSizes(false);
  return lw;
}
void TCustomListBox::UpdateWidget(unsigned changes) {
  TCustomListControl::UpdateWidget(changes);
  auto *lw = qobject_cast<QListWidget *>(ExistingWidget(this));
  if (!lw) return;
  if (changes & chOther) {
    FSyncing = true;
    QStringList items;
    for (int i = 0; i < FItems->Count(); ++i) items << QStr(FItems->Get(i));
    bool same = lw->count() == items.size();
    for (int i = 0; same && i < items.size(); ++i) same = lw->item(i)->text() == items[i];
    if (!same) {
      lw->clear();
      lw->addItems(items);
    }
    lw->setSelectionMode(FMultiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    for (int i = 0; i < lw->count(); ++i) lw->item(i)->setSelected(Selected(i));
    if (FItemIndex >= 0) lw->setCurrentRow(FItemIndex, QItemSelectionModel::NoUpdate);
    FSyncing = false;
  }
}

TScrollBar::TScrollBar(TComponent *AOwner) : TWinControl(AOwner) {
  FWidth = 121;
  FHeight = 17;
  FTabStop = true;
}
TScrollBar::~TScrollBar() { ReleaseNativeHooks(); }

void TScrollBar::SetKind(TScrollBarKind k) {
  if (k == FKind) return;
  FKind = k;
  SetBounds(FLeft, FTop, FHeight, FWidth);
  Changed(chOther);
}

void TScrollBar::SetParams(int APosition, int AMin, int AMax) {
  if (AMax < AMin) throw EInvalidOperation("Scrollbar property out of range");
  const int pos = std::clamp(APosition, AMin, AMax);
  const bool moved = pos != FPosition;
  if (pos == FPosition && AMin == FMin && AMax == FMax) return;
  FMin = AMin;
  FMax = AMax;
  FPosition = pos;
  Changed(chOther);
  if (moved) Change();
}

void TScrollBar::SetSmallChange(int v) {
  FSmallChange = std::max(1, v);
  Changed(chOther);
}
void TScrollBar::SetLargeChange(int v) {
  FLargeChange = std::max(1, v);
  Changed(chOther);
}

void TScrollBar::Scroll(TScrollCode code, int &pos) {
  if (OnScroll) OnScroll(this, code, pos);
}
void TScrollBar::Change() {
  if (OnChange) OnChange(this);
}

void TScrollBar::DoScroll(TScrollCode code, int pos) {
  Scroll(code, pos);
  SetPosition(pos);
}

namespace {
// The keys move the bar as the platform's do: left and up towards Min, right and down
// towards Max, page keys by a page, Home and End to the ends.
class ScrollBarWidget : public QScrollBar {
public:
  using QScrollBar::QScrollBar;

protected:
  void keyPressEvent(QKeyEvent *e) override {
    SliderAction a = SliderNoAction;
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up: a = SliderSingleStepSub; break;
    case Qt::Key_Right:
    case Qt::Key_Down: a = SliderSingleStepAdd; break;
    case Qt::Key_PageUp: a = SliderPageStepSub; break;
    case Qt::Key_PageDown: a = SliderPageStepAdd; break;
    case Qt::Key_Home: a = SliderToMinimum; break;
    case Qt::Key_End: a = SliderToMaximum; break;
    default: QScrollBar::keyPressEvent(e); return;
    }
    triggerAction(a);
    e->accept();
  }
};
} // namespace

void *TScrollBar::CreateWidget(void *parentWidget) {
  auto *sb = new ScrollBarWidget(static_cast<QWidget *>(parentWidget));
  sb->setFocusPolicy(Qt::StrongFocus);
  // Every move of the user comes as an action before the bar takes its new value: the move
  // goes through OnScroll, and the bar shows the position that came out of it.
  QObject::connect(sb, &QAbstractSlider::actionTriggered, NativeHooks(this), [this, sb](int action) {
    if (FSyncing) return;
    TScrollCode code;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: code = scLineUp; break;
    case QAbstractSlider::SliderSingleStepAdd: code = scLineDown; break;
    case QAbstractSlider::SliderPageStepSub: code = scPageUp; break;
    case QAbstractSlider::SliderPageStepAdd: code = scPageDown; break;
    case QAbstractSlider::SliderToMinimum: code = scTop; break;
    case QAbstractSlider::SliderToMaximum: code = scBottom; break;
    case QAbstractSlider::SliderMove: code = scTrack; break;
    default: return;
    }
    int pos = sb->sliderPosition();
    RunGuarded(this, [&] { DoScroll(code, pos); });
    FSyncing = true;
    sb->setSliderPosition(FPosition);
    FSyncing = false;
    if (code != scTrack) {
      int end = FPosition;
      RunGuarded(this, [&] { Scroll(scEndScroll, end); });
    }
  });
  QObject::connect(sb, &QAbstractSlider::sliderReleased, NativeHooks(this), [this, sb] {
    if (FSyncing) return;
    RunGuarded(this, [&] {
      DoScroll(scPosition, sb->sliderPosition());
      int end = FPosition;
      Scroll(scEndScroll, end);
    });
    FSyncing = true;
    sb->setValue(FPosition);
    FSyncing = false;
  });
  return sb;
}

void TScrollBar::UpdateWidget(unsigned changes) {
  TWinControl::UpdateWidget(changes);
  auto *sb = qobject_cast<QScrollBar *>(ExistingWidget(this));
  if (!sb || !(changes & chOther)) return;
  FSyncing = true;
  sb->setOrientation(FKind == sbVertical ? Qt::Vertical : Qt::Horizontal);
  sb->setRange(FMin, FMax);
  sb->setSingleStep(FSmallChange);
  sb->setPageStep(FLargeChange);
  sb->setValue(FPosition);
  FSyncing = false;
}
