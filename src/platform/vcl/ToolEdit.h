#pragma once
// Edits with buttons and typed values: spin edit, button edit with indexed buttons, combo
// edit, date edit with today and clear, file-name and folder edits, currency and calculator
// edits.

#include <string>
#include <vector>

#include "platform/rtl/DateUtils.h"
#include "platform/vcl/StdCtrls.h"

class TSpinEdit : public TCustomEdit {
  TL_CLASS(TSpinEdit, TCustomEdit)
public:
  explicit TSpinEdit(TComponent *AOwner);
  int Value() const;
  void SetValue(int v);
  int MinValue() const { return FMinValue; }
  int MaxValue() const { return FMaxValue; }
  void SetMinValue(int v) { FMinValue = v; }
  void SetMaxValue(int v) { FMaxValue = v; }
  int Increment() const { return FIncrement; }
  void SetIncrement(int v) { FIncrement = v; }
  // The up and down buttons (and the arrow keys).
  void StepUp() { SetValue(Value() + FIncrement); }
  void StepDown() { SetValue(Value() - FIncrement); }
  bool KeyDown(WORD &key, TShiftState shift) override;
  bool KeyPress(char &key) override;

private:
  int Clamp(int v) const;
  int FMinValue = 0, FMaxValue = 0, FIncrement = 1;
};

// One button of a button edit.
struct TEditButton {
  std::string Caption;
  std::string Hint;
  bool Visible = true;
  bool Enabled = true;
  bool Default = false;
};
using TButtonClickEvent = std::function<void(TObject *Sender, int ButtonIndex)>;

// An edit with buttons at its right end; OnButtonClick tells which button by index.
class TButtonEdit : public TCustomEdit {
  TL_CLASS(TButtonEdit, TCustomEdit)
public:
  explicit TButtonEdit(TComponent *AOwner);
  ~TButtonEdit() override;
  int ButtonCount() const { return static_cast<int>(FButtons.size()); }
  TEditButton &Buttons(int index);
  int AddButton(const std::string &caption = "...");
  void ClearButtons();
  void ButtonsChanged();
  // A user's click on a button (disabled or hidden buttons do nothing).
  virtual void ButtonClick(int index);
  // Ctrl+Enter presses the default button, as the platform's button edits do.
  bool KeyDown(WORD &key, TShiftState shift) override;
  TButtonClickEvent OnButtonClick;

protected:
  void *CreateWidget(void *parentWidget) override;
  void *InnerEdit() const;
  void UpdateWidget(unsigned changes) override;
  std::vector<TEditButton> FButtons;
};

// The edit with one button that opens a choice (a folder, a file, a look-up).
class TComboEdit : public TButtonEdit {
  TL_CLASS(TComboEdit, TButtonEdit)
public:
  explicit TComboEdit(TComponent *AOwner);
  bool DirectInput() const { return FDirectInput; }
  void SetDirectInput(bool v);

private:
  bool FDirectInput = true;
};

// A date: typed in the short date format, or picked; buttons 0 "Today" and 1 "Clear".
// The empty date is 0.
class TDateEdit : public TButtonEdit {
  TL_CLASS(TDateEdit, TButtonEdit)
public:
  explicit TDateEdit(TComponent *AOwner);
  TDateTime Date() const { return FDate; }
  void SetDate(TDateTime d);
  void Today() { UserSetDate(::Date()); }
  void ClearDate() { UserSetDate(0); }
  bool Empty() const { return FDate == 0; }
  void UserTyped(const std::string &newText) override;
  void ButtonClick(int index) override;
  // Reads the typed text; a text that is no date raises EConvertError and keeps the focus.
  void DoExit() override;
  TNotifyEvent OnDateChange;

protected:
  void UserSetDate(TDateTime d);
  TDateTime FDate = 0;
  bool FSettingDate = false;
};

// A file name with a button that asks the dialog service for it.
class TFilenameEdit : public TComboEdit {
  TL_CLASS(TFilenameEdit, TComboEdit)
public:
  explicit TFilenameEdit(TComponent *AOwner);
  std::string FileName() const { return Text(); }
  void SetFileName(const std::string &f) { SetText(f); }
  const std::string &Filter() const { return FFilter; }
  void SetFilter(const std::string &f) { FFilter = f; }
  const std::string &InitialDir() const { return FInitialDir; }
  void SetInitialDir(const std::string &d) { FInitialDir = d; }
  bool SaveDialog() const { return FSave; }
  void SetSaveDialog(bool v) { FSave = v; }
  void ButtonClick(int index) override;
  TNotifyEvent OnAfterDialog;

private:
  std::string FFilter = "All files (*.*)|*.*";
  std::string FInitialDir;
  bool FSave = false;
};

class TDirectoryEdit : public TComboEdit {
  TL_CLASS(TDirectoryEdit, TComboEdit)
public:
  explicit TDirectoryEdit(TComponent *AOwner) : TComboEdit(AOwner) {}
  void ButtonClick(int index) override;
};

// A number shown with thousands separators and the given decimals; typed with the decimal
// separator of the format settings ("." types "," in the Dutch settings).
class TCurrencyEdit : public TCustomEdit {
  TL_CLASS(TCurrencyEdit, TCustomEdit)
public:
  explicit TCurrencyEdit(TComponent *AOwner);
  double Value() const { return FValue; }
  void SetValue(double v);
  int DecimalPlaces() const { return FDecimalPlaces; }
  void SetDecimalPlaces(int d);
  // "#,##0.00" style; empty: thousands separators with DecimalPlaces decimals.
  const std::string &DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const std::string &f);
  bool KeyPress(char &key) override;
  void DoExit() override;
  void DoEnter() override;
  TNotifyEvent OnValueChange;

protected:
  std::string Formatted() const;
  double FValue = 0;
  int FDecimalPlaces = 2;
  std::string FDisplayFormat;
  bool FInEdit = false;
};

// A number edit that also takes a small sum ("12,5*4+1") and works it out on Enter or exit.
class TCalcEdit : public TCurrencyEdit {
  TL_CLASS(TCalcEdit, TCurrencyEdit)
public:
  explicit TCalcEdit(TComponent *AOwner) : TCurrencyEdit(AOwner) {}
  bool KeyPress(char &key) override;
  bool KeyDown(WORD &key, TShiftState shift) override;
  void DoExit() override;
  // Works out + - * / and brackets with the decimal separator of the settings; raises
  // EConvertError for a text that is no sum.
  static double Evaluate(const std::string &text);
};
