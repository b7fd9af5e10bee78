// Free forms: an administrator designs the form of a kind of record in the screen designer,
// driving the designer as a user does; the stored text form reads back to the same controls;
// at a record the form shows the record's values, and a typed value is saved and shown again.

#include <gtest/gtest.h>

#include "FreeFieldsTestData.h"
#include "SessionFixture.h"
#include "core/objects/docUserMessaging.h"
#include "core/session/Dm_Instellingen.h"
#include "db/DBUtils.h"
#include "platform/designer/CompPalette.h"
#include "platform/designer/Designer.h"
#include "platform/designer/DesignerTestKit.h"
#include "platform/designer/Inspectors.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "ui/MessageForms.h"
#include "ui/freefields/DM_VrijeVeldenEnSchermenBeheer.h"
#include "ui/freefields/Frm_SchermOntwerp.h"
#include "ui/freefields/Frm_VrijeVeldenAtItems.h"
#include "ui/freefields/un_FreeForm.h"
#include "ui/vizDBGrid.h"
#include "platform/grid/cxStyles.h"
#include "ui/un_Translate.h"

using namespace tl::test;

namespace {

struct ShownMessages : IdocMessageSink {
  std::vector<std::string> Texts;
  void LogMessage(TdocMessage *message) override { Texts.push_back(message->Text()); }
};

// Relations of kind 2 (origin 1, type 2) have the group "Algemeen" (a street, a remark memo, a
// colour chosen from a list, a yes/no) and the record group "Kinderen" (name, birth date).
class FreeForms : public TSessionFixture {
protected:
  void SetUp() override {
    ClearFreeFields();
    Exec("delete from TBL_ACTIVITIES where ACT_ID in (50502, 51502, 51002)");
    Exec("insert into TBL_ACTIVITIES (ACT_ID, ACT_NAME, MODULE_ID) values (51002, 'edit values', 22)");
    Exec("delete from TBL_INSTELLINGEN where INS_DESCRIPTION in ('NeverShowMsgAgainAllowTypeWithComponent', "
         "'AllowAllowTypeWithComponent')");
    FStraat = NewField("Straat", ffkText);
    FMemo = NewField("Opmerking", ffkMemo);
    FKleur = NewField("Kleur", ffkLookup);
    NewChoice(FKleur, "rood", "");
    NewChoice(FKleur, "groen", "");
    FOk = NewField("Gekeurd", ffkBoolean);
    FKind = NewField("Naam kind", ffkText);
    FBorn = NewField("Geboren", ffkDate);
    FGroup = NewGroup("Algemeen", {FStraat, FMemo, FKleur, FOk});
    FRecords = NewGroup("Kinderen", {FKind, FBorn}, true);
    TFreeFieldGroupOrigin o;
    o.SaveCombination(Ids({FGroup, FRecords}), 1, 2, "T,T");
    LogOnSession(1);
    SetUserMessaging(std::make_unique<TdocUserMessaging>(&FMessages, nullptr));
    tl::ui::InstallMessageWindows();
  }
  void TearDown() override {
    tl::ui::RemoveMessageWindows();
    SetUserMessaging(nullptr);
    TSessionFixture::TearDown();
  }
  static int Count(const std::string &sql) { return SelectSingleValue(sql).AsInteger(); }

  // Arms the palette's button and places a control of the class with a click on the surface.
  static TControl *Place(TfrmSchermOntwerp *f, const char *cls, int x, int y) {
    TDCCompPalette *palette = f->DCCompPalette;
    for (int i = 0; i < palette->PageCount(); ++i)
      for (const TMetaClass *c : ComponentPageClasses(palette->PageName(i)))
        if (c->ClassName() == cls) palette->Pages()->SetActivePageIndex(i);
    Click(palette->ButtonOf(cls));
    TDreamDesigner *d = TfrmSchermOntwerp::Surface()->DreamDesigner;
    DesignClick(d, x, y);
    EXPECT_EQ(d->SelectionCount(), 1);
    return d->SelectionCount() == 1 ? d->Selection(0) : nullptr;
  }
  static void Pick(TDataSetInspector *inspector, const std::string &name) {
    const int index = inspector->Editor()->Items()->IndexOf(name);
    ASSERT_GE(index, 0) << name;
    ChooseItem(inspector->Editor(), index);
  }
  static std::string BoundName(TfrmSchermOntwerp *f, const std::string &component) {
    auto *t = f->kbmVeldenBijComponenten;
    return t->Locate("Component", Variant(component)) ? t->FieldByName("Naam")->AsString() : "<none>";
  }
  // Opens the designer for relation kind 2 and runs the user's work in it.
  void Design(const std::function<void(TfrmSchermOntwerp *)> &work) {
    auto *f = TCustomForm::Create<TfrmSchermOntwerp>(nullptr);
    f->TypeId = 2;
    f->Origin = 1;
    FDialogs.OnModal([&](TCustomForm *shown) {
      ASSERT_EQ(shown, f);
      Realize(f);
      work(f);
    });
    f->ShowModal();
    f->Free();
  }
  TfrmVrijeVeldenAtItems *OpenFormPanel(TForm *window, int master) {
    auto *p = TCustomForm::Create<TfrmVrijeVeldenAtItems>(window);
    p->FormMode = true;
    p->SetParent(window);
    p->SetAlign(alClient);
    p->SetBorderStyle(bsNone);
    window->Show();
    p->Show();
    p->ShowItem(2, 1, master);
    Realize(window);
    return p;
  }
  static std::string ValueAt(int field, int master) {
    TFreeFieldValue v;
    v.LoadFieldMaster(field, master);
    return v.InMemo ? v.MemoLines.Text() : v.Value;
  }

  ShownMessages FMessages;
  ScriptedDialogs FDialogs;
  int FStraat = 0, FMemo = 0, FKleur = 0, FOk = 0, FKind = 0, FBorn = 0, FGroup = 0, FRecords = 0;
};

TEST_F(FreeForms, AnAdministratorDesignsAFormWithBoundControlsAndARecordGrid) {
  std::string designed;
  Design([&](TfrmSchermOntwerp *f) {
    TDreamDesigner *d = TfrmSchermOntwerp::Surface()->DreamDesigner;
    EXPECT_FALSE(f->DataSetInspector->Visible()) << "nothing selected yet";
    // An edit bound to the street.
    TControl *edit = Place(f, "TEdit", 21, 19);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->Name(), "Edit1");
    EXPECT_EQ(edit->Text(), "") << "a new edit starts empty";
    EXPECT_EQ(edit->BoundsRect(), Rect(24, 16, 145, 37)) << "on the grid";
    EXPECT_TRUE(f->DataSetInspector->Visible());
    EXPECT_FALSE(f->DataSetRecordInspector->Visible());
    Pick(f->DataSetInspector, "Straat");
    EXPECT_EQ(BoundName(f, "Edit1"), "Straat");
    // Moved, sized, one move undone; a width typed in the inspector.
    DesignDrag(d, 30, 20, 70, 60);
    EXPECT_EQ(edit->Left(), 64);
    DesignKey(d, 'Z', ssCtrl);
    edit = TfrmSchermOntwerp::Surface()->Find<TEdit>("Edit1");
    EXPECT_EQ(edit->Left(), 24);
    EXPECT_EQ(BoundName(f, "Edit1"), "Straat") << "an undo keeps the binding";
    d->Select(edit);
    f->ObjectInspector->EditValue(TranslateText("Breedte"), "200");
    EXPECT_EQ(edit->Width(), 200);
    // A combo box bound to the colour gets the colour's choices.
    auto *combo = static_cast<TComboBox *>(Place(f, "TComboBox", 24, 56));
    Pick(f->DataSetInspector, "Kleur");
    ASSERT_EQ(combo->Items()->Count(), 2);
    EXPECT_EQ(combo->Items()->Get(1), "groen");
    // The memo and the yes/no.
    Place(f, "TMemo", 24, 96);
    Pick(f->DataSetInspector, "Opmerking");
    Place(f, "TCheckBox", 24, 200);
    Pick(f->DataSetInspector, "Gekeurd");
    // The record grid gets a column per field of the record group.
    auto *grid = static_cast<TvizDBGrid *>(Place(f, "TvizDBGrid", 240, 16));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->Name(), "vizDBGrid1");
    EXPECT_FALSE(f->DataSetInspector->Visible());
    EXPECT_TRUE(f->DataSetRecordInspector->Visible());
    Pick(f->DataSetRecordInspector, "Kinderen");
    ASSERT_EQ(grid->ColumnCount(), 2);
    EXPECT_EQ(grid->Columns(0)->Name(), "Column" + std::to_string(FKind));
    EXPECT_EQ(grid->Columns(1)->Caption(), "Geboren");
    EXPECT_EQ(grid->Columns(1)->Kind(), ckDate);
    EXPECT_EQ(BoundName(f, "vizDBGrid1"), "Kinderen");
    // Selecting the edit again shows its field.
    d->Select(edit);
    EXPECT_EQ(f->DataSetInspector->Editor()->Text(), "Straat");
    // Without a name the form is not saved.
    FDialogs.OnModal([](TCustomForm *msg) { msg->SetModalResult(mrOk); });
    f->SetModalResult(mrOk);
    bool canClose = true;
    f->FormCloseQuery(f, canClose);
    f->SetModalResult(mrNone);
    EXPECT_FALSE(canClose);
    EXPECT_EQ(Count("select count(*) from TBL_FREEFORMS"), 0);
    EXPECT_NE(FMessages.Texts.back().find("naam voor het formulier"), std::string::npos) << FMessages.Texts.back();
    TypeText(f->edtName, "Extra");
    designed = TfrmSchermOntwerp::Surface()->FormText();
    Click(f->btnOk);
  });
  // One form with its name, stored as text, and a binding per control.
  EXPECT_EQ(Count("select count(*) from TBL_FREEFORMS"), 1);
  TFreeForm form;
  form.Load(2, 1);
  EXPECT_EQ(form.Name, "Extra");
  const std::string stored = form.FormStream.ReadRest();
  EXPECT_EQ(stored, designed);
  EXPECT_EQ(stored.rfind("object frmFormDesign: TfrmFormDesign\n", 0), 0u);
  EXPECT_EQ(stored.find("DreamDesigner"), std::string::npos);
  struct Binding {
    const char *Component;
    int Id;
  } bindings[] = {{"Edit1", FStraat}, {"ComboBox1", FKleur}, {"Memo1", FMemo}, {"CheckBox1", FOk},
                  {"vizDBGrid1", FRecords}};
  EXPECT_EQ(Count("select count(*) from TBL_FREEFORMFIELDS"), 5);
  for (const Binding &b : bindings)
    EXPECT_EQ(SelectSingleValue("select FFF_FREEFIELD_ID from TBL_FREEFORMFIELDS where FFF_COMPONENT = :C",
                                {{"C", std::string(b.Component)}})
                  .AsInteger(),
              b.Id)
        << b.Component;
  // The free-form activities of the type are switched on.
  EXPECT_EQ(Count("select count(*) from TBL_ACTIVITIES where ACT_ID in (50502, 51502)"), 2);
  // The stored text reads back to the same controls.
  auto *surface = tl::freefields::NewFormSurface(nullptr, false);
  form.FormStream.SetPosition(0);
  surface->ReadForm(form.FormStream);
  EXPECT_EQ(surface->FormText(), stored);
  ASSERT_NE(surface->Find<TEdit>("Edit1"), nullptr);
  EXPECT_EQ(surface->Find<TEdit>("Edit1")->Width(), 200);
  EXPECT_EQ(surface->Find<TComboBox>("ComboBox1")->Items()->Count(), 2);
  EXPECT_EQ(surface->Find<TvizDBGrid>("vizDBGrid1")->ColumnCount(), 2);
  surface->Free();

  // Reopened, the designer shows the stored name and controls; emptied and saved, the form goes
  // and the activities with it.
  Design([&](TfrmSchermOntwerp *f) {
    EXPECT_EQ(f->edtName->Text(), "Extra");
    TDreamDesigner *d = TfrmSchermOntwerp::Surface()->DreamDesigner;
    EXPECT_EQ(d->DesignedComponents().size(), 7u) << "five controls and the grid's two columns";
    auto *edit = TfrmSchermOntwerp::Surface()->Find<TEdit>("Edit1");
    d->Select(edit);
    EXPECT_EQ(f->DataSetInspector->Editor()->Text(), "Straat");
    for (TComponent *c : d->DesignedComponents())
      if (auto *control = dynamic_cast<TControl *>(c); control && control->Parent() == TfrmSchermOntwerp::Surface())
        d->Select(control, true);
    DesignKey(d, VK_DELETE);
    EXPECT_EQ(f->kbmVeldenBijComponenten->RecordCount(), 0);
    Click(f->btnOk);
  });
  EXPECT_EQ(Count("select count(*) from TBL_FREEFORMS"), 0);
  EXPECT_EQ(Count("select count(*) from TBL_FREEFORMFIELDS"), 0);
  EXPECT_EQ(Count("select count(*) from TBL_ACTIVITIES where ACT_ID in (50502, 51502)"), 0);
}

// Another administrator stores a design of the same screen while this designer is open: the
// save is refused in the clear text, the design stays open, and the other design stays stored.
TEST_F(FreeForms, ADesignStoredMeanwhileByAnotherUserIsNotReplaced) {
  Design([&](TfrmSchermOntwerp *f) {
    Place(f, "TEdit", 21, 19);
    Pick(f->DataSetInspector, "Straat");
    TypeText(f->edtName, "Mijn ontwerp");
    // another user's save of the same screen
    TFreeForm theirs;
    theirs.TypeId = 2;
    theirs.Origin = 1;
    theirs.Name = "Hun ontwerp";
    theirs.FormStream.WriteString("object frmFormDesign: TfrmFormDesign\nend\n");
    theirs.Insert();
    // go on without every field; then the refusal
    FDialogs.OnModal([](TCustomForm *msg) { Click(msg->Find<TButton>("btnYes")); });
    FDialogs.OnModal([](TCustomForm *msg) { msg->SetModalResult(mrOk); });
    f->SetModalResult(mrOk);
    bool canClose = true;
    f->FormCloseQuery(f, canClose);
    f->SetModalResult(mrNone);
    EXPECT_FALSE(canClose) << "the design stays open";
    ASSERT_FALSE(FMessages.Texts.empty());
    EXPECT_NE(FMessages.Texts.back().find("door een andere gebruiker gewijzigd"), std::string::npos)
        << FMessages.Texts.back();
    EXPECT_EQ(f->edtName->Text(), "Mijn ontwerp");
    EXPECT_EQ(TfrmSchermOntwerp::Surface()->DreamDesigner->DesignedComponents().size(), 1u);
    Click(f->btnCancel);
  });
  EXPECT_EQ(Count("select count(*) from TBL_FREEFORMS"), 1);
  EXPECT_EQ(SelectSingleValue("select FF_NAME from TBL_FREEFORMS").AsString(), "Hun ontwerp");
  EXPECT_EQ(Count("select count(*) from TBL_FREEFORMFIELDS"), 0);
}

TEST_F(FreeForms, AMismatchedKindAsksAndARememberedAnswerDecidesLater) {
  Design([&](TfrmSchermOntwerp *f) {
    Place(f, "TEdit", 24, 16);
    // No: the binding is refused and the component stays unbound.
    FDialogs.OnModal([](TCustomForm *msg) { Click(msg->Find<TButton>("btnNo")); });
    Pick(f->DataSetInspector, "Opmerking");
    EXPECT_EQ(BoundName(f, "Edit1"), "");
    EXPECT_EQ(f->DataSetInspector->Editor()->Text(), "");
    // Yes with "never ask again": bound, and remembered.
    FDialogs.OnModal([](TCustomForm *msg) {
      msg->Find<TCheckBox>("chkNeverShowAgain")->SetChecked(true);
      Click(msg->Find<TButton>("btnYes"));
    });
    Pick(f->DataSetInspector, "Opmerking");
    EXPECT_EQ(BoundName(f, "Edit1"), "Opmerking");
    // A later mismatch binds without a question.
    Place(f, "TEdit", 24, 56);
    Pick(f->DataSetInspector, "Gekeurd");
    EXPECT_EQ(BoundName(f, "Edit2"), "Gekeurd");
    EXPECT_EQ(FDialogs.Pending(), 0);
  });
  EXPECT_EQ(GetSetting("NeverShowMsgAgainAllowTypeWithComponent", "F", 50, 1), "T");
  EXPECT_EQ(GetSetting("AllowAllowTypeWithComponent", "F", 50, 1), "T");
}

// A form written by hand (as an older program wrote them) with an edit, a check box and a grid.
std::string HandWrittenForm(int kindField, int bornField) {
  return "object frmFormDesign: TfrmFormDesign\n"
         "  ClientWidth = 600\n"
         "  ClientHeight = 400\n"
         "  object edtStraat: TEdit\n"
         "    Left = 8\n"
         "    Top = 8\n"
         "    Width = 200\n"
         "    Height = 21\n"
         "  end\n"
         "  object chkGekeurd: TCheckBox\n"
         "    Left = 8\n"
         "    Top = 40\n"
         "    Width = 120\n"
         "    Height = 17\n"
         "    Caption = 'Gekeurd'\n"
         "  end\n"
         "  object edtLos: TEdit\n"
         "    Left = 8\n"
         "    Top = 70\n"
         "    Width = 120\n"
         "    Height = 21\n"
         "  end\n"
         "  object vizDBGrid1: TvizDBGrid\n"
         "    Left = 220\n"
         "    Top = 8\n"
         "    Width = 320\n"
         "    Height = 200\n"
         "    object Column" + std::to_string(kindField) + ": TdxDBGridColumn\n"
         "      Caption = 'Naam kind'\n"
         "    end\n"
         "    object Column" + std::to_string(bornField) + ": TdxDBGridColumn\n"
         "      Caption = 'Geboren'\n"
         "    end\n"
         "  end\n"
         "end\n";
}

TEST_F(FreeForms, AtARecordTheFormShowsTheValuesAndSavesWhatIsTyped) {
  TFreeForm form;
  form.TypeId = 2;
  form.Origin = 1;
  form.Name = "Extra";
  form.FormStream.WriteString(HandWrittenForm(FKind, FBorn));
  form.Insert();
  form.InsertFieldComponent(FStraat, "edtStraat");
  form.InsertFieldComponent(FOk, "chkGekeurd");
  form.InsertFieldComponent(FRecords, "vizDBGrid1");
  Exec("insert into TBL_ACTIVITIES (ACT_ID, ACT_NAME, MODULE_ID) values (51502, 'edit form', 22)");
  FSecurity->LoadRights();
  constexpr int kMaster = 100;
  NewValue(FStraat, kMaster, "Dorpsstraat 1");
  for (int record : {1, 2, 10}) {
    NewValue(FKind, kMaster, "kind " + std::to_string(record), record);
    NewValue(FBorn, kMaster, "01-02-2010", record);
  }
  NewValue(FStraat, kMaster, "andere waarde op nummer 2", 2);

  auto *window = TCustomForm::Create<TForm>(nullptr);
  window->SetBounds(0, 0, 800, 500);
  TfrmVrijeVeldenAtItems *panel = OpenFormPanel(window, kMaster);
  TfrmFormDesign *surface = panel->FormSurface();
  ASSERT_NE(surface, nullptr);
  EXPECT_FALSE(surface->DreamDesigner->Active());
  auto *edit = surface->Find<TEdit>("edtStraat");
  auto *check = surface->Find<TCheckBox>("chkGekeurd");
  auto *loose = surface->Find<TEdit>("edtLos");
  ASSERT_TRUE(edit && check && loose);
  EXPECT_EQ(edit->Text(), "Dorpsstraat 1");
  EXPECT_TRUE(edit->Enabled());
  EXPECT_EQ(loose->Text(), "") << "a control without binding shows nothing";
  // The record grid lists the records in descending order of their numbers as text.
  auto *grid = surface->Find<TvizDBGrid>("vizDBGrid1");
  TDataSet *records = grid->DataSource()->DataSet();
  std::vector<std::string> order;
  for (records->First(); !records->Eof(); records->Next()) order.push_back(records->FieldByName("ID")->AsString());
  EXPECT_EQ(order, (std::vector<std::string>{"2", "10", "1"}));
  records->First();
  EXPECT_EQ(records->FieldByName("Field" + std::to_string(FKind))->AsString(), "kind 2");

  // A typed value is written when the user leaves the control; an unchecked box writes "F".
  edit->SetText("");
  TypeText(edit, "Kerkweg 5");
  check->SetFocus();
  loose->SetFocus();
  EXPECT_EQ(ValueAt(FStraat, kMaster), "Kerkweg 5");
  EXPECT_EQ(ValueAt(FOk, kMaster), "F");
  EXPECT_EQ(ValueAt(FStraat + 0, kMaster), "Kerkweg 5");
  EXPECT_EQ(Count("select count(*) from TBL_FREEFIELDVALUE where FFV_FREEFIELD_ID = " + std::to_string(FStraat)), 2)
      << "the first value is updated, not added to";
  // An emptied edit keeps the stored value.
  edit->SetFocus();
  edit->SetText("");
  loose->SetFocus();
  EXPECT_EQ(ValueAt(FStraat, kMaster), "Kerkweg 5");

  // Shown again (the record reopened), the form shows what was saved.
  panel->ShowItem(2, 1, kMaster);
  surface = panel->FormSurface();
  EXPECT_EQ(surface->Find<TEdit>("edtStraat")->Text(), "Kerkweg 5");
  EXPECT_FALSE(surface->Find<TCheckBox>("chkGekeurd")->Checked());

  // Deleting record 2 of the record group leaves the other values numbered 2 alone.
  grid = surface->Find<TvizDBGrid>("vizDBGrid1");
  grid->SetFocus();
  ASSERT_EQ(panel->ActiveRecordGrid(), grid);
  EXPECT_EQ(static_cast<TcxStyle *>(grid->View()->Styles()->Header)->Color(), 0x66B3FF) << "the focus colour";
  FDialogs.OnModal([](TCustomForm *msg) { Click(msg->Find<TButton>("btnYes")); });
  panel->actDelete->Execute();
  EXPECT_EQ(Count("select count(*) from TBL_FREEFIELDVALUE where FFV_GROUP = 2 and FFV_MASTER = 100"), 1);
  EXPECT_EQ(grid->DataSource()->DataSet()->RecordCount(), 2);
  window->Hide();
  window->Free();
}

TEST_F(FreeForms, AStoredFormThatCannotBeReadIsRefusedWithItsError) {
  TFreeForm form;
  form.TypeId = 2;
  form.Origin = 1;
  form.Name = "Kapot";
  form.FormStream.WriteString("object frmFormDesign: TfrmFormDesign\n  object x: TGeenControl\n  end\nend\n");
  form.Insert();
  auto *window = TCustomForm::Create<TForm>(nullptr);
  window->SetBounds(0, 0, 800, 500);
  auto *p = TCustomForm::Create<TfrmVrijeVeldenAtItems>(window);
  p->FormMode = true;
  p->SetParent(window);
  try {
    p->ShowItem(2, 1, 100);
    ADD_FAILURE() << "the damaged form was read";
  } catch (const Exception &e) {
    EXPECT_NE(std::string(e.Message()).find("TGeenControl"), std::string::npos) << e.Message();
  }
  window->Free();
}

TEST_F(FreeForms, TheFormTabIsAddedOnceAndOnlyForATypeWithAForm) {
  auto *window = TCustomForm::Create<TForm>(nullptr);
  auto *pages = new TPageControl(window);
  pages->SetParent(window);
  EXPECT_FALSE(AddFreeFormTab(2, 1, pages, window));
  EXPECT_EQ(pages->PageCount(), 0);
  TFreeForm form;
  form.TypeId = 2;
  form.Origin = 1;
  form.Name = "Extra";
  form.FormStream.WriteString(HandWrittenForm(FKind, FBorn));
  form.Insert();
  EXPECT_TRUE(AddFreeFormTab(2, 1, pages, window));
  Exec("update TBL_FREEFORMS set FF_NAME = 'Meer'");
  EXPECT_TRUE(AddFreeFormTab(2, 1, pages, window));
  ASSERT_EQ(pages->PageCount(), 1);
  EXPECT_EQ(pages->Pages(0)->Name(), "tabForFreeForm");
  EXPECT_EQ(pages->Pages(0)->Caption(), "Meer");
  window->Free();
}

} // namespace
