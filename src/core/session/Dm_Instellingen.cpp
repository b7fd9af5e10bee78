#include "core/session/Dm_Instellingen.h"

#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "platform/unidac/UniError.h"

TL_IMPLEMENT_COMPONENT(TDmInstellingen, TDMQuorvanel)

TDmInstellingen::TDmInstellingen(TComponent *owner) : TDMQuorvanel(owner) {}

namespace {
// The user condition: a user's own row, or for the administration the rows without user.
std::string UserCondition(int user) {
  return user <= 0 ? "((INS_USER is NULL) or (INS_USER = :INS_USER))" : "(INS_USER = :INS_USER)";
}
} // namespace

std::string TDmInstellingen::GetSetting(const std::string &key, const std::string &defaultValue, int module,
                                        int user) {
  qryQv->Close();
  tl::db::OpenWith(*qryQv,
                   "select INS_VALUE from TBL_INSTELLINGEN where (INS_DESCRIPTION = :Instelling) and "
                   "(INS_MODULE = :INS_MODULE) and " +
                       UserCondition(user),
                   {{"Instelling", key}, {"INS_MODULE", module}, {"INS_USER", user <= 0 ? 0 : user}});
  std::string result = defaultValue;
  int rows = 0;
  std::string value;
  for (qryQv->First(); !qryQv->Eof() && rows < 2; qryQv->Next()) {
    ++rows;
    value = qryQv->Fields()[0]->AsString();
  }
  if (rows == 1)
    result = value;
  FAsRead[{key, module, user <= 0 ? 0 : user}] = {rows == 1, value};
  qryQv->Close();
  return result;
}

void TDmInstellingen::SetSetting(const std::string &key, const std::string &value, int module, int user) {
  const std::string db = qryQv->DatabaseName().empty() ? DefaultDatabaseName : qryQv->DatabaseName();
  const std::string userCond =
      user <= 0 ? "((INS_USER is NULL) or (INS_USER = 0))" : "(INS_USER = :INS_USER)";
  const auto readKey = std::make_tuple(key, module, user <= 0 ? 0 : user);
  const auto read = FAsRead.find(readKey);
  // Left as it was read: writing it back could only undo what another user stored since.
  if (read != FAsRead.end() && read->second.Found && read->second.Value == value)
    return;
  try {
    tl::session::TTransactionScope tr(db);
    auto q = NewQuery(db);
    const auto refuse = [] {
      try {
        throw ERecordChanged("update TBL_INSTELLINGEN");
      } catch (...) {
        tl::db::RethrowInUsersWords();
      }
    };
    if (read != FAsRead.end() && read->second.Found) {
      // The one row as read, in the same statement that changes it.
      q->SQL()->SetText("update TBL_INSTELLINGEN set INS_VALUE = :INS_VALUE, INS_DATE_MODIFIED = 'NOW' where "
                        "(INS_DESCRIPTION = :INS_DESCRIPTION) and (INS_MODULE = :INS_MODULE) and " +
                        userCond + " and coalesce(INS_VALUE, '') = :AS_READ");
      q->ParamByName("AS_READ")->SetAsString(read->second.Value);
    } else {
      q->SQL()->SetText("update TBL_INSTELLINGEN set INS_VALUE = :INS_VALUE, INS_DATE_MODIFIED = 'NOW' where "
                        "(INS_DESCRIPTION = :INS_DESCRIPTION) and (INS_MODULE = :INS_MODULE) and " +
                        userCond);
    }
    q->ParamByName("INS_VALUE")->SetAsString(value);
    q->ParamByName("INS_DESCRIPTION")->SetAsString(key);
    q->ParamByName("INS_MODULE")->SetAsInteger(module);
    if (user > 0)
      q->ParamByName("INS_USER")->SetAsInteger(user);
    try {
      q->ExecSQL();
    } catch (const ERecordChanged &) {
      tl::db::RethrowInUsersWords();
    } catch (const ERecordLocked &) {
      tl::db::RethrowInUsersWords();
    }
    const int changed = q->RowsAffected();
    if (read != FAsRead.end() && read->second.Found && changed == 0)
      refuse(); // changed or removed by another user since it was read
    // Read as absent, stored by another user since: the one row found is theirs.
    if (read != FAsRead.end() && !read->second.Found && changed == 1)
      refuse();
    if (changed == 0) {
      tl::db::ExecWith(db,
                       "insert into TBL_INSTELLINGEN (INS_ID, INS_DESCRIPTION, INS_VALUE, INS_MODULE, INS_USER, "
                       "INS_DATE_INSERTED) values (gen_id(GN_INSTELLINGEN, 1), :INS_DESCRIPTION, :INS_VALUE, "
                       ":INS_MODULE, :INS_USER, 'NOW')",
                       {{"INS_DESCRIPTION", key},
                        {"INS_VALUE", value},
                        {"INS_MODULE", module},
                        {"INS_USER", user <= 0 ? Variant::Null() : Variant(user)}});
    } else if (changed > 1) {
      // A key that stood twice would go on reading as its default; keep the oldest row only.
      auto d = NewQuery(db);
      d->SQL()->SetText("delete from TBL_INSTELLINGEN where (INS_DESCRIPTION = :INS_DESCRIPTION) and "
                        "(INS_MODULE = :INS_MODULE) and " +
                        userCond +
                        " and INS_ID > (select min(I2.INS_ID) from TBL_INSTELLINGEN I2 where "
                        "(I2.INS_DESCRIPTION = :D2) and (I2.INS_MODULE = :M2) and " +
                        (user <= 0 ? std::string("((I2.INS_USER is NULL) or (I2.INS_USER = 0))")
                                   : std::string("(I2.INS_USER = :U2)")) +
                        ")");
      d->ParamByName("INS_DESCRIPTION")->SetAsString(key);
      d->ParamByName("INS_MODULE")->SetAsInteger(module);
      d->ParamByName("D2")->SetAsString(key);
      d->ParamByName("M2")->SetAsInteger(module);
      if (user > 0) {
        d->ParamByName("INS_USER")->SetAsInteger(user);
        d->ParamByName("U2")->SetAsInteger(user);
      }
      d->ExecSQL();
    }
    tr.Commit();
    FAsRead[readKey] = {true, value};
  } catch (const std::exception &e) {
    throw ESettingsException(
        Format(tl::db::TranslateTextVia("De instelling %s kon niet worden opgeslagen: %s"), {key, std::string(e.what())}));
  }
}

std::string TDmInstellingen::GetDescription(const std::string &group, int value) {
  tl::db::OpenWith(*qryQv,
                   "select DS_VALUE, DS_DESCRIPTION from TBL_DESCRIPTIONS where (DS_GROUP = :groep) and "
                   "(DS_VALUE = :DS_VALUE)",
                   {{"groep", group}, {"DS_VALUE", value}});
  std::string result;
  int rows = 0;
  for (qryQv->First(); !qryQv->Eof() && rows < 2; qryQv->Next()) {
    ++rows;
    result = qryQv->FieldByName("DS_DESCRIPTION")->AsString();
  }
  if (rows != 1)
    result.clear();
  else if (tl::db::TranslatorInstalled()) {
    const std::string key = "TBL_DESCRIPTIONS_" + group + "_" + IntToStr(value);
    const std::string translated = tl::db::TranslateTextVia(key);
    if (translated != key)
      result = translated;
  }
  qryQv->Close();
  return result;
}

void TDmInstellingen::GetNewYearWindow(TDateTime &from, TDateTime &until, TDateTime today) {
  if (today == 0)
    today = Date();
  today = DateOf(today);
  const int y = YearOf(today);
  if (today >= EncodeDate(y - 1, 11, 15) && today <= EncodeDate(y, 2, 15)) {
    from = EncodeDate(y - 1, 11, 15);
    until = EncodeDate(y, 2, 15);
  } else {
    from = EncodeDate(y, 11, 15);
    until = EncodeDate(y + 1, 2, 15);
  }
}

bool TDmInstellingen::InNewYearWindow(TDateTime today) {
  if (today == 0)
    today = Date();
  TDateTime from, until;
  GetNewYearWindow(from, until, today);
  today = DateOf(today);
  return today >= from && today <= until;
}

std::string GetSetting(const std::string &key, const std::string &defaultValue, int module, int user) {
  TDmInstellingen dm;
  return dm.GetSetting(key, defaultValue, module, user);
}

void SetSetting(const std::string &key, const std::string &value, int module, int user) {
  TDmInstellingen dm;
  dm.SetSetting(key, value, module, user);
}
