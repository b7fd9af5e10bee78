#include "ui/controls/vizRangeEdit.h"
#include "platform/vcl/Clipbrd.h"


#include "core/objects/un_SharedRoutines.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfo.h"
#include "platform/unidac/Uni.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_COMPONENT(TvizRangeEdit, TEdit)
TL_IMPLEMENT_COMPONENT(TvizAccountNumberEdit, TEdit)
static const bool tl_rangeedits_registered = (RegisterClass(TvizRangeEdit::StaticClass()),
                                              RegisterClass(TvizAccountNumberEdit::StaticClass()), true);

TL_PUBLISHED(TvizRangeEdit) {
  P.String("SqlFieldName", &TvizRangeEdit::SqlFieldName, &TvizRangeEdit::SetSqlFieldName);
  P.String("SqlText", &TvizRangeEdit::SqlText);
  P.String("About", &TvizRangeEdit::About);
}
TL_PUBLISHED(TvizAccountNumberEdit) { P.String("About", &TvizAccountNumberEdit::About); }

namespace {

// An optional sign and decimal digits within the 32-bit range.
bool ReadWhole(const std::string &text, int32_t &value) { return TryStrToInt(text, value) && !text.empty() &&
                                                                 text.find_first_not_of("+-0123456789") == std::string::npos; }

// The column name as the control's designer wrote it; anything but a plain (dotted) column name
// is refused, so that the condition can never carry more than a comparison.
void CheckColumnName(const std::string &name) {
  bool ok = !name.empty();
  for (char ch : name)
    if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '.' || ch == '$')) ok = false;
  if (!ok) throw Exception(TranslateText("Ongeldige kolomnaam voor een bereik: ") + name);
}

// Shows the refusal of a text in a plain message box.
void Refuse(const std::string &message) { MessageDlg(message, mtCustom, TMsgDlgButtons{mbOK}); }

} // namespace

// ---------------------------------------------------------------- range edit

TvizRangeEdit::TvizRangeEdit(TComponent *AOwner) : TEdit(AOwner) {}

std::vector<TvizRangeEdit::Element> TvizRangeEdit::Elements() const {
  std::vector<Element> out;
  const std::string t = Text();
  std::string cur;
  auto flush = [&] {
    Element e{false, cur, ""};
    size_t dash = cur.find('-');
    if (dash != std::string::npos) {
      e.IsRange = true;
      e.Start = cur.substr(0, dash);
      e.End = cur.substr(dash + 1, 100);
    }
    out.push_back(e);
    cur.clear();
  };
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == ',') {
      flush();
    } else if (t[i] == ' ') {
      if (!cur.empty()) flush();
    } else {
      cur += t[i];
    }
  }
  flush();
  return out;
}

void TvizRangeEdit::CheckRanges() const {
  if (Text().empty()) return;
  for (const Element &e : Elements()) {
    if (!e.IsRange) continue;
    int32_t a = 0, b = 0;
    if (!ReadWhole(e.Start, a)) throw Exception(TranslateText("U moet een startwaarde opgeven."));
    if (!ReadWhole(e.End, b)) throw Exception(TranslateText("U moet een eindwaarde opgeven."));
    if (a >= b) throw Exception(TranslateText("De startwaarde moet kleiner zijn dan de eindwaarde."));
  }
}

std::string TvizRangeEdit::GetSqlText() const {
  if (Text().empty()) return "";
  const std::string &f = FSqlFieldName;
  std::string cond;
  for (const Element &e : Elements()) {
    int32_t a = 0, b = 0;
    // The numbers are written as read, never as typed, so nothing else reaches the SQL.
    if (!e.IsRange) {
      if (ReadWhole(e.Start, a)) cond += "(" + f + "=" + IntToStr(a) + ") or ";
    } else if (ReadWhole(e.Start, a) && ReadWhole(e.End, b)) {
      cond += "((" + f + ">=" + IntToStr(a) + ") and (" + f + "<=" + IntToStr(b) + ")) or ";
    }
  }
  // A text without any number gives no condition at all rather than an empty "()".
  if (cond.empty()) return "";
  cond = Trim(cond);
  if (cond.size() >= 3 && cond.compare(cond.size() - 3, 3, " or") == 0) cond.erase(cond.size() - 3);
  return "(" + cond + ")";
}

std::string TvizRangeEdit::GetSqlCondition(const std::string &paramPrefix,
                                           std::vector<std::pair<std::string, int32_t>> &params) const {
  params.clear();
  if (Text().empty()) return "";
  CheckColumnName(FSqlFieldName);
  const std::string &f = FSqlFieldName;
  auto param = [&](int32_t v) {
    std::string name = paramPrefix + IntToStr(static_cast<int64_t>(params.size()) + 1);
    params.emplace_back(name, v);
    return ":" + name;
  };
  std::string cond;
  for (const Element &e : Elements()) {
    int32_t a = 0, b = 0;
    if (!e.IsRange) {
      if (ReadWhole(e.Start, a)) cond += "(" + f + "=" + param(a) + ") or ";
    } else if (ReadWhole(e.Start, a) && ReadWhole(e.End, b)) {
      std::string pa = param(a);
      cond += "((" + f + ">=" + pa + ") and (" + f + "<=" + param(b) + ")) or ";
    }
  }
  if (cond.empty()) return "";
  cond.erase(cond.size() - 4);
  return "(" + cond + ")";
}

void TvizRangeEdit::AddConditionTo(TUniQuery *query, const std::string &paramPrefix) const {
  std::vector<std::pair<std::string, int32_t>> params;
  std::string cond = GetSqlCondition(paramPrefix, params);
  if (cond.empty()) return;
  query->SQL()->Add("and " + cond);
  for (const auto &p : params) query->ParamByName(p.first)->SetAsInteger(p.second);
}

bool TvizRangeEdit::KeyPress(char &key) {
  if (TEdit::KeyPress(key)) return true;
  const bool allowed = key == 8 || key == ',' || key == '-' || (key >= '0' && key <= '9') || key == 127;
  if (!allowed) {
    key = 0;
    return true;
  }
  return false;
}

void TvizRangeEdit::DoExit() {
  try {
    CheckRanges();
  } catch (const Exception &e) {
    Refuse(e.Message());
    SetFocus();
    return;
  }
  TEdit::DoExit();
}

// ---------------------------------------------------------------- account-number edit

TvizAccountNumberEdit::TvizAccountNumberEdit(TComponent *AOwner) : TEdit(AOwner) {}

void TvizAccountNumberEdit::CheckAccountNumber() {
  const std::string t = Text();
  if (t.size() == 9 && CheckBankAccountNumber(t) != 0)
    throw Exception(Format(TranslateText("%s is geen geldig bankrekeningnummer."), {t}));
}

bool TvizAccountNumberEdit::KeyPress(char &key) {
  const bool modifier = CurrentShiftState() & (ssShift | ssCtrl | ssAlt);
  const bool allowed = key == 8 || key == ',' || key == '-' || (key >= '0' && key <= '9');
  if (!modifier && !allowed) {
    key = 0;
    return true;
  }
  return TEdit::KeyPress(key);
}

void TvizAccountNumberEdit::DoExit() {
  try {
    CheckAccountNumber();
  } catch (const Exception &e) {
    Refuse(e.Message());
    SetFocus();
    return;
  }
  TEdit::DoExit();
}
