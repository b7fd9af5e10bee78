#pragma once
// TFrmOneRelatie ("Relatie"): one relation of the relations data module, embedded below the
// lists of the relations module window: its addresses and communication items, the kind-dependent
// sub-views (contact persons, bank accounts, invoicing data, creditor data) and, on the right,
// the general notes and the dated notes. It never loads a relation by itself: its host tells it.

#include <initializer_list>
#include <string>
#include <utility>

#include "ui/Frm_Quorvanel.h"

class TAction;
class TDMRelations;
class TFrmBanknummers;
class TFrmCoc;
class TFrmfactuurgegevens;
class TFrmAdvancedCrediteur;
class TPageControl;
class TPanel;
class TRichEdit;
class TTabSheet;
class TfrmAantekeningen;
class TvizDBGrid;

class TFrmOneRelatie : public TFrmQuorvanel {
  TL_CLASS(TFrmOneRelatie, TFrmQuorvanel)
public:
  explicit TFrmOneRelatie(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  TPanel *pnlAdresCommunicatie = nullptr, *pnlContactpersonen = nullptr;
  TvizDBGrid *grdAdres = nullptr, *grdCommunicatie = nullptr, *grdContactpersonen = nullptr;
  TPageControl *pgOneRelation = nullptr, *pgRelatieAantekeningen = nullptr;
  TTabSheet *tbsContactpersonen = nullptr, *tbsBanknummersRelatie = nullptr, *tbsFactuurgegevens = nullptr,
            *tbsCrediteurgegevens = nullptr, *tbsKoophandel = nullptr, *tabAlgNotities = nullptr, *tabAantekeningen = nullptr;
  TRichEdit *DBWPRichText1 = nullptr;
  TAction *actCommunicatieGebruiken = nullptr, *actAfwijkendFactuuradres = nullptr, *actCommunicatieNieuw = nullptr,
          *actCommunicatieWijzigen = nullptr, *actCommunicatieVerwijderen = nullptr, *actContactNieuw = nullptr,
          *actContactWijzigen = nullptr, *actContactVerwijderen = nullptr, *actAdresNieuw = nullptr,
          *actAdresWijzigen = nullptr, *actAdresVerwijderen = nullptr;

  TFrmBanknummers *BankAccountsView = nullptr;
  TFrmCoc *CocView = nullptr;
  TFrmfactuurgegevens *InvoicingDataView = nullptr;
  TFrmAdvancedCrediteur *CreditorDataView = nullptr;
  TfrmAantekeningen *NotesView = nullptr;
  TDMRelations *RelationsModule = nullptr;
  int CurrentKind = 0;
  int NotesRelationId = -1;

  void SetRelationsModule(TDMRelations *module);
  // Shows the data module's current relation.
  void ShowCurrentRelation();
  void ShowKindTabs(int kind);
  void ShowNotes(int relationId);
  void SaveGeneralNote();

  void FormCreate(TObject *Sender) override;
  void actCommunicatieGebruikenExecute(TObject *Sender);
  void actAfwijkendFactuuradresExecute(TObject *Sender);
  void grdCommunicatieDblClick(TObject *Sender) { actCommunicatieGebruikenExecute(Sender); }
  void actCommunicatieNieuwExecute(TObject *Sender);
  void actCommunicatieWijzigenExecute(TObject *Sender);
  void actCommunicatieVerwijderenExecute(TObject *Sender);
  void actContactNieuwExecute(TObject *Sender);
  void actAdresNieuwExecute(TObject *Sender);
  void actAdresWijzigenExecute(TObject *Sender);
  void actAdresVerwijderenExecute(TObject *Sender);
  void actContactWijzigenExecute(TObject *Sender);
  void actContactVerwijderenExecute(TObject *Sender);

protected:
  void BindComponents() override;

private:
  int FNoteRelation = -1;
  std::string FNoteLoaded;
};

namespace tl::relations {
// Read-only columns of the relation windows' lists, with their translated captions, in the
// lists' colours.
void AddGridColumns(TvizDBGrid *grid, std::initializer_list<std::pair<const char *, const char *>> columns);
} // namespace tl::relations
