#pragma once
// The national account checks of bank accounts: the Belgian modulo-97 check (also used for the
// Belgian national register number and the French social security number), the French RIB key
// with its letter conversion, and the checks the account dialog runs before it saves.

#include <string>

// Modes: 0 Belgian bank account (check 0 reads as 97 and 97 as 0), 1 national register number.
bool CheckMod97Number(int Length, const std::string &Number, int Mode);
// True when the digits of the text form a multiple of 97.
bool CheckRibNumber(const std::string &Number);
// The remainder of the digit text by the divisor; raises on a character that is not a digit.
int StringModulo(const std::string &Text, int Divisor);
// Bank code + branch code + account number padded to 11 + key, with the letters of the account
// replaced by their RIB digits (A and J by 1, ..., I, R and Z by 9).
std::string RibText(const std::string &BankCode, const std::string &BranchCode, const std::string &Account,
                    const std::string &Key);

namespace tl::relations {

// What the account dialog asks of an account before it may save it.
struct TAccountInput {
  std::string Country;       // the administration's country code: "NL", "BE", "FR", ...
  int RelationKind = -1;     // 11 debtor, 12 creditor, 13 employee, -1 none
  bool Sepa = false;         // the administration writes SEPA payment files
  bool DebtorIbanCheck = false;
  bool KindChosen = true, KindVisible = true;
  int BankCode = 0;          // BN_BANK_ID; 0 none chosen
  bool BankVisible = true;
  std::string Number, BankCodeField, BranchCode, Key;
  bool NumberVisible = true, FrenchPartsVisible = false;
  std::string Iban, Bic;
  bool StoredDefault = false, DefaultVisible = true, DefaultChecked = false;
};

// The outcome: empty Message and Ok true when the account may be saved; Warning is a message
// that is shown but does not stop the save. Field names the control to focus.
struct TAccountVerdict {
  bool Ok = true;
  std::string Message;
  std::string Warning;
  std::string Field;
};

// The checks on closing the account dialog with OK, in their order. Messages are untranslated.
TAccountVerdict CheckAccountForSave(const TAccountInput &in);

} // namespace tl::relations
