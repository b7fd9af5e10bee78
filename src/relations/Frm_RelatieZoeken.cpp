#include "relations/Frm_RelatieZoeken.h"

#include "db/UniQv.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TFrmRelatieZoeken, TFrmZoeken)

TCheckBox *TFrmRelatieZoeken::AddOption(const std::string &name, const std::string &caption, int tag, int top,
                                        bool checked) {
  auto *box = new TCheckBox(this);
  box->SetName(name);
  box->SetParent(GrpBxFactuurZoeken);
  box->SetBounds(24, top, 200, 17);
  box->SetCaption(TranslateText(caption));
  box->SetTag(tag);
  box->SetChecked(checked);
  box->OnClick = [this](TObject *s) { chkOptie1Click(s); };
  box->OnKeyPress = [this](TObject *s, char &k) { chkOptie1KeyPress(s, k); };
  return box;
}

void TFrmRelatieZoeken::FormCreate(TObject *Sender) {
  TFrmZoeken::FormCreate(Sender);
  SetCaption(TranslateText("Zoeken"));
  RdBttnOptie1->SetCaption(TranslateText("Relatie"));
  RdBttnOptie2->SetCaption(TranslateText("Contactpersoon"));
  RdBttnOptie3->SetVisible(false);
  // Room for the longer French and English texts of the search window.
  SetClientWidth(490);
  GrpBxFactuurZoeken->SetWidth(478);
  RdBttnOptie2->SetWidth(180);
  ChckBxSpringZoekresultaat->SetWidth(330);
  for (TButton *b : {BttnZoeken, BtnNext, BtnPrev, BtnStopZoeken}) {
    b->SetLeft(346);
    b->SetWidth(130);
  }
  chkNaam = AddOption("chkNaam", "Naam", 1, 80, true);
  chkZoeknaam = AddOption("chkZoeknaam", "Zoeknaam", 1, 100, false);
  chkNummer = AddOption("chkNummer", "Nummer", 1, 120, false);
  chkNaamContactpersoon = AddOption("chkNaamContactpersoon", "Naam", 2, 140, false);
  chkNaamContactpersoon->SetEnabled(false);
}

void TFrmRelatieZoeken::FormShow(TObject *Sender) {
  TFrmZoeken::FormShow(Sender);
  chkNaam->SetChecked(true);
}

void TFrmRelatieZoeken::ActnZoekenExecute(TObject *Sender) {
  TFrmZoeken::ActnZoekenExecute(Sender);
  if (SearchInputMissing())
    return;
  if (!BrowseMode) {
    // The search text travels as a parameter of the base's conditions.
    std::string where;
    int conjunction = 0;
    const bool relation = !RdBttnOptie2->Checked();
    const std::pair<TCheckBox *, const char *> fields[] = {{chkNaam, "upper(CN_LASTNAME)"},
                                                           {chkZoeknaam, "upper(CN_SEARCHNAME)"},
                                                           {chkNummer, "CN_MORE_ID"},
                                                           {chkNaamContactpersoon, "upper(PE_NAAM)"}};
    for (const auto &[box, field] : fields) {
      if (!box->Checked() || (relation != (box != chkNaamContactpersoon)))
        continue;
      std::string c;
      BuildCondition(RdBttnWoord->Checked(), conjunction, c, "\"", field, SearchText);
      where += c;
      conjunction = 1;
    }
    const std::string list = ListCondition.empty() ? "" : " and (" + ListCondition + ")";
    if (relation)
      QryZoeken->SQL()->SetText("select REL_ID as zoekid, CN_LASTNAME from VW_RELATION where (REL_KIND_ID > 0) and (" + where +
                                ")" + list + " order by CN_LASTNAME, REL_ID");
    else
      QryZoeken->SQL()->SetText("select distinct REL_PARENT_ID as zoekid from VW_CONTACTPERSONEN where (" + where + ")" +
                                (ListCondition.empty() ? std::string()
                                                       : " and REL_PARENT_ID in (select REL_ID from VW_RELATION where " +
                                                             ListCondition + ")") +
                                " order by REL_PARENT_ID");
    ResultKind = relation ? 1 : 2;
  }
  GotoSearchResult();
}
