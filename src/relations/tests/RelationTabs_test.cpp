#include <gtest/gtest.h>

#include "RelationsFixture.h"
#include "platform/grid/GridTestKit.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/win/Messages.h"
#include "relations/DM_Relations.h"
#include "relations/Frm_AllRelation.h"
#include "relations/Frm_OneRelatie.h"
#include "relations/Frm_Filter.h"
#include "relations/Frm_RelationDialogs.h"
#include "platform/vcl/CheckLst.h"
#include "platform/vcl/StdCtrls.h"
#include "db/QVSession.h"
#include "platform/rtl/DateUtils.h"
#include "platform/vcl/ToolEdit.h"
#include "ui/vizDBGrid.h"

// The contact persons, employees and the stored selection of the relations module window.
namespace {

using tl::test::ChooseItem;
using tl::test::Click;
using tl::test::TypeText;

class RelationTabs : public tl::test::TRelationsFixture {
protected:
  TFrmAllRelation *Open() {
    auto *w = TForm::Create<TFrmAllRelation>(Application);
    w->Show();
    return w;
  }
  static void ShowTab(TFrmAllRelation *w, TTabSheet *tab) {
    bool allow = true;
    w->pgcRelatieTypeChanging(w->pgcRelatieType, allow);
    w->pgcRelatieType->SetActivePage(tab);
    w->pgcRelatieTypeChange(w->pgcRelatieType);
  }
  static int IndexOf(TComboBox *box, const std::string &text) { return box->Items()->IndexOf(text); }
  tl::test::ScriptedDialogs dialogs;
  tl::test::TMessagesSeen messages{dialogs};
  tl::test::ManualClock clock;
};

class ContactOverview : public RelationTabs {};

TEST_F(ContactOverview, ListsEveryContactPersonWithItsRelationAndDescriptions) {
  const int debtor = MakeRelation(11, "Kantoor De Linde");
  auto *w = Open();
  TDMRelations::TContactPerson p;
  p.LastName = "Jansen";
  p.FirstName = "Piet";
  p.CivilStatus = 2;
  p.FunctionCode = 2;
  p.Male = false;
  p.FormalAddress = false;
  const int person = w->RelationsModule->NewContactPerson(debtor, p);
  w->RelationsModule->AddCommunication(person, 1, "030-1112223");
  ShowTab(w, w->tabContacts);
  EXPECT_FALSE(w->dxDBGRelaties->Visible());
  ASSERT_TRUE(w->dbgContactpersonen->Visible());
  TDataSet *list = w->RelationsModule->qryContactpersonen;
  ASSERT_TRUE(list->Locate("REL_ID", Variant(person)));
  EXPECT_EQ(list->FieldByName("REL_LASTNAME")->AsString(), "Kantoor De Linde");
  EXPECT_EQ(list->FieldByName("REL_KIND_DESCRIPTION")->AsString(), "Debiteur");
  EXPECT_EQ(list->FieldByName("BurgelijkeStaat")->AsString(), "Gehuwd");
  EXPECT_EQ(list->FieldByName("FunctieContactpersoon")->AsString(), "Facilitair manager");
  EXPECT_EQ(list->FieldByName("Geslacht")->AsString(), "Vrouwelijk");
  EXPECT_EQ(list->FieldByName("FormeelAanspreken")->AsString(), "Nee");
  EXPECT_EQ(list->FieldByName("PE_COM_NUMBER")->AsString(), "030-1112223");
  // the single-relation window shows the person's own items
  w->tmrChangeRelationTimer(nullptr);
  EXPECT_EQ(w->RelationsModule->CurrentKind, -1);
  EXPECT_EQ(w->RelationsModule->CurrentId, list->FieldByName("REL_ID")->AsInteger());
  // the search box narrows the overview too, with the typed text as a value
  w->cmbSearchFilterType->SetItemIndex(0);
  TypeText(w->edtSearch, "jans'");
  EXPECT_EQ(tl::test::ShownRowCount(w->dbgContactpersonen), 0);
  w->edtSearch->SetText("jans");
  EXPECT_EQ(tl::test::ShownRowCount(w->dbgContactpersonen), 1);
  w->Free();
}

TEST_F(ContactOverview, NewAsksTheRelationAndEditAndDeleteActOnTheRowShown) {
  const int debtor = MakeRelation(11, "School Het Anker");
  MakeRelation(12, "Leverancier Zeep");
  auto *w = Open();
  ShowTab(w, w->tabContacts);
  bool refused = false;
  dialogs.OnModal([&](TCustomForm *f) {
    auto *dlg = dynamic_cast<TFrmContactpersoonWijzigen *>(f);
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(dlg->edtRelatie->Visible());
    TypeText(dlg->edtNaam, "Bakker");
    // the dialog proposes the relation of the row shown; the user empties it
    ChooseItem(dlg->edtRelatieType, 0);
    messages.Box();
    Click(dlg->btnOk);
    refused = dlg->ModalResult() != mrOk;
    EXPECT_EQ(dialogs.Last().Text, "Er is geen relatietype ingevuld. Vul een relatietype in.");
    ChooseItem(dlg->edtRelatieType, IndexOf(dlg->edtRelatieType, "Debiteur"));
    ChooseItem(dlg->edtRelatie, IndexOf(dlg->edtRelatie, std::to_string(NumberOf(debtor)) + "  School Het Anker"));
    ChooseItem(dlg->edtBurgerlijkeStaat, IndexOf(dlg->edtBurgerlijkeStaat, "Ongehuwd"));
    Click(dlg->btnOk);
  });
  w->ActNieuw->Execute();
  EXPECT_TRUE(refused) << "OK without a relation keeps the dialog open";
  const std::string rel = std::to_string(debtor);
  ASSERT_EQ(Count("select count(*) from VW_CONTACTPERSONEN where REL_PARENT_ID = " + rel), 1);
  EXPECT_EQ(Count("select PE_KODE_BURGELIJKE_STAAT from VW_CONTACTPERSONEN where REL_PARENT_ID = " + rel), 1);
  TDataSet *list = w->RelationsModule->qryContactpersonen;
  EXPECT_EQ(list->FieldByName("PE_NAAM")->AsString(), "Bakker") << "the overview stands on the new person";
  dialogs.OnModal([&](TCustomForm *f) {
    auto *dlg = dynamic_cast<TFrmContactpersoonWijzigen *>(f);
    EXPECT_EQ(dlg->edtBurgerlijkeStaat->Text(), "Ongehuwd");
    EXPECT_FALSE(dlg->edtRelatie->Visible()) << "changing keeps the person's relation";
    ChooseItem(dlg->edtFunctie, IndexOf(dlg->edtFunctie, "Inkoper"));
    Click(dlg->btnOk);
  });
  w->ActWijzigen->Execute();
  EXPECT_EQ(Count("select PE_FUNCTIE_REF from VW_CONTACTPERSONEN where REL_PARENT_ID = " + rel), 4);
  EXPECT_EQ(list->FieldByName("FunctieContactpersoon")->AsString(), "Inkoper");
  messages.Box(mrNo);
  w->actVerwijderen->Execute();
  EXPECT_EQ(Count("select count(*) from VW_CONTACTPERSONEN where REL_PARENT_ID = " + rel), 1) << "No keeps the person";
  messages.Box(mrYes);
  w->actVerwijderen->Execute();
  EXPECT_EQ(Count("select count(*) from VW_CONTACTPERSONEN where REL_PARENT_ID = " + rel), 0);
  EXPECT_EQ(Count("select count(*) from TBL_RELATIONS where REL_ID = " + rel), 1) << "the relation stays";
  w->Free();
}

class EmployeeTab : public RelationTabs {
protected:
  int MakeEmployee(const std::string &name) {
    const int rel = MakeRelation(13, name);
    Exec("insert into TBL_WERKNEMER_NAW (PE_WERKNEMERNUMMER, PE_REL_ID, PE_NAAM, PE_KODE_BURGELIJKE_STAAT) values (" +
         std::to_string(rel) + ", " + std::to_string(rel) + ", 'x', 1)");
    return rel;
  }
  std::string Column(int rel, const std::string &column) {
    const Variant v = Scalar("select " + column + " from TBL_WERKNEMER_NAW where PE_REL_ID = " + std::to_string(rel));
    return v.IsNull() ? std::string("(null)") : v.AsString();
  }
};

TEST_F(EmployeeTab, ListsTheEmployeesAndRefusesToChangeOrDeleteThem) {
  const int employee = MakeEmployee("Yilmaz");
  MakeRelation(11, "Geen werknemer");
  auto *w = Open();
  ShowTab(w, w->tabEmployees);
  ASSERT_TRUE(w->pnlEmployees->Visible());
  EXPECT_EQ(tl::test::ShownRowCount(w->dbgEmployees), 1);
  TDataSet *list = w->RelationsModule->DsEmployees->DataSet();
  EXPECT_EQ(list->FieldByName("REL_ID")->AsInteger(), employee);
  EXPECT_EQ(list->FieldByName("BS_OMSCHRIJVING")->AsString(), "Ongehuwd");
  w->tmrChangeRelationTimer(nullptr);
  EXPECT_EQ(w->RelationsModule->CurrentKind, 13);
  EXPECT_FALSE(w->ActNieuw->Enabled());
  EXPECT_FALSE(w->ActWijzigen->Enabled());
  messages.Box();
  w->Editrecord();
  EXPECT_EQ(messages.Last(), "Hier kan geen werknemer gewijzigd worden. Een werknemer kan gewijzigd worden in de "
                             "personeelsregistratie.");
  messages.Box();
  w->Deleterecord();
  EXPECT_EQ(messages.Last(), "Hier kan geen werknemer verwijderd worden. Een werknemer kan verwijderd worden in de "
                             "personeelsregistratie.");
  EXPECT_EQ(Count("select count(*) from TBL_RELATIONS where REL_ID = " + std::to_string(employee)), 1);
  w->Free();
}

TEST_F(EmployeeTab, TheEmployeeRowFollowsItsCommunicationItems) {
  const int employee = MakeEmployee("Kowalski");
  auto *w = Open();
  TDMRelations *dm = w->RelationsModule;
  // the back end's telephone of the new relation is not mirrored: start from empty columns
  Exec("update TBL_WERKNEMER_NAW set PE_TELEFOON = null, PE_TELEFAX = null");
  struct Case {
    int Kind;
    std::string Number, Column, Expected;
  } cases[] = {
      {1, "06-1234567890", "PE_TELEFOON", "06-12345678"}, // cut to the column's width
      {1, "030-7654321", "PE_TELEFAX", "030-7654321"},    // the second telephone
      {4, "jan.kowalski@schoonmaak.example.com", "PE_EMAIL", "jan.kowalski@schoonmaak.example.com"},
      {2, "030-7654322", "PE_FAX", "030-7654322"},
      {3, "06-99887766", "PE_AUTOTELEFOON", "06-99887766"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Column);
    dm->AddCommunication(employee, c.Kind, c.Number);
    EXPECT_EQ(Column(employee, c.Column), c.Expected);
  }
  const int third = dm->AddCommunication(employee, 1, "030-0000000");
  EXPECT_EQ(Column(employee, "PE_TELEFOON"), "06-12345678") << "a third telephone goes nowhere";
  EXPECT_EQ(Column(employee, "PE_TELEFAX"), "030-7654321");
  (void)third;
  const int mobile = Count("select C.COM_ID from VW_REL_COMMUNICATION C where C.RC_KIND_ID = 3 and C.REL_ID = " +
                           std::to_string(employee));
  dm->EditCommunication(mobile, 3, "06-99887766", 3, "06-11223344");
  EXPECT_EQ(Column(employee, "PE_AUTOTELEFOON"), "06-11223344");
  EXPECT_TRUE(dm->DeleteCommunication(employee, 13, mobile, 3));
  EXPECT_TRUE(Scalar("select PE_AUTOTELEFOON from TBL_WERKNEMER_NAW where PE_REL_ID = " + std::to_string(employee)).IsNull());
  // another relation's items leave the employee alone
  const int debtor = MakeRelation(11, "Geen werknemer");
  dm->AddCommunication(debtor, 3, "06-55555555");
  EXPECT_TRUE(Scalar("select PE_AUTOTELEFOON from TBL_WERKNEMER_NAW where PE_REL_ID = " + std::to_string(employee)).IsNull());
  w->Free();
}

class StoredSelection : public RelationTabs {};

TEST_F(StoredSelection, ASelectionMessageShowsExactlyItsRelationsUntilCleared) {
  const int a = MakeRelation(11, "Eerste gekozen");
  const int b = MakeRelation(12, "Tweede gekozen");
  MakeRelation(11, "Niet gekozen");
  auto *w = Open();
  EXPECT_FALSE(w->tabSelection->TabVisible());
  const std::string text = std::to_string(a) + ",x7," + std::to_string(b);
  tl::SendCopyDataText(w->Handle(), 0, 0, text);
  ASSERT_EQ(w->pgcRelatieType->ActivePage(), w->tabSelection);
  EXPECT_EQ(tl::test::ShownRowCount(w->dxDBGRelaties), 2) << "an item that is not a whole number selects nothing";
  EXPECT_TRUE(w->actClearSelection->Enabled());
  EXPECT_FALSE(w->ActNieuw->Enabled());
  EXPECT_FALSE(w->ActWijzigen->Enabled());
  const int relations = Count("select count(*) from TBL_RELATIONS");
  w->Insertrecord();
  w->Deleterecord();
  EXPECT_EQ(Count("select count(*) from TBL_RELATIONS"), relations) << "the selection only shows";
  // a double click goes to the row's own tab
  w->RelationsModule->qrySelection->Locate("REL_ID", Variant(b));
  w->Editrecord();
  EXPECT_EQ(w->pgcRelatieType->ActivePage(), w->TabCrediteuren);
  EXPECT_EQ(w->RelationsModule->QryNewRelation->FieldByName("REL_ID")->AsInteger(), b);
  w->Free();
  // the selection is there again next time, until it is cleared
  w = Open();
  ASSERT_TRUE(w->tabSelection->TabVisible());
  w->pgcRelatieType->SetActivePage(w->tabSelection);
  w->pgcRelatieTypeChange(w->pgcRelatieType);
  EXPECT_EQ(tl::test::ShownRowCount(w->dxDBGRelaties), 2);
  w->actClearSelection->Execute();
  EXPECT_FALSE(w->tabSelection->TabVisible());
  EXPECT_NE(w->pgcRelatieType->ActivePage(), w->tabSelection);
  EXPECT_EQ(Count("select count(*) from TBL_REL_SELECTION"), 0);
  w->Free();
}

class RelationListViews : public RelationTabs {};

TEST_F(RelationListViews, ExpiredRelationsAndThePostalAddressShowWhenAskedFor) {
  const int expired = MakeRelation(11, "Vervallen Debiteur");
  Exec("update TBL_RELATIONS set REL_VERVALDATUM = '2001-01-01' where REL_ID = " + std::to_string(expired));
  const int postal = MakeRelation(11, "Debiteur met postbus");
  Exec("insert into TBL_ADR_CITY (AW_ID, AW_STREET, AW_HOUSENUMBER, AW_ZIPCODE, AW_CITY, AW_COUNTRY) "
       "values (99001, 'Postbus', '77', '3800 AA', 'Amersfoort', 1)");
  Exec("insert into TBL_ADRES_CONTACT (AC_AW_ID, AC_NAME_ID, AC_KIND_ID, AC_COUNT) values (99001, " +
       std::to_string(postal) + ", 3, 1)");
  auto *w = Open();
  TDataSet *list = w->RelationsModule->QryNewRelation;
  EXPECT_FALSE(list->Locate("REL_ID", Variant(expired)));
  w->actVervallenRelatiesTonen->Execute();
  EXPECT_TRUE(w->actVervallenRelatiesTonen->Checked());
  EXPECT_EQ(w->actVervallenRelatiesTonen->Caption(), "Vervallen relaties verbergen");
  EXPECT_TRUE(list->Locate("REL_ID", Variant(expired)));
  w->actVervallenRelatiesTonen->Execute();
  EXPECT_FALSE(list->Locate("REL_ID", Variant(expired)));
  ASSERT_TRUE(list->Locate("REL_ID", Variant(postal)));
  EXPECT_EQ(list->FieldByName("AW_STREET")->AsString(), "Dorpsstraat");
  dialogs.OnModal([&](TCustomForm *f) {
    auto *filter = dynamic_cast<TFrmFilter *>(f);
    ASSERT_NE(filter, nullptr);
    filter->SelectAll(false);
    for (int i = 0; i < filter->RxOptions->Items()->Count(); ++i)
      if (filter->RxOptions->Items()->Strings(i).find("Postadres") != std::string::npos)
        filter->RxOptions->SetChecked(i, true);
    Click(filter->BtnOk);
  });
  w->actAdrestype->Execute();
  // the postal address where there is one; a relation with other addresses only drops out
  ASSERT_TRUE(list->Locate("REL_ID", Variant(postal)));
  EXPECT_EQ(list->FieldByName("AW_STREET")->AsString(), "Postbus");
  EXPECT_EQ(tl::test::ShownRowCount(w->dxDBGRelaties), 1);
  w->Free();
}

TEST_F(RelationListViews, QuickSearchWalksTheCellsAfterTheFocusedOne) {
  MakeRelation(11, "Aannemer Zwolle");
  const int amersfoort = MakeRelation(11, "Zoekdebiteur");
  Exec("update TBL_ADR_CITY set AW_CITY = 'Amersfoort' where AW_ID in (select AC_AW_ID from TBL_ADRES_CONTACT "
       "where AC_NAME_ID = " + std::to_string(amersfoort) + ")");
  MakeRelation(11, "Zwolse Debiteur");
  auto *w = Open();
  TcxGridTableView *view = w->dxDBGRelaties->View();
  // a search by number with letters narrows nothing: the text is for the quick search
  w->cmbSearchFilterType->SetItemIndex(2);
  w->edtSearch->SetText("");
  EXPECT_FALSE(w->ActQuickSearchExecute(nullptr)) << "an empty text matches no cell";
  w->edtSearch->SetText("amersf");
  const int rows = tl::test::ShownRowCount(w->dxDBGRelaties);
  ASSERT_GE(rows, 3);
  view->SetFocusedRowIndex(0);
  ASSERT_TRUE(w->ActQuickSearchExecute(nullptr));
  const auto focusedId = [&] { return view->Values(view->Rows(view->FocusedRowIndex()).RecordIndex, view->GetColumnByFieldName("REL_ID")).AsInteger(); };
  EXPECT_EQ(focusedId(), amersfoort);
  EXPECT_EQ(view->FocusedColumn(), view->GetColumnByFieldName("AW_CITY"));
  EXPECT_EQ(view->SelectedRecordCount(), 1);
  // from the found cell on, round to it again: the cell itself is no match
  EXPECT_FALSE(w->ActQuickSearchExecute(nullptr));
  EXPECT_EQ(focusedId(), amersfoort);
  w->edtSearch->SetText("zwol");
  ASSERT_TRUE(w->ActQuickSearchExecute(nullptr));
  EXPECT_NE(focusedId(), amersfoort);
  w->Free();
}

TEST_F(RelationListViews, TheRightsValueOfATabDecidesItsRecordCommands) {
  MakeRelation(11, "Debiteur met rechten");
  auto *w = Open();
  ASSERT_EQ(w->pgcRelatieType->ActivePage(), w->TabDebiteuren);
  TStrings *rights = w->Session()->Userrights();
  ASSERT_NE(rights, nullptr);
  struct Case {
    int Value;
    bool New, Edit, Delete;
  } cases[] = {{11, true, true, true}, {4, false, false, false}, {12, false, false, true}, {16, true, true, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Value);
    // the debtors' activity with this value ahead of the one the user has
    rights->InsertObject(0, "1005", UserRightValueObject(c.Value));
    w->pgcRelatieTypeChange(w->pgcRelatieType);
    EXPECT_EQ(w->ActNieuw->Enabled(), c.New);
    EXPECT_EQ(w->ActWijzigen->Enabled(), c.Edit);
    EXPECT_EQ(w->actVerwijderen->Enabled(), c.Delete);
    EXPECT_EQ(w->OneRelation->actAdresNieuw->Enabled(), c.New);
    EXPECT_EQ(w->OneRelation->actCommunicatieVerwijderen->Enabled(), c.Delete);
    rights->Delete(0);
  }
  // the relations of every kind know no rights value of their own
  rights->InsertObject(0, "1005", UserRightValueObject(4));
  w->pgcRelatieType->SetActivePage(w->tabAlle);
  w->pgcRelatieTypeChange(w->pgcRelatieType);
  EXPECT_TRUE(w->ActNieuw->Enabled());
  rights->Delete(0);
  w->Free();
}

TEST_F(RelationListViews, TheDuplicateCleanUpDropsAnEmptySecondEstablishmentAddress) {
  const int debtor = MakeRelation(11, "Dubbel adres");
  Exec("insert into TBL_ADR_CITY (AW_ID, AW_STREET) values (99101, '')");
  Exec("insert into TBL_ADRES_CONTACT (AC_AW_ID, AC_NAME_ID, AC_KIND_ID, AC_COUNT) values (99101, " + std::to_string(debtor) +
       ", 1, 1)");
  const std::string addresses =
      "select count(*) from TBL_ADRES_CONTACT where AC_KIND_ID = 1 and AC_NAME_ID = " + std::to_string(debtor);
  ASSERT_EQ(Count(addresses), 2);
  auto *w = Open();
  messages.Box(mrNo);
  w->actVerwijderDubbeleRelaties->Execute();
  EXPECT_NE(messages.Last().find("Weet u zeker dat u door wilt gaan?"), std::string::npos) << messages.Last();
  EXPECT_EQ(Count(addresses), 2) << "No changes nothing";
  messages.Box(mrYes);
  w->actVerwijderDubbeleRelaties->Execute();
  EXPECT_EQ(Count(addresses), 1);
  EXPECT_EQ(Scalar("select AW_STREET from VW_REL_ADDRESS where AC_KIND_ID = 1 and REL_ID = " + std::to_string(debtor))
                .AsString(),
            "Dorpsstraat") << "the filled address stays";
  EXPECT_FALSE(w->dxDBGRelaties->View()->GroupByBox());
  w->actGroepeerPaneel->Execute();
  EXPECT_TRUE(w->dxDBGRelaties->View()->GroupByBox());
  EXPECT_TRUE(w->actGroepeerPaneel->Checked());
  w->Free();
}

TEST_F(RelationListViews, AnExpiryDateHidesTheRelationAndAnEmptyOneShowsItAgain) {
  const int debtor = MakeRelation(11, "Debiteur die vervalt");
  auto *w = Open();
  TDataSet *list = w->RelationsModule->QryNewRelation;
  ASSERT_TRUE(list->Locate("REL_ID", Variant(debtor)));
  dialogs.OnModal([](TCustomForm *f) {
    auto *dlg = dynamic_cast<TfrmRelationExpireDate *>(f);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->dteDateExpire->Date(), 0) << "no expiry yet";
    dlg->dteDateExpire->SetDate(EncodeDate(2020, 6, 30));
    Click(dlg->btnOk);
  });
  w->actSetRelationExpireDate->Execute();
  EXPECT_EQ(Scalar("select REL_VERVALDATUM from TBL_RELATIONS where REL_ID = " + std::to_string(debtor)).AsDateTime(),
            EncodeDate(2020, 6, 30));
  EXPECT_FALSE(list->Locate("REL_ID", Variant(debtor))) << "an expired relation leaves the list";
  w->actVervallenRelatiesTonen->Execute();
  ASSERT_TRUE(list->Locate("REL_ID", Variant(debtor)));
  dialogs.OnModal([](TCustomForm *f) {
    auto *dlg = dynamic_cast<TfrmRelationExpireDate *>(f);
    EXPECT_EQ(dlg->dteDateExpire->Date(), EncodeDate(2020, 6, 30));
    dlg->dteDateExpire->SetDate(0);
    Click(dlg->btnOk);
  });
  w->actSetRelationExpireDate->Execute();
  EXPECT_TRUE(Scalar("select REL_VERVALDATUM from TBL_RELATIONS where REL_ID = " + std::to_string(debtor)).IsNull())
      << "an empty date is no date long past";
  w->Free();
}

} // namespace
