#include "crm/Dm_Aantekeningen.h"

#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/DbTransaction.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"

TL_IMPLEMENT_COMPONENT(TdmAantekeningen, TDMQuorvanel)
TL_REGISTER_CLASS(TdmAantekeningen)
TL_IMPLEMENT_COMPONENT(Tdmmemotext, TDMQuorvanel)
TL_REGISTER_CLASS(Tdmmemotext)

std::function<bool(Tdmmemotext *, std::string &)> Tdmmemotext::ShowRemarkDialog;

namespace {
TUniQvQuery *MakeQuery(TComponent *owner, const char *name, const std::string &sql) {
  auto *q = new TUniQvQuery(owner);
  q->SetName(name);
  q->SetDatabaseName(DefaultDatabaseName);
  q->SQL()->SetText(sql);
  return q;
}
} // namespace

TdmAantekeningen::TdmAantekeningen(TComponent *owner) : TDMQuorvanel(owner) {
  qryRemarks = MakeQuery(this, "qryRemarks",
                         "select * from tbl_memo where tm_origin = :ORIGIN and tm_master = :MASTER order by TM_STARTDATE, TM_ID");
  qryRemarks->SetRequestLive(true);
  dsRemarks = new TDataSource(this);
  dsRemarks->SetName("dsRemarks");
  dsRemarks->SetDataSet(qryRemarks);
  qryUsers = MakeQuery(this, "qryUsers", "SELECT US_ID, US_IDENT FROM TBL_USERS");
  qryLinks = MakeQuery(this, "qryLinks", "Select * from TBL_DOCUMENTS WHERE DOC_MEMO_ID = :TM_ID");
  qryCount = MakeQuery(this, "qryCount",
                       "select count(*) as RecCount from TBL_MEMO where TM_ORIGIN = :ORIGIN and TM_MASTER = :MASTER");
  qryRemarks->OnNewRecord = [this](TDataSet *ds) {
    NewNoteId = static_cast<int>(NextGeneratorValue(DatabaseType(), DefaultDatabaseName, "GN_MEMO", 1));
    ds->FieldByName("TM_ID")->SetAsInteger(NewNoteId);
    ds->FieldByName("TM_ORIGIN")->SetAsInteger(Origin);
    ds->FieldByName("TM_MASTER")->SetAsInteger(MasterId);
    ds->FieldByName("TM_PRN_BON")->SetAsString("F");
    ds->FieldByName("TM_USER_ID")->SetAsInteger(UserId);
  };
  OnCreate = [this](TObject *) {
    qryUsers->Open();
    for (; !qryUsers->Eof(); qryUsers->Next())
      FUsers[qryUsers->FieldByName("US_ID")->AsInteger()] = qryUsers->FieldByName("US_IDENT")->AsString();
    auto q = NewQuery();
    q->SQL()->SetText("SELECT DS_ID, DS_VALUE, DS_DESCRIPTION FROM TBL_DESCRIPTIONS WHERE DS_GROUP = 'AA'");
    q->Open();
    for (; !q->Eof(); q->Next())
      Actions[q->Fields()[0]->AsInteger()] = {q->Fields()[1]->AsInteger(),
                                              tl::db::TranslateUserMessageVia(q->Fields()[2]->AsString())};
  };
}

void TdmAantekeningen::OpenNotes(int origin, int masterId, int userId) {
  qryRemarks->Close();
  Origin = origin;
  MasterId = masterId;
  UserId = userId;
  qryRemarks->ParamByName("ORIGIN")->SetValue(origin);
  qryRemarks->ParamByName("MASTER")->SetValue(masterId);
  qryRemarks->Open();
  CollectNotesWithDocuments();
}

void TdmAantekeningen::RefreshNotes() {
  qryRemarks->Close();
  qryRemarks->Open();
  CollectNotesWithDocuments();
}

void TdmAantekeningen::CollectNotesWithDocuments() {
  NotesWithDocuments.clear();
  if (!qryRemarks->Active())
    return;
  auto q = NewQuery();
  tl::db::OpenWith(*q,
                   "select distinct M.TM_ID from TBL_MEMO M inner join TBL_DOCUMENTS D on D.DOC_MEMO_ID = M.TM_ID "
                   "where M.TM_ORIGIN = :ORIGIN and M.TM_MASTER = :MASTER order by M.TM_ID",
                   {{"ORIGIN", Origin}, {"MASTER", MasterId}});
  for (; !q->Eof(); q->Next())
    NotesWithDocuments += (NotesWithDocuments.empty() ? "" : ",") + q->Fields()[0]->AsString();
}

bool TdmAantekeningen::HasDocuments(int tmId) const {
  for (const std::string &id : SplitString(NotesWithDocuments, ","))
    if (id == std::to_string(tmId))
      return true;
  return false;
}

void TdmAantekeningen::DeleteCurrentNote() {
  if (!qryRemarks->Active() || qryRemarks->IsEmpty())
    return;
  const int id = qryRemarks->FieldByName("TM_ID")->AsInteger();
  tl::db::TTransactionScope tx;
  qryRemarks->Delete();
  tl::db::ExecWith(DefaultDatabaseName, "delete from TBL_DOCUMENTS where DOC_MEMO_ID = :ID", {{"ID", id}});
  tx.Commit();
  RefreshNotes();
}

void TdmAantekeningen::DeleteDocumentLink(int tmId, const std::string &link) {
  tl::db::ExecWith(DefaultDatabaseName, "delete from TBL_DOCUMENTS where DOC_MEMO_ID = :ID and DOC_LINK = :LINK",
                   {{"ID", tmId}, {"LINK", link}});
}

void TdmAantekeningen::InsertDocumentLink(int tmId, const std::string &link) {
  tl::db::ExecWith(DefaultDatabaseName,
                   "insert into TBL_DOCUMENTS (DOC_ID, DOC_MEMO_ID, DOC_LINK, DOC_DATETIME, DOC_USER_ID) "
                   "values (gen_id(GN_DOCUMENTS, 1), :ID, :LINK, :NOW, :USR)",
                   {{"ID", tmId}, {"LINK", link}, {"NOW", Variant::FromDate(Now())}, {"USR", UserId}});
}

std::vector<std::string> TdmAantekeningen::DocumentLinks(int tmId) {
  std::vector<std::string> links;
  qryLinks->Close();
  qryLinks->ParamByName("TM_ID")->SetValue(tmId);
  qryLinks->Open();
  for (; !qryLinks->Eof(); qryLinks->Next())
    links.push_back(qryLinks->FieldByName("DOC_LINK")->AsString());
  qryLinks->Close();
  return links;
}

void TdmAantekeningen::InsertNote(int origin, int masterId, const std::string &subject, const std::string &text,
                                  int actionId, int userId) {
  if (!qryRemarks->Active() || Origin != origin || MasterId != masterId)
    OpenNotes(origin, masterId, userId);
  Origin = origin;
  MasterId = masterId;
  UserId = userId;
  qryRemarks->Append();
  qryRemarks->FieldByName("TM_SUBJECT")->SetAsString(subject);
  qryRemarks->FieldByName("TM_MEMO")->SetAsString(text);
  qryRemarks->FieldByName("TM_SOORTACTIE_ID")->SetAsInteger(actionId);
  qryRemarks->FieldByName("TM_STARTDATE")->SetValue(Variant::FromDate(Date()));
  qryRemarks->Post();
}

std::string TdmAantekeningen::UserName(int userId) const {
  auto it = FUsers.find(userId);
  return it == FUsers.end() ? std::string() : it->second;
}

std::string TdmAantekeningen::ActionName(int dsId) const {
  auto it = Actions.find(dsId);
  return it == Actions.end() ? std::string() : it->second.second;
}

// ---------------------------------------------------------------- single texts

Tdmmemotext::Tdmmemotext(TComponent *owner) : TDMQuorvanel(owner) {
  QryRemarkRegels = MakeQuery(this, "QryRemarkRegels", "select * from tbl_memo");
}

std::string Tdmmemotext::LoadMemo(int origin, int masterId) {
  auto q = NewQuery();
  tl::db::OpenWith(*q, "SELECT TM_MEMO FROM TBL_MEMO WHERE TM_ORIGIN = :O AND TM_MASTER = :M", {{"O", origin}, {"M", masterId}});
  return q->Eof() ? std::string() : q->Fields()[0]->AsString();
}

void Tdmmemotext::SaveMemo(int origin, int masterId, const std::string &text) {
  const bool exists = SelectSingleValue("select count(*) from TBL_MEMO where TM_ORIGIN = :O and TM_MASTER = :M",
                                        {{"O", origin}, {"M", masterId}})
                          .AsInteger() > 0;
  try {
    if (!text.empty() && !exists)
      tl::db::ExecWith(DefaultDatabaseName,
                       "insert into TBL_MEMO (TM_ID, TM_ORIGIN, TM_MASTER, TM_MEMO, TM_PRN_BON) "
                       "values (gen_id(GN_MEMO, 1), :O, :M, :T, 'T')",
                       {{"O", origin}, {"M", masterId}, {"T", text}});
    else if (!text.empty())
      tl::db::ExecWith(DefaultDatabaseName, "update TBL_MEMO set TM_MEMO = :T where TM_ORIGIN = :O and TM_MASTER = :M",
                       {{"O", origin}, {"M", masterId}, {"T", text}});
    else if (exists)
      tl::db::ExecWith(DefaultDatabaseName, "delete from TBL_MEMO where TM_ORIGIN = :O and TM_MASTER = :M",
                       {{"O", origin}, {"M", masterId}});
  } catch (const EDatabaseError &e) {
    tl::db::Tell("", tl::db::TranslateUserMessageVia(e.what()), 2);
  }
}

bool Tdmmemotext::EditMemo() {
  std::string text = LoadMemo(Origin, MasterId);
  if (!ShowRemarkDialog || !ShowRemarkDialog(this, text))
    return false;
  SaveMemo(Origin, MasterId, text);
  return true;
}
