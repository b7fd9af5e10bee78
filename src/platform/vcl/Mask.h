#pragma once
// The mask edit: a text entered against a mask such as "!99/99/0000;1;_".
//
// Mask characters: 0 digit required, 9 digit optional, L letter required, l letter optional,
// A letter or digit required, a optional, C any character required, c optional, > upper case
// from here, < lower case, \ the next character is a literal. After the first ";" a 0 says the
// literals are not part of Text; after the second ";" the character shown in blanks.

#include "platform/vcl/StdCtrls.h"

TL_DECLARE_EXCEPTION(EDBEditError, Exception)

class TCustomMaskEdit : public TCustomEdit {
  TL_CLASS(TCustomMaskEdit, TCustomEdit)
public:
  explicit TCustomMaskEdit(TComponent *AOwner);
  const std::string &EditMask() const { return FEditMask; }
  void SetEditMask(const std::string &m);
  // The text with the literals and blanks as shown.
  std::string EditText() const;
  // Text without the literals when the mask says so; blanks dropped.
  std::string Text() const override;
  void SetText(const std::string &s) override;
  void UserTyped(const std::string &newText) override;
  // Raises EDBEditError "Invalid input value.  Use escape key to abandon changes" when a
  // required position is empty.
  void ValidateEdit() const;
  bool IsMasked() const { return !FEditMask.empty(); }
  void DoExit() override;
  void DoEnter() override;
  // Typed characters fill the next free position of the mask; Backspace clears the one before.
  bool KeyPress(char &key) override;
  bool KeyDown(WORD &key, TShiftState shift) override;

protected:
  void ShowEdit();
  struct Pos {
    char Kind = 0; // 0 literal, else the mask character
    char Literal = 0;
    int Case = 0;  // 1 upper, -1 lower
  };
  void ParseMask();
  bool Fits(const Pos &p, char c) const;
  std::string Apply(const std::string &input) const;
  std::string FEditMask;
  std::vector<Pos> FPositions;
  bool FSaveLiterals = true;
  char FBlank = '_';
  std::string FEdit; // one character per position
  int FCursor = 0;
};

class TMaskEdit : public TCustomMaskEdit {
  TL_CLASS(TMaskEdit, TCustomMaskEdit)
public:
  explicit TMaskEdit(TComponent *AOwner) : TCustomMaskEdit(AOwner) {}
};
