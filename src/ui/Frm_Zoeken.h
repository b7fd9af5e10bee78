#pragma once
// TFrmZoeken: the small stay-on-top search windows a module window opens to find a record by
// free text (relations, contracts, work orders, app visits). The user types a text, picks one of
// up to three options and ticks the fields to search in; the descendant builds the search query
// from the ticked fields with BuildCondition; this window opens it, says how many hits there are
// and walks through them with Next and Previous, telling the window that opened it, for every
// hit, which record to show (message 33768 with the result kind and the record key).
//
// A descendant's search handler:
//
//   void TFrmRelatieZoeken::ActnZoekenExecute(TObject *Sender) {
//     TFrmZoeken::ActnZoekenExecute(Sender);
//     if (SearchInputMissing()) return;
//     if (!BrowseMode) {
//       std::string where, c;
//       BuildCondition(RdBttnWoord->Checked(), 0, c, "\"", "REL_NAAM", SearchText); where += c;
//       QryZoeken->SQL()->SetText("select REL_ID as zoekid from TBL_RELATIES where" + where);
//       ResultKind = 1;
//     }
//     GotoSearchResult();
//   }
//
// The search text never enters the statement: each condition names a parameter of QryZoeken
// that holds the text, so a quote in what the user typed is only a character to look for.

#include <map>
#include <string>

#include "platform/win/WinTypes.h"
#include "ui/Frm_Quorvanel.h"

class TGroupBox;
class TLabel;
class TEdit;
class TRadioButton;
class TCheckBox;
class TPanel;
class TButton;
class TActionList;
class TAction;
class TUniQvQuery;

// The message a search window sends the window that opened it for every hit: wParam the
// result kind, lParam the record key.
constexpr UINT WM_SEARCHRESULT = 33768;

class TFrmZoeken : public TFrmQuorvanel {
  TL_CLASS(TFrmZoeken, TFrmQuorvanel)
public:
  explicit TFrmZoeken(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}

  // ---- components
  TGroupBox *GrpBxFactuurZoeken = nullptr;
  TLabel *LblFactuurZoeken = nullptr;
  TEdit *EdtFactuurZoeken = nullptr;
  TRadioButton *RdBttnOptie1 = nullptr;
  TRadioButton *RdBttnOptie2 = nullptr;
  TRadioButton *RdBttnOptie3 = nullptr;
  TLabel *lblZoekOpties = nullptr;
  TPanel *pnlZoekOpties = nullptr;
  TRadioButton *RdBttnDeel = nullptr;
  TRadioButton *RdBttnWoord = nullptr;
  TCheckBox *CheckBox1 = nullptr;
  TCheckBox *chkOptie1 = nullptr;
  TCheckBox *ChckBxSpringZoekresultaat = nullptr;
  TButton *BttnZoeken = nullptr;
  TButton *BtnNext = nullptr;
  TButton *BtnPrev = nullptr;
  TButton *BtnStopZoeken = nullptr;
  TLabel *lblNbrResult = nullptr;
  TLabel *lblAtNbrOfSet = nullptr;
  TActionList *ActnLstFactuurZoeken = nullptr;
  TAction *ActnZoeken = nullptr;
  TAction *ActnStopZoeken = nullptr;
  TAction *ActPrior = nullptr;
  TAction *ActNext = nullptr;
  TUniQvQuery *QryZoeken = nullptr;

  // ---- state
  bool BrowseMode = false;
  TNotifyEvent OnOption1, OnOption2, OnOption3;
  HWND ResultWindow = 0;
  std::string SearchText;
  int LastConjunction = 0;
  bool Backwards = false;
  int HitIndex = 0;
  int ResultKind = 0;

  bool SearchInputMissing();
  void BuildCondition(bool WholeWord, int Conjunction, std::string &Condition, const std::string &Quote,
                      const std::string &FieldName, const std::string &Text);
  void GotoSearchResult();
  void SelectOption(int Tag, bool Checked);
  void SetBrowseMode(bool Value);

  // ---- published handlers
  void FormCreate(TObject *Sender) override;
  virtual void ActnZoekenExecute(TObject *Sender);
  virtual void ActnStopZoekenExecute(TObject *Sender);
  virtual void RdBttnOptie1Click(TObject *Sender);
  virtual void chkOptie1Click(TObject *Sender);
  virtual void chkOptie1KeyPress(TObject *Sender, char &Key);
  virtual void EdtFactuurZoekenKeyPress(TObject *Sender, char &Key);
  virtual void EdtFactuurZoekenEnter(TObject *Sender);
  virtual void FormKeyPress(TObject *Sender, char &Key);
  virtual void BttnAnnulerenClick(TObject *Sender);
  virtual void BtnPrevEnter(TObject *Sender);
  virtual void BtnNextEnter(TObject *Sender);
  virtual void BtnStopZoekenEnter(TObject *Sender);

protected:
  void CreateComponents() override;
  void BindComponents() override;

private:
  void Inform(const std::string &text);
  void FocusSearchEdit();
  void ShowPosition();
  void SendHit();
  // The values of the parameters BuildCondition put into the search statement.
  std::map<std::string, std::string> FSearchParams;
};
