#pragma once
// TvizRangeEdit takes numbers and number ranges such as 1,3,5-9 and turns them into a condition
// on one column for report and selection queries; TvizAccountNumberEdit takes a Dutch bank
// account number and applies the eleven-test. Both check their text when the user leaves them
// and keep the focus until it passes.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/vcl/StdCtrls.h"

class TUniQuery;

class TvizRangeEdit : public TEdit {
  TL_CLASS(TvizRangeEdit, TEdit)
public:
  explicit TvizRangeEdit(TComponent *AOwner);

  const std::string &SqlFieldName() const { return FSqlFieldName; }
  void SetSqlFieldName(const std::string &value) { FSqlFieldName = value; }
  // The condition of the current text with its numbers written in, e.g.
  // ((FAC_NUMBER=1) or ((FAC_NUMBER>=5) and (FAC_NUMBER<=9))); empty for an empty text.
  std::string GetSqlText() const;
  std::string SqlText() const { return GetSqlText(); }
  // The same condition with every number as a parameter named ParamPrefix plus its number
  // (1, 2, ...); the values land in Params. Empty when the text holds no number.
  std::string GetSqlCondition(const std::string &paramPrefix, std::vector<std::pair<std::string, int32_t>> &params) const;
  // Adds "and" and the condition to the query's SQL and sets its parameters; nothing when the
  // text holds no number.
  void AddConditionTo(TUniQuery *query, const std::string &paramPrefix = "RANGE") const;
  // The version text of the control.
  std::string About() const { return "1.1"; }

  // Raises with the Dutch message of the first element that fails.
  void CheckRanges() const;
  bool KeyPress(char &key) override;
  void DoExit() override;

private:
  struct Element {
    bool IsRange;
    std::string Start, End;
  };
  std::vector<Element> Elements() const;
  std::string FSqlFieldName;
};

class TvizAccountNumberEdit : public TEdit {
  TL_CLASS(TvizAccountNumberEdit, TEdit)
public:
  explicit TvizAccountNumberEdit(TComponent *AOwner);
  // Raises "<text> is geen geldig bankrekeningnummer." for nine characters that fail the test.
  virtual void CheckAccountNumber();
  std::string About() const { return ""; }
  bool KeyPress(char &key) override;
  void DoExit() override;
};
