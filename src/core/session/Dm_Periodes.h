#pragma once
// The period division of the administration's year, answered from the period tables at the
// moment of asking: administration (book-year) periods with their closed state per journal,
// calculation (wage) periods, the calendar divisions and the national holidays.

#include <string>

#include "db/DM_Quorvanel.h"
#include "platform/rtl/DateUtils.h"

// Period division codes.
enum TPeriodDivision {
  pdYear = 1, pdHalfYear = 2, pdQuarter = 3, pdMonth = 4, pdFourWeeks = 5, pdTwoWeeks = 6, pdWeek = 7, pdDay = 8
};

class TDmPeriodes : public TDMQuorvanel {
  TL_CLASS(TDmPeriodes, TDMQuorvanel)
public:
  explicit TDmPeriodes(TComponent *owner = nullptr);

  const std::string &DatabaseName() const { return FDatabaseName; }
  void SetDatabaseName(const std::string &name);

  TDateTime GetAdminYearStart();
  TDateTime GetAdminYearEnd();
  TDateTime GetAdminPeriodStart(int number);
  TDateTime GetAdminPeriodEnd(int number);
  int GetFirstAdminPeriod();
  int GetLastAdminPeriod();
  int GetAdminPeriodCount();
  int GetAdminPeriodOfDate(TDateTime date);
  int GetAdminPeriodOfDateClamped(TDateTime date);
  void GetAdminPeriodDescription(int number, std::string &text);
  bool FirstAdminPeriodInJanuary();
  int GetPeriodKind();
  int GetAdminPeriodKind();
  bool IsPeriodClosed(int journal, int number);
  bool IsDateInClosedPeriod(int journal, TDateTime date);

  TDateTime GetCalcYearStart();
  TDateTime GetCalcYearEnd();
  TDateTime GetCalcPeriodStart(int number);
  TDateTime GetCalcPeriodEnd(int number);
  int GetCalcPeriodCount();
  int GetCalcPeriodOfDate(const std::string &databaseName, TDateTime date);
  void GetCalcPeriodDescription(int number, std::string &text);
  int GetLastCalculatedCalcPeriod();
  int GetFirstOpenCalcPeriod();

  int GetMonthPeriodOfDate(TDateTime date);
  int GetMonthOfDate(TDateTime date);
  int GetFourWeekPeriodOfDate(TDateTime date);
  int GetQuarterOfDate(TDateTime date);
  void GetMonthDescription(int month, std::string &text);
  void GetNationalHolidays(std::string &commaText);

  // Closing and re-opening (the bookkeeping's period window writes these).
  void ClosePeriod(int journal, int number);
  void OpenPeriod(int journal, int number);
  void ReopenPeriodForUser(int journal, int number, int user);

private:
  Variant Scalar(const std::string &sql, const std::vector<std::pair<std::string, Variant>> &params = {});
  TDateTime DateScalar(const std::string &sql, const std::vector<std::pair<std::string, Variant>> &params = {});
  int IntScalar(const std::string &sql, int none, const std::vector<std::pair<std::string, Variant>> &params = {});
  bool ClosingInForce() const;
  int UserCode() const;
  int KindOfCount(int rows, bool countAll);
  std::string FDatabaseName;
  TDateTime FCalcYearStart = -1.0;
};
