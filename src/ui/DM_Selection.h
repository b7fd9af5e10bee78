#pragma once
// TDMSelection: the base of data modules whose records take values picked from a list: a code
// from a description list, a ledger account, or an article with its price valid today. A pick
// writes into the record with the data set's after-post handler set aside, and gives -1 when
// nothing was chosen.

#include <string>

#include "db/DM_Quorvanel.h"
#include "platform/rtl/Variant.h"

class TDMSelection : public TDMQuorvanel {
  TL_CLASS(TDMSelection, TDMQuorvanel)
public:
  explicit TDMSelection(TComponent *owner = nullptr) : TDMQuorvanel(owner) {}

  // The value of the last pick; -1 before a pick and when nothing was chosen.
  Variant SelectedValue = Variant(-1);
  // The picker's other results: the description and the code of the chosen row.
  std::string SelectedDescription;
  Variant SelectedCode;
  // The article pick for materials takes the article's contract cost account, not its cost type.
  bool UseContractCostAccount = false;

  // The selection registered under the name, started on the field's current text. A choice is
  // written into the field (the data set is posted when the pick put it in edit).
  void SelectFieldValue(const std::string &SelectionName, TDataSet *DataSet, Variant &Result,
                        const std::string &HeaderText, const std::string &FieldName);
  // As SelectFieldValue, started on StartText; only a chosen value that is not empty is written.
  void SelectFieldValueFrom(const std::string &SelectionName, const std::string &HeaderText, Variant &Result,
                            const std::string &StartText, const std::string &FieldName, TDataSet *DataSet);
  // A ledger account by number; the field gets the account's key when the ledger holds it.
  void SelectLedgerAccount(const std::string &SelectionName, TDataSet *DataSet, Variant &Result,
                           const std::string &FieldName);
  // An article with its price of the kind, valid today, written into an order or delivery line.
  bool SelectArticle(int PriceKind, int Creditor, int Kind, const std::string &ArticleAccountField,
                     const std::string &LineAccountField, const std::string &LineArticleField, TDataSet *DataSet,
                     const std::string &SelectionName);
};
