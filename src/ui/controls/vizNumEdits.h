#pragma once
// Number edits: TvizRealEdit (decimal numbers), TvizIntegerEdit (whole numbers) and
// TvizCardinalEdit (unsigned whole numbers) on their shared base TCommonEdit. Every typed key
// is tested against the text it would give, the full stop types the regional decimal comma,
// the value shows through a format template and can be clamped into a range, the font taking
// the warning colour when it was. Code reads and writes the number through Value.

#include <cstdint>
#include <string>

#include <vector>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/StdCtrls.h"

class TCommonEdit : public TCustomEdit {
  TL_CLASS(TCommonEdit, TCustomEdit)
public:
  explicit TCommonEdit(TComponent *AOwner);

  const std::string &FormatString() const { return FFormatString; }
  void SetFormatString(const std::string &value);
  // The text the edit would hold after the key under test.
  const std::string &CandidateText() const { return FCandidateText; }
  bool Validate() const { return FValidate; }
  void SetValidate(bool value);
  TColor ColorNormal() const { return FColorNormal; }
  void SetColorNormal(TColor value) { FColorNormal = value; }
  TColor ColorWarning() const { return FColorWarning; }
  void SetColorWarning(TColor value) { FColorWarning = value; }
  TNotifyEvent OnOverflow;
  TNotifyEvent OnUnderflow;

  // 0 insert, 1 delete before the cursor, 2 refuse.
  virtual bool AcceptKey(char key);
  virtual int ClassifyKey(char key);
  virtual void UpdateText();
  virtual bool CheckCandidate();

  bool KeyPress(char &key) override;
  bool KeyDown(WORD &key, TShiftState shift) override;
  void DoEnter() override;
  void DoExit() override;

protected:
  // True when the candidate is empty or a lone sign.
  bool CandidateEmptyOrSign() const;
  // Shows a formatted number; a template that does not fit the number shows it plainly.
  void ShowFormatted(const std::string &fallback, const std::vector<TVarRec> &args);
  // The colour and events of a clamp.
  void SignalClamp(bool above);
  void SignalNormal();
  // The value within lo..hi when validating, with the colour and events of a clamp: the range
  // check of every number edit.
  template <class T> T Clamped(T value, T lo, T hi) {
    SignalNormal();
    if (!FValidate) return value;
    if (value < lo) {
      SignalClamp(false);
      return lo;
    }
    if (value > hi) {
      SignalClamp(true);
      return hi;
    }
    return value;
  }

  std::string FFormatString;
  std::string FCandidateText;
  bool FValidate = false;
  TColor FColorNormal = clBlack;
  TColor FColorWarning = clRed;

private:
  // The current text with the selection replaced by insert.
  std::string ReplaceSelection(const std::string &insert) const;
};

class TvizRealEdit : public TCommonEdit {
  TL_CLASS(TvizRealEdit, TCommonEdit)
public:
  explicit TvizRealEdit(TComponent *AOwner);
  double MinValue() const { return FMinValue; }
  void SetMinValue(double v) { FMinValue = v; }
  double MaxValue() const { return FMaxValue; }
  void SetMaxValue(double v) { FMaxValue = v; }
  double GetValue() const;
  double Value() const { return GetValue(); }
  void SetValue(double value);
  double CheckRange(double value);

  int ClassifyKey(char key) override;
  void UpdateText() override;
  bool CheckCandidate() override;

private:
  double FMinValue = 0;
  double FMaxValue = 0;
};

class TvizIntegerEdit : public TCommonEdit {
  TL_CLASS(TvizIntegerEdit, TCommonEdit)
public:
  explicit TvizIntegerEdit(TComponent *AOwner);
  int32_t MinValue() const { return FMinValue; }
  void SetMinValue(int32_t v) { FMinValue = v; }
  int32_t MaxValue() const { return FMaxValue; }
  void SetMaxValue(int32_t v) { FMaxValue = v; }
  int32_t GetValue() const;
  int32_t Value() const { return GetValue(); }
  void SetValue(int32_t value);
  int32_t CheckRange(int32_t value);

  int ClassifyKey(char key) override;
  void UpdateText() override;
  bool CheckCandidate() override;

private:
  int32_t FMinValue = 0;
  int32_t FMaxValue = 0;
};

class TvizCardinalEdit : public TCommonEdit {
  TL_CLASS(TvizCardinalEdit, TCommonEdit)
public:
  explicit TvizCardinalEdit(TComponent *AOwner);
  uint32_t MinValue() const { return FMinValue; }
  void SetMinValue(uint32_t v) { FMinValue = v; }
  uint32_t MaxValue() const { return FMaxValue; }
  void SetMaxValue(uint32_t v) { FMaxValue = v; }
  uint32_t GetValue() const;
  uint32_t Value() const { return GetValue(); }
  void SetValue(uint32_t value);
  uint32_t CheckRange(uint32_t value);

  int ClassifyKey(char key) override;
  void UpdateText() override;
  bool CheckCandidate() override;

private:
  uint32_t FMinValue = 0;
  uint32_t FMaxValue = 0;
};

namespace tl::ui {
// A decimal number as the number edits read it: blanks, a sign, digits with at most one
// regional decimal separator (a digit or the separator at least), an optional exponent, blanks.
bool ReadDecimalText(const std::string &text, double &value);
// An optional sign and decimal digits within lo..hi.
bool ReadWholeText(const std::string &text, int64_t lo, int64_t hi, int64_t &value);
} // namespace tl::ui
