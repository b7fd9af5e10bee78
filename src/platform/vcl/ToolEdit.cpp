#include "platform/vcl/ToolEdit.h"

#include <QWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <cctype>
#include <cmath>

#include "platform/vcl/ControlImpl.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"

using namespace tl::vcl;

TL_IMPLEMENT_COMPONENT(TSpinEdit, TCustomEdit)
TL_IMPLEMENT_COMPONENT(TButtonEdit, TCustomEdit)
TL_IMPLEMENT_COMPONENT(TComboEdit, TButtonEdit)
TL_IMPLEMENT_COMPONENT(TDateEdit, TButtonEdit)
TL_IMPLEMENT_COMPONENT(TFilenameEdit, TComboEdit)
TL_IMPLEMENT_COMPONENT(TDirectoryEdit, TComboEdit)
TL_IMPLEMENT_COMPONENT(TCurrencyEdit, TCustomEdit)
TL_IMPLEMENT_COMPONENT(TCalcEdit, TCurrencyEdit)

// ---------------------------------------------------------------- spin edit

TSpinEdit::TSpinEdit(TComponent *AOwner) : TCustomEdit(AOwner) { FText = "0"; }
int TSpinEdit::Clamp(int v) const {
  if (FMaxValue > FMinValue || FMaxValue != 0 || FMinValue != 0) v = std::clamp(v, FMinValue, std::max(FMinValue, FMaxValue));
  return v;
}
int TSpinEdit::Value() const { return Clamp(StrToIntDef(Trim(FText), FMinValue)); }
void TSpinEdit::SetValue(int v) { SetText(IntToStr(Clamp(v))); }
bool TSpinEdit::KeyDown(WORD &key, TShiftState shift) {
  if (TCustomEdit::KeyDown(key, shift)) return true;
  if (key == VK_UP) {
    StepUp();
    return true;
  }
  if (key == VK_DOWN) {
    StepDown();
    return true;
  }
  return false;
}
bool TSpinEdit::KeyPress(char &key) {
  if (TCustomEdit::KeyPress(key)) return true;
  if (static_cast<unsigned char>(key) >= 32 && !std::isdigit(static_cast<unsigned char>(key)) && key != '-') {
    key = 0;
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- button edit

TButtonEdit::TButtonEdit(TComponent *AOwner) : TCustomEdit(AOwner) {}
TButtonEdit::~TButtonEdit() { ReleaseNativeHooks(); }
TEditButton &TButtonEdit::Buttons(int index) {
  if (index < 0 || index >= ButtonCount()) throw EListError(Format("List index out of bounds (%d)", {index}));
  return FButtons[static_cast<size_t>(index)];
}
int TButtonEdit::AddButton(const std::string &caption) {
  TEditButton b;
  b.Caption = caption;
  FButtons.push_back(b);
  ButtonsChanged();
  return ButtonCount() - 1;
}
void TButtonEdit::ClearButtons() {
  FButtons.clear();
  ButtonsChanged();
}
void TButtonEdit::ButtonsChanged() {
  if (HasWidget()) {
    DestroyWidget();
    Widget();
  }
}
void TButtonEdit::ButtonClick(int index) {
  if (index < 0 || index >= ButtonCount() || !FEnabled) return;
  const TEditButton &b = FButtons[static_cast<size_t>(index)];
  if (!b.Visible || !b.Enabled) return;
  if (OnButtonClick) OnButtonClick(this, index);
}
bool TButtonEdit::KeyDown(WORD &key, TShiftState shift) {
  if (TCustomEdit::KeyDown(key, shift)) return true;
  if (key == VK_RETURN && shift == ssCtrl) {
    for (int i = 0; i < ButtonCount(); ++i)
      if (FButtons[static_cast<size_t>(i)].Default) {
        ButtonClick(i);
        return true;
      }
  }
  return false;
}
void *TButtonEdit::InnerEdit() const {
  QWidget *w = ExistingWidget(this);
  return w ? w->findChild<QLineEdit *>() : nullptr;
}
void *TButtonEdit::CreateWidget(void *parentWidget) {
  auto *frame = new QWidget(static_cast<QWidget *>(parentWidget));
  auto *layout = new QHBoxLayout(frame);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto *le = new QLineEdit(frame);
  layout->addWidget(le, 1);
  frame->setFocusProxy(le);
  QObject::connect(le, &QLineEdit::textEdited, NativeHooks(this), [this](const QString &t) { UserTyped(StdStr(t)); });
  for (int i = 0; i < ButtonCount(); ++i) {
    auto *b = new QToolButton(frame);
    b->setText(QStr(tl::TranslateCaption(FButtons[static_cast<size_t>(i)].Caption)));
    b->setToolTip(QStr(tl::TranslateCaption(FButtons[static_cast<size_t>(i)].Hint)));
    b->setVisible(FButtons[static_cast<size_t>(i)].Visible);
    b->setEnabled(FButtons[static_cast<size_t>(i)].Enabled);
    b->setFocusPolicy(Qt::NoFocus);
    b->setProperty("tlButtonIndex", i);
    layout->addWidget(b);
    QObject::connect(b, &QToolButton::clicked, NativeHooks(this), [this, i] {
      RunGuarded(this, [&] { ButtonClick(i); });
    });
  }
  return frame;
}
void TButtonEdit::UpdateWidget(unsigned changes) {
  TWinControl::UpdateWidget(changes);
  auto *le = static_cast<QLineEdit *>(InnerEdit());
  if (!le) return;
  FSyncing = true;
  if ((changes & chText) && le->text() != QStr(FText)) le->setText(QStr(FText));
  if (changes & chOther) {
    le->setReadOnly(FReadOnly);
    le->setMaxLength(FMaxLength > 0 ? FMaxLength : 32767);
  }
  FSyncing = false;
}

TComboEdit::TComboEdit(TComponent *AOwner) : TButtonEdit(AOwner) { FButtons.push_back({"...", "", true, true, true}); }
void TComboEdit::SetDirectInput(bool v) {
  FDirectInput = v;
  SetReadOnly(!v);
}

// ---------------------------------------------------------------- date edit

TDateEdit::TDateEdit(TComponent *AOwner) : TButtonEdit(AOwner) {
  FButtons.push_back({"Vandaag", "", true, true, false});
  FButtons.push_back({"Wissen", "", true, true, false});
}
void TDateEdit::SetDate(TDateTime d) {
  d = std::floor(d);
  FSettingDate = true;
  FDate = d;
  TCustomEdit::SetText(d == 0 ? "" : FormatDateTime(FormatSettings.ShortDateFormat, d));
  FSettingDate = false;
}
void TDateEdit::UserSetDate(TDateTime d) {
  if (FReadOnly || !FEnabled) return;
  d = std::floor(d);
  bool changed = d != FDate;
  SetDate(d);
  FModified = true;
  if (changed && OnDateChange) OnDateChange(this);
}
void TDateEdit::UserTyped(const std::string &newText) {
  TButtonEdit::UserTyped(newText);
  TDateTime d;
  std::string t = Trim(FText);
  if (t.empty()) {
    if (FDate != 0) {
      FDate = 0;
      if (OnDateChange) OnDateChange(this);
    }
  } else if (TryStrToDate(t, d) && std::floor(d) != FDate) {
    FDate = std::floor(d);
    if (OnDateChange) OnDateChange(this);
  }
}
void TDateEdit::ButtonClick(int index) {
  TButtonEdit::ButtonClick(index);
  if (index == 0) Today();
  else if (index == 1) ClearDate();
}
void TDateEdit::DoExit() {
  std::string t = Trim(FText);
  TDateTime d;
  if (!t.empty() && !TryStrToDate(t, d)) throw EConvertError(Format("'%s' is not a valid date", {t}));
  if (!t.empty()) SetDate(d);
  TButtonEdit::DoExit();
}

// ---------------------------------------------------------------- file and folder edits

TFilenameEdit::TFilenameEdit(TComponent *AOwner) : TComboEdit(AOwner) {}
void TFilenameEdit::ButtonClick(int index) {
  TComboEdit::ButtonClick(index);
  if (index != 0 || FReadOnly || !FEnabled) return;
  tl::DialogRequest req;
  req.kind = FSave ? tl::DialogRequest::SaveFile : tl::DialogRequest::OpenFile;
  req.Filter = FFilter;
  req.InitialDir = FInitialDir;
  req.Value = FileName();
  req.Text = FileName();
  tl::DialogReply reply;
  if (!tl::Dialogs().File(req, reply)) return;
  SetText(reply.Value);
  FModified = true;
  if (OnAfterDialog) OnAfterDialog(this);
}
void TDirectoryEdit::ButtonClick(int index) {
  TComboEdit::ButtonClick(index);
  if (index != 0 || FReadOnly || !FEnabled) return;
  std::string dir = Text();
  if (SelectDirectory("", "", dir)) {
    SetText(dir);
    FModified = true;
  }
}

// ---------------------------------------------------------------- currency and calculator

TCurrencyEdit::TCurrencyEdit(TComponent *AOwner) : TCustomEdit(AOwner) {
  FAlignment = taRightJustify;
  FText = Formatted();
}
std::string TCurrencyEdit::Formatted() const {
  std::string fmt = FDisplayFormat;
  if (fmt.empty()) fmt = FDecimalPlaces > 0 ? "#,##0." + std::string(static_cast<size_t>(FDecimalPlaces), '0') : "#,##0";
  return FormatFloat(fmt, FValue);
}
void TCurrencyEdit::SetValue(double v) {
  double f = std::pow(10.0, FDecimalPlaces);
  v = std::round(v * f) / f;
  bool changed = v != FValue;
  FValue = v;
  TCustomEdit::SetText(FInEdit ? FloatToStr(v) : Formatted());
  if (changed && OnValueChange) OnValueChange(this);
}
void TCurrencyEdit::SetDecimalPlaces(int d) {
  FDecimalPlaces = std::max(0, d);
  SetValue(FValue);
}
void TCurrencyEdit::SetDisplayFormat(const std::string &f) {
  FDisplayFormat = f;
  if (!FInEdit) TCustomEdit::SetText(Formatted());
}
bool TCurrencyEdit::KeyPress(char &key) {
  if (TCustomEdit::KeyPress(key)) return true;
  // The full stop and the comma both type the decimal separator.
  if (key == '.' || key == ',') key = FormatSettings.DecimalSeparator;
  unsigned char u = static_cast<unsigned char>(key);
  if (u >= 32 && !std::isdigit(u) && key != FormatSettings.DecimalSeparator && key != '-') {
    key = 0;
    return true;
  }
  return false;
}
void TCurrencyEdit::DoEnter() {
  // Editing shows the bare number.
  FInEdit = true;
  TCustomEdit::SetText(FValue == 0 && FText.empty() ? "" : FloatToStr(FValue));
  TCustomEdit::DoEnter();
}
void TCurrencyEdit::DoExit() {
  std::string t = StringReplace(Trim(FText), std::string(1, FormatSettings.ThousandSeparator), "");
  double v = 0;
  if (!t.empty() && !TryStrToFloat(t, v)) throw EConvertError(Format("'%s' is not a valid floating point value", {t}));
  FInEdit = false;
  SetValue(v);
  TCustomEdit::SetText(Formatted());
  TCustomEdit::DoExit();
}

namespace {
struct CalcParser {
  const std::string &s;
  size_t i = 0;
  void Skip() {
    while (i < s.size() && s[i] == ' ') ++i;
  }
  double Expr() {
    double v = Term();
    for (;;) {
      Skip();
      if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        char op = s[i++];
        double r = Term();
        v = op == '+' ? v + r : v - r;
      } else
        return v;
    }
  }
  double Term() {
    double v = Factor();
    for (;;) {
      Skip();
      if (i < s.size() && (s[i] == '*' || s[i] == '/')) {
        char op = s[i++];
        double r = Factor();
        if (op == '/' && r == 0) throw EZeroDivide("Floating point division by zero");
        v = op == '*' ? v * r : v / r;
      } else
        return v;
    }
  }
  double Factor() {
    Skip();
    if (i < s.size() && s[i] == '-') {
      ++i;
      return -Factor();
    }
    if (i < s.size() && s[i] == '(') {
      ++i;
      double v = Expr();
      Skip();
      if (i >= s.size() || s[i] != ')') throw EConvertError("Missing closing bracket");
      ++i;
      return v;
    }
    size_t start = i;
    while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == FormatSettings.DecimalSeparator))
      ++i;
    if (start == i) throw EConvertError(Format("'%s' is not a valid sum", {s}));
    return StrToFloat(s.substr(start, i - start));
  }
};
} // namespace

double TCalcEdit::Evaluate(const std::string &text) {
  std::string t = StringReplace(Trim(text), std::string(1, FormatSettings.ThousandSeparator), "");
  if (t.empty()) return 0;
  CalcParser p{t};
  double v = p.Expr();
  p.Skip();
  if (p.i != t.size()) throw EConvertError(Format("'%s' is not a valid sum", {text}));
  return v;
}
bool TCalcEdit::KeyPress(char &key) {
  if (key == '+' || key == '*' || key == '/' || key == '(' || key == ')') return TCustomEdit::KeyPress(key);
  return TCurrencyEdit::KeyPress(key);
}
bool TCalcEdit::KeyDown(WORD &key, TShiftState shift) {
  if (TCurrencyEdit::KeyDown(key, shift)) return true;
  if (key == VK_RETURN && shift == 0) {
    SetValue(Evaluate(FText));
    TCustomEdit::SetText(FloatToStr(FValue));
  }
  return false;
}
void TCalcEdit::DoExit() {
  double v = Evaluate(FText);
  FInEdit = false;
  SetValue(v);
  TCustomEdit::SetText(Formatted());
  TCustomEdit::DoExit();
}
