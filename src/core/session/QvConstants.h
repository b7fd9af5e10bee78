#pragma once
// The program-wide constants: the setting keys of TBL_INSTELLINGEN, so that the readers and
// writers of one setting use one text, and the other shared codes and texts (description
// groups, wage components, wizard actions, absence states).

#include <array>

namespace SettingKeys {
// Main window and general.
inline constexpr const char *ShowInformationScreen = "ShowInformationScreen";
inline constexpr const char *SpeedLog = "SpeedLog";
inline constexpr const char *SaveGridLayouts = "SaveGridLayouts";
// Ledger and journals.
inline constexpr const char *DefaultDagboek = "DefaultDagboek";
inline constexpr const char *UseLaatsteDagboek = "UseLaatsteDagboek";
inline constexpr const char *EigenVermogenGrootboek = "EigenVermogenGrootboek";
inline constexpr const char *JournalVatDifferences = "JournalVatDifferences";
inline constexpr const char *BtwGrootboek = "BtwGrootboek";
inline constexpr const char *LoonbelGrootboek = "LoonbelGrootboek";
inline constexpr const char *SocLastenGrootboek = "SocLastenGrootboek";
inline constexpr const char *PensioenGrootboek = "PensioenGrootboek";
inline constexpr const char *UseAutoAfschriftDesc = "UseAutoAfschriftDesc";
inline constexpr const char *AutoAfschriftDesc = "AutoAfschriftDesc";
// VAT declaration.
inline constexpr const char *JournalForVatBooking = "JournalForVatBooking";
inline constexpr const char *AccountNumberForVatBooking = "AccountNumberForVatBooking";
inline constexpr const char *VatContactName = "VatContactName";
inline constexpr const char *VatContactPhone = "VatContactPhone";
inline constexpr const char *VatSmtpServerName = "VatSmtpServerName";
inline constexpr const char *VatSmtpServerPort = "VatSmtpServerPort";
inline constexpr const char *VatImapServerName = "VatImapServerName";
inline constexpr const char *VatImapServerPort = "VatImapServerPort";
inline constexpr const char *VatUsername = "VatUsername";
inline constexpr const char *VatPassword = "VatPassword";
inline constexpr const char *VatUserId = "VatUserId";
inline constexpr const char *VAT_USER_EMAIL = "VAT_USER_EMAIL";
inline constexpr const char *VAT_OB_INZEND_ADRES = "VAT_OB_INZEND_ADRES";
inline constexpr const char *VAT_PROCES_ID = "VAT_PROCES_ID";
// Cost accounting and exports.
inline constexpr const char *AccountCostReservation = "AccountCostReservation";
inline constexpr const char *MisInterimRubriqueId = "MisInterimRubriqueId";
// Telebanking.
inline constexpr const char *TelebankAutoMatchOnlyEmptyLines = "TelebankAutoMatchOnlyEmptyLines";
// Users.
inline constexpr const char *PasswordNeverTheSame = "PasswordNeverTheSame";
inline constexpr const char *PasswordExpires90days = "PasswordExpires90days";
// Hour entry and rosters.
inline constexpr const char *DefaultPeriodeEenheid = "DefaultPeriodeEenheid";
inline constexpr const char *ViewPersonenEnProjecten = "ViewPersonenEnProjecten";
inline constexpr const char *ViewUitgebreidGrid = "ViewUitgebreidGrid";
inline constexpr const char *AlleUrenOphalen = "AlleUrenOphalen";
inline constexpr const char *AantalPeriodesVoorHuidig = "AantalPeriodesVoorHuidig";
inline constexpr const char *AantalPeriodesNaHuidig = "AantalPeriodesNaHuidig";
inline constexpr const char *BorderDagenVisible = "BorderDagenVisible";
inline constexpr const char *PersoonKolomBreedte = "PersoonKolomBreedte";
inline constexpr const char *ProjectKolomBreedte = "ProjectKolomBreedte";
inline constexpr const char *AutomatischFeestdagenToekennen = "AutomatischFeestdagenToekennen";
inline constexpr const char *WnmFunctieGridGebruiken = "WnmFunctieGridGebruiken";
inline constexpr const char *GeenWnmGebouwFunctieGebruiken = "GeenWnmGebouwFunctieGebruiken";
inline constexpr const char *DisplayHourTypeShortName = "DisplayHourTypeShortName";
inline constexpr const char *AllowOverlappingHours = "AllowOverlappingHours";
inline constexpr const char *AllowCopyHoursOver = "AllowCopyHoursOver";
inline constexpr const char *DisplayEmployeeContracts = "DisplayEmployeeContracts";
inline constexpr const char *HideGreenLines = "HideGreenLines";
inline constexpr const char *CheckProjectValidity = "CheckProjectValidity";
inline constexpr const char *CheckForContract = "CheckForContract";
inline constexpr const char *SetOnOffClosedPeriodChecking = "SetOnOffClosedPeriodChecking";
inline constexpr const char *DisplayAllContracts = "DisplayAllContracts";
inline constexpr const char *TransferLevelSector = "TransferLevelSector";
inline constexpr const char *UseSurcroitCalculation = "UseSurcroitCalculation";
inline constexpr const char *UseCHSurcroitCalculation = "UseCHSurcroitCalculation";
inline constexpr const char *ShowLAInfoInHeaderPerProjectTab = "ShowLAInfoInHeaderPerProjectTab";
inline constexpr const char *NbrProjectColumnsVisiblePerProjectTab = "NbrProjectColumnsVisiblePerProjectTab";
inline constexpr const char *AllowEditingInPerProjectTab = "AllowEditingInPerProjectTab";
inline constexpr const char *FilterProjectGrid = "FilterProjectGrid";
inline constexpr const char *FilterContractGrid = "FilterContractGrid";
inline constexpr const char *FilterTaskGrid = "FilterTaskGrid";
inline constexpr const char *ShowProjectVacationClosure = "ShowProjectVacationClosure";
inline constexpr const char *ShowMessageToReorganizeHours = "ShowMessageToReorganizeHours";
// Labour agreements and documents.
inline constexpr const char *DisplayAllReturnItems = "DisplayAllReturnItems";
// Payments.
inline constexpr const char *SplitLinesClieop = "SplitLinesClieop";
inline constexpr const char *SeparatePaymentOnceModifiedAmountToPay = "SeparatePaymentOnceModifiedAmountToPay";
inline constexpr const char *PaymentFileExportSEPA = "PaymentFileExportSEPA";
inline constexpr const char *PaymentListDocumentsFolder = "PaymentListDocumentsFolder";
inline constexpr const char *PaymentListOneGroupForEachInvoice = "PaymentListOneGroupForEachInvoice";
inline constexpr const char *PaymentListAutoMakePaybleGroups = "PaymentListAutoMakePaybleGroups";
inline constexpr const char *PaymentListIgnoreDuplicates = "PaymentListIgnoreDuplicates";
inline constexpr const char *PaymentListFileType = "PaymentListFileType";
// Direct debit.
inline constexpr const char *DirectDebitFileType = "DirectDebitFileType";
inline constexpr const char *DirectDebitIncassantID = "DirectDebitIncassantID";
inline constexpr const char *DirectDebitDagboek = "DirectDebitDagboek";
inline constexpr const char *DirectDebitTegenrekening = "DirectDebitTegenrekening";
inline constexpr const char *FactuurSelectieMethode = "FactuurSelectieMethode";
inline constexpr const char *AantalTermijnen = "AantalTermijnen";
inline constexpr const char *Omschrijving1 = "Omschrijving1";
inline constexpr const char *Omschrijving2 = "Omschrijving2";
inline constexpr const char *RekeningNummer = "RekeningNummer";
inline constexpr const char *VerwerkingsDatum1 = "VerwerkingsDatum1";
inline constexpr const char *VerwerkingsDatum2 = "VerwerkingsDatum2";
inline constexpr const char *VerwerkingsDatum3 = "VerwerkingsDatum3";
inline constexpr const char *Opslaglocatie = "Opslaglocatie";
inline constexpr const char *UitvoerBestandAlgemeen = "UitvoerBestandAlgemeen";
inline constexpr const char *UitvoerBestandZakelijk = "UitvoerBestandZakelijk";
inline constexpr const char *DatumVan = "DatumVan";
inline constexpr const char *DatumTot = "DatumTot";
inline constexpr const char *BetaalvoorwaardeGebruiken = "BetaalvoorwaardeGebruiken";
inline constexpr const char *Betaalvoorwaarde = "Betaalvoorwaarde";
inline constexpr const char *BookingType = "BookingType";
inline constexpr const char *BatchIndicatie = "BatchIndicatie";
inline constexpr const char *Grouping = "Grouping";
inline constexpr const char *FilterOutExpiredItems = "FilterOutExpiredItems";
inline constexpr const char *IncludeCreditInvoices = "IncludeCreditInvoices";
// Reminders.
inline constexpr const char *StartWithTheFirstTypeOfReminder = "StartWithTheFirstTypeOfReminder";
inline constexpr const char *MakeRemindersOutOfCreditInvoices = "MakeRemindersOutOfCreditInvoices";
inline constexpr const char *MakeRemindersOutOfNonExpiredInvoices = "MakeRemindersOutOfNonExpiredInvoices";
inline constexpr const char *MakeOnlyOneReminderPerDebtor = "MakeOnlyOneReminderPerDebtor";
// Invoices.
inline constexpr const char *UseInvoiceSpecification = "UseInvoiceSpecification";
inline constexpr const char *InvoicePerWorkOrder = "InvoicePerWorkOrder";
inline constexpr const char *UseInvoiceFrequency = "UseInvoiceFrequency";
inline constexpr const char *UseWorkorderAsInvoiceText = "UseWorkorderAsInvoiceText";
inline constexpr const char *RememberDatePeriod = "RememberDatePeriod";
inline constexpr const char *ReasonCreditInvoiceMandatory = "ReasonCreditInvoiceMandatory";
inline constexpr const char *UseSeparatePaymentRef = "UseSeparatePaymentRef";
// Staff, payroll and declarations.
inline constexpr const char *RegistryLog = "RegistryLog";
inline constexpr const char *DadsInvertedTEPA = "DadsInvertedTEPA";
inline constexpr const char *AEDToolPath = "AEDToolPath";
inline constexpr const char *DADSToolPath = "DADSToolPath";
inline constexpr const char *AutoControlToolPath = "AutoControlToolPath";
inline constexpr const char *DSNAERSavePath = "DSNAERSavePath";
inline constexpr const char *DSNAERConfidentialSavePath = "DSNAERConfidentialSavePath";
inline constexpr const char *DSNOnlyShowDetailForRejected = "DSNOnlyShowDetailForRejected";
inline constexpr const char *WageDSNCheck = "WageDSNCheck";
inline constexpr const char *DebiteurIBANCheck = "DebiteurIBANCheck";
inline constexpr const char *FrequencyPlanningVisiteMedicale = "FrequencyPlanningVisiteMedicale";
inline constexpr const char *LoonAfdelingWnmVia = "LoonAfdelingWnmVia";
inline constexpr const char *NeverShowRemarksIncomplete = "NeverShowRemarksIncomplete";
inline constexpr const char *SHOWTEMPEMPL_INILLNESS = "SHOWTEMPEMPL_INILLNESS";
inline constexpr const char *NeverCompareCumulativeVersion = "NeverCompareCumulativeVersion";
inline constexpr const char *NeverCheckEmployeesOutOfServiceConversion = "NeverCheckEmployeesOutOfServiceConversion";
inline constexpr const char *RigthVersionForCalculatedTaxSubsidyWages = "RigthVersionForCalculatedTaxSubsidyWages";
inline constexpr const char *NeverCheckDateIllPreviousYear = "NeverCheckDateIllPreviousYear";
inline constexpr const char *NeverCheckWagesTaxTablesApril2005 = "NeverCheckWagesTaxTablesApril2005";
inline constexpr const char *EmployerNo = "EmployerNo";
inline constexpr const char *FixedPeriodSalaryAllowaceCode = "FixedPeriodSalaryAllowaceCode";
inline constexpr const char *MayWaoDiffBeZero = "MayWaoDiffBeZero";
inline constexpr const char *DoNotRunWageChecks = "DoNotRunWageChecks";
inline constexpr const char *EnableWageDeclaration = "EnableWageDeclaration";
inline constexpr const char *DisplayCoefficient = "DisplayCoefficient";
inline constexpr const char *UseBranchDate = "UseBranchDate";
// Adjacent years' databases.
inline constexpr const char *DatabaseNamePreviousYear = "DatabaseNamePreviousYear";
inline constexpr const char *DatabaseNameSameYear = "DatabaseNameSameYear";
inline constexpr const char *DataBaseNamePreviousYearSocial = "DataBaseNamePreviousYearSocial";
inline constexpr const char *DataBaseNamePreviousYearFiscal = "DataBaseNamePreviousYearFiscal";
inline constexpr const char *DatabaseNameNextYear = "DatabaseNameNextYear";
inline constexpr const char *DataBaseNameNextYearSocial = "DataBaseNameNextYearSocial";
inline constexpr const char *DataBaseNameNextYearFiscal = "DataBaseNameNextYearFiscal";
// Contracts.
inline constexpr const char *NeverShowContractTempletesIncomplete = "NeverShowContractTempletesIncomplete";
inline constexpr const char *ContractExpiredTariffsDisplayOption = "ContractExpiredTariffsDisplayOption";
inline constexpr const char *ContractExpiredTariffsDisplayDate = "ContractExpiredTariffsDisplayDate";
inline constexpr const char *ContractExpiredTariffsDisplayNoMonths = "ContractExpiredTariffsDisplayNoMonths";
inline constexpr const char *ContractExpiredTasksDisplayOption = "ContractExpiredTasksDisplayOption";
inline constexpr const char *ContractExpiredTasksDisplayDate = "ContractExpiredTasksDisplayDate";
inline constexpr const char *ContractExpiredTasksDisplayNoMonths = "ContractExpiredTasksDisplayNoMonths";
inline constexpr const char *ContractShowRosterTasksInTabTasks = "ContractShowRosterTasksInTabTasks";
inline constexpr const char *ContractExpiredRostersDisplayOption = "ContractExpiredRostersDisplayOption";
inline constexpr const char *ContractExpiredRostersDisplayDate = "ContractExpiredRostersDisplayDate";
inline constexpr const char *ContractExpiredRostersDisplayNoMonths = "ContractExpiredRostersDisplayNoMonths";
inline constexpr const char *NeverShowContractTariffInvoiceLines = "NeverShowContractTariffInvoiceLines";
// Keys written as they stand where they are used, collected here.
inline constexpr const char *LanguageCode = "LANGUAGECODE";
inline constexpr const char *UseConsolidation = "use_consolidation";
inline constexpr const char *MaxRelationDigits = "max_relation_digits";
inline constexpr const char *LocalDbNumber = "local_db_number";
inline constexpr const char *SetActionUpdateToHandled = "SetActionUpdateToHandled";
inline constexpr const char *ActionUpdateDelay = "ActionUpdateDelay";
// Every key of the groups above, in their order.
inline constexpr std::array<const char *, 153> All = {
    ShowInformationScreen, SpeedLog, SaveGridLayouts, DefaultDagboek, UseLaatsteDagboek, EigenVermogenGrootboek,
    JournalVatDifferences, BtwGrootboek, LoonbelGrootboek, SocLastenGrootboek, PensioenGrootboek,
    UseAutoAfschriftDesc, AutoAfschriftDesc, JournalForVatBooking, AccountNumberForVatBooking, VatContactName,
    VatContactPhone, VatSmtpServerName, VatSmtpServerPort, VatImapServerName, VatImapServerPort, VatUsername,
    VatPassword, VatUserId, VAT_USER_EMAIL, VAT_OB_INZEND_ADRES, VAT_PROCES_ID, AccountCostReservation,
    MisInterimRubriqueId, TelebankAutoMatchOnlyEmptyLines, PasswordNeverTheSame, PasswordExpires90days,
    DefaultPeriodeEenheid, ViewPersonenEnProjecten, ViewUitgebreidGrid, AlleUrenOphalen, AantalPeriodesVoorHuidig,
    AantalPeriodesNaHuidig, BorderDagenVisible, PersoonKolomBreedte, ProjectKolomBreedte,
    AutomatischFeestdagenToekennen, WnmFunctieGridGebruiken, GeenWnmGebouwFunctieGebruiken,
    DisplayHourTypeShortName, AllowOverlappingHours, AllowCopyHoursOver, DisplayEmployeeContracts, HideGreenLines,
    CheckProjectValidity, CheckForContract, SetOnOffClosedPeriodChecking, DisplayAllContracts, TransferLevelSector,
    UseSurcroitCalculation, UseCHSurcroitCalculation, ShowLAInfoInHeaderPerProjectTab,
    NbrProjectColumnsVisiblePerProjectTab, AllowEditingInPerProjectTab, FilterProjectGrid, FilterContractGrid,
    FilterTaskGrid, ShowProjectVacationClosure, ShowMessageToReorganizeHours, DisplayAllReturnItems,
    SplitLinesClieop, SeparatePaymentOnceModifiedAmountToPay, PaymentFileExportSEPA, PaymentListDocumentsFolder,
    PaymentListOneGroupForEachInvoice, PaymentListAutoMakePaybleGroups, PaymentListIgnoreDuplicates,
    PaymentListFileType, DirectDebitFileType, DirectDebitIncassantID, DirectDebitDagboek, DirectDebitTegenrekening,
    FactuurSelectieMethode, AantalTermijnen, Omschrijving1, Omschrijving2, RekeningNummer, VerwerkingsDatum1,
    VerwerkingsDatum2, VerwerkingsDatum3, Opslaglocatie, UitvoerBestandAlgemeen, UitvoerBestandZakelijk, DatumVan,
    DatumTot, BetaalvoorwaardeGebruiken, Betaalvoorwaarde, BookingType, BatchIndicatie, Grouping,
    FilterOutExpiredItems, IncludeCreditInvoices, StartWithTheFirstTypeOfReminder,
    MakeRemindersOutOfCreditInvoices, MakeRemindersOutOfNonExpiredInvoices, MakeOnlyOneReminderPerDebtor,
    UseInvoiceSpecification, InvoicePerWorkOrder, UseInvoiceFrequency, UseWorkorderAsInvoiceText,
    RememberDatePeriod, ReasonCreditInvoiceMandatory, UseSeparatePaymentRef, RegistryLog, DadsInvertedTEPA,
    AEDToolPath, DADSToolPath, AutoControlToolPath, DSNAERSavePath, DSNAERConfidentialSavePath,
    DSNOnlyShowDetailForRejected, WageDSNCheck, DebiteurIBANCheck, FrequencyPlanningVisiteMedicale,
    LoonAfdelingWnmVia, NeverShowRemarksIncomplete, SHOWTEMPEMPL_INILLNESS, NeverCompareCumulativeVersion,
    NeverCheckEmployeesOutOfServiceConversion, RigthVersionForCalculatedTaxSubsidyWages,
    NeverCheckDateIllPreviousYear, NeverCheckWagesTaxTablesApril2005, EmployerNo, FixedPeriodSalaryAllowaceCode,
    MayWaoDiffBeZero, DoNotRunWageChecks, EnableWageDeclaration, DisplayCoefficient, UseBranchDate,
    DatabaseNamePreviousYear, DatabaseNameSameYear, DataBaseNamePreviousYearSocial, DataBaseNamePreviousYearFiscal,
    DatabaseNameNextYear, DataBaseNameNextYearSocial, DataBaseNameNextYearFiscal,
    NeverShowContractTempletesIncomplete, ContractExpiredTariffsDisplayOption, ContractExpiredTariffsDisplayDate,
    ContractExpiredTariffsDisplayNoMonths, ContractExpiredTasksDisplayOption, ContractExpiredTasksDisplayDate,
    ContractExpiredTasksDisplayNoMonths, ContractShowRosterTasksInTabTasks, ContractExpiredRostersDisplayOption,
    ContractExpiredRostersDisplayDate, ContractExpiredRostersDisplayNoMonths, NeverShowContractTariffInvoiceLines
};
} // namespace SettingKeys

// Groups of TBL_DESCRIPTIONS shared by relations, staff, contracts, planning, absence and imports.
namespace DescriptionGroups {
inline constexpr const char *BSKTP = "BSKTP";
inline constexpr const char *WNBSKTP = "WNBSKTP";
inline constexpr const char *HLBSTP = "HLBSTP";
inline constexpr const char *ZKBSTP = "ZKBSTP";
inline constexpr const char *WNHLBSTP = "WNHLBSTP";
} // namespace DescriptionGroups

// Wage component codes of the payroll and the wage declaration.
namespace WageCodes {
inline constexpr const char *Code4500 = "4500";
inline constexpr const char *Code6000 = "6000";
inline constexpr const char *Code6100 = "6100";
inline constexpr const char *Code1400 = "1400";
inline constexpr const char *Code1600 = "1600";
inline constexpr const char *Code0022 = "0022";
inline constexpr const char *Code0004 = "0004";
} // namespace WageCodes

// The flags of tables and settings.
inline constexpr const char *FlagFalse = "F";
inline constexpr const char *FlagTrue = "T";

// Messages of the labour agreements.
inline constexpr const char *MsgFillInRightDate = "Vul de juiste datum in.";
inline constexpr const char *MsgNothingChosen = "Er is geen %s gekozen. Kies een %s.";

// The action names wizards are started with.
namespace WizardActions {
inline constexpr const char *WIZ_INSERT = "WIZ_INSERT";
inline constexpr const char *WIZ_EDIT = "WIZ_EDIT";
inline constexpr const char *WIZ_DELETE = "WIZ_DELETE";
inline constexpr const char *WIZ_PRINT = "WIZ_PRINT";
inline constexpr const char *WIZ_CHECK = "WIZ_CHECK";
} // namespace WizardActions

inline constexpr const char *SharedNumberList = "2,4,31,32,33,34";

// The states of an absence request.
namespace AbsenceStatus {
inline constexpr const char *InBehandeling = "In behandeling";
inline constexpr const char *GoedGekeurd = "Goed gekeurd";
inline constexpr const char *Afgekeurd = "Afgekeurd";
inline constexpr const char *NogTePlannen = "Nog te plannen";
inline constexpr const char *Scheduled = "Scheduled";
inline constexpr const char *Afsluiten = "Afsluiten";
inline constexpr const char *NietGegaan = "Niet gegaan";
inline constexpr std::array<const char *, 7> All = {InBehandeling, GoedGekeurd, Afgekeurd, NogTePlannen,
                                                   Scheduled,     Afsluiten,   NietGegaan};
} // namespace AbsenceStatus

// The numbers the report windows are opened with.
inline constexpr std::array<int, 7> ReportWindowNumbers = {1, 3, 4, 9, 6, 7, 8};

// The built-in maintenance account (user 1). The database administrator password and the
// automatic log-on access code are machine settings (db/MachineConfig.h), never built in.
inline constexpr const char *MaintenanceAccount = "SYSDBA";
