#pragma once
// The notes of every record. TBL_MEMO holds free texts of many kinds, each row found by its
// origin (what kind of record and which of its texts) and its master (the record's key).
// TdmAantekeningen loads the dated notes of one origin and master, adds and deletes them and
// keeps their document links (TBL_DOCUMENTS); Tdmmemotext edits the single text of one origin and
// master in the remark dialog.

#include <map>
#include <string>
#include <vector>

#include "db/DM_Quorvanel.h"

class TDataSource;

// Origins of the texts the relations keep.
namespace MemoOrigin {
constexpr int RelationGeneralNote = 99;
constexpr int RelationNotes = 100;
constexpr int DeviatingInvoiceAddressBase = 2000; // plus the relation kind
} // namespace MemoOrigin

class TdmAantekeningen : public TDMQuorvanel {
  TL_CLASS(TdmAantekeningen, TDMQuorvanel)
public:
  explicit TdmAantekeningen(TComponent *owner = nullptr);

  TUniQvQuery *qryRemarks = nullptr, *qryUsers = nullptr, *qryLinks = nullptr, *qryCount = nullptr;
  TDataSource *dsRemarks = nullptr;

  int Origin = -1;
  int MasterId = -1;
  int UserId = -1;
  int NewNoteId = -1;
  std::string NotesWithDocuments;

  void OpenNotes(int origin, int masterId, int userId);
  void RefreshNotes();
  void DeleteCurrentNote();
  void DeleteDocumentLink(int tmId, const std::string &link);
  void InsertDocumentLink(int tmId, const std::string &link);
  std::vector<std::string> DocumentLinks(int tmId);
  void InsertNote(int origin, int masterId, const std::string &subject, const std::string &text, int actionId, int userId);
  void CollectNotesWithDocuments();
  bool HasDocuments(int tmId) const;
  // The user's name (US_IDENT) and the translated action kind of a note.
  std::string UserName(int userId) const;
  std::string ActionName(int dsId) const;
  // Action kinds: DS_ID to (DS_VALUE, translated description).
  std::map<int, std::pair<int, std::string>> Actions;

private:
  std::map<int, std::string> FUsers;
};

class Tdmmemotext : public TDMQuorvanel {
  TL_CLASS(Tdmmemotext, TDMQuorvanel)
public:
  explicit Tdmmemotext(TComponent *owner = nullptr);
  TUniQvQuery *QryRemarkRegels = nullptr;
  int MasterId = -1;
  int Origin = -1;
  std::string Caption, HeaderTitle, HeaderText;

  std::string LoadMemo(int origin, int masterId);
  // An empty text removes the row; a failure is shown and leaves the row unsaved.
  void SaveMemo(int origin, int masterId, const std::string &text);
  // Shows the remark dialog (installed by the windows layer) and saves on OK.
  bool EditMemo();
  static std::function<bool(Tdmmemotext *, std::string &text)> ShowRemarkDialog;
};
