#pragma once
// TdmRenameRelations: turns a copy of an administration into a demonstration administration by
// overwriting names, streets, postcodes, cities, communication numbers, invoice addresses and
// voucher descriptions with neutral numbered texts. Amounts, dates, codes and links stay. The
// whole conversion is one transaction.
//
// It must never run on the administration in use: RefusalReason tells why it may not run here,
// and the window asks twice before it starts.

#include <string>

#include "db/DM_Quorvanel.h"

class TdmRenameRelations : public TDMQuorvanel {
  TL_CLASS(TdmRenameRelations, TDMQuorvanel)
public:
  explicit TdmRenameRelations(TComponent *owner = nullptr) : TDMQuorvanel(owner) {}

  void AnonymiseRelations();
  // Empty when the open administration may be anonymised; otherwise the reason, for the user:
  // other users are connected to it (it is in use).
  static std::string RefusalReason();
  // The file name of the open administration's database, which the user types to confirm.
  static std::string DatabaseFileName();

  // The fixed replacement values of the communication items.
  static inline const char *const DemoPhone = "010-1234567", *const DemoFax = "010-7654321",
                                  *const DemoMobile = "06-12345678", *const DemoEmail = "info@voorbeeld.example",
                                  *const DemoWebsite = "www.voorbeeld.example";
};
