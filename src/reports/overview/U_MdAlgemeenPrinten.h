#pragma once
// The printed lists of the general code tables: seven list reports on the A4 portrait code-list
// base (banks, health insurers, holidays, countries, nationalities, languages, registration
// certificates), the print window "Algemeen - Printen" that previews or prints the checked ones
// in turn, and the report overview of the general reports (kind 91) for users who have the
// designable reports. The general data window's overviews command opens one of the two.

#include <string>
#include <vector>

#include "reports/QRP_Quorvanel.h"
#include "reports/overview/Frm_QvOverzichten.h"

class TUniQvQuery;
class TDataSource;
class TCheckBox;
class TSpeedButton;
class TButton;
class TLabel;
class TAction;
class TActionList;
class TQRCheck;

// One list of the general code tables. Its rows come from the general-data module's data source
// of the list when the program holds that module, else from the table itself.
class TQRPALGList : public TQRPALGA4P {
  TL_CLASS(TQRPALGList, TQRPALGA4P)
public:
  explicit TQRPALGList(TComponent *AOwner) : TQRPALGA4P(AOwner) {}
  TUniQvQuery *QryList = nullptr;
  TDataSource *DsList = nullptr;
  // Further data texts of the detail band beyond code and description.
  std::vector<TQVQRDBText *> ExtraTexts;

protected:
  struct TListLayout {
    const char *Title;
    const char *SourceName; // the data source of the general-data module
    const char *Table;
    std::vector<const char *> Fields; // code, description, further fields
    std::vector<const char *> ExtraCaptions;
    int Columns = 1;
  };
  void Build(const TListLayout &Layout);
  void CreateComponents() override;
  virtual TListLayout ListLayout() const = 0;
};

#define TL_GENERAL_LIST(Class)                                                                          \
  class Class : public TQRPALGList {                                                                   \
    TL_CLASS(Class, TQRPALGList)                                                                       \
  public:                                                                                              \
    explicit Class(TComponent *AOwner) : TQRPALGList(AOwner) {}                                        \
                                                                                                       \
  protected:                                                                                           \
    TListLayout ListLayout() const override;                                                                   \
  };

TL_GENERAL_LIST(TQRPALGBANK)
TL_GENERAL_LIST(TQRPALGZIEKENFONDS)
TL_GENERAL_LIST(TQRPALGLANDNAMEN)
TL_GENERAL_LIST(TQRPALGNATIONALITEIT)
TL_GENERAL_LIST(TQRPALGTALEN)

class TQRPALGFEESTDAGEN : public TQRPALGList {
  TL_CLASS(TQRPALGFEESTDAGEN, TQRPALGList)
public:
  explicit TQRPALGFEESTDAGEN(TComponent *AOwner) : TQRPALGList(AOwner) {}
  TQRCheck *QRNatFeest = nullptr;

protected:
  TListLayout ListLayout() const override;
  void CreateComponents() override;
};

class TQRPALGREGISTRATIE : public TQRPALGList {
  TL_CLASS(TQRPALGREGISTRATIE, TQRPALGList)
public:
  explicit TQRPALGREGISTRATIE(TComponent *AOwner) : TQRPALGList(AOwner) {}
  TQRCheck *QRCOfficeel = nullptr;

protected:
  TListLayout ListLayout() const override;
  void CreateComponents() override;
};

// "Algemeen - Printen".
class TMardeluneAlgemeenPrinten : public TFrmQuorvanel {
  TL_CLASS(TMardeluneAlgemeenPrinten, TFrmQuorvanel)
public:
  explicit TMardeluneAlgemeenPrinten(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  TCheckBox *chkBanken = nullptr, *chkZiekenfondsen = nullptr, *chkFeestdagen = nullptr, *chkLanden = nullptr,
            *chkNationaliteiten = nullptr, *chkTalen = nullptr, *chkRegistratiebewijzen = nullptr;
  TSpeedButton *sbAlleOverzichten = nullptr, *sbSelektie = nullptr;
  TLabel *lblNoot = nullptr;
  TActionList *aclPrint = nullptr;
  TAction *ActAfdrukken = nullptr, *actAfdrukvoorbeeld = nullptr, *ActSluiten = nullptr;
  TButton *btnAfdrukken = nullptr, *btnAfdrukvoorbeeld = nullptr, *btnSluiten = nullptr;
  // The report component last prepared.
  TQVQuickReport *LastReport = nullptr;

  void sbAlleOverzichtenClick(TObject *Sender);
  void sbSelektieClick(TObject *Sender);
  void ActAfdrukkenExecute(TObject *Sender);
  void actAfdrukvoorbeeldExecute(TObject *Sender);
  // Runs the checked lists in their order: preview, or print where the list prints.
  void Output(bool Preview);

protected:
  void CreateComponents() override;
};

// The report overview of the general reports.
class TFrm_U_MdAlgemeenReports : public TFrmQvOverzichten {
  TL_CLASS(TFrm_U_MdAlgemeenReports, TFrmQvOverzichten)
public:
  explicit TFrm_U_MdAlgemeenReports(TComponent *AOwner) : TFrmQvOverzichten(AOwner) {}
  void FormCreate(TObject *Sender) override;
};
