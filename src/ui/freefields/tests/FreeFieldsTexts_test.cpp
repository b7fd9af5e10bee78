// The free-field windows speak English and French.

#include <gtest/gtest.h>

#include "core/session/un_ApplicationSettings.h"
#include "db/QVSession.h"
#include "db/testing/AdministrationFixture.h"
#include "ui/tests/TranslatedFixture.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "ui/freefields/Frm_FreeFieldValueAtItem.h"
#include "ui/freefields/Frm_VrijeVeldenAtItems.h"
#include "ui/freefields/un_FreeFields.h"
#include "ui/un_Translate.h"

namespace {

class FreeFieldsTexts : public tl::test::TTranslatedAdministrationFixture {};

TEST_F(FreeFieldsTexts, ThePanelAndTheValueDialogAreTranslatedWhenCreated) {
  struct Case {
    int Language;
    const char *All, *NotDesigned, *Remark, *Kind;
  } cases[] = {
      {2, "All free fields", "Only fields not on the designed screen", "Description", "True / False"},
      {5, "Tous les champs libres", "Uniquement les champs absents de l'écran conçu", "Description", "Vrai / Faux"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Language);
    Use(c.Language);
    auto *p = TCustomForm::Create<TfrmVrijeVeldenAtItems>(nullptr);
    EXPECT_EQ(c.All, p->rdbAlle->Caption());
    EXPECT_EQ(c.NotDesigned, p->rdbAlleenNietOntworpenVelden->Caption());
    p->Free();
    auto *d = TCustomForm::Create<TfrmFreeFieldValueAtItem>(nullptr);
    EXPECT_EQ(c.Remark, d->lblOmschrijving->Caption());
    d->Free();
    EXPECT_EQ(c.Kind, FreeFieldKindText(ffkBoolean));
  }
}

TEST_F(FreeFieldsTexts, EveryMessageOfTheFreeFieldsHasItsTranslations) {
  const char *texts[] = {"U heeft geen gebruikersrechten om aanpassingen te maken.",
                         "Er is geen nummerieke waarde ingevuld. Vul een nummerieke waarde in.",
                         "Weet u zeker dat u deze %s wilt verwijderen?", "Veldgroep", "Lijst met stamgegevens",
                         "Tabelweergave", "Indeling opslaan", "Indeling ophalen", "Invoegen / wijzigen record",
                         "U kunt hier een nieuwe record maken of een bestaande record wijzigen.",
                         "Document aanmaken is in deze installatie niet beschikbaar."};
  for (int language : {2, 5}) {
    Use(language);
    for (const char *t : texts) EXPECT_NE(TranslateText(t), t) << language << ": " << t;
  }
  // The messages written in English have their Dutch and French.
  const char *messages[] = {"Nothing selected. Please select something first", "Groupnumber %s is already in use.",
                            "Are you sure you delete?", "There is nothing selected. \r\nWould you like to select all?"};
  for (int language : {0, 5}) {
    Use(language);
    for (const char *t : messages) EXPECT_NE(TranslateUserMessage(t), t) << language << ": " << t;
  }
}

} // namespace

#include "ui/freefields/Frm_SchermOntwerp.h"
#include "ui/freefields/Frm_VrijeVeldenDialogs.h"

namespace {

TEST_F(FreeFieldsTexts, TheScreenDesignerAndTheAdministrationDialogsAreTranslatedWhenCreated) {
  struct Case {
    int Language;
    const char *Designer, *FormName, *MasterList, *FieldDialog;
  } cases[] = {
      {2, "Design screen", "Form name", "Master list", "Free field"},
      {5, "Concevoir l'écran", "Nom du formulaire", "Liste de référence", "Champ libre"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Language);
    Use(c.Language);
    auto *designer = TCustomForm::Create<TfrmSchermOntwerp>(nullptr);
    EXPECT_EQ(c.Designer, designer->Caption());
    EXPECT_EQ(c.FormName, designer->lblName->Caption());
    designer->Free();
    auto *field = TCustomForm::Create<TfrmNewEditField>(nullptr);
    EXPECT_EQ(c.MasterList, field->lblStamLijst->Caption());
    EXPECT_EQ(c.FieldDialog, field->Caption());
    field->Free();
  }
}

} // namespace
