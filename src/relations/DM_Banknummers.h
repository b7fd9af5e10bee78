#pragma once
// TDMBanknummers: the bank accounts of a relation, the bank table and the account kinds.

#include <string>

#include "db/DM_Quorvanel.h"

class TDataSource;

class TDMBanknummers : public TDMQuorvanel {
  TL_CLASS(TDMBanknummers, TDMQuorvanel)
public:
  explicit TDMBanknummers(TComponent *owner = nullptr);
  TUniQvQuery *QryBanknummers = nullptr, *QryBank = nullptr, *QryBankKind = nullptr;
  TDataSource *DSBanknummers = nullptr;
  int RelationId = -1;

  void DataModuleCreate();
  void ShowRelationAccounts(int relationId);
  void ShowAllAccounts();
  // Empty bank numbers of the relation's purchase payment approvals take the saved number.
  void FillPaymentBankNumbers(const std::string &number, int relationId);
  // Makes the account the relation's default one: the other ordinary accounts lose the flag.
  void MakeDefault(int bnId, int relationId);
  bool French() const { return FFrench; }

private:
  bool FFrench = false;
};
