#include "platform/vcl/Mask.h"

#include <algorithm>
#include <cctype>

TL_IMPLEMENT_CLASS(TCustomMaskEdit, TCustomEdit)
TL_IMPLEMENT_COMPONENT(TMaskEdit, TCustomMaskEdit)

TCustomMaskEdit::TCustomMaskEdit(TComponent *AOwner) : TCustomEdit(AOwner) {}

void TCustomMaskEdit::SetEditMask(const std::string &m) {
  FEditMask = m;
  ParseMask();
  std::string current = Text();
  FEdit = Apply(current);
  FText = EditText();
  Changed(chText);
}

void TCustomMaskEdit::ParseMask() {
  FPositions.clear();
  FSaveLiterals = true;
  FBlank = '_';
  std::string body = FEditMask;
  // The two fields after ";" belong to the mask's options, not to its characters.
  size_t s1 = std::string::npos;
  for (size_t i = 0; i < body.size(); ++i) {
    if (body[i] == '\\') {
      ++i;
      continue;
    }
    if (body[i] == ';') {
      s1 = i;
      break;
    }
  }
  if (s1 != std::string::npos) {
    std::string opts = body.substr(s1 + 1);
    body = body.substr(0, s1);
    size_t s2 = opts.find(';');
    std::string save = s2 == std::string::npos ? opts : opts.substr(0, s2);
    if (save == "0") FSaveLiterals = false;
    if (s2 != std::string::npos && s2 + 1 < opts.size()) FBlank = opts[s2 + 1];
  }
  int caseMode = 0;
  for (size_t i = 0; i < body.size(); ++i) {
    char c = body[i];
    if (c == '>') {
      caseMode = (i + 1 < body.size() && body[i + 1] == '<') ? (++i, 0) : 1;
      continue;
    }
    if (c == '<') {
      caseMode = -1;
      continue;
    }
    if (c == '!') continue;
    Pos p;
    p.Case = caseMode;
    if (c == '\\' && i + 1 < body.size()) {
      p.Literal = body[++i];
    } else if (std::string("09#LlAaCc").find(c) != std::string::npos) {
      p.Kind = c;
    } else {
      p.Literal = c;
    }
    FPositions.push_back(p);
  }
}

bool TCustomMaskEdit::Fits(const Pos &p, char c) const {
  unsigned char u = static_cast<unsigned char>(c);
  switch (p.Kind) {
  case '0':
  case '9': return std::isdigit(u);
  case '#': return std::isdigit(u) || c == '+' || c == '-';
  case 'L':
  case 'l': return std::isalpha(u);
  case 'A':
  case 'a': return std::isalnum(u);
  case 'C':
  case 'c': return true;
  default: return false;
  }
}

std::string TCustomMaskEdit::Apply(const std::string &input) const {
  std::string out;
  size_t k = 0;
  for (const Pos &p : FPositions) {
    if (!p.Kind) {
      out += p.Literal;
      if (k < input.size() && input[k] == p.Literal) ++k;
      continue;
    }
    while (k < input.size() && !Fits(p, input[k]) && input[k] != FBlank && input[k] != ' ') ++k;
    if (k < input.size()) {
      char c = input[k++];
      if (c == ' ' || c == FBlank) c = ' ';
      if (p.Case > 0) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (p.Case < 0) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      out += c;
    } else {
      out += ' ';
    }
  }
  return out;
}

std::string TCustomMaskEdit::EditText() const {
  if (!IsMasked()) return FText;
  std::string s = FEdit;
  for (size_t i = 0; i < s.size() && i < FPositions.size(); ++i)
    if (FPositions[i].Kind && s[i] == ' ') s[i] = FBlank;
  return s;
}

std::string TCustomMaskEdit::Text() const {
  if (!IsMasked()) return FText;
  std::string s;
  for (size_t i = 0; i < FEdit.size() && i < FPositions.size(); ++i) {
    if (!FPositions[i].Kind && !FSaveLiterals) continue;
    s += FEdit[i];
  }
  return TrimRight(s);
}

void TCustomMaskEdit::SetText(const std::string &s) {
  if (!IsMasked()) {
    TCustomEdit::SetText(s);
    return;
  }
  FEdit = Apply(s);
  std::string shown = EditText();
  if (shown == FText) return;
  FText = shown;
  Changed(chText);
  Change();
}

void TCustomMaskEdit::UserTyped(const std::string &newText) {
  if (!IsMasked()) {
    TCustomEdit::UserTyped(newText);
    return;
  }
  if (FReadOnly) {
    Changed(chText);
    return;
  }
  FEdit = Apply(newText);
  FText = EditText();
  FModified = true;
  Changed(chText);
  Change();
}

void TCustomMaskEdit::ValidateEdit() const {
  if (!IsMasked()) return;
  bool any = false;
  for (size_t i = 0; i < FPositions.size() && i < FEdit.size(); ++i)
    if (FPositions[i].Kind && FEdit[i] != ' ') any = true;
  if (!any) return; // an empty field is left to the data
  for (size_t i = 0; i < FPositions.size(); ++i) {
    char k = FPositions[i].Kind;
    bool required = k == '0' || k == 'L' || k == 'A' || k == 'C';
    if (required && (i >= FEdit.size() || FEdit[i] == ' '))
      throw EDBEditError("Invalid input value.  Use escape key to abandon changes");
  }
}

void TCustomMaskEdit::DoExit() {
  ValidateEdit();
  TCustomEdit::DoExit();
}

void TCustomMaskEdit::DoEnter() {
  FCursor = 0;
  TCustomEdit::DoEnter();
}

void TCustomMaskEdit::ShowEdit() {
  FText = EditText();
  FModified = true;
  Changed(chText);
  SetSelStart(FCursor);
  Change();
}

bool TCustomMaskEdit::KeyPress(char &key) {
  if (TCustomEdit::KeyPress(key)) return true;
  if (!IsMasked() || static_cast<unsigned char>(key) < 32) return false;
  if (FReadOnly) {
    key = 0;
    return true;
  }
  if (FEdit.size() != FPositions.size()) FEdit = Apply("");
  size_t p = static_cast<size_t>(std::max(0, FCursor));
  while (p < FPositions.size() && !FPositions[p].Kind) ++p;
  if (p < FPositions.size() && Fits(FPositions[p], key)) {
    char c = key;
    if (FPositions[p].Case > 0) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (FPositions[p].Case < 0) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    FEdit[p] = c;
    FCursor = static_cast<int>(p) + 1;
    ShowEdit();
  }
  key = 0;
  return true;
}

bool TCustomMaskEdit::KeyDown(WORD &key, TShiftState shift) {
  if (TCustomEdit::KeyDown(key, shift)) return true;
  if (!IsMasked() || FReadOnly) return false;
  if (key == VK_BACK) {
    int p = FCursor - 1;
    while (p >= 0 && !FPositions[static_cast<size_t>(p)].Kind) --p;
    if (p >= 0) {
      FEdit[static_cast<size_t>(p)] = ' ';
      FCursor = p;
      ShowEdit();
    }
    return true;
  }
  if (key == VK_DELETE) {
    size_t p = static_cast<size_t>(std::max(0, FCursor));
    if (p < FEdit.size() && FPositions[p].Kind) {
      FEdit[p] = ' ';
      ShowEdit();
    }
    return true;
  }
  return false;
}
