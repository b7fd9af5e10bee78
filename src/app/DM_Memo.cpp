#include "app/DM_Memo.h"

#include "db/UniQv.h"
#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"

TL_IMPLEMENT_COMPONENT(TDMMemo, TDMQuorvanel)

int TDMMemo::ReplaceInTexts() {
  FLastError.clear();
  FChanged = 0;
  // Nothing to look for: no text is touched (the "^p" marks of stored texts stay as they are).
  if (SearchText.empty())
    return 0;
  qryQv->Close();
  if (Scope == 1) {
    qryQv->SQL()->SetText("select * from tbl_memo where tm_origin = :ORIGIN");
    qryQv->ParamByName("ORIGIN")->SetAsInteger(Origin);
  } else {
    qryQv->SQL()->SetText("select * from tbl_memo where tm_id = :TM_ID");
    qryQv->ParamByName("TM_ID")->SetAsInteger(TmId);
  }
  // One run, one transaction: a text that cannot be written (another user changed it since it
  // was read, or holds it) undoes the texts already changed, so the run is all or nothing.
  TUniQvConnection *connection = FindConnection(qryQv->DatabaseName());
  if (!connection) {
    FLastError = Format("Database %s not found", {qryQv->DatabaseName()});
    return 1;
  }
  const bool own = !connection->InTransaction();
  if (own)
    connection->StartTransaction();
  int result = 0;
  try {
    qryQv->Open();
    while (!qryQv->Eof()) {
      ReplaceInRow();
      qryQv->Next();
    }
    qryQv->Close();
    if (own)
      connection->Commit();
  } catch (const Exception &e) {
    if (qryQv->State() == dsEdit)
      qryQv->Cancel();
    qryQv->Close();
    if (own)
      connection->Rollback();
    FLastError = e.Message();
    FChanged = 0;
    result = 1;
  }
  return result;
}

// Only the first occurrence is replaced, ignoring case; then the first "^p" of the outcome
// becomes a line break. A rich text is changed in its source as stored.
void TDMMemo::ReplaceInRow() {
  TField *memo = qryQv->FieldByName("TM_MEMO");
  const std::string stored = memo->AsString();
  std::string text = StringReplace(stored, SearchText, ReplaceText, rfIgnoreCase);
  text = StringReplace(text, "^p", "\r\n", rfIgnoreCase);
  if (text == stored)
    return;
  qryQv->Edit();
  memo->SetAsString(text);
  qryQv->Post();
  ++FChanged;
}
