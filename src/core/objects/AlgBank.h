#pragma once
// Checks and derivations of bank account numbers, IBANs, BICs and citizen numbers, and the
// cleaning of texts for bank files.

#include <string>

#include "platform/rtl/DateUtils.h"

// ISO 7064 mod-97 remainder of an IBAN; 0 when a piece cannot be converted.
int IbanMod97(const std::string &iban);
bool IsValidIban(const std::string &iban);
// The IBAN length of the country the IBAN starts with; 0 for an unknown country.
int IbanLength(const std::string &iban);
// The BIC of a Dutch IBAN by its bank code, of a Belgian one from the IBAN/BIC service
// (empty when the service fails); empty otherwise.
std::string BicFromIban(const std::string &iban);
bool BicPartsValid(const std::string &bic);
std::string FormatBankAccountNumber(const std::string &number);
// Dutch eleven-test of an old account number; a non-digit raises EConvertError.
bool IsValidBankAccount(const std::string &number);
bool FailsBankAccountTest(const std::string &number);
// Eleven-test of a Dutch citizen service number; a non-digit raises EConvertError.
bool IsValidBsn(const std::string &number);
bool ValidBelgianNationalNumber(const std::string &number);
bool BelgianNumberMatchesBirthDate(const std::string &number, TDateTime date);
bool BelgianNumberMatchesGender(const std::string &number, bool male);
std::string ToBankFileText(const std::string &text);
