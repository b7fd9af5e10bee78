#pragma once
// The administration's settings in TBL_INSTELLINGEN: one text per key, module and user.
// GetSetting reads one value with a default; SetSetting writes it, updating the row or adding
// one. Booleans are stored as "T"/"F", numbers in decimal.

#include <map>
#include <string>
#include <tuple>

#include "core/session/QvConstants.h"
#include "core/session/SessionUtils.h"
#include "db/DM_Quorvanel.h"
#include "platform/rtl/DateUtils.h"

class TDmInstellingen : public TDMQuorvanel {
  TL_CLASS(TDmInstellingen, TDMQuorvanel)
public:
  explicit TDmInstellingen(TComponent *owner = nullptr);

  // The value of exactly one row; the default when there is none or when the key stands twice
  // for the module and user. User <= 0 reads the administration-wide row (INS_USER empty or
  // the given number); a user's read never falls back to the administration-wide value.
  std::string GetSetting(const std::string &key, const std::string &defaultValue, int module, int user);
  // Updates the row (all rows of a key that stands twice, which are then folded into one) or
  // inserts it, in one transaction. A failure raises ESettingsException and stores nothing.
  // A key this module read before is written only while it is as read: a value another user
  // stored since is refused (ESettingsException with the data layer's clear text), and a value
  // left as read is not written at all, so nothing another user stored is overwritten.
  void SetSetting(const std::string &key, const std::string &value, int module, int user);
  // DS_DESCRIPTION of the one row of the group with that value, translated when a translation
  // of "TBL_DESCRIPTIONS_<group>_<value>" exists; empty otherwise.
  std::string GetDescription(const std::string &group, int value);

  // The turn of the year in which news messages are compulsory: 15 November to 15 February.
  static void GetNewYearWindow(TDateTime &from, TDateTime &until, TDateTime today = 0);
  static bool InNewYearWindow(TDateTime today = 0);

private:
  // What GetSetting found per key, module and user: the one row's value, or no row (none, or a
  // key that stood twice).
  struct TAsRead {
    bool Found = false;
    std::string Value;
  };
  std::map<std::tuple<std::string, int, int>, TAsRead> FAsRead;
};

// Class-less access through a short-lived settings module on the open administration.
std::string GetSetting(const std::string &key, const std::string &defaultValue, int module = 0, int user = 0);
void SetSetting(const std::string &key, const std::string &value, int module = 0, int user = 0);

