#include "bench/db/CApiFloor.h"

#include <ibase.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace tl::bench {

namespace {

void Check(const ISC_STATUS *status, const char *what) {
  if (status[0] == 1 && status[1]) {
    char text[512];
    const ISC_STATUS *p = status;
    std::string msg = what;
    while (fb_interpret(text, sizeof text, &p)) msg += std::string(": ") + text;
    throw std::runtime_error(msg);
  }
}

struct SessionImpl {
  ISC_STATUS_ARRAY St{};
  isc_db_handle Db = 0;
  isc_tr_handle Tr = 0;

  explicit SessionImpl(const std::string &database) {
    // user SYSDBA, connection character set UTF8, as the data sets connect
    std::vector<char> dpb = {isc_dpb_version1};
    auto add = [&](char tag, const std::string &v) {
      dpb.push_back(tag);
      dpb.push_back(static_cast<char>(v.size()));
      dpb.insert(dpb.end(), v.begin(), v.end());
    };
    add(isc_dpb_user_name, "SYSDBA");
    add(isc_dpb_lc_ctype, "UTF8");
    isc_attach_database(St, 0, database.c_str(), &Db, static_cast<short>(dpb.size()), dpb.data());
    Check(St, "attach");
  }
  void Start(bool readOnly) {
    char tpb[] = {isc_tpb_version3, static_cast<char>(readOnly ? isc_tpb_read : isc_tpb_write), isc_tpb_read_committed,
                  isc_tpb_rec_version};
    isc_start_transaction(St, &Tr, 1, &Db, static_cast<unsigned short>(sizeof tpb), tpb);
    Check(St, "start transaction");
  }
  void Commit() {
    isc_commit_transaction(St, &Tr);
    Check(St, "commit");
  }
  ~SessionImpl() {
    ISC_STATUS_ARRAY s{};
    if (Tr) isc_rollback_transaction(s, &Tr);
    if (Db) isc_detach_database(s, &Db);
  }
};

template <class OnRow> void ReadAll(SessionImpl &s, const std::string &table, OnRow onRow) {
  s.Start(true);
  isc_stmt_handle stmt = 0;
  isc_dsql_allocate_statement(s.St, &s.Db, &stmt);
  Check(s.St, "allocate");
  std::vector<char> daBytes(XSQLDA_LENGTH(8));
  auto *da = reinterpret_cast<XSQLDA *>(daBytes.data());
  da->version = SQLDA_VERSION1;
  da->sqln = 8;
  const std::string sql = "select * from " + table;
  isc_dsql_prepare(s.St, &s.Tr, &stmt, 0, sql.c_str(), 1, da);
  Check(s.St, "prepare");
  std::vector<std::vector<char>> data(static_cast<size_t>(da->sqld));
  std::vector<short> nulls(static_cast<size_t>(da->sqld));
  for (int i = 0; i < da->sqld; ++i) {
    XSQLVAR &v = da->sqlvar[i];
    data[static_cast<size_t>(i)].resize(static_cast<size_t>(v.sqllen) + 2);
    v.sqldata = data[static_cast<size_t>(i)].data();
    v.sqlind = &nulls[static_cast<size_t>(i)];
  }
  isc_dsql_execute(s.St, &s.Tr, &stmt, 1, nullptr);
  Check(s.St, "execute");
  while (isc_dsql_fetch(s.St, &stmt, 1, da) == 0) onRow(da);
  isc_dsql_free_statement(s.St, &stmt, DSQL_drop);
  s.Commit();
}

// A column's value as the data-set bench sums it, and the bytes of it.
double ValueOf(const XSQLVAR &v, double &bytes) {
  if (*v.sqlind) return 0;
  switch (v.sqltype & ~1) {
  case SQL_LONG: {
    int32_t n;
    std::memcpy(&n, v.sqldata, 4);
    bytes += 4;
    return n;
  }
  case SQL_DOUBLE: {
    double d;
    std::memcpy(&d, v.sqldata, 8);
    bytes += 8;
    return d;
  }
  case SQL_VARYING: {
    uint16_t n;
    std::memcpy(&n, v.sqldata, 2);
    bytes += n;
    return n;
  }
  case SQL_TIMESTAMP: {
    ISC_TIMESTAMP ts;
    std::memcpy(&ts, v.sqldata, sizeof ts);
    bytes += 8;
    // days since 17-11-1858 to TDateTime days since 30-12-1899
    return ts.timestamp_date - 15018 + ts.timestamp_time / 864000000.0;
  }
  case SQL_TYPE_DATE: {
    ISC_DATE d;
    std::memcpy(&d, v.sqldata, sizeof d);
    bytes += 8;
    return d - 15018;
  }
  default: return 0;
  }
}

} // namespace

struct CApiDatabase::Session : SessionImpl {
  using SessionImpl::SessionImpl;
};

CApiDatabase::CApiDatabase(const std::string &database) : FSession(std::make_unique<Session>(database)) {}
CApiDatabase::~CApiDatabase() = default;

double CApiDatabase::ReadSum(const std::string &table) {
  double sum = 0, bytes = 0;
  ReadAll(*FSession, table, [&](XSQLDA *da) {
    for (int i = 0; i < da->sqld; ++i) sum += ValueOf(da->sqlvar[i], bytes);
  });
  return sum;
}

double CApiDatabase::DataBytes(const std::string &table) {
  double bytes = 0;
  ReadAll(*FSession, table, [&](XSQLDA *da) {
    for (int i = 0; i < da->sqld; ++i) ValueOf(da->sqlvar[i], bytes);
  });
  return bytes;
}

void CApiDatabase::InsertBlock(const std::string &table, int rows, int dayAsDate) {
  SessionImpl &s = *FSession;
  s.Start(false);
  char day[32];
  // TDateTime day numbers count from 30-12-1899
  std::snprintf(day, sizeof day, "%d", dayAsDate);
  const std::string sql = "execute block as declare i integer = 1; declare d date; begin "
                          "d = cast('30.12.1899' as date) + " + std::string(day) + "; "
                          "while (i <= " + std::to_string(rows) + ") do begin "
                          "insert into " + table + " values (:i, 'row ' || :i, :i * 0.5, :d); i = i + 1; end end";
  isc_dsql_execute_immediate(s.St, &s.Db, &s.Tr, 0, sql.c_str(), 1, nullptr);
  Check(s.St, "execute block");
  s.Commit();
}

} // namespace tl::bench
