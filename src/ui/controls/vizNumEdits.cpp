#include "ui/controls/vizNumEdits.h"
#include "platform/vcl/Clipbrd.h"


#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "platform/rtl/TypInfo.h"
#include "platform/win/VirtualKeys.h"

TL_IMPLEMENT_COMPONENT(TCommonEdit, TCustomEdit)
TL_IMPLEMENT_COMPONENT(TvizRealEdit, TCommonEdit)
TL_IMPLEMENT_COMPONENT(TvizIntegerEdit, TCommonEdit)
TL_IMPLEMENT_COMPONENT(TvizCardinalEdit, TCommonEdit)
static const bool tl_numedits_registered = (RegisterClass(TvizRealEdit::StaticClass()),
                                            RegisterClass(TvizIntegerEdit::StaticClass()),
                                            RegisterClass(TvizCardinalEdit::StaticClass()), true);

TL_PUBLISHED(TCommonEdit) {
  P.Enum("Alignment", &TCommonEdit::Alignment, &TCommonEdit::SetAlignment, {"taLeftJustify", "taRightJustify", "taCenter"},
         "TAlignment");
  P.Boolean("AutoSelect", &TCommonEdit::AutoSelect, &TCommonEdit::SetAutoSelect);
  P.Integer("ColorNormal", &TCommonEdit::ColorNormal, &TCommonEdit::SetColorNormal).TypeName = "TColor";
  P.Integer("ColorWarning", &TCommonEdit::ColorWarning, &TCommonEdit::SetColorWarning).TypeName = "TColor";
  P.String("FormatString", &TCommonEdit::FormatString, &TCommonEdit::SetFormatString);
  P.Boolean("Validate", &TCommonEdit::Validate, &TCommonEdit::SetValidate);
  P.Event("OnOverflow", &TCommonEdit::OnOverflow);
  P.Event("OnUnderflow", &TCommonEdit::OnUnderflow);
}
// Value comes last so that a resource sets it after the format and the range.
TL_PUBLISHED(TvizRealEdit) {
  P.Float("MaxValue", &TvizRealEdit::MaxValue, &TvizRealEdit::SetMaxValue);
  P.Float("MinValue", &TvizRealEdit::MinValue, &TvizRealEdit::SetMinValue);
  P.Float("Value", &TvizRealEdit::Value, &TvizRealEdit::SetValue);
}
TL_PUBLISHED(TvizIntegerEdit) {
  P.Integer("MaxValue", &TvizIntegerEdit::MaxValue, &TvizIntegerEdit::SetMaxValue);
  P.Integer("MinValue", &TvizIntegerEdit::MinValue, &TvizIntegerEdit::SetMinValue);
  P.Integer("Value", &TvizIntegerEdit::Value, &TvizIntegerEdit::SetValue);
}
TL_PUBLISHED(TvizCardinalEdit) {
  P.Int64("MaxValue", &TvizCardinalEdit::MaxValue, &TvizCardinalEdit::SetMaxValue);
  P.Int64("MinValue", &TvizCardinalEdit::MinValue, &TvizCardinalEdit::SetMinValue);
  P.Int64("Value", &TvizCardinalEdit::Value, &TvizCardinalEdit::SetValue);
}

namespace tl::ui {

bool ReadDecimalText(const std::string &text, double &value) {
  const char sep = FormatSettings.DecimalSeparator;
  size_t i = 0, n = text.size();
  while (i < n && text[i] == ' ') ++i;
  std::string c; // the number in the C notation
  if (i < n && (text[i] == '+' || text[i] == '-')) c += text[i++];
  bool digits = false, separator = false;
  while (i < n) {
    if (text[i] >= '0' && text[i] <= '9') {
      digits = true;
      c += text[i++];
    } else if (text[i] == sep && !separator) {
      separator = true;
      c += '.';
      ++i;
    } else {
      break;
    }
  }
  if (!digits && !separator) return false;
  if (!digits) c += '0';
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    std::string exponent;
    if (i < n && (text[i] == '+' || text[i] == '-')) exponent += text[i++];
    bool expDigits = false;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
      expDigits = true;
      exponent += text[i++];
    }
    if (expDigits) c += "e" + exponent;
  }
  while (i < n && text[i] == ' ') ++i;
  if (i != n) return false;
  errno = 0;
  char *end = nullptr;
  double v = std::strtod(c.c_str(), &end);
  if (errno == ERANGE && std::isinf(v)) return false;
  value = v;
  return true;
}

bool ReadWholeText(const std::string &text, int64_t lo, int64_t hi, int64_t &value) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  unsigned long long v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + static_cast<unsigned>(text[i] - '0');
    if (v > (1ULL << 63)) return false;
  }
  if (!negative && v > static_cast<unsigned long long>(INT64_MAX)) return false;
  int64_t s = negative ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
  if (s < lo || s > hi) return false;
  value = s;
  return true;
}

} // namespace tl::ui

namespace {
std::string WithoutThousands(const std::string &text) {
  std::string out;
  for (char ch : text)
    if (ch != FormatSettings.ThousandSeparator) out += ch;
  return out;
}
std::string ClipboardText(bool &has) {
  std::string t = Clipboard()->AsText();
  has = !t.empty();
  return t;
}
void SetClipboardText(const std::string &text) { Clipboard()->SetAsText(text); }
// At most 255 characters of text from the 0-based position on.
std::string Tail(const std::string &text, size_t from) { return from >= text.size() ? std::string() : text.substr(from, 255); }
} // namespace

// ---------------------------------------------------------------- TCommonEdit

TCommonEdit::TCommonEdit(TComponent *AOwner) : TCustomEdit(AOwner) {}

void TCommonEdit::SetFormatString(const std::string &value) {
  FFormatString = value;
  UpdateText();
}

void TCommonEdit::SetValidate(bool value) {
  FValidate = value;
  UpdateText();
}

bool TCommonEdit::CandidateEmptyOrSign() const {
  return FCandidateText.empty() || FCandidateText == "-" || FCandidateText == "+";
}

int TCommonEdit::ClassifyKey(char) { return 2; }
void TCommonEdit::UpdateText() {}
bool TCommonEdit::CheckCandidate() { return true; }

std::string TCommonEdit::ReplaceSelection(const std::string &insert) const {
  const std::string t = Text();
  const size_t s = std::min(static_cast<size_t>(std::max(0, SelStart())), t.size());
  const size_t l = static_cast<size_t>(std::max(0, SelLength()));
  return t.substr(0, s) + insert + Tail(t, s + l);
}

bool TCommonEdit::AcceptKey(char key) {
  const std::string t = Text();
  const size_t s = std::min(static_cast<size_t>(std::max(0, SelStart())), t.size());
  const size_t l = static_cast<size_t>(std::max(0, SelLength()));
  switch (ClassifyKey(key)) {
  case 0:
    FCandidateText = t.substr(0, s) + key + Tail(t, s + l);
    return CheckCandidate();
  case 1:
    if (l > 0) FCandidateText = t.substr(0, s) + Tail(t, s + l);
    else FCandidateText = t.substr(0, s == 0 ? 0 : s - 1) + Tail(t, s);
    return CheckCandidate();
  default:
    return false;
  }
}

bool TCommonEdit::KeyPress(char &key) {
  if (key == '.') key = ',';
  if (!AcceptKey(key)) {
    key = 0;
    return true;
  }
  return TCustomEdit::KeyPress(key);
}

bool TCommonEdit::KeyDown(WORD &key, TShiftState shift) {
  const std::string t = Text();
  const size_t s = std::min(static_cast<size_t>(std::max(0, SelStart())), t.size());
  const size_t l = static_cast<size_t>(std::max(0, SelLength()));
  bool consumed = false;
  if (shift & ssCtrl) {
    if (key == 'C') {
      SetClipboardText(SelText());
      consumed = true;
    } else if (key == 'V') {
      bool has = false;
      std::string clip = ClipboardText(has);
      if (has) {
        FCandidateText = t.substr(0, s) + clip + Tail(t, s + l);
        if (CheckCandidate()) {
          SetSelText(clip);
          SetModified(true);
        }
      }
      consumed = true;
    } else if (key == 'X') {
      if (l > 0) {
        FCandidateText = ReplaceSelection("");
        if (CheckCandidate()) {
          SetClipboardText(SelText());
          SetSelText("");
          SetModified(true);
        }
      }
      consumed = true;
    }
  } else {
    if (key == VK_OEM_PERIOD) key = VK_OEM_COMMA;
    if (key == VK_DELETE) {
      FCandidateText = l > 0 ? ReplaceSelection("") : t.substr(0, s) + Tail(t, s + 1);
      if (!CheckCandidate()) consumed = true;
    }
  }
  if (consumed) {
    key = 0;
    return true;
  }
  return TCustomEdit::KeyDown(key, shift);
}

void TCommonEdit::DoEnter() {
  const bool byMouse = CurrentShiftState() & ssLeft;
  if (AutoSelect() && !byMouse) SelectAll();
  Font()->SetColor(FColorNormal);
  TWinControl::DoEnter();
}

void TCommonEdit::DoExit() {
  TCustomEdit::DoExit();
  UpdateText();
}

void TCommonEdit::ShowFormatted(const std::string &fallback, const std::vector<TVarRec> &args) {
  std::string text;
  try {
    text = Format(FFormatString, args);
  } catch (const Exception &) {
    text = fallback;
  }
  SetText(text);
}

void TCommonEdit::SignalClamp(bool above) {
  Font()->SetColor(FColorWarning);
  if (above) {
    if (OnOverflow) OnOverflow(this);
  } else if (OnUnderflow) {
    OnUnderflow(this);
  }
}

void TCommonEdit::SignalNormal() { Font()->SetColor(FColorNormal); }

// ---------------------------------------------------------------- TvizRealEdit

TvizRealEdit::TvizRealEdit(TComponent *AOwner) : TCommonEdit(AOwner) {
  FFormatString = "%g";
  SetCharCase(ecUpperCase);
  UpdateText();
}

int TvizRealEdit::ClassifyKey(char key) {
  if (key == '+' || key == ',' || key == '-' || (key >= '0' && key <= '9') || key == 'E' || key == 'e') return 0;
  if (key == 8) return 1;
  return 2;
}

bool TvizRealEdit::CheckCandidate() {
  double v = 0;
  return CandidateEmptyOrSign() || tl::ui::ReadDecimalText(FCandidateText, v);
}

double TvizRealEdit::GetValue() const {
  const std::string t = Text();
  if (t.empty()) return 0;
  double v = 0;
  return tl::ui::ReadDecimalText(WithoutThousands(t), v) ? v : FMinValue;
}

double TvizRealEdit::CheckRange(double value) { return Clamped(value, FMinValue, FMaxValue); }

void TvizRealEdit::SetValue(double value) {
  const double v = CheckRange(value);
  ShowFormatted(FloatToStr(v), {v});
}

void TvizRealEdit::UpdateText() { SetValue(GetValue()); }

// ---------------------------------------------------------------- TvizIntegerEdit

TvizIntegerEdit::TvizIntegerEdit(TComponent *AOwner) : TCommonEdit(AOwner) {
  FFormatString = "%d";
  UpdateText();
}

int TvizIntegerEdit::ClassifyKey(char key) {
  if (key == '+' || key == '-' || (key >= '0' && key <= '9')) return 0;
  if (key == 8) return 1;
  return 2;
}

bool TvizIntegerEdit::CheckCandidate() {
  int64_t v = 0;
  return CandidateEmptyOrSign() || tl::ui::ReadWholeText(FCandidateText, INT32_MIN, INT32_MAX, v);
}

int32_t TvizIntegerEdit::GetValue() const {
  const std::string t = Text();
  if (t.empty()) return 0;
  int64_t v = 0;
  return tl::ui::ReadWholeText(WithoutThousands(t), INT32_MIN, INT32_MAX, v) ? static_cast<int32_t>(v) : FMinValue;
}

int32_t TvizIntegerEdit::CheckRange(int32_t value) { return Clamped(value, FMinValue, FMaxValue); }

void TvizIntegerEdit::SetValue(int32_t value) {
  const int32_t v = CheckRange(value);
  ShowFormatted(IntToStr(v), {v});
}

void TvizIntegerEdit::UpdateText() { SetValue(GetValue()); }

// ---------------------------------------------------------------- TvizCardinalEdit

TvizCardinalEdit::TvizCardinalEdit(TComponent *AOwner) : TCommonEdit(AOwner) {
  FFormatString = "%u";
  UpdateText();
}

int TvizCardinalEdit::ClassifyKey(char key) {
  if (key >= '0' && key <= '9') return 0;
  if (key == 8) return 1;
  return 2;
}

bool TvizCardinalEdit::CheckCandidate() {
  int64_t v = 0;
  return CandidateEmptyOrSign() || tl::ui::ReadWholeText(FCandidateText, INT64_MIN, 4294967295LL, v);
}

uint32_t TvizCardinalEdit::GetValue() const {
  const std::string t = Text();
  if (t.empty()) return 0;
  int64_t v = 0;
  return tl::ui::ReadWholeText(t, INT64_MIN, INT64_MAX, v) ? static_cast<uint32_t>(static_cast<uint64_t>(v) & 0xFFFFFFFFu)
                                                           : FMinValue;
}

uint32_t TvizCardinalEdit::CheckRange(uint32_t value) { return Clamped(value, FMinValue, FMaxValue); }

void TvizCardinalEdit::SetValue(uint32_t value) {
  const uint32_t v = CheckRange(value);
  ShowFormatted(IntToStr(static_cast<int64_t>(v)), {static_cast<unsigned>(v)});
}

void TvizCardinalEdit::UpdateText() { SetValue(GetValue()); }
