#pragma once
// TReturnItemFormat: the short Dutch texts that lists of recurrence patterns show for a return
// item: the pattern ("elke werkdag"), how long it runs ("na %d keer"), its times ("van %s tot %s").
// Every fixed text passes through the translator before it is filled.

#include <string>

#include "planning/un_ReturnItem.h"

class TReturnItemFormat {
public:
  TReturnItemFormat();
  virtual ~TReturnItemFormat() = default;

  virtual void DailyText(const TReturnItem &item, std::string &text);
  virtual void WeeklyText(const TReturnItem &item, std::string &text);
  virtual void MonthlyText(const TReturnItem &item, std::string &text);
  virtual void YearlyText(const TReturnItem &item, std::string &text);

  void PeriodText(const TReturnItem &item, std::string &text);
  void TermText(const TReturnItem &item, std::string &text);
  void TimeText(const TReturnItem &item, bool longUntil, std::string &text);
  void AvailabilityText(const TReturnItem &item, std::string &text) { text = item.AvailabilityDescription; }

  std::string FormatDate(TDateTime date) const;
  std::string FormatShortTime(TDateTime time) const;
  std::string FormatLongTime(TDateTime time) const;

  std::string DateFormat = "d-M-yyyy";
  std::string ShortTimeFormat = "h:mm:ss";
  std::string LongTimeFormat = "hh:mm:ss";
};
