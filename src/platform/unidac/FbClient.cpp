#include "platform/unidac/FbClient.h"

#include <firebird/Interface.h>

#include <chrono>
#include <cmath>
#include <cstring>

namespace tl::fb {

using namespace Firebird;

namespace {

IMaster *Master() {
  static IMaster *master = fb_get_master_interface();
  return master;
}

IUtil *Util() { return Master()->getUtilInterface(); }

// One status vector per call site; disposes itself.
class Status {
public:
  Status() : FRaw(Master()->getStatus()), FWrapper(FRaw) {}
  ~Status() { FRaw->dispose(); }
  Status(const Status &) = delete;
  Status &operator=(const Status &) = delete;
  CheckStatusWrapper *operator->() { return &FWrapper; }
  CheckStatusWrapper *get() { return &FWrapper; }
  bool Failed() const { return (FWrapper.getState() & IStatus::STATE_ERRORS) != 0; }
  void Check(const std::string &statement = {}) {
    if (Failed())
      RaiseStatus(&FWrapper, statement);
  }
  void Clear() { FWrapper.init(); }

private:
  IStatus *FRaw;
  CheckStatusWrapper FWrapper;
};

constexpr int64_t DateOffset = 15018; // Firebird day 0 is 17-11-1858; 30-12-1899 is day 15018
constexpr double TimeUnitsPerDay = 864000000.0; // Firebird counts 1/10000 seconds

int BytesPerChar(unsigned charset) {
  switch (charset) {
  case csUtf8: return 4;
  case 3:  return 3; // UNICODE_FSS
  case 5: case 6: case 8: case 44: case 56: case 57: case 67: case 68: return 2; // the double-byte sets
  default: return 1;
  }
}

unsigned char *Bytes(std::vector<int64_t> &buf) { return reinterpret_cast<unsigned char *>(buf.data()); }

void Resize(std::vector<int64_t> &buf, unsigned bytes) { buf.assign((bytes + 7) / 8 + 1, 0); }

std::vector<FieldDesc> Describe(IMessageMetadata *meta) {
  Status st;
  std::vector<FieldDesc> out;
  unsigned n = meta->getCount(st.get());
  st.Check();
  out.reserve(n);
  for (unsigned i = 0; i < n; ++i) {
    FieldDesc d;
    d.Name = meta->getAlias(st.get(), i);
    d.Field = meta->getField(st.get(), i);
    d.Relation = meta->getRelation(st.get(), i);
    d.Type = meta->getType(st.get(), i);
    d.SubType = meta->getSubType(st.get(), i);
    d.Scale = meta->getScale(st.get(), i);
    d.Length = meta->getLength(st.get(), i);
    d.CharSet = meta->getCharSet(st.get(), i);
    d.Nullable = meta->isNullable(st.get(), i);
    st.Check();
    if (d.Name.empty())
      d.Name = d.Field;
    out.push_back(std::move(d));
  }
  return out;
}

void Offsets(IMessageMetadata *meta, std::vector<unsigned> &offsets, std::vector<unsigned> &nullOffsets,
             std::vector<int64_t> &buffer) {
  Status st;
  unsigned n = meta->getCount(st.get());
  offsets.resize(n);
  nullOffsets.resize(n);
  for (unsigned i = 0; i < n; ++i) {
    offsets[i] = meta->getOffset(st.get(), i);
    nullOffsets[i] = meta->getNullOffset(st.get(), i);
  }
  unsigned len = meta->getMessageLength(st.get());
  st.Check();
  Resize(buffer, len);
}

double Power10(int n) {
  static const double table[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14,
                                 1e15, 1e16, 1e17, 1e18};
  return n >= 0 && n <= 18 ? table[n] : std::pow(10.0, n);
}

} // namespace

// ------------------------------------------------------------------ errors and conversions

void RaiseStatus(IStatus *status, const std::string &statement) {
  char buf[4096];
  unsigned len = Util()->formatStatus(buf, sizeof buf - 1, status);
  std::string text(buf, std::min<unsigned>(len, sizeof buf - 1));
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
    text.pop_back();
  const intptr_t *errors = status->getErrors();
  int gds = (errors && errors[0] == isc_arg_gds) ? static_cast<int>(errors[1]) : 0;
  int sqlCode = errors ? static_cast<int>(isc_sqlcode(const_cast<ISC_STATUS *>(errors))) : 0;
  // every GDS code of the vector: a lock wait that ran out says so only in a later one
  std::vector<int> codes;
  for (const intptr_t *e = errors; e && *e != isc_arg_end;) {
    intptr_t kind = e[0];
    if (kind == isc_arg_gds)
      codes.push_back(static_cast<int>(e[1]));
    e += kind == isc_arg_cstring ? 3 : 2;
  }
  std::string msg = text;
  if (!statement.empty())
    msg += "\nSQL: " + (statement.size() > 2000 ? statement.substr(0, 2000) + "..." : statement);
  throw EUniError(msg, gds, sqlCode, text, statement, std::move(codes));
}

unsigned FieldDesc::CharLength() const {
  if (Type != sqlText && Type != sqlVarying)
    return Length;
  return Length / BytesPerChar(CharSet);
}

TDateTime TimestampToDateTime(int date, unsigned time) {
  double day = static_cast<double>(date - DateOffset);
  double frac = time / TimeUnitsPerDay;
  // The platform counts days before 30-12-1899 negative while the time stays a positive fraction.
  return day < 0 ? day - frac : day + frac;
}

void DateTimeToTimestamp(TDateTime dt, int &date, unsigned &time) {
  double day = std::trunc(dt);
  double frac = std::fabs(dt - day);
  int64_t ms = std::llround(frac * 86400000.0);
  int64_t d = static_cast<int64_t>(day);
  if (ms >= 86400000) {
    ms -= 86400000;
    d += dt < 0 ? -1 : 1;
  }
  date = static_cast<int>(d + DateOffset);
  time = static_cast<unsigned>(ms * 10);
}

std::string ReadBlob(Transaction &tr, const void *blobId) {
  Status st;
  ISC_QUAD id;
  std::memcpy(&id, blobId, sizeof id);
  IBlob *blob = tr.Owner().Handle()->openBlob(st.get(), tr.Handle(), &id, 0, nullptr);
  st.Check();
  std::string out;
  char chunk[32768];
  for (;;) {
    unsigned got = 0;
    int rc = blob->getSegment(st.get(), sizeof chunk, chunk, &got);
    if (rc == IStatus::RESULT_OK || rc == IStatus::RESULT_SEGMENT) {
      out.append(chunk, got);
      continue;
    }
    if (rc == IStatus::RESULT_NO_DATA)
      break;
    blob->release();
    st.Check();
    break;
  }
  blob->close(st.get());
  if (st.Failed()) {
    blob->release();
    st.Check();
  }
  return out;
}

void WriteBlob(Transaction &tr, std::string_view data, void *blobIdOut) {
  Status st;
  ISC_QUAD id{};
  IBlob *blob = tr.Owner().Handle()->createBlob(st.get(), tr.Handle(), &id, 0, nullptr);
  st.Check();
  size_t pos = 0;
  while (pos < data.size()) {
    unsigned n = static_cast<unsigned>(std::min<size_t>(32768, data.size() - pos));
    blob->putSegment(st.get(), n, data.data() + pos);
    if (st.Failed()) {
      Status st2;
      blob->cancel(st2.get());
      if (st2.Failed())
        blob->release();
      st.Check();
    }
    pos += n;
  }
  blob->close(st.get());
  if (st.Failed()) {
    blob->release();
    st.Check();
  }
  std::memcpy(blobIdOut, &id, sizeof id);
}

// ------------------------------------------------------------------ attachment

namespace {

IXpbBuilder *MakeDpb(const ConnectOptions &o, Status &st) {
  IXpbBuilder *dpb = Util()->getXpbBuilder(st.get(), IXpbBuilder::DPB, nullptr, 0);
  st.Check();
  dpb->insertString(st.get(), isc_dpb_user_name, o.User.empty() ? "SYSDBA" : o.User.c_str());
  if (!o.Password.empty())
    dpb->insertString(st.get(), isc_dpb_password, o.Password.c_str());
  if (!o.Role.empty())
    dpb->insertString(st.get(), isc_dpb_sql_role_name, o.Role.c_str());
  dpb->insertString(st.get(), isc_dpb_lc_ctype, o.Charset.empty() ? "UTF8" : o.Charset.c_str());
  dpb->insertInt(st.get(), isc_dpb_sql_dialect, o.Dialect);
  st.Check();
  return dpb;
}

} // namespace

Attachment::Attachment(IAttachment *handle, int dialect, std::string database)
    : FHandle(handle), FDialect(dialect), FDatabase(std::move(database)) {}

std::unique_ptr<Attachment> Attachment::Open(const ConnectOptions &o) {
  Status st;
  IXpbBuilder *dpb = MakeDpb(o, st);
  IProvider *prov = Master()->getDispatcher();
  IAttachment *att = prov->attachDatabase(st.get(), o.Database.c_str(), dpb->getBufferLength(st.get()),
                                          dpb->getBuffer(st.get()));
  dpb->dispose();
  prov->release();
  st.Check();
  return std::unique_ptr<Attachment>(new Attachment(att, o.Dialect, o.Database));
}

std::unique_ptr<Attachment> Attachment::Create(const CreateOptions &o) {
  Status st;
  IXpbBuilder *dpb = MakeDpb(o, st);
  dpb->insertInt(st.get(), isc_dpb_page_size, o.PageSize);
  dpb->insertInt(st.get(), isc_dpb_set_db_sql_dialect, o.Dialect);
  dpb->insertString(st.get(), isc_dpb_set_db_charset, o.DefaultCharset.c_str());
  dpb->insertInt(st.get(), isc_dpb_force_write, o.ForcedWrites ? 1 : 0);
  st.Check();
  IProvider *prov = Master()->getDispatcher();
  IAttachment *att = prov->createDatabase(st.get(), o.Database.c_str(), dpb->getBufferLength(st.get()),
                                          dpb->getBuffer(st.get()));
  dpb->dispose();
  prov->release();
  st.Check();
  return std::unique_ptr<Attachment>(new Attachment(att, o.Dialect, o.Database));
}

Attachment::~Attachment() {
  try {
    Release(false);
  } catch (...) {
    // a lost server leaves nothing to clean up
  }
}

void Attachment::Release(bool drop) {
  if (!FHandle)
    return;
  for (Statement *s : std::set<Statement *>(FStatements))
    s->Invalidate();
  for (Transaction *t : std::set<Transaction *>(FTransactions)) {
    try {
      t->Rollback();
    } catch (...) {
      t->Forget();
    }
  }
  FTransactions.clear();
  Status st;
  if (drop)
    FHandle->dropDatabase(st.get());
  else
    FHandle->detach(st.get());
  if (st.Failed()) {
    if (drop) {
      // the attachment stays usable when the drop was refused
      st.Check();
    }
    FHandle->release();
  }
  FHandle = nullptr;
}

void Attachment::Detach() { Release(false); }

void Attachment::DropDatabase() { Release(true); }

void Attachment::ExecuteImmediate(Transaction &tr, const std::string &sql) {
  CheckStatementText(sql);
  if (!Attached())
    throw EDAError("Connection is not active");
  Status st;
  FHandle->execute(st.get(), tr.Handle(), static_cast<unsigned>(sql.size()), sql.c_str(),
                   static_cast<unsigned>(FDialect), nullptr, nullptr, nullptr, nullptr);
  st.Check(sql);
}

// ------------------------------------------------------------------ transaction

Transaction::Transaction(Attachment &att, TxKind kind, int lockTimeoutSeconds)
    : FAttachment(&att), FLockTimeout(lockTimeoutSeconds > 0 ? lockTimeoutSeconds : 0) {
  if (!att.Attached())
    throw EDAError("Connection is not active");
  Status st;
  IXpbBuilder *tpb = Util()->getXpbBuilder(st.get(), IXpbBuilder::TPB, nullptr, 0);
  st.Check();
  if (kind == TxKind::Snapshot) {
    tpb->insertTag(st.get(), isc_tpb_concurrency);
  } else {
    tpb->insertTag(st.get(), isc_tpb_read_committed);
    tpb->insertTag(st.get(), isc_tpb_rec_version);
  }
  tpb->insertTag(st.get(), kind == TxKind::ReadOnly ? isc_tpb_read : isc_tpb_write);
  if (lockTimeoutSeconds > 0) {
    tpb->insertTag(st.get(), isc_tpb_wait);
    tpb->insertInt(st.get(), isc_tpb_lock_timeout, lockTimeoutSeconds);
  } else {
    tpb->insertTag(st.get(), isc_tpb_nowait);
  }
  FHandle = att.Handle()->startTransaction(st.get(), tpb->getBufferLength(st.get()), tpb->getBuffer(st.get()));
  tpb->dispose();
  st.Check();
  att.FTransactions.insert(this);
}

Transaction::~Transaction() {
  try {
    Rollback();
  } catch (...) {
    Forget();
  }
}

ITransaction *Transaction::Handle() const {
  if (!FHandle)
    throw EDAError("Transaction is not active");
  return FHandle;
}

void Transaction::Forget() {
  if (FHandle) {
    FHandle->release();
    FHandle = nullptr;
  }
  FAttachment->FTransactions.erase(this);
}

Attachment &Transaction::Owner() const { return *FAttachment; }

void Transaction::Commit() {
  if (!FHandle)
    return;
  Status st;
  FHandle->commit(st.get());
  st.Check();
  FHandle = nullptr; // commit released the interface
  FAttachment->FTransactions.erase(this);
}

void Transaction::CommitRetaining() {
  if (!FHandle)
    return;
  Status st;
  FHandle->commitRetaining(st.get());
  st.Check();
}

void Transaction::Rollback() {
  if (!FHandle)
    return;
  Status st;
  FHandle->rollback(st.get());
  if (st.Failed()) {
    // a rollback that the server refuses (connection lost) still ends the transaction here
    Forget();
    st.Check();
  }
  FHandle = nullptr;
  FAttachment->FTransactions.erase(this);
}

// ------------------------------------------------------------------ statement

WriteConflict ConflictOf(const EUniError &e) {
  if (e.HasCode(isc_update_conflict) || e.HasCode(isc_deadlock) || e.HasCode(isc_lock_timeout) ||
      e.HasCode(isc_lock_conflict))
    return WriteConflict::RowConflict;
  return WriteConflict::None;
}

void CheckStatementText(const std::string &sql) {
  // The server reads the text up to its first NUL: what follows would silently not run.
  size_t nul = sql.find('\0');
  if (nul != std::string::npos)
    throw EDAError("SQL statement contains a NUL character at position " + std::to_string(nul + 1) +
                   "; it is not run");
}

Statement::Statement(Attachment &att, Transaction &tr, std::string sql) : FAttachment(&att), FSQL(std::move(sql)) {
  CheckStatementText(FSQL);
  if (!att.Attached())
    throw EDAError("Connection is not active");
  Status st;
  FHandle = att.Handle()->prepare(st.get(), tr.Handle(), static_cast<unsigned>(FSQL.size()), FSQL.c_str(), static_cast<unsigned>(att.Dialect()),
                                  IStatement::PREPARE_PREFETCH_METADATA);
  st.Check(FSQL);
  att.FStatements.insert(this);
  try {
    FType = static_cast<StatementType>(FHandle->getType(st.get()));
    FHasCursor = (FHandle->getFlags(st.get()) & IStatement::FLAG_HAS_CURSOR) != 0;
    st.Check(FSQL);
    FInMeta = FHandle->getInputMetadata(st.get());
    st.Check(FSQL);
    FParams = Describe(FInMeta);
    FInSlots.assign(FParams.size(), Slot::Declared);
    FInCaps.assign(FParams.size(), 0);
    Offsets(FInMeta, FInOffsets, FInNullOffsets, FInBuffer);
    FOutMeta = FHandle->getOutputMetadata(st.get());
    st.Check(FSQL);
    FColumns = Describe(FOutMeta);
    Offsets(FOutMeta, FOutOffsets, FOutNullOffsets, FOutBuffer);
  } catch (...) {
    Invalidate();
    throw;
  }
}

Statement::~Statement() {
  if (FHandle) {
    try {
      CloseCursor();
    } catch (...) {
    }
    Status st;
    FHandle->free(st.get());
    if (st.Failed())
      FHandle->release();
    FHandle = nullptr;
  }
  Invalidate();
}

void Statement::Invalidate() {
  // The attachment is going: the server already forgot the handles, only the client objects remain.
  if (FCursor) {
    FCursor->release();
    FCursor = nullptr;
  }
  if (FInMeta) {
    FInMeta->release();
    FInMeta = nullptr;
  }
  if (FOutMeta) {
    FOutMeta->release();
    FOutMeta = nullptr;
  }
  if (FHandle) {
    FHandle->release();
    FHandle = nullptr;
  }
  if (FAttachment) {
    FAttachment->FStatements.erase(this);
    FAttachment = nullptr;
  }
}

Statement::Slot Statement::SlotFor(const Variant &v, const FieldDesc &d) const {
  bool declaredText = d.Type == sqlText || d.Type == sqlVarying;
  if (d.Type == sqlBlob)
    return Slot::Blob;
  switch (v.VarType()) {
  case varEmpty:
  case varNull:
    return Slot::Declared;
  case varString:
  case varUString:
    return Slot::Text;
  case varBoolean:
    if (declaredText)
      return Slot::Text;
    return d.Type == sqlBoolean ? Slot::Boolean : Slot::Int64;
  case varSmallint:
  case varInteger:
  case varShortInt:
  case varByte:
  case varWord:
  case varLongWord:
  case varInt64:
    return Slot::Int64;
  case varSingle:
  case varDouble:
    return Slot::Double;
  case varCurrency:
    return Slot::Scaled4;
  case varDate:
    return Slot::Timestamp;
  default:
    return Slot::Text;
  }
}

void Statement::RebuildInput() {
  Status st;
  IMessageMetadata *declared = FHandle->getInputMetadata(st.get());
  st.Check(FSQL);
  IMetadataBuilder *b = declared->getBuilder(st.get());
  declared->release();
  st.Check(FSQL);
  for (unsigned i = 0; i < FInSlots.size(); ++i) {
    const FieldDesc &d = FParams[i];
    bool declaredText = d.Type == sqlText || d.Type == sqlVarying;
    switch (FInSlots[i]) {
    case Slot::Declared:
    case Slot::Blob:
      break;
    case Slot::Text:
      b->setType(st.get(), i, SQL_VARYING);
      b->setLength(st.get(), i, FInCaps[i]);
      b->setCharSet(st.get(), i, declaredText ? d.CharSet : csUtf8);
      b->setScale(st.get(), i, 0);
      break;
    case Slot::Int64:
      b->setType(st.get(), i, SQL_INT64);
      b->setLength(st.get(), i, 8);
      b->setScale(st.get(), i, 0);
      break;
    case Slot::Scaled4:
      b->setType(st.get(), i, SQL_INT64);
      b->setLength(st.get(), i, 8);
      b->setScale(st.get(), i, -4);
      break;
    case Slot::Double:
      b->setType(st.get(), i, SQL_DOUBLE);
      b->setLength(st.get(), i, 8);
      b->setScale(st.get(), i, 0);
      break;
    case Slot::Timestamp:
      b->setType(st.get(), i, SQL_TIMESTAMP);
      b->setLength(st.get(), i, 8);
      b->setScale(st.get(), i, 0);
      break;
    case Slot::Boolean:
      b->setType(st.get(), i, SQL_BOOLEAN);
      b->setLength(st.get(), i, 1);
      b->setScale(st.get(), i, 0);
      break;
    }
  }
  IMessageMetadata *meta = b->getMetadata(st.get());
  b->release();
  st.Check(FSQL);
  if (FInMeta)
    FInMeta->release();
  FInMeta = meta;
  Offsets(FInMeta, FInOffsets, FInNullOffsets, FInBuffer);
}

void Statement::BindParams(Transaction &tr, const std::vector<Variant> &params) {
  if (params.size() != FParams.size())
    throw EDAError("Statement expects " + std::to_string(FParams.size()) + " parameter(s), got " +
                   std::to_string(params.size()) + "\nSQL: " + FSQL);
  bool rebuild = false;
  for (size_t i = 0; i < params.size(); ++i) {
    Slot s = SlotFor(params[i], FParams[i]);
    if (s == Slot::Declared)
      continue; // a null fits any layout
    if (s != FInSlots[i]) {
      FInSlots[i] = s;
      rebuild = true;
    }
    if (s == Slot::Text) {
      size_t need = params[i].VarType() == varBoolean ? 1 : params[i].AsString().size();
      if (need > FInCaps[i]) {
        unsigned cap = 64;
        while (cap < need && cap < 32765)
          cap *= 2;
        FInCaps[i] = std::min<unsigned>(std::max<unsigned>(cap, static_cast<unsigned>(need)), 32765);
        rebuild = true;
      }
    }
  }
  if (rebuild)
    RebuildInput();
  unsigned char *buf = Bytes(FInBuffer);
  for (size_t i = 0; i < params.size(); ++i) {
    const Variant &v = params[i];
    int16_t *nullFlag = reinterpret_cast<int16_t *>(buf + FInNullOffsets[i]);
    unsigned char *p = buf + FInOffsets[i];
    if (v.IsNullOrEmpty()) {
      *nullFlag = -1;
      continue;
    }
    *nullFlag = 0;
    switch (FInSlots[i]) {
    case Slot::Declared:
      *nullFlag = -1; // cannot happen for a value; keeps the message sane
      break;
    case Slot::Text: {
      std::string s = v.VarType() == varBoolean ? std::string(v.AsBoolean() ? "T" : "F") : v.AsString();
      if (s.size() > 32765)
        throw EDAError("Text parameter " + std::to_string(i + 1) + " too long (" + std::to_string(s.size()) +
                       " bytes)\nSQL: " + FSQL);
      uint16_t n = static_cast<uint16_t>(s.size());
      std::memcpy(p, &n, 2);
      std::memcpy(p + 2, s.data(), s.size());
      break;
    }
    case Slot::Int64: {
      int64_t n = v.VarType() == varBoolean ? (v.AsBoolean() ? 1 : 0) : v.AsInt64();
      std::memcpy(p, &n, 8);
      break;
    }
    case Slot::Scaled4: {
      int64_t n = v.AsCurrency().Scaled();
      std::memcpy(p, &n, 8);
      break;
    }
    case Slot::Double: {
      double d = v.AsFloat();
      std::memcpy(p, &d, 8);
      break;
    }
    case Slot::Timestamp: {
      ISC_TIMESTAMP ts;
      int date;
      unsigned time;
      DateTimeToTimestamp(v.AsDateTime(), date, time);
      ts.timestamp_date = date;
      ts.timestamp_time = time;
      std::memcpy(p, &ts, sizeof ts);
      break;
    }
    case Slot::Boolean:
      *p = v.AsBoolean() ? 1 : 0;
      break;
    case Slot::Blob: {
      std::string s = v.AsString();
      WriteBlob(tr, s, p);
      break;
    }
    }
  }
}

void Statement::ReadRow(const unsigned char *buf, std::vector<Variant> &row) {
  row.resize(FColumns.size());
  for (size_t i = 0; i < FColumns.size(); ++i) {
    const FieldDesc &d = FColumns[i];
    int16_t nullFlag;
    std::memcpy(&nullFlag, buf + FOutNullOffsets[i], 2);
    if (nullFlag) {
      row[i] = Variant::Null();
      continue;
    }
    const unsigned char *p = buf + FOutOffsets[i];
    switch (d.Type) {
    case sqlText: {
      size_t n = d.Length;
      if (d.CharSet != csOctets)
        while (n > 0 && p[n - 1] == ' ')
          --n; // fixed-width text comes padded
      row[i] = Variant(std::string(reinterpret_cast<const char *>(p), n));
      break;
    }
    case sqlVarying: {
      uint16_t n;
      std::memcpy(&n, p, 2);
      row[i] = Variant(std::string(reinterpret_cast<const char *>(p + 2), n));
      break;
    }
    case sqlShort: {
      int16_t v;
      std::memcpy(&v, p, 2);
      row[i] = d.Scale ? Variant(v / Power10(-d.Scale)) : Variant(static_cast<int>(v));
      break;
    }
    case sqlLong: {
      int32_t v;
      std::memcpy(&v, p, 4);
      row[i] = d.Scale ? Variant(v / Power10(-d.Scale)) : Variant(static_cast<int>(v));
      break;
    }
    case sqlInt64: {
      int64_t v;
      std::memcpy(&v, p, 8);
      row[i] = d.Scale ? Variant(static_cast<double>(v) / Power10(-d.Scale)) : Variant(static_cast<long long>(v));
      break;
    }
    case sqlFloat: {
      float v;
      std::memcpy(&v, p, 4);
      row[i] = Variant(static_cast<double>(v));
      break;
    }
    case sqlDouble:
    case sqlDFloat: {
      double v;
      std::memcpy(&v, p, 8);
      row[i] = Variant(v);
      break;
    }
    case sqlTimestamp: {
      ISC_TIMESTAMP ts;
      std::memcpy(&ts, p, sizeof ts);
      row[i] = Variant::FromDate(TimestampToDateTime(ts.timestamp_date, ts.timestamp_time));
      break;
    }
    case sqlTypeDate: {
      ISC_DATE dt;
      std::memcpy(&dt, p, sizeof dt);
      row[i] = Variant::FromDate(TimestampToDateTime(dt, 0));
      break;
    }
    case sqlTypeTime: {
      ISC_TIME t;
      std::memcpy(&t, p, sizeof t);
      row[i] = Variant::FromDate(t / TimeUnitsPerDay);
      break;
    }
    case sqlBoolean:
      row[i] = Variant(*p != 0);
      break;
    case sqlBlob: {
      if (!FCursorTransaction)
        throw EDAError("Blob read outside a transaction\nSQL: " + FSQL);
      row[i] = Variant(ReadBlob(*FCursorTransaction, p));
      break;
    }
    case sqlNull:
      row[i] = Variant::Null();
      break;
    default:
      throw EDAError("Unsupported column type " + std::to_string(d.Type) + " of " + d.Name + "\nSQL: " + FSQL);
    }
  }
}

void Statement::CheckTransaction(const Transaction &tr) const {
  if (&tr.Owner() != FAttachment)
    throw EDAError("Transaction belongs to another connection\nSQL: " + FSQL);
}

uint64_t Statement::AffectedRows() const {
  if (!FAffectedAsked) {
    FAffected = FHandle ? ReadAffected() : 0;
    FAffectedAsked = true;
  }
  return FAffected;
}

uint64_t Statement::ReadAffected() const {
  Status st;
  uint64_t n = FHandle->getAffectedRecords(st.get());
  if (st.Failed())
    return 0;
  return n;
}

void Statement::Execute(Transaction &tr, const std::vector<Variant> &params, std::vector<Variant> *singleton) {
  if (!FHandle)
    throw EDAError("Statement is no longer prepared\nSQL: " + FSQL);
  CheckTransaction(tr);
  CloseCursor();
  FAffected = 0;
  FAffectedAsked = true;
  BindParams(tr, params);
  Status st;
  if (FHasCursor) {
    // A select run for its effect: walk it so that the server does the work.
    IResultSet *rs = FHandle->openCursor(st.get(), tr.Handle(), FInMeta, Bytes(FInBuffer), FOutMeta, 0);
    st.Check(FSQL);
    bool first = true;
    FCursorTransaction = &tr;
    while (rs->fetchNext(st.get(), Bytes(FOutBuffer)) == IStatus::RESULT_OK) {
      if (first && singleton)
        ReadRow(Bytes(FOutBuffer), *singleton);
      first = false;
    }
    FCursorTransaction = nullptr;
    if (st.Failed()) {
      rs->release();
      st.Check(FSQL);
    }
    rs->close(st.get());
    if (st.Failed())
      rs->release();
    st.Check(FSQL);
  } else {
    bool hasOut = !FColumns.empty();
    const auto started = std::chrono::steady_clock::now();
    FHandle->execute(st.get(), tr.Handle(), FInMeta, Bytes(FInBuffer), hasOut ? FOutMeta : nullptr,
                     hasOut ? Bytes(FOutBuffer) : nullptr);
    if (st.Failed()) {
      try {
        st.Check(FSQL);
      } catch (const EUniError &e) {
        // Another user's work in the way is said as such, never in the server's words: a row
        // still held when the lock wait ran out is "locked" with the seconds waited; a row that
        // another transaction changed (it committed while we waited, or a deadlock) is "changed".
        // The server reports both with the same codes, and ends its wait up to a second early
        // (it counts in whole seconds): a failure after half the wait or more is the wait's end.
        if (ConflictOf(e) == WriteConflict::None)
          throw;
        const double waited =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (tr.LockTimeout() > 0 && waited >= tr.LockTimeout() * 0.5)
          throw ERecordLocked(tr.LockTimeout(), FSQL, e.ErrorCode(), e.Codes());
        throw ERecordChanged(FSQL, e.ErrorCode(), e.Codes());
      }
    }
    if (hasOut && singleton) {
      FCursorTransaction = &tr;
      ReadRow(Bytes(FOutBuffer), *singleton);
      FCursorTransaction = nullptr;
    }
  }
  FAffected = 0;
  FAffectedAsked = false;
}

void Statement::Open(Transaction &tr, const std::vector<Variant> &params) {
  if (!FHandle)
    throw EDAError("Statement is no longer prepared\nSQL: " + FSQL);
  if (!FHasCursor)
    throw EDAError("Statement does not return a result set\nSQL: " + FSQL);
  CheckTransaction(tr);
  CloseCursor();
  BindParams(tr, params);
  Status st;
  FCursor = FHandle->openCursor(st.get(), tr.Handle(), FInMeta, Bytes(FInBuffer), FOutMeta, 0);
  st.Check(FSQL);
  FCursorTransaction = &tr;
  FAffected = 0;
  FAffectedAsked = true;
}

bool Statement::Fetch(std::vector<Variant> &row) {
  if (!FCursor)
    return false;
  Status st;
  int rc = FCursor->fetchNext(st.get(), Bytes(FOutBuffer));
  if (rc == IStatus::RESULT_OK) {
    ++FAffected;
    ReadRow(Bytes(FOutBuffer), row);
    return true;
  }
  if (st.Failed()) {
    FCursor->release();
    FCursor = nullptr;
    FCursorTransaction = nullptr;
    st.Check(FSQL);
  }
  return false;
}

void Statement::CloseCursor() {
  if (!FCursor)
    return;
  Status st;
  FCursor->close(st.get());
  if (st.Failed())
    FCursor->release();
  FCursor = nullptr;
  FCursorTransaction = nullptr;
}

std::string Statement::Plan() {
  if (!FHandle)
    return {};
  Status st;
  const char *plan = FHandle->getPlan(st.get(), false);
  if (st.Failed() || !plan)
    return {};
  std::string s(plan);
  while (!s.empty() && (s.front() == '\n' || s.front() == '\r'))
    s.erase(0, 1);
  return s;
}

} // namespace tl::fb
